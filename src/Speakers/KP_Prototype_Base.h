#pragma once

// The common base of the product database's objects: series, default
// speaker settings and the prototypes (one object per product, built once
// when the database loads and then only read, also by the map worker
// threads); the document that names a product's data files and pictures;
// and the drag object that carries a prototype into the 3D view.
//
// Prototypes keep metres, degrees and hertz; operations that return lengths
// for display give them in the program's current distance unit.

#include "Platform/DragObject.h"
#include "HW_Utils.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QObject;
class TKPDocument;

/// Base of series, default speaker settings and prototypes.
class TKPDatabaseItem : public TObject
{
public:
    /// A new identifier of the program; no document.
    TKPDatabaseItem();

    int64_t Get_ID() const { return FID; }
    /// The document named by the row's "Doc" reference (not owned); nil until resolved.
    TKPDocument* Get_Document() const { return FDocument; }
    void Set_Document(TKPDocument* aDocument) { FDocument = aDocument; }

protected:
    int64_t FID = 0;
    TKPDocument* FDocument = nullptr;
};

/// One product series.
class TKPSeries : public TKPDatabaseItem
{
public:
    explicit TKPSeries(const QString& aSeriesNameStr = QString()) : FSeriesNameStr(aSeriesNameStr) {}

    QString FSeriesNameStr;       ///< the name by which speakers refer to the series
    int32_t FImageListIndex = -1; ///< the series picture in the speaker list's images
};

/// The data scaling of one imported data file, the object of one line of a
/// document's data-file list.
class TKPDataScaleObj : public TObject
{
public:
    TKPDataScaleObj() { InitDataScaleRec(P); }
    explicit TKPDataScaleObj(const TKPDataScaleRec& aValue) : P(aValue) {}

    TKPDataScaleRec P;
};

/// A list of data-file names, each line with an optional scaling object that
/// the list owns.
class TKPDataFileList
{
public:
    int32_t Count() const { return static_cast<int32_t>(FNames.size()); }
    /// The name at the index; empty outside 0 .. Count - 1.
    QString Get(int32_t aIndex) const;
    /// The scaling of the line; nil when it has none or outside 0 .. Count - 1.
    TKPDataScaleObj* Get_Scaling(int32_t aIndex) const;
    const QStringList& Names() const { return FNames; }
    void Add(const QString& aName);
    /// Attaches a copy of aValue to the last line; an empty list is a
    /// programming error (EAssertionFailed).
    void Set_LastScaling(const TKPDataScaleRec& aValue);
    void Clear();

private:
    QStringList FNames;
    std::vector<std::unique_ptr<TKPDataScaleObj>> FScalings; ///< one slot per name, nil for none
};

/// The data files, pictures and documents of one product, shared by every
/// row that names it. File names are kept as the database gives them,
/// relative to the program folder.
class TKPDocument : public TObject
{
public:
    /// Empty lists, identity cabinet scaling, thumbnail scale 1.
    TKPDocument();

    /// Each appends a non-empty name to its list; true when appended.
    bool Set_BallonFilename(const QString& aValue);
    bool Set_DirectivityFilename(const QString& aValue);
    bool Set_NFBFilename(const QString& aValue);
    bool Set_Pic_Product_Filename(const QString& aValue);
    bool Set_Drawing_Filename(const QString& aValue);
    /// Each attaches a scaling to the last line of its list (which must not be empty).
    void Set_BallonScaling(const TKPDataScaleRec& aValue);
    void Set_DirectivityScaling(const TKPDataScaleRec& aValue);
    void Set_NFBScaling(const TKPDataScaleRec& aValue);

    /// The entry; empty when aIndex is not below the count.
    QString Get_Product_Filename(int32_t aIndex) const;
    QString Get_Drawing_Filename(int32_t aIndex) const;
    /// The full path of the picture or drawing of a system: the entry of a
    /// combination's index, else of a single cabinet (2), of a stacked array
    /// (1) or the standard one (0); an empty choice falls back to entry 0 and
    /// then to the speaker-list picture. Empty when there is none.
    QString Get_Product_Filename(bool aIsStacked, bool aIsSingle, bool aIsSub, bool aIsCombi, int32_t aIndex) const;
    QString Get_Drawing_Filename(bool aIsStacked, bool aIsSingle, bool aIsSub, bool aIsCombi, int32_t aIndex) const;

