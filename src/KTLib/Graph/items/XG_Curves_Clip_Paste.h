#pragma once

// Pasting curves: reading the image from the clipboard, asking the user for
// the ordinate and colour, renumbering and handing the curves to the graph.

#include "XG_Curves_Clip_Base.h"

#include <functional>

class TWGraph_Curves;

class TClipCurvesPaste : public TClipCurvesBase
{
public:
    /// Replaces the contents by the clipboard's curve image (rewound);
    /// false when the clipboard holds none. Data under the format that
    /// cannot be read raise "Incompatible copy/paste operation".
    bool ReadFromClipboard();
    /// True unless the image was made by a cut in this running program.
    bool MarkAsCopy() const;
};

/// The paste dialog for NumCurves curves: on OK the ordinate (olt_Left or
/// olt_Right) and the colour index (-1: the curves keep theirs). Installed
/// by the windows; without one the paste goes on unasked.
using TPasteCurvesDialog =
    std::function<bool(TWGraph_Curves& aGraph, int32_t NumCurves, int32_t& ColorIndex, TOrdiLocTypes& OrdiLoc)>;
void SetPasteCurvesDialog(TPasteCurvesDialog aDialog);
bool ShowPasteCurvesDialog(TWGraph_Curves& aGraph, int32_t NumCurves, int32_t& ColorIndex, TOrdiLocTypes& OrdiLoc);

/// Pastes curves into the graph: from aPaste (a drag's copies), else from
/// the clipboard. True when an image was found (then the curve graph, not
/// the core, handled the paste); aNumPasted gets the number of curves
/// added. With AskUser and curves of one ordinate the paste dialog asks
/// first (over gar_zRAxis it proposes the right ordinate); its Cancel
/// raises the silent EAbort. aPaste is cleared at the end, also on failure.
bool PasteClipCurves(TWGraph_Curves& aGraph, bool AskUser, TClipCurvesPaste* aPaste, TGraphAxisTypes aGraphAxisType,
                     int32_t* aNumPasted = nullptr);
