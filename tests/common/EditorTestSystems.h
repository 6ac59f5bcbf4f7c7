#pragma once
// Systems of the shipped catalogue as the editor windows' tests open them,
// one of every editor kind: placed at the origin at a height of their own
// and set up; and the fixture those tests share (the windows' lists, the
// message boxes answered and kept).

#include "CatalogueLineArray.h"
#include "DrawTestSystem.h"
#include "TestApp.h"

#include "KP_Common.h"
#include "KP_Groups.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_CombiArray.h"
#include "KP_System_KdArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_System_WxmArray.h"
#include "KP_SpeakerBase_Form.h"
#include "KP_Venue.h"
#include "Platform/List.h"
#include "Platform/MsgBox.h"

#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace editor_systems {

template <class T>
std::unique_ptr<T> Placed(std::unique_ptr<T> aSystem, double aHeight)
{
    TKPPosRec pos = aSystem->Get_Position();
    pos.P = {0, 0, aHeight};
    aSystem->Set_Position(pos);
    aSystem->Setup(false);
    return aSystem;
}

/// A classic line array of aCabinets main cabinets, 9 m up.
inline std::unique_ptr<TKPSystemBase> FlownArray(const char* aProduct, int32_t aCabinets)
{
    return CatalogueLineArray(aProduct, aCabinets, QStringLiteral("Main L"));
}

/// A stacked K6 array as the product list places it.
inline std::unique_ptr<TKPSystemBase> StackedK6()
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK6_Stacked"));
    sys->Build_Default(QStringLiteral("K6B 1"), nullptr, nullptr);
    return Placed(std::move(sys), 0);
}

inline std::unique_ptr<TKPSystemBase> HorizontalArray()
{
    auto sys = std::make_unique<TKPSystemLynArray_Horiz>(CatalogueProduct<TKPProtoLynArray>("LynK6_Horiz"));
    sys->Build_Default(QStringLiteral("K6B horizontal"), nullptr, nullptr);
    return Placed(std::move(sys), 6);
}

/// A QRT cluster, with the hangset aHangset when one is named.
inline std::unique_ptr<TKPSystemBase> QRTCluster(const char* aHangset = "")
{
    auto sys = std::make_unique<TKPSystemLynCluster_QRT>(CatalogueProduct<TKPProtoLynCluster>("QRT_Cluster_Flown"));
    TKPDefSpeakerSetting setting(QStringLiteral("test"));
    setting.FParamValues << QStringLiteral("Hangset=") + QString::fromLatin1(aHangset);
    sys->Build_Default(QStringLiteral("Cluster"), nullptr, *aHangset ? &setting : nullptr);
    return Placed(std::move(sys), 9);
}

inline std::unique_ptr<TKPSystemBase> QRTSubsCluster()
{
    auto sys =
        std::make_unique<TKPSystemLynClusterSubs_QRT>(CatalogueProduct<TKPProtoLynCluster>("QRT_ClusterSubs_Flown"));
    sys->Build_Default(QStringLiteral("Subs"), nullptr, nullptr);
    sys->Set_NumSpeakers(4);
    return Placed(std::move(sys), 8);
}

inline std::unique_ptr<TKPSystemBase> SubArray()
{
    auto sys = std::make_unique<TKPSystemLynArraySubs_Classic>(CatalogueProduct<TKPProtoLynArray>("LynK12_Subs_Flown"));
    sys->Set_NumSpeakersPerRow(4);
    return Placed(std::move(sys), 9);
}

inline std::unique_ptr<TKPSystemBase> HorizSubArray()
{
    auto sys = std::make_unique<TKPSystemLynArraySubs_Horiz>(CatalogueProduct<TKPProtoLynArray>("LynK12_SubsHoriz"));
    sys->Set_NumSpeakersPerRow(5);
    return Placed(std::move(sys), 0);
}

inline std::unique_ptr<TKPSystemBase> Wedge()
{
    auto sys = std::make_unique<TKPSystemWedgeArray>(CatalogueSpeaker("M12W"));
    sys->Set_Param(2, QString());
    return Placed(std::move(sys), 0);
}

inline std::unique_ptr<TKPSystemBase> SingleSpeaker()
{
    return Placed(std::make_unique<TKPSystemSingleSpeaker>(CatalogueSpeaker("CV215")), 2);
}

inline std::unique_ptr<TKPSystemBase> KdArray()
{
    return Placed(std::make_unique<TKPSystemKdArray>(CatalogueProduct<TKPProtoKdArray>("KdArray_KD84")), 4);
}

inline std::unique_ptr<TKPSystemBase> WxmArray()
{
    return Placed(std::make_unique<TKPSystemWxmArray>(CatalogueProduct<TKPProtoWxmArray>("WxmArray_Wxm1")), 4);
}

inline std::unique_ptr<TKPSystemBase> Combination(const char* aID)
{
    return Placed(std::make_unique<TKPSystemCombiArray>(CatalogueProduct<TKPProtoCombiArray>(aID), &Catalogue()), 5);
}

inline std::unique_ptr<TKPSystemBase> CardioSub()
{
    return Placed(std::make_unique<TKPSystemCardioSub>(CatalogueProduct<TKPProtoCardioSub>("CardioSub_S118")), 0);
}

/// An editor window's surroundings: the project's systems, zones and
/// venue, in metres; every message box is kept and answered with Answer.
struct TEditorTestBase : ::testing::Test
{
    TList Systems;
    TKPGroupSpeakersList Zones;
    TKPVenue Venue;
    std::vector<TMessageBoxRequest> Boxes;
    int32_t Answer = mrOk;

    TEditorTestBase()
    {
        EnsureTestApp<QApplication>();
        UnitType = kpu_Meter;
        SetMessageBoxHook([this](const TMessageBoxRequest& r) {
            Boxes.push_back(r);
            return Answer;
        });
        TForm_SpeakerBase::Reset_Placement();
    }
    ~TEditorTestBase() override { SetMessageBoxHook({}); }
};

} // namespace editor_systems
