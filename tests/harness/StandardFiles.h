// Files as the standard input and output of a program that a test starts: handles the child inherits, and what the
// child wrote, read back whole.
#pragma once

#include <windows.h>

#include <string>

namespace harness {

// A file (or "NUL", "CONIN$", "CONOUT$") opened for reading and writing, shared, with an inheritable handle;
// INVALID_HANDLE_VALUE when it cannot be opened. The caller closes it once the child has it.
HANDLE OpenInheritableFile(const std::string& path, DWORD creation);

// The whole file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

} // namespace harness
