// The bitness of a program or library file, read from its PE header.
#include "BuiltLibraries.h"

#include "platform/ImageBitness.h"
#include "platform/SystemFolders.h"

#include "harness/ProgramProcess.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

using platform::ImageBitsOfFile;
using platform::ImageBitsOfHeader;

// Binary mode keeps a 0x0A byte from being written as two bytes. The stream is a temporary, so the
// file is closed when the statement ends and can be read at once.
void WriteWholeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Writes the lowest byte first: 0x014C with size 2 becomes 4C 01. The caller must leave room for
// at + size bytes, as the index is not checked.
void PutLittleEndian(std::string& bytes, size_t at, uint32_t value, size_t size) {
    for (size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A DOS header pointing at a PE header with the given signature and machine; the bytes end after the machine.
std::string Image(uint32_t peOffset, uint16_t machine, const std::string& signature = std::string("PE\0\0", 4)) {
    // Never shorter than the 64 bytes of a DOS header. An offset of 0x80 gives 128 + 4 + 2 = 134
    // bytes; an offset of 4 gives 64, with the PE header lying inside.
    std::string bytes(std::max<size_t>(64, peOffset + 6), '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // The DOS header keeps the offset of the PE header in its last four bytes, so a cut to 63
    // bytes loses part of it.
    PutLittleEndian(bytes, 0x3C, peOffset, 4);
    // The signature must have four bytes, or the replacement would change the length and shift
    // what follows.
    bytes.replace(peOffset, 4, signature);
    PutLittleEndian(bytes, peOffset + 4, machine, 2);
    return bytes;
}

struct HeaderCase {
    const char* label;
    std::string bytes;
    int expectedBits;
};

TEST(ImageBitness, MachineFieldGivesTheBitness) {
    std::string notMz = Image(0x80, 0x8664);
    notMz[0] = 'Z';
    // The cut to 0x80 + 5 keeps only the first of the two machine bytes. The offset beyond the
    // file is 0xFFFFFFF0, close enough to the 32-bit limit that adding a header's size to it can
    // wrap around.
    const HeaderCase cases[] = {
        {"x86", Image(0x80, 0x014C), 32},
        {"x64", Image(0x80, 0x8664), 64},
        {"ARM64, another machine", Image(0x80, 0xAA64), 0},
        {"PE header inside the DOS header", Image(0x04, 0x014C), 32},
        {"no MZ", notMz, 0},
        {"wrong PE signature", Image(0x80, 0x8664, std::string("PE\0\1", 4)), 0},
        {"cut before the machine", Image(0x80, 0x8664).substr(0, 0x80 + 5), 0},
        {"cut inside the DOS header", Image(0x80, 0x8664).substr(0, 63), 0},
        {"PE offset beyond any sensible file", Image(0x80, 0x8664).replace(0x3C, 4, "\xF0\xFF\xFF\xFF"), 0},
        {"empty", "", 0},
    };
    for (const HeaderCase& c : cases)
        EXPECT_EQ(ImageBitsOfHeader(c.bytes), c.expectedBits) << c.label;
}

struct FileCase {
    const char* label;
    std::string path;
    int expectedBits;
};

TEST(ImageBitness, FilesOfTheBuildAndFilesThatAreNoImage) {
    const std::string win32Library = harness::WindowsPathOfBuildFile(Win32SimulatedLibrary);
    // Without this check a missing 32-bit build would show only as 0 instead of 32, with no hint
    // at the cause.
    ASSERT_TRUE(GetFileAttributesA(win32Library.c_str()) != INVALID_FILE_ATTRIBUTES)
        << "the 32-bit build's simulated board is missing at " << win32Library << ": build win32 first";
    harness::TempFolder folder("img");
    WriteWholeFile(folder.Path() + "text.dll", "not a library");
    WriteWholeFile(folder.Path() + "cut.dll", Image(0x80, 0x8664).substr(0, 0x80 + 5));
    // These 134 bytes could not be loaded as a library, yet 32 is expected: the answer comes from
    // the header alone.
    WriteWholeFile(folder.Path() + "header.dll", Image(0x80, 0x014C));

    // Unreadable paths and files that are no image share the result 0, so a caller cannot tell
    // them apart by it.
    const FileCase cases[] = {
        {"this 64-bit program", platform::ProgramPath(), 64},
        {"the 64-bit simulated library", harness::WindowsPathOfBuildFile(Win64SimulatedLibrary), 64},
        {"the 32-bit simulated library", win32Library, 32},
        {"a header alone", folder.Path() + "header.dll", 32},
        {"text", folder.Path() + "text.dll", 0},
        {"cut before the machine", folder.Path() + "cut.dll", 0},
        {"no such file", folder.Path() + "missing.dll", 0},
        {"a folder", folder.Path(), 0},
    };
    for (const FileCase& c : cases)
        EXPECT_EQ(ImageBitsOfFile(c.path), c.expectedBits) << c.label << ": " << c.path;
}

} // namespace
