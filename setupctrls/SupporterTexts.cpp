/*
 * Builds the supporter's wording and the help window's size from plain arguments, with no window
 * or shared state involved. The help document is assembled front to back as one RTF group, so each
 * optional paragraph has to close the groups it opens before the final brace. The caption
 * functions repeat phrases that the help text also uses, so the two have to be changed together.
 */
#include "SupporterTexts.h"

#include "BoardImage.h"

#include <algorithm>

namespace setupctrls {

namespace {
const char* const CRLF = "\r\n";
}

std::string HelpDocument(const THelpWording& wording) {
    const std::string& card = wording.CardName;
    std::string rtf;
    // The colour table starts without an empty entry, so \cf0 is the dark grey body text, \cf1
    // yellow, \cf2 blue and \cf3 red. The circle paragraphs below rely on this order.
    rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
           "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;"
           "\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0";
    rtf += CRLF;
    // The braces confine the bold to the title. The \fs24 that follows them stands outside, so it
    // takes the text from the title's 16 points down to 12 for the rest of the document.
    rtf += "{\\b ";
    rtf += wording.CompanyName + " " + card;
    if (wording.Series)
        rtf += " Series";
    rtf += " Settings Program}\\par\\par\\fs24";
    rtf += CRLF;
    rtf += "This program will help you configure the option jumpers and settings associated with this product. You "
           "should have the product in-hand when first using this program.\\par\\par";
    rtf += CRLF;
    rtf += "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches.\\par\\par";
    rtf += CRLF;
    rtf += "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard and optional "
           "features of the product family.\\par\\par";
    rtf += CRLF;
    rtf += "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require actually "
           "controlling the hardware device. Run this settings program again once the card is installed. ";
    rtf += "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, then perform the "
           "{\\cf3 calibration circles}.\\par\\par";
    rtf += CRLF;
    rtf += "Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, "
           "{\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. ";
    rtf += "You can have all or as many of these popups onscreen at the same time as you desire.\\par\\par";
    rtf += CRLF;
    if (wording.MultiPort) {
        // The first space after \emdash only ends the control word; the second is the one that
        // shows.
        rtf += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the configuration "
               "options for each port are handled identically; ";
        rtf += "this program only shows the setup once, but you need to perform this setup for each group of options "
               "on your device.\\par\\par";
        rtf += CRLF;
    }
    if (wording.CardListing) {
        // The quoted menu entry has to match what CardListMenuCaption returns, or the reader is
        // sent to an entry with another name.
        rtf += "To see a list of " + card + " cards installed, click \"Display " + card +
               " Cards Installed\" under the File menu.\\par\\par";
        rtf += CRLF;
    }
    rtf += "}";
    return rtf;
}

std::string SupportText(const std::string& companyName, const std::string& callHow) {
    return "There are several ways to get technical support. First and fastest is to skim the relevant sections of "
           "the manual. However, some questions require personal assistance, and " +
           companyName + " stands ready to provide that help. You can call us " + callHow +
           " for any of your product questions." + CRLF + CRLF +
           "In order to provide the best and fastest support possible, we ask that you be at your computer when you "
           "call, and have the " +
           companyName + " product manual and Software Master CD at hand.";
}

// For card "X" with series set, the results are "X Series Settings Program" and "No X Series Card
// Found"; without it, "X Settings Program" and "No X Found".
std::string HeaderCaption(const std::string& cardName, bool series, bool cardFound) {
    if (cardFound)
        return cardName + (series ? " Series" : "") + " Settings Program";
    return "No " + cardName + (series ? " Series Card" : "") + " Found";
}

std::string CardListMenuCaption(const std::string& cardName) {
    return "Display " + cardName + " Cards Installed";
}

std::string CardListCaption(const std::string& cardName) {
    return cardName + " Cards installed";
}

TClientSize ScaledClientSize(TClientSize client, int screenWidth, int screenHeight) {
    // A 1280 by 1024 screen gives 1.6 across and about 2.28 down, so 1.6 is used and a client 400
    // wide becomes 640. The smaller ratio keeps the enlarged window in proportion to the tighter
    // side.
    double scale = std::min(screenWidth / 800.0, screenHeight / 450.0);
    // A 640 by 480 screen gives 0.8, which is raised to 1, so the window keeps its designed size.
    if (scale < 1)
        scale = 1;
    return TClientSize{RoundHalfEven(client.Width * scale), RoundHalfEven(client.Height * scale)};
}

} // namespace setupctrls
