/*
 * Turns a rigging configuration into the name of a picture file and brings that file into the
 * page's picture control. For a classic system a switch on the support type hands the settings
 * record to the family's own function, which maps setting ordinals and cabinet counts to a name,
 * or to an empty entry where there is no picture. The loaders first compare a numeric code of the
 * configuration with the one kept from the last load: the settings record holds it for classic
 * systems, the control's tag for QRT clusters. A load error is not passed on to the page; it
 * leaves the control empty.
 */
#include "HW_Mech_Pictures.h"

#include "KP_Filer.h"
#include "W_Files.h"
#include "W_Strings.h"
#include "Platform/SysUtils.h"

#include <QFileInfo>

#include <array>

namespace {

/// A picture file below the picture folder; Metafile: one of the portrait
/// drawings shown in the fixed box.
struct TPictureFile
{
    // Relative to the picture folder, with "/" between folder and name. Empty stands for a
    // configuration without a picture, so the callers test the string instead of a separate flag.
    QString File;
    bool Metafile = false;
};


// Sets the flag that later selects the fixed box, and adds the extension, so the tables below hold
// bare names: "LynE" and "LynE_9LynE_0Subs_Ex1" become "LynE/LynE_9LynE_0Subs_Ex1.png".
TPictureFile Drawing(const char* aFolder, const char* aName)
{
    return {ResStr(aFolder) + QLatin1Char('/') + ResStr(aName) + QStringLiteral(".png"), true};
}

// Takes the name as a QString because the K families compose theirs at run time; the false flag
// makes the control take the picture's own size.
TPictureFile Photo(const char* aFolder, const QString& aName)
{
    return {ResStr(aFolder) + QLatin1Char('/') + aName + QStringLiteral(".jpg"), false};
}

// The index is a setting taken straight from the record. Being unsigned it needs one comparison,
// and a value past the table gives null, which the callers turn into "no picture" instead of
// reading beyond the array.
template <size_t N>
const char* Pick(const std::array<const char*, N>& aNames, uint32_t aIndex)
{
    return aIndex < N ? aNames[aIndex] : nullptr;
}

TPictureFile LynRFile(const TLynClassicMechRec& r)
{
    // The position in the table is the ordinal of the configuration type, so the order here must
    // follow that enumeration.
    static constexpr std::array<const char*, 4> names = {"LynR_Array", "LynR_ExBarRear", "LynR_ExBarFront",
                                                         "LynR_QB12"};
    const char* n = Pick(names, r.LynRConfigType);
    return n ? Drawing("LynR8", n) : TPictureFile{};
}

TPictureFile LynEFile(const TLynClassicMechRec& r)
{
    // Indexed by the top bumper type, for arrays without subs: entries 3 to 5 are the first three
    // again with the _ExF suffix. The mixed and bass-only cases below take that suffix from the
    // front-extension test instead.
    static constexpr std::array<const char*, 6> arrayOnly = {
        "LynE_6LynE_0Subs_1MoEx1",     "LynE_9LynE_0Subs_Ex1",     "LynE_9LynE_0Subs_Ex2",
        "LynE_6LynE_0Subs_1MoEx1_ExF", "LynE_9LynE_0Subs_Ex1_ExF", "LynE_9LynE_0Subs_Ex2_ExF"};
    const bool front = IsLynE_FrontExt(r);
    const char* n = nullptr;
    switch (r.MixType) {
    case hwar_ArrayOnly: n = Pick(arrayOnly, r.LynEBumperTopType); break;
    case hwar_MixedArrayBottom: n = front ? "LynE_6LynE_2Subs_Ex2_ExF" : "LynE_6LynE_2Subs_Ex2"; break;
    case hwar_MixedBassBottom:
    // A mix with the bass at the bottom shares the drawings of a bass-only array. A mix type not
    // named in this switch leaves the name null and so has no picture.
    case hwar_BassOnly: n = front ? "LynE_0LynE_6Subs_Ex2_ExF" : "LynE_0LynE_6Subs_Ex2"; break;
    }
    return n ? Drawing("LynE", n) : TPictureFile{};
}

TPictureFile LynUFile(const TLynClassicMechRec& r)
{
    static constexpr std::array<const char*, 4> names = {
        "LynU_Tension_NoKB-Case1", "LynU_Tension_HalfKB-Case2", "LynU_Compression_KB-Case5",
        "LynU_Compression_HalfKB-Case6"};
    const char* n = Pick(names, r.LynUConfigType);
    return n ? Drawing("LynU", n) : TPictureFile{};
}

TPictureFile LynR12File(const TLynClassicMechRec& r, int64_t nM, int64_t nS)
{
    // the two-motor, one-motor, rigid (also ST) and cable configurations
    int32_t kind = -1;
    switch (r.LynR12ConfigType) {
    case hw12c_Rig2: kind = 0; break;
    case hw12c_Rig1: kind = 1; break;
    case hw12c_FixedRigid:
    case hw12c_FixedRigid_ST: kind = 2; break;
    case hw12c_FixedCable: kind = 3; break;
    }
    // A configuration type that the switch does not name keeps -1 and must leave here, because
    // kind is the index into the tables below.
    if (kind < 0) return {};
    static constexpr std::array<const char*, 4> both = {"LYNR12_NJ18_two motors", "LYNR12_NJ18_one motor",
                                                        "LYNR12_NJ18 _Fixed rigid_no QWFN",
                                                        "LYNR12_NJ18_Fixed cable_with QWFN"};
    static constexpr std::array<const char*, 4> mains = {"LYNR12_two motors", "LYNR12_one motor",
                                                         "LYNR12_Fixed rigid_no QWFN", "LYNR12_Fixed cable_with QWFN"};
    static constexpr std::array<const char*, 4> subs = {"NJ18_two motors", "NJ18_one motor", "NJ18_Fixed rigid_no QWFN",
                                                        "NJ18_Fixed cable_with QWFN"};
    const std::array<const char*, 4>* names = nullptr;
    // The counts choose the table, the rigging kind the entry. Six main cabinets with three subs
    // and one motor give "LynR12/LYNR12_NJ18_one motor.jpg"; the same six alone give
    // "LynR12/LYNR12_one motor.jpg". Without cabinets no table is chosen.
    if (nM > 0 && nS > 0) names = &both;
    else if (nM > 0) names = &mains;
    else if (nS > 0) names = &subs;
    return names ? Photo("LynR12", ResStr((*names)[size_t(kind)])) : TPictureFile{};
}

/// The settings of a K family, by ordinal: one rigging point, light bumper,
/// extension (0 rear, 1 none, 2 front).
struct TKSettings
{
    const char* Folder;
    const char* Cab;   ///< "K6", "K10", "K12"
    const char* Sub;   ///< "XQ12", "XQ15", "XQ18"
    bool OnePoint;
    bool Light;
    uint32_t Ext;
};

// Composes the name from cabinet, bumper, extension and number of rigging points. A K10 with the
// touring bumper, rear extension, two points, six cabinets and no subs gives
// "LynK10/K10_STDBUMP_EXrear_2points.jpg". Combinations that have no picture return an empty
// entry.
TPictureFile LynKFile(const TKSettings& k, int64_t nM, int64_t nS, TKPUserRadDirTypes aSide, bool aIsK6)
{
    static constexpr std::array<const char*, 3> exts = {"EXrear", "noEX", "EXfront"};
    if (k.Ext >= exts.size()) return {};
    const QString points = k.OnePoint ? QStringLiteral("_1point") : QStringLiteral("_2points");
    const QString ext = ResStr(exts[k.Ext]);
    const QString cab = ResStr(k.Cab), sub = ResStr(k.Sub);
    if (k.Light) {
        // The light bumper has pictures for columns without subs only.
        if (nS != 0) return {};
        const QString base = cab + QStringLiteral("_LIGHTBUMP_") + ext + points;
        // Without an extension, K10 and K12 have one picture for the left and one for the right
        // side, and another side has none. K6, and the others with an extension, use one picture
        // whatever the side.
        if (k.Ext != 1 || aIsK6) return Photo(k.Folder, base);
        if (aSide == kpprd_Left) return Photo(k.Folder, base + QStringLiteral(" Left"));
        if (aSide == kpprd_Right) return Photo(k.Folder, base + QStringLiteral(" Right"));
        return {};
    }
    // the touring bumper: K (cabinets only), X (subs only) or K+X
    auto touring = [&](const QString& aWho, const QString& aPoints) {
        return Photo(k.Folder, aWho + QStringLiteral("_STDBUMP_") + ext + aPoints);
    };
    const QString both = cab + QLatin1Char('+') + sub;
    if (aIsK6) {
        // A K6 with an extension is pictured without subs only; the branches below cover the plain
        // bumper with cabinets, subs or both.
        if (k.Ext != 1) return nS == 0 ? touring(cab, points) : TPictureFile{};
        if (nM >= 1) return touring(nS >= 1 ? both : cab, points);
        return nS >= 1 ? touring(sub, points) : TPictureFile{};
    }
    // For K10 and K12 the touring bumper without extension is pictured with two points only.
    if (k.Ext == 1 && k.OnePoint) return {};
    const QString who = nM >= 1 && nS >= 1 ? both : (nM < 1 ? sub : cab);
    return touring(who, points);
}

TPictureFile ClassicFile(const TLynClassicMechRec& r, int32_t m1, int32_t m2, int32_t s1, int32_t s2,
                         TKPUserRadDirTypes aSide)
{
    // Widened before the addition, so that two large 32-bit counts cannot overflow the sum.
    const int64_t nM = int64_t(m1) + m2, nS = int64_t(s1) + s2;
    switch (r.SupportType) {
    case hms_LynR: return LynRFile(r);
    case hms_LynE: return LynEFile(r);
    case hms_LynU: return LynUFile(r);
    case hms_LynR12: return LynR12File(r, nM, nS);
    case hms_LynK6:
        return LynKFile({"LynK6", "K6", "XQ12", r.LynK6ConfigType == hwK6_Rig1, r.LynK6BumperType == hwK6_LightBumper,
                         r.LynK6ExtType},
                        nM, nS, aSide, true);
    case hms_LynK10:
        return LynKFile({"LynK10", "K10", "XQ15", r.LynK10ConfigType == hwK10_Rig1,
                         r.LynK10BumperType == hwK10_LightBumper, r.LynK10ExtType},
                        nM, nS, aSide, false);
    case hms_LynK12:
        return LynKFile({"LynK12", "K12", "XQ18", r.LynK12ConfigType == hwK12_Rig1,
                         r.LynK12BumperType == hwK12_LightBumper, r.LynK12ExtType},
                        nM, nS, aSide, false);
    case hms_None: break;
    }
    return {};
}

// Leaves the layout fields and the tag as they are; the callers reset the code they keep
// themselves.
void EmptyPicture(THWMechPictureCtrl& aCtrl)
{
    aCtrl.Picture = QImage();
    aCtrl.FileName.clear();
}

/// Loads the file into the control; false (the control emptied) when it does not load.
bool LoadInto(THWMechPictureCtrl& aCtrl, const QString& aPath)
{
    try {
        QImage pic;
        LoadPictureFile(aPath, pic);
        aCtrl.Picture = pic;
        aCtrl.FileName = aPath;
        return true;
    } catch (const Exception&) {
        EmptyPicture(aCtrl);
        return false;
    }
}

} // namespace

