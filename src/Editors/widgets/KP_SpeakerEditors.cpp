#include "KP_SpeakerEditors.h"

#include "KP_CardioSubMain_Form.h"
#include "KP_CombiMain_Form.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_KdArrayMain_Form.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_SingleSpeakerMain_Form.h"
#include "KP_SpeakerFanMain_Form.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_System_Base.h"
#include "KP_WxmArrayMain_Form.h"

std::unique_ptr<TForm_SpeakerBase> Create_SpeakerPageEditor(QWidget* aOwner, TKPSystemBase& aSystem,
                                                            bool aIsForPrinter)
{
    TKPPrototype* proto = aSystem.Get_Prototype_Base();
    switch (aSystem.Get_SystemType()) {
    case kps_LynHorizArray:
        if (auto* p = dynamic_cast<TKPProtoLynArray*>(proto))
            return std::make_unique<TForm_SpeakerLynHorizMain>(aOwner, p, aIsForPrinter);
        break;
    case kps_WedgeArray:
        if (auto* p = dynamic_cast<TKPProtoSpeaker*>(proto))
            return std::make_unique<TForm_SpeakerWedgeMain>(aOwner, p, aIsForPrinter);
        break;
    case kps_SingleSpeaker:
        if (auto* p = dynamic_cast<TKPProtoSpeaker*>(proto))
            return std::make_unique<TForm_SpeakerSingleSpeakerMain>(aOwner, p, aIsForPrinter);
        break;
    case kps_CardioSub:
        if (auto* p = dynamic_cast<TKPProtoCardioSub*>(proto))
            return std::make_unique<TForm_CardioSubMain>(aOwner, p, aIsForPrinter);
        break;
    case kps_KdArray:
        if (auto* p = dynamic_cast<TKPProtoKdArray*>(proto))
            return std::make_unique<TForm_KdArrayMain>(aOwner, p, aIsForPrinter);
        break;
    case kps_WxmArray:
        if (auto* p = dynamic_cast<TKPProtoWxmArray*>(proto))
            return std::make_unique<TForm_WxmArrayMain>(aOwner, p, aIsForPrinter);
        break;
    case kps_CombiArray:
        if (auto* p = dynamic_cast<TKPProtoCombiArray*>(proto))
            return std::make_unique<TForm_SpeakerCombiMain>(aOwner, p, aIsForPrinter);
        break;
    default:
        break;
    }
    return nullptr;
}
