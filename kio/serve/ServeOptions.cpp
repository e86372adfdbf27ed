/*
 * Turns serve's command line into a ServeOptions. Each option is taken out of the arguments and
 * its text checked by a helper that throws a UsageError quoting what was given; an option that is
 * absent keeps the default from the struct. Whatever has not been taken by the end is rejected, so
 * a new option must be taken before that last check.
 */
#include "ServeOptions.h"

#include "kio/CommandError.h"
#include "kio/ValueParsing.h"

namespace kio::serve {

namespace {

constexpr int64_t ShortestWatchdog = 100;
constexpr int64_t LongestWatchdog = 24LL * 60 * 60 * 1000;

Ipv4Endpoint ListenOf(const std::string& text) {
    const std::optional<Ipv4Endpoint> endpoint = ParseIpv4Endpoint(text);
    if (!endpoint)
        throw UsageError("--listen takes an IPv4 address and a port, such as 127.0.0.1:502 or 0.0.0.0:502, not \"" +
                         text + "\"");
    return *endpoint;
}

// Splits at each comma, so n commas give n + 1 items, and a single bad item rejects the whole
// text. After a trailing comma, start equals the text's length, where substr gives an empty item
// instead of throwing. The result holds at least one address, which matters because an empty list
// would let in every client.
std::vector<Ipv4Address> AllowedOf(const std::string& text) {
    std::vector<Ipv4Address> allowed;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::optional<Ipv4Address> address = ParseIpv4Address(item);
        if (!address)
            throw UsageError("--allow takes IPv4 addresses separated by commas, such as 192.168.1.20,192.168.1.21, "
                             "not \"" +
                             text + "\"");
        allowed.push_back(*address);
        if (comma == std::string::npos)
            return allowed;
        start = comma + 1;
    }
}

int MaxClientsOf(const std::string& text) {
    const std::optional<long long> count = ParseWholeNumber(text);
    if (!count || *count < 1 || *count > MostClients)
        throw UsageError("--max-clients takes a number from 1 to " + std::to_string(MostClients) + ", not \"" + text +
                         "\"");
    // The range check above keeps the number within 1 to 1000, so the narrowing loses nothing.
    return static_cast<int>(*count);
}

} // namespace

ServeOptions ServeOptionsOf(CommandArguments& arguments) {
    ServeOptions options;
    options.ReadOnly = arguments.TakeFlag("--read-only");
    options.Quiet = arguments.TakeFlag("--quiet");
    if (const std::optional<std::string> listen = arguments.TakeValue("--listen"))
        options.Listen = ListenOf(*listen);
    if (const std::optional<std::string> allow = arguments.TakeValue("--allow"))
        options.Allowed = AllowedOf(*allow);
    if (const std::optional<std::string> maxClients = arguments.TakeValue("--max-clients"))
        options.MaxClients = MaxClientsOf(*maxClients);
    if (const std::optional<std::string> watchdog = arguments.TakeValue("--watchdog"))
        options.WatchdogMilliseconds =
            DurationArgument(*watchdog, "--watchdog", ShortestWatchdog, LongestWatchdog, "100ms to 24h");
    arguments.RequireNone("serve");
    return options;
}

} // namespace kio::serve
