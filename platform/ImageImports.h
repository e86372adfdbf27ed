// The libraries a Windows image file (a program or a library) imports from, as its import table names them: those the
// system's loader looks for when it loads the image.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The library names of the import table, in its order ("KERNEL32.dll", ...); an empty list for an image that imports
// nothing; nothing when the bytes are no Windows image or its import table cannot be read.
std::optional<std::vector<std::string>> ImportedLibrariesOfImage(const std::string& bytes);

// The same for the file at `path`; nothing as well when the file cannot be read.
std::optional<std::vector<std::string>> ImportedLibrariesOfFile(const std::string& path);

} // namespace platform
