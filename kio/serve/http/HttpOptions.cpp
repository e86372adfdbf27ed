/*
 * Turns the text of kio serve's HTTP options into a checked HttpOptions. The declarations pair
 * each option with a parser, so a malformed endpoint, path or token name is caught value by value.
 * HttpOptionsOf then takes the parsed values and judges them together, throwing a UsageError at
 * the first combination that does not fit. Nothing is opened or read here: file options are
 * carried on as paths.
 */
#include "HttpOptions.h"

#include "PasswordFile.h"

#include "kio/CommandError.h"

namespace kio::serve::http {

namespace {

constexpr Ipv4Address Loopback = 0x7F000001;

// A port as ParseIpv4Endpoint takes one after the colon.
std::optional<uint16_t> PortOf(const std::string& text) {
    const std::optional<Ipv4Endpoint> endpoint = ParseIpv4Endpoint("0.0.0.0:" + text);
    if (!endpoint)
        return std::nullopt;
    return endpoint->Port;
}

std::string EndpointForm(uint16_t defaultPort) {
    return "an IPv4 address and a port such as 127.0.0.1:" + std::to_string(defaultPort) + ", an address alone (port " +
           std::to_string(defaultPort) + ") or a port alone (on 127.0.0.1)";
}

ValueParser EndpointValue(uint16_t defaultPort) {
    // The port is captured by value because the parser runs after this function has returned.
    return CheckedValue<Ipv4Endpoint>(
        [defaultPort](const std::string& text) { return ParseHttpEndpoint(text, defaultPort); },
        EndpointForm(defaultPort));
}

ValueParser FileValue() {
    return [](const std::string& text, const std::string& writtenAs) -> std::any {
        // An empty path is refused because HttpOptions uses the empty string for an option that
        // was not given.
        if (text.empty())
            RefuseValue(writtenAs, "a file's path", text);
        return text;
    };
}

} // namespace

// One listener outside loopback is enough; a listener that is not started does not count.
bool HttpOptions::ListensBeyondLoopback() const {
    return (Http && !IsLoopback(Http->Address)) || (Https && !IsLoopback(Https->Address));
}

std::optional<Ipv4Endpoint> ParseHttpEndpoint(const std::string& text, uint16_t defaultPort) {
    // A colon settles the form: if the whole text then fails to parse, it is not tried as an
    // address or a port.
    if (text.find(':') != std::string::npos)
        return ParseIpv4Endpoint(text);
    if (const std::optional<Ipv4Address> address = ParseIpv4Address(text))
        return Ipv4Endpoint{*address, defaultPort};
    if (const std::optional<uint16_t> port = PortOf(text))
        return Ipv4Endpoint{Loopback, *port};
    return std::nullopt;
}

const OptionList& HttpOptionDeclarations() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The help texts and the parsers take their default ports from the same constants and
    // must go on doing so.
    static const OptionList options = {
        ValueOption("http", "ADDR:PORT",
                    "Also serves the board's page and its HTTP API there (port " + std::to_string(DefaultHttpPort) +
                        " when only an address is given, 127.0.0.1 when only a port is); beyond this machine only "
                        "with --http-password-file.",
                    EndpointValue(DefaultHttpPort)),
        ValueOption("https", "ADDR:PORT",
                    "The same over HTTPS (port " + std::to_string(DefaultHttpsPort) +
                        " by default), with --cert and "
                        "--key.",
                    EndpointValue(DefaultHttpsPort)),
        ValueOption("cert", "FILE", "The HTTPS server's certificate chain (PEM).", FileValue()),
        ValueOption("key", "FILE", "The HTTPS server's private key (PEM).", FileValue()),
        ValueOption("http-password-file", "FILE",
                    "Asks for the password whose salted hash this file holds (made by kio serve --hash-password) and "
                    "takes the tokens kept beside it.",
                    FileValue()),
        ValueOption("hash-password", "FILE",
                    "Reads a password from standard input (typed twice without echo, or one line from a pipe) and "
                    "writes its salted hash into FILE, keeping the tokens there; serves nothing.",
                    FileValue()),
        ValueOption("new-token", "NAME",
                    "Makes a token for scripts (Authorization: Bearer), adds its hash under NAME to "
                    "--http-password-file's file and prints the token once; serves nothing.",
                    CheckedValue<std::string>(
                        [](const std::string& text) {
                            return IsTokenName(text) ? std::optional<std::string>(text) : std::nullopt;
                        },
                        "a name of 1 to 64 letters, digits, '-', '_' and '.'")),
    };
    return options;
}

HttpOptions HttpOptionsOf(const OptionValues& values) {
    HttpOptions options;
    // A listener not given stays nullopt and a string not given becomes empty; the checks below
    // rely on both.
    options.Http = values.Find<Ipv4Endpoint>("http");
    options.Https = values.Find<Ipv4Endpoint>("https");
    options.CertificateFile = values.Find<std::string>("cert").value_or("");
    options.KeyFile = values.Find<std::string>("key").value_or("");
    options.PasswordFile = values.Find<std::string>("http-password-file").value_or("");
    options.PasswordHash = values.Find<std::string>("http-password").value_or("");
    options.HashPasswordFile = values.Find<std::string>("hash-password").value_or("");
    options.NewTokenName = values.Find<std::string>("new-token").value_or("");
    // Writing the password file is a run of its own: it returns before the listener checks, which
    // matter only when serving.
    if (options.EditsPasswordFile()) {
        if (!options.HashPasswordFile.empty() && !options.NewTokenName.empty())
            throw UsageError("--hash-password and --new-token are given one at a time");
        if (options.Http || options.Https)
            throw UsageError("--hash-password and --new-token only write the password file; start kio serve "
                             "without them to serve");
        // --hash-password brings its own file, so only --new-token depends on
        // --http-password-file.
        if (!options.NewTokenName.empty() && options.PasswordFile.empty())
            throw UsageError("--new-token needs --http-password-file FILE: the file that keeps the token's hash");
        return options;
    }
    if (options.Https && (options.CertificateFile.empty() || options.KeyFile.empty()))
        throw UsageError("--https needs --cert FILE and --key FILE: the server's certificate and its private key, "
                         "both PEM");
    // Either file alone is enough to be refused, so a forgotten --https does not go unnoticed.
    if (!options.Https && (!options.CertificateFile.empty() || !options.KeyFile.empty()))
        throw UsageError("--cert and --key are for --https, which was not given");
    // The message names the source of the password, without dashes for the configuration's entry;
    // when both are set, the file's option is named.
    if (!options.Http && !options.Https && options.HasPassword())
        throw UsageError(std::string(options.PasswordFile.empty() ? "http-password" : "--http-password-file") +
                         " is for --http or --https, neither of which was given");
    // Either source of a password satisfies this. A lone port such as "--http 8080" passes without
    // one, since it listens on 127.0.0.1.
    if (options.ListensBeyondLoopback() && !options.HasPassword())
        throw UsageError("an HTTP listener beyond 127.0.0.0/8 needs a password, or anyone on the network could "
                         "switch the outputs: make one with kio serve --hash-password and give its file with "
                         "--http-password-file, or listen on 127.0.0.1");
    return options;
}

} // namespace kio::serve::http
