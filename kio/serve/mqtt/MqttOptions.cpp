/*
 * Offers the options that set up the MQTT connection and turns their parsed values into one
 * checked MqttOptions. The work has two stages: the parser attached to a declaration judges its
 * value alone, then MqttOptionsOf judges the combinations and throws at the first that does not
 * fit. The parsers hand their results on as std::any, so the type a parser returns and the type
 * MqttOptionsOf asks for must be changed together. No file or environment variable is read here:
 * paths are passed on as text.
 */
#include "MqttOptions.h"

#include "Discovery.h"
#include "Topics.h"

#include "kio/CommandError.h"

namespace kio::serve::mqtt {

namespace {

ValueParser BrokerValue() {
    return [](const std::string& text, const std::string& writtenAs) -> std::any {
        std::string problem;
        const std::optional<BrokerUrl> url = ParseBrokerUrl(text, problem);
        if (!url)
            // The problem quotes the address unless it holds a password.
            throw UsageError(writtenAs + " takes mqtt://HOST[:PORT] or mqtts://HOST[:PORT]: " + problem);
        // Dereferenced so that the std::any holds a BrokerUrl, as Find<BrokerUrl> expects, and not
        // an optional of one.
        return *url;
    };
}

// A topic prefix (the base, the discovery prefix) that can stand before the topics made from it.
ValueParser TopicPrefixValue() {
    return [](const std::string& text, const std::string& writtenAs) -> std::any {
        // An empty prefix is a problem too, so an empty --mqtt-discovery cannot stand for "no
        // discovery"; only --no-mqtt-discovery does that.
        const std::string problem = TopicPrefixProblem(text, writtenAs);
        if (!problem.empty())
            throw UsageError(problem);
        return text;
    };
}

ValueParser TextValue(const std::string& takes) {
    // `takes` is captured by copy because the parser lives on in the static option list after this
    // call's argument is gone.
    return [takes](const std::string& text, const std::string& writtenAs) -> std::any {
        // Empty text is refused because MqttOptionsOf uses the empty string for "not given": an
        // empty --mqtt-user would look like no login.
        if (text.empty())
            RefuseValue(writtenAs, takes, text);
        return text;
    };
}

} // namespace

const OptionList& MqttOptionDeclarations() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. MqttOptionsOf walks this same list, so an option added here is also refused without
    // --mqtt.
    static const OptionList options = {
        ValueOption("mqtt", "URL",
                    "Publishes the board on an MQTT broker: mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT] "
                    "(8883, TLS). Without --listen, Modbus is then not started.",
                    BrokerValue()),
        ValueOption("mqtt-base", "TOPIC", "The topics' base (default korvel/<computer name>-<device>, in lower case).",
                    TopicPrefixValue()),
        ValueOption("mqtt-client-id", "ID", "The MQTT client id (default the base with / as -).",
                    TextValue("a client id")),
        ValueOption("mqtt-user", "NAME",
                    "Logs in as NAME; the password is read from --mqtt-password-file or the environment variable "
                    "KIO_MQTT_PASSWORD, never from the command line.",
                    TextValue("a user name")),
        ValueOption("mqtt-password-file", "FILE", "The file whose first line is the password for --mqtt-user.",
                    TextValue("a file")),
        ValueOption("mqtt-ca", "FILE",
                    "mqtts: the CA certificate (PEM) that the broker's certificate must be signed by; its host name "
                    "is checked too, always.",
                    TextValue("a file")),
        ValueOption("mqtt-cert", "FILE", "mqtts: this client's certificate (PEM), with --mqtt-key.",
                    TextValue("a file")),
        ValueOption("mqtt-key", "FILE", "mqtts: this client's private key (PEM, without a passphrase).",
                    TextValue("a file")),
        ValueOption("mqtt-discovery", "PREFIX", "Home Assistant's discovery prefix (default homeassistant).",
                    TopicPrefixValue()),
        SwitchOption("no-mqtt-discovery", "Publishes no Home Assistant discovery."),
    };
    return options;
}

std::optional<MqttOptions> MqttOptionsOf(const OptionValues& values) {
    const std::optional<BrokerUrl> broker = values.Find<BrokerUrl>("mqtt");
    if (!broker) {
        for (const Option& option : MqttOptionDeclarations()) {
            // A switch carries no value and is asked for with Switched; the other options count as
            // soon as they have one.
            if (option.IsSwitch() ? values.Switched(option.Name) : values.Has(option.Name))
                throw UsageError(option.CommandLineName() + " needs --mqtt URL");
        }
        // The sealed password's key is not among the declarations, so the loop above cannot catch
        // it.
        if (values.Has(PasswordKey))
            throw UsageError(std::string(PasswordKey) + " needs --mqtt URL");
        return std::nullopt;
    }
    MqttOptions options;
    options.Broker = *broker;
    // Base and ClientId stay optional so that the caller can tell when to make the defaults; the
    // texts below fold "not given" into the empty string.
    options.Base = values.Find<std::string>("mqtt-base");
    options.ClientId = values.Find<std::string>("mqtt-client-id");
    options.User = values.Find<std::string>("mqtt-user").value_or("");
    options.PasswordFile = values.Find<std::string>("mqtt-password-file").value_or("");
    options.CaFile = values.Find<std::string>("mqtt-ca").value_or("");
    options.CertFile = values.Find<std::string>("mqtt-cert").value_or("");
    options.KeyFile = values.Find<std::string>("mqtt-key").value_or("");
    options.Password = values.Find<std::string>(PasswordKey);
    // Tests whether a password is present, not whether it has any text: an empty stored password
    // still needs a user.
    if (options.Password && options.User.empty())
        throw UsageError(std::string(PasswordKey) + " needs --mqtt-user NAME");
    if (options.Password && !options.PasswordFile.empty())
        throw UsageError("--mqtt-password-file and the configuration's " + std::string(PasswordKey) +
                         " cannot be used together");
    // The reverse is allowed: a user without a password file or stored password passes, since
    // KIO_MQTT_PASSWORD may supply it.
    if (!options.PasswordFile.empty() && options.User.empty())
        throw UsageError("--mqtt-password-file needs --mqtt-user NAME");
    // The joined text is empty only if all three paths are, so one test covers them.
    if (!options.Broker.Tls && !(options.CaFile + options.CertFile + options.KeyFile).empty())
        throw UsageError("--mqtt-ca, --mqtt-cert and --mqtt-key are for mqtts://; mqtt:// travels in the clear");
    // Past this check, options with Tls set hold a CaFile.
    if (options.Broker.Tls && options.CaFile.empty())
        throw UsageError("mqtts:// needs --mqtt-ca FILE: the broker's certificate is checked against that CA and "
                         "the broker's host name");
    // The two sides differ exactly when one file is given alone: a certificate without a key
    // compares false with true.
    if (options.CertFile.empty() != options.KeyFile.empty())
        throw UsageError("--mqtt-cert and --mqtt-key go together");
    const bool noDiscovery = values.Switched("no-mqtt-discovery");
    // Has asks whether the option was given, so even naming the default prefix conflicts with the
    // switch.
    if (noDiscovery && values.Has("mqtt-discovery"))
        throw UsageError("--mqtt-discovery and --no-mqtt-discovery cannot be used together");
    options.DiscoveryPrefix =
        noDiscovery ? "" : values.Find<std::string>("mqtt-discovery").value_or(DefaultDiscoveryPrefix);
    return options;
}

} // namespace kio::serve::mqtt
