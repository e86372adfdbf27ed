// Where the 32 signal names live between runs: an INI file beside the program, with a read-only registry key as the
// source for a first run.
#pragma once

#include "vcl/StdCtrls.h"

#include <array>
#include <string>

// Entries 0 to 15 name outputs 0 to 15, entries 16 to 31 inputs 0 to 15.
constexpr int SignalNameCount = 32;
using TNameEdits = std::array<vcl::TEdit*, SignalNameCount>;

extern const char* const SignalNamesSection;
extern const char* const SignalNamesRegistryKey;

// "Signal" and the decimal index: the INI key and the registry value of one name.
std::string SignalKey(int index);

// The program's own path with the extension ".INI".
std::string SignalNamesIniPath();

// A missing key or section gives the empty text.
void ReadNamesFromIni(const std::string& path, const TNameEdits& edits);

// Opens the key for reading only, never creating it; when it does not open the edits keep their texts. A value of
// the wrong type raises the registry's error and leaves this and the later edits as they were.
void ReadNamesFromRegistry(const TNameEdits& edits);

// Creates the file when missing; raises "Unable to write to <path>" at the first name the file refuses.
void WriteNamesToIni(const std::string& path, const TNameEdits& edits);
