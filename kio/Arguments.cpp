/*
 * Takes the command line apart in two passes. The first sorts each word into a global option, the
 * command name, the command's own words or the words after "--", keeping option values as plain
 * text. The second turns on the switches and, unless help or the version was asked for, checks the
 * values, so a bad value raises its error only there.
 */
#include "Arguments.h"

#include "ValueParsing.h"

#include "board/CodePages.h"
#include "board/DeviceScan.h"

namespace kio {

namespace {

const char* const EndOfOptions = "--";
const char* const DeviceValues = "-3 or a device index 0 to 7";

bool IsOptionWord(const std::string& word) {
    // A bare "--" is too short to count, and a single dash does not count either, so "-x" can
    // still become the command.
    return word.size() > 2 && word.compare(0, 2, "--") == 0;
}

std::optional<int32_t> DeviceOf(const std::string& text) {
    const std::optional<long long> device = ParseWholeNumber(text);
    // The range is checked on the wide number, before the cast could cut it: -3 and 0 to 7 pass,
    // -1 and 8 give nothing.
    if (!device || (*device != board::DesignatedDevice && (*device < 0 || *device >= board::ListedDevices)))
        return std::nullopt;
    return static_cast<int32_t>(*device);
}

// The global option a word names, and whether the word holds its value ("--device=3").
const Option* GlobalOptionOf(const std::string& word, bool& valueInWord) {
    for (const Option& option : GlobalOptionList()) {
        // The "=" is part of the comparison, so "--device=3" matches but "--devices" does not; a
        // switch takes no value, so "--help=1" is no global option.
        valueInWord = !option.IsSwitch() && word.rfind(option.CommandLineName() + "=", 0) == 0;
        if (word == option.CommandLineName() || valueInWord)
            return &option;
        for (const std::string& alias : option.Aliases) {
            if (word == alias)
                return &option;
        }
    }
    return nullptr;
}

} // namespace

std::vector<std::string> ArgumentWords(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.push_back(board::Utf16ToUtf8(argv[i]));
    return words;
}

const OptionList& GlobalOptionList() {
    static const OptionList options = {
        ValueOption("device", "N",
                    "The board to use: -3 (the USB library designates it) or a device index 0 to 7. Without it kio "
                    "uses -3 when the library designates a board, else the only supported board of a scan.",
                    CheckedValue<int32_t>(DeviceOf, DeviceValues), DeviceValues),
        SwitchOption("help", "This text.", {"-h", "/?"}),
        SwitchOption("version", "The version."),
    };
    return options;
}

CommandLine ParseCommandLine(const std::vector<std::string>& words) {
    CommandLine line;
    // Values are parsed once the words are sorted: asking for help or the version is never an error.
    std::vector<std::pair<const Option*, std::optional<std::string>>> given;
    bool endOfOptions = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        bool valueInWord = false;
        const Option* global = endOfOptions ? nullptr : GlobalOptionOf(word, valueInWord);
        // After "--" the first word still becomes the command if none was given, even one that
        // looks like an option.
        if (endOfOptions && line.Command.empty()) {
            line.Command = word;
        } else if (endOfOptions) {
            line.AfterEndOfOptions.push_back(word);
        } else if (word == EndOfOptions) {
            endOfOptions = true;
        } else if (global && global->IsSwitch()) {
            given.emplace_back(global, std::nullopt);
        } else if (global && valueInWord) {
            // For "--device=3" the name has 8 characters and the "=" is one more, so the value
            // starts at position 9; "--device=" leaves an empty text.
            given.emplace_back(global, word.substr(global->CommandLineName().size() + 1));
        } else if (global) {
            // The next word is taken whatever it looks like, since "-3" starts with a dash too; as
            // the last word the option gets no text and is refused in the second pass.
            given.emplace_back(global, i + 1 < words.size() ? std::optional<std::string>(words[++i]) : std::nullopt);
        } else if (line.Command.empty() && !IsOptionWord(word)) {
            line.Command = word;
        } else {
            line.CommandWords.push_back(word);
        }
    }
    OptionValues values;
    for (const auto& [option, text] : given) {
        if (option->IsSwitch())
            values.SwitchOn(*option);
    }
    line.Global.Help = values.Switched("help");
    line.Global.Version = values.Switched("version");
    if (line.Global.Help || line.Global.Version)
        return line;
    for (const auto& [option, text] : given) {
        if (option->IsSwitch())
            continue;
        if (!text || text->empty())
            RefuseMissingValue(*option);
        values.Take(*option, *text, option->CommandLineName());
    }
    line.Global.Device = values.Find<int32_t>("device");
    return line;
}

} // namespace kio
