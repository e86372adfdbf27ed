// ConsoleMeter: what a console program costs, measured from another process under the same Wine session.
//
//   ConsoleMeter runs <rounds> <folder> <command line A> <command line B>
//     Starts A and B in turn, each once per round after one unmeasured start of each, in <folder>, with their
//     output going to NUL, and times each from CreateProcess until the process has ended. A start that does not end
//     with exit code 0 stops the meter. Prints one line per start: "run <A|B> <ms>".
//   ConsoleMeter tick <milliseconds>
//     Waits on a periodic high-resolution timer of that period until it is ended, doing nothing else: the least a
//     program reading the board at that rhythm costs, as the baseline of kio watch.
//   ConsoleMeter sample <image name>
//     The handles and memory of the one running process of that image name (such as kio.exe): prints
//     "handles <n> private <bytes> workingset <bytes>". (Its processor time the caller reads from the process's
//     /proc entry: Wine tells another process's times as 0.)
#include "Stopwatch.h"

#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

const DWORD exitTimeoutMs = 30000;

// A program started with its standard handles on NUL; ended from here if it still runs when the object goes.
class Started {
public:
    Started(const std::string& commandLine, const std::string& folder) {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        nul_ = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                           OPEN_EXISTING, 0, nullptr);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = startup.hStdOutput = startup.hStdError = nul_;
        std::string writable = commandLine;
        if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                            &process_))
            throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
        CloseHandle(process_.hThread);
    }
    ~Started() {
        if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, exitTimeoutMs);
        }
        CloseHandle(process_.hProcess);
        CloseHandle(nul_);
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    HANDLE Process() const { return process_.hProcess; }

    void WaitForZeroExit(const std::string& what) const {
        if (WaitForSingleObject(process_.hProcess, exitTimeoutMs) != WAIT_OBJECT_0)
            throw std::runtime_error(what + " did not end");
        DWORD code = 1;
        GetExitCodeProcess(process_.hProcess, &code);
        if (code != 0)
            throw std::runtime_error(what + " ended with exit code " + std::to_string(code));
    }

private:
    HANDLE nul_ = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION process_{};
};

double TimedRun(const std::string& commandLine, const std::string& folder) {
    Stopwatch clock;
    Started program(commandLine, folder);
    program.WaitForZeroExit(commandLine);
    return clock.ElapsedMs();
}

int Runs(int rounds, const std::string& folder, const std::string& a, const std::string& b) {
    TimedRun(a, folder);
    TimedRun(b, folder);
    for (int round = 0; round < rounds; ++round) {
        // Which goes first alternates, so that load on the machine weighs on both alike.
        const bool aFirst = round % 2 == 0;
        for (int i = 0; i < 2; ++i) {
            const bool isA = (i == 0) == aFirst;
            std::printf("run %s %.2f\n", isA ? "A" : "B", TimedRun(isA ? a : b, folder));
        }
        std::fflush(stdout);
    }
    return 0;
}

// The one running process of that image name (such as "kio.exe") in this Wine session.
DWORD ProcessNamed(const std::string& image) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot list the processes");
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (_stricmp(entry.szExeFile, image.c_str()) == 0) {
            found = entry.th32ProcessID;
            ++count;
        }
    }
    CloseHandle(snapshot);
    if (count != 1)
        throw std::runtime_error(std::to_string(count) + " processes named " + image);
    return found;
}

// The handles a process holds, from the system's table of every handle (Wine answers GetProcessHandleCount for
// another process with 0).
unsigned long HandlesOf(DWORD processId) {
    struct HandleEntry {
        ULONG ProcessId;
        BYTE ObjectType;
        BYTE Flags;
        USHORT Handle;
        PVOID Object;
        ACCESS_MASK Access;
    };
    struct HandleTable {
        ULONG Count;
        HandleEntry Entries[1];
    };
    using QuerySystem = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<QuerySystem>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    const ULONG systemHandleInformation = 16;
    std::string buffer(1 << 16, '\0');
    for (;;) {
        ULONG needed = 0;
        const LONG status = query(systemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0)
            break;
        if (buffer.size() > (1u << 28))
            throw std::runtime_error("cannot read the handle table (status " + std::to_string(status) + ")");
        buffer.resize(buffer.size() * 2);
    }
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    unsigned long handles = 0;
    for (ULONG i = 0; i < table->Count; ++i)
        handles += table->Entries[i].ProcessId == processId;
    return handles;
}

int Tick(int milliseconds) {
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!timer)
        throw std::runtime_error("no high-resolution timer (error " + std::to_string(GetLastError()) + ")");
    LARGE_INTEGER due;
    due.QuadPart = -10000LL * milliseconds;
    if (!SetWaitableTimer(timer, &due, milliseconds, nullptr, nullptr, FALSE))
        throw std::runtime_error("the timer cannot be set");
    for (;;)
        WaitForSingleObject(timer, INFINITE);
}

// "handles <n> private <bytes> workingset <bytes>" of the process of that image name.
int Sample(const std::string& image) {
    const DWORD processId = ProcessNamed(image);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        throw std::runtime_error("cannot open " + image);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    const bool measured = GetProcessMemoryInfo(process, &memory, sizeof memory);
    CloseHandle(process);
    if (!measured)
        throw std::runtime_error("cannot read the memory counters of " + image);
    std::printf("handles %lu private %llu workingset %llu\n", HandlesOf(processId),
                static_cast<unsigned long long>(memory.PagefileUsage),
                static_cast<unsigned long long>(memory.WorkingSetSize));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "runs" && argc == 6)
            return Runs(std::atoi(argv[2]), argv[3], argv[4], argv[5]);
        if (mode == "tick" && argc == 3)
            return Tick(std::atoi(argv[2]));
        if (mode == "sample" && argc == 3)
            return Sample(argv[2]);
        std::fprintf(stderr, "usage: ConsoleMeter runs <rounds> <folder> <A> <B>\n"
                             "       ConsoleMeter tick <milliseconds>\n"
                             "       ConsoleMeter sample <image name>\n");
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ConsoleMeter: %s\n", error.what());
        return 1;
    }
}
