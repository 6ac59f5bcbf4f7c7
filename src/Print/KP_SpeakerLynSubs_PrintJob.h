#pragma once

// The reports of the sub arrays made on their print windows: the flown or
// stacked sub array (side view and adjustments: "ARRAY DESIGN" and the
// delays as "SUB ARRAY") and the QRT sub cluster (the same with "CLUSTER
// DESIGN" and a mechanics page without rig angles).

#include "KP_SpeakerLyn_PrintJob.h"

class TKPSystemLynSubsPrintJob : public TKPSystemLynPrintJob
{
public:
    using TKPSystemLynPrintJob::TKPSystemLynPrintJob;
    const TIntRect& Get_RClusterDesign() const { return FRClusterDesign; }
    const TIntRect& Get_RSubsList() const { return FRSubsList; }

protected:
    void Draw_AdjustmentsPage(QPainter& aCanvas, const TIntRect& R) override;
    /// The heading and the first line of the design block.
    virtual void Get_Design(QString& aHeading, QString& aLabel, QString& aValue) const;
    bool HasMechSection() const override { return false; }

    TIntRect FRClusterDesign{}, FRSubsList{};
};

class TKPSystemQRTSubsPrintJob : public TKPSystemLynSubsPrintJob
{
public:
    using TKPSystemLynSubsPrintJob::TKPSystemLynSubsPrintJob;

protected:
    void Get_Design(QString& aHeading, QString& aLabel, QString& aValue) const override;
    bool HasMechSection() const override { return true; }
    int32_t MechFontReduction() const override { return 3; }
    bool MechRigAngles() const override { return false; }
    bool MechPictureWithAlarm() const override { return true; }
};
