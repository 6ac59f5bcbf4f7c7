/*
 * Turns rigging settings and cabinet counts into picture names and checks that the right picture
 * is found, loaded and kept. Classic families give a code and a file name, QRT a file name and a
 * tag; the loaders then fill a picture control. Between calls the classic loader remembers its
 * code in the settings record, the QRT loader its tag in the control, so the order of the loads
 * within a test matters. Loader tests change files in a temporary folder to see whether one is
 * read again. The last test collects the pictures reachable from the catalogue and loads them.
 */
#include "HW_Mech_Pictures.h"

#include "ClassicTestUtils.h"
#include "KP_Filer.h"
#include "KP_Prototype_Cluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// The macro has to be a string literal set by the build, because it is joined to the rest of the
// path when compiling. The pictures are read from the source tree.
const QString PictureFolder = QStringLiteral(SP_SOURCE_DIR "/data/MechPics");

// Starts from the initial settings and changes only the family. Rows of the tables that set
// nothing more, such as R12 on two motors, depend on those initial values.
TLynClassicMechRec Family(THWMechSupportTypes aType)
{
    TLynClassicMechRec r;
    InitLynClassicMechRec(r);
    r.SupportType = aType;
    return r;
}

/// A picture folder of a test's own holding copies of shipped pictures.
class TPictureCopy
{
public:
    explicit TPictureCopy(const QStringList& aFiles)
    {
        // EXPECT, because googletest's ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(FDir.isValid());
        for (const QString& f : aFiles) Put(f, f);
    }
    QString Root() const { return FDir.path(); }
    QString Path(const QString& f) const { return FDir.filePath(f); }
    /// The shipped picture aSource under the name aFile.
    void Put(const QString& aFile, const QString& aSource) const
    {
        // QFile::copy makes no folders, so a part such as LynR12 has to exist first.
        QDir().mkpath(QFileInfo(Path(aFile)).path());
        // QFile::copy does not overwrite. Removing the old file is what lets a test replace a
        // picture under its own name; if there is none, the failed removal does no harm.
        QFile::remove(Path(aFile));
        EXPECT_TRUE(QFile::copy(PictureFolder + QLatin1Char('/') + aSource, Path(aFile))) << aSource.toStdString();
    }

private:
    // Deletes the folder with its copies when the object goes, so a test may remove or spoil files
    // without touching the shipped ones.
    QTemporaryDir FDir;
};

} // namespace

