// Prints the <base>/state document that kio serve publishes for one read-back, for StateDocumentTest.py to compare
// with what kio get --json prints for the same board.
//
// StateDocumentPrinter DEVICE "FF FF 21 84" [INDEX=NAME]...
#include "kio/serve/mqtt/StateMessages.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    board::ReadBackBuffer bytes{};
    const std::string raw = argv[2];
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::strtoul(raw.substr(i * 3, 2).c_str(), nullptr, 16));
    board::SignalNameList names;
    for (int i = 3; i < argc; ++i) {
        const std::string entry = argv[i];
        const size_t equals = entry.find('=');
        names.at(static_cast<size_t>(std::stoi(entry.substr(0, equals)))) = entry.substr(equals + 1);
    }
    const std::string document = kio::serve::mqtt::StateDocumentMessage("korvel/printer-0", std::atoi(argv[1]),
                                                                        board::SignalStates(bytes), names)
                                     .Payload;
    std::printf("%s\n", document.c_str());
    return 0;
}
