#include "board/SignalNames.h"

#include "board/BoardError.h"

#include "platform/FileReplacement.h"
#include "platform/SystemFolders.h"

#include <windows.h>

#include <vector>

namespace board {

const char* const SignalNamesSection = "names";
const char* const SignalNamesRegistryKey = "Software\\Korvel\\ZEPRSignals";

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

// A registry key opened for reading, closed when the object goes.
class OpenKey {
public:
    OpenKey(HKEY root, const char* path) {
        if (RegOpenKeyExA(root, path, 0, KEY_READ, &FKey) != ERROR_SUCCESS)
            FKey = nullptr;
    }
    ~OpenKey() {
        if (FKey)
            RegCloseKey(FKey);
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
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return std::string();
    RequireStringType(type, name);
    // One spare zero byte, so a value stored without its terminator still ends inside the buffer.
    std::vector<char> data;
    LONG result;
    do {
        data.assign(size + 1, '\0');
        result = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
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

void ReadSignalNames(const std::string& iniPath, SignalNameList& names) {
    if (platform::FileExists(iniPath))
        ReadNamesFromIni(iniPath, names);
    else
        ReadNamesFromRegistry(names);
}

void ReadNamesFromIni(const std::string& iniPath, SignalNameList& names) {
    for (int i = 0; i < SignalNameCount; ++i)
        names[i] = ReadIniString(iniPath, SignalKey(i));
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
