#include "KP_Prototype_Base.h"

#include "W_Files.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A kind of its own, to reach the protected fields.
class TTestProto : public TKPPrototype
{
public:
    explicit TTestProto(TKPSpeakerTypes t = kpd_LynArray, const QString& id = "A1", const QString& name = "Array One")
        : TKPPrototype(t, id, name, slst_Orva2)
    {
    }
    bool IsSub() const override { return FIsSub; }
    bool FIsSub = false;
};

std::unique_ptr<TKPDefSpeakerSetting> Setting(const QStringList& values)
{
    auto s = std::make_unique<TKPDefSpeakerSetting>("Default");
    s->FParamValues = values;
    return s;
}

} // namespace

TEST(KP_Prototype_Base, NewPrototypeDefaults)
{
    TTestProto p(kpd_LynRig);
    EXPECT_EQ(p.Get_Display().Lp_Range, MakeRange(70, 130));
    EXPECT_EQ(p.Get_Display().Lp_Step, 6);
    EXPECT_TRUE(p.Get_RefIDStr().isEmpty());
    EXPECT_EQ(p.Get_DefaultCoverageAngleIndex(), 1);
    EXPECT_EQ(p.Get_Document(), nullptr);
    EXPECT_EQ(p.MakeCopy(), nullptr);
    EXPECT_EQ(p.Get_Legend(), "LynRig, \"Array One\"");
    EXPECT_TRUE(p.IsLynRig());
    EXPECT_FALSE(p.IsSpeakerGeneral());
    EXPECT_NE(TTestProto().Get_ID(), p.Get_ID());
}

TEST(KP_Prototype_Base, TypePredicates)
{
    for (TKPSpeakerTypes t : {kpd_LynArraySpeaker, kpd_SingleSpeaker, kpd_KdArraySpeaker, kpd_WxmArraySpeaker})
        EXPECT_TRUE(TTestProto(t).IsSpeakerGeneral()) << t;
    for (TKPSpeakerTypes t : {kpd_LynRig, kpd_LynBumper, kpd_LynArray, kpd_CombiArray, kpd_CardioSub})
        EXPECT_FALSE(TTestProto(t).IsSpeakerGeneral()) << t;
    EXPECT_TRUE(TTestProto(kpd_CombiArray).IsVorta());
    EXPECT_TRUE(TTestProto(kpd_CombiArray).IsCombiArray());
    EXPECT_TRUE(TTestProto(kpd_SingleSpeaker).IsFixedSpeaker());
    EXPECT_TRUE(TTestProto(kpd_KdArray).IsKdArray());
    EXPECT_TRUE(TTestProto(kpd_LynBumper).IsLynBumper());
    EXPECT_FALSE(TTestProto(kpd_LynArray).IsLynArraySpeaker());
}

TEST(KP_Prototype_Base, VerticalAimingRange)
{
    const struct
    {
        TMinMaxRec stored, expected;
    } cases[] = {
        {{0, 0}, {-90, 90}},
        {{10, 10.05}, {0, 0}},
        {{0.001, -0.001}, {0, 0}},
        {{30, -20}, {-20, 30}},
        {{-5, 15}, {-5, 15}},
    };
    for (auto c : cases) {
        TTestProto p;
        p.Set_MaxAngle_Vert(c.stored);
        EXPECT_EQ(p.Get_MaxAngle_Vert(), c.expected) << c.stored.min << " " << c.stored.max;
    }
}

TEST(KP_Prototype_Base, ElectronicsDefaultsFillInvalidRanges)
{
    TTestProto p;
    TElectronicSettingsRec e;
    e.Attenuation = {120, 0};
    p.Set_ElecSettings(e);
    EXPECT_EQ(p.Get_ElecSettings().Attenuation, MakeRange(0, 120));
    EXPECT_EQ(p.Get_ElecSettings().DelayTime, MakeRange(0, 180));
    TTestProto q;
    EXPECT_EQ(q.Get_ElecSettings().Attenuation, MakeRange(-200, 200));

    e.HasActivePassive = true;
    p.Set_ElecSettings(e);
    EXPECT_TRUE(p.HasActivePassive());
    p.FIsSub = true;
    EXPECT_FALSE(p.HasActivePassive());
}

TEST(KP_Prototype_Base, CardioSubSettings)
{
    TTestProto p;
    TElectronicSettingsRec e;
    e.CardioAmpl.SBSR = 0.5;
    e.CardioTime.SBSR = 2.1;
    e.CardioAmpl.SBSL = 0; // no amplitude given
    e.CardioTime.SBSL = 3.3;
    e.CardioAmpl.SBS3 = 0.7;
    e.CardioTime.SBS3 = 4.4;
    e.CardioDistance.BackToBack = 0.8;
    p.Set_ElecSettings(e);
    const struct
    {
        TCardioSubTypes type;
        double ampl, delay;
    } cases[] = {{cst_Omni1, 1, 0}, {cst_Cardio2_SBSR, 0.5, 2.1}, {cst_Cardio2_SBSL, 1, 3.3}, {cst_Cardio3, 0.7, 4.4}};
    for (auto c : cases) {
        double a = -1, d = -1;
        p.Get_CardioSubSettings(c.type, a, d);
        EXPECT_EQ(a, c.ampl) << c.type;
        EXPECT_EQ(d, c.delay) << c.type;
    }
    EXPECT_EQ(p.Get_CardioDelayDistance().BackToBack, 0.8);
}

