// kio's command line: help and version, what is a usage error, where the global options may stand, and text in a
// console.
#include "KioTest.h"

#include "board/CodePages.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

using CommandLine = KioTest;

// Deleting the DLL before the first run makes exit code 0 proof that help is answered without it,
// since a missing library has an exit code of its own, 2. The result of DeleteFileA is not
// checked.
TEST_F(CommandLine, HelpShowsEveryCommandTheGlobalOptionsAndTheExitCodesWithoutTheLibrary) {
    DeleteFileA((board_.Folder() + "TRELUSB.dll").c_str());
    // Each fragment is searched for on its own, so their order in the help is not tested. A
    // leading line break pins a fragment to the start of a line and a trailing one to its end; a
    // fragment without the trailing one, such as that for exit code 3, leaves the rest of its line
    // free to change.
    const std::string expected[] = {
        "Usage: kio [--device N] COMMAND [OPTIONS]\r\n",
        "  kio list\r\n",
        "  kio get [--json]\r\n",
        "  kio set [--no-verify] OUT=STATE...\r\n",
        "  kio pulse OUT DURATION\r\n",
        "  kio watch [--interval T] [--count N] [--duration T] [--csv]\r\n",
        "  kio names\r\n",
        "  kio serve [--listen ADDR:PORT] [--read-only] [--allow ADDR[,ADDR...]]\r\n"
        "            [--max-clients N] [--watchdog T] [--on-stop off|leave] [--quiet]\r\n"
        "            [--poll T] [--mqtt URL] [--mqtt-base TOPIC] [--mqtt-client-id ID]\r\n",
        "[--hash-password FILE] [--new-token NAME] [--config FILE] [--check]\r\n",
        "administrator's command prompt (exit code 11).\r\n",
        "      --mqtt-password-file FILE\r\n",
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
        "\r\n  8    kio serve cannot listen: the port is in use",
        "\r\n  9    kio watch --count N ended by its --duration before N changes\r\n",
        "\r\n  10   kio serve --mqtt: the broker refused the login at start",
        "      --read-only ",
        "not with --watchdog.",
        "\r\n  130  a pulse was interrupted",
    };
    // The last two cases show that a help option wins over errors: "frob" alone is an unknown
    // command and device 9 lies outside 0 to 7, yet with a help option both end with 0 and an
    // empty standard error.
    for (const wchar_t* arguments : {L"--help", L"-h", L"/?", L"get --help", L"frob --help", L"--device 9 -h"}) {
        // Copying wide characters one by one into a narrow string is enough here because the
        // arguments are plain ASCII; other letters would be garbled in the trace.
        SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
        const KioOutcome outcome = Run(arguments);
        EXPECT_EQ(outcome.ExitCode, 0u);
        EXPECT_EQ(outcome.Err, "");
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test: anything printed before the program's name fails it.
        EXPECT_EQ(outcome.Out.rfind(std::string("kio ") + KORVEL_VERSION + ": ", 0), 0u) << outcome.Out;
        for (const std::string& text : expected)
            EXPECT_NE(outcome.Out.find(text), std::string::npos) << "missing: " << text;
    }
}

TEST_F(CommandLine, VersionIsTheProductVersion) {
    const KioOutcome outcome = Run(L"--version");
    EXPECT_EQ(outcome.ExitCode, 0u);
    // Compared whole, unlike the help: the version stands alone on one line, with nothing before
    // or after it.
    EXPECT_EQ(outcome.Out, std::string("kio ") + KORVEL_VERSION + "\r\n");
    EXPECT_EQ(outcome.Err, "");
}

