// What kio serve is told about its MQTT face: the broker, the topics' base, the login, the TLS files and Home
// Assistant's discovery. Declared once, for the command line and --help; a settings file's [mqtt] keys are the same
// long names. The password never comes from the command line (a process list shows it): it is read from
// --mqtt-password-file or the environment variable KIO_MQTT_PASSWORD when the server starts.
#pragma once

#include "BrokerUrl.h"

#include "kio/Options.h"

#include <optional>
#include <string>

namespace kio::serve::mqtt {

inline constexpr const char* PasswordVariable = "KIO_MQTT_PASSWORD";
// The configuration file's key of the sealed password ([mqtt] mqtt-password, stored by kio service secret).
inline constexpr const char* PasswordKey = "mqtt-password";

struct MqttOptions {
    BrokerUrl Broker;
    // Nothing: the defaults made from the computer's name and the device (DefaultBaseTopic, DefaultClientId).
    std::optional<std::string> Base;
    std::optional<std::string> ClientId;
    // No login when empty.
    std::string User;
    // Where the password is read at start; empty: KIO_MQTT_PASSWORD, or none.
    std::string PasswordFile;
    // The configuration file's mqtt-password (sealed there, unsealed when the file was read); never on a command line.
    std::optional<std::string> Password;
    std::string CaFile;
    std::string CertFile;
    std::string KeyFile;
    // Empty when discovery is off (--no-mqtt-discovery).
    std::string DiscoveryPrefix;
};

// The MQTT options' declarations, in the order --help lists them.
const OptionList& MqttOptionDeclarations();

// The MQTT face's options when --mqtt is given, checked together (a usage error, CommandError, otherwise); nothing
// without --mqtt, where any other MQTT option is a usage error too.
std::optional<MqttOptions> MqttOptionsOf(const OptionValues& values);

} // namespace kio::serve::mqtt
