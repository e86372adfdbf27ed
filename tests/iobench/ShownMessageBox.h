#pragma once

#include <windows.h>

#include <string>

// What a message box of another process shows.
struct ShownMessageBox {
    std::string Caption;
    std::string Text;
    // The fraction of the icon's pixels in the red of the error icon; 0 without an icon.
    double IconRedShare = 0;
};
ShownMessageBox ReadMessageBox(HWND box);
