#include "IniFiles.h"

#include "SysUtils.h"

#include "platform/IniFile.h"

namespace vcl {

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    return platform::ReadIniString(FFileName, section.c_str(), key.c_str(), defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (!platform::WriteIniString(FFileName, section.c_str(), key.c_str(), value))
        throw Exception("Unable to write to " + FFileName);
}

bool TIniFile::SectionExists(const std::string& section) const {
    // Without a key the system lists the section's keys; a section with none counts as missing.
    return !platform::ReadIniString(FFileName, section.c_str(), nullptr, "").empty();
}

} // namespace vcl
