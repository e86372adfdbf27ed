/*
 * Starts the tour from the help window: the button's handler goes through the owner to the board
 * image, which receives the message.
 */
#include "SupporterForms.h"

#include "BoardImage.h"
#include "Messages.h"

namespace setupctrls {

using namespace vcl;

THelpForm::THelpForm(TComponent* owner) : TForm(owner) {}

void THelpForm::StartButtonClick(TObject*) {
    Hide();
    // An owner that is null or not a windowed control gives null here, and no tour starts.
    auto* mainWindow = dynamic_cast<TWinControl*>(Owner());
    if (!mainWindow)
        return;
    for (int i = 0; i < mainWindow->ControlCount(); ++i) {
        if (auto* image = dynamic_cast<TBoardImage*>(mainWindow->Controls(i))) {
            image->Perform(WM_STARTTOUR, 0, 0);
            return;
        }
    }
}

TTechForm::TTechForm(TComponent* owner) : TForm(owner) {}

TPCIForm::TPCIForm(TComponent* owner) : TForm(owner) {}

} // namespace setupctrls