TEST(KP_Prototype_Base, IdentifiersAndBaseIDs)
{
    EXPECT_EQ(TTestProto(kpd_LynArray, "_K2").Get_Base_IDStr(), "K2");
    EXPECT_EQ(TTestProto(kpd_LynArray, "K_2_B").Get_Base_IDStr(), "K_2_B");
    EXPECT_EQ(TTestProto(kpd_LynArray, "__K2").Get_Base_IDStr(), "_K2");
    EXPECT_TRUE(TTestProto(kpd_LynArray, "Kara-II").CompareID("KARA-ii"));
    EXPECT_FALSE(TTestProto(kpd_LynArray, "Kara-II").CompareID("Kara-I"));
}

TEST(KP_Prototype_Base, AssignKeepingTheIDCopiesOnlyTheLimits)
{
    TKPDocument doc;
    TTestProto src(kpd_SingleSpeaker, "S1", "Source");
    src.Set_Document(&doc);
    src.Set_MaxUnits(24);
    src.Set_MaxAngle_Vert({-10, 10});
    TElectronicSettingsRec e;
    e.Attenuation = {-20, 6};
    src.Set_ElecSettings(e);
    src.Set_Display({{60, 120}, 3});
    src.Set_RefIDStr("S0");
    src.Set_Tag(5);

    TTestProto dst(kpd_LynArray, "D1", "Target");
    dst.Assign_Prototypes(src, true);
    EXPECT_EQ(dst.Get_IDStr(), "D1");
    EXPECT_EQ(dst.Get_NameStr(), "Target");
    EXPECT_EQ(dst.Get_SpeakerType(), kpd_LynArray);
    EXPECT_EQ(dst.Get_SpeakerListShowType(), slst_Orva2);
    EXPECT_EQ(dst.Get_Display().Lp_Step, 6);
    EXPECT_EQ(dst.Get_Document(), &doc);
    EXPECT_EQ(dst.Get_MaxUnits(), 24);
    EXPECT_EQ(dst.Get_MaxAngle_Vert(), MakeRange(-10, 10));
    EXPECT_EQ(dst.Get_ElecSettings().Attenuation, MakeRange(-20, 6));
    EXPECT_TRUE(dst.Get_RefIDStr().isEmpty());
    EXPECT_EQ(dst.Get_Tag(), 0);

    dst.Assign_Prototypes(src, false);
    EXPECT_EQ(dst.Get_IDStr(), "S1");
    EXPECT_EQ(dst.Get_NameStr(), "Source");
    EXPECT_EQ(dst.Get_SpeakerType(), kpd_SingleSpeaker);
    EXPECT_EQ(dst.Get_Display().Lp_Step, 3);
    EXPECT_NE(dst.Get_ID(), src.Get_ID());
}

TEST(KP_Prototype_Base, DiagnosticListing)
{
    TTestProto p(kpd_LynArray, "_A1", "Array One");
    QStringList l;
    p.Debug_Output_Prototypes(l);
    EXPECT_EQ(l, (QStringList{" ", "DataType: LynArray", "NameStr:  Array One", "IDStr:    _A1"}));
    p.Set_RefIDStr("A1");
    l.clear();
    p.Debug_Output_Prototypes(l);
    EXPECT_EQ(l.last(), "RefIDStr: A1");
}

