/*
 * Each key press waits for the state it needs: Alt for the keyboard focus, the entry's letter for
 * an open menu.
 */
#include "MenuCommand.h"

#include "harness/KeyboardInput.h"
#include "harness/MessagePump.h"
#include "harness/WindowState.h"

bool ChooseMenuEntryByKeys(HWND window, char menuLetter, char entryLetter) {
    SetForegroundWindow(window);
    if (!harness::PumpUntil([window] { return harness::HasKeyboardFocus(window); }))
        return false;
    harness::PressKeys({VK_MENU, static_cast<WORD>(menuLetter)});
    if (!harness::PumpUntil([] { return harness::OpenMenu() != nullptr; }))
        return false;
    harness::PressKeys({static_cast<WORD>(entryLetter)});
    // The entry's effect is not checked; callers wait for the window it opens.
    return true;
}
