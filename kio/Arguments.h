// kio's command line: the words as the user typed them, the options every command shares, and the rest for the
// command's own declarations to take apart (Options.h).
#pragma once

#include "Options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kio {

// The program's arguments after its own name, as UTF-8. The C runtime splits the Unicode command line
// (GetCommandLineW) by the usual rules and hands the words to wmain; converting them keeps every letter.
std::vector<std::string> ArgumentWords(int argc, wchar_t** argv);

// The options that may stand before or after the command, in the order --help lists them.
const OptionList& GlobalOptionList();

struct GlobalOptions {
    // --device N: -3 (the library designates the board) or an index 0 to 7.
    std::optional<int32_t> Device;
    // --help, -h or /?.
    bool Help = false;
    bool Version = false;
};

struct CommandLine {
    GlobalOptions Global;
    // Empty when no command was given.
    std::string Command;
    // The words after the command name that are not global options, and those after "--".
    std::vector<std::string> CommandWords;
    std::vector<std::string> AfterEndOfOptions;
};

// Usage errors (a bad --device) raise CommandError; asking for help or the version never does.
CommandLine ParseCommandLine(const std::vector<std::string>& words);

} // namespace kio
