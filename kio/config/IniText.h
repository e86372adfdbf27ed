// An INI file read with the place of every value: the profile functions of the system give values but not the
// line they stood on, and a configuration's messages must name file, line and key. UTF-8 with or without a byte
// order mark, "[section]" headers, "key = value" lines, ";" and "#" comments on lines of their own, blank lines.
#pragma once

#include <string>
#include <vector>

namespace kio::config {

struct IniEntry {
    // As written in the file, without the surrounding blanks.
    std::string Section;
    std::string Key;
    std::string Value;
    // From 1.
    int Line = 0;
};

struct IniSection {
    std::string Name;
    int Line = 0;
};

struct IniText {
    // The file's name as messages give it.
    std::string File;
    // In the order written; a section written twice is listed twice.
    std::vector<IniSection> Sections;
    std::vector<IniEntry> Entries;
};

// The text without the spaces and tabs around it, as a line's parts are read.
std::string TrimmedIniPart(const std::string& text);

// "FILE:LINE: key": how a message names where a value was written.
std::string PlaceOf(const std::string& file, int line, const std::string& key);

// The text of a file named `file` in messages. A line that is neither a section, a "key = value", a comment nor
// blank, a key before any section, a key written twice in one section, or bytes that are not UTF-8: a usage error
// (CommandError) naming file and line.
IniText ParseIniText(const std::string& file, const std::string& bytes);

// The file at `path` (UTF-8), read whole and parsed; a usage error naming the file when it cannot be read.
IniText ReadIniFile(const std::string& path);

} // namespace kio::config
