/*
 * Stamps each message with the local time and hands it to the sink, or to standard output when
 * there is none. Quiet is checked in Event alone, so the other three levels reach Write
 * regardless.
 */
#include "ServeLog.h"

#include "kio/Console.h"

#include "board/LocalTime.h"

#include <windows.h>

namespace kio::serve {

void ServeLog::Write(LogLevel level, const std::string& text) const {
    // Only a warning without a sink leaves by standard error, and unstamped; an error without a
    // sink goes to standard output with its time.
    if (!FSink && level == LogLevel::Warning) {
        StandardError().WriteLine("kio: warning: " + text);
        return;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    const std::string line = board::IsoLocalTime(now) + " " + prefix + text;
    if (FSink)
        FSink(level, line, text);
    else
        StandardOutput().WriteLine(line);
}

void ServeLog::Start(const std::string& text) const {
    Write(LogLevel::Start, text);
}

void ServeLog::Event(const std::string& text) const {
    if (!FQuiet)
        Write(LogLevel::Event, text);
}

void ServeLog::Warning(const std::string& text) const {
    Write(LogLevel::Warning, text);
}

void ServeLog::Error(const std::string& text) const {
    Write(LogLevel::Error, text);
}

} // namespace kio::serve
