#include "platform/IniFile.h"

#include <windows.h>

#include <algorithm>

namespace platform {

namespace {

// Asks `read` with a buffer that grows until the answer stops at least two characters short of its end (key lists and
// sections end with two terminators), and gives the answer without them.
template <class Read> std::string WholeAnswer(size_t firstSize, Read read) {
    std::string buffer(firstSize, '\0');
    for (;;) {
        const DWORD length = read(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length + 2 < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::string ReadIniString(const std::string& iniPath, const char* section, const char* key,
                          const std::string& defaultValue) {
    return WholeAnswer(256, [&](char* buffer, DWORD size) {
        return GetPrivateProfileStringA(section, key, defaultValue.c_str(), buffer, size, iniPath.c_str());
    });
}

std::vector<std::string> ReadIniSection(const std::string& iniPath, const char* section) {
    const std::string answer = WholeAnswer(4096, [&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionA(section, buffer, size, iniPath.c_str());
    });
    std::vector<std::string> lines;
    for (size_t start = 0; start < answer.size();) {
        const size_t end = std::min(answer.find('\0', start), answer.size());
        lines.push_back(answer.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool WriteIniString(const std::string& iniPath, const char* section, const char* key, const std::string& value) {
    return WritePrivateProfileStringA(section, key, value.c_str(), iniPath.c_str()) != FALSE;
}

void ReleaseIniFile(const std::string& iniPath) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, iniPath.c_str());
}

} // namespace platform
