/*
 * Turns the configuration text into a SimConfig, line by line. parseSimConfig cuts each line into
 * a keyword and an argument, handles the general keywords itself and passes the rest to
 * applyDeviceLine for the device opened by the last "device" line, so the order of lines matters.
 * The small parsers report failure through an empty optional, false or a reason text, and
 * parseSimConfig collects the reasons with their line numbers instead of stopping.
 */
#include "SimConfig.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace boardsim {

namespace {

std::string_view trimmed(std::string_view text) {
    // The cast is needed because isspace is undefined for negative char values, which bytes above
    // 0x7F can be.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Splits "keyword rest of line" at the first blank.
std::pair<std::string_view, std::string_view> splitKeyword(std::string_view line) {
    size_t blank = 0;
    while (blank < line.size() && !std::isspace(static_cast<unsigned char>(line[blank])))
        ++blank;
    return {line.substr(0, blank), trimmed(line.substr(blank))};
}

// Decimal, or hexadecimal with 0x; a leading zero does not mean octal. Any 32-bit pattern is allowed,
// written signed or unsigned.
std::optional<int32_t> parseNumber(std::string_view text) {
    // strtoull needs a terminating null, which a string_view does not promise, hence the copy.
    std::string digits(text);
    bool negative = !digits.empty() && digits[0] == '-';
    size_t start = negative ? 1 : 0;
    int base = 10;
    if (digits.compare(start, 2, "0x") == 0 || digits.compare(start, 2, "0X") == 0) {
        base = 16;
        start += 2;
    }
    // strtoull itself would skip blanks and accept a sign, so the first character must already be
    // a digit: "-+5" and a bare "0x" are refused here. A letter in a decimal number gets past this
    // check but stops strtoull early and is refused below.
    if (start >= digits.size() || !std::isxdigit(static_cast<unsigned char>(digits[start])))
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    unsigned long long magnitude = std::strtoull(digits.c_str() + start, &end, base);
    if (errno != 0 || *end != '\0' || magnitude > 0xFFFFFFFFull)
        return std::nullopt;
    uint32_t bits = static_cast<uint32_t>(magnitude);
    // Negating in unsigned arithmetic wraps without overflow: "-1" becomes 0xFFFFFFFF, the same
    // pattern as "4294967295", and both return -1.
    if (negative)
        bits = 0u - bits;
    return static_cast<int32_t>(bits);
}

std::optional<bool> parseSwitch(std::string_view text) {
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    return std::nullopt;
}

// A number, a switch or no argument at all, as the keyword takes it; false when the argument is not one.
bool takeNumber(std::string_view argument, int32_t& value) {
    const std::optional<int32_t> number = parseNumber(argument);
    if (number)
        value = *number;
    return number.has_value();
}

bool takeSwitch(std::string_view argument, bool& value) {
    const std::optional<bool> on = parseSwitch(argument);
    if (on)
        value = *on;
    return on.has_value();
}

// Applies a device's line; the reason when it cannot be understood, empty otherwise.
std::string applyDeviceLine(SimDevice& device, std::string_view keyword, std::string_view argument) {
    const std::string value = "\"" + std::string(argument) + "\"";
    if (keyword == "name") {
        device.name = std::string(argument);
    } else if (keyword == "product") {
        if (!takeNumber(argument, device.productId))
            return "product takes a number, not " + value;
    } else if (keyword == "namelength") {
        int32_t length = 0;
        if (!takeNumber(argument, length))
            return "namelength takes a number, not " + value;
        // Set only after the number parsed, so a refused line does not make the optional field
        // hold a value.
        device.reportedNameLength = length;
    } else if (keyword == "loopback") {
        if (!takeSwitch(argument, device.loopback))
            return "loopback takes on or off, not " + value;
    } else if (keyword == "inputs") {
        int32_t bits = 0;
        if (!takeNumber(argument, bits))
            return "inputs takes a number, not " + value;
        // Keeps the low 16 bits, one for each input: 0x1FFFF is stored as 0xFFFF. Fixed inputs
        // also end loopback, but a later "loopback on" for the same device turns it on again.
        device.fixedInputs = static_cast<uint16_t>(bits);
        device.loopback = false;
    } else if (keyword == "vanished") {
        if (!argument.empty())
            return "vanished takes nothing, not " + value;
        device.vanished = true;
    } else if (keyword == "fail") {
        if (argument == "query")
            device.failQuery = true;
        else if (argument == "readall")
            device.failReadAll = true;
        else if (argument == "write")
            device.failWrite = true;
        else
            return "fail takes query, readall or write, not " + value;
    } else {
        return "unknown keyword \"" + std::string(keyword) + "\"";
    }
    return std::string();
}

// Serves to choose the message for a line outside a device. A keyword added to applyDeviceLine
// belongs in this list too, or it would be called unknown there.
bool isDeviceKeyword(std::string_view keyword) {
    for (std::string_view known : {"name", "product", "namelength", "loopback", "inputs", "vanished", "fail"}) {
        if (keyword == known)
            return true;
    }
    return false;
}

} // namespace

SimConfig defaultSimConfig() {
    SimConfig config;
    SimDevice board;
    // Everything but the name keeps SimDevice's defaults, including the product identifier and
    // loopback.
    board.name = "USB-QUVO-16 (simulated)";
    config.devices[0] = board;
    return config;
}

SimConfig parseSimConfig(std::string_view text) {
    // Windows editors like to start a saved file with a UTF-8 byte order mark.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // The mark is not white space to trimmed, so left in place it would become part of the first
    // keyword or hide a leading '#'.
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
        text.remove_prefix(byteOrderMark.size());
    SimConfig config;
    SimDevice* current = nullptr;
    // The count advances in the loop header, so skipped blank and comment lines are still
    // numbered.
    for (int number = 1; !text.empty(); ++number) {
        size_t end = text.find('\n');
        // Without a final newline, end is npos and substr takes the rest of the text. Trimming
        // also removes the carriage return of a Windows line ending.
        std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;

        auto [keyword, argument] = splitKeyword(line);
        std::string problem;
        if (keyword == "device") {
            auto index = parseNumber(argument);
            // Cleared before the index is checked, so that lines after a refused device line are
            // reported rather than applied to the previous device.
            current = nullptr;
            if (index && *index >= 0 && *index < deviceSlots) {
                // A second line for the same index starts again from the defaults and drops what
                // the first section set.
                config.devices[*index] = SimDevice{};
                current = &*config.devices[*index];
            } else {
                problem = "device takes an index 0 to 31, not \"" + std::string(argument) + "\"";
            }
        } else if (keyword == "autoselect") {
            if (!takeSwitch(argument, config.autoSelect))
                problem = "autoselect takes on or off, not \"" + std::string(argument) + "\"";
        } else if (keyword == "state" || keyword == "calls") {
            // The argument is the whole rest of the line, so a path may contain blanks. These
            // general keywords leave the current device open, and its lines may continue after
            // them.
            if (argument.empty())
                problem = std::string(keyword) + " takes a path";
            else
                (keyword == "state" ? config.statePath : config.callLogPath) = std::string(argument);
        } else if (current) {
            problem = applyDeviceLine(*current, keyword, argument);
        } else if (isDeviceKeyword(keyword)) {
            problem = std::string(keyword) + " stands under no device line";
        } else {
            problem = "unknown keyword \"" + std::string(keyword) + "\"";
        }
        if (!problem.empty())
            config.problems.push_back("line " + std::to_string(number) + ": " + problem);
    }
    return config;
}

} // namespace boardsim
