// The supporter's wording as plain functions: the help document for each combination of options, the support text,
// the header captions, the card list's captions and the help window's size on screens of several sizes.
#include "setupctrls/SupporterTexts.h"

#include <gtest/gtest.h>

#include <string>

using namespace setupctrls;

namespace {

// A document written out below one line per source line; the document ends each line with CR LF.
std::string WithCrLf(const std::string& lines) {
    std::string text;
    // Puts a CR before each LF, so the four characters of "a\nb\n" become the six of "a\r\nb\r\n".
    // The input must hold bare LFs: one that already has a CR would come out with two.
    for (char c : lines) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

// The expected documents are written out in full here, not joined from pieces, so this test also
// pins the order of the paragraphs and the exact spacing between control words and text. The
// joined test further down covers more combinations but shares its pieces between them.
TEST(HelpDocument, IsTheWholeDocumentForTheseOptions) {
    const struct {
        const char* name;
        // Filled by position: company, card, series, several option groups, card listing. The last
        // three are plain bools, so swapping two of them still compiles and only the expected text
        // shows the mistake.
        THelpWording wording;
        // Each raw string starts right after its opening parenthesis and stops right after the
        // closing brace, so a document has no leading line break and ends in "}" without a CR LF.
        std::string document;
    } cases[] = {
        {"the guide's own options: a series, several option groups, no card listing",
         {"Korvel", "USB-QUVO-16", true, true, false},
         WithCrLf(
             R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}}{\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;\red255\green64\blue64;}\viewkind4\uc1\pard\f0\fs32\cf0
{\b Korvel USB-QUVO-16 Series Settings Program}\par\par\fs24
This program will help you configure the option jumpers and settings associated with this product. You should have the product in-hand when first using this program.\par\par
{\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.\par\par
{\cf2\fs24\b Blue circles} are informational only. They provide information on standard and optional features of the product family.\par\par
{\cf3\fs24\b Red circles} handle calibration and types of configuration that require actually controlling the hardware device. Run this settings program again once the card is installed. Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then perform the {\cf3 calibration circles}.\par\par
Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, {\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. You can have all or as many of these popups onscreen at the same time as you desire.\par\par
{\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the configuration options for each port are handled identically; this program only shows the setup once, but you need to perform this setup for each group of options on your device.\par\par
})")},
        {"one card, no series, card listing",
         {"Korvel", "USB-QUVO16", false, false, true},
         WithCrLf(
             R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}}{\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;\red255\green64\blue64;}\viewkind4\uc1\pard\f0\fs32\cf0
{\b Korvel USB-QUVO16 Settings Program}\par\par\fs24
This program will help you configure the option jumpers and settings associated with this product. You should have the product in-hand when first using this program.\par\par
{\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.\par\par
{\cf2\fs24\b Blue circles} are informational only. They provide information on standard and optional features of the product family.\par\par
{\cf3\fs24\b Red circles} handle calibration and types of configuration that require actually controlling the hardware device. Run this settings program again once the card is installed. Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then perform the {\cf3 calibration circles}.\par\par
Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, {\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. You can have all or as many of these popups onscreen at the same time as you desire.\par\par
To see a list of USB-QUVO16 cards installed, click "Display USB-QUVO16 Cards Installed" under the File menu.\par\par
})")},
        {"another maker and card, every option",
         {"Acme Instruments", "PCI-RLY-8", true, true, true},
         WithCrLf(
             R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fswiss\fprq2\fcharset0 Verdana;}}{\colortbl\red64\green64\blue64;\red255\green255\blue64;\red64\green64\blue255;\red255\green64\blue64;}\viewkind4\uc1\pard\f0\fs32\cf0
{\b Acme Instruments PCI-RLY-8 Series Settings Program}\par\par\fs24
This program will help you configure the option jumpers and settings associated with this product. You should have the product in-hand when first using this program.\par\par
{\cf1\fs24\b Yellow circles} provide information on configuring jumpers and switches.\par\par
{\cf2\fs24\b Blue circles} are informational only. They provide information on standard and optional features of the product family.\par\par
{\cf3\fs24\b Red circles} handle calibration and types of configuration that require actually controlling the hardware device. Run this settings program again once the card is installed. Repeat the {\cf1 setup circles} (using the same settings) to configure this program, then perform the {\cf3 calibration circles}.\par\par
Mouse over the highlight circles to see configuration or information popups for {\cf1 setup}, {\cf2 features}, and {\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. You can have all or as many of these popups onscreen at the same time as you desire.\par\par
{\fs32\b Note:} Make sure to set the jumpers for each option group \emdash  the configuration options for each port are handled identically; this program only shows the setup once, but you need to perform this setup for each group of options on your device.\par\par
To see a list of PCI-RLY-8 cards installed, click "Display PCI-RLY-8 Cards Installed" under the File menu.\par\par
})")},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the case name tells which of these long
    // documents differed.
    for (const auto& c : cases)
        EXPECT_EQ(HelpDocument(c.wording), c.document) << c.name;
}

// The document's pieces, in order, for the combinations of options below.
const std::string Opening =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
    "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;"
    "\\red255\\green64\\blue64;}"
    "\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n{\\b ";
// Closes the bold group that Opening leaves open. Its leading space follows either the card name
// or " Series", so neither of those may end in a space. RTF counts font sizes in half points, so
// \fs24 takes the text from the title's 16 points down to 12.
const std::string TitleEnd = " Settings Program}\\par\\par\\fs24\r\n";
// The \cf numbers index the colour table in Opening, counted from 0. That table has no empty first
// entry, so \cf0 is the grey of the running text, and \cf1, \cf2 and \cf3 are yellow, blue and
// red; adding or moving a colour there shifts them all. The groups opened here are closed here, so
// the text after it is back in the outer group's formatting.
const std::string Body =
    "This program will help you configure the option jumpers and settings associated with this product. You should "
    "have the product in-hand when first using this program.\\par\\par\r\n"
    "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches.\\par\\par\r\n"
    "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard and optional features "
    "of the product family.\\par\\par\r\n"
    "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require actually controlling the "
    "hardware device. Run this settings program again once the card is installed. "
    "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, then perform the "
    "{\\cf3 calibration circles}.\\par\\par\r\n"
    "Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, {\\cf2 features}, "
    "and {\\cf3 calibration}. Click a highlight circle to make its popup remain on-screen. "
    "You can have all or as many of these popups onscreen at the same time as you desire.\\par\\par\r\n";
// Of the two spaces after \emdash the first only ends the control word and is swallowed by an RTF
// reader; the second is the one that shows. Dropping one would join the dash to the next word.
const std::string Note =
    "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the configuration options for each "
    "port are handled identically; this program only shows the setup once, but you need to perform this setup for each "
    "group of options on your device.\\par\\par\r\n";
// The quoted menu entry has to read like CardListMenuCaption's result, capital "Installed"
// included, since it tells the user what to look for under the File menu. The card name goes in
// twice, and the paragraph follows the Note when both are present.
std::string CardListParagraph(const std::string& card) {
    return "To see a list of " + card + " cards installed, click \"Display " + card +
           " Cards Installed\" under the File menu.\\par\\par\r\n";
}

// Crosses five titles with four option pairs, giving twenty documents. An option that leaked into
// another paragraph, or a name tied to one particular card, would break some of them even if the
// three full documents above still matched.
TEST(HelpDocument, JoinsItsPiecesForEachCardNameSeriesAndOptionIndependently) {
    const struct {
        const char* company;
        const char* card;
        bool series;
    } titles[] = {
        {"Korvel", "USB-QUVO-16", true}, {"Korvel", "USB-QUVO-16", false},        {"Korvel", "USB-QUVO16", true},
        {"Korvel", "USB-QUVO16", false}, {"Acme Instruments", "PCI-RLY-8", true},
    };
    // All four combinations of the two flags, so each optional paragraph is tested alone, with the
    // other and absent.
    const struct {
        bool multiPort;
        bool cardListing;
    } options[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& t : titles) {
        for (const auto& o : options) {
            // Names the combination in the failure message, because the compared strings are long
            // and mostly alike.
            SCOPED_TRACE(testing::Message() << t.company << " " << t.card << ", Series " << t.series << ", MultiPort "
                                            << o.multiPort << ", card listing " << o.cardListing);
            // The sum starts with a std::string, which is what lets the plain C strings after it
            // be joined with +. The final "}" closes the group that Opening begins with; the
            // title's bold group has already been closed by TitleEnd. With both options off, Body
            // is followed directly by that brace.
            const std::string expected = Opening + t.company + " " + t.card + (t.series ? " Series" : "") + TitleEnd +
                                         Body + (o.multiPort ? Note : "") +
                                         (o.cardListing ? CardListParagraph(t.card) : "") + "}";
            EXPECT_EQ(HelpDocument(THelpWording{t.company, t.card, t.series, o.multiPort, o.cardListing}), expected);
        }
    }
}

TEST(HelpDocument, IsOneBalancedGroup) {
    // Every option is on, so the walk below passes through each optional paragraph as well as the
    // fixed text.
    THelpWording wording{"Korvel", "USB-QUVO-16", true, true, true};
    std::string document = HelpDocument(wording);
    // Counts raw braces, which works because neither the wording nor the names contain an escaped
    // brace; a name with \{ in it would upset the count.
    int depth = 0;
    for (size_t i = 0; i < document.size(); ++i) {
        if (document[i] == '{')
            ++depth;
        else if (document[i] == '}')
            --depth;
        // Before the last character the outer group must still be open, so the depth may not fall
        // below 1; at the last one it may reach 0. This also fails at index 0 if the document does
        // not begin with "{". ASSERT stops at the first bad position, as every later one would
        // fail too.
        ASSERT_GE(depth, i + 1 < document.size() ? 1 : 0) << "closed early at " << i;
    }
    // Together with the check in the loop this means that the last character is the brace closing
    // the outer group.
    EXPECT_EQ(depth, 0);
}

// The call text is set between "You can call us " and " for any of your product questions", so it
// brings its own preposition: "between 8 am and 5 pm" in one case, "on weekdays at" in the other.
// The second company shows that both places take the name passed in.
TEST(SupportText, NamesTheCompanyTwiceAndHowToCall) {
    const struct {
        const char* company;
        const char* callHow;
        const char* text;
    } cases[] = {
        {"Korvel", "between 8 am and 5 pm Pacific Time at 1-800-555-0147",
         "There are several ways to get technical support. First and fastest is to skim the relevant sections of the "
         "manual. However, some questions require personal assistance, and Korvel stands ready to provide that help. "
         "You can call us between 8 am and 5 pm Pacific Time at 1-800-555-0147 for any of your product questions."
         "\r\n\r\nIn order to provide the best and fastest support possible, we ask that you be at your computer when "
         "you call, and have the Korvel product manual and Software Master CD at hand."},
        {"Acme Instruments", "on weekdays at +44 20 7946 0018",
         "There are several ways to get technical support. First and fastest is to skim the relevant sections of the "
         "manual. However, some questions require personal assistance, and Acme Instruments stands ready to provide "
         "that help. You can call us on weekdays at +44 20 7946 0018 for any of your product questions.\r\n\r\nIn "
         "order to provide the best and fastest support possible, we ask that you be at your computer when you call, "
         "and have the Acme Instruments product manual and Software Master CD at hand."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SupportText(c.company, c.callHow), c.text) << c.company;
}

// The series flag does more than add a word when nothing is found: with it the caption says
// "Series Card Found", without it just "Found". That is why all four combinations are listed and
// the not-found captions cannot be derived from each other by dropping " Series".
TEST(HeaderCaption, SaysWhetherACardWasFound) {
    const struct {
        bool series;
        bool found;
        const char* expected;
    } cases[] = {
        {true, true, "USB-QUVO-16 Series Settings Program"},
        {false, true, "USB-QUVO-16 Settings Program"},
        {true, false, "No USB-QUVO-16 Series Card Found"},
        {false, false, "No USB-QUVO-16 Found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeaderCaption("USB-QUVO-16", c.series, c.found), c.expected)
            << "series " << c.series << ", found " << c.found;
}

// The capital in "Installed" belongs to the menu entry only. The help document quotes that entry,
// so changing its case means changing the paragraph there too.
TEST(CardListCaptions, MenuEntryAndWindowDifferInTheCaseOfInstalled) {
    EXPECT_EQ(CardListMenuCaption("USB-QUVO-16"), "Display USB-QUVO-16 Cards Installed");
    EXPECT_EQ(CardListCaption("USB-QUVO-16"), "USB-QUVO-16 Cards installed");
}

// The expected sizes fit a scale s that is the smaller of width / 800 and height / 450, raised to
// 1 if below. For 1600 x 450 that is the smaller of 2 and 1, and for 1920 x 1080 both give 2.4.
// Both sides use the same s, and each is rounded on its own.
TEST(ScaledClientSize, GrowsWithTheScreenButNeverShrinks) {
    const struct {
        int screenWidth, screenHeight;
        TClientSize expected;
    } cases[] = {
        {800, 600, {305, 138}},   // s = 1
        {640, 480, {305, 138}},   // s would be 0.8: never below 1
        {1600, 450, {305, 138}},  // the height limits: s = 1
        {1024, 768, {390, 177}},  // s = 1.28: 390.4 and 176.64
        {1920, 1080, {732, 331}}, // s = 2.4: 732 and 331.2
        {1280, 1024, {488, 221}}, // s = 1.6: 488 and 220.8
        {1000, 1000, {381, 172}}, // s = 1.25: 381.25 and 172.5, the half to the even neighbour
        {1400, 1050, {534, 242}}, // s = 1.75: 533.75 and 241.5, the half to the even neighbour
    };
    // The two cases ending in a half are needed together: rounding halves up would turn 172.5 into
    // 173, and rounding them down would turn 241.5 into 241, so only rounding to even satisfies
    // both.
    for (const auto& c : cases)
        EXPECT_EQ(ScaledClientSize(TClientSize{305, 138}, c.screenWidth, c.screenHeight), c.expected)
            << c.screenWidth << " x " << c.screenHeight;
}

} // namespace
