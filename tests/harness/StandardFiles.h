// The standard input and output of a program that a test starts: files whose handles the child inherits, what the
// child wrote read back whole, and a console of the test's own for a child that must have one.
#pragma once

#include <windows.h>

#include <string>

namespace harness {

// A file (or "NUL", "CONIN$", "CONOUT$") opened for reading and writing, shared, with an inheritable handle;
// INVALID_HANDLE_VALUE when it cannot be opened. The caller closes it once the child has it.
HANDLE OpenInheritableFile(const std::string& path, DWORD creation);

// The whole file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A console of the test process's own, made at the first call (the test's standard handles stay the runner's files or
// pipes); the test itself ignores Ctrl+C there. Whether there is one.
bool UseOwnConsole();

} // namespace harness
