/*
 * Reads the certificate and key files into memory, has OpenSSL parse each, then asks it whether
 * they belong together. The first step that fails ends the check with a sentence naming the option
 * and the file, so the order of steps decides which fault is told.
 */
#include "TlsFiles.h"

#include "platform/FileContent.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace kio::serve::http {

namespace {

// A PEM file is small; anything longer is not one.
constexpr size_t LongestPemFile = 1024 * 1024;

std::optional<std::string> FileBytes(const std::string& path) {
    platform::FileContent file = platform::ReadFileContent(path, LongestPemFile);
    if (file.Error)
        return std::nullopt;
    return std::move(file.Bytes);
}

// These deleters let unique_ptr free the OpenSSL objects on every return path.
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

// The BIO reads the string's bytes in place, without a copy, so the string must outlive it.
std::unique_ptr<BIO, BioFree> MemoryOf(const std::string& bytes) {
    return std::unique_ptr<BIO, BioFree>(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
}

} // namespace

std::optional<std::string> CheckCertificateAndKey(const std::string& certificateFile, const std::string& keyFile) {
    const std::optional<std::string> certificateBytes = FileBytes(certificateFile);
    if (!certificateBytes)
        return "--cert: cannot read " + certificateFile;
    const std::optional<std::string> keyBytes = FileBytes(keyFile);
    if (!keyBytes)
        return "--key: cannot read " + keyFile;
    // Only the first certificate in the file is parsed, so the server's own must precede the rest
    // of its chain. The temporary BIO lives until the call is done.
    const std::unique_ptr<X509, X509Free> certificate(
        PEM_read_bio_X509(MemoryOf(*certificateBytes).get(), nullptr, nullptr, nullptr));
    if (!certificate)
        return "--cert: " + certificateFile + " holds no PEM certificate (\"-----BEGIN CERTIFICATE-----\")";
    // No pass phrase callback: a key that needs one does not load, as the server could not ask for it.
    const std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PrivateKey(
        MemoryOf(*keyBytes).get(), nullptr, [](char*, int, int, void*) { return 0; }, nullptr));
    if (!key)
        return "--key: " + keyFile + " holds no PEM private key without a pass phrase";
    if (X509_check_private_key(certificate.get(), key.get()) != 1)
        return "--key: " + keyFile + " is not the private key of the certificate in " + certificateFile;
    return std::nullopt;
}

} // namespace kio::serve::http
