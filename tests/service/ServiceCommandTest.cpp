// kio service driven as an administrator drives it, with the real kio.exe: its refusals, the secrets it stores, and
// the service it installs, read back through the service manager's own API, started, asked and stopped under
// Wine's service manager. The service is installed with a name of this run's own and removed at the end.
#include "KioRun.h"

#include "kio/secrets/PasswordHash.h"
#include "kio/secrets/StoredSecret.h"

#include "harness/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the bytes unchanged, so that searches for "\r\n" work. A file that cannot be opened gives
// an empty text, which the tests then see as a failed search.
std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The value of `key = ` in the text, up to its line end.
std::string ValueIn(const std::string& text, const std::string& key) {
    // Takes the first match anywhere in the text, so the key has to be given in full: "password"
    // would also match inside "mqtt-password".
    const size_t at = text.find(key + " = ");
    if (at == std::string::npos)
        return {};
    // 3 is the length of " = ". For "mqtt-user = plant" the value starts 9 + 3 = 12 characters
    // after the key. On a last line without a line end, find_first_of gives npos and substr runs
    // to the end of the text.
    const size_t start = at + key.size() + 3;
    return text.substr(start, text.find_first_of("\r\n", start) - start);
}

// The exit code tells the two kinds of failure apart: 1 is a usage error found in the words alone,
// while a service that is not installed gives 12, as the last test shows. So "service start
// --purge" must fail on its option before any service is looked up.
TEST(ServiceCommand, RefusesWhatItCannotDoBeforeAskingTheServiceManager) {
    const std::pair<const wchar_t*, std::string> cases[] = {
        {L"service", "kio: kio service needs an action: install, uninstall, start, stop, status or secret NAME.\r\n"},
        {L"service frob",
         "kio: unknown service action \"frob\"; the actions are install, uninstall, start, stop, status and secret "
         "NAME.\r\n"},
        {L"service secret", "kio: kio service secret takes the secret's name: mqtt-password or http-password.\r\n"},
        {L"service secret password",
         "kio: kio service secret stores mqtt-password or http-password, not \"password\".\r\n"},
        {L"service status now", "kio: kio service status takes no further arguments, not \"now\".\r\n"},
        {L"service start --purge", "kio: --purge goes with kio service uninstall only.\r\n"},
        {L"service install --name a/b",
         "kio: --name takes a name without / or \\, at most 256 characters, not \"a/b\".\r\n"},
        {L"service run", "kio: kio service run needs --config FILE.\r\n"},
    };
    for (const auto& [arguments, error] : cases) {
        const KioRun run = RunKio(arguments);
        EXPECT_EQ(run.ExitCode, 1u) << arguments;
        EXPECT_EQ(run.Err, error);
        EXPECT_EQ(run.Out, "");
    }
}

// The file named here is not written by the test, yet the message speaks of the service manager:
// how kio was started is settled before the configuration is read.
TEST(ServiceCommand, RunFromAConsoleSaysTheServiceManagerStartsIt) {
    const KioRun run = RunKio(L"service run --config C:\\nowhere.ini");
    EXPECT_EQ(run.ExitCode, 1u);
    EXPECT_EQ(run.Err, "kio: kio service run is started by the service manager, not from a console: use kio service "
                       "start, or kio serve --config FILE in a console.\r\n");
}