TEST(HW_Mech_Pictures, CodesAndFilesOfClassicConfigurations)
{
    struct Case
    {
        const char* name;
        TLynClassicMechRec rec;
        int32_t m1, m2, s1, s2;
        TKPUserRadDirTypes side;
        int64_t code;   ///< 0: not checked
        // Empty when the inputs have no picture.
        const char* file;
    };
    // The changes are made after Family has set the initial values, so a row names only what
    // differs from them.
    auto with = [](THWMechSupportTypes aType, auto aSet) {
        TLynClassicMechRec r = Family(aType);
        aSet(r);
        return r;
    };
    // The counts enter the code with the weights 100000, 1000000, 10000000 and 100000000, in the
    // order they are passed; the remainder comes from the settings. The first row is 40001 + 6 *
    // 100000 + 2 * 10000000 = 20640001. The last row goes beyond 32 bits with 22 * 100000000,
    // which is why the code is an int64_t.
    const Case cases[] = {
        {"R12, 6 R1210 and 2 NJ18 on two motors", Family(hms_LynR12), 6, 0, 2, 0, kpprd_Left, 20640001,
         "LynR12/LYNR12_NJ18_two motors.jpg"},
        {"R12 ST without subs",
         with(hms_LynR12, [](TLynClassicMechRec &r) { r.LynR12ConfigType = hw12c_FixedRigid_ST; }), 8, 1, 0, 0,
         kpprd_Left, 40000 + 40 + 8 * 100000 + 1000000, "LynR12/LYNR12_Fixed rigid_no QWFN.jpg"},
        {"R12 rigid with NJ18", with(hms_LynR12, [](TLynClassicMechRec &r) { r.LynR12ConfigType = hw12c_FixedRigid; }),
         4, 0, 2, 0, kpprd_Left, 0, "LynR12/LYNR12_NJ18 _Fixed rigid_no QWFN.jpg"},
        {"R12 NJ18 only, cable, angle step 3 negative",
         with(hms_LynR12,
              [](TLynClassicMechRec &r) {
                  r.LynR12ConfigType = hw12c_FixedCable;
                  r.LynR12FiBump2Top = hw12a_3;
                  r.LynR12FiBump2TopDir = hw12a_negative;
              }),
         0, 0, 3, 0, kpprd_Left, 40000 + 3000 + 100 + 30 + 1 + 30000000, "LynR12/NJ18_Fixed cable_with QWFN.jpg"},
        {"R12 without cabinets", Family(hms_LynR12), 0, 0, 0, 0, kpprd_Left, 40000, ""},
        {"R with the QB12 link bar",
         with(hms_LynR, [](TLynClassicMechRec &r) { r.LynRConfigType = hwlr_ClusterPlusQB; }), 8, 1, 0, 0, kpprd_Left,
         10030 + 800000 + 1000000, "LynR8/LynR_QB12.png"},
        {"E, one motor with front extension",
         with(hms_LynE, [](TLynClassicMechRec &r) { r.LynEBumperTopType = hwbt_Motor1Ext1F; }), 6, 0, 0, 0, kpprd_Left,
         23000 + 600000, "LynE/LynE_6LynE_0Subs_1MoEx1_ExF.png"},
        {"E, E-Subs above the array",
         with(hms_LynE, [](TLynClassicMechRec &r) { Set_LynEMixType(hwar_MixedArrayBottom, r); }), 6, 0, 2, 0,
         kpprd_Left, 0, "LynE/LynE_6LynE_2Subs_Ex2.png"},
        {"E, E-Subs only with front extension",
         with(hms_LynE,
              [](TLynClassicMechRec &r) {
                  r.LynEBumperTopType = hwbt_Motor2Ext2F;
                  Set_LynEMixType(hwar_BassOnly, r);
              }),
         0, 0, 6, 0, kpprd_Left, 25100 + 60000000, "LynE/LynE_0LynE_6Subs_Ex2_ExF.png"},
        {"U, 20 deg Tolving", Family(hms_LynU), 12, 2, 0, 0, kpprd_Left, 30020 + 1200000 + 2000000,
         "LynU/LynU_Compression_KB-Case5.png"},
        {"K10 light bumper on the right, one point",
         with(hms_LynK10,
              [](TLynClassicMechRec &r) {
                  r.LynK10BumperType = hwK10_LightBumper;
                  r.LynK10ExtType = hwK10_NoExt;
                  r.LynK10ConfigType = hwK10_Rig1;
              }),
         8, 0, 0, 0, kpprd_Right, 60000 + 100 + 10 + 800000 + 1000000000000,
         "LynK10/K10_LIGHTBUMP_noEX_1point Right.jpg"},
        {"K10 touring bumper without extension on one point",
         with(hms_LynK10,
              [](TLynClassicMechRec &r) {
                  // The bumper type keeps its initial value. This combination has no picture, so
                  // an empty name is the right answer and not a failed lookup.
                  r.LynK10ExtType = hwK10_NoExt;
                  r.LynK10ConfigType = hwK10_Rig1;
              }),
         8, 0, 2, 0, kpprd_Left, 0, ""},
        {"K12 touring, extension front, subs only",
         with(hms_LynK12, [](TLynClassicMechRec &r) { r.LynK12ExtType = hwK12_ExtFront; }), 0, 0, 4, 0, kpprd_Left, 0,
         "LynK12/XQ18_STDBUMP_EXfront_2points.jpg"},
        {"K12 touring, extension rear, both", Family(hms_LynK12), 6, 0, 2, 0, kpprd_Left, 0,
         "LynK12/K12+XQ18_STDBUMP_EXrear_2points.jpg"},
        {"K6 touring bumper without extension, both", Family(hms_LynK6), 6, 1, 2, 0, kpprd_Left, 0,
         "LynK6/K6+XQ12_STDBUMP_noEX_2points.jpg"},
        {"K6 light bumper with subs",
         with(hms_LynK6, [](TLynClassicMechRec &r) { r.LynK6BumperType = hwK6_LightBumper; }), 6, 0, 1, 0, kpprd_Left,
         0, ""},
        {"K6 touring bumper, extension rear, with subs",
         with(hms_LynK6, [](TLynClassicMechRec &r) { r.LynK6ExtType = hwK6_ExtRear; }), 6, 0, 1, 0, kpprd_Left, 0, ""},
        {"no mechanics", Family(hms_None), 6, 0, 0, 0, kpprd_Left, -1, ""},
        {"22 subs of one kind", Family(hms_LynR12), 0, 0, 0, 22, kpprd_Left, 40001 + 2200000000,
         "LynR12/NJ18_two motors.jpg"},
    };
    for (const Case& c : cases) {
        // A row with 0 still has its file name checked below. A setting without mechanics has the
        // code -1, which is compared like the others.
        if (c.code != 0) {
            EXPECT_EQ(ClassicMechPictureCode(c.rec, c.m1, c.m2, c.s1, c.s2, c.side), c.code) << c.name;
        }
        EXPECT_EQ(ClassicMechPictureFile(c.rec, c.m1, c.m2, c.s1, c.s2, c.side), QString::fromUtf8(c.file)) << c.name;
    }
}

