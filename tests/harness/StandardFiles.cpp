/*
 * Opens files that a child process can inherit, reads files back as raw bytes and gives the test
 * process its own console.
 */
#include "StandardFiles.h"

#include <fstream>
#include <iterator>

namespace harness {

HANDLE OpenInheritableFile(const std::string& path, DWORD creation) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool UseOwnConsole() {
    // Runs once; later calls return the first result, even a failure.
    static const bool made = [] {
        // A process has at most one console, so AllocConsole would fail while one is attached.
        FreeConsole();
        const bool allocated = AllocConsole() != FALSE;
        SetConsoleCtrlHandler(nullptr, TRUE);
        return allocated;
    }();
    return made;
}

} // namespace harness
