// The libraries an image file imports from, read from its import table: the libraries of the build of both
// bitnesses, and bytes that are no image or whose table cannot be read.
#include "BuiltLibraries.h"

#include "platform/ImageImports.h"

#include "harness/ProgramProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened comes back as an empty string, so callers have to check the size
// themselves.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ImageImports, TheSimulatedLibrariesOfBothBitnessesImportTheSystemAndTheRuntime) {
    for (const char* unixPath : {Win64SimulatedLibrary, Win32SimulatedLibrary}) {
        const std::string path = harness::WindowsPathOfBuildFile(unixPath);
        SCOPED_TRACE(path);
        const std::optional<std::vector<std::string>> imports = platform::ImportedLibrariesOfFile(path);
        // Stops the test here on an empty result, because the next line dereferences the optional.
        ASSERT_TRUE(imports.has_value());
        // Compares the order and the letter case of the names as well, not just which libraries
        // are there.
        EXPECT_EQ(*imports, (std::vector<std::string>{"KERNEL32.dll", "msvcrt.dll"}));
    }
}

TEST(ImageImports, BytesThatAreNoImageOrEndInsideTheTableGiveNothing) {
    const std::string library = ReadWholeFile(harness::WindowsPathOfBuildFile(Win64SimulatedLibrary));
    // Also catches an unbuilt library, which reads as empty, and makes sure the cuts at 64 and
    // 0x200 bytes below really shorten the image.
    ASSERT_GT(library.size(), 4096u);
    // The explicit length 11 keeps the terminating zero in the search text, so the match is a
    // complete name.
    const size_t name = library.find(std::string("msvcrt.dll\0", 11));
    ASSERT_NE(name, std::string::npos);
    struct Case {
        const char* label;
        std::string bytes;
    };
    // Cutting at name + 4 leaves "msvc" as the last bytes. In the last case 2 + 0x3A bytes lead up
    // to 0x3C, where a DOS header keeps the PE header's offset, here 0x7FFFFFFF in little-endian
    // order.
    const Case cases[] = {
        {"empty", ""},
        {"text", "not a library at all, but long enough to hold a DOS header and more of it"},
        {"the DOS header only", library.substr(0, 64)},
        {"the headers without the sections", library.substr(0, 0x200)},
        {"a library name without its end", library.substr(0, name + 4)},
        {"the PE header's offset beyond the end", std::string("MZ") + std::string(0x3A, '\0') + "\xFF\xFF\xFF\x7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(platform::ImportedLibrariesOfImage(c.bytes).has_value());
    }
    EXPECT_FALSE(platform::ImportedLibrariesOfFile("C:\\no such folder\\no such library.dll").has_value());
}

} // namespace
