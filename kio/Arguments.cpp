/*
 * Splits the typed words into global options, the command's name and the words left for the
 * command. ParseCommandLine makes one pass from left to right and checks no option but --device;
 * the others travel on in CommandArguments. A command takes its known options out first and calls
 * Positionals or RequireNone last, because an option still in the list then counts as unknown.
 * Words after "--" sit in a list of their own, out of reach of both the taking and that check.
 */
#include "Arguments.h"

#include "CommandError.h"
#include "ValueParsing.h"

#include "board/CodePages.h"
#include "board/DeviceScan.h"

namespace kio {

namespace {

const char* const EndOfOptions = "--";

bool IsOption(const std::string& word) {
    // The length test keeps a bare "--" from counting as an option.
    return word.size() > 2 && word.compare(0, 2, "--") == 0;
}

bool IsHelp(const std::string& word) {
    return word == "--help" || word == "-h" || word == "/?";
}

int32_t DeviceOf(const std::string& text) {
    if (text.empty())
        throw UsageError("--device needs a value: -3 or a device index 0 to 7");
    const std::optional<long long> device = ParseWholeNumber(text);
    // The designated device, -3, is let through before the range test, which would refuse it as
    // negative; -1 is refused.
    if (!device || (*device != board::DesignatedDevice && (*device < 0 || *device >= board::ListedDevices)))
        throw UsageError("--device takes -3 or a device index 0 to 7, not \"" + text + "\"");
    return static_cast<int32_t>(*device);
}

} // namespace

std::vector<std::string> ArgumentWords(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i)
        words.push_back(board::Utf16ToUtf8(argv[i]));
    return words;
}

CommandArguments::CommandArguments(std::vector<std::string> words, std::vector<std::string> afterEndOfOptions)
    : FWords(std::move(words)), FAfterEndOfOptions(std::move(afterEndOfOptions)) {}

bool CommandArguments::TakeFlag(const std::string& name) {
    bool given = false;
    for (auto word = FWords.begin(); word != FWords.end();) {
        if (*word == name) {
            given = true;
            // erase returns the word that follows, so the loop must not step on here. Going on to
            // the end removes repeats too, which Positionals would otherwise report as unknown.
            word = FWords.erase(word);
        } else {
            ++word;
        }
    }
    return given;
}

std::optional<std::string> CommandArguments::TakeValue(const std::string& name) {
    std::optional<std::string> value;
    // With the equals sign in the prefix, "--interval" does not match "--intervals=5".
    // "--interval=" gives an empty text, which the caller can tell from an option not given.
    const std::string withEquals = name + "=";
    for (auto word = FWords.begin(); word != FWords.end();) {
        if (word->compare(0, withEquals.size(), withEquals) == 0) {
            value = word->substr(withEquals.size());
            word = FWords.erase(word);
        } else if (*word == name) {
            if (word + 1 == FWords.end())
                throw UsageError(name + " needs a value");
            // The next word is the value whatever it looks like, and both words leave the list
            // together so that the value does not turn up as a positional.
            value = *(word + 1);
            word = FWords.erase(word, word + 2);
        } else {
            ++word;
        }
    }
    return value;
}

std::vector<std::string> CommandArguments::Positionals() const {
    for (const std::string& word : FWords) {
        if (IsOption(word))
            throw UsageError("unknown option " + word + "; kio --help shows the usage");
    }
    std::vector<std::string> positionals = FWords;
    positionals.insert(positionals.end(), FAfterEndOfOptions.begin(), FAfterEndOfOptions.end());
    return positionals;
}

void CommandArguments::RequireNone(const std::string& command) const {
    const std::vector<std::string> left = Positionals();
    if (!left.empty())
        throw UsageError(command + " takes no arguments, not \"" + left.front() + "\"");
}

CommandLine ParseCommandLine(const std::vector<std::string>& words) {
    CommandLine line;
    // Kept as text until every word is read, because a --help further on lifts the check. A later
    // --device replaces an earlier one.
    std::optional<std::string> device;
    std::vector<std::string> commandWords;
    std::vector<std::string> afterEndOfOptions;
    bool endOfOptions = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // After "--" the first word still names the command if there is none yet: "kio -- get"
        // runs get.
        if (endOfOptions && line.Command.empty()) {
            line.Command = word;
        } else if (endOfOptions) {
            afterEndOfOptions.push_back(word);
        } else if (word == EndOfOptions) {
            endOfOptions = true;
        } else if (IsHelp(word)) {
            line.Global.Help = true;
        } else if (word == "--version") {
            line.Global.Version = true;
        } else if (word == "--device") {
            // Takes the next word even if it starts with a dash, as -3 does. At the end of the
            // line the empty text makes DeviceOf report the missing value.
            device = i + 1 < words.size() ? words[++i] : std::string();
        } else if (word.compare(0, 9, "--device=") == 0) {
            device = word.substr(9);
        } else if (line.Command.empty() && !IsOption(word)) {
            line.Command = word;
        } else {
            commandWords.push_back(word);
        }
    }
    // Asking for help or the version is never an error.
    if (device && !line.Global.Help && !line.Global.Version)
        line.Global.Device = DeviceOf(*device);
    line.Arguments = CommandArguments(std::move(commandWords), std::move(afterEndOfOptions));
    return line;
}

} // namespace kio
