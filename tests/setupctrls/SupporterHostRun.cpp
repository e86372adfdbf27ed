#include "SupporterHostRun.h"

#include "harness/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

namespace supporterhost {

namespace {

std::string BesideTestExecutable(const std::string& name) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program(path, length);
    return program.substr(0, program.find_last_of('\\') + 1) + name;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

Report ReadReport(const std::string& path) {
    Report report;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        report.push_back(line);
    return report;
}

// Starts a command line in a folder and waits for the process to end; one that does not end in time is ended.
void RunToTheEnd(std::string commandLine, const std::string& folder, DWORD milliseconds) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start " << commandLine << ": error " << GetLastError();
        return;
    }
    if (WaitForSingleObject(process.hProcess, milliseconds) != WAIT_OBJECT_0) {
        ADD_FAILURE() << commandLine << " did not end within " << milliseconds << " ms";
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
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
    if (!CopyFileA(BesideTestExecutable("supporter_host.exe").c_str(), host.c_str(), FALSE)) {
        ADD_FAILURE() << "cannot copy the host: error " << GetLastError();
        return {};
    }
    if (!variant.empty()) {
        std::string library = BesideTestExecutable(TRELWDM_STANDINS + variant + "\\TRELWDM.dll");
        if (!CopyFileA(library.c_str(), (folder.Path() + "TRELWDM.dll").c_str(), FALSE)) {
            ADD_FAILURE() << "cannot copy " << library << ": error " << GetLastError();
            return {};
        }
    }
    std::string commandLine = Quoted(host) + " cards " + Quoted(folder.Path() + "report.txt");
    for (const std::string& text : texts)
        commandLine += " " + Quoted(text);
    RunToTheEnd(commandLine, folder.Path(), 30000);
    return ReadReport(folder.Path() + "report.txt");
}

Report RunOnScreen(int width, int height) {
    harness::TempFolder folder("scr");
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    // A desktop of its own for each run, so that no other window shares it.
    std::string desktop = "supporter" + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(width) + "x" +
                          std::to_string(height);
    std::string commandLine = Quoted(std::string(windows) + "\\explorer.exe") + " /desktop=" + desktop + "," +
                              std::to_string(width) + "x" + std::to_string(height) + " " +
                              Quoted(BesideTestExecutable("supporter_host.exe")) + " screen " +
                              Quoted(folder.Path() + "report.txt");
    RunToTheEnd(commandLine, folder.Path(), 60000);
    return ReadReport(folder.Path() + "report.txt");
}

} // namespace supporterhost