TEST(ServiceCommand, SecretsAreStoredSealedAndTheRestOfTheFileKept) {
    const harness::TempFolder folder("kse");
    const std::string config = folder.Path() + "kio.ini";
    // Starts with a comment, an [mqtt] section and no [http] section, so the two commands below
    // cover adding a key to an existing section and adding a section.
    std::ofstream(config, std::ios::binary) << "; my gateway\r\n[mqtt]\r\nmqtt-user = plant\r\n";
    const std::wstring configArgument = L" --config \"" + std::wstring(config.begin(), config.end()) + L"\"";

    // This input ends in "\r\n" and the next in "\n" alone. Neither line end may become part of
    // the secret, which the comparisons with the revealed values show.
    const KioRun mqtt = RunKio(L"service secret mqtt-password" + configArgument, "hunter2\r\n");
    ASSERT_EQ(mqtt.ExitCode, 0u) << mqtt.Err;
    EXPECT_EQ(mqtt.Out, "stored mqtt-password in " + config + ", sealed for this machine\r\n");
    const KioRun http = RunKio(L"service secret http-password" + configArgument, "open sesame\n");
    ASSERT_EQ(http.ExitCode, 0u) << http.Err;

    const std::string text = FileText(config);
    // A prefix test: the comment and mqtt-user stand unchanged, and the new key follows at the end
    // of its section.
    EXPECT_EQ(text.rfind("; my gateway\r\n[mqtt]\r\nmqtt-user = plant\r\nmqtt-password = dpapi:", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n\r\n[http]\r\nhttp-password = dpapi:"), std::string::npos) << text;
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(text.find("open sesame"), std::string::npos);
    // find gives npos where nothing is found. The sum wraps round, but two npos are the only pair
    // that can give this value, since a real position is at most the text's length.
    for (const KioRun* run : {&mqtt, &http})
        EXPECT_EQ(run->Out.find("hunter2") + run->Err.find("hunter2"), 2 * std::string::npos);

    // The two secrets are kept differently. kio has to send the MQTT password to a broker, so the
    // seal holds the password itself; the HTTP password is only compared, so the seal holds its
    // hash and revealing it gives no password.
    EXPECT_EQ(kio::secrets::RevealSecret(ValueIn(text, "mqtt-password")), "hunter2");
    const std::optional<std::string> hash = kio::secrets::RevealSecret(ValueIn(text, "http-password"));
    ASSERT_TRUE(hash);
    EXPECT_TRUE(kio::secrets::PasswordMatches("open sesame", *hash)) << *hash;

    // Empty input is an error, so a script whose pipe delivers nothing does not replace the stored
    // password with an empty one.
    const KioRun empty = RunKio(L"service secret mqtt-password" + configArgument, "");
    EXPECT_EQ(empty.ExitCode, 1u);
    EXPECT_EQ(empty.Err, "kio: no secret on standard input: type it, or give it through a pipe.\r\n");
}

TEST(ServiceCommand, ASecretTypedAtAConsoleIsNotShown) {
    const harness::TempFolder folder("kse");
    // The file is not created beforehand, so the command has to make it; reading the password back
    // from it below shows that it did.
    const std::string config = folder.Path() + "kio.ini";
    std::wstring shown;
    const KioRun run = RunKioTypingAtConsole(L"service secret mqtt-password --config \"" +
                                                 std::wstring(config.begin(), config.end()) + L"\"",
                                             L"hunter2\r", shown);
    ASSERT_EQ(run.ExitCode, 0u) << run.Err;
    // The prompt goes to standard error, which is captured in a file, so the screen read into
    // shown would hold the secret only through the console's own echo. The line end after the
    // prompt stands in for the Enter that was not echoed.
    EXPECT_EQ(run.Err, "secret (not shown): \r\n");
    EXPECT_EQ(shown.find(L"hunter2"), std::wstring::npos) << "echoed on the console";
    EXPECT_EQ(kio::secrets::RevealSecret(ValueIn(FileText(config), "mqtt-password")), "hunter2");
}

// The service manager's view of one installed service.
struct InstalledService {
    std::wstring BinaryPath;
    std::wstring Account;
    std::wstring DisplayName;
    DWORD StartType = 0;
    std::wstring Description;
    // Nothing where the service manager does not know the delayed start.
    std::optional<bool> DelayedStart;
    // "restart 5000, restart 30000, restart 60000; reset 86400"; empty where none are kept.
    std::string FailureActions;
};

// Empty when the service manager cannot be opened or knows no such service. Otherwise the four
// queries stand for themselves: one that fails leaves its field at the default, and the service
// still counts as found. The handles ask for no more than the right to connect and to read the
// configuration.
std::optional<InstalledService> QueryInstalled(const std::wstring& name) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = manager ? OpenServiceW(manager, name.c_str(), SERVICE_QUERY_CONFIG) : nullptr;
    std::optional<InstalledService> found;
    if (service) {
        // 8192 bytes is the most these queries ask for, so one buffer serves three of them without
        // first asking for the size.
        std::vector<BYTE> buffer(8192);
        DWORD needed = 0;
        InstalledService installed;
        if (QueryServiceConfigW(service, reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data()),
                                static_cast<DWORD>(buffer.size()), &needed)) {
            const auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
            // The structure's strings are pointers into the same buffer. They have to be copied
            // out before the next query overwrites it.
            installed.BinaryPath = config->lpBinaryPathName;
            installed.Account = config->lpServiceStartName ? config->lpServiceStartName : L"";
            installed.DisplayName = config->lpDisplayName;
            installed.StartType = config->dwStartType;
        }
        if (QueryServiceConfig2W(service, SERVICE_CONFIG_DESCRIPTION, buffer.data(), static_cast<DWORD>(buffer.size()),
                                 &needed)) {
            const auto* description = reinterpret_cast<SERVICE_DESCRIPTIONW*>(buffer.data());
            installed.Description = description->lpDescription ? description->lpDescription : L"";
        }
        // This structure has a fixed size and no strings, so it needs no part of the buffer. When
        // the query is refused, DelayedStart stays empty, which the test keeps apart from a clear
        // no.
        SERVICE_DELAYED_AUTO_START_INFO delayed{};
        if (QueryServiceConfig2W(service, SERVICE_CONFIG_DELAYED_AUTO_START_INFO, reinterpret_cast<BYTE*>(&delayed),
                                 sizeof delayed, &needed))
            installed.DelayedStart = delayed.fDelayedAutostart != FALSE;
        if (QueryServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, buffer.data(),
                                 static_cast<DWORD>(buffer.size()), &needed)) {
            const auto* failure = reinterpret_cast<SERVICE_FAILURE_ACTIONSW*>(buffer.data());
            // Writes a comma before each action but the first. Delays are in milliseconds and the
            // reset period is in seconds, so "restart 5000" is five seconds and "reset 86400" one
            // day.
            for (DWORD i = 0; i < failure->cActions; ++i)
                installed.FailureActions +=
                    (i ? ", " : "") +
                    std::string(failure->lpsaActions[i].Type == SC_ACTION_RESTART ? "restart " : "other ") +
                    std::to_string(failure->lpsaActions[i].Delay);
            // Without actions the text stays empty, with no lone reset period, because the test
            // takes an empty text to mean that none were kept.
            if (failure->cActions)
                installed.FailureActions += "; reset " + std::to_string(failure->dwResetPeriod);
        }
        found = installed;
        CloseServiceHandle(service);
    }
    if (manager)
        CloseServiceHandle(manager);
    return found;
}

