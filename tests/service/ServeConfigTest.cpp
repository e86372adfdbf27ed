// kio serve --config with the real kio.exe: each bad file refused with file, line and key and exit code 1 before any
// board or port is touched, and --check printing the settings that would be used, the command line over the file,
// secrets as (set), without calling the board.
#include "KioRun.h"

#include "kio/secrets/StoredSecret.h"

#include "harness/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

namespace {

// Widens byte by byte, which holds for ASCII, so the paths and arguments passed through here have
// to be ASCII.
std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// Runs kio serve on configuration files of the test's own. The fixture is built anew for each test
// and brings its own temporary folder; within one test Write replaces the same kio.ini, so a case
// in a loop sees nothing of the one before.
class ServeConfigTest : public testing::Test {
protected:
    // The file of these lines; its path.
    std::string Write(const std::string& lines) {
        const std::string path = folder_.Path() + "kio.ini";
        // Binary mode keeps the line ends as the cases write them. The stream is closed when the
        // statement ends, so the lines are on disk before kio opens the file.
        std::ofstream(path, std::ios::binary) << lines;
        return path;
    }
    // The extra arguments are appended as they stand and so must begin with a space, as in L"
    // --check".
    KioRun Serve(const std::string& path, const std::wstring& more = {}) {
        return RunKio(L"serve --config \"" + Wide(path) + L"\"" + more);
    }
    const harness::TempFolder folder_{"ksv"};
};

TEST_F(ServeConfigTest, EveryBadFileIsRefusedNamingFileLineAndKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"[modbus]\r\nlisten = 127.0.0.1:0\r\n[frob]\r\n",
         ":3: [frob] is not a section kio knows; the sections are [board], [modbus], [mqtt], [http]."},
        {"[modbus]\r\nlisen = 127.0.0.1:0\r\n", ":2: lisen is not a setting of [modbus]; did you mean listen?"},
        {"[http]\r\nlisten = 127.0.0.1:0\r\n", ":2: listen is not a setting of [http]."},
        {"; a comment\r\n[board]\r\non-stop = maybe\r\n", ":3: on-stop takes off or leave, not \"maybe\"."},
        {"[board]\r\ndevice = 9\r\n", ":2: device takes -3 or a device index 0 to 7, not \"9\"."},

        {"[modbus]\r\nread-only = maybe\r\n", ":2: read-only takes yes or no, not \"maybe\"."},
        {"[mqtt]\r\nmqtt = mqtt://127.0.0.1\r\nmqtt-user = plant\r\nmqtt-password = hunter2\r\n",
         ":4: mqtt-password is written in the clear; store it with kio service secret mqtt-password."},
        {"[http]\r\nhttp = 127.0.0.1:0\r\nhttp-password = dpapi:AAAA\r\n",
         ":3: http-password cannot be unprotected on this machine; store it again with kio service secret "
         "http-password."},
        // What the values say together: the file is named, the options as the command line names them.
        {"[board]\r\nwatchdog = 5s\r\n[modbus]\r\nread-only = yes\r\n",
         ": --read-only and --watchdog cannot be used together: a read-only server switches nothing, and the "
         "watchdog would switch the outputs off."},
    };
    for (const auto& [lines, message] : cases) {
        const std::string path = Write(lines);
        const KioRun run = Serve(path);
        EXPECT_EQ(run.ExitCode, 1u) << lines;
        // The whole of standard error is compared, so a second message or a warning beside the
        // refusal would fail the case too.
        EXPECT_EQ(run.Err, "kio: " + path + message + "\r\n") << lines;
        EXPECT_EQ(run.Out, "");
        // The same file goes through --check, so a file it refuses is refused by a real start with
        // the same words.
        const KioRun check = Serve(path, L" --check");
        EXPECT_EQ(check.Err, run.Err) << "--check refuses it alike: " << lines;
    }
}

