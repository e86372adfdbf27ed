// The signal history as text: the fields of an entry as the history window and the CSV file show them, and the whole
// history as a CSV file.
#pragma once

#include "board/History.h"

#include <windows.h>

#include <string>

namespace board {

// Time, signal, name, state and source of one entry:
//   a state   "2026-12-16T09:30:05.123", "out3", the name, "on" / "off" (outputs) or "high" / "low" (inputs),
//             "read" or "click";
//   a failed read     the time, "", "", "read failed (code 2)", "read";
//   a recovered read  the time, "", "", "read ok", "read".
// The name is as the bench holds it, in the system's ANSI code page.
struct HistoryFields {
    std::string Time;
    std::string Signal;
    std::string Name;
    std::string State;
    std::string Source;
};
HistoryFields FieldsOf(const HistoryEntry& entry);

// The header record of the CSV file: "time,signal,name,state,source".
extern const char* const HistoryCsvHeader;

// The whole history, oldest entry first, as the bytes of a CSV file: UTF-8 with a byte-order mark, the header record,
// then one record per entry, fields quoted as RFC 4180 asks, every record ending in CR LF. Names are converted from
// the code page `codePage` (by default the system's ANSI code page, in which the bench holds them).
std::string HistoryCsv(const SignalHistory& history, UINT codePage = CP_ACP);

// Writes HistoryCsv(history) to the file at `path` in one step: the file is replaced whole or, when that fails, left as
// it was, and nothing is left under another name. Raises BoardError "The history could not be saved to <path>: <the
// system's reason>".
void SaveHistoryCsv(const std::string& path, const SignalHistory& history);

} // namespace board
