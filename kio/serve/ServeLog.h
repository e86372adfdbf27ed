// kio serve's log: one line each on standard output, beginning with the local time ("2026-12-16T09:30:05.123 ").
// With --quiet only the start line and errors are written.
#pragma once

#include <string>

namespace kio::serve {

class ServeLog {
public:
    explicit ServeLog(bool quiet) : FQuiet(quiet) {}

    // The start line, always written: with port 0 it is the only way to learn the port.
    void Start(const std::string& text) const;
    // What happens in normal work: connections, writes, the watchdog, the end.
    void Event(const std::string& text) const;
    // What went wrong; always written.
    void Error(const std::string& text) const;

private:
    bool FQuiet;
};

} // namespace kio::serve
