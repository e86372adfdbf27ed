// Files replaced in one step: the new content in a temporary file beside the target, which then takes its place.
#include "TestFiles.h"

#include "platform/FileReplacement.h"

#include "harness/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// True for a folder as well as a file. Any failure to read the attributes counts as absent, not
// only a missing path.
bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(FileReplacement, TheTargetChangesOnlyAtTheCommitAndNoTemporaryFileStays) {
    harness::TempFolder folder("frp");
    const std::string target = folder.Path() + "names.ini";
    WriteWholeFile(target, "old content, longer than the new one");

    std::string temporary;
    {
        // The inner scope ends the object's life before the check that its temporary file is gone.
        platform::FileReplacement replacement(target);
        ASSERT_EQ(replacement.Error(), 0u);
        temporary = replacement.TemporaryPath();
        EXPECT_EQ(temporary.rfind(folder.Path(), 0), 0u) << "beside the target: " << temporary;
        ASSERT_TRUE(replacement.CopyTarget());
        EXPECT_EQ(ReadWholeFile(temporary), "old content, longer than the new one");
        // The write must replace the copied content and not add to it. The old text is longer than
        // "new", so a leftover tail would show in the comparison after the commit.
        ASSERT_TRUE(replacement.Write("new"));
        EXPECT_EQ(ReadWholeFile(target), "old content, longer than the new one");
        ASSERT_TRUE(replacement.Commit());
        EXPECT_EQ(ReadWholeFile(target), "new");
    }
    EXPECT_FALSE(Exists(temporary));

    {
        // Leaves its scope without a Commit, so the destructor has to remove the temporary file
        // and the target keeps "new".
        platform::FileReplacement dropped(target);
        temporary = dropped.TemporaryPath();
        ASSERT_TRUE(dropped.Write("never committed"));
    }
    EXPECT_FALSE(Exists(temporary));
    EXPECT_EQ(ReadWholeFile(target), "new");
}

TEST(FileReplacement, AMissingTargetIsMadeAndAMissingFolderFailsWithTheSystemsCode) {
    harness::TempFolder folder("frp");
    const std::string made = folder.Path() + "history.csv";
    EXPECT_EQ(platform::ReplaceFileContent(made, "time,signal\r\n"), 0u);
    EXPECT_EQ(ReadWholeFile(made), "time,signal\r\n");

    const std::string unreachable = folder.Path() + "no such folder\\history.csv";
    const DWORD error = platform::ReplaceFileContent(unreachable, "time,signal\r\n");
    // Any of the three codes will do: the test asks for a system error about the path, not for one
    // particular code.
    EXPECT_TRUE(error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY || error == ERROR_FILE_NOT_FOUND)
        << "error " << error;
    EXPECT_FALSE(Exists(unreachable));
}

} // namespace
