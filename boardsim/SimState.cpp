/*
 * Converts the latched output words to and from the state file's text. Parsing starts from all
 * outputs de-energized and overwrites only the slots named by well-formed lines.
 */
#include "SimState.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace boardsim {

OutputWords deEnergizedOutputs() {
    OutputWords outputs;
    outputs.fill(allBitsHigh);
    return outputs;
}

OutputWords parseStateText(std::string_view text) {
    OutputWords outputs = deEnergizedOutputs();
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        int index = -1;
        unsigned word = 0;
        char extra = 0;
        // The trailing %c catches leftovers: "outputs 3 0xFFF7" converts two fields and is taken,
        // while "outputs 3 0xFFF7 x" converts three and is skipped.
        if (std::sscanf(line.c_str(), " outputs %d %x %c", &index, &word, &extra) == 2 && index >= 0 &&
            index < deviceSlots && word <= allBitsHigh) {
            outputs[index] = static_cast<uint16_t>(word);
        }
    }
    return outputs;
}

std::string formatStateText(const OutputWords& outputs, const SimConfig& config) {
    std::string text;
    for (int index = 0; index < deviceSlots; ++index) {
        // Nothing is lost by leaving this slot out, because parsing gives an unlisted one the same
        // word.
        if (!config.devices[index] && outputs[index] == allBitsHigh)
            continue;
        char line[32];
        std::snprintf(line, sizeof line, "outputs %d 0x%04X\n", index, static_cast<unsigned>(outputs[index]));
        text += line;
    }
    return text;
}

} // namespace boardsim
