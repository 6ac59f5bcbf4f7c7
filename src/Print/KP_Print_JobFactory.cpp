/*
 * Chooses the report class for the system of a print window by the system's type. Some reports get
 * the whole window because they take texts, pictures or choices from it; the others get only the
 * system.
 */
#include "KP_Print_JobFactory.h"

#include "KP_DialogServices.h"
#include "KP_SpeakerCombi_PrintJob.h"
#include "KP_SpeakerKdArray_PrintJob.h"
#include "KP_SpeakerLynHoriz_PrintJob.h"
#include "KP_SpeakerLyn_PrintJob.h"
#include "KP_SpeakerLynSubsHoriz_PrintJob.h"
#include "KP_SpeakerLynSubs_PrintJob.h"
#include "KP_SpeakerSimple_PrintJob.h"
#include "KP_SpeakerWedge_PrintJob.h"
#include "KP_System_Base.h"

std::unique_ptr<TKPSystemPrintJob> Create_SystemPrintJob(TKPPrintSystemForm& aForm)
{
    TKPSystemBase& system = aForm.Get_System();
    // The caller owns the new job and has to test it for nil. The combination and horizontal sub
    // array jobs keep a reference to the window, which must therefore outlive them. A new
    // printable kind needs its own case here.
    switch (system.Get_SystemType()) {
    case kps_LynArray: return std::make_unique<TKPSystemLynPrintJob>(aForm);
    case kps_QRTCluster: return std::make_unique<TKPSystemLynQRTPrintJob>(aForm);
    case kps_LynHorizArray: return std::make_unique<TKPSystemLynHorizPrintJob>(system);
    case kps_CombiArray: return std::make_unique<TKPSystemCombiPrintJob>(aForm);
    case kps_SingleSpeaker: return std::make_unique<TKPSystemSpeakerSimplePrintJob>(system);
    case kps_KdArray: return std::make_unique<TKPSystemSpeakerKdArrayPrintJob>(system);
    case kps_WedgeArray: return std::make_unique<TKPSystemWedgePrintJob>(system);
    case kps_LynSubArray: return std::make_unique<TKPSystemLynSubsPrintJob>(aForm);
    case kps_LynSubHorizArray: return std::make_unique<TKPSystemLynSubsHorizPrintJob>(aForm);
    case kps_QRTClusterSubs: return std::make_unique<TKPSystemQRTSubsPrintJob>(aForm);
    default: return nullptr; // the Wxm column array and the cardio sub print no pages
    }
}
