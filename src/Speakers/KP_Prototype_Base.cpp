#include "KP_Prototype_Base.h"

#include "Speakers_ResStr.h"
#include "Platform/StringListText.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <cmath>

// ================================================================ TKPDatabaseItem

TKPDatabaseItem::TKPDatabaseItem() : FID(NewUniqueID()) {}

// ================================================================ TKPDataFileList

QString TKPDataFileList::Get(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < Count() ? FNames.at(aIndex) : QString();
}

TKPDataScaleObj* TKPDataFileList::Get_Scaling(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < Count() ? FScalings[static_cast<size_t>(aIndex)].get() : nullptr;
}

void TKPDataFileList::Add(const QString& aName)
{
    FNames.append(aName);
    FScalings.emplace_back();
}

void TKPDataFileList::Set_LastScaling(const TKPDataScaleRec& aValue)
{
    if (FNames.isEmpty()) throw EAssertionFailed(QStringLiteral("KP_Prototype_Base"), __LINE__);
    FScalings.back() = std::make_unique<TKPDataScaleObj>(aValue);
}

void TKPDataFileList::Clear()
{
    FNames.clear();
    FScalings.clear();
}

// ================================================================ TKPDocument

namespace {

bool AppendName(const QString& aValue, QStringList& aList)
{
    if (aValue.isEmpty()) return false;
    aList.append(aValue);
    return true;
}

bool AppendName(const QString& aValue, TKPDataFileList& aList)
{
    if (aValue.isEmpty()) return false;
    aList.Add(aValue);
    return true;
}

QString EntryOf(const QStringList& aList, int32_t aIndex)
{
    return aIndex >= 0 && aIndex < aList.size() ? aList.at(aIndex) : QString();
}

/// The picture or drawing to show for a system (see Get_Product_Filename).
QString SystemPicture(const QStringList& aList, const QString& aListboxIcon, bool aIsStacked, bool aIsSingle,
                      bool aIsCombi, int32_t aIndex)
{
    const int32_t index = aIsCombi ? aIndex : (aIsSingle ? 2 : (aIsStacked ? 1 : 0));
    QString name = EntryOf(aList, index);
    if (name.isEmpty()) name = EntryOf(aList, 0);
    if (name.isEmpty()) name = aListboxIcon;
    return name.isEmpty() ? QString() : JoinPath(GetExeFolder(), name);
}

} // namespace

TKPDocument::TKPDocument()
{
    InitDataScaleRec(FCase_Scaling);
}

bool TKPDocument::Set_BallonFilename(const QString& aValue) { return AppendName(aValue, FBallon_Filenames); }
bool TKPDocument::Set_DirectivityFilename(const QString& aValue) { return AppendName(aValue, FDirectivity_Filenames); }
bool TKPDocument::Set_NFBFilename(const QString& aValue) { return AppendName(aValue, FNFB_Filenames); }
bool TKPDocument::Set_Pic_Product_Filename(const QString& aValue) { return AppendName(aValue, FProduct_Filenames); }
bool TKPDocument::Set_Drawing_Filename(const QString& aValue) { return AppendName(aValue, FDrawing_Filenames); }

void TKPDocument::Set_BallonScaling(const TKPDataScaleRec& aValue) { FBallon_Filenames.Set_LastScaling(aValue); }
void TKPDocument::Set_DirectivityScaling(const TKPDataScaleRec& aValue) { FDirectivity_Filenames.Set_LastScaling(aValue); }
void TKPDocument::Set_NFBScaling(const TKPDataScaleRec& aValue) { FNFB_Filenames.Set_LastScaling(aValue); }

QString TKPDocument::Get_Product_Filename(int32_t aIndex) const { return EntryOf(FProduct_Filenames, aIndex); }
QString TKPDocument::Get_Drawing_Filename(int32_t aIndex) const { return EntryOf(FDrawing_Filenames, aIndex); }

QString TKPDocument::Get_Product_Filename(bool aIsStacked, bool aIsSingle, bool, bool aIsCombi, int32_t aIndex) const
{
    return SystemPicture(FProduct_Filenames, FIcon_Speaker_Listbox_Filename, aIsStacked, aIsSingle, aIsCombi, aIndex);
}

