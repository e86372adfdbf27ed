/*
 * Builds the help text from the command table, the fixed options text and the exit code table, so
 * a new table entry shows up without a change here. The source texts break lines with a bare "\n";
 * Lines turns each into the output's line end and indents what follows, which keeps continuation
 * lines under their first line.
 */
#include "Usage.h"

#include "Commands.h"
#include "Console.h"
#include "ExitCodes.h"

#include <cstdio>
#include <cstring>

namespace kio {

namespace {

const char* const Indent = "      ";

const char* const GlobalOptionsText = "Global options (before or after the command):\n"
                                      "  --device N      The board to use: -3 (the USB library designates it) or a\n"
                                      "                  device index 0 to 7. Without it kio uses -3 when the\n"
                                      "                  library designates a board, else the only supported board\n"
                                      "                  of a scan.\n"
                                      "  --help, -h, /?  This text.\n"
                                      "  --version       The version.\n";

// The text with every "\n" made a CR LF line end and each line after the first indented.
std::string Lines(const std::string& text, const std::string& indent) {
    // The indent follows every "\n", also a final one, so a text that ends in "\n" would end in
    // stray spaces unless its indent is empty.
    std::string lines;
    for (char c : text) {
        if (c == '\n')
            lines += OutputStream::LineEnd + indent;
        else
            lines += c;
    }
    return lines;
}

} // namespace

std::string UsageText() {
    const std::string end = OutputStream::LineEnd;
    std::string text = VersionText() + ": the Korvel USB I/O board from the command line." + end + end +
                       "Usage: kio [--device N] COMMAND [OPTIONS]" + end + end + "Commands:" + end;
    for (const Command& command : Commands()) {
        text += std::string("  kio ") + command.Synopsis + end;
        text += Indent + Lines(command.Description, Indent) + end;
    }
    // The options text has its own columns and final line break, hence the empty indent; the
    // single line end after it makes the blank line.
    text += end + Lines(GlobalOptionsText, "") + end + "Exit codes:" + end;
    for (const ExitCodeMeaning& exit : ExitCodeMeanings()) {
        char code[16];
        // Two spaces and a code padded to five make seven characters, "  130  " for 130. Any
        // 32-bit int fits the buffer: 2 + 11 + the terminator is 14.
        std::snprintf(code, sizeof code, "  %-5d", exit.Code);
        // The indent is measured from the printed code, so further lines of a meaning stay aligned
        // even with a wider code.
        text += code + Lines(exit.Meaning, std::string(std::strlen(code), ' ')) + end;
    }
    return text;
}

std::string VersionText() {
    return std::string("kio ") + KORVEL_VERSION;
}

} // namespace kio
