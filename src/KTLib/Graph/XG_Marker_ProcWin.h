#pragma once

// The processing window of a marker graph: a frequency window over the x
// axis with a lower bound, an upper bound or both, each a hard edge
// (Heaviside) or a raised-cosine taper (Hann) between an inner and an outer
// bound. The curve data weight their values by it (Calc_Window) and narrow
// their x range to it (Get_LowerBound, Get_UpperBound). The user shapes it by
// handles above the graph, the pools beside it, the arrow keys or a dialog.
//
// Not a graph item, but it follows the same selection scheme with pending
// marks per handle. Moves never raise: errors keep the bounds reached so far.

#include "XG_GraphItemBase.h"

#include <QPoint>
#include <QString>

class TGraphProcWin : public TObject
{
public:
    /// Inactive, not generally enabled; both sides Heaviside, low-pass side
    /// type, applied to the selected curves only.
    explicit TGraphProcWin(TWGraph_Base* aGraph);

    // ---- used by the curve data
    /// The weight at x (1 while inactive).
    double Calc_Window(double x) const;
    /// x := the lower edge (x10 of a Hann side, else x11) when active;
    /// whether the lower bound is in use (false and x untouched while inactive).
    bool Get_LowerBound(double& x) const;
    bool Get_UpperBound(double& x) const;
    bool GetOnlyPhase() const { return FParam.OnlyPhase; }

    // ---- used by the graph and the dialog
    bool Get_Active() const { return FParam.Active && GenerallyEnabled; }
    void Set_Active(bool aValue) { FParam.Active = aValue && GenerallyEnabled; }
    /// Active and a handle selected or marked 1.
    bool Get_Selected() const;
    QPoint Get_Position() const;
    bool IsUsed1() const { return FIsUsed1; }
    bool IsUsed2() const { return FIsUsed2; }
    bool Get_OnlyOnSelectedCurves() const;
    void Set_OnlyOnSelectedCurves(bool aValue) { FOnlyOnSelectedCurves = aValue; }
    const TGraphProcWinRec& Get_ParamRec() const { return FParam; }
    /// The whole record; OnlyPhase makes both sides Hann.
    void SetParamRec(const TGraphProcWinRec& aValue);
    void Set_OnlyPhase(bool aValue);
    TGraphProcWinCompTypes Get_ClickType() const { return FClickType; }
    TGraphProcWinCompSet Get_SelectedSet() const { return FSelectedSet; }
    bool ToBeDeleted() const { return FSignDeletion; }

    /// Store x10/x11 (x20/x21) and place their pixel points on the graph
    /// rectangle's top; a failure puts them on its top-left (top-right)
    /// corner and marks the side unused.
    void SetAbsc1(double xsub, double xmain);
    void SetAbsc2(double xsub, double xmain);
    void ResizeMarker();

    bool CheckForClick(QPoint aMousePos);
    bool MouseDownCheck(QPoint aMousePos, bool CtrlKey);
    /// After a mouse-down on a pool: switches its side on at the range edge
    /// (Hann with Ctrl); whether a side was switched on.
    bool EnableFromPoolClick(bool CtrlKey);
    void MouseUpSelect(bool HasMoved, QPoint aMousePos);
    bool SelectInRect(const TIntRect& R);
    bool DeSelectAll();
    void SetClickOffset(QPoint aMousePos);
    void Move_Mouse(QPoint aMousePos, bool aIsCtrlKey, bool aIsShiftKey);
    bool Move_Key(TDirTypes aDirType, bool aIsLargeStep);
    /// crGraphMoveProcWin1 for the lower handles and pool 1, ...2 for the upper.
    int32_t Get_CursorID() const;
    TIntRect Get_ClickRectPool1(bool ForClick) const;
    TIntRect Get_ClickRectPool2(bool ForClick) const;
    void Draw(QPainter& aCanvas, TPenMode aPenMode);
    void DrawExternal(QPainter& aCanvas);
    /// The read-out shown in the marker legend (empty unless selected).
    QString Create_Legend() const;

    /// Block version 3.
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);

    /// The owning graph allows the window at all.
    bool GenerallyEnabled = false;
    /// Calc_Window applies the hard edges too (0 outside, 0.5 on an edge).
    bool ApplyRectWin = false;

private:
    /// The handle box of a bound (Heaviside main boxes reach below the top for clicks).
    TIntRect HandleRect(TGraphProcWinCompTypes aComp, bool ForClick) const;
    bool SideHann(int aSide) const { return (aSide == 1 ? FParam.WinType1 : FParam.WinType2) == pwt_Cos; }
    void AdjustBounds(TGraphProcWinCompTypes Comp, double x);
    int32_t& DoSelectOf(TGraphProcWinCompTypes c);
    void ClearMarks() { FDoSelectM1 = FDoSelectS1 = FDoSelectM2 = FDoSelectS2 = 0; }

    TWGraph_Base* FGraph;
    T2Vector FOff{};
    QPoint FM1, FS1, FM2, FS2;
    bool FIsUsed1 = false, FIsUsed2 = false;
    TGraphProcWinCompTypes FClickType = gpwc_Main1;
    TGraphProcWinCompSet FSelectedSet;
    int32_t FDoSelectM1 = 0, FDoSelectS1 = 0, FDoSelectM2 = 0, FDoSelectS2 = 0;
    bool FSignDeletion = false;
    bool FOnlyOnSelectedCurves = true;
    TGraphProcWinRec FParam;
};

/// The bound order after a move of Comp to x: other selected handles move
/// along (by ratio on logarithmic axes), the partner on the same side is
/// pushed, the other side keeps a gap of PixGap pixels.
void AdjustProcWinBounds(TGraphProcWinCompTypes Comp, TGraphProcWinCompSet Selected, int32_t PixGap, double x,
                         const TGraphRangeRec& XRange, TGraphProcWinRec& Param);
