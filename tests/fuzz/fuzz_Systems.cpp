// Fuzz target of the systems' blocks in the project stream; the first byte
// picks the reader: 0 the classic rigging record, 1 the QRT rigging record,
// 2 the retired list of old array blocks, 3 the zones, 4 a system's base
// block, 5 an array cabinet (without a product, so linking always fails
// after the block is read), 6 (and every value of 0-19 not listed) a classic
// line array of the catalogue's product (whose cabinets must stay linked
// whatever the read did). The others read a system of the catalogue, set it
// up and evaluate it: 7 a single speaker (the second byte picks the
// product: a standard, coverage, Kd, coax or Wxm unit), 8 a wedge array of
// the catalogue's monitor, 9 a horizontal line array, 10 a combination (the
// second byte picks the product: eTq, HP or VP, flown or stacked), 11 a Kd
// array, 12 a Wxm column array, 13 a classic sub array, 14 a horizontal sub
// array, 15 a cardioid sub group, 16 a QRT cluster (its side arrays
// rebuilt), 17 a QRT sub cluster (the second byte picks the flown or the
// stacked product), which is also asked for its parameters; 18 reads a system's list of stored alternatives and brings each
// back through the system factory.
// A zones block that fails to read must leave the list as it was (empty
// here).

#include "FuzzStream.h"
#include "HW_Filer.h"
#include "KP_Groups.h"
#include "KP_System_Base.h"
#include "KP_Database.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_LynSpeaker.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_System_WxmArray.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_Systems_AltBase.h"
#include "KP_System_CombiArray.h"
#include "KP_System_KdArray.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"

#include <QFile>

#include <cstdlib>

