/*
 * Turns text or key chords into INPUT records and injects them with SendInput. Text goes out
 * character by character, while a chord goes out as one batch; a short count from SendInput
 * throws.
 */
#include "harness/KeyboardInput.h"

#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace harness {

namespace {

INPUT KeyInput(WORD virtualKey, WORD character, bool up) {
    INPUT key{};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = virtualKey;
    key.ki.wScan = character;
    // 'A' comes as key 0 with character 0x41 and gets the Unicode flag; VK_TAB comes with
    // character 0 and stays a virtual key.
    key.ki.dwFlags = (character ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return key;
}

void Send(std::vector<INPUT> keys) {
    if (SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)) != keys.size())
        throw std::runtime_error("SendInput failed");
}

// One key pressed and released.
void SendPress(WORD virtualKey, WORD character) {
    Send({KeyInput(virtualKey, character, false), KeyInput(virtualKey, character, true)});
}

} // namespace

void TypeText(const std::string& text) {
    for (unsigned char c : text)
        SendPress(0, c);
}

void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys)
        inputs.push_back(KeyInput(key, 0, false));
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
        inputs.push_back(KeyInput(*it, 0, true));
    Send(std::move(inputs));
}

} // namespace harness
