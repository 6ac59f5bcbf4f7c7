#pragma once

// The product database of the main program: it finds the product XML (the
// files of the folder "KP_Lsp/" beside the program, else "KP_Lsp.xml"
// beside it, else the copy compiled into the program), has it read into
// prototypes, loads the measured-data files the products' documents name,
// reads the controller setups and the default speaker settings, builds the
// pictures and lines of the speaker list, and answers the rest of the
// program: prototypes by ID or name, the system prototype that holds a
// chosen speaker, the kinds of system a speaker can become, the default
// settings of a new system, the rigging-picture folder and the address of
// the update information.
//
// Loaded, reloaded and asked on the GUI thread only; afterwards the map
// worker threads read the prototypes and data sets without locks. The
// database owns every object it creates; the prototypes only refer to one
// another, so everything is freed together.
//
// File names in the database are relative to the program folder and may
// use "\" or "/". A name whose exact spelling is absent is looked up
// without regard to case; a name that climbs out of the program folder
// ("..") names no file.

#include "HW_Utils.h"
#include "KP_ReadXML.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TKPBallonDataList;
class TKPCaseEdgeDataList;
class TKPCaseFaceDataList;
class TKPDataFileList;
class TKPDefSpeakerSetting;
class TKPDirDataList;
class TKPDocument;
class TKPNFBDataList;
class TKPProtoSpeaker;
class TKPPrototype;
class TKPSetups;

/// The name of the compiled-in copy of the product XML.
inline const QString DatabaseResourceName = QStringLiteral(":/KP_LSP");
/// Where the compiled-in copy is looked for (DatabaseResourceName unless
/// changed; a program without the resource, or a test, may name a file).
QString Get_DatabaseResourcePath();
void Set_DatabaseResourcePath(const QString& aPath);

/// The file or folder aName relative to the program folder, "/" throughout.
QString ProgramPath(const QString& aName);
/// The existing file or folder that a path of ProgramPath names: the path
/// itself when it exists, else the one whose folders and name match it
/// without regard to case. False for a path that does not exist either way
/// or that leaves the program folder.
bool ResolveProgramPath(const QString& aPath, QString& aFound);
/// The product XML text: the folder source wrapped in a root element, else
/// the single file, else the compiled-in copy. Raises "KP_Lsp database
/// missing" when there is none, and a clear error for a source that is no
/// UTF-8 text.
QString Get_DatabaseText();
/// Reads the product XML into a database of its own and discards it: the
/// empty text on success, else "Problem reading speaker database\r\n(...)".
QString TestReadDatabase();

/// The picture list of the speaker list: cells of one size.
class TKPImageList
{
public:
    TKPImageList(int32_t aWidth, int32_t aHeight) : FWidth(aWidth), FHeight(aHeight) {}
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t Count() const { return static_cast<int32_t>(FImages.size()); }
    const QImage& Get(int32_t aIndex) const { return FImages.at(size_t(aIndex)); }
    /// Appends a picture; returns its index.
    int32_t Add(const QImage& aImage);
    void Clear() { FImages.clear(); }

private:
    int32_t FWidth, FHeight;
    std::vector<QImage> FImages;
};

/// One line of the speaker list and the speaker it stands for.
struct TKPSpeakerListLine
{
    QString Text;                        ///< "series<TAB>name"
    TKPProtoSpeaker* Object = nullptr;   ///< not owned
};

/// The lines of the speaker list without the control; OnChange fires once
/// when a rebuild is complete.
class TKPSpeakerListItems
{
public:
    int32_t Count() const { return static_cast<int32_t>(FLines.size()); }
    const TKPSpeakerListLine& Get(int32_t aIndex) const { return FLines.at(size_t(aIndex)); }
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void Clear();
    void AddObject(const QString& aText, TKPProtoSpeaker* aObject);

    std::function<void()> OnChange;

private:
    std::vector<TKPSpeakerListLine> FLines;
    int32_t FUpdateCount = 0;
};

class TKPDataBase : public TObject
{
public:
    TKPDataBase();
    ~TKPDataBase() override;
    TKPDataBase(const TKPDataBase&) = delete;
    TKPDataBase& operator=(const TKPDataBase&) = delete;

