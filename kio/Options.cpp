/*
 * Turns option declarations and a command's words into typed values and operands. ParseOptionWords
 * looks each option word up in the declarations and hands its text to OptionValues::Take, which
 * runs the option's own parser and stores the result under its long name. The parsers built here
 * capture their limits and wording when the option is declared. Input that is not understood
 * leaves through one of the Refuse functions as a usage error, so a caller gets a complete result
 * or an exception.
 */
#include "Options.h"

#include "CommandError.h"
#include "Suggestion.h"
#include "ValueParsing.h"

namespace kio {

namespace {

// A bare "--" is too short to count, and "-5s" has a single dash; both are operands here.
bool IsOptionWord(const std::string& word) {
    return word.size() > 2 && word.compare(0, 2, "--") == 0;
}

// Changes ASCII letters only, whatever the locale, so the bytes of other UTF-8 letters pass
// unchanged.
std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The names an unknown option may have meant, "--json", in the order declared.
std::vector<std::string> KnownNames(const OptionList& options, const OptionList& alsoKnown) {
    std::vector<std::string> names;
    // Walks pointers to the two lists, which avoids copying their options.
    for (const OptionList* list : {&options, &alsoKnown}) {
        for (const Option& option : *list)
            names.push_back(option.CommandLineName());
    }
    return names;
}

[[noreturn]] void RefuseUnknown(const std::string& word, const OptionList& options, const OptionList& alsoKnown) {
    // Without "=" find gives npos and substr keeps the whole word; "--jsn=1" is cut to "--jsn" so
    // that the value does not distort the comparison.
    const std::string name = word.substr(0, word.find('='));
    const std::optional<std::string> nearest = NearestWord(name, KnownNames(options, alsoKnown));
    // A switch given a value ("--read-only=yes") is unknown as written, and its own name is no suggestion.
    if (nearest && *nearest != name)
        throw UsageError("unknown option " + word + "; did you mean " + *nearest + "?");
    throw UsageError("unknown option " + word + "; kio --help shows the usage");
}

} // namespace

// The empty value name is what makes IsSwitch() true; the null parser is never called, since Take
// handles switches itself.
Option SwitchOption(const std::string& name, const std::string& help, const std::vector<std::string>& aliases) {
    return Option{name, "", help, nullptr, aliases, ""};
}

// valueName must not be empty, or the option would count as a switch and its parser would be
// ignored.
Option ValueOption(const std::string& name, const std::string& valueName, const std::string& help, ValueParser parse,
                   const std::string& expected) {
    return Option{name, valueName, help, std::move(parse), {}, expected};
}

std::string Option::Label() const {
    std::string label = CommandLineName();
    for (const std::string& alias : Aliases)
        label += ", " + alias;
    return IsSwitch() ? label : label + " " + ValueName;
}

std::string Option::SynopsisItem() const {
    return "[" + (IsSwitch() ? CommandLineName() : CommandLineName() + " " + ValueName) + "]";
}

// The comparison is exact, and the first declaration wins if a name occurs twice.
const Option* FindOption(const OptionList& options, const std::string& name) {
    for (const Option& option : options) {
        if (option.Name == name)
            return &option;
    }
    return nullptr;
}

void OptionValues::Take(const Option& option, const std::string& text, const std::string& writtenAs) {
    if (!option.IsSwitch()) {
        // The parser runs before the map entry is made, so a refused value leaves an earlier one
        // in place.
        FValues[option.Name] = option.Parse(text, writtenAs);
        return;
    }
    const std::string word = Lowered(text);
    // Stored as a bool because Switched() casts to exactly that type. Case does not matter: "Yes"
    // and "ON" both switch on.
    if (word == "yes" || word == "on" || word == "true" || word == "1")
        FValues[option.Name] = true;
    else if (word == "no" || word == "off" || word == "false" || word == "0")
        FValues[option.Name] = false;
    else
        RefuseValue(writtenAs, "yes or no", text);
}

void OptionValues::SwitchOn(const Option& option) {
    FValues[option.Name] = true;
}

// alsoKnown only feeds the suggestion for an unknown word; its options are not accepted here.
ParsedWords ParseOptionWords(const OptionList& options, const std::vector<std::string>& words,
                             const std::vector<std::string>& afterEndOfOptions, const OptionList& alsoKnown) {
    ParsedWords parsed;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!IsOptionWord(word)) {
            parsed.Operands.push_back(word);
            continue;
        }
        // Only the first "=" separates, so a value may contain more of them: "--name=a=b" gives
        // "a=b".
        const size_t equals = word.find('=');
        // For "--interval=5s" equals is 10, so 8 characters from position 2 give "interval".
        // Without "=" npos serves as the length and takes the rest.
        const Option* option = FindOption(options, word.substr(2, equals == std::string::npos ? equals : equals - 2));
        if (!option || (option->IsSwitch() && equals != std::string::npos))
            RefuseUnknown(word, options, alsoKnown);
        const std::string writtenAs = option->CommandLineName();
        if (option->IsSwitch()) {
            parsed.Values.SwitchOn(*option);
        } else if (equals != std::string::npos) {
            // "--name=" passes an empty text on, and the option's parser decides whether that is
            // acceptable.
            parsed.Values.Take(*option, word.substr(equals + 1), writtenAs);
        } else if (i + 1 < words.size()) {
            // The increment consumes the next word, which is taken as the value even when it
            // starts with "--".
            parsed.Values.Take(*option, words[++i], writtenAs);
        } else {
            RefuseMissingValue(*option);
        }
    }
    // These words skip the option test, so one such as "--json" stays an operand, placed after
    // those found above.
    parsed.Operands.insert(parsed.Operands.end(), afterEndOfOptions.begin(), afterEndOfOptions.end());
    return parsed;
}

ValueParser DurationValue(int64_t least, int64_t most, const std::string& range) {
    // Captures copies, because the parser is called long after the declaration's arguments are
    // gone.
    return [least, most, range](const std::string& text, const std::string& writtenAs) -> std::any {
        return DurationArgument(text, writtenAs, least, most, range);
    };
}

ValueParser WholeNumberValue(long long least, long long most, const std::string& takes) {
    return CheckedValue<long long>(
        [least, most](const std::string& text) -> std::optional<long long> {
            // Text that is no number and a number out of range end alike in nullopt, so both give
            // the same "takes" message. Both limits are themselves allowed.
            const std::optional<long long> number = ParseWholeNumber(text);
            if (!number || *number < least || *number > most)
                return std::nullopt;
            return number;
        },
        takes);
}

void RefuseMissingValue(const Option& option) {
    throw UsageError(option.CommandLineName() + " needs a value" +
                     (option.Expected.empty() ? "" : ": " + option.Expected));
}

void RefuseValue(const std::string& writtenAs, const std::string& takes, const std::string& text) {
    throw UsageError(writtenAs + " takes " + takes + ", not \"" + text + "\"");
}

} // namespace kio
