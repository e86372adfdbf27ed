// Which bitness a Windows executable file (a program or a library) is built for, read from its own header.
#pragma once

#include <string>

namespace platform {

// 32 for an x86 image, 64 for an x64 image; 0 when the file cannot be read, is no Windows image, or is built for
// another machine. Reads the Machine field of the file's PE header.
int ImageBitsOfFile(const std::string& path);

// The same for the first bytes of a file, which must reach past the machine field of the PE header.
int ImageBitsOfHeader(const std::string& bytes);

} // namespace platform
