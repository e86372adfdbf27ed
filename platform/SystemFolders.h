// Where the running program and the system's libraries are, as full paths of any length.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

// The bitness this program is built for: 32 or 64.
constexpr int ProgramBits = static_cast<int>(sizeof(void*) * 8);

// The full path of a loaded module (nullptr: the running program); empty when the system cannot tell it.
std::string ModulePath(HMODULE module);

// The full path of the running program's executable.
std::string ProgramPath();

// The folder of the running program, without a trailing separator; empty when it cannot be told.
std::string ProgramFolder();

// The folder of the system's libraries for this program, without a trailing separator: for a 32-bit program on 64-bit
// Windows the folder of the 32-bit system libraries. Empty when it cannot be told.
std::string SystemFolder();

// `fileName` inside `folder`, with one separator between them.
std::string PathInFolder(const std::string& folder, const std::string& fileName);

// Whether a file (not a folder) exists at the path.
bool FileExists(const std::string& path);

} // namespace platform
