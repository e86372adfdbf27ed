// The HTTPS listener's certificate chain and private key, checked before the listener starts, so that a file that
// does not load is told as what it is rather than as an address that could not be taken.
#pragma once

#include <optional>
#include <string>

namespace kio::serve::http {

// Nothing when both PEM files load and the key is the certificate's; otherwise the sentence that says which file
// is wrong and how.
std::optional<std::string> CheckCertificateAndKey(const std::string& certificateFile, const std::string& keyFile);

} // namespace kio::serve::http
