/*
 * Joins fields into one line with tabs between them, none at the ends; no fields give an empty
 * line.
 */
#include "TabFields.h"

namespace kio {

std::string TabLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from counting as
        // control characters.
        for (char c : fields[i])
            line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    return line;
}

} // namespace kio