// Taking 1 as the side's ordinal, a K12 with configuration type 1, extension 2, bumper type 0, m1
// = 8 and no subs gives 70000 + 1000 + 200 = 71200, then 871200 with the count and 1000000871200
// with the side.
int64_t ClassicMechPictureCode(const TLynClassicMechRec& aRec, int32_t m1, int32_t m2, int32_t s1, int32_t s2,
                               TKPUserRadDirTypes aSide)
{
    const int64_t s = int64_t(s1) + s2 > 0 ? 1 : 0;
    const int64_t side = int64_t(aSide) * 1000000000000;
    const TLynClassicMechRec& r = aRec;
    int64_t family = -1;
    switch (r.SupportType) {
    case hms_LynR: family = 10000 + int64_t(r.LynRConfigType) * 10; break;
    case hms_LynE: family = 20000 + int64_t(r.LynEBumperTopType) * 1000 + int64_t(r.LynEBumperBottomType) * 100; break;
    case hms_LynU: family = 30000 + int64_t(r.LynUConfigType) * 10; break;
    case hms_LynR12:
        family = 40000 + int64_t(r.LynR12FiBump2Top) * 1000 + int64_t(r.LynR12FiBump2TopDir) * 100 +
                 int64_t(r.LynR12ConfigType) * 10 + s;
        break;
    case hms_LynK6:
        family = 50000 + int64_t(r.LynK6ConfigType) * 1000 + int64_t(r.LynK6ExtType) * 100 +
                 int64_t(r.LynK6BumperType) * 10 + s + side;
        break;
    case hms_LynK10:
        family = 60000 + int64_t(r.LynK10ConfigType) * 1000 + int64_t(r.LynK10ExtType) * 100 +
                 int64_t(r.LynK10BumperType) * 10 + s + side;
        break;
    case hms_LynK12:
        family = 70000 + int64_t(r.LynK12ConfigType) * 1000 + int64_t(r.LynK12ExtType) * 100 +
                 int64_t(r.LynK12BumperType) * 10 + s + side;
        break;
    case hms_None: break;
    }
    if (family < 0) return -1;
    return family + int64_t(m1) * 100000 + int64_t(m2) * 1000000 + int64_t(s1) * 10000000 + int64_t(s2) * 100000000;
}