// Nothing is asked of the library: the command line is checked before the library is loaded.
TEST_F(CommandLine, WhatIsNotUnderstoodIsAUsageErrorOnStandardErrorAndNothingIsDone) {
    // Many cases sit just past a limit: device 8 after 7, port 65536 after 65535, 0 and 1001
    // around 1 to 1000, 99ms below 100ms. Device -1 is refused although -3 is allowed, and an
    // address part may not have a leading zero, as in 127.0.0.01. A missing value and a bad value
    // have different messages. "--json" before "list" is unknown because only the global options
    // may stand ahead of the command.
    ExpectUsageErrors({
        {L"", "no command given; kio --help shows the usage"},
        {L"frob", "unknown command \"frob\"; kio --help lists the commands"},
        {L"GET", "unknown command \"GET\"; did you mean get?"},
        {L"get --frob", "unknown option --frob; kio --help shows the usage"},
        {L"--json list", "unknown option --json; kio --help shows the usage"},
        {L"get extra", "get takes no arguments, not \"extra\""},
        {L"list extra", "list takes no arguments, not \"extra\""},
        {L"names extra", "names takes no arguments, not \"extra\""},
        {L"--device 8 get", "--device takes -3 or a device index 0 to 7, not \"8\""},
        {L"get --device -1", "--device takes -3 or a device index 0 to 7, not \"-1\""},
        {L"get --device=x", "--device takes -3 or a device index 0 to 7, not \"x\""},
        {L"get --device", "--device needs a value: -3 or a device index 0 to 7"},
        {L"serve extra", "serve takes no arguments, not \"extra\""},
        {L"serve --listen", "--listen needs a value"},
        {L"serve --listen 127.0.0.1",
         "--listen takes an IPv4 address and a port, such as 127.0.0.1:502 or 0.0.0.0:502, not \"127.0.0.1\""},
        {L"serve --listen localhost:502",
         "--listen takes an IPv4 address and a port, such as 127.0.0.1:502 or 0.0.0.0:502, not \"localhost:502\""},
        {L"serve --listen 127.0.0.1:65536",
         "--listen takes an IPv4 address and a port, such as 127.0.0.1:502 or 0.0.0.0:502, not \"127.0.0.1:65536\""},
        {L"serve --listen 127.0.0.01:502",
         "--listen takes an IPv4 address and a port, such as 127.0.0.1:502 or 0.0.0.0:502, not \"127.0.0.01:502\""},
        {L"serve --allow 127.0.0.2,",
         "--allow takes IPv4 addresses separated by commas, such as 192.168.1.20,192.168.1.21, not \"127.0.0.2,\""},
        {L"serve --allow 127.0.0.256",
         "--allow takes IPv4 addresses separated by commas, such as 192.168.1.20,192.168.1.21, not \"127.0.0.256\""},
        {L"serve --max-clients 0", "--max-clients takes a number from 1 to 1000, not \"0\""},
        {L"serve --max-clients 1001", "--max-clients takes a number from 1 to 1000, not \"1001\""},
        {L"serve --watchdog 99ms", "bad duration \"99ms\" for --watchdog: give 100ms to 24h as a number with h, m, s "
                                   "or ms, such as 250ms, 1.5s, 2m or "
                                   "1m30s"},
        {L"serve --read-only=yes", "unknown option --read-only=yes; kio --help shows the usage"},
    });
}

// Every line of the help fits the narrowest console, and every option of every command is listed with its help.
TEST_F(CommandLine, HelpListsEveryOptionWithinEightyColumns) {
    const KioOutcome outcome = Run(L"--help");
    ASSERT_EQ(outcome.ExitCode, 0u);
    // The size counts bytes, which equals columns only while the help text is plain ASCII.
    for (const std::string& line : LinesOf(outcome.Out))
        EXPECT_LE(line.size(), 80u) << line;
    // The line break and six blanks ahead of each label keep a mention in the usage lines, such as
    // "[--json]", from counting as the option's own help. The labels are listed by hand, so a new
    // option is checked only once it is added here.
    for (const char* label :
         {"      --json ", "      --no-verify ", "      --interval T ", "      --count N ", "      --duration T ",
          "      --csv ", "      --listen ADDR:PORT ", "      --allow ADDR[,ADDR...] ", "      --max-clients N ",
          "      --watchdog T ", "      --quiet "})
        EXPECT_NE(outcome.Out.find(std::string("\r\n") + label), std::string::npos) << "missing: " << label;
}

// A slip of the fingers is answered with the nearest command or option; what is near none is not.
TEST_F(CommandLine, AnUnknownCommandOrOptionSuggestsTheNearestKnownOne) {
    // The slips include swapped, missing and surplus letters and a wrong case. With
    // "--durations=1s" the message repeats the option with its value but suggests the bare name.
    // "--verify" is three characters short of "--no-verify", which is too far for a suggestion.
    ExpectUsageErrors({
        {L"gte", "unknown command \"gte\"; did you mean get?"},
        {L"lst", "unknown command \"lst\"; did you mean list?"},
        {L"Serve", "unknown command \"Serve\"; did you mean serve?"},
        {L"get --jsn", "unknown option --jsn; did you mean --json?"},
        {L"get --devcie 3", "unknown option --devcie; did you mean --device?"},
        {L"watch --intervl 10ms", "unknown option --intervl; did you mean --interval?"},
        {L"watch --count=3 --durations=1s", "unknown option --durations=1s; did you mean --duration?"},
        {L"serve --readonly", "unknown option --readonly; did you mean --read-only?"},
        {L"serve --max-client 3", "unknown option --max-client; did you mean --max-clients?"},
        {L"set --verify 3=on", "unknown option --verify; kio --help shows the usage"},
        {L"get --frob", "unknown option --frob; kio --help shows the usage"},
        {L"frob", "unknown command \"frob\"; kio --help lists the commands"},
    });
}

