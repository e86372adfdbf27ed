// INI files on real temporary files through the system's profile functions.
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace vcl;

namespace {

// Gives each test a temporary file of its own: SetUp creates it, the test reads and writes it
// through TIniFile objects built on Path, and TearDown deletes it. The tests cover values written
// and read back, a file that does not exist, and a write that cannot succeed.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[MAX_PATH];
        char file[MAX_PATH];
        ASSERT_NE(0u, GetTempPathA(MAX_PATH, folder));
        // Passing 0 as the number makes Windows choose an unused name and create an empty file
        // under it.
        ASSERT_NE(0u, GetTempFileNameA(folder, "ini", 0, file));
        Path = file;
    }
    void TearDown() override { DeleteFileA(Path.c_str()); }

    std::string Path;
};

TEST_F(IniFileTest, WrittenValuesReadBackAndMissingOnesGiveTheDefault) {
    TIniFile ini(Path);
    ini.WriteString("names", "Signal0", "Pump");
    ini.WriteString("names", "Signal1", "Main valve  (left)");
    ini.WriteString("names", "Signal2", "");
    ini.WriteString("other", "Signal0", "elsewhere");
    // Writes the key a second time; the later value must replace "Pump" and leave the same key in
    // "other" alone.
    ini.WriteString("names", "Signal0", "Pump 2");
    const std::string longName(1000, 'x');
    ini.WriteString("names", "Signal3", longName);

    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"names", "Signal0", "Pump 2"},
        {"names", "Signal1", "Main valve  (left)"},
        {"names", "Signal2", ""},
        {"names", "Signal3", longName},
        {"other", "Signal0", "elsewhere"},
        {"names", "Signal31", "<default>"},
        {"missing", "Signal0", "<default>"},
    };
    // A second object reads the values, so they have to come from the file and not from the
    // writer's state.
    TIniFile reader(Path);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(c.expected, reader.ReadString(c.section, c.key, "<default>"));
    }
    EXPECT_TRUE(reader.SectionExists("names"));
    EXPECT_FALSE(reader.SectionExists("missing"));
}

TEST_F(IniFileTest, FileWithoutTheSectionGivesTheDefaultForEveryKey) {
    // Removes the file SetUp created. TearDown's own delete then finds nothing, and its result is
    // ignored.
    DeleteFileA(Path.c_str());
    TIniFile ini(Path);
    EXPECT_EQ("", ini.ReadString("names", "Signal0", ""));
    EXPECT_FALSE(ini.SectionExists("names"));
}

TEST_F(IniFileTest, RefusedWriteRaisesWithTheFileName) {
    // The folder in this path is never created, so the system cannot create the file in it.
    const std::string unwritable = Path + ".missing-folder\\IoBench.INI";
    TIniFile ini(unwritable);
    try {
        ini.WriteString("names", "Signal0", "Pump");
        FAIL() << "no error raised";
    } catch (const Exception& error) {
        EXPECT_EQ("Unable to write to " + unwritable, error.Message());
    }
}

} // namespace
