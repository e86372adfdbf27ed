// The system's rich-text view (RICHEDIT20A), which shows documents in Rich Text Format.
#pragma once

#include "StdCtrls.h"

#include <string>

namespace vcl {

// A memo of the system's rich-text class. ReadOnly, ScrollBars, WordWrap and the background colour work as for the
// memo; LoadRichText puts an RTF document in, interpreted. The font's colour is the view's default text colour: the
// colour of text that the document gives no colour of its own or the automatic one (colour index 0 included). The
// document outlives the window: it is kept when the window goes and put into the next one. A read-only view leaves
// Enter, Esc and Tab to its window, so that they reach the default and cancel buttons and move the focus.
class TRichEdit : public TMemo {
public:
    explicit TRichEdit(TComponent* owner);
    const char* ClassName() const override { return "TRichEdit"; }
    // Replaces the content with an RTF document, read from memory as RTF (not shown as plain text).
    void LoadRichText(const std::string& document);
    // The content as an RTF document.
    std::string RichText();
    void SetText(const std::string& value) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    void WndProc(TMessage& message) override;
    void ColorChanged() override;
    void FontChanged() override;

private:
    void ApplyDefaultTextColor();
    void ColorAutomaticText();
    void StreamIn(const std::string& document);
    std::string StreamOut();
    // The document while there is no window to hold it.
    std::string FPendingDocument;
    bool FDocumentPending = false;
};

} // namespace vcl
