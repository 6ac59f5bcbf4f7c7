#pragma once

// The document behind "Venue Contours" (whose window is the venue
// library's): what the window asks of the project, answered by the main
// program's document. GUI thread only.

#include "KP_Utils.h"
#include "KP_VenueContours_Form.h"

#include <QObject>

class TKPMain;

/// What "Venue Contours" asks of the document: its map parameters, the
/// mesh-size check, the edge length typed for the project, start and stop.
class TKPVenueContoursDocHost : public QObject, public TKPVenueContoursHost
{
public:
    explicit TKPVenueContoursDocHost(TKPMain& aMain) : FMain(aMain) {}
    const TKPContourParamRec& ContourParam() const override;
    bool HasVenue() const override;
    bool HasContourValues() const override;
    bool CheckMeshSize(double aEdgeLength) const override;
    double TypedEdgeLength() const override;
    void Set_TypedEdgeLength(double aEdgeLength) override;
    void Start(const TKPContourParamRec& aParam) override;
    void Stop() override;
    void TransparencyChange(double aAlpha) override;

private:
    TKPMain& FMain;
};