    // ------------------------------------------------------------ loading
    /// Frees everything the database holds. Raises the in-use error when the
    /// prototypes are still referred to (Set_OnQueryPrototypesInUse).
    void Clear();
    /// Reads a whole database text (clearing the database first). Raises an
    /// Exception with the first error; the database then holds what was read.
    void ReadFromXML(const QString& XMLScript);
    /// The full load: the product XML, setups, default settings, the
    /// measured data and the setups of the speakers. A missing data file
    /// only adds a line to MsgStrs, told in one message at the end; any
    /// other error clears the database and is told. Refused (false, nothing
    /// changed, the reason told) while the prototypes are in use. True when
    /// the database was loaded. What is told is in LoadMessages for the
    /// caller to show; the database shows nothing itself.
    bool Load_Database();
    /// The messages of the last Load_Database, one per message box, in the
    /// order they arose: the rejected setups, then the problem reading the
    /// database or the refusal.
    const QStringList& Get_LoadMessages() const { return FLoadMessages; }
    /// How the last Load_Database went: failed (or refused), loaded whole,
    /// or loaded with errors (usable, with MsgStrs naming what is missing).
    enum TLoadResult : uint32_t { lr_Failed, lr_Loaded, lr_LoadedWithErrors };
    TLoadResult Get_LoadResult() const { return FLoadResult; }
    /// Reads the setups file; the sections it rejects are named in
    /// SetupsMessage (empty when all were taken).
    void Read_Setups();
    const QString& Get_SetupsMessage() const { return FSetupsMessage; }
    void Read_DefSpeakerSettings();
    void Create_DirectivityData();
    void Create_BallonData();
    void Create_NFBData();
    void Create_CaseData();
    void Assign_Setups();
    /// Every database version of a project or speaker file is accepted.
    void Check_VersionStr(const QString& aVersionStr) { (void)aVersionStr; }

    /// Asked before the prototypes are freed: true while the open project's
    /// systems point at them. A reload is then refused, so no system is left
    /// with a freed prototype. The document root installs it.
    void Set_OnQueryPrototypesInUse(std::function<bool()> aQuery) { FOnQueryPrototypesInUse = std::move(aQuery); }
    bool PrototypesInUse() const { return FOnQueryPrototypesInUse && FOnQueryPrototypesInUse(); }

    // ------------------------------------------------------------ lookups
    /// Clusters, line arrays, both column-array kinds, combinations,
    /// cardioid subs, speakers, accessories: the first whose ID equals
    /// aIDStr without regard to case; nil when none.
    TKPPrototype* Get_ProtoType(const QString& aIDStr) const;
    /// The first speaker whose ID is "Sim_PPoint" (ignoring case).
    TKPPrototype* Get_Prototype_Sim_Point() const;
    /// Speakers, line arrays, clusters, combinations, cardioid subs and the
    /// column arrays by name (ignoring case); nil when none.
    TKPPrototype* SpeakerNameToProtoType(const QString& aNameStr) const;
    /// The rigging-picture folder of the document "FilePaths"; empty without it.
    QString Get_FilePath_MechPics() const;
    /// The first default setting for the prototype ID that applies to the
    /// selected cabinet; nil when none does.
    TKPDefSpeakerSetting* Get_DefSpeakerSetting(const QString& aProtoType_IDStr,
                                                const TKPPrototype* aSelSpeakerPrototype) const;

    // ------------------------------------------------------------ speaker list
    /// One cell per series or speaker with a picture, its index stored in
    /// the item. A picture that exists but cannot be read is left out and
    /// noted in MsgStrs.
    void Setup_ImageList_Series(TKPImageList& aImageList);
    void Setup_ImageList_Speaker(TKPImageList& aImageList);
    /// The lines of the listed speakers of one list type.
    void Setup_SpeakerListbox(TKPSpeakerListShowTypes aShowType, TKPSpeakerListItems& aListbox);

    // ------------------------------------------------------------ from a speaker to a system
    /// The kinds of system the speaker can be placed as; empty for another prototype.
    TLynCreateNewSet LynSpeakerToCreateNewSet(const TKPPrototype* aPT) const;
    /// The system prototype of the kind that holds the speaker (the speaker
    /// itself for hcn_SingleUnit); another prototype comes back unchanged.
    /// Raises "Could not find associated cluster or array." when none holds it.
    TKPPrototype* SpeakerToSystemPrototype(TKPPrototype* aPT, TLynCreateNewTypes aLynCreateNewType) const;
    TKPPrototype* KdSpeakerToArray(const TKPPrototype* aPT) const;
    TKPPrototype* WxmSpeakerToArray(const TKPPrototype* aPT) const;
    void SpeakerProtoTypes_ResetTags();

