// What kio serve does with the HTTP face's password file (PasswordFile.h) besides serving: --hash-password writes
// the password's hash into it, --new-token adds a token, and serving reads it.
#pragma once

#include "HttpOptions.h"
#include "PasswordFile.h"

#include <string>

namespace kio::serve::http {

// --hash-password or --new-token, as the options say; the exit code.
int EditPasswordFile(const HttpOptions& options);

// The file's credentials for serving; a usage error (CommandError) when it cannot be read, is not of the form, or
// holds neither a password nor a token.
Credentials LoadPasswordFile(const std::string& path);

} // namespace kio::serve::http
