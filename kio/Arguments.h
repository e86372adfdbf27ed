// kio's command line: the words as the user typed them, the options every command shares, and the rest for the
// command to take apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kio {

// The program's arguments after its own name, as UTF-8. The C runtime splits the Unicode command line
// (GetCommandLineW) by the usual rules and hands the words to wmain; converting them keeps every letter.
std::vector<std::string> ArgumentWords(int argc, wchar_t** argv);

// The options that may stand before or after the command.
struct GlobalOptions {
    // --device N: -3 (the library designates the board) or an index 0 to 7.
    std::optional<int32_t> Device;
    // --help, -h or /?.
    bool Help = false;
    bool Version = false;
};

// The words after the command name that are not global options. Options begin with "--"; every other word (also
// "-5s") is a positional word, and so is every word after "--".
class CommandArguments {
public:
    CommandArguments() = default;
    CommandArguments(std::vector<std::string> words, std::vector<std::string> afterEndOfOptions);

    // Takes the flag ("--json") wherever it stands; whether it was given.
    bool TakeFlag(const std::string& name);
    // Takes the option and its value ("--interval 10ms" or "--interval=10ms"); a later one wins. A missing value is a
    // usage error.
    std::optional<std::string> TakeValue(const std::string& name);
    // The positional words, once every known option was taken; an option left over is unknown: a usage error.
    std::vector<std::string> Positionals() const;
    // No words at all are left for the command: anything else is a usage error naming the command.
    void RequireNone(const std::string& command) const;

private:
    std::vector<std::string> FWords;
    std::vector<std::string> FAfterEndOfOptions;
};

struct CommandLine {
    GlobalOptions Global;
    // Empty when no command was given.
    std::string Command;
    CommandArguments Arguments;
};

// Usage errors (a bad --device) raise CommandError.
CommandLine ParseCommandLine(const std::vector<std::string>& words);

} // namespace kio
