#include "board/SignalNames.h"

#include "board/BoardError.h"

#include "platform/FileReplacement.h"
#include "platform/IniFile.h"
#include "platform/RegistryKey.h"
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

// Writes the names in order; false at the first one the file refuses.
bool WriteNames(const std::string& iniPath, const SignalNameList& names) {
    for (int i = 0; i < SignalNameCount; ++i) {
        if (!platform::WriteIniString(iniPath, SignalNamesSection, SignalKey(i).c_str(), names[i]))
            return false;
    }
    return true;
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
    // The whole section in one read, where asking for each of the 32 keys would read the file each time.
    const std::vector<std::string> lines = platform::ReadIniSection(iniPath, SignalNamesSection);
    for (int i = 0; i < SignalNameCount; ++i) {
        const std::string key = SignalKey(i);
        const std::optional<std::string> value = PlainValue(lines, key);
        names[i] = value ? *value : platform::ReadIniString(iniPath, SignalNamesSection, key.c_str(), "");
    }
}

void ReadNamesFromRegistry(SignalNameList& names) {
    const platform::RegistryKey key(HKEY_CURRENT_USER, SignalNamesRegistryKey);
    if (!key.IsOpen())
        return;
    for (int i = 0; i < SignalNameCount; ++i) {
        const std::string name = SignalKey(i);
        const std::optional<std::string> value = key.ReadString(name);
        if (!value)
            throw BoardError("Invalid data type for '" + name + "'");
        names[i] = *value;
    }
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
        platform::ReleaseIniFile(replacement.TemporaryPath());
    if (!written || !replacement.Commit())
        throw BoardError("Unable to write to " + iniPath);
}

} // namespace board
