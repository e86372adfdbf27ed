#include "KioRun.h"

#include "harness/TempFolder.h"

#include <fstream>
#include <iterator>

namespace {

HANDLE InheritableFile(const std::string& path, DWORD creation) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

std::string KioPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\') + 1) + "service-programs\\kio.exe";
}

KioRun RunKio(const std::wstring& arguments, const std::string& input) {
    const std::string program = KioPath();
    const harness::TempFolder capture("ksv");
    std::ofstream(capture.Path() + "stdin.txt", std::ios::binary) << input;
    HANDLE in = InheritableFile(capture.Path() + "stdin.txt", OPEN_EXISTING);
    HANDLE out = InheritableFile(capture.Path() + "stdout.txt", CREATE_ALWAYS);
    HANDLE err = InheritableFile(capture.Path() + "stderr.txt", CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::wstring commandLine = L"\"" + std::wstring(program.begin(), program.end()) + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    KioRun run;
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0)
            TerminateProcess(process.hProcess, 1);
        GetExitCodeProcess(process.hProcess, &run.ExitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    for (HANDLE handle : {in, out, err})
        CloseHandle(handle);
    run.Out = Read(capture.Path() + "stdout.txt");
    run.Err = Read(capture.Path() + "stderr.txt");
    return run;
}