QString ClassicMechPictureFile(const TLynClassicMechRec& aRec, int32_t m1, int32_t m2, int32_t s1, int32_t s2,
                               TKPUserRadDirTypes aSide)
{
    return ClassicFile(aRec, m1, m2, s1, s2, aSide).File;
}

void LoadClassicMechPicture(int32_t m1, int32_t m2, int32_t s1, int32_t s2, TLynClassicMechRec& aRec,
                            TKPUserRadDirTypes aSide, THWMechPictureCtrl& aCtrl, const QString& aPictureFolder)
{
    const int64_t code = ClassicMechPictureCode(aRec, m1, m2, s1, s2, aSide);
    // Comes before any file access, so an unchanged page costs no disk work. A system without a
    // rigging family has code -1 and also matches the -1 stored by ClearMechPicture, which leaves
    // the control as that call left it.
    if (code == aRec.LastPicLoaded) return;
    const TPictureFile pic = ClassicFile(aRec, m1, m2, s1, s2, aSide);
    const QString path = pic.File.isEmpty() ? QString() : JoinPath(aPictureFolder, pic.File);
    // The empty name is kept apart from the join above, since joining it would yield the picture
    // folder itself.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ClearMechPicture(aRec, aCtrl);
        return;
    }
    aCtrl.AutoSize = !pic.Metafile;
    aCtrl.Center = pic.Metafile;
    aCtrl.Stretch = pic.Metafile;
    aCtrl.Width = pic.Metafile ? MechPictureBoxWidth : 0;
    aCtrl.Height = pic.Metafile ? MechPictureBoxHeight : 0;
    aRec.LastPicLoaded = LoadInto(aCtrl, path) ? code : -1;
}