// Taken from the environment and not written out, since the folder's place can differ between
// machines. Empty when the variable is not set.
std::wstring ProgramFiles() {
    wchar_t path[MAX_PATH] = {};
    GetEnvironmentVariableW(L"ProgramFiles", path, MAX_PATH);
    return path;
}

// The log is shared by the services of any name, so the tests search it for lines that hold their
// own service's name.
std::string ServiceLog() {
    char path[MAX_PATH] = {};
    GetEnvironmentVariableA("ProgramData", path, MAX_PATH);
    return FileText(std::string(path) + "\\Korvel USB IO\\logs\\kio-service.log");
}

// The file's access list in SDDL, or empty when it cannot be read.
std::wstring AccessListOf(const std::wstring& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return {};
    // Stays null when the conversion fails, and LocalFree takes null. The descriptor and the text
    // are both allocated by the system for the caller, who has to free them.
    wchar_t* text = nullptr;
    std::wstring sddl;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                             &text, nullptr))
        sddl = text;
    LocalFree(text);
    LocalFree(descriptor);
    return sddl;
}

// Keeps one byte of each character, which is enough for the ASCII names, paths and access lists it
// is given.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// Works on the machine's real service manager and program folder, so what a test leaves behind
// could reach the next one. The service name is the same for the tests of one process, and the
// folder the program is copied to does not depend on the name at all; tests of this class
// therefore must not run side by side.
class InstalledServiceTest : public testing::Test {
protected:
    void TearDown() override {
        // The order matters: a running service keeps the DLL loaded, and a loaded DLL cannot be
        // deleted. The results are ignored on purpose, because a test may have uninstalled the
        // service itself or never installed it. TearDown also runs after a failed assertion, so a
        // broken test cleans up as well.
        RunKio(L"service stop --name " + name_);
        DeleteFileW(BoardBesideService().c_str());
        RunKio(L"service uninstall --purge --name " + name_);
    }
    // The simulated board where the installed kio.exe looks for TRELUSB.dll: its own folder.
    static std::wstring BoardBesideService() { return ProgramFiles() + L"\\Korvel USB IO\\Service\\TRELUSB.dll"; }
    // Has to be called after an install, since CopyFileW creates no folders, and before the start.
    // The DLL comes from beside the kio.exe under test; FALSE lets it replace one already there.
    static void PutBoardBesideService() {
        const std::string beside = KioPath().substr(0, KioPath().rfind('\\') + 1) + "TRELUSB.dll";
        ASSERT_TRUE(CopyFileW(std::wstring(beside.begin(), beside.end()).c_str(), BoardBesideService().c_str(), FALSE));
    }
    // Installed with a configuration of these lines, to start on demand.
    void InstallWith(const std::string& lines) {
        const std::string config = folder_.Path() + "service.ini";
        std::ofstream(config, std::ios::binary) << lines;
        // A failed ASSERT in a helper leaves the helper alone, and the calling test goes on to its
        // next line.
        ASSERT_EQ(RunKio(L"service install --manual --name " + name_ + L" --config \"" +
                         std::wstring(config.begin(), config.end()) + L"\"")
                      .ExitCode,
                  0u);
    }
    // Holds the configuration given to install. The service runs on a copy of it, so the folder
    // may go away with the fixture.
    const harness::TempFolder folder_{"ksi"};
    // A name of this run's own, so that a service left by an earlier run is not this one.
    const std::wstring name_ = L"KorvelKioTest" + std::to_wstring(GetCurrentProcessId());
};

