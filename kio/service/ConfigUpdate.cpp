/*
 * Splits the text into lines, changes or adds one setting and joins the lines again. SectionOf and
 * KeyOf tell what a line is, while the search keeps the place where a missing key would go.
 * Joining uses one kind of line end and gives the last line one even if it had none.
 */
#include "ConfigUpdate.h"

#include "kio/config/IniText.h"

#include <vector>

namespace kio::service {

namespace {

// "[name]" -> "name"; empty for any other line.
std::string SectionOf(const std::string& line) {
    const std::string content = config::TrimmedIniPart(line);
    // The length test keeps front() and back() off an empty line.
    if (content.size() < 2 || content.front() != '[' || content.back() != ']')
        return {};
    return config::TrimmedIniPart(content.substr(1, content.size() - 2));
}

std::string KeyOf(const std::string& line) {
    const std::string content = config::TrimmedIniPart(line);
    // A commented-out setting has no key, so it stays as it is and the real one is added.
    if (content.empty() || content[0] == ';' || content[0] == '#' || content[0] == '[')
        return {};
    const size_t equals = content.find('=');
    // Cuts at the first "=", so a value may hold more of them.
    return equals == std::string::npos ? std::string() : config::TrimmedIniPart(content.substr(0, equals));
}

} // namespace

std::string WithSetting(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value) {
    // The file's own line end is kept; a new file gets CR LF.
    const std::string end = text.empty() || text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t next = text.find('\n', at);
        std::string line = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        // A line end that closes the text adds no empty line: "a\n" gives one line.
        at = next == std::string::npos ? text.size() : next + 1;
    }
    const std::string setting = key + " = " + value;
    std::string current;
    size_t lastOfSection = std::string::npos;
    bool done = false;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        const std::string name = SectionOf(lines[i]);
        if (!name.empty()) {
            current = name;
            // The header itself counts as the section's last line, so an empty section gets its
            // setting right below it.
            if (current == section)
                lastOfSection = i;
            continue;
        }
        if (current != section)
            continue;
        if (KeyOf(lines[i]) == key) {
            lines[i] = setting;
            done = true;
        } else if (!config::TrimmedIniPart(lines[i]).empty()) {
            // Blank lines do not move the mark, so a new setting lands before the gap that leads
            // to the next section.
            lastOfSection = i;
        }
    }
    if (!done && lastOfSection != std::string::npos) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastOfSection + 1), setting);
    } else if (!done) {
        // Sets the new section off with a blank line, unless the file is empty or already ends
        // with one.
        if (!lines.empty() && !config::TrimmedIniPart(lines.back()).empty())
            lines.push_back("");
        lines.push_back("[" + section + "]");
        lines.push_back(setting);
    }
    std::string result;
    for (const std::string& line : lines)
        result += line + end;
    return result;
}

} // namespace kio::service
