// Comma-separated values as RFC 4180 writes them.
#pragma once

#include <string>
#include <vector>

namespace board {

// One field: as it is, or, when it holds a comma, a double quote, a carriage return or a line feed, in double quotes
// with each double quote inside doubled.
std::string CsvField(const std::string& text);

// The fields of one record, each as CsvField writes it, separated by commas; without the record's line end (CR LF).
std::string CsvRecord(const std::vector<std::string>& fields);

} // namespace board
