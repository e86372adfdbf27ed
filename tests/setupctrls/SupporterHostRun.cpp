#include "SupporterHostRun.h"

#include "harness/ProgramProcess.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

namespace supporterhost {

namespace {

using harness::Quoted;

Report ReadReport(const std::string& path) {
    Report report;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        report.push_back(line);
    return report;
}

// Runs a command line in a folder to its end; one that cannot start or does not end in time fails the test.
void ExpectRunsToTheEnd(const std::string& commandLine, const std::string& folder, unsigned milliseconds) {
    const harness::RunOutcome run = harness::RunToTheEnd(commandLine, folder, milliseconds);
    if (!run.Started)
        ADD_FAILURE() << "cannot start " << commandLine << ": error " << run.StartError;
    else if (!run.EndedInTime)
        ADD_FAILURE() << commandLine << " did not end within " << milliseconds << " ms";
}

} // namespace

std::string Value(const Report& report, const std::string& key) {
    std::vector<std::string> values = Values(report, key);
    return values.empty() ? std::string() : values.front();
}

std::vector<std::string> Values(const Report& report, const std::string& key) {
    std::vector<std::string> values;
    for (const std::string& line : report)
        if (line.rfind(key + "=", 0) == 0)
            values.push_back(line.substr(key.size() + 1));
    return values;
}

Report RunWithCards(const std::string& variant, const std::vector<std::string>& texts) {
    harness::TempFolder folder("sup");
    const std::string host = folder.Path() + "supporter_host.exe";
    if (!harness::CopyFromBesideTestExecutable("supporter_host.exe", folder.Path())) {
        ADD_FAILURE() << "cannot copy the host: error " << GetLastError();
        return {};
    }
    if (!variant.empty()) {
        const std::string library = TRELWDM_STANDINS + variant + "\\TRELWDM.dll";
        if (!harness::CopyFromBesideTestExecutable(library, folder.Path())) {
            ADD_FAILURE() << "cannot copy " << library << ": error " << GetLastError();
            return {};
        }
    }
    std::string commandLine = Quoted(host) + " cards " + Quoted(folder.Path() + "report.txt");
    for (const std::string& text : texts)
        commandLine += " " + Quoted(text);
    ExpectRunsToTheEnd(commandLine, folder.Path(), 30000);
    return ReadReport(folder.Path() + "report.txt");
}

namespace {

// Runs the host with these arguments inside a Wine virtual desktop of its own of this size.
void RunInVirtualDesktop(const std::string& name, int width, int height, const std::string& arguments,
                         const std::string& folder) {
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string commandLine = Quoted(std::string(windows) + "\\explorer.exe") + " /desktop=" + name + size + "," +
                                    size + " " + Quoted(harness::BesideTestExecutable("supporter_host.exe")) + " " +
                                    arguments;
    ExpectRunsToTheEnd(commandLine, folder, 60000);
}

} // namespace

Report RunOnScreen(int width, int height) {
    harness::TempFolder folder("scr");
    // A desktop of its own for each run, so that no other window shares it.
    const std::string name = "supporter" + std::to_string(GetCurrentProcessId()) + "x";
    RunInVirtualDesktop(name, width, height, "screen " + Quoted(folder.Path() + "report.txt"), folder.Path());
    // Wine keeps the last virtual desktop's size as the screen size of every later program of the session: a last
    // desktop of the display's own size gives that back.
    DEVMODEA display{};
    display.dmSize = sizeof display;
    if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &display))
        RunInVirtualDesktop(name + "restore", static_cast<int>(display.dmPelsWidth),
                            static_cast<int>(display.dmPelsHeight), "restore-screen", folder.Path());
    return ReadReport(folder.Path() + "report.txt");
}

} // namespace supporterhost
