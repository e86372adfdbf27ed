// Which radio panel a highlight circle shows: circles of one part may share a panel, no other circle may hold it.
#include "BoardHighlight.h"

#include "RadioPanel.h"

namespace setupctrls {

using namespace vcl;

void TBoardHighlight::SetRadioPanel(TRadioPanel* panel) {
    if (panel == FRadioPanel)
        return;
    if (!panel) {
        FRadioPanel = nullptr;
        return;
    }
    TWinControl* parent = Parent();
    auto circles = [parent, this] {
        std::vector<TBoardHighlight*> others;
        for (int i = 0; parent && i < parent->ControlCount(); ++i) {
            TControl* child = parent->Controls(i);
            if (child != this && child->ClassNameIs("TBoardHighlight"))
                others.push_back(static_cast<TBoardHighlight*>(child));
        }
        return others;
    };
    for (TBoardHighlight* other : circles()) {
        if (other->FRadioPanel != panel)
            continue;
        if (other->FTitle != FTitle || other->FHighlightType != FHighlightType) {
            if (parent->IsDesigning())
                Application->MessageBox(panel->Name() + " has already been assigned to " + other->Name() + ".",
                                        Application->Title, MB_OK | MB_ICONERROR);
            return;
        }
    }
    FRadioPanel = panel;
    if (!IsDesigning() || IsLoading())
        return;
    // In a designer the rest of the group may follow the new link, one question per circle.
    for (TBoardHighlight* other : circles()) {
        if (other->FTitle != FTitle || other->FHighlightType != FHighlightType || other->FRadioPanel == panel)
            continue;
        std::string question =
            Name() + "'s RadioPanel property changed. Synchronize linked component " + other->Name() + "?";
        if (Application->MessageBox(question, Application->Title, MB_YESNO | MB_ICONQUESTION) == IDYES)
            other->FRadioPanel = panel;
    }
}

} // namespace setupctrls
