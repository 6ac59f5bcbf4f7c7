#pragma once

// The "Marker" dialog of the curve graphs: the abscissa of a new line
// marker, or of one being edited. OK closes it only on a valid number within
// the limits (the visible x range; -180 .. 180 on a lower-half polar graph).

#include "W_ProcsWidgets.h"
#include "XG_Utils.h"

class QDialog;
class QDialogButtonBox;
class QLabel;
class TKTNEdit;
class TWGraph_Marker;

class TForm_MarkerGraph : public TForm_HelpBase
{
public:
    explicit TForm_MarkerGraph(QWidget* aParent = nullptr);

    /// Unit and limits of the view.
    void SetView(const TGraphViewRec& aGVR);

    TKTNEdit* KTNEdit_x;
    QLabel* Label_x;
    QLabel* Label_Unit;
    QDialogButtonBox* DialogButtons;

private:
    void Button_OKClick();
};

/// A new marker: the edit proposes the centre of the visible x range, or
/// stays empty while the graph has no marker (aNumMarkers 0). On OK Value is
/// (x, 0) and the result true.
bool MarkerGraphNew(TWGraph_Marker& aGraph, const TGraphViewRec& aGVR, int32_t aNumMarkers, T2Vector& Value);
/// Edits Value.x; on OK Value is (x, 0).
bool MarkerGraphEdit(TWGraph_Marker& aGraph, const TGraphViewRec& aGVR, T2Vector& Value);

// ---- shared by the two marker dialogs
/// A marker value field: 3 decimals, +-1e15 until limited, logarithmic spin
/// down to 0.01, a blank is no number; its unit shows in aUnitLabel.
TKTNEdit* NewMarkerValueEdit(QWidget* aParent, const char* aName, QLabel* aUnitLabel);
/// The window a dialog of the graph belongs to (nil without one).
QWidget* MarkerFormOwner(TWGraph_Marker& aGraph);
/// Shows the dialog modally at the right edge of the graph's window; true on OK.
bool ExecMarkerForm(TWGraph_Marker& aGraph, QDialog& aForm);

/// Installs the marker dialogs as the marker graphs' new-marker and
/// edit-marker dialogs: this one for curve graphs, the contour graphs' own
/// (XG_Marker_Contour_Form) for contour graphs.
void InstallMarkerDialogs();
