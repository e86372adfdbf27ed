// kio serve's log: one line each on standard output, beginning with the local time ("2026-12-16T09:30:05.123 ").
// With --quiet only the start line, warnings and errors are written. The service hands its own sink, which writes
// the same lines to its log file and the warnings and errors to the Event Log too.
#pragma once

#include <functional>
#include <string>

namespace kio::serve {

enum class LogLevel { Start, Event, Warning, Error };

// One stamped line and what it is; `text` is the line without the time (for the Event Log).
using LogSink = std::function<void(LogLevel level, const std::string& line, const std::string& text)>;

class ServeLog {
public:
    explicit ServeLog(bool quiet) : FQuiet(quiet) {}
    ServeLog(bool quiet, LogSink sink) : FQuiet(quiet), FSink(std::move(sink)) {}

    // The start line, always written: with port 0 it is the only way to learn the port.
    void Start(const std::string& text) const;
    // What happens in normal work: connections, writes, the watchdog, the end.
    void Event(const std::string& text) const;
    // What may not be safe ("kio: warning: ..." on standard error in a console); always written.
    void Warning(const std::string& text) const;
    // What went wrong; always written.
    void Error(const std::string& text) const;

private:
    void Write(LogLevel level, const std::string& text) const;

    bool FQuiet;
    LogSink FSink;
};

} // namespace kio::serve