QString TKPDocument::Get_Drawing_Filename(bool aIsStacked, bool aIsSingle, bool, bool aIsCombi, int32_t aIndex) const
{
    return SystemPicture(FDrawing_Filenames, FIcon_Speaker_Listbox_Filename, aIsStacked, aIsSingle, aIsCombi, aIndex);
}

// ================================================================ TKPDefSpeakerSetting

TKPDefSpeakerSetting::TKPDefSpeakerSetting(const QString& aNameStr) : FNameStr(aNameStr) {}

QString TKPDefSpeakerSetting::Get_ParamValue(const QString& aName) const
{
    for (const QString& line : FParamValues) {
        const qsizetype p = line.indexOf(QLatin1Char('='));
        if (p >= 0 && line.left(p).compare(aName, Qt::CaseInsensitive) == 0) return line.mid(p + 1);
    }
    return QString();
}

bool TKPDefSpeakerSetting::Get_LynAngles(int32_t& aNumItems, TLynArraySpeakerTypeArr& aSpeakerTypes,
                                         TLynRigAngleArr& aRigAngles) const
{
    const QString value = Get_ParamValue(ResStr(SpkStr::SDefSpeakers));
    if (value.isEmpty()) return false;
    int32_t n = 0;
    for (const QString& item : CommaTextToList(value)) {
        QString left, right;
        if (!SplitAtSeparator(item, QStringLiteral("="), false, left, right)) continue;
        if (n >= LynArrayMaxCabinets) throw ERangeError();
        TLynArraySpeakerTypes part = kpa_Main;
        if (!ArrayPartFromStr(left, part)) continue;
        double angle = 0;
        if (!TryStrToFloat(right, angle)) throw EConvertError(Format(WStr::SNotAFloat, {right}));
        aSpeakerTypes[static_cast<size_t>(n)] = part;
        aRigAngles[static_cast<size_t>(n)] = angle;
        ++n;
    }
    aNumItems = n;
    return true;
}

TQRTClusterHangSet TKPDefSpeakerSetting::Get_Hangset() const
{
    const QString value = Get_ParamValue(ResStr(SpkStr::SDefHangset)).toUpper();
    TQRTClusterHangSet set{qrth_Main};
    if (value.contains(QLatin1String("LEFT"))) set.Include(qrth_Left);
    if (value.contains(QLatin1String("RIGHT"))) set.Include(qrth_Right);
    return set;
}

double TKPDefSpeakerSetting::Get_Alpha() const
{
    double v = 0;
    return TryStrToFloat(Get_ParamValue(ResStr(SpkStr::SDefAlpha)), v) ? v : 0.0;
}

// ================================================================ TKPPrototype

TKPPrototype::TKPPrototype(TKPSpeakerTypes aDataType, const QString& anIDStr, const QString& aNameStr,
                           TKPSpeakerListShowTypes aSpeakerListShowType)
    : FNameStr(aNameStr), FSpeakerListShowType(aSpeakerListShowType), FSpeakerType(aDataType), FIDStr(anIDStr)
{
}

void TKPPrototype::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    if (&Source == this) return;
    if (!KeepID) {
        FSpeakerType = Source.FSpeakerType;
        FSpeakerListShowType = Source.FSpeakerListShowType;
        FIDStr = Source.FIDStr;
        FNameStr = Source.FNameStr;
        FDisplay = Source.FDisplay;
    }
    FDocument = Source.FDocument;
    FMaxAngle_Vert = Source.FMaxAngle_Vert;
    FMaxUnits = Source.FMaxUnits;
    FElecSettings = Source.FElecSettings;
}

void TKPPrototype::Synchronize() {}
std::unique_ptr<TKPPrototype> TKPPrototype::MakeCopy() const { return nullptr; }

QString TKPPrototype::Get_Legend() const
{
    return Format(SpkStr::SPrototypeLegend, {SpeakerTypeStrs[FSpeakerType], FNameStr});
}

