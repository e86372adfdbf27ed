#include "StatusFile.h"

#include "kio/config/IniText.h"

#include "platform/FileReplacement.h"

#include <stdexcept>

namespace kio::service {

namespace {

// One line per field: line ends inside a sentence would start a new key.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

ServiceStatusRecord RecordOf(const config::IniText& text) {
    ServiceStatusRecord record;
    for (const config::IniEntry& entry : text.Entries) {
        if (entry.Key == "config")
            record.Config = entry.Value;
        else if (entry.Key == "faces")
            record.Faces = entry.Value;
        else if (entry.Key == "last-error")
            record.LastError = entry.Value;
    }
    return record;
}

} // namespace

std::string StatusFileText(const ServiceStatusRecord& record) {
    return "[status]\r\nconfig = " + OneLine(record.Config) + "\r\nfaces = " + OneLine(record.Faces) +
           "\r\nlast-error = " + OneLine(record.LastError) + "\r\n";
}

ServiceStatusRecord ParseStatusFile(const std::string& text) {
    try {
        return RecordOf(config::ParseIniText("status", text));
    } catch (const std::exception&) {
        // A file cut short or garbled says nothing: status shows what the service manager tells.
        return {};
    }
}

bool WriteStatusFile(const std::string& path, const ServiceStatusRecord& record) {
    return platform::ReplaceFileContent(path, StatusFileText(record)) == 0;
}

ServiceStatusRecord ReadStatusFile(const std::string& path) {
    try {
        return RecordOf(config::ReadIniFile(path));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace kio::service
