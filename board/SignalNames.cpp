#include "board/SignalNames.h"

#include "board/BoardError.h"

#include "platform/FileReplacement.h"
#include "platform/SafeLibraryLoad.h"
#include "platform/SystemFolders.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace board {

const char* const SignalNamesSection = "names";
const char* const SignalNamesRegistryKey = "Software\\Korvel\\ZEPRSignals";
const char* const BenchNamesFileName = "IoBench.INI";

namespace {

// The path with its extension replaced, or added when the file name has none.
std::string WithExtension(const std::string& path, const std::string& extension) {
    const size_t dot = path.find_last_of(".\\/:");
    if (dot == std::string::npos || path[dot] != '.')
        return path + extension;
    return path.substr(0, dot) + extension;
}

// The system cuts what does not fit; the buffer grows until the answer stops at least two characters short of its
// end.
std::string ReadIniString(const std::string& iniPath, const std::string& key) {
    std::string buffer(256, '\0');
    for (;;) {
        const DWORD length = GetPrivateProfileStringA(SignalNamesSection, key.c_str(), "", buffer.data(),
                                                      static_cast<DWORD>(buffer.size()), iniPath.c_str());
        if (length + 2 < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The lines of the section "names" as the system gives them, "key=value" each; the whole section in one read, where
// asking for each of the 32 keys would read the file each time.
std::vector<std::string> SectionLines(const std::string& iniPath) {
    std::string buffer(4096, '\0');
    for (;;) {
        const DWORD length = GetPrivateProfileSectionA(SignalNamesSection, buffer.data(),
                                                       static_cast<DWORD>(buffer.size()), iniPath.c_str());
        if (length + 2 < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::string> lines;
    for (size_t start = 0; start < buffer.size();) {
        const size_t end = std::min(buffer.find('\0', start), buffer.size());
        lines.push_back(buffer.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A key as keys are compared: without blanks at either end, in upper case.
std::string KeyForm(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    std::string key = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    for (char& c : key)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return key;
}

// The key's value from the section's lines (the first line that names the key), where the value stands as the
// system's string read gives it back: no blank around it and no quote at its start, which that read would take off.
// Nothing otherwise, and the caller asks the system for the key itself. A key that no line names has the empty value,
// the string read's default.
std::optional<std::string> PlainValue(const std::vector<std::string>& lines, const std::string& key) {
    const std::string wanted = KeyForm(key);
    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (KeyForm(line.substr(0, equals)) != wanted)
            continue;
        if (equals == std::string::npos)
            return std::nullopt;
        const std::string value = line.substr(equals + 1);
        const bool plain = value.empty() || (!IsBlank(value.front()) && !IsBlank(value.back()) &&
                                             value.front() != '"' && value.front() != '\'');
        return plain ? std::optional<std::string>(value) : std::nullopt;
    }
    return std::string();
}

// The registry calls, bound from the system's advapi32.dll when the registry is first read: a program that finds its
// names in the INI file (a console program most of all) does not load that library at its start.
struct RegistryCalls {
    decltype(&::RegOpenKeyExA) OpenKey = nullptr;
    decltype(&::RegQueryValueExA) QueryValue = nullptr;
    decltype(&::RegCloseKey) CloseKey = nullptr;
};

const RegistryCalls& Registry() {
    static const RegistryCalls calls = [] {
        RegistryCalls bound;
        if (HMODULE library = platform::LoadFromFolders("advapi32.dll", {platform::SystemFolder()})) {
            bound.OpenKey = platform::LookUpEntry<decltype(bound.OpenKey)>(library, "RegOpenKeyExA");
            bound.QueryValue = platform::LookUpEntry<decltype(bound.QueryValue)>(library, "RegQueryValueExA");
            bound.CloseKey = platform::LookUpEntry<decltype(bound.CloseKey)>(library, "RegCloseKey");
        }
        return bound;
    }();
    return calls;
}

// A registry key opened for reading, closed when the object goes. Where the registry calls cannot be bound the key
// does not open.
class OpenKey {
public:
    OpenKey(HKEY root, const char* path) {
        const RegistryCalls& registry = Registry();
        if (!registry.OpenKey || !registry.QueryValue || !registry.CloseKey ||
            registry.OpenKey(root, path, 0, KEY_READ, &FKey) != ERROR_SUCCESS)
            FKey = nullptr;
    }
    ~OpenKey() {
        if (FKey)
            Registry().CloseKey(FKey);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    HKEY Handle() const { return FKey; }

private:
    HKEY FKey = nullptr;
};

void RequireStringType(DWORD type, const std::string& name) {
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw BoardError("Invalid data type for '" + name + "'");
}

std::string ReadRegistryString(HKEY key, const std::string& name) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    const RegistryCalls& registry = Registry();
    if (registry.QueryValue(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return std::string();
    RequireStringType(type, name);
    // One spare zero byte, so a value stored without its terminator still ends inside the buffer.
    std::vector<char> data;
    LONG result;
    do {
        data.assign(size + 1, '\0');
        result = registry.QueryValue(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    } while (result == ERROR_MORE_DATA);
    if (result != ERROR_SUCCESS)
        return std::string();
    RequireStringType(type, name);
    size_t length = 0;
    while (length < size && length < data.size() && data[length] != '\0')
        ++length;
    return std::string(data.data(), length);
}

// Writes the names in order; false at the first one the file refuses.
bool WriteNames(const std::string& iniPath, const SignalNameList& names) {
    for (int i = 0; i < SignalNameCount; ++i) {
        if (!WritePrivateProfileStringA(SignalNamesSection, SignalKey(i).c_str(), names[i].c_str(), iniPath.c_str()))
            return false;
    }
    return true;
}

// The system may keep an INI file in memory between calls (Wine does, and checks only the file's time when it uses
// it again): this writes what it holds to the file and forgets it, so the file is complete on the disk and is read
// afresh by the next call.
void ReleaseIniFile(const std::string& iniPath) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, iniPath.c_str());
}

} // namespace

std::string SignalKey(int index) {
    return "Signal" + std::to_string(index);
}

std::string SignalNamesIniPath() {
    return WithExtension(platform::ProgramPath(), ".INI");
}

std::string BenchNamesIniPath() {
    return platform::PathInFolder(platform::ProgramFolder(), BenchNamesFileName);
}

void ReadSignalNames(const std::string& iniPath, SignalNameList& names) {
    if (platform::FileExists(iniPath))
        ReadNamesFromIni(iniPath, names);
    else
        ReadNamesFromRegistry(names);
}

void ReadNamesFromIni(const std::string& iniPath, SignalNameList& names) {
    const std::vector<std::string> lines = SectionLines(iniPath);
    for (int i = 0; i < SignalNameCount; ++i) {
        const std::string key = SignalKey(i);
        const std::optional<std::string> value = PlainValue(lines, key);
        names[i] = value ? *value : ReadIniString(iniPath, key);
    }
}

void ReadNamesFromRegistry(SignalNameList& names) {
    OpenKey key(HKEY_CURRENT_USER, SignalNamesRegistryKey);
    if (!key.Handle())
        return;
    for (int i = 0; i < SignalNameCount; ++i)
        names[i] = ReadRegistryString(key.Handle(), SignalKey(i));
}

void WriteNamesToIni(const std::string& iniPath, const SignalNameList& names) {
    if (!WriteNames(iniPath, names))
        throw BoardError("Unable to write to " + iniPath);
}

void ReplaceNamesInIni(const std::string& iniPath, const SignalNameList& names) {
    platform::FileReplacement replacement(iniPath);
    bool written = !replacement.Error() && (!platform::FileExists(iniPath) || replacement.CopyTarget()) &&
                   WriteNames(replacement.TemporaryPath(), names);
    if (!replacement.TemporaryPath().empty())
        ReleaseIniFile(replacement.TemporaryPath());
    if (!written || !replacement.Commit())
        throw BoardError("Unable to write to " + iniPath);
}

} // namespace board
