#include "KP_Setups.h"

#include "Speakers_ResStr.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- one setup

bool Split_SetupHeader(const QString& aHeader, QString& aSeriesStr, int32_t& aIndex)
{
    const qsizetype u = aHeader.indexOf(u'_');
    if (u >= 0) {
        aSeriesStr = aHeader.left(u);
        aIndex = StrToInt(aHeader.mid(u + 1));
        return true;
    }
    for (qsizetype i = 0; i < aHeader.size(); ++i)
        if (IsDigitChar(aHeader[i])) {
            aSeriesStr = aHeader.left(i);
            aIndex = StrToInt(aHeader.mid(i));
            return true;
        }
    return false;
}

QString SetupParamValue(const QStringList& aParamValues, const QString& aKey)
{
    for (const QString& line : aParamValues) {
        const qsizetype k = line.indexOf(u'=');
        if (k < 0) continue;
        if (line.left(k).trimmed().compare(aKey, Qt::CaseInsensitive) == 0) return line.mid(k + 1).trimmed();
    }
    return {};
}

void TKPSetup::Set_Params(const QString& aSectionHeader, const QStringList& aParamValues)
{
    FSetupIdentifierStr = aSectionHeader;
    if (!Split_SetupHeader(aSectionHeader, FSeriesStr, FSetupIndex)) return;
    auto value = [&](const char* key) { return SetupParamValue(aParamValues, ResStr(key)); };

    const QString setNumber = value("setnumber");
    if (!setNumber.isEmpty()) FSetupNumber = StrToInt(setNumber);
    FFamilyStr = value("FAMname");
    FSpeakerStr = value("CABname");
    FDirStr = value("DIR");
    FConfigNameStr = value("CONFname");
    if (FConfigNameStr == QLatin1String("NaN")) FConfigNameStr.clear();
    FBitmapFilename = value("jpeg");
    FDescriptionStr = value("description");
    FAlternativeStr = value("Alternative");
    FIsDefault = StrToBoolean(value("default"), false);
    FIsDepreciated = StrToBoolean(value("Depreciated"), false);

    QString lo, hi;
    if (SplitAtSeparator(value("FrequRange"), QStringLiteral("-"), false, lo, hi)) {
        FFrequRange = MakeRange(ReadUnitValue(lo, ut_Frequency, false), ReadUnitValue(hi, ut_Frequency, false));
        SortRange(FFrequRange);
    }
    FIsValid = IsValidRange(FFrequRange, dat_lin);
}

double TKPSetup::Calc_Amplitude(double aFrequ) const
{
    if (!FIsValid) return 1;
    if (!(aFrequ > 0)) return 0; // a high-pass passes nothing at 0 Hz
    const double hp = 1 / (1 + std::pow(FFrequRange.min / aFrequ, 6));
    if (FFrequRange.max >= 10000) return hp;
    return hp / (1 + std::pow(aFrequ / FFrequRange.max, 6));
}

QString TKPSetup::Get_ListLegend_Verbose() const
{
    QString s = FIsValid ? RangeToStr(FFrequRange, 3, ut_Frequency, true, false) : FSetupIdentifierStr;
    if (!FDirStr.isEmpty()) s += QStringLiteral("  ") + FDirStr;
    return s;
}

QString TKPSetup::Get_ListLegend_Short() const
{
    if (!FIsValid) return FSetupIdentifierStr;
    return Format(ResStr(SpkStr::SSetupLegendShort),
                  {RangeToStr(FFrequRange, 3, ut_Frequency, true, false), FConfigNameStr});
}

// ---------------------------------------------------------------- all setups

void TKPSetups::Clear()
{
    FItems.Clear();
    FFrequs.clear();
    FVersionStr.clear();
}

void TKPSetups::Set_Params_Info(const QStringList& aParamValues)
{
    FVersionStr = SetupParamValue(aParamValues, QStringLiteral("version"));
    const QString freq = SetupParamValue(aParamValues, QStringLiteral("freq"));
    if (freq.isEmpty()) return;
    // blanks separate the numbers; runs of them count as one
    const QString text = CollapseWhiteSpace(freq, QLatin1Char(' '));
    double values[100];
    const int n = StrToZahlArray(text, 100, values, QStringLiteral(" "));
    FFrequs.assign(values, values + std::clamp(n, 0, 100));
}

