// What kio serve is told about its HTTP face: where it listens for HTTP and HTTPS, the certificate and key for
// HTTPS, and the password file. Declared once, as serve's other options are, for the command line and a settings
// file; checked together here, so that the face never starts in a form that is not safe.
#pragma once

#include "kio/Options.h"
#include "kio/serve/Ipv4Endpoint.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kio::serve::http {

constexpr uint16_t DefaultHttpPort = 8080;
constexpr uint16_t DefaultHttpsPort = 8443;

struct HttpOptions {
    // Nothing: that listener is not started.
    std::optional<Ipv4Endpoint> Http;
    std::optional<Ipv4Endpoint> Https;
    // PEM files, given with --https only.
    std::string CertificateFile;
    std::string KeyFile;
    // The salted hash of the password and the tokens' hashes; empty: no password (loopback only).
    std::string PasswordFile;
    // The configuration file's http-password (sealed there, unsealed here): the password's salted hash, as
    // --hash-password writes it; it stands beside the password file's tokens.
    std::string PasswordHash;
    // --hash-password FILE: the password read from standard input, its hash written into FILE; nothing is served.
    std::string HashPasswordFile;
    // --new-token NAME: a token made, its hash added to PasswordFile and the token shown once; nothing is served.
    std::string NewTokenName;

    // kio serve only writes the password file and ends.
    bool EditsPasswordFile() const { return !HashPasswordFile.empty() || !NewTokenName.empty(); }

    // A password is asked, from the password file or the configuration.
    bool HasPassword() const { return !PasswordFile.empty() || !PasswordHash.empty(); }

    // Either listener takes connections from beyond this machine.
    bool ListensBeyondLoopback() const;
};

// An address and port as --http and --https take them: "ADDR:PORT", "ADDR" (the default port) or "PORT" (on
// 127.0.0.1); nothing for anything else.
std::optional<Ipv4Endpoint> ParseHttpEndpoint(const std::string& text, uint16_t defaultPort);

// --http, --https, --cert, --key, --http-password-file, --hash-password and --new-token as declared for the command
// line and --help.
const OptionList& HttpOptionDeclarations();

// What the values given say, checked together; a usage error (CommandError) when --https lacks its certificate or
// key, when those come without --https, or when a listener beyond loopback has no password: unlike Modbus, HTTP
// can ask one, so it must. --hash-password and --new-token come without a listener; --new-token with the file.
HttpOptions HttpOptionsOf(const OptionValues& values);

} // namespace kio::serve::http
