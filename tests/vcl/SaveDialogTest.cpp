// The Save dialog shown by Execute and answered as a user answers it: the path chosen, the extension added to a name
// typed without one, the kinds of file offered, and a cancel.
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

#include "harness/FileDialogAnswerer.h"
#include "harness/OwnedComponent.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

class SaveDialogTest : public testing::Test {
protected:
    void SetUp() override {
        form_->SetBounds(80, 80, 300, 200);
        form_->Show();
        dialog_->Title = "Save the Numbers";
        // Descriptions and patterns alternate, separated by bars, which makes two kinds of file
        // here.
        dialog_->Filter = "CSV files (*.csv)|*.csv|All files (*.*)|*.*";
        dialog_->DefaultExt = "csv";
        dialog_->InitialDir = folder_.Path();
        // This starting name is what a cancelled dialog must leave in place.
        dialog_->FileName = "numbers.csv";
    }

    // Declared first, so the folder is destroyed last, after the dialog and the form that work
    // with it.
    harness::TempFolder folder_{"sdl"};
    harness::Owned<TForm> form_{new TForm(nullptr)};
    harness::Owned<TSaveDialog> dialog_{new TSaveDialog(nullptr)};
};

TEST_F(SaveDialogTest, ThePathTypedIsTheFileNameAndANameWithoutExtensionGetsTheDefault) {
    struct Case {
        std::string typed;
        std::string chosen;
    };
    // Path() is joined directly to the names, so it has to end with a separator. "second" has no
    // extension and gains the ".csv" of DefaultExt, while "first.csv" stays as typed.
    const Case cases[] = {
        {folder_.Path() + "first.csv", folder_.Path() + "first.csv"},
        {folder_.Path() + "second", folder_.Path() + "second.csv"},
    };
    for (const Case& c : cases) {
        // The answerer must exist before Execute, which does not return until the dialog has been
        // closed.
        harness::FileDialogAnswerer answerer(c.typed);
        EXPECT_TRUE(dialog_->Execute()) << c.typed;
        EXPECT_EQ(dialog_->FileName, c.chosen);
        // A list with just this title shows that one dialog appeared and that it carried the Title
        // set in SetUp.
        EXPECT_EQ(answerer.Dialogs(), std::vector<std::string>{"Save the Numbers"});
    }
}

TEST_F(SaveDialogTest, CancelGivesFalseAndKeepsTheFileName) {
    harness::FileDialogAnswerer answerer("");
    EXPECT_FALSE(dialog_->Execute());
    EXPECT_EQ(dialog_->FileName, "numbers.csv");
    EXPECT_EQ(answerer.Dialogs().size(), 1u);
}

TEST_F(SaveDialogTest, AFileThatExistsIsChosenOnlyAfterTheUserIsAsked) {
    const std::string existing = folder_.Path() + "numbers.csv";
    // Makes an empty file and closes its handle at once, so the dialog finds an existing file that
    // nothing holds open.
    CloseHandle(CreateFileA(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    // Added to the options already set rather than replacing them. IDYES below is the answer to
    // the question this option brings up.
    dialog_->Options |= ofOverwritePrompt;
    harness::FileDialogAnswerer answerer(existing, IDYES);
    EXPECT_TRUE(dialog_->Execute());
    EXPECT_EQ(dialog_->FileName, existing);
    EXPECT_EQ(answerer.Prompts().size(), 1u) << "the question whether to replace it";
}

} // namespace
