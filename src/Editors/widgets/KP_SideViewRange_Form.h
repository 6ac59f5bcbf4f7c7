#pragma once

// "Range": the horizontal extent of a side view typed as two numbers. A
// typed value applies a second after the last key, or at once when its edit
// is left; "Auto Range" gives the side view its own extent back and
// "Update Contour" computes the level map over what is shown.

#include "W_ProcsWidgets.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TLynSideView_Contour;

/// What the dialog changed in the side view.
enum class TSideViewRangeChange { Typed, Auto, Contour };

class TForm_SideViewRange : public TForm_HelpBase
{
public:
    explicit TForm_SideViewRange(QWidget* aOwner);

    /// The side view; aOnChanged runs after each change of its range or map.
    void Set_Param(TLynSideView_Contour* aGraph, std::function<void(TSideViewRangeChange)> aOnChanged);
    /// A pending typed value into the side view's range; unreadable text
    /// changes nothing.
    void Apply_Range();

    QLineEdit* Get_NEd_xMin() const { return NEd_xMin; }
    QLineEdit* Get_NEd_xMax() const { return NEd_xMax; }
    QTimer* Get_Timer_Edit() const { return Timer_Edit; }

private:
    void Show_Range();
    void NEd_Change(QLineEdit* aSender);

    TLynSideView_Contour* FGraph = nullptr;
    std::function<void(TSideViewRangeChange)> FOnChanged;
    bool FIsInternal = false;
    bool FApplying = false;
    QLineEdit* FChangeSender = nullptr;
    QLineEdit *NEd_xMin = nullptr, *NEd_xMax = nullptr;
    QLabel* Label_Units = nullptr;
    QLabel* Label_Error = nullptr;
    QPushButton *Button_AutoRange = nullptr, *Button_UpdateContour = nullptr;
    QTimer* Timer_Edit = nullptr;
};
