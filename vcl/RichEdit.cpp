#include "RichEdit.h"

#include "SysUtils.h"

#include "platform/SafeLibraryLoad.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace vcl {

namespace {

// The system's rich-text library, loaded once from the system folder, never from a folder an attacker could write
// to. It registers the window class and stays loaded for the life of the process.
void LoadRichEditLibrary() {
    static HMODULE library = nullptr;
    if (library)
        return;
    library = platform::LoadSystemLibrary("riched20.dll");
    if (!library)
        RaiseLastOSError();
}

struct TReadCursor {
    const std::string* Data;
    size_t Position;
};

DWORD CALLBACK ReadDocument(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* cursor = reinterpret_cast<TReadCursor*>(cookie);
    size_t count = std::min(static_cast<size_t>(std::max<LONG>(size, 0)), cursor->Data->size() - cursor->Position);
    std::memcpy(buffer, cursor->Data->data() + cursor->Position, count);
    cursor->Position += count;
    *done = static_cast<LONG>(count);
    return 0;
}

DWORD CALLBACK WriteDocument(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer),
                                                   static_cast<size_t>(std::max<LONG>(size, 0)));
    *done = size;
    return 0;
}

// Halves a range until each part is of one colour; adds the parts of the automatic colour to runs, in order.
void FindAutomaticColor(HWND view, LONG from, LONG to, std::vector<CHARRANGE>& runs) {
    if (from >= to)
        return;
    CHARRANGE range{from, to};
    SendMessageA(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    SendMessageA(view, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    if (format.dwMask & CFM_COLOR) {
        if (!(format.dwEffects & CFE_AUTOCOLOR))
            return;
        if (!runs.empty() && runs.back().cpMax == from)
            runs.back().cpMax = to;
        else
            runs.push_back(range);
        return;
    }
    const LONG middle = from + (to - from) / 2;
    FindAutomaticColor(view, from, middle, runs);
    FindAutomaticColor(view, middle, to, runs);
}

} // namespace

TRichEdit::TRichEdit(TComponent* owner) : TMemo(owner) {}

void TRichEdit::CreateParams(TCreateParams& params) {
    LoadRichEditLibrary();
    TMemo::CreateParams(params);
    params.WinClassName = RICHEDIT_CLASSA;
    // The document, if one waits, goes in once the window exists.
    if (FDocumentPending)
        params.Caption.clear();
}

void TRichEdit::HandleCreated() {
    TMemo::HandleCreated();
    SendMessageA(FHandle, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    ApplyDefaultTextColor();
    if (FDocumentPending) {
        FDocumentPending = false;
        StreamIn(FPendingDocument);
        FPendingDocument.clear();
    }
}

void TRichEdit::ColorChanged() {
    if (FHandle)
        SendMessageA(FHandle, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    TMemo::ColorChanged();
}

void TRichEdit::FontChanged() {
    TMemo::FontChanged();
    ApplyDefaultTextColor();
}

// Set apart from the font: the view takes only face, size and style from WM_SETFONT.
void TRichEdit::ApplyDefaultTextColor() {
    if (!FHandle)
        return;
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = ColorToRGB(Font().Color());
    SendMessageA(FHandle, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}

void TRichEdit::LoadRichText(const std::string& document) {
    if (FHandle) {
        StreamIn(document);
        return;
    }
    FPendingDocument = document;
    FDocumentPending = true;
    FText.clear();
}

std::string TRichEdit::RichText() {
    return FHandle ? StreamOut() : FPendingDocument;
}

void TRichEdit::SetText(const std::string& value) {
    FDocumentPending = false;
    FPendingDocument.clear();
    TMemo::SetText(value);
}

void TRichEdit::StreamIn(const std::string& document) {
    // The view's own character format is used where the document sets none; the window's font was given to it when
    // it was made, so nothing falls back to the system's bold font.
    TReadCursor cursor{&document, 0};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&cursor), 0, &ReadDocument};
    SendMessageA(FHandle, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    if (stream.dwError != 0)
        throw Exception("The rich text could not be read (error " + IntToStr(stream.dwError) + ")");
    ColorAutomaticText();
}

// This system's view draws text of the automatic colour, which a document's colour index 0 gives too, in the
// system's window-text colour whatever the default format says; such text takes the default text colour instead.
void TRichEdit::ColorAutomaticText() {
    // In character positions: a paragraph ends in one.
    GETTEXTLENGTHEX count{GTL_PRECISE | GTL_NUMCHARS, CP_ACP};
    const auto length =
        static_cast<LONG>(SendMessageA(FHandle, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&count), 0));
    // The runs of automatic colour first (colouring one moves no text), without drawing the selections on the way.
    SendMessageA(FHandle, WM_SETREDRAW, FALSE, 0);
    std::vector<CHARRANGE> automatic;
    FindAutomaticColor(FHandle, 0, length, automatic);
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = ColorToRGB(Font().Color());
    for (CHARRANGE& run : automatic) {
        SendMessageA(FHandle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&run));
        SendMessageA(FHandle, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }
    CHARRANGE start{0, 0};
    SendMessageA(FHandle, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
    SendMessageA(FHandle, EM_SETMODIFY, FALSE, 0);
    SendMessageA(FHandle, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(FHandle, nullptr, TRUE);
}

std::string TRichEdit::StreamOut() {
    std::string document;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&document), 0, &WriteDocument};
    SendMessageA(FHandle, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    return document;
}

void TRichEdit::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_GETDLGCODE:
        TMemo::WndProc(message);
        if (ReadOnly())
            message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        return;
    case WM_DESTROY:
        // The document outlives the window.
        FPendingDocument = StreamOut();
        FDocumentPending = true;
        break;
    default:
        break;
    }
    TMemo::WndProc(message);
}

} // namespace vcl
