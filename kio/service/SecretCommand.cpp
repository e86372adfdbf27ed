// kio service secret NAME: the secret read from standard input (without echo on a console), sealed for this machine
// and written into the configuration file; never taken from the command line, never written anywhere in the clear.
#include "ConfigUpdate.h"
#include "ServiceCommands.h"

#include "kio/CommandError.h"
#include "kio/Console.h"
#include "kio/SecretInput.h"
#include "kio/secrets/PasswordHash.h"
#include "kio/secrets/StoredSecret.h"

#include "platform/FileContent.h"
#include "platform/FileReplacement.h"
#include "platform/SystemMessage.h"

#include <windows.h>

namespace kio::service {

namespace {

std::string FileText(const std::string& path) {
    const platform::FileContent file = platform::ReadFileContent(path);
    if (file.Error && !file.Absent())
        throw CommandError(ExitUsage, "cannot read " + path + ": " + platform::SystemMessage(file.Error));
    return file.Bytes;
}

} // namespace

int StoreSecret(const ServiceRequest& request) {
    const std::string path = request.Config.empty() ? InstalledLocations().Configuration() : request.Config;
    const std::string secret = ReadSecretLine("secret (not shown): ");
    if (secret.empty())
        throw UsageError("no secret on standard input: type it, or give it through a pipe");
    // The HTTP face checks a password against its salted hash; the hash is sealed as well.
    std::optional<std::string> kept = secret;
    if (request.Secret == "http-password")
        kept = secrets::HashPassword(secret);
    const std::optional<std::string> stored = kept ? secrets::ProtectSecret(*kept) : std::nullopt;
    if (!stored)
        throw CommandError(ExitServiceFailed,
                           "the system refused to seal the secret: " + platform::SystemMessage(GetLastError()));
    const std::string text = WithSetting(FileText(path), SectionOfSecret(request.Secret), request.Secret, *stored);
    if (const DWORD error = platform::ReplaceFileContent(path, text)) {
        if (error == ERROR_ACCESS_DENIED)
            throw CommandError(ExitNotAdministrator, "kio service secret needs an administrator's rights to write " +
                                                         path +
                                                         ": run it from a command prompt opened with \"Run "
                                                         "as administrator\"");
        throw CommandError(ExitServiceFailed, "cannot write " + path + ": " + platform::SystemMessage(error));
    }
    if (request.Config.empty())
        ProtectConfiguration(path);
    StandardOutput().WriteLine("stored " + request.Secret + " in " + path + ", sealed for this machine");
    return ExitDone;
}

} // namespace kio::service
