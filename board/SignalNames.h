// The 32 signal names as plain data, and where they live between runs: an INI file beside the program, with a
// read-only registry key as the source for a first run. Errors raise BoardError with the system's wording.
#pragma once

#include <array>
#include <string>

namespace board {

// Entries 0 to 15 name outputs 0 to 15, entries 16 to 31 inputs 0 to 15.
constexpr int SignalNameCount = 32;
using SignalNameList = std::array<std::string, SignalNameCount>;

extern const char* const SignalNamesSection;
// Under HKEY_CURRENT_USER; read, never written.
extern const char* const SignalNamesRegistryKey;

// "Signal" and the decimal index: the INI key and the registry value of one name.
std::string SignalKey(int index);

// The program's own path with its extension replaced by ".INI".
std::string SignalNamesIniPath();

// The bench's names file, "IoBench.INI", in the running program's folder: where a program installed beside IoBench
// finds the names that the bench keeps.
extern const char* const BenchNamesFileName;
std::string BenchNamesIniPath();

// From the INI file at `iniPath` when a file exists there (ReadNamesFromIni), otherwise from the registry
// (ReadNamesFromRegistry).
void ReadSignalNames(const std::string& iniPath, SignalNameList& names);

// Every name from the section "names"; a missing key or section gives the empty text.
void ReadNamesFromIni(const std::string& iniPath, SignalNameList& names);

// Opens the key for reading only, never creating it; when it does not open the names stay as they were. A missing or
// empty value gives the empty text; a plain or expandable string is taken as stored. A value of another type raises
// "Invalid data type for '<value name>'" and leaves that name and the later ones as they were.
void ReadNamesFromRegistry(SignalNameList& names);

// Writes every name into the section "names", creating the file when missing; raises "Unable to write to <iniPath>"
// at the first name the file refuses.
void WriteNamesToIni(const std::string& iniPath, const SignalNameList& names);

// Writes every name as WriteNamesToIni does, but into a copy of the file (a new file when there is none), which then
// replaces the file in one step: a crash at any moment leaves either the old file or the new one, never a mix. The
// rest of the file stays as the INI calls keep it. Raises "Unable to write to <iniPath>" when the file, the copy or
// the folder cannot be written; the file is then as it was and no copy is left.
void ReplaceNamesInIni(const std::string& iniPath, const SignalNameList& names);

} // namespace board
