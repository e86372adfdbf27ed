// The signal history window: a tool window of the bench that lists its history, newest entry at the bottom, fed live.
// Closing it hides it.
#pragma once

#include "board/History.h"

#include "vcl/Forms.h"
#include "vcl/ListView.h"

#include <cstdint>

class THistoryForm : public vcl::TForm {
public:
    // `owner` is the bench, which keeps the history; the window belongs to the bench's window.
    THistoryForm(vcl::TComponent* owner, const board::SignalHistory& history);
    const char* ClassName() const override { return "THistoryForm"; }

    vcl::TListView* ListView1 = nullptr;

    // Shows the window in front with every entry, the newest in view.
    void ShowHistory();
    // The history got new entries: the list grows with them and, while its last row was in view, follows the newest.
    // A list scrolled away from the bottom keeps the entries in view where they are.
    void HistoryChanged();

    void ListView1Data(vcl::TObject* sender, vcl::TListItem& item);

protected:
    void CreateParams(vcl::TCreateParams& params) override;

private:
    void CreateComponents();
    const board::SignalHistory& FHistory;
    // The history's Dropped() when the list last showed it: more dropped since means the rows moved up.
    uint64_t FShownDropped = 0;
};