    const QStringList& Get_Product_Filenames() const { return FProduct_Filenames; }
    const QStringList& Get_Drawing_Filenames() const { return FDrawing_Filenames; }
    const TKPDataFileList& Get_Directivity_Filenames() const { return FDirectivity_Filenames; }
    const TKPDataFileList& Get_Ballon_Filenames() const { return FBallon_Filenames; }
    const TKPDataFileList& Get_NFB_Filenames() const { return FNFB_Filenames; }

    QString FIDStr;                         ///< the ID by which rows refer to the document
    QString FIcon_Speaker_Listbox_Filename; ///< picture in the speaker list; last fallback of the lookups
    QString FManual_Filename;
    QString FMechReport_Filename;
    QString FTUVReport_Filename;
    QString FFilePath_MechPics;
    QString FCase_Filename;                 ///< cabinet faces or edges file
    QString FSetupsIDStr;                   ///< key of the product's controller setups
    TKPDataScaleRec FCase_Scaling;
    int32_t FCulling = 0;                   ///< face-culling mode of the cabinet drawing
    double FThumb_ScaleFactor = 1.0;

private:
    QStringList FProduct_Filenames;
    QStringList FDrawing_Filenames;
    TKPDataFileList FDirectivity_Filenames;
    TKPDataFileList FBallon_Filenames;
    TKPDataFileList FNFB_Filenames;
};

/// One section of the default speaker settings: how a new system of a
/// product is built.
class TKPDefSpeakerSetting : public TKPDatabaseItem
{
public:
    explicit TKPDefSpeakerSetting(const QString& aNameStr);

    /// The value of a name=value line, the name compared ignoring case; empty when absent.
    QString Get_ParamValue(const QString& aName) const;
    /// The roles and rig angles of the "Speakers" value; false, the outputs
    /// untouched, when it is empty. More than 100 entries raise ERangeError,
    /// an angle that is no number EConvertError (aNumItems then unset).
    bool Get_LynAngles(int32_t& aNumItems, TLynArraySpeakerTypeArr& aSpeakerTypes, TLynRigAngleArr& aRigAngles) const;
    /// {qrth_Main} plus Left and Right as "Hangset" names them.
    TQRTClusterHangSet Get_Hangset() const;
    /// "Alpha" in degrees; 0 when missing or no number.
    double Get_Alpha() const;

    QString FNameStr;
    QStringList FParamValues; ///< name=value lines
};

/// The base of every product kind.
class TKPPrototype : public TKPDatabaseItem
{
public:
    TKPPrototype(TKPSpeakerTypes aDataType, const QString& anIDStr, const QString& aNameStr,
                 TKPSpeakerListShowTypes aSpeakerListShowType);

    // ------------------------------------------------------------ virtual operations
    /// Copies the common values of another prototype (KeepID: the row keeps
    /// its kind, ID, name, list and display, as an inheriting row does).
    virtual void Assign_Prototypes(const TKPPrototype& Source, bool KeepID);
    virtual void Synchronize();
    /// A new object of the same class with this one's values, owned by the
    /// caller; nil here.
    virtual std::unique_ptr<TKPPrototype> MakeCopy() const;
    /// The kind's name and the product name: Kind, "Name".
    virtual QString Get_Legend() const;
    virtual bool IsArrayFlown() const;
    virtual bool IsArrayStacked() const;
    virtual bool IsSub() const;
    virtual bool IsMonitor() const;
    /// Dimensions in the current distance unit; 0 here.
    virtual double Get_Width() const;
    virtual double Get_Height() const;
    virtual double Get_Depth() const;
    virtual bool Has_IndividualCardio() const;
    /// Appends the diagnostic lines of the prototype.
    virtual void Debug_Output_Prototypes(QStringList& aStrings) const;
    virtual void Set_DefaultCoverageAngleIndex(int32_t aValue);
    virtual int32_t Get_DefaultCoverageAngleIndex() const;

    // ------------------------------------------------------------ operations
    /// The ID equals anID ignoring case.
    bool CompareID(const QString& anID) const;
    /// The ID without one leading "_".
    QString Get_Base_IDStr() const;

