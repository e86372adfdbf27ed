// The configuration file of kio serve (and of the service that runs it): sections whose keys are the long names of
// the options that section holds ("[modbus]", "listen = 127.0.0.1:502"). Each value goes through the option's own
// parser (OptionValues::Take), so the file accepts exactly what the command line does and says so in the same
// words, with file, line and key in front. The table of sections and their options is given by the command that
// reads the file, so this unit knows no face.
#pragma once

#include "IniText.h"

#include "kio/Options.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kio::config {

struct ConfigSection {
    // "board", "modbus", "mqtt", "http": written "[board]" in the file.
    std::string Name;
    // The keys this section takes, by their long names.
    OptionList Options;
    // Keys whose value must be stored protected (kio service secret NAME writes them); written in the clear they
    // are refused.
    std::vector<std::string> SecretKeys;

    bool IsSecret(const std::string& key) const;
};
using ConfigSections = std::vector<ConfigSection>;

// What a protected value stands for, or nothing when it is not in the protected form or cannot be unprotected here.
using SecretReveal = std::function<std::optional<std::string>(const std::string& stored)>;

struct ConfigValue {
    std::string Section;
    std::string Key;
    // As the option's parser takes it: for a secret the unprotected value, which is never printed.
    std::string Text;
    bool Secret = false;
    int Line = 0;
};

struct ConfigFile {
    // As given; messages name it so.
    std::string Path;
    // In the file's order, each checked by its option's parser.
    std::vector<ConfigValue> Values;

    // The value of that key (in whichever section holds it), or nullptr.
    const ConfigValue* Find(const std::string& key) const;
};

// The file's text checked against the sections: an unknown section or key, a value its option does not take, or a
// secret in the clear (or one that cannot be unprotected) is a usage error (CommandError, exit code 1) that names
// file, line and key. Nothing is taken silently.
ConfigFile ConfigFromText(const IniText& text, const ConfigSections& sections, const SecretReveal& reveal);
// The file at `path` read and checked so; secrets are unprotected with DPAPI (kio/secrets/StoredSecret).
ConfigFile LoadConfigFile(const std::string& path, const ConfigSections& sections);

// The options a command runs with: what its command line says, and what the file says of every option the command
// line left out. The command line wins.
OptionValues WithConfigFile(const ConfigFile& file, const ConfigSections& sections, OptionValues commandLine);

// The options named on a command line as they were written: "--name VALUE", "--name=VALUE", a switch as "yes". For
// words that ParseOptionWords has accepted already.
std::vector<std::pair<std::string, std::string>> CommandLineTexts(const OptionList& options,
                                                                  const std::vector<std::string>& words);

// What --check prints: every section and each of its keys in the order declared, with the value that would be used
// and where it comes from (the command line, or the file's line), "(default)" where nothing sets it; secrets as
// "(set)". Lines end in "\n".
std::string SettingsReport(const ConfigSections& sections, const ConfigFile& file,
                           const std::vector<std::pair<std::string, std::string>>& commandLine);

} // namespace kio::config
