// The setup supporter's wording and sizes as plain functions over plain data: the help document, the support text,
// the captions and the help window's size on a given screen.
#pragma once

#include <string>

namespace setupctrls {

// What the help document says depends on.
struct THelpWording {
    std::string CompanyName;
    std::string CardName;
    bool Series = true;
    // Adds the note on setting the jumpers for each option group.
    bool MultiPort = false;
    // The application lists installed cards: adds the paragraph on the File-menu entry.
    bool CardListing = false;
};

// The help window's RTF document: title, the three circle colours, the popups, and the optional paragraphs.
std::string HelpDocument(const THelpWording& wording);

// The technical-support window's text; CR LF separates its two paragraphs.
std::string SupportText(const std::string& companyName, const std::string& callHow);

// The header label across the main window, for a card found (or not listed) and for none found.
std::string HeaderCaption(const std::string& cardName, bool series, bool cardFound);

// The File-menu entry that shows the installed-cards window, and that window's caption.
std::string CardListMenuCaption(const std::string& cardName);
std::string CardListCaption(const std::string& cardName);

struct TClientSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TClientSize& other) const { return Width == other.Width && Height == other.Height; }
};

// The help window's client size scaled for the screen: by the smaller of screen width / 800 and screen height /
// 450, never below 1; each side rounded to the nearest integer, halves to the even one.
TClientSize ScaledClientSize(TClientSize client, int screenWidth, int screenHeight);

} // namespace setupctrls
