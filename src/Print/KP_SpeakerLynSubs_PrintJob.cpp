/*
 * Prints the adjustments page of sub arrays and QRT sub clusters. Draw_AdjustmentsPage writes a
 * design block and then the delays as a list, and both classes share it. Only the heading and the
 * first line differ, and these come from the virtual Get_Design.
 */
#include "KP_SpeakerLynSubs_PrintJob.h"

#include "Print_ResStr.h"

#include "HW_Utils.h"
#include "KP_Common.h"
#include "KP_DialogServices.h"
#include "KP_Print_Utils.h"
#include "KP_System_LynArraySubs_Base.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "W_Strings.h"

void TKPSystemLynSubsPrintJob::Get_Design(QString& aHeading, QString& aLabel, QString& aValue) const
{
    aHeading = ResStr(PrintStr::SArrayDesign);
    aLabel = ResStr(PrintStr::SRadiationType);
    const auto* subs = dynamic_cast<const TKPSystemLynArraySubs_Classic*>(&FSystem);
    // A system of another class leaves the value empty, while heading and label are still printed.
    aValue = subs != nullptr ? ResStr(RadiationTypeStrs[subs->Get_RadiationType()]) : QString();
}

void TKPSystemQRTSubsPrintJob::Get_Design(QString& aHeading, QString& aLabel, QString& aValue) const
{
    aHeading = ResStr(PrintStr::SClusterDesign);
    aLabel = ResStr(PrintStr::SClusterType);
    const auto* cluster = dynamic_cast<const TKPSystemLynClusterSubs_QRT*>(&FSystem);
    aValue = cluster != nullptr ? ResStr(QRTClusterSubsTypeCaptions[cluster->Get_ClusterSubsType()]) : QString();
}

void TKPSystemLynSubsPrintJob::Draw_AdjustmentsPage(QPainter& aCanvas, const TIntRect& R)
{
    const int32_t LH = FLineHeight;
    // Here q is itself a position on the page: with edges at 200 and 2000 the four columns stand
    // at 200, 550, 1100 and 1650.
    const int32_t q = (R.Left + R.Right) / 4;
    QString heading, label, value;
    Get_Design(heading, label, value);
    // the steering of the array (of a cluster: of its main column)
    const TKPSystemLynArraySubs_Base* subs = dynamic_cast<const TKPSystemLynArraySubs_Base*>(&FSystem);
    // A cluster is asked for its main column, whose values then stand for the whole cluster. When
    // no sub array is found, the labels below stand without values.
    if (auto* cluster = dynamic_cast<const TKPSystemLynClusterSubs_QRT*>(&FSystem)) subs = cluster->Get_SubsMain();
    FRClusterDesign = R;
    FRClusterDesign.Top = FRTop.Bottom + 2 * LH;
    int32_t y = FRClusterDesign.Top;
    PrintTextOut(aCanvas, R.Left, y, StripLabelStr(heading));
    y += LH;
    PrintTextOut(aCanvas, R.Left, y, StripLabelStr(label));
    PrintTextOut(aCanvas, q, y, StripLabelStr(value));
    y += LH;
    PrintTextOut(aCanvas, R.Left, y, ResStr(PrintStr::SSteeringGroup));
    PrintTextOut(aCanvas, 2 * q, y, ResStr(PrintStr::SQuantityOfSpeakers));
    if (subs != nullptr) {
        PrintTextOut(aCanvas, q, y, ResStr(SteeringGroupTypeCaptions[subs->Get_SteeringGroupType()]));
        PrintTextOut(aCanvas, 3 * q, y, QString::number(subs->Get_NumSpeakers()));
    }
    y += LH;
    PrintTextOut(aCanvas, R.Left, y, ResStr(PrintStr::SSteeringAngle));
    if (subs != nullptr) PrintTextOut(aCanvas, q, y, StripLabelStr(AngleToStr(subs->Get_SteeringAngle())));
    y += LH;
    // The design block closes before the gap of two lines; Draw_List starts below it and fills
    // FRSubsList.
    FRClusterDesign.Bottom = y;
    QStringList lines;
    FForm.Print_Delays(lines);
    Draw_List(aCanvas, R, y + 2 * LH, ResStr(PrintStr::SSubArray), lines, 20, FRSubsList);
}
