/*
 * Builds the table of which file section takes which of serve's options, and turns the command
 * line, with or without a file, into one ServeRequest. The table copies the command line's own
 * declarations, so a key is declared just as the option of its name is. When a file is named, the
 * command line is laid over it first and ServeOptionsOf sees only the merged values, so rules
 * between options hold across both sources. ServeCheckReport comes last and needs a request that
 * holds a file.
 */
#include "ServeConfig.h"

#include "kio/CommandError.h"

#include <initializer_list>

namespace kio::serve {

namespace {

// The declarations of these names among `from`, in this order.
OptionList Named(const OptionList& from, std::initializer_list<const char*> names) {
    OptionList options;
    for (const char* name : names) {
        // A name that `from` does not declare is passed over without an error, so a misspelt name
        // in the table below would only show as a key missing from its section.
        if (const Option* option = FindOption(from, name))
            options.push_back(*option);
    }
    return options;
}

// A secret's key: its text as unsealed, never empty.
Option SecretOption(const std::string& name, const std::string& help) {
    return ValueOption(name, "SECRET", help, [](const std::string& text, const std::string& writtenAs) -> std::any {
        if (text.empty())
            RefuseValue(writtenAs, "a secret", text);
        return text;
    });
}

} // namespace

const config::ConfigSections& ServeConfigSections() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const config::ConfigSections sections = [] {
        const OptionList& serve = ServeOptionDeclarations();
        // device is a global option and not one of serve's own, so it is looked up in the other
        // list and put in front of the board's keys.
        OptionList board = Named(GlobalOptionList(), {"device"});
        const OptionList boardServe = Named(serve, {"poll", "watchdog", "quiet", "on-stop"});
        board.insert(board.end(), boardServe.begin(), boardServe.end());
        OptionList mqtt = Named(serve, {"mqtt", "mqtt-base", "mqtt-client-id", "mqtt-user", "mqtt-password-file",
                                        "mqtt-ca", "mqtt-cert", "mqtt-key", "mqtt-discovery", "no-mqtt-discovery"});
        // The secrets are added by hand because they have no command line option to copy. Each is
        // named twice: here as a key that can be read, and in the section's third member as one
        // that is secret.
        mqtt.push_back(SecretOption(mqtt::PasswordKey, "The broker's password for mqtt-user, sealed for this machine "
                                                       "(kio service secret mqtt-password)."));
        OptionList http = Named(serve, {"http", "https", "cert", "key", "http-password-file"});
        http.push_back(SecretOption("http-password", "The HTTP password's salted hash, sealed for this machine "
                                                     "(kio service secret http-password)."));
        return config::ConfigSections{
            {"board", board, {}},
            {"modbus", Named(serve, {"listen", "read-only", "allow", "max-clients"}), {}},
            {"mqtt", mqtt, {mqtt::PasswordKey}},
            {"http", http, {"http-password"}},
        };
    }();
    return sections;
}

const OptionList& ServeCommandOptions() {
    static const OptionList options = [] {
        // A copy, so that config and check stay out of the shared declarations, which also feed
        // the file's table.
        OptionList list = ServeOptionDeclarations();
        list.push_back(ValueOption("config", "FILE",
                                   "Reads the settings from this INI file: sections [board], [modbus], [mqtt] and "
                                   "[http], keys named as these options; the command line wins over it.",
                                   CheckedValue<std::string>(
                                       [](const std::string& text) -> std::optional<std::string> {
                                           if (text.empty())
                                               return std::nullopt;
                                           return text;
                                       },
                                       "a file name")));
        list.push_back(SwitchOption("check", "With --config: prints the settings that would be used (secrets as "
                                             "(set)) and ends, without the board or any port."));
        return list;
    }();
    return options;
}

ServeRequest ServeRequestOf(const OptionValues& commandLine) {
    ServeRequest request;
    request.Check = commandLine.Switched("check");
    const std::optional<std::string> path = commandLine.Find<std::string>("config");
    // This also guarantees that a request with Check set holds a file, which ServeCheckReport
    // relies on.
    if (request.Check && !path)
        throw UsageError("--check goes with --config FILE");
    if (!path) {
        request.Options = ServeOptionsOf(commandLine);
        return request;
    }
    ServeRequest fromFile = ServeRequestOf(config::LoadConfigFile(*path, ServeConfigSections()), commandLine);
    // The overload knows nothing of --check, so the flag is carried over to the request it made.
    fromFile.Check = request.Check;
    return fromFile;
}

ServeRequest ServeRequestOf(config::ConfigFile file, const OptionValues& commandLine) {
    ServeRequest request;
    request.File = std::move(file);
    // Outside the try block on purpose: an error from the merge passes on as it is, and only those
    // of ServeOptionsOf get the file's path put in front.
    const OptionValues values = config::WithConfigFile(*request.File, ServeConfigSections(), commandLine);
    try {
        request.Options = ServeOptionsOf(values);
    } catch (const CommandError& error) {
        // What the options say together, whichever of them came from the file.
        throw UsageError(request.File->Path + ": " + error.what());
    }
    request.Device = values.Find<int32_t>("device");
    return request;
}

std::string ServeCheckReport(const ServeRequest& request, const std::vector<std::string>& words,
                             const GlobalOptions& global) {
    std::vector<std::pair<std::string, std::string>> given = config::CommandLineTexts(ServeCommandOptions(), words);
    // --device is not among serve's own options, so `words` cannot yield it; it is added here to
    // be reported as given on the command line.
    if (global.Device)
        given.emplace_back("device", std::to_string(*global.Device));
    return config::SettingsReport(ServeConfigSections(), *request.File, given);
}

} // namespace kio::serve
