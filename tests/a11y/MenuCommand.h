#pragma once

#include <windows.h>

// Chooses a menu entry of another program's window from the keyboard, as a user does: Alt and the menu's letter,
// then the entry's letter. The window is brought to the foreground first. False when the window took no keyboard
// focus or no menu opened.
bool ChooseMenuEntryByKeys(HWND window, char menuLetter, char entryLetter);
