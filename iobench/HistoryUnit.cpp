#include "HistoryUnit.h"

#include "board/HistoryText.h"

#include <algorithm>

using namespace vcl;

THistoryForm::THistoryForm(TComponent* owner, const board::SignalHistory& history) : TForm(owner), FHistory(history) {
    LoadDesign([this] { CreateComponents(); }, [] {});
}

void THistoryForm::CreateComponents() {
    SetName("HistoryForm");
    SetBounds(0, 0, 560, 400);
    SetPosition(TPosition::poMainFormCenter);
    SetBorderStyle(TFormBorderStyle::bsSizeToolWin);
    SetCaption("Signal History");
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);

    ListView1 = new TListView(this);
    ListView1->SetName("ListView1");
    ListView1->SetParent(this);
    ListView1->SetAlign(TAlign::alClient);
    ListView1->SetRowSelect(true);
    ListView1->AddColumn("Time", 150);
    ListView1->AddColumn("Signal", 50);
    ListView1->AddColumn("Name", 130);
    ListView1->AddColumn("State", 130);
    ListView1->AddColumn("Source", 55);
    ListView1->OnData = [this](TObject* sender, TListItem& item) { ListView1Data(sender, item); };
}

void THistoryForm::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // Owned by the bench's window: above it, minimised and closed with it.
    if (auto* bench = dynamic_cast<TWinControl*>(Owner()))
        params.WndParent = bench->Handle();
}

void THistoryForm::ShowHistory() {
    // Brought to the end and laid out while still hidden, so that the first paint is already of the newest rows:
    // scrolling or laying out a shown list paints it once more.
    HandleNeeded();
    ListView1->SetItemCount(static_cast<int>(FHistory.Count()));
    if (FHistory.Dropped() != FShownDropped) {
        FShownDropped = FHistory.Dropped();
        ListView1->UpdateItems();
    }
    ListView1->ScrollToEnd();
    ListView1->LayOutBeforeShowing();
    Show();
}

void THistoryForm::HistoryChanged() {
    // A hidden list catches up when it is shown again.
    if (!Visible())
        return;
    const int count = static_cast<int>(FHistory.Count());
    const uint64_t dropped = FHistory.Dropped() - FShownDropped;
    if (count == ListView1->ItemCount() && dropped == 0)
        return;
    const bool follow = ListView1->LastRowVisible();
    const int top = ListView1->TopIndex();
    ListView1->SetItemCount(count);
    if (dropped > 0) {
        // The oldest entries went: every row moved up by that many.
        FShownDropped = FHistory.Dropped();
        ListView1->UpdateItems();
        if (!follow)
            ListView1->SetTopIndex(top - static_cast<int>(std::min<uint64_t>(dropped, static_cast<uint64_t>(top))));
    }
    if (follow)
        ListView1->ScrollToEnd();
}

void THistoryForm::ListView1Data(TObject*, TListItem& item) {
    if (item.Index < 0 || static_cast<size_t>(item.Index) >= FHistory.Count())
        return;
    const board::HistoryFields fields = board::FieldsOf(FHistory.At(static_cast<size_t>(item.Index)));
    item.Caption = fields.Time;
    item.SubItems = {fields.Signal, fields.Name, fields.State, fields.Source};
}
