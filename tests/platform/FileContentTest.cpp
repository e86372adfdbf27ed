// Small files read whole: what is there, what is not, and what is longer than its kind ever is.
#include "TestFiles.h"

#include "platform/FileContent.h"

#include "harness/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(FileContent, ReadsTheWholeFileUpToTheLimitAndTellsWhyNot) {
    harness::TempFolder folder("fct");
    const std::string file = folder.Path() + "kio.ini";
    const std::string text(9000, 'x'); // more than one read's buffer
    WriteWholeFile(file, text);

    const struct {
        std::string Path;
        size_t MostBytes;
        DWORD Error;
        bool Absent;
        std::string Bytes;
    } cases[] = {
        {file, 9000, 0, false, text},
        {file, 8999, ERROR_FILE_TOO_LARGE, false, ""},
        {folder.Path() + "none.ini", 9000, ERROR_FILE_NOT_FOUND, true, ""},
        {folder.Path() + "none\\kio.ini", 9000, ERROR_PATH_NOT_FOUND, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path + " at most " + std::to_string(c.MostBytes));
        const platform::FileContent content = platform::ReadFileContent(c.Path, c.MostBytes);
        EXPECT_EQ(content.Error, c.Error);
        EXPECT_EQ(content.Absent(), c.Absent);
        EXPECT_EQ(content.Bytes, c.Bytes);
    }
}

} // namespace