bool TKPPrototype::IsArrayFlown() const { return false; }
bool TKPPrototype::IsArrayStacked() const { return false; }
bool TKPPrototype::IsSub() const { return false; }
bool TKPPrototype::IsMonitor() const { return false; }
double TKPPrototype::Get_Width() const { return 0; }
double TKPPrototype::Get_Height() const { return 0; }
double TKPPrototype::Get_Depth() const { return 0; }
bool TKPPrototype::Has_IndividualCardio() const { return false; }

void TKPPrototype::Debug_Output_Prototypes(QStringList& aStrings) const
{
    AddBlankLines(aStrings, 1);
    aStrings.append(Format(SpkStr::SDebugDataType, {SpeakerTypeStrs[FSpeakerType]}));
    aStrings.append(Format(SpkStr::SDebugNameStr, {FNameStr}));
    aStrings.append(Format(SpkStr::SDebugIDStr, {FIDStr}));
    if (!FRefIDStr.isEmpty()) aStrings.append(Format(SpkStr::SDebugRefIDStr, {FRefIDStr}));
}

void TKPPrototype::Set_DefaultCoverageAngleIndex(int32_t) {}
int32_t TKPPrototype::Get_DefaultCoverageAngleIndex() const { return 1; }

bool TKPPrototype::CompareID(const QString& anID) const
{
    return FIDStr.compare(anID, Qt::CaseInsensitive) == 0;
}

QString TKPPrototype::Get_Base_IDStr() const
{
    return FIDStr.startsWith(QLatin1Char('_')) ? FIDStr.mid(1) : FIDStr;
}

bool TKPPrototype::IsSpeakerGeneral() const
{
    return GeneralSpeakerTypes.Contains(FSpeakerType);
}

bool TKPPrototype::HasActivePassive() const
{
    return FElecSettings.HasActivePassive && !IsSub();
}

TMinMaxRec TKPPrototype::Get_MaxAngle_Vert() const
{
    const double span = std::fabs(FMaxAngle_Vert.max - FMaxAngle_Vert.min);
    if (span > 0.1) return FMaxAngle_Vert;
    if (span == 0) return MakeRange(-90, 90);
    return MakeRange(0, 0);
}

void TKPPrototype::Set_MaxAngle_Vert(const TMinMaxRec& Value)
{
    FMaxAngle_Vert = Value;
    SortRange(FMaxAngle_Vert);
}

TElectronicSettingsRec TKPPrototype::Get_ElecSettings() const
{
    TElectronicSettingsRec r = FElecSettings;
    if (!IsValidRange(r.Attenuation, dat_lin)) r.Attenuation = AttenuationRange_Default;
    if (!IsValidRange(r.DelayTime, dat_lin)) r.DelayTime = DelayTimeRange_Default;
    return r;
}

void TKPPrototype::Set_ElecSettings(const TElectronicSettingsRec& Value)
{
    FElecSettings = Value;
    SortRange(FElecSettings.Attenuation);
    SortRange(FElecSettings.DelayTime);
}

void TKPPrototype::Get_CardioSubSettings(TCardioSubTypes aCardioType, double& aAmpl, double& aDelay) const
{
    switch (aCardioType) {
    case cst_Cardio2_SBSR:
        aAmpl = FElecSettings.CardioAmpl.SBSR;
        aDelay = FElecSettings.CardioTime.SBSR;
        break;
    case cst_Cardio2_SBSL:
        aAmpl = FElecSettings.CardioAmpl.SBSL;
        aDelay = FElecSettings.CardioTime.SBSL;
        break;
    case cst_Cardio3:
        aAmpl = FElecSettings.CardioAmpl.SBS3;
        aDelay = FElecSettings.CardioTime.SBS3;
        break;
    default:
        aAmpl = 1;
        aDelay = 0;
        break;
    }
    if (aAmpl == 0) aAmpl = 1;
}

// ================================================================ drag object

int TKPDragObj_Prototype::GetDragCursor(bool Accepted, int, int)
{
    return Accepted ? crDrag : crNoDrop;
}

bool IsPrototypeDragObj(const TObject* aSource)
{
    return IsDragObject(aSource) && dynamic_cast<const TKPDragObj_Prototype*>(aSource) != nullptr;
}
