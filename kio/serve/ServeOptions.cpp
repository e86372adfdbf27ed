/*
 * Declares serve's options and turns the parsed values into ServeOptions. Each declaration carries
 * the check for its own value, so ServeOptionsOf deals only with defaults and with what the
 * options mean together. It reads the MQTT and HTTP options before it decides on Modbus, because
 * whether Modbus is served depends on the other faces. The refusals follow that decision, and the
 * first one that applies is thrown.
 */
#include "ServeOptions.h"

#include "http/Limits.h"

#include "kio/CommandError.h"

namespace kio::serve {

namespace {

// Milliseconds, like the three limits after it. The option declarations repeat these ranges in
// words for the help and the error text, so a change here has to be made there too.
constexpr int64_t ShortestWatchdog = 100;
constexpr int64_t LongestWatchdog = 24LL * 60 * 60 * 1000;
constexpr int64_t ShortestPoll = 10;
constexpr int64_t LongestPoll = 10000;

std::optional<std::vector<Ipv4Address>> AllowedOf(const std::string& text) {
    std::vector<Ipv4Address> allowed;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // "192.168.1.20, 192.168.1.21" as a configuration file writes a list.
        item.erase(0, item.find_first_not_of(' '));
        // An item of nothing but spaces is already empty here; find_last_not_of then gives npos,
        // and npos + 1 wraps to 0, so the erase is still valid.
        item.erase(item.find_last_not_of(' ') + 1);
        const std::optional<Ipv4Address> address = ParseIpv4Address(item);
        // One bad item refuses the whole list. Skipping it would leave a list other than the one
        // asked for, and an empty list lets in every client.
        if (!address)
            return std::nullopt;
        allowed.push_back(*address);
        if (comma == std::string::npos)
            return allowed;
        start = comma + 1;
    }
}

// Whether a stop switches the outputs off.
std::optional<bool> OnStopOf(const std::string& text) {
    // The words are matched exactly, so "Off" is refused. The result answers "switch off?", which
    // is why "off" gives true.
    if (text == "off")
        return true;
    if (text == "leave")
        return false;
    return std::nullopt;
}

} // namespace

const OptionList& ServeOptionDeclarations() {
    static const OptionList options = [] {
        OptionList list = {
            ValueOption(
                "listen", "ADDR:PORT",
                "The IPv4 address of this machine and the port to listen on (default 127.0.0.1:502; 0.0.0.0 for "
                "every address, port 0 for a free one).",
                CheckedValue<Ipv4Endpoint>(ParseIpv4Endpoint,
                                           "an IPv4 address and a port, such as 127.0.0.1:502 or 0.0.0.0:502")),
            SwitchOption("read-only",
                         "Refuses every write (exception 01), so nothing is switched; not with --watchdog."),
            ValueOption("allow", "ADDR[,ADDR...]", "Lets in only these client addresses.",
                        CheckedValue<std::vector<Ipv4Address>>(
                            AllowedOf, "IPv4 addresses separated by commas, such as 192.168.1.20,192.168.1.21")),
            ValueOption("max-clients", "N",
                        "At most N connections at a time to Modbus and to HTTP each, 1 to 1000 (default 16); with "
                        "--http or --https at most " +
                            std::to_string(http::MostClients) + ", as many as the HTTP library can watch.",
                        WholeNumberValue(1, MostClients, "a number from 1 to " + std::to_string(MostClients))),
            ValueOption("watchdog", "T", "Switches every output off once no request came for T, 100ms to 24h.",
                        DurationValue(ShortestWatchdog, LongestWatchdog, "100ms to 24h")),
            ValueOption("on-stop", "off|leave",
                        "What a stop (Ctrl+C, the service stopped) does to the outputs: off switches every one off "
                        "before the faces close, leave (the default) leaves them as they are.",
                        CheckedValue<bool>(OnStopOf, "off or leave")),
            SwitchOption("quiet", "Logs only the start line, which tells the port, and errors."),
            ValueOption("poll", "T",
                        "How often the board is read for changes to publish (MQTT, HTTP's event streams), 10ms to 10s "
                        "(default 100ms).",
                        DurationValue(ShortestPoll, LongestPoll, "10ms to 10s")),
        };
        // The other faces' options are appended to the same list, so one call yields everything
        // serve accepts and names have to be unique across all three.
        const OptionList& mqtt = mqtt::MqttOptionDeclarations();
        list.insert(list.end(), mqtt.begin(), mqtt.end());
        const OptionList& http = http::HttpOptionDeclarations();
        list.insert(list.end(), http.begin(), http.end());
        return list;
    }();
    return options;
}

ServeOptions ServeOptionsOf(const OptionValues& values) {
    ServeOptions options;
    // Filled in even when Modbus turns out not to be served, so Modbus has to be looked at before
    // Listen means anything.
    options.Listen = values.Find<Ipv4Endpoint>("listen").value_or(DefaultListen);
    options.ReadOnly = values.Switched("read-only");
    options.Allowed = values.Find<std::vector<Ipv4Address>>("allow").value_or(std::vector<Ipv4Address>{});
    options.MaxClients = static_cast<int>(values.Find<long long>("max-clients").value_or(DefaultMaxClients));
    options.WatchdogMilliseconds = values.Find<int64_t>("watchdog");
    options.Quiet = values.Switched("quiet");
    options.SwitchOffOnStop = values.Find<bool>("on-stop").value_or(false);
    options.PollMilliseconds = values.Find<int64_t>("poll").value_or(DefaultPollMilliseconds);
    options.Mqtt = mqtt::MqttOptionsOf(values);
    options.Http = http::HttpOptionsOf(values);
    const bool otherFace = options.Mqtt || options.Http.Http || options.Http.Https;
    // Nothing given serves Modbus on the default address; --mqtt alone serves only MQTT; --mqtt
    // with --listen serves both.
    options.Modbus = !otherFace || values.Has("listen");
    const bool httpFace = options.Http.Http || options.Http.Https;
    // With MQTT as the only face neither option has anything to act on. HTTP has connections to
    // limit too, so with --http only --allow is left to refuse, which the next check does.
    if (!options.Modbus && !httpFace && (values.Has("allow") || values.Has("max-clients")))
        throw UsageError("--allow and --max-clients are for Modbus, which --mqtt without --listen does not start");
    if (!options.Modbus && values.Has("allow"))
        throw UsageError("--allow is for Modbus, which --http without --listen does not start");
    // The declaration accepts up to 1000 because Modbus alone can take that many. The lower limit
    // depends on another option, so it can only be checked here.
    if (httpFace && options.MaxClients > http::MostClients)
        throw UsageError("--max-clients is at most " + std::to_string(http::MostClients) +
                         " with --http or --https: the HTTP library watches no more connections at a time");
    if (options.ReadOnly && options.WatchdogMilliseconds)
        throw UsageError("--read-only and --watchdog cannot be used together: a read-only server switches nothing, "
                         "and the watchdog would switch the outputs off");
    return options;
}

} // namespace kio::serve
