#pragma once
// A legend control for the tests of the curve commands: a set of selected
// curves and a focused one, linked to a curve graph while it lives, and the
// confirmation dialog answered from the test.

#include "XG_CurveDataGraph.h"
#include "XG_Graph_Curves.h"

#include "WI_Dialogs.h"

#include <QStringList>

#include <set>

class TTestLegendLink : public TCurveLegendLink
{
public:
    explicit TTestLegendLink(TWGraph_Curves& aGraph) : FGraph(aGraph) { FGraph.Add_LegendLink(this); }
    ~TTestLegendLink() override { FGraph.Remove_LegendLink(this); }

    int32_t Get_NumItems() const override
    {
        std::vector<TCurveDataBase*> all;
        FGraph.Get_AllCurves(all, false);
        return int32_t(all.size());
    }
    bool Get_Selected(const TCurveDataGraph* aCurve) const override { return Sel.count(aCurve) > 0; }
    void Set_Selected(TCurveDataGraph* aCurve, bool aValue) override
    {
        if (aValue) Sel.insert(aCurve);
        else Sel.erase(aCurve);
    }
    void SelectAll(bool aValue) override
    {
        Sel.clear();
        if (!aValue) return;
        std::vector<TCurveDataBase*> all;
        FGraph.Get_AllCurves(all, false);
        for (TCurveDataBase* c : all) Sel.insert(static_cast<TCurveDataGraph*>(c));
    }
    TCurveDataGraph* Get_FocusedCurve() const override { return Focused; }
    void Set_FocusedCurve(TCurveDataGraph* aCurve) override { Focused = aCurve; }
    void Redraw() override { ++Redraws; }
    void SortBySortingIndex() override { ++Sorts; }
    void Select(std::initializer_list<TCurveDataGraph*> aCurves)
    {
        Sel.clear();
        Sel.insert(aCurves.begin(), aCurves.end());
        Focused = aCurves.size() ? *aCurves.begin() : nullptr;
    }

    std::set<const TCurveDataGraph*> Sel;
    TCurveDataGraph* Focused = nullptr;
    int Redraws = 0, Sorts = 0;

private:
    TWGraph_Curves& FGraph;
};

/// Answers the delete confirmations with aAnswer and records their texts.
struct TConfirmRecorder
{
    explicit TConfirmRecorder(bool aAnswer)
    {
        TWIDialogHooks h;
        h.ConfirmDelete = [this, aAnswer](const QString& t) {
            Texts << t;
            return aAnswer;
        };
        SetWIDialogHooks(h);
    }
    ~TConfirmRecorder() { SetWIDialogHooks({}); }
    QStringList Texts;
};

/// Counts the events of a curve graph.
struct TCurveEventCounts
{
    explicit TCurveEventCounts(TWGraph_Curves& g)
    {
        g.FOnAfterPasteCurves = [this](void*) { ++Pasted; };
        g.FOnAfterDeleteCurves = [this](void*) { ++Deleted; };
        g.FOnAfterShowHideCurves = [this](void*) { ++ShownHidden; };
        g.FOnSelChangedCurves = [this](void*) { ++SelChanged; };
        g.FOnSetModified = [this](void*) { ++Modified; };
    }
    int Pasted = 0, Deleted = 0, ShownHidden = 0, SelChanged = 0, Modified = 0;
};
