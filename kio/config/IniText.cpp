/*
 * Reads an INI file into a list of sections and a list of entries, each with its line number.
 * ReadIniFile fetches the bytes, and ParseIniText cuts them into lines, checks each for UTF-8 and
 * sorts it into blank, comment, header or setting. The first faulty line ends the parse with a
 * usage error, so a caller never gets a partial result. An entry belongs to the header most
 * recently read.
 */
#include "IniText.h"

#include "kio/CommandError.h"

#include "platform/FileContent.h"
#include "platform/SystemMessage.h"

#include <windows.h>

#include <set>
#include <utility>

namespace kio::config {

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates), so that a file saved in another code
// page is told as such rather than read as garbled names.
bool IsUtf8(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        unsigned long least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            least = 0x10000;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For C3 A9 that gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
        unsigned long point = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // The least value for the length catches overlong forms: C0 80 decodes to 0, below 0x80.
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

[[noreturn]] void RefuseLine(const std::string& file, int line, const std::string& why) {
    throw UsageError(file + ":" + std::to_string(line) + ": " + why);
}

} // namespace

std::string TrimmedIniPart(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string PlaceOf(const std::string& file, int line, const std::string& key) {
    return file + ":" + std::to_string(line) + ": " + key;
}

IniText ParseIniText(const std::string& file, const std::string& bytes) {
    IniText text;
    text.File = file;
    const std::string bom = "\xEF\xBB\xBF";
    // A byte order mark left in place would become part of the first line, and a "[" after it
    // would not be seen as a header.
    const size_t start = bytes.compare(0, bom.size(), bom) == 0 ? bom.size() : 0;
    std::set<std::pair<std::string, std::string>> seen;
    int number = 0;
    for (size_t at = start; at < bytes.size();) {
        const size_t end = bytes.find('\n', at);
        std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Steps past the line feed, so a file ending in one does not yield an extra empty line.
        at = end == std::string::npos ? bytes.size() : end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Checked line by line so that the message can name the line; a line feed byte never
        // occurs inside a well-formed UTF-8 sequence, so the split cannot break one.
        if (!IsUtf8(line))
            RefuseLine(file, number, "not UTF-8 text (save the file as UTF-8)");
        const std::string content = TrimmedIniPart(line);
        if (content.empty() || content[0] == ';' || content[0] == '#')
            continue;
        if (content[0] == '[') {
            // A lone "[" fails the first test, which keeps size() - 2 from wrapping around; "[]"
            // and "[ ]" fail the second.
            if (content.back() != ']' || TrimmedIniPart(content.substr(1, content.size() - 2)).empty())
                RefuseLine(file, number, "a section is written [name], not \"" + content + "\"");
            text.Sections.push_back({TrimmedIniPart(content.substr(1, content.size() - 2)), number});
            continue;
        }
        // Only the first equals sign separates, so "key = a=b" has the value "a=b". An empty value
        // is let through here and left to the option's parser.
        const size_t equals = content.find('=');
        if (equals == std::string::npos || TrimmedIniPart(content.substr(0, equals)).empty())
            RefuseLine(file, number, "a setting is written key = value, not \"" + content + "\"");
        IniEntry entry{
            {}, TrimmedIniPart(content.substr(0, equals)), TrimmedIniPart(content.substr(equals + 1)), number};
        if (text.Sections.empty())
            RefuseLine(file, number, entry.Key + " stands before any [section]");
        entry.Section = text.Sections.back().Name;
        // Keyed by section name, not by header, so a repeat is also found when the section is
        // opened a second time further down.
        if (!seen.insert({entry.Section, entry.Key}).second)
            RefuseLine(file, number, entry.Key + " is set twice in [" + entry.Section + "]");
        text.Entries.push_back(std::move(entry));
    }
    return text;
}

IniText ReadIniFile(const std::string& path) {
    const platform::FileContent file = platform::ReadFileContent(path);
    if (file.Error)
        throw UsageError("cannot read " + path + ": " + platform::SystemMessage(file.Error));
    return ParseIniText(path, file.Bytes);
}

} // namespace kio::config
