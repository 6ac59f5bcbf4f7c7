/*
 * Turns a kind number and a prototype ID into a newly constructed system object. The ID is looked
 * up first, the kind then selects the constructor, and a checked cast makes sure that the
 * prototype has the class the constructor takes. The variant for stored data wraps the plain one
 * and turns an impossible kind or a failed cast into the broken-stream error, so that readers of
 * files meet one kind of failure for damaged data.
 */
#include "KP_Systems_Factory.h"

#include "KP_Database.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Prototype_Items.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_System_WxmArray.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_System_CombiArray.h"
#include "KP_System_KdArray.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_Prototype_Cluster.h"
#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "Systems_ResStr.h"
#include "W_Files.h"
#include "W_Strings.h"
#include "W_Utils.h"

namespace {

// A pointer dynamic_cast gives null on a class mismatch; the explicit throw turns that into
// EInvalidCast, which NewStoredSystemOfKind catches.
template <class TProto>
TProto* FactoryProto(TKPPrototype* aProto)
{
    auto* p = dynamic_cast<TProto*>(aProto);
    if (p == nullptr) throw EInvalidCast();
    return p;
}

} // namespace

std::unique_ptr<TKPSystemBase> NewSystemOfKind(uint32_t aSystemType, const QString& aIDStr,
                                               const TKPDataBase& aDataBase)
{
    TKPPrototype* proto = aDataBase.Get_ProtoType(aIDStr);
    if (proto == nullptr) {
        proto = aDataBase.Get_Prototype_Sim_Point();
        // The notice goes out before the simulation point is checked, so when that prototype is
        // missing too the caller gets both the notice and the exception.
        TKPSystemNotices::Tell(Format(ResStr(SysStr::SSystemNotSupported), {ResStr(SysStr::SUnknownPrototype)}));
        if (proto == nullptr) throw Exception(ResStr(SysStr::SSystemNotSupported));
        aSystemType = kps_SingleSpeaker;
    }
    switch (aSystemType) {
    case kps_LynArray: return std::make_unique<TKPSystemLynArray_Classic>(FactoryProto<TKPProtoLynArray>(proto));
    case kps_SingleSpeaker: return std::make_unique<TKPSystemSingleSpeaker>(FactoryProto<TKPProtoSpeaker>(proto));
    case kps_LynHorizArray: return std::make_unique<TKPSystemLynArray_Horiz>(FactoryProto<TKPProtoLynArray>(proto));
    case kps_LynSubArray:
        return std::make_unique<TKPSystemLynArraySubs_Classic>(FactoryProto<TKPProtoLynArray>(proto));
    case kps_WedgeArray: return std::make_unique<TKPSystemWedgeArray>(FactoryProto<TKPProtoSpeaker>(proto));
    case kps_LynSubHorizArray:
        return std::make_unique<TKPSystemLynArraySubs_Horiz>(FactoryProto<TKPProtoLynArray>(proto));
    case kps_WxmArray: return std::make_unique<TKPSystemWxmArray>(FactoryProto<TKPProtoWxmArray>(proto));
    case kps_CombiArray:
        return std::make_unique<TKPSystemCombiArray>(FactoryProto<TKPProtoCombiArray>(proto), &aDataBase);
    case kps_KdArray: return std::make_unique<TKPSystemKdArray>(FactoryProto<TKPProtoKdArray>(proto));
    case kps_QRTCluster: return std::make_unique<TKPSystemLynCluster_QRT>(FactoryProto<TKPProtoLynCluster>(proto));
    case kps_QRTClusterSubs:
        return std::make_unique<TKPSystemLynClusterSubs_QRT>(FactoryProto<TKPProtoLynCluster>(proto));
    case kps_CardioSub: return std::make_unique<TKPSystemCardioSub>(FactoryProto<TKPProtoCardioSub>(proto));
    default: break;
    }
    // Reached for a kind without a case above. Stored kinds do not get this far, because
    // NewStoredSystemOfKind tests the range first.
    throw EKTSystem(106);
}

std::unique_ptr<TKPSystemBase> NewStoredSystemOfKind(uint32_t aSystemType, const QString& aIDStr,
                                                     const TKPDataBase& aDataBase)
{
    // The kind is unsigned, so this one upper bound also catches a negative number from the
    // stream, which wraps to a huge value.
    if (aSystemType > kps_CardioSub) RaiseBrokenStream();
    try {
        // Just the failed cast is translated; other exceptions, such as the one for a missing
        // simulation point, pass through unchanged.
        return NewSystemOfKind(aSystemType, aIDStr, aDataBase);
    } catch (const EInvalidCast&) {
        RaiseBrokenStream();
    }
}