TEST_F(ServeConfigTest, CheckPrintsTheSettingsWithoutTheBoard) {
    // A genuine seal is needed: a made-up one would be refused, as the dpapi:AAAA case above
    // shows. It is sealed in the test's process and opened in kio's, so this also shows that the
    // seal is not tied to one process.
    const std::optional<std::string> sealed = kio::secrets::ProtectSecret("hunter2");
    ASSERT_TRUE(sealed);
    const std::string path = Write("[board]\r\non-stop = off\r\n[modbus]\r\nlisten = 127.0.0.1:1502\r\nallow = "
                                   "127.0.0.1, 127.0.0.2\r\n[mqtt]\r\nmqtt = mqtt://127.0.0.1:1883\r\nmqtt-user = "
                                   "plant\r\nmqtt-password = " +
                                   *sealed + "\r\n");
    // The simulated board's calls log shows whether kio asked the board anything.
    const std::string calls = folder_.Path() + "calls.log";
    const std::string board = folder_.Path() + "board.sim";
    // The script offers device 0, the one asked for below, so a kio that did call the board would
    // find it and leave a trace in the log.
    std::ofstream(board, std::ios::binary) << "calls " << calls << "\ndevice 0\n";
    // The child inherits this process's environment, as Run passes no environment block of its
    // own. The variable is removed right after the run, before any assertion can leave the test,
    // so later runs do not see the simulated board.
    SetEnvironmentVariableA("TRELUSB_SIM", board.c_str());
    const KioRun run = RunKio(L"--device 0 serve --config \"" + Wide(path) + L"\" --check --listen 127.0.0.1:0");
    SetEnvironmentVariableA("TRELUSB_SIM", nullptr);
    ASSERT_EQ(run.ExitCode, 0u) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::string expected = "[board]\r\n"
                                 "device = 0  ; command line\r\n"
                                 "poll = (default)\r\n"
                                 "watchdog = (default)\r\n"
                                 "quiet = (default)\r\n"
                                 "on-stop = off  ; " +
                                 path +
                                 ":2\r\n"
                                 "[modbus]\r\n"
                                 "listen = 127.0.0.1:0  ; command line\r\n"
                                 "read-only = (default)\r\n"
                                 "allow = 127.0.0.1, 127.0.0.2  ; " +
                                 path +
                                 ":5\r\n"
                                 "max-clients = (default)\r\n"
                                 "[mqtt]\r\n"
                                 "mqtt = mqtt://127.0.0.1:1883  ; " +
                                 path +
                                 ":7\r\n"
                                 "mqtt-base = (default)\r\n"
                                 "mqtt-client-id = (default)\r\n"
                                 "mqtt-user = plant  ; " +
                                 path +
                                 ":8\r\n"
                                 "mqtt-password-file = (default)\r\n"
                                 "mqtt-ca = (default)\r\n"
                                 "mqtt-cert = (default)\r\n"
                                 "mqtt-key = (default)\r\n"
                                 "mqtt-discovery = (default)\r\n"
                                 "no-mqtt-discovery = (default)\r\n"
                                 "mqtt-password = (set)  ; " +
                                 path +
                                 ":9\r\n"
                                 "[http]\r\n"
                                 "http = (default)\r\n"
                                 "https = (default)\r\n"
                                 "cert = (default)\r\n"
                                 "key = (default)\r\n"
                                 "http-password-file = (default)\r\n"
                                 "http-password = (default)\r\n";
    EXPECT_EQ(run.Out, expected);
    EXPECT_EQ(run.Out.find("hunter2"), std::string::npos);
    // The log file's absence is the proof: no call was written, so none was made.
    EXPECT_EQ(GetFileAttributesA(calls.c_str()), INVALID_FILE_ATTRIBUTES) << "--check asked the board";
}

TEST_F(ServeConfigTest, CheckNeedsAFileAndTheFileNeedsToBeThere) {
    const KioRun alone = RunKio(L"serve --check");
    EXPECT_EQ(alone.ExitCode, 1u);
    // Without a file there is nothing to check, so this is a usage error and not an empty report.
    EXPECT_EQ(alone.Err, "kio: --check goes with --config FILE.\r\n");
    const KioRun missing = Serve(folder_.Path() + "none.ini", L" --check");
    EXPECT_EQ(missing.ExitCode, 1u);
    // Only the file's name is looked for, since the reason why it cannot be opened is worded by
    // the system.
    EXPECT_NE(missing.Err.find("none.ini"), std::string::npos) << missing.Err;
}

} // namespace
