#include "harness/KeyboardInput.h"

#include "harness/MessagePump.h"

#include <stdexcept>

namespace harness {

namespace {

// Long enough for the display server to turn the keystrokes into window messages on this machine.
constexpr unsigned KeysSettleMilliseconds = 50;

// One key pressed and released.
void SendPress(WORD virtualKey, WORD character) {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtualKey;
        key.ki.wScan = character;
        key.ki.dwFlags = character ? KEYEVENTF_UNICODE : 0;
    }
    keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    if (SendInput(2, keys, sizeof(INPUT)) != 2)
        throw std::runtime_error("SendInput failed");
}

} // namespace

void TypeText(const std::string& text) {
    for (unsigned char c : text)
        SendPress(0, c);
    PumpMessages(KeysSettleMilliseconds);
}

void PressKey(WORD virtualKey) {
    SendPress(virtualKey, 0);
    PumpMessages(KeysSettleMilliseconds);
}

} // namespace harness
