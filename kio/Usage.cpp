#include "Usage.h"

#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"
#include "ValueParsing.h"

#include <algorithm>
#include <cstdio>

namespace kio {

namespace {

// The narrowest console.
constexpr size_t Width = 80;
constexpr size_t DescriptionIndent = 6;
// Option labels longer than this stand on a line of their own, their help below.
constexpr size_t LongestLabel = 22;

// The text's words wrapped to the width: the first line after `first`, the others after `rest`; "\n" in the text
// starts a new line. Lines end in CR LF.
std::string Wrapped(const std::string& text, const std::string& first, const std::string& rest) {
    std::string lines;
    std::string line = first;
    bool lineHasWords = false;
    const auto endLine = [&] {
        lines += line + OutputStream::LineEnd;
        line = rest;
        lineHasWords = false;
    };
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = text.find_first_of(" \n", at);
        const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!word.empty()) {
            if (lineHasWords && line.size() + 1 + word.size() > Width)
                endLine();
            line += (lineHasWords ? " " : "") + word;
            lineHasWords = true;
        }
        if (end == std::string::npos)
            break;
        if (text[end] == '\n')
            endLine();
        at = end + 1;
    }
    if (lineHasWords || lines.empty())
        lines += line + OutputStream::LineEnd;
    return lines;
}

// Each option's label and help in two columns, the labels after `indent`.
std::string OptionLines(const OptionList& options, size_t indent) {
    size_t labelWidth = 0;
    for (const Option& option : options) {
        if (option.Label().size() <= LongestLabel)
            labelWidth = std::max(labelWidth, option.Label().size());
    }
    const std::string column(indent + labelWidth + 2, ' ');
    std::string lines;
    for (const Option& option : options) {
        const std::string label = std::string(indent, ' ') + option.Label();
        if (label.size() + 2 > column.size())
            lines += label + OutputStream::LineEnd + Wrapped(option.Help, column, column);
        else
            lines += Wrapped(option.Help, label + std::string(column.size() - label.size(), ' '), column);
    }
    return lines;
}

// "  kio watch [--interval T] [--count N] [--duration T] [--csv]", continued under its first option.
std::string SynopsisLines(const Command& command) {
    const std::string start = std::string("  kio ") + command.Name;
    std::string items;
    for (const Option& option : command.Options) {
        // An item's own blanks must not break it: they are joined by a character no item holds, then restored.
        std::string item = option.SynopsisItem();
        std::replace(item.begin(), item.end(), ' ', '\x01');
        items += item + " ";
    }
    items += command.OperandsSynopsis;
    std::string lines = Wrapped(items, items.empty() ? start : start + " ", std::string(start.size() + 1, ' '));
    std::replace(lines.begin(), lines.end(), '\x01', ' ');
    return lines;
}

std::string ExitCodeLines() {
    std::string lines;
    for (const ExitCodeMeaning& exit : ExitCodeMeanings()) {
        char code[16];
        std::snprintf(code, sizeof code, "  %-5d", exit.Code);
        lines += Wrapped(exit.Meaning, code, std::string(std::string(code).size(), ' '));
    }
    return lines;
}

} // namespace

std::string UsageText() {
    const std::string end = OutputStream::LineEnd;
    const std::string indent(DescriptionIndent, ' ');
    std::string text = VersionText() + ": the Korvel USB I/O board from the command line." + end + end +
                       "Usage: kio [--device N] COMMAND [OPTIONS]" + end + end + "Commands:" + end;
    for (const Command& command : Commands()) {
        text += SynopsisLines(command);
        text += Wrapped(command.Description, indent, indent);
        text += OptionLines(command.Options, DescriptionIndent);
    }
    text += end + "Global options (before or after the command):" + end + OptionLines(GlobalOptionList(), 2);
    text += end + Wrapped(std::string("Durations (T, DURATION) are ") + DurationForm +
                              "; several parts go from the largest unit down, each unit once, decimals only in the "
                              "last: 1h30m, 2m500ms.",
                          "", "");
    text += end + "Exit codes:" + end + ExitCodeLines();
    return text;
}

std::string VersionText() {
    return std::string("kio ") + KORVEL_VERSION;
}

} // namespace kio