// A read-only server never switches anything, so it takes no watchdog that would switch the outputs off.
TEST_F(CommandLine, ServeRefusesReadOnlyWithAWatchdog) {
    // One text serves both cases, so neither the order of the two options nor the way the
    // watchdog's value is attached may change the message.
    const std::string refused = "--read-only and --watchdog cannot be used together: a read-only server switches "
                                "nothing, and the watchdog would switch the outputs off";
    ExpectUsageErrors({
        {L"serve --read-only --watchdog 5s", refused},
        {L"serve --watchdog=1m --listen 127.0.0.1:0 --read-only", refused},
    });
}

TEST_F(CommandLine, GlobalOptionsStandBeforeOrAfterTheCommand) {
    // Two boards make the option matter: with several boards and no choice, kio has exit code 7 to
    // report. Index 3 rather than 0 shows that the given number reaches the library.
    board_.Configure("device 0\nproduct 0x8011\ndevice 3\nproduct 0x801F\n");
    for (const wchar_t* arguments :
         {L"--device 3 get", L"get --device 3", L"get --device=3 --json", L"--device=3 get"}) {
        SCOPED_TRACE(std::string(arguments, arguments + wcslen(arguments)));
        // Without this the calls of the previous arguments would still be in the log, and the
        // exact comparison below would fail from the second pass on.
        board_.ForgetCalls();
        const KioOutcome outcome = Run(arguments);
        EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
        // Comparing the whole list also rules out any further call, such as one to device 0.
        EXPECT_EQ(board_.Calls(), (std::vector<std::string>{"QueryDeviceInfo 3 -> 0", "DIO_ReadAll 3 -> 0"}));
    }
}

// In a console kio writes Unicode, so a name shows with its letters whatever the console's code page; the same
// name goes to a file as UTF-8.
TEST_F(CommandLine, NamesShowWithAllTheirLettersInAConsoleAndAsUtf8InAFile) {
    ASSERT_TRUE(UseOwnConsole());
    // The escapes keep the name independent of the source file's encoding. The euro sign is the
    // letter that tells: text converted to code page 437 would lose it.
    const std::wstring name = L"K\u00FChler \u20AC";
    WriteNames({{0, name}});
    ASSERT_TRUE(SetConsoleOutputCP(437)) << "a code page without the euro sign";
    // CONOUT$ opens the console's active screen buffer even if standard output is redirected. Read
    // access is needed to fetch the characters back later.
    HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(console, &screen));
    DWORD cleared = 0;
    // Blanking every cell, 2000 for a screen of 80 x 25, removes older text but does not move the
    // cursor. The next call does that, so that kio's first line lands in row 0, where it is read.
    FillConsoleOutputCharacterW(console, L' ', screen.dwSize.X * screen.dwSize.Y, COORD{0, 0}, &cleared);
    SetConsoleCursorPosition(console, COORD{0, 0});

    const std::unique_ptr<KioProcess> kio = Start(L"names", 0, KioProcess::Output::Console);
    // The screen is read only after kio has ended, when its output is complete.
    ASSERT_TRUE(kio->WaitForExit(30000));
    EXPECT_EQ(kio->ExitCode(), 0u) << kio->StandardError();
    wchar_t firstLine[40] = {};
    DWORD read = 0;
    // The call adds no terminating zero, so the string is built from the count it returns. The row
    // comes back padded with blanks, hence the prefix and substring checks instead of equality.
    ASSERT_TRUE(ReadConsoleOutputCharacterW(console, firstLine, 39, COORD{0, 0}, &read));
    const std::wstring shown(firstLine, read);
    EXPECT_EQ(shown.substr(0, 4), L"out0");
    EXPECT_NE(shown.find(name), std::wstring::npos) << "the console shows the name's letters";
    CloseHandle(console);

    const KioOutcome toFile = Run(L"names");
    EXPECT_EQ(LinesOf(toFile.Out).at(0), "out0\t" + board::Utf16ToUtf8(name));
}

} // namespace