TEST(KP_Prototype_Base, DocumentPicturesFallBack)
{
    const QString exe = GetExeFolder();
    TKPDocument doc;
    EXPECT_EQ(doc.Get_Product_Filename(false, true, false, false, 0), "");
    doc.FIcon_Speaker_Listbox_Filename = "Thumbs/x12.png";
    EXPECT_EQ(doc.Get_Product_Filename(false, true, false, false, 0), JoinPath(exe, "Thumbs/x12.png"));
    EXPECT_FALSE(doc.Set_Pic_Product_Filename(""));
    EXPECT_TRUE(doc.Set_Pic_Product_Filename("Pics\\x12.jpg"));
    EXPECT_EQ(doc.Get_Product_Filename(false, true, false, false, 0), JoinPath(exe, "Pics/x12.jpg"));
    doc.Set_Pic_Product_Filename("Pics/x12_stacked.jpg");
    doc.Set_Pic_Product_Filename("Pics/x12_single.jpg");
    EXPECT_EQ(doc.Get_Product_Filename(true, false, false, false, 0), JoinPath(exe, "Pics/x12_stacked.jpg"));
    EXPECT_EQ(doc.Get_Product_Filename(true, true, true, false, 0), JoinPath(exe, "Pics/x12_single.jpg"));
    EXPECT_EQ(doc.Get_Product_Filename(true, true, false, true, 1), JoinPath(exe, "Pics/x12_stacked.jpg"));
    EXPECT_EQ(doc.Get_Product_Filename(false, false, false, true, 7), JoinPath(exe, "Pics/x12.jpg"));
    EXPECT_EQ(doc.Get_Product_Filename(2), "Pics/x12_single.jpg");
    EXPECT_EQ(doc.Get_Product_Filename(3), "");
    EXPECT_EQ(doc.Get_Drawing_Filename(false, false, false, false, 0), JoinPath(exe, "Thumbs/x12.png"));
    EXPECT_EQ(doc.FThumb_ScaleFactor, 1.0);
    EXPECT_EQ(doc.FCase_Scaling.ScaleFactor, 1.0);
}

TEST(KP_Prototype_Base, DocumentDataFilesCarryTheirScaling)
{
    TKPDocument doc;
    TKPDataScaleRec s;
    InitDataScaleRec(s);
    EXPECT_THROW(doc.Set_DirectivityScaling(s), EAssertionFailed);
    doc.Set_DirectivityFilename("Dir/a.txt");
    doc.Set_DirectivityFilename("Dir/b.txt");
    s.Amplification = 2;
    doc.Set_DirectivityScaling(s);
    const TKPDataFileList& dirs = doc.Get_Directivity_Filenames();
    ASSERT_EQ(dirs.Count(), 2);
    EXPECT_EQ(dirs.Get_Scaling(0), nullptr);
    ASSERT_NE(dirs.Get_Scaling(1), nullptr);
    EXPECT_EQ(dirs.Get_Scaling(1)->P.Amplification, 2);
    EXPECT_EQ(dirs.Get_Scaling(2), nullptr);
    EXPECT_EQ(dirs.Get(1), "Dir/b.txt");
    EXPECT_TRUE(doc.Set_BallonFilename("B/a.xhn"));
    doc.Set_BallonScaling(s);
    EXPECT_EQ(doc.Get_Ballon_Filenames().Count(), 1);
    EXPECT_THROW(doc.Set_NFBScaling(s), EAssertionFailed);
}

TEST(KP_Prototype_Base, DefaultLineArrayMakeUp)
{
    TLynArraySpeakerTypeArr types{};
    TLynRigAngleArr angles{};
    int32_t n = -1;
    EXPECT_FALSE(Setting({"Hangset=left"})->Get_LynAngles(n, types, angles));
    EXPECT_EQ(n, -1);

    ASSERT_TRUE(Setting({"speakers=Main=0, Top=3, Bass=5.5"})->Get_LynAngles(n, types, angles));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(types[0], kpa_Main);
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(types[1], kpa_Bass);
    EXPECT_EQ(angles[1], 5.5);

    QString many;
    for (int i = 0; i < 101; ++i) many += "Main=1,";
    EXPECT_THROW(Setting({"Speakers=" + many})->Get_LynAngles(n, types, angles), ERangeError);
    EXPECT_THROW(Setting({"Speakers=Main=1,Down=x"})->Get_LynAngles(n, types, angles), EConvertError);
}

TEST(KP_Prototype_Base, HangSetAndAlpha)
{
    EXPECT_EQ(Setting({})->Get_Hangset(), TQRTClusterHangSet({qrth_Main}));
    EXPECT_EQ(Setting({"Hangset=left"})->Get_Hangset(), TQRTClusterHangSet({qrth_Main, qrth_Left}));
    EXPECT_EQ(Setting({"HANGSET=Right, Left"})->Get_Hangset(), TQRTClusterHangSet({qrth_Main, qrth_Left, qrth_Right}));
    EXPECT_EQ(Setting({"Alpha=-12.5"})->Get_Alpha(), -12.5);
    EXPECT_EQ(Setting({"Alpha=abc"})->Get_Alpha(), 0);
    EXPECT_EQ(Setting({})->Get_Alpha(), 0);
}

TEST(KP_Prototype_Base, PrototypeDragObject)
{
    TTestProto p;
    TKPDragObj_Prototype drag(nullptr);
    drag.FProtoType = &p;
    EXPECT_TRUE(IsPrototypeDragObj(&drag));
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), crDrag);
    EXPECT_EQ(drag.GetDragCursor(false, 0, 0), crNoDrop);
    TDragControlObject other(nullptr);
    EXPECT_FALSE(IsPrototypeDragObj(&other));
    EXPECT_FALSE(IsPrototypeDragObj(nullptr));
    EXPECT_FALSE(IsPrototypeDragObj(&p));
}
