#include "IniFiles.h"

#include "SysUtils.h"

#include <windows.h>

namespace vcl {

namespace {

// The system's profile functions cut what does not fit; the buffer grows until the answer stops at least two
// characters short of its end (key lists end with two terminators).
std::string ReadProfile(const char* section, const char* key, const std::string& defaultValue,
                        const std::string& fileName) {
    std::string buffer(256, '\0');
    for (;;) {
        DWORD length = GetPrivateProfileStringA(section, key, defaultValue.c_str(), buffer.data(),
                                                static_cast<DWORD>(buffer.size()), fileName.c_str());
        if (length + 2 < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    return ReadProfile(section.c_str(), key.c_str(), defaultValue, FFileName);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), FFileName.c_str()))
        throw Exception("Unable to write to " + FFileName);
}

bool TIniFile::SectionExists(const std::string& section) const {
    // Without a key the system lists the section's keys; a section with none counts as missing.
    return !ReadProfile(section.c_str(), nullptr, "", FFileName).empty();
}

} // namespace vcl