bool TKPSetups::Has_SameSetup(const TKPSetup& aSetup) const
{
    for (TObject* o : FItems) {
        const auto* s = static_cast<const TKPSetup*>(o);
        if (s->FSeriesStr.compare(aSetup.FSeriesStr, Qt::CaseInsensitive) == 0 &&
            s->FFrequRange.min == aSetup.FFrequRange.min && s->FFrequRange.max == aSetup.FFrequRange.max &&
            s->FDirStr.compare(aSetup.FDirStr, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool TKPSetups::Create_Setup(const QString& aSectionHeader, const QStringList& aParamValues, QString& aErrorStr)
{
    auto setup = std::make_unique<TKPSetup>();
    setup->Set_Params(aSectionHeader, aParamValues);
    if (!setup->FIsValid) {
        aErrorStr = setup->FSetupIdentifierStr;
        return false;
    }
    if (Has_SameSetup(*setup)) return true;
    FItems.Add(std::move(setup));
    return true;
}

void TKPSetups::Get_Setups(const QString& aSeriesStr, TList& aList) const
{
    if (aSeriesStr.isEmpty()) return;
    for (TObject* o : FItems)
        if (static_cast<TKPSetup*>(o)->FSeriesStr == aSeriesStr && !aList.Contains(o)) aList.Add(o);
}

TKPSetup* Get_DefaultSetup(const TList* aList)
{
    if (aList == nullptr || aList->Count() == 0) return nullptr;
    for (TObject* o : *aList)
        if (static_cast<TKPSetup*>(o)->FIsDefault) return static_cast<TKPSetup*>(o);
    return aList->Get<TKPSetup>(0);
}

TKPSetup* Find_Setup(const QString& aIDStr, const TList* aList)
{
    if (aIDStr.isEmpty() || aList == nullptr || aList->Count() == 0) return nullptr;
    for (TObject* o : *aList)
        if (static_cast<TKPSetup*>(o)->FSetupIdentifierStr == aIDStr) return static_cast<TKPSetup*>(o);
    return Get_DefaultSetup(aList);
}

// ---------------------------------------------------------------- lists and combo boxes of setups

namespace {

const TKPSetup* SelectedSetup(const TKPSetupListItems& aItems, int32_t aItemIndex)
{
    if (aItemIndex < 0 || size_t(aItemIndex) >= aItems.size()) return nullptr;
    return dynamic_cast<const TKPSetup*>(aItems[size_t(aItemIndex)].Object);
}

} // namespace

void FillSetupsList(const TList* aSetups, TKPSetupListItems& aList)
{
    aList.clear();
    if (aSetups == nullptr) return;
    for (TObject* o : *aSetups) aList.push_back({static_cast<TKPSetup*>(o)->Get_ListLegend_Verbose(), o});
}

int32_t FindSetupIndex(const TKPSetupListItems& aList, const QString& aIDStr)
{
    int32_t defaultIndex = -1;
    for (size_t i = 0; i < aList.size(); ++i) {
        const auto* s = dynamic_cast<const TKPSetup*>(aList[i].Object);
        if (s == nullptr) throw EAssertionFailed(QStringLiteral("KP_Setups"), __LINE__);
        if (s->FSetupIdentifierStr == aIDStr) return int32_t(i);
        if (s->FIsDefault) defaultIndex = int32_t(i);
    }
    if (defaultIndex >= 0) return defaultIndex;
    return aList.empty() ? -1 : 0;
}

bool ShowSelectedSetupLegend(const TKPSetupListItems& aItems, int32_t aItemIndex, QString& aHint)
{
    const TKPSetup* s = SelectedSetup(aItems, aItemIndex);
    if (s == nullptr) return false;
    aHint = s->Get_ListLegend_Verbose();
    return true;
}

bool SelectedSetupID(const TKPSetupListItems& aItems, int32_t aItemIndex, QString& aIDStr)
{
    const TKPSetup* s = SelectedSetup(aItems, aItemIndex);
    if (s == nullptr) return false;
    aIDStr = s->FSetupIdentifierStr;
    return !aIDStr.isEmpty();
}
