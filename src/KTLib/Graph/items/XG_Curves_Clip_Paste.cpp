/*
 * Brings curves into a graph, from a paste object that a drag has filled or from the clipboard.
 * The curves are renumbered while the paste object still owns them and are then handed over under
 * the global lock. The ordinate question goes through a replaceable dialog function.
 */
#include "XG_Curves_Clip_Paste.h"

#include "XG_Graph_Curves.h"
#include "XG_ResStr.h"

#include "Platform/Clipboard.h"
#include "Platform/Exception.h"
#include "Platform/GlobalLock.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include <memory>

namespace {

TPasteCurvesDialog& PasteCurvesDialogHook()
{
    // Being local, the hook is constructed on first use, so a dialog can be installed even during
    // static initialisation.
    static TPasteCurvesDialog hook;
    return hook;
}

} // namespace

bool TClipCurvesPaste::ReadFromClipboard()
{
    Clear();
    QByteArray data;
    switch (ClipboardGetData(ClipFormatCurves, data)) {
    case crd_NoData: return false;
    case crd_Unreadable: throw Exception(ResStr(XGStr::SIncompatibleCopyPaste));
    case crd_Ok: break;
    }
    Set_Image(data);
    return true;
}

bool TClipCurvesPaste::MarkAsCopy() const
{
    // Both conditions must hold for a move: a cut with source ID 7 gives false in the program
    // whose ID is 7 and true in one whose ID is 9.
    return !(FIsCutOperation && FSourceApplication == ClipSourceApplicationID());
}

void SetPasteCurvesDialog(TPasteCurvesDialog aDialog) { PasteCurvesDialogHook() = std::move(aDialog); }

bool ShowPasteCurvesDialog(TWGraph_Curves& aGraph, int32_t NumCurves, int32_t& ColorIndex, TOrdiLocTypes& OrdiLoc)
{
    if (!PasteCurvesDialogHook()) return true;
    return PasteCurvesDialogHook()(aGraph, NumCurves, ColorIndex, OrdiLoc);
}

bool PasteClipCurves(TWGraph_Curves& aGraph, bool AskUser, TClipCurvesPaste* aPaste, TGraphAxisTypes aGraphAxisType,
                     int32_t* aNumPasted)
{
    if (aNumPasted) *aNumPasted = 0;
    std::unique_ptr<TClipCurvesPaste> own;
    TClipCurvesPaste* paste = aPaste;
    // Clears the caller's object on every way out, early returns and exceptions included. An
    // object made here is freed by its unique_ptr instead.
    struct TRelease
    {
        TClipCurvesPaste* Given;
        ~TRelease()
        {
            if (Given) Given->Clear();
        }
    } release{aPaste};
    if (!paste) {
        own = std::make_unique<TClipCurvesPaste>();
        if (!own->ReadFromClipboard()) return false;
        own->CurveStreamToCDs(aGraph);
        paste = own.get();
    }
    // Counted now because ClipCurvesToGraph empties the list.
    const int32_t n = paste->Get_NumCurves();
    if (n == 0) return true; // an image of no curves adds nothing and changes nothing
    const TClipCurveGraphPropsRec& P = paste->Get_GraphProps();
    int32_t colorIndex = -1;
    TOrdiLocTypes ordiLoc = olt_Both;
    if (P.HasValuesL || P.HasValuesR) {
        // An image with curves of both ordinates is not asked about: olt_Both stays, and each
        // curve keeps its side.
        if (AskUser && P.HasValuesL != P.HasValuesR) {
            ordiLoc = aGraphAxisType == gar_zRAxis ? olt_Right : olt_Left;
            if (!ShowPasteCurvesDialog(aGraph, n, colorIndex, ordiLoc)) throw EAbort();
        }
    }
    RenumberPastedCurves(aGraph, paste->MarkAsCopy(), colorIndex, paste->CDs());
    {
        TGlobalLockGuard lock;
        paste->ClipCurvesToGraph(aGraph, ordiLoc);
    }
    if (aNumPasted) *aNumPasted = n;
    return true;
}
