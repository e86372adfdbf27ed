/*
 * Counts failed logins per address in one map, where each record holds the times of recent
 * failures, oldest first, and the end of a lock-out. LockedFor only reads it; Failed adds to it
 * and Succeeded drops the address. The times passed in must come from one millisecond clock that
 * does not run backwards.
 */
#include "LoginThrottle.h"

namespace kio::serve::http {

uint64_t LoginThrottle::LockedFor(const std::string& address, uint64_t now) {
    const auto record = FRecords.find(address);
    if (record == FRecords.end() || record->second.LockedUntil <= now)
        return 0;
    return record->second.LockedUntil - now;
}

bool LoginThrottle::Failed(const std::string& address, uint64_t now) {
    if (FRecords.size() >= MostAddresses && !FRecords.count(address))
        Forget(now);
    Record& record = FRecords[address];
    // A failure at 1000 still counts at 60999 and is dropped at 61000.
    while (!record.Failures.empty() && record.Failures.front() + FailureWindowMilliseconds <= now)
        record.Failures.pop_front();
    record.Failures.push_back(now);
    if (record.Failures.size() < FailuresToLockOut)
        return false;
    // The count starts anew, so one more failure reported during the lock-out does not prolong it.
    record.Failures.clear();
    record.LockedUntil = now + LockOutMilliseconds;
    return true;
}

void LoginThrottle::Succeeded(const std::string& address) {
    FRecords.erase(address);
}

void LoginThrottle::Forget(uint64_t now) {
    for (auto record = FRecords.begin(); record != FRecords.end();) {
        const bool recent =
            !record->second.Failures.empty() && record->second.Failures.back() + FailureWindowMilliseconds > now;
        record = record->second.LockedUntil > now || recent ? std::next(record) : FRecords.erase(record);
    }
    // Still full: a flood from many addresses; the throttle starts afresh rather than grow without end.
    if (FRecords.size() >= MostAddresses)
        for (auto record = FRecords.begin(); record != FRecords.end();)
            record = record->second.LockedUntil > now ? std::next(record) : FRecords.erase(record);
}

} // namespace kio::serve::http
