// kio's command line: help and version, what is a usage error, where the global options may stand, and text in a
// console.
#include "KioTest.h"

#include "board/CodePages.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

using CommandLine = KioTest;

// With the library deleted first, help can pass only if kio answers it without loading
// TRELUSB.dll. The expected texts are looked up as substrings, so their order is not checked;
// those with a leading CR LF must also start a line.
TEST_F(CommandLine, HelpShowsEveryCommandTheGlobalOptionsAndTheExitCodesWithoutTheLibrary) {
    DeleteFileA((board_.Folder() + "TRELUSB.dll").c_str());
    const std::string expected[] = {
        "Usage: kio [--device N] COMMAND [OPTIONS]\r\n",
        "  kio list\r\n",
        "  kio get [--json]\r\n",
        "  kio set [--no-verify] OUT=STATE...\r\n",
        "  kio pulse OUT DURATION\r\n",
        "  kio watch [--interval T] [--count N] [--duration T] [--csv]\r\n",
        "  kio names\r\n",
        "  --device N ",
        "  --help, -h, /? ",
        "\r\n  0    done\r\n",
        "\r\n  1    usage error: ",
        "\r\n  2    the USB library TRELUSB.dll is not installed\r\n",
        "\r\n  3    the USB library is of the other bitness",
        "\r\n  4    the USB library lacks a function kio needs\r\n",
        "\r\n  5    the USB library cannot be loaded\r\n",
        "\r\n  6    the board did not do what was asked",
        "\r\n  7    no supported board, or several",
        "\r\n  130  a pulse was interrupted",
    };
    // The last three command lines hold something else beside the request: a command, an unknown
    // command, and a device index outside 0 to 7. Help must win over the usage errors the last two
    // would give alone.
    for (const wchar_t* arguments : {L"--help", L"-h", L"/?", L"get --help", L"frob --help", L"--device 9 -h"}) {
        SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
        const KioOutcome outcome = Run(arguments);
        EXPECT_EQ(outcome.ExitCode, 0u);
        EXPECT_EQ(outcome.Err, "");
        // rfind from position 0 matches only at the very start, so nothing may be printed before
        // the program's name and version.
        EXPECT_EQ(outcome.Out.rfind(std::string("kio ") + KORVEL_VERSION + ": ", 0), 0u) << outcome.Out;
        for (const std::string& text : expected)
            EXPECT_NE(outcome.Out.find(text), std::string::npos) << "missing: " << text;
    }
}

TEST_F(CommandLine, VersionIsTheProductVersion) {
    const KioOutcome outcome = Run(L"--version");
    EXPECT_EQ(outcome.ExitCode, 0u);
    EXPECT_EQ(outcome.Out, std::string("kio ") + KORVEL_VERSION + "\r\n");
    EXPECT_EQ(outcome.Err, "");
}

// Nothing is asked of the library: the command line is checked before the library is loaded.
TEST_F(CommandLine, WhatIsNotUnderstoodIsAUsageErrorOnStandardErrorAndNothingIsDone) {
    // The sentences leave out the "kio: " in front and the full stop behind, which
    // ExpectUsageErrors adds. "GET" shows that commands are matched with their case, and "get
    // --device -1" that a value starting with a dash is taken as the value and then refused, not
    // read as another option.
    ExpectUsageErrors({
        {L"", "no command given; kio --help shows the usage"},
        {L"frob", "unknown command \"frob\"; kio --help lists the commands"},
        {L"GET", "unknown command \"GET\"; kio --help lists the commands"},
        {L"get --frob", "unknown option --frob; kio --help shows the usage"},
        {L"--json list", "unknown option --json; kio --help shows the usage"},
        {L"get extra", "get takes no arguments, not \"extra\""},
        {L"list extra", "list takes no arguments, not \"extra\""},
        {L"names extra", "names takes no arguments, not \"extra\""},
        {L"--device 8 get", "--device takes -3 or a device index 0 to 7, not \"8\""},
        {L"get --device -1", "--device takes -3 or a device index 0 to 7, not \"-1\""},
        {L"get --device=x", "--device takes -3 or a device index 0 to 7, not \"x\""},
        {L"get --device", "--device needs a value: -3 or a device index 0 to 7"},
    });
}

TEST_F(CommandLine, GlobalOptionsStandBeforeOrAfterTheCommand) {
    // Two supported boards are present, so the index in the recorded calls tells which one kio
    // chose. Without the option kio asks for device -3, as the get tests show.
    board_.Configure("device 0\nproduct 0x8011\ndevice 3\nproduct 0x801F\n");
    for (const wchar_t* arguments :
         {L"--device 3 get", L"get --device 3", L"get --device=3 --json", L"--device=3 get"}) {
        SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
        // The call list is compared whole, so each command line must start with an empty one.
        board_.ForgetCalls();
        const KioOutcome outcome = Run(arguments);
        EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
        EXPECT_EQ(board_.Calls(), (std::vector<std::string>{"QueryDeviceInfo 3 -> 0", "DIO_ReadAll 3 -> 0"}));
    }
}

// In a console kio writes Unicode, so a name shows with its letters whatever the console's code page; the same
// name goes to a file as UTF-8.
TEST_F(CommandLine, NamesShowWithAllTheirLettersInAConsoleAndAsUtf8InAFile) {
    // The console must exist before CONOUT$ is opened here, and before kio is started, since kio
    // inherits it.
    ASSERT_TRUE(UseOwnConsole());
    const std::wstring name = L"K\u00FChler \u20AC";
    WriteNames({{0, name}});
    // Code page 437 has the u with umlaut but no euro sign, so output converted to the console's
    // code page would lose the last letter of the name. WriteNames needs both letters in the ANSI
    // code page, which is a separate setting.
    ASSERT_TRUE(SetConsoleOutputCP(437)) << "a code page without the euro sign";
    // CONOUT$ reaches the console's active screen even though the test's own standard output may
    // be a file or pipe.
    HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(console, &screen));
    DWORD cleared = 0;
    // Blanking all cells and moving the cursor to the top left makes kio's first line land in row
    // 0, where it is read back. Text left by earlier output would otherwise push it elsewhere or
    // mix with it.
    FillConsoleOutputCharacterW(console, L' ', screen.dwSize.X * screen.dwSize.Y, COORD{0, 0}, &cleared);
    SetConsoleCursorPosition(console, COORD{0, 0});

    const std::unique_ptr<KioProcess> kio = Start(L"names", 0, KioProcess::Output::Console);
    ASSERT_TRUE(kio->WaitForExit(30000));
    EXPECT_EQ(kio->ExitCode(), 0u) << kio->StandardError();
    // This reads screen cells, not bytes: at most 39, so the last element stays zero. The tab
    // after "out0" appears as blanks of a width set by the console, hence the search for the name
    // instead of a fixed column.
    wchar_t firstLine[40] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadConsoleOutputCharacterW(console, firstLine, 39, COORD{0, 0}, &read));
    const std::wstring shown(firstLine, read);
    EXPECT_EQ(shown.substr(0, 4), L"out0");
    EXPECT_NE(shown.find(name), std::wstring::npos) << "the console shows the name's letters";
    CloseHandle(console);

    // Run sends standard output to a file, so the same command must now give the tab itself and
    // the name in UTF-8.
    const KioOutcome toFile = Run(L"names");
    EXPECT_EQ(LinesOf(toFile.Out).at(0), "out0\t" + board::Utf16ToUtf8(name));
}

} // namespace
