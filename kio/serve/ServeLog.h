// kio serve's log: one line each on standard output, beginning with the local time ("2026-12-16T09:30:05.123 ").
// With --quiet only errors are written.
#pragma once

#include <string>

namespace kio::serve {

class ServeLog {
public:
    explicit ServeLog(bool quiet) : FQuiet(quiet) {}

    // What happens in normal work: start, connections, writes, the watchdog.
    void Event(const std::string& text) const;
    // What went wrong; always written.
    void Error(const std::string& text) const;

private:
    bool FQuiet;
};

} // namespace kio::serve
