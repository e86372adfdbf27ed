// IoBench: a bench for the USB digital I/O boards, switching outputs and watching inputs.
#include "Unit1.h"

#include "board/UsbLibrary.h"
#include "board/UsbLibraryProblem.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    vcl::Application->Initialize();
    // Before any window and before the names are read: without a usable library there is nothing to bench.
    if (std::optional<platform::LibraryProblem> problem = board::BindUsbLibrary()) {
        vcl::Application->MessageBox(board::UsbLibraryProblemText(*problem, "IoBench"), vcl::Application->Title,
                                     MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
        return board::UsbLibraryExitCode(problem->Fault);
    }
    vcl::Application->CreateForm(Form1);
    vcl::Application->Run();
    return 0;
}
