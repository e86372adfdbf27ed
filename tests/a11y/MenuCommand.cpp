#include "MenuCommand.h"

#include "harness/KeyboardInput.h"
#include "harness/MessagePump.h"

void ChooseMenuEntryByKeys(HWND window, char menuLetter, char entryLetter) {
    SetForegroundWindow(window);
    harness::PumpMessages(200);
    harness::PressKeys({VK_MENU, static_cast<WORD>(menuLetter)});
    harness::PumpMessages(300);
    harness::PressKeys({static_cast<WORD>(entryLetter)});
}
