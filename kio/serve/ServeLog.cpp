#include "ServeLog.h"

#include "kio/Console.h"

#include "board/LocalTime.h"

#include <windows.h>

namespace kio::serve {

namespace {

void WriteStamped(const std::string& text) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    StandardOutput().WriteLine(board::IsoLocalTime(now) + " " + text);
}

} // namespace

void ServeLog::Start(const std::string& text) const {
    WriteStamped(text);
}

void ServeLog::Event(const std::string& text) const {
    if (!FQuiet)
        WriteStamped(text);
}

void ServeLog::Error(const std::string& text) const {
    WriteStamped("error: " + text);
}

} // namespace kio::serve
