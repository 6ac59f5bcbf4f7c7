#pragma once

// The "Paste Curves" dialog: the ordinate the pasted curves go to and, for
// a single curve, its colour from the graph's colour table.

#include "W_ProcsWidgets.h"
#include "XG_Utils.h"

class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QListWidget;
class QRadioButton;
class TWGraph_Base;

class TForm_PasteCurves : public TForm_HelpBase
{
public:
    explicit TForm_PasteCurves(QWidget* aParent = nullptr);

    /// One curve: the colour list preselects aNextColorIndex mod 12 and is
    /// enabled; several: it shows "   Pasting multiple curves..." and stays
    /// disabled. Help is offered only while the graph allows dialogs.
    void SetParam(TWGraph_Base* aGraph, int32_t NumCurves, TOrdiLocTypes OrdiLoc, int32_t aNextColorIndex);
    /// -1 when the colour list is disabled or nothing is chosen.
    int32_t GetColorIndex() const;
    /// 0 (olt_Left) or 1 (olt_Right).
    TOrdiLocTypes Get_OrdiLoc() const;

    QFrame* Panel_Ctrls;
    QListWidget* ListBox_Color;
    QGroupBox* Radio_AssignTo;
    QRadioButton* Radio_Left;
    QRadioButton* Radio_Right;
    QDialogButtonBox* DialogButtons;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TWGraph_Base* FGraph = nullptr;
};

/// The dialog for the graph (placed at the mouse cursor when it lies over
/// the graph's window, else at the window's right edge); on OK the chosen
/// colour index (-1: none) and ordinate.
bool ShowPasteCurvesForm(TWGraph_Base& aGraph, int32_t NumCurves, int32_t aNextColorIndex, int32_t& ColorIndex,
                         TOrdiLocTypes& OrdiLoc);
