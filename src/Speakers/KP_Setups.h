#pragma once

// Controller setups: the presets of the loudspeaker controller of a speaker
// series, read from the setups file in INI form (one section per setup, the
// section "INFO" aside), with the pass band that weights a speaker's output,
// and the helpers of the lists and combo boxes that offer them.
//
// Read only after loading; Calc_Amplitude is called from the map worker
// threads at the same time (const, no lock, no allocation).

#include "Platform/Object.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TList;

/// One preset of the controller.
class TKPSetup : public TObject
{
public:
    TKPSetup() = default;
    ~TKPSetup() override = default;

    /// Reads a section: its name gives identifier, series and index (see
    /// Split_SetupHeader), its name=value lines the keys (names compared
    /// without regard to case). Conversion errors of "setnumber", of the
    /// index and of the "FrequRange" parts are raised.
    void Set_Params(const QString& aSectionHeader, const QStringList& aParamValues);
    /// The amplitude factor at f: 1 / (1 + (fmin / f)^6), times
    /// 1 / (1 + (f / fmax)^6) when fmax is below 10 kHz; 1 for a setup that
    /// is not valid, 0 for f of 0 or less.
    double Calc_Amplitude(double aFrequ) const;
    /// The pass band ("60 Hz ... 20 kHz", 3 digits) or, when not valid, the
    /// identifier; then two blanks and the directivity text when there is one.
    QString Get_ListLegend_Verbose() const;
    /// "%s   %s" with the pass band and the configuration name, or the
    /// identifier when not valid.
    QString Get_ListLegend_Short() const;

    QString FSetupIdentifierStr;
    QString FAlternativeStr;
    QString FSeriesStr;
    int32_t FSetupIndex = 0;
    QString FFamilyStr;
    QString FSpeakerStr;
    TMinMaxRec FFrequRange;   ///< Hz
    int32_t FSetupNumber = 0;
    QString FConfigNameStr;
    QString FBitmapFilename;
    QString FDescriptionStr;
    QString FDirStr;
    bool FIsValid = false;
    bool FIsDefault = false;
    bool FIsDepreciated = false;
};

/// Series and index of a section name: "Main_3" gives Main and 3 (split at
/// the first underscore), "Top2" gives Top and 2 (split before the first
/// digit); false, nothing split, for a name with neither. A text after the
/// split that is no integer raises EConvertError.
bool Split_SetupHeader(const QString& aHeader, QString& aSeriesStr, int32_t& aIndex);

/// The value of a key in name=value lines (name compared without regard to
/// case); empty when absent.
QString SetupParamValue(const QStringList& aParamValues, const QString& aKey);

/// Every setup of the setups file.
class TKPSetups : public TObject
{
public:
    TKPSetups() = default;
    ~TKPSetups() override { Clear(); }

    /// Frees every setup and empties the frequency list and the version.
    void Clear();
    /// The section "INFO": "version" and "freq" (up to 100 numbers
    /// separated by blanks).
    void Set_Params_Info(const QStringList& aParamValues);
    /// A new setup from a section. Not valid: aErrorStr := its identifier,
    /// dropped, false. Equal to one held: dropped, true. Else appended, true.
    bool Create_Setup(const QString& aSectionHeader, const QStringList& aParamValues, QString& aErrorStr);
    /// True when a held setup has the same series (case ignored), exactly the
    /// same band edges and the same directivity text (case ignored).
    bool Has_SameSetup(const TKPSetup& aSetup) const;
    /// Appends every setup of the series (compared exactly) that the list
    /// does not hold yet, in file order; nothing for an empty series.
    void Get_Setups(const QString& aSeriesStr, TList& aList) const;

    int32_t Count() const { return FItems.Count(); }
    TKPSetup* Get(int32_t aIndex) const { return FItems.Get<TKPSetup>(aIndex); }

    TObjListOf<TKPSetup> FItems; ///< in file order
    TZahlVector FFrequs;   ///< the frequency list of "INFO"
    QString FVersionStr;   ///< the version of "INFO"
};

/// Nil for an empty identifier or list; else the setup with that
/// identifier (exactly), else Get_DefaultSetup.
TKPSetup* Find_Setup(const QString& aIDStr, const TList* aList);
/// The first setup flagged default, else the first; nil for an empty list.
TKPSetup* Get_DefaultSetup(const TList* aList);

// ---------------------------------------------------------------- lists and combo boxes of setups

/// One entry of a string list (the items of a combo box) with its object.
struct TKPSetupListItem
{
    QString Text;
    TObject* Object = nullptr;   ///< a TKPSetup, not owned
};
using TKPSetupListItems = std::vector<TKPSetupListItem>;

/// The list emptied and filled with the verbose legend of every setup, in
/// order, each with its setup; a nil list of setups leaves it empty.
void FillSetupsList(const TList* aSetups, TKPSetupListItems& aList);
/// The first entry whose setup has the identifier (exactly); else the last
/// entry flagged default; else 0, or -1 for an empty list. Every object must
/// be a setup (EAssertionFailed otherwise).
int32_t FindSetupIndex(const TKPSetupListItems& aList, const QString& aIDStr);
/// The hint of a combo box with the entry aItemIndex selected: the verbose
/// legend of its setup; false (hint unchanged) without a selected setup.
bool ShowSelectedSetupLegend(const TKPSetupListItems& aItems, int32_t aItemIndex, QString& aHint);
/// False when no entry is selected or its object is no setup; else aIDStr
/// := the setup's identifier, true when that is not empty.
bool SelectedSetupID(const TKPSetupListItems& aItems, int32_t aItemIndex, QString& aIDStr);
