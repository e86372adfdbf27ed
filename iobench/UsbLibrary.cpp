#include "UsbLibrary.h"

#include "ImageBitness.h"
#include "TRELUSB.h"

#include "vcl/SysUtils.h"

using namespace vcl;

namespace {

constexpr int ProgramBits = static_cast<int>(sizeof(void*) * 8);

using TGetDevices = decltype(&::GetDevices);
using TQueryDeviceInfo = decltype(&::QueryDeviceInfo);
using TDIO_ReadAll = decltype(&::DIO_ReadAll);
using TDIO_Write1 = decltype(&::DIO_Write1);

struct TUsbEntries {
    TGetDevices GetDevices = nullptr;
    TQueryDeviceInfo QueryDeviceInfo = nullptr;
    TDIO_ReadAll DIO_ReadAll = nullptr;
    TDIO_Write1 DIO_Write1 = nullptr;
};

HMODULE Library = nullptr;
TUsbEntries Entries;

const TUsbEntries& BoundEntries() {
    if (!Library)
        throw Exception(std::string(UsbLibraryFileName) + " is not bound");
    return Entries;
}

std::string LibraryIn(const std::string& folder) {
    return folder + (!folder.empty() && folder.back() == '\\' ? "" : "\\") + UsbLibraryFileName;
}

// A trailing separator goes ("C:\Tools\" gives "C:\Tools"); a drive's root keeps it ("C:\").
std::string WithoutTrailingSeparator(std::string folder) {
    if (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

std::string SystemFolder() {
    char path[MAX_PATH];
    UINT length = 0;
    // A 32-bit program on 64-bit Windows gets its system libraries from there; elsewhere this call fails.
    if (ProgramBits == 32)
        length = GetSystemWow64DirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        length = GetSystemDirectoryA(path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

std::string ModulePath(HMODULE module) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string(UsbLibraryFileName);
}

HMODULE LoadFromSearchFolders(const std::vector<std::string>& folders) {
    HMODULE module =
        LoadLibraryExA(UsbLibraryFileName, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Windows 7 without KB2533623 refuses the flags themselves.
    if (module || GetLastError() != ERROR_INVALID_PARAMETER)
        return module;
    return LoadUsbLibraryFrom(folders);
}

std::string SystemErrorText(DWORD error) {
    std::string text = SysErrorMessage(error);
    // Some of the system's texts leave a place for the file's name.
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at))
        text.replace(at, 2, UsbLibraryFileName);
    return (text.empty() ? std::string() : text + " ") + "(error " + std::to_string(error) + ")";
}

// Decided from what is on disk: the library in the first folder that has one is the one the search met first.
TUsbLibraryProblem Diagnose(const std::vector<std::string>& folders, DWORD loadError) {
    TUsbLibraryProblem problem;
    problem.ProgramBits = ProgramBits;
    for (const std::string& folder : folders) {
        if (FileExists(LibraryIn(folder))) {
            problem.LibraryPath = LibraryIn(folder);
            break;
        }
    }
    if (problem.LibraryPath.empty()) {
        problem.Fault = TUsbLibraryFault::ulNotInstalled;
        problem.SearchedFolders = folders;
        return problem;
    }
    const int libraryBits = ImageBitsOfFile(problem.LibraryPath);
    if (libraryBits != 0 && libraryBits != ProgramBits) {
        problem.Fault = TUsbLibraryFault::ulOtherBitness;
        problem.LibraryBits = libraryBits;
        return problem;
    }
    problem.Fault = TUsbLibraryFault::ulNotLoadable;
    problem.SystemError = SystemErrorText(loadError);
    return problem;
}

template <class TEntry>
void LookUp(HMODULE module, const char* name, TEntry& entry, std::vector<std::string>& missing) {
    // Through the one function pointer type that converts to and from every other without a warning.
    entry = reinterpret_cast<TEntry>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    if (!entry)
        missing.push_back(name);
}

} // namespace

std::vector<std::string> UsbLibrarySearchFolders() {
    std::vector<std::string> folders;
    // A folder that cannot be told is left out rather than searched as the current drive's root.
    for (const std::string& folder : {ExtractFilePath(ApplicationExeName()), SystemFolder()}) {
        if (!folder.empty())
            folders.push_back(WithoutTrailingSeparator(folder));
    }
    return folders;
}

HMODULE LoadUsbLibraryFrom(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (!FileExists(LibraryIn(folder)))
            continue;
        // The library's own dependencies are then looked for beside it first, and never in the current folder.
        SetDllDirectoryA("");
        return LoadLibraryExA(LibraryIn(folder).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

std::optional<TUsbLibraryProblem> BindUsbLibrary() {
    if (Library)
        return std::nullopt;
    const std::vector<std::string> folders = UsbLibrarySearchFolders();
    HMODULE module = LoadFromSearchFolders(folders);
    if (!module)
        return Diagnose(folders, GetLastError());

    TUsbEntries entries;
    std::vector<std::string> missing;
    LookUp(module, "GetDevices", entries.GetDevices, missing);
    LookUp(module, "QueryDeviceInfo", entries.QueryDeviceInfo, missing);
    LookUp(module, "DIO_ReadAll", entries.DIO_ReadAll, missing);
    LookUp(module, "DIO_Write1", entries.DIO_Write1, missing);
    if (!missing.empty()) {
        TUsbLibraryProblem problem;
        problem.Fault = TUsbLibraryFault::ulEntryMissing;
        problem.ProgramBits = ProgramBits;
        problem.LibraryPath = ModulePath(module);
        problem.MissingEntries = missing;
        FreeLibrary(module);
        return problem;
    }
    Library = module;
    Entries = entries;
    return std::nullopt;
}

// The calls of TRELUSB.h, forwarded to the bound library.

extern "C" int32_t __cdecl GetDevices(void) {
    return BoundEntries().GetDevices();
}

extern "C" int32_t __cdecl QueryDeviceInfo(int32_t index, int32_t* productId, int32_t* nameLength, char* name,
                                           void* reserved1, void* reserved2) {
    return BoundEntries().QueryDeviceInfo(index, productId, nameLength, name, reserved1, reserved2);
}

extern "C" int32_t __cdecl DIO_ReadAll(int32_t index, uint8_t* buffer) {
    return BoundEntries().DIO_ReadAll(index, buffer);
}

extern "C" int32_t __cdecl DIO_Write1(int32_t index, int32_t output, int32_t value) {
    return BoundEntries().DIO_Write1(index, output, value);
}
