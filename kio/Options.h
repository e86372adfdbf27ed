// Options declared once: each knows its long name, what its value is called, its help and how its value is parsed.
// The command line, the synopsis and --help are all made from these declarations, and a settings file whose keys
// are the long names ("listen = 127.0.0.1:502", "read-only = yes") goes through the same parsing: OptionValues::Take.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kio {

// Turns an option's value as written into what the command works with; a usage error (CommandError) when it is not
// understood. `writtenAs` names the option in that message ("--interval" on the command line).
using ValueParser = std::function<std::any(const std::string& text, const std::string& writtenAs)>;

struct Option {
    // The long name without dashes: "--interval" on the command line, "interval" as a settings file's key.
    std::string Name;
    // What the synopsis and the help call the value ("T", "ADDR:PORT"); empty for a switch, which takes none.
    std::string ValueName;
    // What --help says of it; wrapped to the console's width there.
    std::string Help;
    // Turns the value's text into the value; empty for a switch.
    ValueParser Parse;
    // Further spellings on the command line ("-h", "/?"), listed after the name in the help.
    std::vector<std::string> Aliases;
    // Said when the value is missing: "--device needs a value: <this>"; empty for the plain sentence.
    std::string Expected;

    bool IsSwitch() const { return ValueName.empty(); }
    // "--interval".
    std::string CommandLineName() const { return "--" + Name; }
    // "--interval T", "--help, -h, /?": how the help lists it.
    std::string Label() const;
    // "[--interval T]": how the synopsis shows it.
    std::string SynopsisItem() const;
};

// A switch, given by its name alone: "--json".
Option SwitchOption(const std::string& name, const std::string& help, const std::vector<std::string>& aliases = {});
// An option with a value: "--interval T".
Option ValueOption(const std::string& name, const std::string& valueName, const std::string& help, ValueParser parse,
                   const std::string& expected = {});

using OptionList = std::vector<Option>;

// The declaration of that long name, or nullptr.
const Option* FindOption(const OptionList& options, const std::string& name);

// What was given, by the options' names: a switch as whether it is on, a value as its parser made it. A later value
// replaces an earlier one.
class OptionValues {
public:
    // A value as written on the command line or in a settings file. A switch takes yes/no, on/off, true/false or 1/0
    // (from a file; on the command line a switch is given by its name alone).
    void Take(const Option& option, const std::string& text, const std::string& writtenAs);
    // A switch named on the command line.
    void SwitchOn(const Option& option);

    bool Has(const std::string& name) const { return FValues.count(name) != 0; }
    // Whether a switch is on.
    bool Switched(const std::string& name) const { return Find<bool>(name).value_or(false); }
    template <class T> std::optional<T> Find(const std::string& name) const {
        const auto value = FValues.find(name);
        if (value == FValues.end())
            return std::nullopt;
        return std::any_cast<T>(value->second);
    }

private:
    std::map<std::string, std::any> FValues;
};

// The command line's words for one command, taken from left to right: "--name VALUE", "--name=VALUE", "--name" for a
// switch; every other word (also "-5s") and every word after "--" is an operand.
struct ParsedWords {
    OptionValues Values;
    std::vector<std::string> Operands;
};
// An option the list does not declare is a usage error that suggests the nearest known name, among these options
// and `alsoKnown` (the global ones), when one is near.
ParsedWords ParseOptionWords(const OptionList& options, const std::vector<std::string>& words,
                             const std::vector<std::string>& afterEndOfOptions, const OptionList& alsoKnown);

// Value parsers for the declarations.

// A duration of ParseMilliseconds' form from `least` to `most` milliseconds, which `range` states ("1ms to 24h");
// an int64_t of milliseconds.
ValueParser DurationValue(int64_t least, int64_t most, const std::string& range);
// A whole number from `least` to `most`, a long long; otherwise "--count takes <takes>, not "x"".
ValueParser WholeNumberValue(long long least, long long most, const std::string& takes);
// A value of the parse function's type when it gives one; otherwise "--listen takes <takes>, not "x"".
template <class T>
ValueParser CheckedValue(std::function<std::optional<T>(const std::string&)> parse, const std::string& takes);

// "--device needs a value" (with the option's Expected after a colon): the value is missing (CommandError).
[[noreturn]] void RefuseMissingValue(const Option& option);
// "--name takes <takes>, not "<text>"": a value that is not understood (CommandError).
[[noreturn]] void RefuseValue(const std::string& writtenAs, const std::string& takes, const std::string& text);

template <class T>
ValueParser CheckedValue(std::function<std::optional<T>(const std::string&)> parse, const std::string& takes) {
    return [parse, takes](const std::string& text, const std::string& writtenAs) -> std::any {
        const std::optional<T> value = parse(text);
        if (!value)
            RefuseValue(writtenAs, takes, text);
        return *value;
    };
}

} // namespace kio