namespace {

/// The product database of data/ (its XML only), read once.
TKPDataBase& FuzzCatalogue()
{
    static TKPDataBase* db = [] {
        auto* d = new TKPDataBase;
        QFile f(QStringLiteral(SP_SOURCE_DIR "/data/KP_Lsp.xml"));
        if (f.open(QIODevice::ReadOnly)) d->ReadFromXML(QString::fromUtf8(f.readAll()));
        return d;
    }();
    return *db;
}

TKPProtoLynArray* FuzzLynArrayProduct(const char* aID = "LynK12")
{
    return dynamic_cast<TKPProtoLynArray*>(FuzzCatalogue().Get_ProtoType(QString::fromLatin1(aID)));
}

TKPProtoSpeaker* FuzzSpeaker(const char* aID)
{
    return dynamic_cast<TKPProtoSpeaker*>(FuzzCatalogue().Get_ProtoType(QString::fromLatin1(aID)));
}

/// A read system set up and asked for its pressure: nothing it read may
/// make the sum fail.
void FuzzEvaluate(TKPSystemBase& aSystem)
{
    aSystem.AfterLoadProject();
    Complex p{};
    aSystem.Calc_Pressure(1000, T3Vector{5, 1, 1}, true, nullptr, nullptr, nullptr, 0, sp_SPL, nullptr, nullptr, p);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const uint8_t product = data[1];
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), false);
    try {
        switch (data[0] % 20) {
        case 0: {
            TLynClassicMechRec r;
            InitLynClassicMechRec(r);
            ReadLynClassicMechRec(*S, r);
            break;
        }
        case 1: {
            TLynQRTMechRec r;
            InitLynQRTMechRec(r, true);
            ReadLynQRTMechRec(*S, r);
            break;
        }
        case 2:
            SkipRetiredArrayList(*S);
            break;
        case 3: {
            TKPGroupSpeakersList zones;
            try {
                zones.StreamReader(*S);
            } catch (const Exception&) {
                if (zones.NumGroups() != 0) std::abort();
                throw;
            }
            break;
        }
        case 4: {
            TKPSystemBase s(kps_SingleSpeaker, nullptr);
            s.StreamReader(*S);
            break;
        }
        case 5: {
            TKPSystemLynSpeaker cab(nullptr, nullptr, 0);
            cab.StreamReader(*S);
            break;
        }
        case 7: {
            static const char* const ids[] = {"P12", "CV215", "KD24", "CX12", "Wxm2_16"};
            auto S2 = fuzz::Stream(fuzz::Bytes(data + 2, size - 2), false);
            TKPSystemSingleSpeaker speaker(FuzzSpeaker(ids[product % 5]));
            speaker.StreamReader(*S2);
            FuzzEvaluate(speaker);
            break;
        }
        case 8: {
            TKPSystemWedgeArray wedges(FuzzSpeaker("M12W"));
            wedges.StreamReader(*S);
            FuzzEvaluate(wedges);
            break;
        }
        case 9: {
            TKPSystemLynArray_Horiz fan(FuzzLynArrayProduct("LynK6_Horiz"));
            fan.StreamReader(*S);
            FuzzEvaluate(fan);
            break;
        }
        case 12: {
            TKPSystemWxmArray column(
                dynamic_cast<TKPProtoWxmArray*>(FuzzCatalogue().Get_ProtoType(QStringLiteral("WxmArray_Wxm1"))));
            column.StreamReader(*S);
            FuzzEvaluate(column);
            break;
        }
        case 18: {
            TKPSystemsAltBase alts;
            alts.StreamReader(*S);
            for (int32_t i = 0; i < alts.Count(); ++i)
                if (auto sys = alts.Get_Item(i)->Create_System(FuzzCatalogue())) FuzzEvaluate(*sys);
            break;
        }
        case 10: {
            static const char* const ids[] = {"Combi_eTqeNJ_Flown", "Combi_eTqeNJ_Stacked", "Combi_HPG_Flown",
                                              "Combi_HPG_Stacked", "Combi_VortaPlus_Flown", "Combi_VortaPlus_Stacked"};
            auto S2 = fuzz::Stream(fuzz::Bytes(data + 2, size - 2), false);
            TKPSystemCombiArray combi(
                dynamic_cast<TKPProtoCombiArray*>(FuzzCatalogue().Get_ProtoType(QString::fromLatin1(ids[product % 6]))),
                &FuzzCatalogue());
            combi.StreamReader(*S2);
            FuzzEvaluate(combi);
            break;
        }
        case 11: {
            TKPSystemKdArray kd(
                dynamic_cast<TKPProtoKdArray*>(FuzzCatalogue().Get_ProtoType(QStringLiteral("KdArray_KD84"))));
            kd.StreamReader(*S);
            FuzzEvaluate(kd);
            break;
        }
        case 13: {
            TKPSystemLynArraySubs_Classic subs(FuzzLynArrayProduct("LynK12_Subs_Flown"));
            subs.StreamReader(*S);
            FuzzEvaluate(subs);
            break;
        }
        case 14: {
            TKPSystemLynArraySubs_Horiz row(FuzzLynArrayProduct("LynK12_SubsHoriz"));
            row.StreamReader(*S);
            FuzzEvaluate(row);
            break;
        }
        case 15: {
            TKPSystemCardioSub subs(dynamic_cast<TKPProtoCardioSub*>(
                FuzzCatalogue().Get_ProtoType(QStringLiteral("CardioSub_S118"))));
            subs.StreamReader(*S);
            FuzzEvaluate(subs);
            break;
        }
        case 16: {
            TKPSystemLynCluster_QRT cluster(dynamic_cast<TKPProtoLynCluster*>(
                FuzzCatalogue().Get_ProtoType(QStringLiteral("QRT_Cluster_Flown"))));
            cluster.StreamReader(*S);
            FuzzEvaluate(cluster);
            break;
        }
        case 17: {
            auto S2 = fuzz::Stream(fuzz::Bytes(data + 2, size - 2), false);
            TKPSystemLynClusterSubs_QRT cluster(dynamic_cast<TKPProtoLynCluster*>(FuzzCatalogue().Get_ProtoType(
                product % 2 == 0 ? QStringLiteral("QRT_ClusterSubs_Flown") : QStringLiteral("QRT_ClusterSubs_Stacked"))));
            cluster.StreamReader(*S2);
            FuzzEvaluate(cluster);
            TQRTClusterSubsTypes type = qrtsr_FR;
            int32_t num = 0, maxUnits = 0;
            TLynSteeringGroupTypes group = hwsg_None;
            double angle = 0;
            cluster.Get_Param(type, num, maxUnits, group, angle);
            break;
        }
        default: {
            TKPSystemLynArray_Classic array(FuzzLynArrayProduct());
            try {
                array.StreamReader(*S);
            } catch (const Exception&) {
                for (int32_t i = 0; i < array.Get_NumSpeakers(); ++i)
                    if (array.Get_ArraySpeaker(i)->FNext != array.Get_ArraySpeaker(i + 1)) std::abort();
                throw;
            }
            break;
        }
        }
    } catch (const Exception&) {
    }
    return 0;
}
