#pragma once

// The report of a vertical line array, made on its print window: the
// sections chosen in the print window, one page each in this order: the
// side view with the report blocks and the level (and point spectrum)
// graphs, the adjustments (speaker quantities and rig angles) and the
// mechanics (the rigging results, settings, rig angles and picture). The
// QRT cluster's report derives from it.

#include "KP_System_PrintJob.h"

class TKPPrintSystemForm;
class TChoiceItems;

class TKPSystemLynPrintJob : public TKPSystemPrintJob
{
public:
    explicit TKPSystemLynPrintJob(TKPPrintSystemForm& aForm);

    void Set_Range(bool aSideView, bool aAdjustments, bool aMech) override;
    int32_t Get_PageCount() const override;

    // the page's places, as laid out on the page drawn last
    const TIntRect& Get_R_SideView() const { return FR_SideView; }
    const TIntRect& Get_R_SPGraph() const { return FR_SPGraph; }
    const TIntRect& Get_R_SPPGraph() const { return FR_SPPGraph; }
    const TIntRect& Get_RRigAngles() const { return FRRigAngles; }
    /// The line height the rig angles or delays were written with last.
    int32_t Get_ListLineHeight() const { return FListLineHeight; }
    /// The mechanics page drawn last found an alarm in the second list.
    bool Get_MechAlarm() const { return FMechAlarm; }
    /// Where the mechanics page's picture went (empty: none).
    const TIntRect& Get_RMechPicture() const { return FRMechPicture; }
    /// The rig-angle lines the mechanics page wrote last.
    int32_t Get_MechRigAngleLines() const { return FMechRigAngleLines; }

protected:
    enum TSections : uint32_t { sec_SideView, sec_Adjustments, sec_Mech };

    void Draw_Page(QPainter& aCanvas, int32_t aPage, const TIntRect& R) override;
    /// The section of page aPage (from 1).
    TSections SectionOfPage(int32_t aPage) const;
    void Draw_SideViewPage(QPainter& aCanvas, const TIntRect& R);
    virtual void Draw_AdjustmentsPage(QPainter& aCanvas, const TIntRect& R);
    virtual void Draw_SpeakerQuantity(QPainter& aCanvas, const TIntRect& R);
    /// aHeading and the lines below aTop, 2 points smaller when they do not fit.
    void Draw_List(QPainter& aCanvas, const TIntRect& R, int32_t aTop, const QString& aHeading,
                   const QStringList& aLines, int32_t aTabs, TIntRect& aArea);
    void Draw_MechanicsPage(QPainter& aCanvas, const TIntRect& R);

    // what the members of the family print differently
    virtual int32_t RigAngleTabs() const { return 20; }
    virtual int32_t MechFontReduction() const { return 2; }
    virtual bool MechRigAngles() const { return true; }
    virtual bool MechPictureWithAlarm() const { return false; }
    virtual bool HasMechSection() const { return true; }

    TKPPrintSystemForm& FForm;
    bool FDoSideView = false, FDoAdjustments = false, FDoMech = false;
    TIntRect FR_SideView{}, FR_SPGraph{}, FR_SPPGraph{}, FRSPLeg{}, FRSPPLeg{};
    TIntRect FRNumSpeaker{}, FRRigAngles{}, FRMechPicture{};
    int32_t FListLineHeight = 0, FMechRigAngleLines = 0;
    bool FMechAlarm = false;
};

/// The QRT cluster: "SPEAKER and ARRAY QUANTITY" with the left, main and
/// right counts and the hang of the side arrays, rig angles at tab 12, the
/// mechanics 3 points smaller with its picture even with an alarm.
class TKPSystemLynQRTPrintJob : public TKPSystemLynPrintJob
{
public:
    using TKPSystemLynPrintJob::TKPSystemLynPrintJob;

protected:
    void Draw_SpeakerQuantity(QPainter& aCanvas, const TIntRect& R) override;
    int32_t RigAngleTabs() const override { return 12; }
    int32_t MechFontReduction() const override { return 3; }
    bool MechPictureWithAlarm() const override { return true; }
};
