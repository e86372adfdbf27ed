// INI files through the system's profile functions, whose answers are cut to the caller's buffer: these read whole
// answers of any length.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The value of `key` in `section` as the system reads it (blanks and one pair of quotes round it taken off), or
// `defaultValue` when the file, the section or the key is missing. With `key` nullptr: the section's keys, each ended
// by a zero character. `iniPath` is a full path: the system puts a bare name into the Windows folder.
std::string ReadIniString(const std::string& iniPath, const char* section, const char* key,
                          const std::string& defaultValue);

// The section's lines as the system gives them, "key=value" each, in the file's order; the whole section in one read.
std::vector<std::string> ReadIniSection(const std::string& iniPath, const char* section);

// Writes the value, creating the file, the section or the key when missing; false when the system refuses.
bool WriteIniString(const std::string& iniPath, const char* section, const char* key, const std::string& value);

// The system may keep an INI file in memory between calls (Wine does, and checks only the file's time when it uses it
// again): this writes what it holds to the file and forgets it, so the file is complete on the disk and is read
// afresh by the next call.
void ReleaseIniFile(const std::string& iniPath);

} // namespace platform
