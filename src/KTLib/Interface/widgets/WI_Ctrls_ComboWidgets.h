#pragma once

// The combo box of the library's choice lists: it shows a TKTComboItems
// (WI_Ctrls_Combo) and keeps it in step with the user's choice; each item,
// in the open list and in the closed box, is drawn by the family's draw
// routine.

#include "WI_Ctrls_Combo.h"

#include <QComboBox>

#include <functional>

class TKTCustomComboBox : public QComboBox
{
    Q_OBJECT

public:
    using TDrawItem = std::function<void(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas,
                                         const QRect& aRect, TComboItemDrawState aState)>;

    explicit TKTCustomComboBox(QWidget* owner = nullptr);

    /// The item list; every change of it shows at once.
    TKTComboItems& Items() { return FItems; }
    const TKTComboItems& Items() const { return FItems; }
    /// The family's draw routine (DrawBodeTypeComboItem, ...); without one
    /// the items are drawn as plain text.
    void Set_DrawItem(TDrawItem aDraw) { FDraw = std::move(aDraw); }
    const TDrawItem& Get_DrawItem() const { return FDraw; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void Mirror();

    TKTComboItems FItems;
    TDrawItem FDraw;
    bool FMirroring = false;
};
