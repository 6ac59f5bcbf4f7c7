#pragma once

// The "Marker" dialog of the contour graphs: a cross in the x-y plane or a
// level marker of the level legend, new or edited. The kind chosen for a new
// marker is offered again the next time, for the run of the program.

#include "W_ProcsWidgets.h"
#include "XG_Utils.h"

class QDialogButtonBox;
class QGroupBox;
class QRadioButton;
class TKTNEdit;
class TWGraph_Marker;

class TForm_MarkerContour : public TForm_HelpBase
{
public:
    explicit TForm_MarkerContour(QWidget* aParent = nullptr);

    /// Units and limits of the view for the three edits.
    void SetView(const TGraphViewRec& aGVR);
    /// The kind the dialog now stands for: a level marker when the type
    /// choice is shown with its second item, or hidden beside a shown level
    /// group; else a cross.
    TMarkerTypes ChosenKind() const;

    QDialogButtonBox* DialogButtons;
    QGroupBox* Radio_Type;
    QRadioButton* Radio_Cross;
    QRadioButton* Radio_Level;
    QGroupBox* Group_Cross;
    TKTNEdit* NEd_x;
    TKTNEdit* NEd_y;
    QGroupBox* Group_LevelLegend;
    TKTNEdit* NEd_z;

private:
    void Radio_Type_Click();
    void Button_OKClick();
};

/// A new marker. Without level legend in the view only the cross group is
/// shown. Edits of a kind the graph has none of yet show the range centres,
/// else they start empty. On OK the kind and Value ((x, y) of a cross,
/// (z, 0) of a level marker).
bool MarkerContourNew(TWGraph_Marker& aGraph, const TGraphViewRec& aGVR, int32_t aNumCrosses,
                      int32_t aNumLevelMarkers, TMarkerTypes& Kind, T2Vector& Value);
/// Edits a cross (mt_Cross) or a level marker (mt_LevelLegend).
bool MarkerContourEdit(TWGraph_Marker& aGraph, TMarkerTypes aKind, const TGraphViewRec& aGVR, T2Vector& Value);