TEST_F(InstalledServiceTest, InstallRegistersTheCopyWithLeastPrivilegeAndAutomaticDelayedStart) {
    // Placed beside the kio.exe that does the installing, because install is expected to take the
    // file along into the service's folder. It is deleted straight after the run and before the
    // first assertion, so a failure leaves no names for other tests to pick up.
    const std::string names = KioPath().substr(0, KioPath().rfind('\\') + 1) + "IoBench.INI";
    std::ofstream(names, std::ios::binary) << "[names]\r\nSignal0=Pump\r\nSignal16=Door\r\n";
    const KioRun install = RunKio(L"service install --name " + name_);
    DeleteFileA(names.c_str());
    ASSERT_EQ(install.ExitCode, 0u) << install.Err;

    const std::optional<InstalledService> service = QueryInstalled(name_);
    ASSERT_TRUE(service);
    const std::wstring program = ProgramFiles() + L"\\Korvel USB IO\\Service\\kio.exe";
    // Compares the start up to the opening quote of the configuration's path. The program's path
    // has spaces and must stand in quotes, or the service manager could split it at the first one.
    EXPECT_EQ(service->BinaryPath.rfind(L"\"" + program + L"\" service run --config \"", 0), 0u)
        << Narrow(service->BinaryPath);
    EXPECT_EQ(service->Account, L"NT AUTHORITY\\LocalService");
    EXPECT_EQ(service->DisplayName, L"Korvel kio");
    EXPECT_EQ(service->StartType, static_cast<DWORD>(SERVICE_AUTO_START));
    EXPECT_NE(service->Description.find(L"Modbus TCP, MQTT and HTTP"), std::wstring::npos);
    // todo_wine: Wine 8's service manager knows no delayed automatic start (ChangeServiceConfig2W and
    // QueryServiceConfig2W refuse the level), so the service starts at boot without the delay there.
    if (service->DelayedStart)
        EXPECT_TRUE(*service->DelayedStart);
    else
        std::printf("todo_wine: the service manager stores no delayed automatic start\n");
    EXPECT_NE(GetFileAttributesW(program.c_str()), INVALID_FILE_ATTRIBUTES);
    const std::string copied = FileText(Narrow(ProgramFiles()) + "\\Korvel USB IO\\Service\\IoBench.INI");
    EXPECT_NE(copied.find("Signal0=Pump"), std::string::npos) << "the names copy: " << copied;
    EXPECT_NE(copied.find("Signal16=Door"), std::string::npos) << "the names copy: " << copied;
    // todo_wine: Wine 8 accepts failure actions and keeps none, so the restarts are not read back there.
    if (service->FailureActions.empty())
        std::printf("todo_wine: the service manager keeps no failure actions\n");
    else
        EXPECT_EQ(service->FailureActions, "restart 5000, restart 30000, restart 60000; reset 86400");

    wchar_t data[MAX_PATH] = {};
    GetEnvironmentVariableW(L"ProgramData", data, MAX_PATH);
    const std::wstring access = AccessListOf(std::wstring(data) + L"\\Korvel USB IO\\kio-service.ini");
    // todo_wine: Wine 8 keeps only the Unix mode a file's access list maps to (owner, everyone), so the entries
    // for Administrators, LocalService and Users are not read back there.
    if (access.find(L";;;LS)") == std::wstring::npos) {
        std::printf("todo_wine: the access list read back is the Unix mode's: %s\n", Narrow(access).c_str());
    } else {
        // SY is the system, BA the Administrators, LS LocalService and BU the Users. The first two
        // get full access (FA) and the others read access (FR), so the service can read its
        // configuration but not change it.
        EXPECT_NE(access.find(L"(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;LS)(A;;FR;;;BU)"), std::wstring::npos)
            << Narrow(access);
        // The P marks the list as protected, which keeps entries of the parent folder from being
        // added to the four above.
        EXPECT_EQ(access.rfind(L"D:P", 0), 0u) << "nothing inherited from the folder: " << Narrow(access);
    }

    // Done in the test and not left to TearDown, whose results nobody looks at. Without --purge
    // the service and the copied program must already be gone.
    const KioRun uninstall = RunKio(L"service uninstall --name " + name_);
    ASSERT_EQ(uninstall.ExitCode, 0u) << uninstall.Err;
    EXPECT_FALSE(QueryInstalled(name_));
    EXPECT_EQ(GetFileAttributesW(program.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(InstalledServiceTest, StartsAnswersStatusAndStops) {
    InstallWith("[modbus]\r\nlisten = 127.0.0.1:0\r\n");
    EXPECT_EQ(QueryInstalled(name_)->StartType, static_cast<DWORD>(SERVICE_DEMAND_START));
    // Between install and start: the folder is there by now, and the service needs the board when
    // it starts.
    PutBoardBesideService();

    const KioRun start = RunKio(L"service start --name " + name_);
    ASSERT_EQ(start.ExitCode, 0u) << start.Err;
    // The process number that follows differs from run to run, so just the text before it is
    // compared.
    EXPECT_EQ(start.Out.rfind("started the service " + Narrow(name_) + ", process ", 0), 0u) << start.Out;

    const KioRun running = RunKio(L"service status --name " + name_);
    ASSERT_EQ(running.ExitCode, 0u) << running.Err;
    EXPECT_NE(running.Out.find("state\trunning\r\n"), std::string::npos) << running.Out;
    EXPECT_NE(running.Out.find("configuration\t"), std::string::npos) << running.Out;
    EXPECT_NE(running.Out.find("last error\t-\r\n"), std::string::npos) << running.Out;
    EXPECT_NE(running.Out.find("faces\tmodbus 127.0.0.1:"), std::string::npos) << running.Out;

    const KioRun stop = RunKio(L"service stop --name " + name_);
    ASSERT_EQ(stop.ExitCode, 0u) << stop.Err;
    const KioRun stopped = RunKio(L"service status --name " + name_);
    // Both lines are searched as one text: a stopped service must show a dash for its process and
    // not the number of the one that has ended.
    EXPECT_NE(stopped.Out.find("state\tstopped\r\nprocess\t-\r\n"), std::string::npos) << stopped.Out;
    // Read after the stop, so that both the start and the stop have been logged. The log can hold
    // lines of other services, which is why the service's name is part of each search.
    const std::string log = ServiceLog();
    EXPECT_NE(log.find(" service " + Narrow(name_) + " started with "), std::string::npos) << log;
    EXPECT_NE(log.find(" service " + Narrow(name_) + " stopped\r\n"), std::string::npos) << log;
}

TEST_F(InstalledServiceTest, AConfigurationItCannotRunWithEndsItWithKiosExitCodeWhichStatusExplains) {
    const harness::TempFolder folder("ksc");
    const std::string config = folder.Path() + "bad.ini";
    std::ofstream(config, std::ios::binary) << "; bad\r\n[frob]\r\n";
    // Install accepts the file although it names an unknown section; the fault comes to light when
    // the service starts.
    ASSERT_EQ(RunKio(L"service install --manual --name " + name_ + L" --config \"" +
                     std::wstring(config.begin(), config.end()) + L"\"")
                  .ExitCode,
              0u);

    const KioRun start = RunKio(L"service start --name " + name_);
    // Two exit codes meet here: 12 is the start command's own, for a service that did not come up,
    // and the 1 in its message is the one the service's process ended with, the same usage error
    // that kio serve gives.
    EXPECT_EQ(start.ExitCode, 12u);
    EXPECT_NE(start.Err.find("did not start (stopped; kio exit code 1: usage error"), std::string::npos) << start.Err;

    const KioRun status = RunKio(L"service status --name " + name_);
    EXPECT_NE(status.Out.find("state\tstopped\r\n"), std::string::npos) << status.Out;
    EXPECT_NE(status.Out.find("last error\tkio exit code 1: usage error"), std::string::npos) << status.Out;
    EXPECT_NE(status.Out.find("kio-service.ini:2: [frob] is not a section kio knows"), std::string::npos) << status.Out;
}

TEST_F(InstalledServiceTest, RunsWithServesOwnKeysAndNamesTheLineOfABadOne) {
    const harness::TempFolder folder("ksc");
    const std::string good = folder.Path() + "good.ini";
    // Uses keys from two sections beyond a plain listen, to show that the service takes the same
    // settings as kio serve.
    std::ofstream(good, std::ios::binary) << "[board]\r\nwatchdog = 10s\r\n[modbus]\r\nlisten = 127.0.0.1:0\r\n"
                                             "max-clients = 4\r\n";
    ASSERT_EQ(RunKio(L"service install --manual --name " + name_ + L" --config \"" +
                     std::wstring(good.begin(), good.end()) + L"\"")
                  .ExitCode,
              0u);
    PutBoardBesideService();
    const KioRun start = RunKio(L"service start --name " + name_);
    EXPECT_EQ(start.ExitCode, 0u) << start.Err;
    // The service has to be stopped before the second install below, which replaces the program
    // and the configuration under the same name.
    EXPECT_EQ(RunKio(L"service stop --name " + name_).ExitCode, 0u);

    const std::string bad = folder.Path() + "bad.ini";
    std::ofstream(bad, std::ios::binary) << "[modbus]\r\nlisten = 127.0.0.1:0\r\nread-only = maybe\r\n";
    ASSERT_EQ(RunKio(L"service install --manual --name " + name_ + L" --config \"" +
                     std::wstring(bad.begin(), bad.end()) + L"\"")
                  .ExitCode,
              0u);
    EXPECT_EQ(RunKio(L"service start --name " + name_).ExitCode, 12u);
    const KioRun status = RunKio(L"service status --name " + name_);
    EXPECT_NE(status.Out.find("kio-service.ini:3: read-only takes yes or no, not \"maybe\""), std::string::npos)
        << status.Out;
}

TEST(ServiceMessages, KioCarriesTheEventLogsSentences) {
    // What Event Viewer does with a record of the source: the message file's sentence with the inserts.
    const std::string program = KioPath();
    // Loaded as data, so the messages can be read while none of the program's code runs.
    HMODULE kio = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(kio) << GetLastError();
    // The first sentence and the second take the insert, the third has no place for it and must
    // come out unchanged.
    const std::pair<DWORD, const wchar_t*> messages[] = {
        {0xC0000003, L"The kio service stopped because of an error: port 502 in use\r\n"},
        {0x40000001, L"The kio service started with the configuration port 502 in use.\r\n"},
        {0x40000002, L"The kio service stopped.\r\n"},
    };
    for (const auto& [id, sentence] : messages) {
        wchar_t text[512] = {};
        // One insert is enough for the three messages. Passing it as an array needs
        // FORMAT_MESSAGE_ARGUMENT_ARRAY below; without that flag the pointer would be taken for a
        // real va_list.
        DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(L"port 502 in use")};
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, kio, id, 0x409,
                                            text, 512, reinterpret_cast<va_list*>(inserts));
        // A length of 0 means that the program holds no message with this number, and the id in
        // the output says which one.
        EXPECT_NE(length, 0u) << id;
        EXPECT_EQ(std::wstring(text), sentence) << id;
    }
    FreeLibrary(kio);
}

// Installs nothing, so it relies on the tests before it having removed their service of the same
// name. The answer is exit code 12 with a sentence, and not a status that reads as stopped.
TEST_F(InstalledServiceTest, AServiceThatIsNotInstalledIsSaidSo) {
    const KioRun status = RunKio(L"service status --name " + name_);
    EXPECT_EQ(status.ExitCode, 12u);
    EXPECT_EQ(status.Err, "kio: the service " + Narrow(name_) + " is not installed.\r\n");
}

} // namespace
