/*
 * Reads, changes and rewrites the password file for the two editing commands, and gathers the
 * credentials for serving. Both editing commands load what the file already holds, change one
 * entry in memory and replace the whole file, so the other entries survive. A missing file is an
 * empty start for them but an error for serving. Faults leave as exceptions; the exit code is
 * returned only on success.
 */
#include "PasswordFileCommands.h"

#include "kio/CommandError.h"
#include "kio/Console.h"
#include "kio/SecretInput.h"
#include "kio/secrets/Digest.h"
#include "kio/secrets/PasswordHash.h"

#include "platform/FileContent.h"
#include "platform/FileReplacement.h"
#include "platform/SystemMessage.h"

#include <windows.h>

#include <cstdio>

namespace kio::serve::http {

namespace {

constexpr size_t LongestFile = 1024 * 1024;

// The file's text; nothing when there is no such file.
std::optional<std::string> FileText(const std::string& path) {
    const platform::FileContent file = platform::ReadFileContent(path, LongestFile);
    // Absence is asked before the error, so that each caller decides for itself what a missing
    // file means.
    if (file.Absent())
        return std::nullopt;
    if (file.Error)
        throw UsageError("cannot read the password file " + path + ": " + platform::SystemMessage(file.Error));
    return file.Bytes;
}

// Turns the parser's sentence into a usage error that names the file, so callers get credentials
// or an exception.
Credentials ParsedFile(const std::string& path, const std::string& text) {
    std::variant<Credentials, std::string> parsed = ParsePasswordFile(text);
    if (const std::string* fault = std::get_if<std::string>(&parsed))
        throw UsageError("the password file " + path + " is not one kio serve made: " + *fault);
    return std::get<Credentials>(std::move(parsed));
}

// What the file holds so far; nothing yet for a file that is not there.
Credentials ExistingCredentials(const std::string& path) {
    const std::optional<std::string> text = FileText(path);
    return text ? ParsedFile(path, *text) : Credentials{};
}

void Write(const std::string& path, const Credentials& credentials) {
    if (const DWORD error = platform::ReplaceFileContent(path, PasswordFileText(credentials)))
        throw CommandError(ExitUsage, "cannot write " + path + ": " + platform::SystemMessage(error));
}

// Typed twice on a console, so that a slip of the finger is not what is kept; one line from a pipe.
std::string NewPassword() {
    const std::string password = ReadSecretLine("new password for kio serve's HTTP face (not shown): ");
    if (password.empty())
        throw UsageError("no password on standard input: type it, or give it through a pipe");
    // The second line is read only from a console: a pipe is expected to hold the password once,
    // and the short circuit leaves the rest of it alone.
    if (InputIsConsole() && ReadSecretLine("the same password again: ") != password)
        throw UsageError("the two passwords typed differ; nothing was written");
    return password;
}

int HashPasswordInto(const std::string& path) {
    // Loaded before the password is asked, so a file that cannot be read or parsed ends the
    // command before anyone types, and its tokens are kept in the rewrite.
    Credentials credentials = ExistingCredentials(path);
    const std::optional<std::string> hash = secrets::HashPassword(NewPassword());
    if (!hash)
        throw CommandError(ExitUsage, "the system gave no random bytes for the password's salt");
    credentials.PasswordHash = *hash;
    Write(path, credentials);
    StandardError().WriteLine("kio: the password's salted hash is in " + path + "; give it with --http-password-file");
    return ExitDone;
}

int AddToken(const std::string& name, const std::string& path) {
    const Credentials credentials = ExistingCredentials(path);
    const std::optional<std::string> bytes = secrets::RandomBytes(TokenBytes);
    if (!bytes)
        throw CommandError(ExitUsage, "the system gave no random bytes for the token");
    const std::string token = TokenText(*bytes);
    // The file is written before the token is shown: if the write throws, no token is handed out
    // that the file does not know.
    Write(path, WithToken(credentials, name, token));
    StandardError().WriteLine("kio: the token " + name + " follows, shown this once; " + path +
                              " keeps only its hash. Send it as Authorization: Bearer TOKEN.");
    // The token goes alone to standard output and the explanation to standard error, so a script
    // can capture the token by itself.
    StandardOutput().WriteLine(token);
    return ExitDone;
}

} // namespace

int EditPasswordFile(const HttpOptions& options) {
    // A file named for the password's hash decides the command; without one, the options are taken
    // as a request for a new token.
    if (!options.HashPasswordFile.empty())
        return HashPasswordInto(options.HashPasswordFile);
    return AddToken(options.NewTokenName, options.PasswordFile);
}

Credentials LoadPasswordFile(const std::string& path) {
    const std::optional<std::string> text = FileText(path);
    if (!text)
        throw UsageError("--http-password-file: there is no file " + path +
                         "; make it with kio serve --hash-password " + path);
    Credentials credentials = ParsedFile(path, *text);
    // A file with nothing but comments parses well, yet no client could log in with it, so serving
    // refuses it.
    if (credentials.PasswordHash.empty() && credentials.Tokens.empty())
        throw UsageError("--http-password-file: " + path + " holds neither a password nor a token");
    return credentials;
}

std::optional<Credentials> CredentialsOf(const HttpOptions& options) {
    // Nothing here means that no credentials were configured, which differs from a Credentials
    // value that holds only tokens.
    if (!options.HasPassword())
        return std::nullopt;
    // With a configured hash alone there is no file to load, and the start is empty.
    Credentials credentials = options.PasswordFile.empty() ? Credentials{} : LoadPasswordFile(options.PasswordFile);
    if (options.PasswordHash.empty())
        return credentials;
    if (!credentials.PasswordHash.empty())
        throw UsageError("http-password and the password in " + options.PasswordFile +
                         " are two passwords: keep one (the file's tokens go on working beside http-password)");
    // Checked as the file's password line is: the form, and the iterations.
    std::variant<Credentials, std::string> parsed = ParsePasswordFile("password " + options.PasswordHash + "\n");
    if (const std::string* fault = std::get_if<std::string>(&parsed))
        throw UsageError("http-password is not a hash kio service secret http-password made: " + *fault);
    // Only the hash is taken from the parsed line; the tokens loaded from the file stay as they
    // are.
    credentials.PasswordHash = std::get<Credentials>(parsed).PasswordHash;
    return credentials;
}

} // namespace kio::serve::http
