/*
 * Runs a small child executable, found beside the test program, through the harness's process
 * wrapper: to its end, past its time limit, with a failed start, and with windows to be found and
 * closed. The words given to Child pick the behaviour: mark leaves a file and an exit code, hang
 * outlasts its limit, window shows a window with the given caption. STILL_ACTIVE stands throughout
 * for a program without an exit code, whether it still runs, was ended or never started.
 */
#include "harness/ProgramProcess.h"

#include "harness/TempFolder.h"

#include "ChildProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the path is quoted, so a folder name with spaces stays in one piece while the text after it
// still splits into the child's arguments.
std::string Child(const std::string& arguments) {
    return harness::Quoted(harness::BesideTestExecutable("harness_child_program.exe")) + " " + arguments;
}

// True for a folder as well, since any attributes at all count.
bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(ProgramProcess, RunsToTheEndInTheGivenFolderWithItsExitCode) {
    harness::TempFolder folder("run");
    const harness::RunOutcome run = harness::RunToTheEnd(Child("mark made.txt 7"), folder.Path(), 20000);
    EXPECT_TRUE(run.Started);
    EXPECT_TRUE(run.EndedInTime);
    EXPECT_EQ(run.ExitCode, 7u);
    EXPECT_TRUE(FileExists(folder.Path() + "made.txt")) << "the program ran in the folder given";
}

TEST(ProgramProcess, AProgramThatDoesNotEndInTimeIsEndedAndSaysSo) {
    const harness::RunOutcome run = harness::RunToTheEnd(Child("hang"), "", 300);
    EXPECT_TRUE(run.Started);
    EXPECT_FALSE(run.EndedInTime);
    EXPECT_EQ(run.ExitCode, static_cast<DWORD>(STILL_ACTIVE)) << "no exit code of its own";
}

TEST(ProgramProcess, AProgramThatCannotStartGivesTheSystemsReason) {
    harness::TempFolder folder("nop");
    // The folder itself exists and only the file is absent, which is why the reason is
    // ERROR_FILE_NOT_FOUND and not ERROR_PATH_NOT_FOUND.
    const std::string missing = harness::Quoted(folder.Path() + "missing.exe");
    harness::ProgramProcess program(missing, folder.Path());
    EXPECT_FALSE(program.Started());
    EXPECT_EQ(program.StartError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // An object whose program never started still has to answer each question instead of hanging
    // or failing.
    EXPECT_FALSE(program.WaitForExit(0));
    EXPECT_EQ(program.ExitCode(), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(program.WaitForWindow(nullptr, nullptr, 100), nullptr);

    const harness::RunOutcome run = harness::RunToTheEnd(missing, folder.Path(), 1000);
    EXPECT_FALSE(run.Started);
    EXPECT_EQ(run.StartError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(run.EndedInTime);
}

// A window of this process with the child's class and caption must not be taken for the child's.
class LookAlikeWindow {
public:
    explicit LookAlikeWindow(const char* caption) {
        // The default procedure is enough, because this window only has to exist with the class
        // and caption.
        RegisterChildWindowClass(&DefWindowProcA);
        handle_ = CreateChildClassWindow(caption, 300, 50);
        ShowWindow(handle_, SW_SHOWNOACTIVATE);
    }
    ~LookAlikeWindow() { DestroyWindow(handle_); }
    LookAlikeWindow(const LookAlikeWindow&) = delete;
    LookAlikeWindow& operator=(const LookAlikeWindow&) = delete;

    HWND Handle() const { return handle_; }

private:
    HWND handle_;
};

TEST(ProgramProcess, FindsOnlyTheProgramsOwnWindowsAndEndsAProgramStillRunningWhenItGoes) {
    // Made before the child starts, so a search by class and caption alone would find this window
    // first.
    LookAlikeWindow ours("Child at work");
    ASSERT_NE(ours.Handle(), nullptr);
    // Declared outside the block so that the handle can still be tested after the program object
    // is gone.
    HWND shown = nullptr;
    {
        harness::ProgramProcess program(Child("window \"Child at work\""), "");
        ASSERT_TRUE(program.Started());
        shown = program.WaitForWindow(ChildWindowClass, "Child at work", 20000);
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown, ours.Handle());
        EXPECT_EQ(program.VisibleWindow(nullptr, "Child at work"), shown);
        EXPECT_EQ(program.VisibleWindow(ChildWindowClass, nullptr), shown) << "the hidden window is passed over";
        EXPECT_EQ(program.VisibleWindow("Button", "Child at work"), nullptr);
        EXPECT_EQ(program.VisibleWindow(ChildWindowClass, "Child"), nullptr) << "the whole caption counts";
        EXPECT_EQ(program.WindowsOfClass(ChildWindowClass).size(), 2u) << "hidden windows count here";
        EXPECT_FALSE(program.WaitForExit(0));
        EXPECT_EQ(program.ExitCode(), static_cast<DWORD>(STILL_ACTIVE));
    }
    EXPECT_FALSE(IsWindow(shown)) << "the program was ended with the object";
}

TEST(ProgramProcess, AProgramEndsByItselfWhenItsWindowIsClosed) {
    harness::ProgramProcess program(Child("window Closable"), "");
    HWND shown = program.WaitForWindow(ChildWindowClass, "Closable", 20000);
    ASSERT_NE(shown, nullptr);
    // Posted, not sent, so this thread does not block on the child while it closes.
    PostMessageA(shown, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit(20000));
    EXPECT_EQ(program.ExitCode(), 0u);
}

} // namespace
