// IoBench: a bench for the USB digital I/O boards, switching outputs and watching inputs.
#include "Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form1);
    vcl::Application->Run();
    return 0;
}
