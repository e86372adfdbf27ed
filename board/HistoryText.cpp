/*
 * Formats history entries as text fields and strings them together as a CSV file. FieldsOf does
 * the formatting for a single entry; HistoryCsv builds the whole file in memory from it, and
 * SaveHistoryCsv hands the finished bytes over in a single replacement.
 */
#include "board/HistoryText.h"

#include "board/BoardError.h"
#include "board/CodePages.h"
#include "board/CsvField.h"

#include "platform/FileReplacement.h"
#include "platform/SystemMessage.h"

namespace board {

const char* const HistoryCsvHeader = "time,signal,name,state,source";

namespace {
const char* const Utf8ByteOrderMark = "\xEF\xBB\xBF";
const char* const RecordEnd = "\r\n";

std::string StateText(const HistoryEntry& entry) {
    switch (entry.Event) {
    case HistoryEvent::State:
        return StateWord(entry.Signal.Kind, entry.Bit);
    case HistoryEvent::ReadFailed:
        return "read failed (code " + std::to_string(entry.Code) + ")";
    case HistoryEvent::ReadRecovered:
        return "read ok";
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return std::string();
}
} // namespace

HistoryFields FieldsOf(const HistoryEntry& entry) {
    HistoryFields fields;
    fields.Time = IsoLocalTime(FromLocalMilliseconds(entry.Time));
    // Other events leave both fields empty, yet the CSV record keeps its five columns: a recovered
    // read ends in ",,,read ok,read".
    if (entry.Event == HistoryEvent::State) {
        fields.Signal = SignalIdText(entry.Signal);
        fields.Name = entry.Name;
    }
    fields.State = StateText(entry);
    fields.Source = entry.Source == HistorySource::Click ? "click" : "read";
    return fields;
}

std::string HistoryCsv(const SignalHistory& history, UINT codePage) {
    // The mark tells readers such as spreadsheet programs that the file is UTF-8 and not in an
    // ANSI code page.
    std::string csv = Utf8ByteOrderMark;
    csv += HistoryCsvHeader;
    csv += RecordEnd;
    for (size_t i = 0; i < history.Count(); ++i) {
        const HistoryFields fields = FieldsOf(history.At(i));
        // Only the name can hold characters outside ASCII, so it alone is converted.
        csv += CsvRecord({fields.Time, fields.Signal, AnsiToUtf8(fields.Name, codePage), fields.State, fields.Source});
        csv += RecordEnd;
    }
    return csv;
}

void SaveHistoryCsv(const std::string& path, const SignalHistory& history) {
    // Zero means success; any other value is the system's error code, whose message ends the text
    // of the exception.
    if (const DWORD error = platform::ReplaceFileContent(path, HistoryCsv(history)))
        throw BoardError("The history could not be saved to " + path + ": " + platform::SystemMessage(error));
}

} // namespace board
