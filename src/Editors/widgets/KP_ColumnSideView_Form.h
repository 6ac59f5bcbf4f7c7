#pragma once

// The right half of the column arrays' "Speaker" pages: the side view of
// the array over the venue's vertical cuts with its microphones and level
// contour, the level along it, the microphones' spectra and the quantity
// shown. The page that owns it hands it the working system and asks for a
// new calculation after each change.

#include "HW_Utils.h"
#include "Platform/List.h"
#include "W_Utils.h"

#include "HW_Rad.h"
#include "KP_Common.h"
#include "W_ProcsWidgets.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class TKPSystemBase;
class TKPVenue;
class TLynSPPointsPanel;
class TLynSideView_Contour;
class TWGraph_BaseWidget;
class TWGraph_Curves;
class TWGTreeview;
class TWStreamer;

class TColumnSideView : public QGroupBox
{
public:
    explicit TColumnSideView(QWidget* aParent);
    ~TColumnSideView() override;

    void Set_System(TKPSystemBase* aSystem, TKPVenue* aVenue);
    /// The cuts of the venue by the array's vertical coverage, the side
    /// view (keeping a range the user gave it), the level along it and the
    /// microphones' spectra.
    void Update_Calculation();
    /// The side view's and the level graph's blocks, the quantity shown,
    /// whether the contour and the spectra are shown, the spectrum graph's
    /// block and the microphones. A block without the microphones reads.
    void StreamWriter(TWStreamer& S);
    void StreamReader(TWStreamer& S);
    /// The microphones' positions from one unit system into another.
    void Convert_Units(TKPUnitTypes aToUnits, TKPUnitTypes aFromUnits);

    /// For the report: whether the microphones are shown, the quantity's
    /// text, and the side view (with the microphones), the level graph and
    /// the spectrum graph with their legends, each drawn inside its place.
    bool ShowSPPoints() const;
    QString SPTypeStr() const;
    void Print_SideView(const TIntRect& aGraphRect, int32_t aVoff, QPainter& aCanvas);
    void Print_SideViewSP(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff, int32_t aLineHeight,
                          QPainter& aCanvas);
    void Print_SideViewSPPoint(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                               int32_t aLineHeight, QPainter& aCanvas);

    TLynSideView_Contour* Get_SideView() const { return FSideView; }
    TWGraph_Curves* Get_Graph_SP() const { return FGraph_SP; }
    QComboBox* Get_Combo_SPType() const { return Combo_SPType; }
    TList& Get_VerticalIntersections() { return FCutList; }
    TLynSPPointsPanel* Get_Points() const { return FPoints; }
    /// A double click on the plot area of the level or the spectrum graph
    /// gives that graph its whole abscissa again.
    void Set_AutoRangeOnDoubleClick(bool aValue) { FAutoRangeOnDoubleClick = aValue; }
    QCheckBox* Get_Check_ShowContour() const { return Check_ShowContour; }
    TWGraph_BaseWidget* Get_SideViewWindow() const { return FSideViewWindow; }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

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
    TLynSPPointsPanel* FPoints = nullptr;
    QCheckBox* Check_ShowContour = nullptr;
    TWGTreeview* Legend_SP = nullptr;
    TWGraph_BaseWidget* FPlotWindow = nullptr;
    bool FAutoRangeOnDoubleClick = false;
};

/// What the Kd and Wxm column arrays' "Speaker" pages do alike: a double
/// click on the arrangement's picture opens the arrangement's picker, and
/// the page's block (version 1) holds only its side view's.
class TForm_ColumnArrayAcouBase : public TForm_HelpBaseT<QWidget>
{
public:
    using TForm_HelpBaseT<QWidget>::TForm_HelpBaseT;

    /// Opens the picker and applies its choice.
    virtual void Execute_Config() = 0;
    void DialogStreamWriter(TWStreamer& S);
    void DialogStreamReader(TWStreamer& S);
    TColumnSideView* Get_SideViewPanel() const { return FSideViewPanel; }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

    QLabel* Image_Config = nullptr;
    TColumnSideView* FSideViewPanel = nullptr;
};
