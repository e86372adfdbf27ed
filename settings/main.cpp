// Settings: the interactive setup guide for the USB isolated digital I/O board.
#include "template.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    vcl::Application->Initialize();
    vcl::Application->CreateForm(MainForm);
    vcl::Application->Run();
    return 0;
}
