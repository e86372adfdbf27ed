#include "KioProcess.h"

#include <fstream>
#include <iterator>

namespace {

const char* const OutputFile = "stdout.txt";
const char* const ErrorFile = "stderr.txt";

HANDLE InheritableFile(const std::string& path, DWORD creation) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadShared(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::wstring Wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

} // namespace

KioProcess::KioProcess(const std::string& program, const std::wstring& arguments, const std::string& currentFolder,
                       DWORD creationFlags, Output output) {
    HANDLE input = InheritableFile("NUL", OPEN_EXISTING);
    HANDLE out = output == Output::Console ? InheritableFile("CONOUT$", OPEN_EXISTING)
                                           : InheritableFile(FCapture.Path() + OutputFile, CREATE_ALWAYS);
    HANDLE err = InheritableFile(FCapture.Path() + ErrorFile, CREATE_ALWAYS);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = out;
    startup.hStdError = err;
    // CreateProcessW may write into the command line.
    std::wstring commandLine = L"\"" + Wide(program) + L"\" " + arguments;
    const std::wstring folder = Wide(currentFolder);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, creationFlags, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &FProcess)) {
        FStartError = GetLastError();
        FProcess = PROCESS_INFORMATION{};
    }
    for (HANDLE handle : {input, out, err}) {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
}

KioProcess::~KioProcess() {
    if (!Started())
        return;
    if (!WaitForExit(0)) {
        TerminateProcess(FProcess.hProcess, 1);
        WaitForSingleObject(FProcess.hProcess, 5000);
    }
    CloseHandle(FProcess.hThread);
    CloseHandle(FProcess.hProcess);
}

bool KioProcess::WaitForExit(unsigned timeoutMilliseconds) const {
    return Started() && WaitForSingleObject(FProcess.hProcess, timeoutMilliseconds) == WAIT_OBJECT_0;
}

DWORD KioProcess::ExitCode() const {
    DWORD exitCode = STILL_ACTIVE;
    if (Started())
        GetExitCodeProcess(FProcess.hProcess, &exitCode);
    return exitCode;
}

std::string KioProcess::StandardOutput() const {
    return ReadShared(FCapture.Path() + OutputFile);
}

std::string KioProcess::StandardError() const {
    return ReadShared(FCapture.Path() + ErrorFile);
}

bool KioProcess::WaitForOutput(const std::function<bool(const std::string&)>& ready,
                               unsigned timeoutMilliseconds) const {
    const ULONGLONG deadline = GetTickCount64() + timeoutMilliseconds;
    for (;;) {
        if (ready(StandardOutput()))
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(10);
    }
}
