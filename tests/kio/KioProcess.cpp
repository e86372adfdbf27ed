/*
 * Starts a program in a child process and gives back its exit code and the bytes it wrote. The
 * constructor opens the child's three standard handles and launches it, by default with output and
 * error going to two files in the capture folder. The reading methods open those files again by
 * path, so they also work while the child runs. A failed launch leaves the process handle null,
 * which the waiting, the exit code and the destructor check through Started. The destructor ends a
 * child that is still running.
 */
#include "KioProcess.h"

#include "harness/StandardFiles.h"

namespace {

const char* const OutputFile = "stdout.txt";
const char* const ErrorFile = "stderr.txt";

std::wstring Wide(const std::string& text) {
    // The first call only measures. The size is passed explicitly, so no terminating null is
    // counted; for an empty text both calls return 0 and the result is empty, which the
    // constructor relies on for the folder.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

} // namespace

KioProcess::KioProcess(const std::string& program, const std::wstring& arguments, const std::string& currentFolder,
                       DWORD creationFlags, Output output) {
    HANDLE input = harness::OpenInheritableFile("NUL", OPEN_EXISTING);
    HANDLE out = output == Output::Console ? harness::OpenInheritableFile("CONOUT$", OPEN_EXISTING)
                                           : harness::OpenInheritableFile(FCapture.Path() + OutputFile, CREATE_ALWAYS);
    HANDLE err = harness::OpenInheritableFile(FCapture.Path() + ErrorFile, CREATE_ALWAYS);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = out;
    startup.hStdError = err;
    // CreateProcessW may write into the command line.
    std::wstring commandLine = L"\"" + Wide(program) + L"\" " + arguments;
    const std::wstring folder = Wide(currentFolder);
    // Under load Wine's process creation now and then fails with ERROR_INTERNAL_ERROR before the program exists (seen
    // twice in many runs under busy loops); nothing ran, so it is tried again, a few times at most.
    for (int attempt = 1;; ++attempt) {
        // A fresh copy for each attempt, as a failed call may have altered the last one.
        std::wstring line = commandLine;
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, creationFlags, nullptr,
                           folder.empty() ? nullptr : folder.c_str(), &startup, &FProcess)) {
            FStartError = 0;
            break;
        }
        FStartError = GetLastError();
        // A null process handle is what Started takes for a failed launch, so nothing of the
        // failed attempt may remain.
        FProcess = PROCESS_INFORMATION{};
        // Three attempts at most, so the pauses add up to no more than 100 ms; another error ends
        // the loop at once.
        if (FStartError != ERROR_INTERNAL_ERROR || attempt == 3)
            break;
        Sleep(50);
    }
    // The child holds inherited copies of its own, so the parent's can go whether or not the
    // launch succeeded.
    for (HANDLE handle : {input, out, err}) {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
}

KioProcess::~KioProcess() {
    if (!Started())
        return;
    // A timeout of 0 only polls. TerminateProcess returns before the child is gone, hence the wait
    // of up to 5 s, which comes before FCapture is destroyed after this body.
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
    // Also the answer when the launch failed, so Started must be asked to tell that from a running
    // child.
    DWORD exitCode = STILL_ACTIVE;
    if (Started())
        GetExitCodeProcess(FProcess.hProcess, &exitCode);
    return exitCode;
}

std::string KioProcess::StandardOutput() const {
    return harness::ReadWholeFile(FCapture.Path() + OutputFile);
}

std::string KioProcess::StandardError() const {
    return harness::ReadWholeFile(FCapture.Path() + ErrorFile);
}

bool KioProcess::WaitForOutput(const std::function<bool(const std::string&)>& ready,
                               unsigned timeoutMilliseconds) const {
    const ULONGLONG deadline = GetTickCount64() + timeoutMilliseconds;
    for (;;) {
        // The output is looked at before the clock, so even a timeout of 0 gives `ready` one look.
        if (ready(StandardOutput()))
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(10);
    }
}