void ClearMechPicture(TLynClassicMechRec& aRec, THWMechPictureCtrl& aCtrl)
{
    EmptyPicture(aCtrl);
    aRec.LastPicLoaded = -1;
}

// Number 231 gives mode 23 and variant 1, thus "QRT/Mode 23b.jpg", and with two columns the tag
// 2312. For a cluster of K28 cabinets only, the number is the mode itself: 13 gives "QRT_K28/Mode
// 13_K28.jpg" and tag 130.
QString QRTModePictureFile(int32_t aConfig, int32_t aNumArrays, bool aDownOnly, bool aSubOnly, int64_t& aTag)
{
    aTag = -1;
    if (aConfig < 0) return {};
    if (aDownOnly) {
        aTag = int64_t(aConfig) * 10;
        return Format(QStringLiteral("QRT_K28/Mode %d_K28.jpg"), {aConfig});
    }
    aTag = int64_t(aConfig) * 10 + aNumArrays;
    static constexpr std::array<const char*, 3> suffixes = {"a", "b", "c"};
    const int32_t variant = aConfig % 10;
    // A last digit of 3 or more has no letter of its own and falls back to "a".
    const QString suffix = ResStr(variant < 3 ? suffixes[size_t(variant)] : "a");
    const QString folder = aSubOnly ? QStringLiteral("QRT_R118") : QStringLiteral("QRT");
    return Format(QStringLiteral("%s/Mode %d%s.jpg"), {folder, aConfig / 10, suffix});
}

void LoadQRTModePicture(const TLynQRTMechRec& aRec, int32_t aNumArrays, bool aDownOnly, bool aSubOnly,
                        THWMechPictureCtrl& aCtrl, const QString& aPictureFolder)
{
    const int32_t config = QRTMechConfig(aNumArrays, aDownOnly, aSubOnly, aRec);
    int64_t tag = -1;
    const QString file = QRTModePictureFile(config, aNumArrays, aDownOnly, aSubOnly, tag);
    if (file.isEmpty()) {
        // no configuration: no picture of another one stays beside its settings
        EmptyPicture(aCtrl);
        aCtrl.Tag = -1;
        return;
    }
    if (!aDownOnly && tag == aCtrl.Tag) return;
    const QString path = JoinPath(aPictureFolder, file);
    // The tag stays unchanged here too, so the next call for this configuration looks for the file
    // again.
    if (!QFileInfo(path).isFile()) return;
    if (LoadInto(aCtrl, path)) aCtrl.Tag = tag;
}
