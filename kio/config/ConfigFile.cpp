/*
 * Turns parsed INI text into checked settings and combines them with the command line.
 * ConfigFromText resolves each entry to a section and an option, reveals secrets and tries the
 * value on the option's parser, but keeps only the text. WithConfigFile later runs that text
 * through the same parser to fill the options a command runs with, and SettingsReport prints the
 * same values with their origin. Loading and merging must be given the same section table, because
 * the merge uses its lookups without testing them for nullptr.
 */
#include "ConfigFile.h"

#include "kio/CommandError.h"
#include "kio/Suggestion.h"
#include "kio/secrets/StoredSecret.h"

#include <algorithm>

namespace kio::config {

namespace {

const ConfigSection* SectionNamed(const ConfigSections& sections, const std::string& name) {
    for (const ConfigSection& section : sections) {
        if (section.Name == name)
            return &section;
    }
    return nullptr;
}

std::string SectionList(const ConfigSections& sections) {
    std::string list;
    for (const ConfigSection& section : sections)
        list += (list.empty() ? "[" : ", [") + section.Name + "]";
    return list;
}

[[noreturn]] void RefuseUnknownSection(const IniText& text, const IniSection& written, const ConfigSections& sections) {
    throw UsageError(text.File + ":" + std::to_string(written.Line) + ": [" + written.Name +
                     "] is not a section kio knows; the sections are " + SectionList(sections));
}

[[noreturn]] void RefuseUnknownKey(const IniText& text, const IniEntry& entry, const ConfigSection& section) {
    // Only this section's keys are candidates, so a key that belongs to another section is never
    // suggested from there.
    std::vector<std::string> keys;
    for (const Option& option : section.Options)
        keys.push_back(option.Name);
    const std::string start = PlaceOf(text.File, entry.Line, entry.Key) + " is not a setting of [" + section.Name + "]";
    if (const std::optional<std::string> nearest = NearestWord(entry.Key, keys))
        throw UsageError(start + "; did you mean " + *nearest + "?");
    throw UsageError(start);
}

// The option's parser on a secret's unprotected text: its message would quote the secret, so only the place is said.
void TakeSecret(OptionValues& values, const Option& option, const std::string& text, const std::string& place) {
    try {
        // The place is passed along as for any value, but a CommandError thrown here is dropped
        // whole and replaced below, since its text could repeat the secret.
        values.Take(option, text, place);
    } catch (const CommandError&) {
        throw UsageError(place + ": the protected value is not one " + option.CommandLineName() + " takes");
    }
}

} // namespace

bool ConfigSection::IsSecret(const std::string& key) const {
    return std::find(SecretKeys.begin(), SecretKeys.end(), key) != SecretKeys.end();
}

const ConfigValue* ConfigFile::Find(const std::string& key) const {
    for (const ConfigValue& value : Values) {
        if (value.Key == key)
            return &value;
    }
    return nullptr;
}

ConfigFile ConfigFromText(const IniText& text, const ConfigSections& sections, const SecretReveal& reveal) {
    // Section headers are checked before any entry, so a misspelt section is refused even when it
    // is empty, and is reported ahead of a bad key higher up in the file.
    for (const IniSection& written : text.Sections) {
        if (!SectionNamed(sections, written.Name))
            RefuseUnknownSection(text, written, sections);
    }
    ConfigFile file;
    file.Path = text.File;
    for (const IniEntry& entry : text.Entries) {
        // The dereference relies on the loop above: ParseIniText copies an entry's section name
        // from a header it has also listed in Sections, and each of those was just found in the
        // table.
        const ConfigSection& section = *SectionNamed(sections, entry.Section);
        const Option* option = FindOption(section.Options, entry.Key);
        if (!option)
            RefuseUnknownKey(text, entry, section);
        const std::string place = PlaceOf(text.File, entry.Line, entry.Key);
        // For a secret, Text holds the stored, protected form only until the revealed text
        // replaces it below; for other keys it is final.
        ConfigValue value{entry.Section, entry.Key, entry.Value, section.IsSecret(entry.Key), entry.Line};
        // Checked here, once, so that a bad value is told when the file is read rather than when it is used.
        OptionValues check;
        if (value.Secret) {
            // The form is tested before revealing so that the two failures get different advice: a
            // clear value has to be stored protected, while one in the right form that does not
            // open was probably sealed elsewhere and has to be stored again.
            if (!secrets::IsProtectedForm(entry.Value))
                throw UsageError(place + " is written in the clear; store it with kio service secret " + entry.Key);
            const std::optional<std::string> revealed = reveal(entry.Value);
            if (!revealed)
                throw UsageError(place +
                                 " cannot be unprotected on this machine; store it again with kio service "
                                 "secret " +
                                 entry.Key);
            value.Text = *revealed;
            TakeSecret(check, *option, value.Text, place);
        } else {
            // What the parser puts into check is thrown away at the end of the round; the call
            // matters only for the error it raises on a bad value.
            check.Take(*option, value.Text, place);
        }
        file.Values.push_back(std::move(value));
    }
    return file;
}

ConfigFile LoadConfigFile(const std::string& path, const ConfigSections& sections) {
    return ConfigFromText(ReadIniFile(path), sections, &secrets::RevealSecret);
}

OptionValues WithConfigFile(const ConfigFile& file, const ConfigSections& sections, OptionValues commandLine) {
    for (const ConfigValue& value : file.Values) {
        // An option the command line has set is passed over before its file value is parsed, so
        // the file can fill gaps but not override.
        if (commandLine.Has(value.Key))
            continue;
        // Both lookups are used untested: they succeed because ConfigFromText found the same
        // section and key in the table when it made this value.
        const Option& option = *FindOption(SectionNamed(sections, value.Section)->Options, value.Key);
        const std::string place = PlaceOf(file.Path, value.Line, value.Key);
        // The text was accepted at loading already, yet a secret still takes the guarded path, so
        // that a refusal here could not quote it either.
        if (value.Secret)
            TakeSecret(commandLine, option, value.Text, place);
        else
            commandLine.Take(option, value.Text, place);
    }
    return commandLine;
}

std::vector<std::pair<std::string, std::string>> CommandLineTexts(const OptionList& options,
                                                                  const std::vector<std::string>& words) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Passes over words that do not begin with "--", and the bare "--", which has no name
        // after it.
        if (word.size() <= 2 || word.compare(0, 2, "--") != 0)
            continue;
        const size_t equals = word.find('=');
        // The name lies between the dashes and the equals sign: in "--count=5" the sign is at 7,
        // so 7 - 2 = 5 characters from position 2 give "count". Without a sign, npos serves as the
        // length and takes the rest of the word.
        const Option* option = FindOption(options, word.substr(2, equals == std::string::npos ? equals : equals - 2));
        if (!option)
            continue;
        // The order matters: a switch must not consume the next word, and a value after "=" is
        // already complete. Only the last form steps i onto the following word, so that a value
        // which itself begins with "--" is not read as another option.
        if (option->IsSwitch())
            texts.emplace_back(option->Name, "yes");
        else if (equals != std::string::npos)
            texts.emplace_back(option->Name, word.substr(equals + 1));
        else if (i + 1 < words.size())
            texts.emplace_back(option->Name, words[++i]);
    }
    return texts;
}

std::string SettingsReport(const ConfigSections& sections, const ConfigFile& file,
                           const std::vector<std::pair<std::string, std::string>>& commandLine) {
    std::string report;
    for (const ConfigSection& section : sections) {
        report += "[" + section.Name + "]\n";
        for (const Option& option : section.Options) {
            const bool secret = section.IsSecret(option.Name);
            std::string line = option.Name + " = ";
            // Searched from the back, so an option written more than once is reported with its
            // last text.
            const auto given = std::find_if(commandLine.rbegin(), commandLine.rend(),
                                            [&](const auto& text) { return text.first == option.Name; });
            const ConfigValue* written = file.Find(option.Name);
            if (given != commandLine.rend())
                line += (secret ? "(set)" : given->second) + "  ; command line";
            else if (written && written->Section == section.Name)
                line += (secret ? "(set)" : written->Text) + "  ; " + file.Path + ":" + std::to_string(written->Line);
            else
                line += "(default)";
            report += line + "\n";
        }
    }
    return report;
}

} // namespace kio::config