// The side of a K array gets a place of its own in the code: one cabinet
// more on the left never reaches the code of the right side's picture.
TEST(HW_Mech_Pictures, SidesNeverShareACode)
{
    TLynClassicMechRec r = Family(hms_LynK10);
    r.LynK10BumperType = hwK10_LightBumper;
    r.LynK10ExtType = hwK10_NoExt;
    // Five on the left add 500000, four on the right 400000 and 1000000000000 for the side. If the
    // side counted only as much as a cabinet, both codes would be equal, and a loader that goes by
    // the code would leave the wrong side's picture standing.
    EXPECT_NE(ClassicMechPictureCode(r, 5, 0, 0, 0, kpprd_Left), ClassicMechPictureCode(r, 4, 0, 0, 0, kpprd_Right));
    EXPECT_NE(ClassicMechPictureFile(r, 5, 0, 0, 0, kpprd_Left), ClassicMechPictureFile(r, 4, 0, 0, 0, kpprd_Right));
}

TEST(HW_Mech_Pictures, ClassicLoaderLoadsOnceAndForgetsWhatFails)
{
    const QString r12 = QStringLiteral("LynR12/LYNR12_NJ18_two motors.jpg");
    // Holds this one picture only, so what happens to it decides each of the loads below.
    TPictureCopy folder({r12});
    TLynClassicMechRec rec = Family(hms_LynR12);
    THWMechPictureCtrl ctrl;
    LoadClassicMechPicture(6, 0, 2, 0, rec, kpprd_Left, ctrl, folder.Root());
    ASSERT_FALSE(ctrl.Picture.isNull());
    // The code of the first row of the table above; it is kept in the settings record and tells
    // the next call what is shown.
    EXPECT_EQ(rec.LastPicLoaded, 20640001);
    EXPECT_EQ(ctrl.FileName, folder.Path(r12));
    // This picture gives the control its size, in contrast to the drawings that are fitted into a
    // fixed box.
    EXPECT_TRUE(ctrl.AutoSize);
    EXPECT_FALSE(ctrl.Stretch);

    // the same inputs again: the picture shown stays, the file is not read
    ASSERT_TRUE(QFile::remove(folder.Path(r12)));
    LoadClassicMechPicture(6, 0, 2, 0, rec, kpprd_Left, ctrl, folder.Root());
    EXPECT_FALSE(ctrl.Picture.isNull());
    EXPECT_EQ(rec.LastPicLoaded, 20640001);

    // another count needs the file again: missing, so no picture and no code
    LoadClassicMechPicture(7, 0, 2, 0, rec, kpprd_Left, ctrl, folder.Root());
    EXPECT_TRUE(ctrl.Picture.isNull());
    EXPECT_EQ(rec.LastPicLoaded, -1);

    // a file that is no picture: no picture, tried again next time
    {
        // The inner block closes the file, and so writes out the text, before the loader opens it.
        QFile f(folder.Path(r12));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    LoadClassicMechPicture(7, 0, 2, 0, rec, kpprd_Left, ctrl, folder.Root());
    EXPECT_TRUE(ctrl.Picture.isNull());
    EXPECT_EQ(rec.LastPicLoaded, -1);
    // The inputs are those that have just failed. They load now because the failure left -1
    // behind; had it left the code, the control would stay empty.
    folder.Put(r12, r12);
    LoadClassicMechPicture(7, 0, 2, 0, rec, kpprd_Left, ctrl, folder.Root());
    EXPECT_FALSE(ctrl.Picture.isNull());

    // Empties the control and the record together. With the old code left in the record, the next
    // load of the same inputs would take the picture as already shown.
    ClearMechPicture(rec, ctrl);
    EXPECT_TRUE(ctrl.Picture.isNull());
    EXPECT_TRUE(ctrl.FileName.isEmpty());
    EXPECT_EQ(rec.LastPicLoaded, -1);
}

TEST(HW_Mech_Pictures, DrawingsOfTheREAndUFamiliesFillTheFixedBox)
{
    TLynClassicMechRec rec = Family(hms_LynU);
    THWMechPictureCtrl ctrl;
    // Reads the shipped folder directly, since no file is changed here.
    LoadClassicMechPicture(12, 2, 0, 0, rec, kpprd_Left, ctrl, PictureFolder);
    ASSERT_FALSE(ctrl.Picture.isNull());
    // The box keeps its size and the picture adapts to it, the reverse of the R12 picture in the
    // test before.
    EXPECT_FALSE(ctrl.AutoSize);
    EXPECT_TRUE(ctrl.Center);
    EXPECT_TRUE(ctrl.Stretch);
    EXPECT_EQ(ctrl.Width, 220);
    EXPECT_EQ(ctrl.Height, 430);
    // The image itself has to be 220 by 430, not merely the control around it.
    EXPECT_EQ(ctrl.Picture.size(), QSize(220, 430)) << "drawn at the size of the box";
}

TEST(HW_Mech_Pictures, QRTFilesAndTags)
{
    struct Case
    {
        const char* name;
        int32_t config, columns;
        bool downOnly, subOnly;
        const char* file;
        // What the QRT loader keeps in the control to know the picture shown.
        int64_t tag;
    };
    // The tag is the configuration times ten plus the columns: 231 with 2 columns gives 2312. With
    // K28 cabinets only, the last digit is 0, so 13 gives 130. In the rows from 231 to 180 the
    // configuration's last digit is the letter in the file name: 0 is a, 1 is b, 2 is c.
    const Case cases[] = {
        {"configuration 231", 231, 2, false, false, "QRT/Mode 23b.jpg", 2312},
        {"configuration 232", 232, 2, false, false, "QRT/Mode 23c.jpg", 2322},
        {"FLEXA", 10, 1, false, false, "QRT/Mode 1a.jpg", 101},
        {"sub cluster 180", 180, 1, false, true, "QRT_R118/Mode 18a.jpg", 1801},
        {"K28 only 13", 13, 1, true, false, "QRT_K28/Mode 13_K28.jpg", 130},
        {"no configuration", -1, 1, false, false, "", -1},
    };
    for (const Case& c : cases) {
        // Zero is the tag of no row, so a call that leaves the tag unwritten fails, also when
        // there is no configuration.
        int64_t tag = 0;
        EXPECT_EQ(QRTModePictureFile(c.config, c.columns, c.downOnly, c.subOnly, tag), QString::fromUtf8(c.file))
            << c.name;
        EXPECT_EQ(tag, c.tag) << c.name;
    }
}

TEST(HW_Mech_Pictures, QRTLoaderKeepsThePictureShown)
{
    const QString mode23b = QStringLiteral("QRT/Mode 23b.jpg"), mode13 = QStringLiteral("QRT_K28/Mode 13_K28.jpg");
    TPictureCopy folder({mode23b, mode13});
    TLynQRTMechRec rec;
    InitLynQRTMechRec(rec, true);
    rec.RiggingMode = hwqrt_2Motors_Hoist;
    rec.BumperTopType = hwqrk_LWBrear;
    // The copied file belongs to configuration 231. If these settings led elsewhere, the loads
    // below would fail for a reason that has nothing to do with the loader.
    ASSERT_EQ(QRTMechConfig(2, false, false, rec), 231);
    THWMechPictureCtrl ctrl;
    LoadQRTModePicture(rec, 2, false, false, ctrl, folder.Root());
    ASSERT_FALSE(ctrl.Picture.isNull());
    EXPECT_EQ(ctrl.Tag, 2312);

    // shown already: the file is not read again
    ASSERT_TRUE(QFile::remove(folder.Path(mode23b)));
    LoadQRTModePicture(rec, 2, false, false, ctrl, folder.Root());
    EXPECT_FALSE(ctrl.Picture.isNull());
    // another configuration without its file: the picture shown stays
    LoadQRTModePicture(rec, 3, false, false, ctrl, folder.Root());
    EXPECT_FALSE(ctrl.Picture.isNull());
    EXPECT_EQ(ctrl.Tag, 2312);

    // a cluster of K28 cabinets only reloads on every call
    TLynQRTMechRec k28;
    InitLynQRTMechRec(k28, true);
    k28.RiggingMode = hwqrt_2Motors_Hoist;
    ASSERT_EQ(QRTMechConfig(1, true, false, k28), 13);
    // The control still shows the picture of configuration 231, so this load also has to replace
    // another one.
    LoadQRTModePicture(k28, 1, true, false, ctrl, folder.Root());
    EXPECT_EQ(ctrl.Tag, 130);
    const QSize first = ctrl.Picture.size();
    // Another picture is put under the same name. Inputs and tag stay the same, and the two are
    // told apart by size, so a new size shows that the file was read again.
    folder.Put(mode13, QStringLiteral("LynR8/LynR_Array.png"));
    LoadQRTModePicture(k28, 1, true, false, ctrl, folder.Root());
    EXPECT_NE(ctrl.Picture.size(), first) << "read again";

    // a setting without configuration shows no picture of another one
    TLynQRTMechRec none = rec;
    none.RiggingMode = hwqrt_1Motor_Hoist;
    ASSERT_LT(QRTMechConfig(3, false, false, none), 0);
    // Here the picture goes and the tag becomes -1, while a configuration whose file is missing
    // left the old picture in place.
    LoadQRTModePicture(none, 3, false, false, ctrl, folder.Root());
    EXPECT_TRUE(ctrl.Picture.isNull());
    EXPECT_EQ(ctrl.Tag, -1);
}

// Every configuration that the settings of a shipped flown array allow has
// its picture in the shipped picture folder.
TEST(HW_Mech_Pictures, EveryShippedConfigurationHasItsPicture)
{
    const TKPDataBase& db = CatalogDatabase();
    // A set, because many settings lead to the same file; each file is then checked once.
    std::set<QString> wanted;
    // the classic arrays: every configuration choice of the family, each role with or without cabinets, both sides
    for (int32_t i = 0; i < db.Get_LynArrays().Count(); ++i) {
        // The cast gives null for an entry of another type, which is passed over like an array
        // that is not flown vertically.
        const auto* a = dynamic_cast<const TKPProtoLynArray*>(db.Get_LynArrays().Get<TObject>(i));
        if (!a || !a->IsLynArrayFlownVert()) continue;
        TLynClassicMechRec base;
        InitLynClassicMechRec(base);
        // The array's own defaults go over the initial values and decide, through SupportType,
        // which settings are varied below.
        a->Setup_DefaultMechSettings(base);
        if (base.SupportType == hms_None) continue;
        std::vector<TLynClassicMechRec> recs;
        // Multiplies the records by one more setting: each record so far is copied once for each
        // value, and the first call starts from base. For R12, 5 configurations and 2 directions
        // give 10 records; a K family gets 2 * 2 * 3 = 12.
        auto vary = [&](auto aSet, int32_t aCount) {
            std::vector<TLynClassicMechRec> out;
            for (const TLynClassicMechRec& r : recs.empty() ? std::vector<TLynClassicMechRec>{base} : recs)
                for (int32_t v = 0; v < aCount; ++v) {
                    TLynClassicMechRec x = r;
                    aSet(x, v);
                    out.push_back(x);
                }
            recs = out;
        };
        switch (base.SupportType) {
        case hms_LynR:
            // The number is cast to the enum, so the values have to run from 0 without a gap. A
            // value added to one of these enums is tried only when the count given to vary is
            // raised as well.
            vary([](TLynClassicMechRec &r, int32_t v) { r.LynRConfigType = THWLynRConfigTypes(v); }, 4);
            break;
        case hms_LynU:
            vary([](TLynClassicMechRec &r, int32_t v) { r.LynUConfigType = THWLynUConfigTypes(v); }, 4);
            break;
        case hms_LynE:
            // Not done with vary, because the bumper tops on offer depend on the mix. Of the 24
            // pairs, those that LynEBumperTopChoices does not hold are left out.
            for (int32_t mix = 0; mix < 4; ++mix)
                for (int32_t top = 0; top < 6; ++top) {
                    if (!LynEBumperTopChoices(TLynEMixedArrTypes(mix)).Contains(THWLynEBumperTopTypes(top))) continue;
                    TLynClassicMechRec r = base;
                    r.LynEBumperTopType = THWLynEBumperTopTypes(top);
                    Set_LynEMixType(TLynEMixedArrTypes(mix), r);
                    recs.push_back(r);
                }
            break;
        case hms_LynR12:
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynR12ConfigType = THWLynR12ConfigTypes(v); }, 5);
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynR12FiBump2TopDir = THWLynR12AngleDirTypes(v); }, 2);
            break;
        case hms_LynK6:
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynK6ConfigType = THWLynK6ConfigTypes(v); }, 2);
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynK6BumperType = THWLynK6BumperTypes(v); }, 2);
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynK6ExtType = THWLynK6ExtTypes(v); }, 3);
            break;
        case hms_LynK10:
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynK10ConfigType = THWLynK10ConfigTypes(v); }, 2);
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynK10BumperType = THWLynK10BumperTypes(v); }, 2);
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynK10ExtType = THWLynK10ExtTypes(v); }, 3);
            break;
        case hms_LynK12:
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynK12ConfigType = THWLynK12ConfigTypes(v); }, 2);
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynK12BumperType = THWLynK12BumperTypes(v); }, 2);
            vary([](TLynClassicMechRec& r, int32_t v) { r.LynK12ExtType = THWLynK12ExtTypes(v); }, 3);
            break;
        // Already passed over above; it stands here so that the switch names the value.
        case hms_None: break;
        }
        // Stops when a family has no case in the switch or its choices gave no record; otherwise
        // its pictures would be left out without notice.
        ASSERT_FALSE(recs.empty()) << a->Get_IDStr().toStdString();
        const TLynArraySpeakerTypes roles[] = {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub};
        // Each mask from 1 to 15 is one set of roles, bit k standing for roles[k]; 0 would be an
        // array without cabinets. Mask 5, for example, is main and bass and gives the counts 1, 0,
        // 1, 0.
        for (int32_t mask = 1; mask < 16; ++mask) {
            int32_t n[4] = {};
            bool possible = true;
            for (int32_t k = 0; k < 4; ++k) {
                if (!(mask & (1 << k))) continue;
                n[k] = 1;
                // One role that the array has no cabinet for rules out the whole set.
                possible = possible && a->Get_ProtoTypeItem_Speaker(roles[k]) != nullptr;
            }
            if (!possible) continue;
            for (const TLynClassicMechRec& r : recs)
                for (TKPUserRadDirTypes side : {kpprd_Left, kpprd_Right}) {
                    const QString file = ClassicMechPictureFile(r, n[0], n[1], n[2], n[3], side);
                    // An empty name means that the combination has no picture by design, so none
                    // is asked for.
                    if (!file.isEmpty()) wanted.insert(file);
                }
        }
    }
    // the QRT clusters: every rigging choice for one to three columns, K28 cabinets only, R118 subs only
    for (int32_t i = 0; i < db.Get_LynClusters().Count(); ++i) {
        const auto* c = dynamic_cast<const TKPProtoLynCluster*>(db.Get_LynClusters().Get<TObject>(i));
        if (!c || !c->Get_MechIDStr().contains(QStringLiteral("QRT"), Qt::CaseInsensitive)) continue;
        // Sub clusters are told apart by their id, and the result goes into QRTMechConfig and
        // QRTModePictureFile as the sub-only flag.
        const bool subs = c->Get_IDStr().contains(QStringLiteral("Subs"));
        if (!c->Get_IDStr().contains(QStringLiteral("Flown"))) continue;
        for (int32_t columns = 1; columns <= 3; ++columns)
            for (bool downOnly : subs ? std::vector<bool>{false} : std::vector<bool>{false, true}) {
                // K28 cabinets alone are tried as a single column only.
                if (downOnly && columns > 1) continue;
                TLynQRTMechRec r;
                InitLynQRTMechRec(r, true);
                // 6 * 2 * 7 * 3 * 2 * 8 = 4032 settings for each column count and cabinet choice.
                // The record can be used again because all six varied fields are written each
                // time.
                for (int32_t mode = 0; mode < 6; ++mode)
                    for (int32_t dir = 0; dir < 2; ++dir)
                        for (int32_t top = 0; top < 7; ++top)
                            for (int32_t k28 = 0; k28 < 3; ++k28)
                                for (int32_t motors = 0; motors < 2; ++motors)
                                    for (int32_t arrangement = 0; arrangement < 8; ++arrangement) {
                                        r.RiggingMode = THWQRTRiggingModeTypes(mode);
                                        r.BumperDirType = THWQRTBumperDirTypes(dir);
                                        r.BumperTopType = THWQRTBumperTopTypes(top);
                                        r.K28ModeType = THWQRTK28ModeTypes(k28);
                                        r.R118MotorType = THWQRTR118MotorTypes(motors);
                                        r.R118Type = TQRTClusterSubsTypes(arrangement);
                                        int64_t tag = 0;
                                        // Settings that do not fit together give no configuration
                                        // and then an empty name, so the loops need not know which
                                        // combinations are valid.
                                        const QString file = QRTModePictureFile(
                                            QRTMechConfig(columns, downOnly, subs, r), columns, downOnly, subs, tag);
                                        if (!file.isEmpty()) wanted.insert(file);
                                    }
            }
    }
    // The checks after this run over the files found and would pass on an empty set. Comparing the
    // folders shows that no family dropped out on the way, and also that no unexpected folder came
    // in.
    std::set<QString> folders;
    for (const QString& f : wanted) folders.insert(f.section(QLatin1Char('/'), 0, 0));
    EXPECT_EQ(folders, (std::set<QString>{"LynE", "LynK10", "LynK12", "LynK6", "LynR12", "LynR8", "LynU", "QRT",
                                          "QRT_K28", "QRT_R118"}))
        << "every family of the catalogue is covered";
    for (const QString& f : wanted)
        EXPECT_TRUE(QFileInfo(PictureFolder + QLatin1Char('/') + f).isFile()) << f.toStdString();
    // and every picture loads
    for (const QString& f : wanted) {
        // A new image each time, so a failed load cannot be hidden by the one before. A file may
        // exist and still not decode, which the check for existence alone would not show.
        QImage img;
        LoadPictureFile(PictureFolder + QLatin1Char('/') + f, img);
        EXPECT_FALSE(img.isNull()) << f.toStdString();
    }
}
