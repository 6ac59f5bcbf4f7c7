/*
 * Answers the contour window by forwarding its calls to the main program object and the venue,
 * keeping no state but the reference to that object. Two answers have logic of their own: the mesh
 * check adds up estimates per plane, and the typed edge length is translated between 0 in the
 * window and the standard length in the project.
 */
#include "KP_VenueContoursDocHost.h"

#include "KP_Common.h"
#include "KP_Main.h"
#include "KP_ToolWindows_ResStr.h"
#include "KP_Venue.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemBase.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QString>

#include <cstdint>

namespace {

/// A count with "," between its groups of three digits.
QString GroupedCount(int64_t aCount)
{
    QString digits = QString::number(aCount);
    // Works from the right so that earlier positions stay valid: 1234567 becomes 1234,567 and then
    // 1,234,567. Stopping at 0 avoids a leading comma for 123456.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

const TKPContourParamRec& TKPVenueContoursDocHost::ContourParam() const { return FMain.Get_ContourParam(); }

bool TKPVenueContoursDocHost::HasVenue() const { return FMain.Has_Venue(); }

bool TKPVenueContoursDocHost::HasContourValues() const { return FMain.Get_Venue().Has_ContourValues(); }

bool TKPVenueContoursDocHost::CheckMeshSize(double aEdgeLength) const
{
    // refused before anything is touched: the map shown stays
    const auto& items = FMain.Get_Venue().Get_VenueItems();
    int64_t n = 0;
    for (int32_t i = 0; i < items.Count(); ++i) {
        const int64_t m = items.Get(i)->Estimate_ContourMesh(aEdgeLength);
        // Stays at the largest value instead of overflowing, so a huge sum still fails the limit
        // below.
        n = m > INT64_MAX - n ? INT64_MAX : n + m;
    }
    if (n <= MaxContourMeshElements) return true;
    MsgDlgErrorFmt(ResStr(ToolWindowsStr::SContoursMeshTooFine),
                   {LengthToStr(aEdgeLength, true), GroupedCount(n), GroupedCount(MaxContourMeshElements)});
    return false;
}

double TKPVenueContoursDocHost::TypedEdgeLength() const
{
    const double typed = FMain.Get_ContourParamEx().EdgeLength;
    // A typed length equal to the standard one also reads as 0.
    return typed > 0 && typed != DefaultContourEdgeLength() ? typed : 0;
}

void TKPVenueContoursDocHost::Set_TypedEdgeLength(double aEdgeLength)
{
    // the project keeps the standard length when none was typed
    FMain.Get_ContourParamEx().EdgeLength = aEdgeLength > 0 ? aEdgeLength : DefaultContourEdgeLength();
}

void TKPVenueContoursDocHost::Start(const TKPContourParamRec& aParam) { FMain.Execute_VenueContour_Start(aParam); }

void TKPVenueContoursDocHost::Stop() { FMain.Execute_VenueContour_Stop(); }

void TKPVenueContoursDocHost::TransparencyChange(double aAlpha) { FMain.ContourTransparency_Change(aAlpha); }
