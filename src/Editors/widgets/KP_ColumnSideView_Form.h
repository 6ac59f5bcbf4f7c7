#pragma once

// The right half of the column arrays' "Speaker" pages: the side view of
// the array over the venue's vertical cuts, the level along it and the
// quantity shown. The page that owns it hands it the working system and
// asks for a new calculation after each change.

#include "HW_Utils.h"
#include "Platform/List.h"
#include "W_Utils.h"

#include "HW_Rad.h"

#include <QGroupBox>

class QComboBox;
class TKPSystemBase;
class TKPVenue;
class TLynSideView_Contour;
class TWGraph_BaseWidget;
class TWGraph_Curves;
class TWStreamer;

class TColumnSideView : public QGroupBox
{
public:
    explicit TColumnSideView(QWidget* aParent);
    ~TColumnSideView() override;

    void Set_System(TKPSystemBase* aSystem, TKPVenue* aVenue);
    /// The cuts of the venue by the array's vertical coverage, the side
    /// view and the level along it.
    void Update_Calculation();
    /// The side view's and the level graph's blocks and the quantity shown.
    void StreamWriter(TWStreamer& S);
    void StreamReader(TWStreamer& S);

    TLynSideView_Contour* Get_SideView() const { return FSideView; }
    TWGraph_Curves* Get_Graph_SP() const { return FGraph_SP; }
    QComboBox* Get_Combo_SPType() const { return Combo_SPType; }
    TList& Get_VerticalIntersections() { return FCutList; }

private:
    void Calc_VerticalIntersections();

    TKPSystemBase* FSystem = nullptr;
    TKPVenue* FVenue = nullptr;
    bool FIsInternal = false;
    TObjListOf<TLynVenueInterSectionVert> FCuts;
    TList FCutList;
    TLynSideView_Contour* FSideView = nullptr;
    TWGraph_BaseWidget* FSideViewWindow = nullptr;
    TWGraph_Curves* FGraph_SP = nullptr;
    QComboBox* Combo_SPType = nullptr;
};
