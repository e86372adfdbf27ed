// What kio serve does with the HTTP face's password file (PasswordFile.h) besides serving: --hash-password writes
// the password's hash into it, --new-token adds a token, and serving reads it.
#pragma once

#include "HttpOptions.h"
#include "PasswordFile.h"

#include <optional>
#include <string>

namespace kio::serve::http {

// --hash-password or --new-token, as the options say; the exit code.
int EditPasswordFile(const HttpOptions& options);

// The file's credentials for serving; a usage error (CommandError) when it cannot be read, is not of the form, or
// holds neither a password nor a token.
Credentials LoadPasswordFile(const std::string& path);

// What the face asks: the password file's credentials and the configuration's password hash (a usage error when
// both hold a password, or the hash is not of the form); nothing when neither is given.
std::optional<Credentials> CredentialsOf(const HttpOptions& options);

} // namespace kio::serve::http
