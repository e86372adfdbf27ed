#include "platform/ImageImports.h"

#include "platform/ImageBytes.h"
#include "platform/OwnedHandle.h"

#include <windows.h>

#include <algorithm>

namespace platform {

namespace {

// Offsets in the PE format, all fields little-endian: the DOS header holds the PE header's offset; the PE header is
// "PE\0\0", the file header and the optional header, whose data directories (the import table is the second) follow
// fields of a size that depends on its kind; then the section table.
constexpr size_t PeOffsetField = 0x3C;
constexpr size_t FileHeaderAt = 4;
constexpr size_t SectionCountField = 2;
constexpr size_t OptionalHeaderSizeField = 16;
constexpr size_t OptionalHeaderAt = 24;
constexpr uint32_t Pe32Magic = 0x10B;
constexpr uint32_t Pe32PlusMagic = 0x20B;
constexpr size_t Pe32DirectoriesAt = 96;
constexpr size_t Pe32PlusDirectoriesAt = 112;
constexpr size_t DirectoryCountBefore = 4;
constexpr uint32_t ImportDirectory = 1;
constexpr size_t DirectorySize = 8;
constexpr size_t SectionHeaderSize = 40;
constexpr size_t ImportDescriptorSize = 20;
constexpr size_t DescriptorNameField = 12;
constexpr size_t DescriptorThunksField = 16;
// More than any real library imports from; a table without its closing entry ends here.
constexpr size_t MostImportedLibraries = 4096;
// Images larger than this are not read whole.
constexpr LONGLONG LargestImageBytes = 256LL << 20;

struct Section {
    uint32_t VirtualAddress;
    uint32_t Extent;
    uint32_t FileOffset;
};

// Where the address the image takes in memory (relative to its base) lies in the file; nothing when no section holds
// it.
std::optional<size_t> FileOffsetOf(const std::vector<Section>& sections, uint32_t address) {
    for (const Section& section : sections) {
        if (address >= section.VirtualAddress && address - section.VirtualAddress < section.Extent)
            return static_cast<size_t>(section.FileOffset) + (address - section.VirtualAddress);
    }
    return std::nullopt;
}

// The zero-ended text at `at`; nothing when it runs past the end.
std::optional<std::string> TextAt(const std::string& bytes, size_t at) {
    if (at >= bytes.size())
        return std::nullopt;
    const size_t end = bytes.find('\0', at);
    if (end == std::string::npos)
        return std::nullopt;
    return bytes.substr(at, end - at);
}

} // namespace

std::optional<std::vector<std::string>> ImportedLibrariesOfImage(const std::string& bytes) {
    uint32_t peOffset = 0;
    if (bytes.compare(0, 2, "MZ") != 0 || !ReadLittleEndianField(bytes, PeOffsetField, 4, peOffset) ||
        peOffset > bytes.size() || bytes.compare(peOffset, 4, std::string("PE\0\0", 4)) != 0)
        return std::nullopt;
    const size_t fileHeader = static_cast<size_t>(peOffset) + FileHeaderAt;
    const size_t optionalHeader = static_cast<size_t>(peOffset) + OptionalHeaderAt;
    uint32_t sectionCount = 0;
    uint32_t optionalHeaderSize = 0;
    uint32_t magic = 0;
    if (!ReadLittleEndianField(bytes, fileHeader + SectionCountField, 2, sectionCount) ||
        !ReadLittleEndianField(bytes, fileHeader + OptionalHeaderSizeField, 2, optionalHeaderSize) ||
        !ReadLittleEndianField(bytes, optionalHeader, 2, magic) || (magic != Pe32Magic && magic != Pe32PlusMagic))
        return std::nullopt;
    const size_t directories = optionalHeader + (magic == Pe32Magic ? Pe32DirectoriesAt : Pe32PlusDirectoriesAt);
    uint32_t directoryCount = 0;
    uint32_t importAddress = 0;
    if (!ReadLittleEndianField(bytes, directories - DirectoryCountBefore, 4, directoryCount))
        return std::nullopt;
    if (directoryCount <= ImportDirectory ||
        !ReadLittleEndianField(bytes, directories + ImportDirectory * DirectorySize, 4, importAddress))
        return std::nullopt;
    if (importAddress == 0)
        return std::vector<std::string>();

    std::vector<Section> sections;
    const size_t sectionTable = optionalHeader + optionalHeaderSize;
    for (uint32_t i = 0; i < sectionCount; ++i) {
        const size_t at = sectionTable + i * SectionHeaderSize;
        uint32_t virtualSize = 0;
        Section section{};
        uint32_t rawSize = 0;
        if (!ReadLittleEndianField(bytes, at + 8, 4, virtualSize) ||
            !ReadLittleEndianField(bytes, at + 12, 4, section.VirtualAddress) ||
            !ReadLittleEndianField(bytes, at + 16, 4, rawSize) ||
            !ReadLittleEndianField(bytes, at + 20, 4, section.FileOffset))
            return std::nullopt;
        section.Extent = std::max(virtualSize, rawSize);
        sections.push_back(section);
    }

    const std::optional<size_t> table = FileOffsetOf(sections, importAddress);
    if (!table)
        return std::nullopt;
    std::vector<std::string> libraries;
    for (size_t i = 0; i < MostImportedLibraries; ++i) {
        const size_t descriptor = *table + i * ImportDescriptorSize;
        uint32_t nameAddress = 0;
        uint32_t thunks = 0;
        if (!ReadLittleEndianField(bytes, descriptor + DescriptorNameField, 4, nameAddress) ||
            !ReadLittleEndianField(bytes, descriptor + DescriptorThunksField, 4, thunks))
            return std::nullopt;
        if (nameAddress == 0 && thunks == 0)
            return libraries;
        const std::optional<size_t> nameAt = FileOffsetOf(sections, nameAddress);
        const std::optional<std::string> name = nameAt ? TextAt(bytes, *nameAt) : std::nullopt;
        if (!name)
            return std::nullopt;
        libraries.push_back(*name);
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> ImportedLibrariesOfFile(const std::string& path) {
    const OwnedHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart > LargestImageBytes)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
        return std::nullopt;
    return ImportedLibrariesOfImage(bytes);
}

} // namespace platform
