// Guessing the password is slowed to five tries a minute from one address: the fifth failed login within a minute
// locks that address out of logging in for a minute.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace kio::serve::http {

constexpr size_t FailuresToLockOut = 5;
constexpr uint64_t FailureWindowMilliseconds = 60 * 1000;
constexpr uint64_t LockOutMilliseconds = 60 * 1000;
// Addresses remembered at most; beyond, those without a lock-out are forgotten first.
constexpr size_t MostAddresses = 4096;

class LoginThrottle {
public:
    // How long the address is still locked out at `now`; 0 when it may try.
    uint64_t LockedFor(const std::string& address, uint64_t now);
    // A failed login from the address; whether it locked the address out.
    bool Failed(const std::string& address, uint64_t now);
    // A login that succeeded: the address's failures are forgotten.
    void Succeeded(const std::string& address);

private:
    struct Record {
        std::deque<uint64_t> Failures;
        uint64_t LockedUntil = 0;
    };
    void Forget(uint64_t now);

    std::map<std::string, Record> FRecords;
};

} // namespace kio::serve::http
