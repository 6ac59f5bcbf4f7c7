#pragma once
// A loudspeaker system as the draw elements see it: a project item with a
// position, a stacked flag, a mute flag and beam-width angles, which also
// answers the line-array element's system queries from a plain list of
// cabinets. And the shipped product catalogue, loaded once per test program.
#include "Platform/FileSystem.h"
#include "KP_Database.h"
#include "KP_DrawGL_ColumnArray.h"
#include "KP_DrawGL_Composite.h"
#include "KP_DrawGL_LynArray.h"
#include "KP_DrawGL_SubArray.h"
#include "KP_Prototype_Items.h"
#include "KP_SimBaseItem.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <vector>

/// One cabinet of a test array.
struct TTestCabinet
{
    TKPProtoSpeaker* Proto = nullptr;
    TKPLynRigJointRec Joint;
    int32_t XPRIndex = 0;
    bool Mute = false;
    TKPIndividualCardioTypes Cardio = inc_FR;
};

class TTestSystem : public TKPSimBaseItem,
                    public TKPDrawLynArraySystemQuery,
                    public TKPDrawSubArraySystemQuery,
                    public TKPDrawKdArraySystemQuery,
                    public TKPDrawWxmArraySystemQuery,
                    public TKPDrawCombiArraySystemQuery
{
public:
    TTestSystem() : TKPSimBaseItem(it_System) {}

    TKPPosRec Get_Position() const override { return Pos; }
    void Set_Position(const TKPPosRec& aValue) override { Pos = aValue; }
    bool IsStacked() const override { return Stacked; }
    bool IsFlown() const override { return !Stacked; }
    bool Get_IsSystemMute() const override { return Mute; }
    void Calc_Beamwidth(TZahlVector& aAngles) override { aAngles = Beamwidth; }
    QString Get_DrawGLAnnotation() const override { return QStringLiteral("here"); }

    bool IsLynArrayFlown() const override { return !Stacked; }
    TLynClusterTypes Get_ClusterType() const override { return Stacked ? hwc_StackedVert : hwc_FlownVert; }
    int32_t Get_NumArrayCabinets() const override { return int32_t(Cabinets.size()); }
    TKPProtoSpeaker* Get_CabinetPrototype(int32_t i) const override { return Cabinets[size_t(i)].Proto; }
    TKPLynRigJointRec Get_CabinetJoint(int32_t i) const override { return Cabinets[size_t(i)].Joint; }
    int32_t Get_CabinetXPRIndex(int32_t i) const override { return Cabinets[size_t(i)].XPRIndex; }
    bool Get_CabinetIsMute(int32_t i) const override { return Cabinets[size_t(i)].Mute; }
    TKPIndividualCardioTypes Get_CabinetIndividualCardio(int32_t i) const override { return Cabinets[size_t(i)].Cardio; }
    TKPUserRadDirTypes Get_UserRadDirType() const override { return kpprd_Right; }
    TKPSetup* Get_CabinetSetup(int32_t) const override { return nullptr; }
    double Calc_SteeringAngle() const override { return Steering; }
    TKPProtoKdArray* Get_ProtoKdArray() const override { return KdArray; }
    TKPProtoWxmArray* Get_ProtoWxmArray() const override { return WxmArray; }
    TKPCombiSeriesTypes Get_CombiType() const override { return CombiType; }

    /// The item takes the element (of any kind).
    template <class E>
    E& Give(std::unique_ptr<E> aElement)
    {
        E& e = *aElement;
        Set_DrawElement(std::move(aElement));
        return e;
    }

    /// Cabinets of one product, joined by rigs of the given angles (the
    /// first angle is the bumper's).
    void Set_Cabinets(TKPProtoSpeaker* aProto, const std::vector<double>& aRigAngles)
    {
        Cabinets.clear();
        for (double a : aRigAngles) {
            TTestCabinet c;
            c.Proto = aProto;
            c.Joint = {true, a, 0.01, 2};
            Cabinets.push_back(c);
        }
    }

    /// A line-array element, handed to the item and built from the cabinets.
    TKPDrawGL_LynArray& Build()
    {
        if (Get_DrawElement() == nullptr) Set_DrawElement(std::make_unique<TKPDrawGL_LynArray>(this));
        auto& e = static_cast<TKPDrawGL_LynArray&>(*Get_DrawElement());
        e.Setup_FromSystem(*this);
        return e;
    }

    TKPPosRec Pos;
    bool Stacked = false;
    bool Mute = false;
    TZahlVector Beamwidth;
    std::vector<TTestCabinet> Cabinets;
    double Steering = 0;
    TKPProtoKdArray* KdArray = nullptr;
    TKPProtoWxmArray* WxmArray = nullptr;
    TKPCombiSeriesTypes CombiType = cst_eTq;
};

/// A system whose element is built by the test (of any kind).
template <class E>
E& Element(TTestSystem& aSystem)
{
    if (auto* e = dynamic_cast<E*>(aSystem.Get_DrawElement())) return *e;
    return aSystem.Give(std::make_unique<E>(&aSystem));
}

/// The shipped catalogue of data/, with all its data files.
inline TKPDataBase& Catalogue()
{
    static TKPDataBase* db = [] {
        const QString data = QStringLiteral(SP_SOURCE_DIR "/data/");
        SetProgramFilePathOverride(data + "sonaplan");
        auto* d = new TKPDataBase;
        EXPECT_TRUE(d->Load_Database());
        SetProgramFilePathOverride(QString());
        return d;
    }();
    return *db;
}

/// A product of the catalogue of the kind asked; fails the test when it is missing.
template <class P>
P* CatalogueProduct(const char* aID)
{
    auto* p = dynamic_cast<P*>(Catalogue().Get_ProtoType(QString::fromLatin1(aID)));
    EXPECT_NE(p, nullptr) << aID;
    return p;
}

/// A loudspeaker product of the catalogue; fails the test when it is missing.
inline TKPProtoSpeaker* CatalogueSpeaker(const char* aID)
{
    auto* p = dynamic_cast<TKPProtoSpeaker*>(Catalogue().Get_ProtoType(QString::fromLatin1(aID)));
    EXPECT_NE(p, nullptr) << aID;
    return p;
}