    // ------------------------------------------------------------ members of arrays and combinations
    /// The default coverage choice of a combination member ("Coverage_Default",
    /// 1 when not given). The member's speaker prototype keeps its own default.
    int32_t Get_MemberCoverageDefault(const TObject* aMemberItem) const;
    /// The two items a rig member of a line array or combination joins;
    /// false for a member that is no rig.
    bool Get_MemberConnectionIDs(const TObject* aMemberItem, int32_t& aID1, int32_t& aID2) const;

    /// The address of the update information.
    QString Read_UpdatingURL() const;
    /// The address as two-digit hexadecimal character codes (the setting).
    void Set_UpdatingURLHex(const QString& aHex) { FUpdatingURLHex = aHex; }

    // ------------------------------------------------------------ contents
    const QString& Get_VersionStr() const { return FVersionStr; }
    const QStringList& Get_MsgStrs() const { return FMsgStrs; }
    const TObjList& Get_Speakers() const { return FSpeakers; }
    const TObjList& Get_LynArrays() const { return FLynArrays; }
    const TObjList& Get_LynClusters() const { return FLynClusters; }
    const TObjList& Get_CombiArrays() const { return FCombiArrays; }
    const TObjList& Get_CardioSubs() const { return FCardioSubs; }
    const TObjList& Get_KdArrays() const { return FKdArrays; }
    const TObjList& Get_WxmArrays() const { return FWxmArrays; }
    const TObjList& Get_Accessoirs() const { return FAccessoirs; }
    const TObjList& Get_Documents() const { return FDocuments; }
    const TObjList& Get_SeriesDatabase() const { return FSeriesDatabase; }
    const TObjList& Get_DefSpeakerSettings() const { return FDefSpeakerSetting; }
    const TKPDirDataList& Get_DirDataList() const { return *FDirDataList; }
    const TKPBallonDataList& Get_BallonDataList() const { return *FBallonDataList; }
    const TKPNFBDataList& Get_NFBDataList() const { return *FNFBDataList; }
    const TKPCaseEdgeDataList& Get_CaseEdgeDataList() const { return *FCaseEdgeDataList; }
    const TKPCaseFaceDataList& Get_CaseFaceDataList() const { return *FCaseFaceDataList; }
    const TKPSetups& Get_Setups() const { return *FSetups; }

private:
    void ClearAll();
    /// aPath resolved (see ResolveProgramPath) with the folder listings of
    /// this load kept.
    bool Resolve(const QString& aPath, QString& aFound) const;
    template <typename FAttach>
    void LoadDataFiles(const TKPDocument* aDoc, const TKPDataFileList& aFiles, const char* aNotFound,
                       FAttach aAttach);
    QString ThumbnailPath(const TKPDocument* aDoc, QString& aFound) const;

    TObjListOf<TKPProtoSpeaker> FSpeakers;
    TObjListOf<TKPProtoLynArray> FLynArrays;
    TObjListOf<TKPProtoLynCluster> FLynClusters;
    TObjListOf<TKPProtoCombiArray> FCombiArrays;
    TObjListOf<TKPProtoCardioSub> FCardioSubs;
    TObjListOf<TKPProtoKdArray> FKdArrays;
    TObjListOf<TKPProtoWxmArray> FWxmArrays;
    TObjListOf<TKPProtoLynAccessoir> FAccessoirs;
    std::unique_ptr<TKPDirDataList> FDirDataList;
    std::unique_ptr<TKPBallonDataList> FBallonDataList;
    std::unique_ptr<TKPNFBDataList> FNFBDataList;
    std::unique_ptr<TKPCaseEdgeDataList> FCaseEdgeDataList;
    std::unique_ptr<TKPCaseFaceDataList> FCaseFaceDataList;
    std::unique_ptr<TKPSetups> FSetups;
    TObjListOf<TKPDocument> FDocuments;
    TObjListOf<TKPSeries> FSeriesDatabase;
    TObjListOf<TKPDefSpeakerSetting> FDefSpeakerSetting;
    QString FVersionStr;
    QStringList FMsgStrs;
    QStringList FLoadMessages;
    QString FSetupsMessage;
    TLoadResult FLoadResult = lr_Failed;
    TKPMemberValueMap FMemberValues;

    QString FUpdatingURLHex;
    std::function<bool()> FOnQueryPrototypesInUse;
    struct TPathCache;
    std::unique_ptr<TPathCache> FPathCache;
};