    bool IsSpeakerGeneral() const;
    bool IsFixedSpeaker() const { return FSpeakerType == kpd_SingleSpeaker; }
    bool IsLynArraySpeaker() const { return FSpeakerType == kpd_LynArraySpeaker; }
    bool IsKdArraySpeaker() const { return FSpeakerType == kpd_KdArraySpeaker; }
    bool IsWxmArraySpeaker() const { return FSpeakerType == kpd_WxmArraySpeaker; }
    bool IsLynArray() const { return FSpeakerType == kpd_LynArray; }
    bool IsKdArray() const { return FSpeakerType == kpd_KdArray; }
    bool IsCombiArray() const { return FSpeakerType == kpd_CombiArray; }
    bool IsVorta() const { return FSpeakerType == kpd_CombiArray; }
    bool IsLynRig() const { return FSpeakerType == kpd_LynRig; }
    bool IsLynBumper() const { return FSpeakerType == kpd_LynBumper; }
    bool HasActivePassive() const;

    /// The allowed vertical aiming: the stored range; -90 to 90 when none was
    /// given; 0 to 0 for a span of at most 0.1 degrees.
    TMinMaxRec Get_MaxAngle_Vert() const;
    /// Stores the range, its ends in order.
    void Set_MaxAngle_Vert(const TMinMaxRec& Value);
    /// The electronics limits with defaults for invalid attenuation and delay ranges.
    TElectronicSettingsRec Get_ElecSettings() const;
    /// Stores the record with its attenuation and delay ranges in order.
    void Set_ElecSettings(const TElectronicSettingsRec& Value);
    TKPCardioElecSettingsRec Get_CardioDelayDistance() const { return FElecSettings.CardioDistance; }
    /// Amplitude factor and delay of one cardioid arrangement.
    void Get_CardioSubSettings(TCardioSubTypes aCardioType, double& aAmpl, double& aDelay) const;
    TKPDisplayRec Get_Display() const { return FDisplay; }
    void Set_Display(const TKPDisplayRec& Value) { FDisplay = Value; }

    // ------------------------------------------------------------ fields
    int32_t Get_MaxUnits() const { return FMaxUnits; }
    void Set_MaxUnits(int32_t aValue) { FMaxUnits = aValue; }
    const QString& Get_NameStr() const { return FNameStr; }
    void Set_NameStr(const QString& aValue) { FNameStr = aValue; }
    TKPSpeakerListShowTypes Get_SpeakerListShowType() const { return FSpeakerListShowType; }
    void Set_SpeakerListShowType(TKPSpeakerListShowTypes aValue) { FSpeakerListShowType = aValue; }
    TKPSpeakerTypes Get_SpeakerType() const { return FSpeakerType; }
    const QString& Get_IDStr() const { return FIDStr; }
    const QString& Get_RefIDStr() const { return FRefIDStr; }
    void Set_RefIDStr(const QString& aValue) { FRefIDStr = aValue; }
    const T3Vector& Get_DropPosition() const { return FDropPosition; }
    void Set_DropPosition(const T3Vector& aValue) { FDropPosition = aValue; }
    int32_t Get_Tag() const { return FTag; }
    void Set_Tag(int32_t aValue) { FTag = aValue; }

protected:
    TMinMaxRec FMaxAngle_Vert;
    int32_t FMaxUnits = 0;
    TElectronicSettingsRec FElecSettings;
    TKPDisplayRec FDisplay = DisplayRec_Default;
    QString FNameStr;
    TKPSpeakerListShowTypes FSpeakerListShowType = slst_Orva1;
    TKPSpeakerTypes FSpeakerType = kpd_LynArraySpeaker;
    QString FIDStr;
    QString FRefIDStr;
    T3Vector FDropPosition;
    int32_t FTag = 0;
};

/// Carries a prototype from the speaker list into the 3D view.
class TKPDragObj_Prototype : public TDragControlObject
{
public:
    explicit TKPDragObj_Prototype(QObject* AControl) : TDragControlObject(AControl) {}

    int GetDragCursor(bool Accepted, int X, int Y) override;

    TKPPrototype* FProtoType = nullptr; ///< the dragged prototype, not owned
};

/// A drag object of the platform that carries a prototype.
bool IsPrototypeDragObj(const TObject* aSource);
