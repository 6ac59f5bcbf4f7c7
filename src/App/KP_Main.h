#pragma once

// The document root: the one object that holds an open project. It owns
// the product database the project is built from, the speaker zones, the
// loudspeaker systems, the venue, the annotations, the map parameters, the
// air absorption and the speaker-export settings; it writes and reads the
// project's section of the project file, starts and stops the venue maps,
// and carries the operations the commands and the tool windows call on the
// systems of a project. It shows no window of its own: questions go through
// MessageDlg, everything else through the window services.
//
// A map calculation runs while IsCalculating holds; the map threads read
// the systems and planes meanwhile, so the commands that change them are
// disabled until the ready or error callback has returned. The document owns
// the run's thread: it stops the run and waits for it before it lets the
// project go.

#include "HW_Utils.h"
#include "KP_Utils.h"
#include "W_Procs.h"
#include "W_Set.h"
#include "XG_Utils.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TKPAnnot;
class TKPDataBase;
class TKPDrawElement;
class TKPEquipmentRecords;
class TKPGroupBase;
class TKPGroupSpeakers;
class TKPGroupSpeakersList;
class TKPImageList;
class TKPPrototype;
class TKPSimBaseItem;
class TKPSpeakerClipboardList;
class TKPSpeakerListItems;
class TKPSpeakerPos;
class TKPSpeakerPositions;
class TKPSystemBase;
class TKPSystemAlt;
class TKPVenueContourRunner;
class TKPUndoList;
class TKPVenue;
class TKPVenueItemBase;
class TKPSystemNotices;
class TKPWindowServices;
class TIniFile;
class TWStreamer;
struct TKPProjectSection;

/// The system kinds a project's systems are of, bit n for kind n.
using TKPSystemTypeSet = TSmallSet16<TKPSystemTypes>;

/// The version the document's section is written in.
inline constexpr int32_t MainSectionVersion = 9;

/// Private messages of the main window that the document posts.
inline constexpr uint32_t KPMsg_Redraw = 0x8001;
inline constexpr uint32_t KPMsg_ContourProgress = 0x8005;

/// The kind of system a prototype is placed as, by its class and, for
/// arrays, clusters and combinations, its arrangement; a speaker of a
/// column array gives the array that holds it as aSystemPrototype. False
/// when no kind suits.
bool SystemKindOfPrototype(const TKPDataBase& aDataBase, TKPPrototype& aPrototype, TKPSystemTypes& aKind,
                           TKPPrototype*& aSystemPrototype);

/// A window that shows items of the project (the 3D view, the tool
/// windows): the document tells it before items go, so that it lets go of
/// them whichever path removes them.
class TKPDocumentListener
{
public:
    virtual ~TKPDocumentListener() = default;
    /// The systems, planes or plane groups in aItems leave the project now;
    /// they are freed at once or kept for undo.
    virtual void Document_ItemsRemoving(const TList& aItems) = 0;
    /// Every system, plane and zone is about to be replaced (new project,
    /// load, database update).
    virtual void Document_ProjectReplacing() = 0;
};

class TKPMain : public TObject
{
public:
    /// Default map parameters and air absorption, an empty database (loaded
    /// by Setup_Database), no systems, an empty venue. The database asks the
    /// document whether systems still point at its prototypes.
    TKPMain();
    ~TKPMain() override;

    void Set_WindowServices(TKPWindowServices* aServices) { FWindowServices = aServices; }
    /// The listener hears of every removal until it is removed (it outlives
    /// neither its removal nor the document).
    void Add_Listener(TKPDocumentListener* aListener);
    void Remove_Listener(TKPDocumentListener* aListener);
    TKPWindowServices* Get_WindowServices() const { return FWindowServices; }

    // ------------------------------------------------------------ project life
    //
    // Every operation that frees or replaces systems, planes or the database
    // raises Exception "The project cannot be changed while a map is being
    // calculated..." while a map calculation runs, and changes nothing.

    /// Empties the document for a new project. The extended map parameters
    /// and the export settings keep their values.
    void NewProject();
    /// Removes all zones and frees all systems.
    void Clear_Speakers();
    /// Completes a loaded project: air-absorption table, every system,
    /// unique IDs, the venue; then tells the user of the first two systems
    /// that stand at one place.
    void AfterLoadProject();

    // ------------------------------------------------------------ product database
    /// Loads the product database (Load_Database: refused while systems exist).
    bool Setup_Database();
    /// Shows what the last load of aDatabase told, through the window services.
    void Show_DatabaseMessages(const TKPDataBase& aDatabase) const;
    /// Shows the notices collected so far through the window services, one
    /// box each in the order met, and forgets them.
    void Show_SystemNotices(TKPSystemNotices& aNotices) const;
    void Setup_ImageLists(TKPImageList& aSeriesImages, TKPImageList& aPrototypeImages);
    /// Loads a fresh database and rebuilds the project on it from its memory
    /// image. The new database and the rebuilt project replace the old ones
    /// only when both succeeded; otherwise project and database stay as they
    /// were and the reason is shown through the window services. True when
    /// replaced.
    bool Update_Database(TKPImageList* aSeriesImages, TKPImageList* aPrototypeImages);
    QString Get_FilePath_MechPics() const;
    QString Read_UpdatingURL() const;
    /// Full names of a product's rigging report, certification report and
    /// manual (the selected system's product unless the list has the focus
    /// and names one); empty without a document entry.
    QString Get_Filename_Sel_MechReport(const TKPPrototype* aPrototype, bool aListHasFocus) const;
    QString Get_Filename_Sel_TUVReport(const TKPPrototype* aPrototype, bool aListHasFocus) const;
    QString Get_Filename_Sel_Manual(const TKPPrototype* aPrototype, bool aListHasFocus) const;

    // ------------------------------------------------------------ project section
    /// The section (version 9) at the stream's position; the computed maps
    /// of systems and venue only with aIncludeContours.
    void StreamWriter(TWStreamer& S, bool aIncludeContours);
    /// Reads a section of any version 1 to 9 into fresh objects and puts
    /// them in place of the project's only when the whole section read; a
    /// broken section raises and leaves the project as it was. Data of a
    /// newer version is skipped. The caller runs AfterLoadProject.
    void StreamReader(TWStreamer& S);
    /// A project of the older rigging program: the content of a main-window
    /// section of version aVersion (below 10), S just inside that block. The
    /// whole content is read first; the unit system, air absorption, map
    /// parameters and annotation are then taken over, the classic arrays
    /// appended to the systems and the planes handed to the venue. A read
    /// error raises and leaves the project as it was.
    void StreamReader_LynSoft2(TWStreamer& S, int32_t aVersion);

    // ------------------------------------------------------------ venue maps
    /// Starts a map calculation unless one runs or the user aborts at the
    /// collision question.
    void Execute_VenueContour_Start(const TKPContourParamRec& aContourParam);
    /// The running calculation stops at its next progress report.
    /// Asks the running map to stop; it ends at its next step of points and
    /// reports "The process has been aborted" through the error callback.
    void Execute_VenueContour_Stop();
    /// Stops the map and waits for its end, serving its callbacks meanwhile
    /// (GUI thread); its abort is not reported. Nothing of the run reads the
    /// project afterwards.
    void Execute_VenueContour_StopAndWait();
    void ContourTransparency_Change(double aAlpha);
    void Contours_ResetValues();
    void ContourCalc_OnProgress(int32_t aStage, int32_t aNumStages, int32_t aPercent, bool& aStop);
    void ContourCalc_OnError(const QString& aMsg);
    void ContourCalc_OnReady(const TGraphRangeRec& aRE, const TContourLevelsRec& aContourLevels);
    /// The systems that are not muted, in list order.
    void Get_UnmutedSystems(TList& aList) const;

    // ------------------------------------------------------------ systems
    /// The system of the kind that suits the prototype, appended; nil when none suits.
    TKPSystemBase* Add_System(TKPPrototype* aNewPrototype);
    /// Names the new system and builds its default configuration.
    void Build_Default(TKPPrototype* aNewPrototype, TKPPrototype* aSelSpeakerPrototype, TKPSystemBase& aSystem);
    /// Where a new system of the prototype goes: its default place, or the
    /// next free one beside it when a system stands there.
    void Get_InitialPosition(const TKPPrototype& aNewPrototype, TKPPosRec& aPos) const;
    /// A stored alternative recreated and appended; nil when it gives no
    /// system, with the reason in aReason when asked (the project unchanged).
    TKPSystemBase* Add_System_Restore(const TKPSystemAlt& aSystemAlt, QString* aReason = nullptr);
    /// A copy of the system with an ID of its own and the next name (a
    /// suffix behind the name's number stays), appended and selected.
    TKPSystemBase* Duplicate_System(TKPSystemBase& aOrgSys);
    /// Takes the system out (its projection on the venue removed) and frees
    /// it with aDoFree; the caller owns it otherwise. Nil does nothing.
    void Remove_System(TKPSystemBase* aSys, bool aDoFree);
    void Remove_Systems(const TList& aSystems, bool aDoFree);
    /// Moves a system of the project to the list index (clamped).
    void Move_System(TKPSystemBase* aSys, int32_t aIndex);
    /// The selected systems go to the speakers' undo list; the system before
    /// the first of them (else the first one left) is selected.
    void Delete_Selected_Systems();
    TKPSystemBase* Get_System(int32_t aIndex) const;
    /// All systems (nil) or those of the prototype.
    int32_t Get_NumSystems(const TKPPrototype* aPrototype = nullptr) const;
    void Get_AllSystems(TList& aList) const;
    TKPSystemBase* Get_LastSystem() const;
    TKPSystemTypeSet Get_SystemTypes() const;
    /// The object is one of the project's systems; a pointer to a freed object is only compared.
    bool VerifySystem(const TObject* aObject) const;
    bool VerifyGroup(const TObject* aObject) const;
    void Systems_SortOnTag();
    void UpdatePos_AllSystems();
    void Setup_AllSystems();
    void Systems_ToggleMuteSelected();
    void ClearRestoreAltSystems();
    /// Positions of systems, then of the venue, from the newest record; both always asked.
    bool UndoToRestorePositions(TKPUndoList& aUndoList);
    /// The systems of the newest delete record back where they stood,
    /// selected; true when any came back.
    bool UndoToRestoreDeleted(TKPUndoList& aUndoList);
    void Get_DrawElements(TList& aDrawElements) const;
    // The database's answers from a speaker to the system that holds it.
    TLynCreateNewSet LynSpeakerToCreateNewSet(const TKPPrototype* aPT) const;
    TKPPrototype* SpeakerToSystemPrototype(TKPPrototype* aPT, TLynCreateNewTypes aLynCreateNewType) const;
    TKPPrototype* KdSpeakerToArray(const TKPPrototype* aPT) const;
    TKPPrototype* WxmSpeakerToArray(const TKPPrototype* aPT) const;
    void Setup_SpeakerListbox(TKPSpeakerListShowTypes aShowType, TKPSpeakerListItems& aListbox);

    // ------------------------------------------------------------ selection
    bool Has_Systems() const { return FSystems.Count() > 0; }
    bool Has_Venue() const;
    bool Has_SelectedSystem(bool aAllowFirst) const { return Get_SelSystem(aAllowFirst) != nullptr; }
    bool Has_SelectedVenueItem() const;
    bool Has_SelectedVenueGroup() const;
    bool Has_Selected() const;
    TKPSystemBase* Get_SelSystem(bool aAllowFirst) const;
    bool Get_SelSystems(TList* aList, bool aAllowFirst) const;
    int32_t Get_NumSelSystems() const;
    TKPPrototype* Get_SelPrototype() const;
    TKPSimBaseItem* Get_Selected(TKPItemSet aItems) const;
    void Get_ItemSetSelected(TKPItemSet& aItems, int32_t& aNitems) const;
    void UnSelectAll();
    void SelectSystemsOfGroup(const TKPGroupBase* aGroup);

    // ------------------------------------------------------------ checks, coverage, units, electronics
    /// True without two systems at one place; else asks through the window
    /// services whether to calculate anyway (without them: true).
    bool Check_SpeakerCollision_Calc() const;
    /// Tells the user, through the window services, of the first two systems at one place.
    void Check_SpeakerCollision_Open() const;
    /// The first pair of systems at one place in list order: the later one
    /// and the first one at that place; false when none.
    bool Find_SpeakerCollision(TKPSystemBase*& aLater, TKPSystemBase*& aFirst) const;
    void CalcCoverage(TKPSystemBase& aSystem);
    void CalcCoverage_All();
    void Assign_LaserPointsToSystems();
    void ResetCoverage();
    bool HasShowCoverage() const;
    /// Every stored distance of the project (the export settings' shift
    /// too); the caller sets the program's unit.
    void Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits);
    void SpeakerGroupValueIncrease(int32_t aDir, bool aDoZero, TKPElecTypes aElecType, const TKPGroupSpeakers& aGroup);
    void SpeakerListValueIncrease(int32_t aDir, bool aDoZero, TKPElecTypes aElecType, const TList& aSpeakers);
    /// The step tested on every member first: true (and nothing changed,
    /// the limit told through the window services) when one member refuses it.
    bool SpeakerGroupValueIncrease2(int32_t aDir, bool aDoZero, TKPElecTypes aElecType,
                                    const TKPGroupSpeakers& aGroup);
    bool SpeakerListValueIncrease2(int32_t aDir, bool aDoZero, TKPElecTypes aElecType, const TList& aSpeakers);

    // ------------------------------------------------------------ equipment, settings, speaker clipboard and files
    /// Rebuilds the equipment list from the systems (the products' counting tags reset first).
    void EquipmentList_Update();
    TKPEquipmentRecords& Get_EquipmentRecords() const { return *FEquipmentRecords; }
    /// The settings keys of the annotations.
    void LoadPrgIniFile(const TIniFile& aIni);
    /// The selected systems to the clipboard; raises with the reason when
    /// the clipboard cannot take them.
    void Edit_Copy();
    /// The clipboard's systems into the project, renamed where they clash,
    /// selected, after a question when one stands where a system stands.
    /// False when the clipboard holds none or the user bails out; an image
    /// that cannot be read raises with its reason and changes nothing.
    bool Edit_Paste();
    /// Stores the settings and writes the systems (the selected ones when
    /// aHasSel and the settings say so, muted ones only when included) to a
    /// speaker file chosen in the save dialog, or to the clipboard. A write
    /// that fails raises with its reason (the settings are stored).
    void Speaker_Export_Bin(bool aHasSel, const TKPExportSpeakerRec& aParams);
    /// Reads a speaker file after asking mode, offset and turn, moves and
    /// turns its systems and adds them to the project or, for "Create new",
    /// puts them in place of its systems. Nothing changes unless the file
    /// read completely and held a system; the views are refreshed whatever
    /// the outcome. True when the project then holds systems.
    bool Speakers_Import_Bin(const QString& aFilename);

    // ------------------------------------------------------------ properties
    const TList& Get_Systems() const { return FSystems; }
    TKPGroupSpeakersList& Get_SpeakerGroups() const { return *FSpeakerGroups; }
    TKPAnnot& Get_Annot() const { return *FAnnot; }
    TKPVenue& Get_Venue() const { return *FVenue; }
    TKPDataBase& Get_Database() const { return *FDatabase; }
    TKPContourParamExRec& Get_ContourParamEx() { return FContourParamEx; }
    const TKPContourParamRec& Get_ContourParam() const { return FContourParam; }
    TKPAirAbsRec& Get_AirAbs() { return FAirAbs; }
    TKPExportSpeakerRec& Get_ExportSpeaker() { return FExportSpeaker; }
    /// A stop was asked of the map run going.
    bool Get_ContourCalcStop() const;

    // ------------------------------------------------------------ speaker positions, texts and DXF
    /// The DXF lines of the selected systems (aOnlySelSystems; none selected:
    /// nothing is written and no dialog shows), else of the venue planes (the
    /// audience planes only with aOnlyActive) and all systems, saved through
    /// the DXF save dialog. True when saved; a file that cannot be written
    /// is told through the window services.
    bool SpeakersVenue_Export_DXF(bool aOnlyActive, bool aOnlySelSystems);
    /// Stores the settings, then writes the positions text or the PVX file
    /// of the systems (the selected ones with aHasSel and OnlySelected, else
    /// all) with CR LF and saves it through the matching save dialog or puts
    /// it on the clipboard. True when saved or copied; a file that cannot be
    /// written is told through the window services.
    bool Speaker_Export_Pos(bool aHasSel, const TKPExportSpeakerRec& aParams);
    /// Appends the place of every system; true when the project has systems.
    bool Speaker_GetPositions(TKPSpeakerPositions& aPositions) const;
    /// Imports a positions text: asks mode, offset and turn, reads the file,
    /// moves the entries, asks for a further move when one lies on an
    /// existing system (adding), and makes a system of every entry whose
    /// product the database knows. The project changes only when at least
    /// one system was made ("Create new" then replaces the systems and zones);
    /// a file that cannot be read is told to the user; the views are
    /// refreshed whatever the outcome. True when systems were added.
    bool Speakers_Import_Pos(const QString& aFilename);

private:
    /// The default place of a new system of the prototype, taken or not.
    void Get_DefaultPosition(const TKPPrototype& aNewPrototype, TKPPosRec& aPos) const;
    /// The system of an imported entry, not yet in the project: its product
    /// found by name, its name, position and electronics set; nil for an
    /// unknown product or one no system kind suits.
    std::unique_ptr<TKPSystemBase> New_ImportedSystem(const TKPSpeakerPos& aEntry) const;
    /// The answer of a save dialog; a write that fails is told through the
    /// window services, and the answer is false.
    bool SaveLinesOrTell(const std::function<bool()>& aSave) const;

    void ReadSection(TWStreamer& S, TKPDataBase& aDatabase, TKPProjectSection& aSection) const;
    /// The older rigging program's section read and taken over.
    void TakeLynSoft2(TWStreamer& S, int32_t aVersion);
    void Commit(TKPProjectSection& aSection);
    /// Raises the refusal while a map calculation reads the project.
    void Refuse_WhileCalculating() const;
    void Notify_ItemsRemoving(const TList& aItems) const;
    void Notify_ProjectReplacing() const;
    QString DocumentFile(const TKPPrototype* aPrototype, bool aListHasFocus, int aWhich) const;
    void PostToMain(uint32_t aMsg, uintptr_t aWParam, intptr_t aLParam) const;
    bool ListValueIncrease2(int32_t aDir, bool aDoZero, TKPElecTypes aElecType, const TList& aMembers);
    void TakeIncomingSystems(TKPSpeakerClipboardList& aIncoming);
    void RefreshSpeakerViews();
    /// "Importing Speaker" with the mode chosen last in this run proposed;
    /// the mode chosen is kept for the next import of either kind.
    bool AskSpeakerImport(int32_t& aMode, T3Vector& aOffset, double& aAngle) const;

    std::unique_ptr<TKPDataBase> FDatabase;
    std::unique_ptr<TKPGroupSpeakersList> FSpeakerGroups;
    TObjList FSystems;   ///< TKPSystemBase, owned, in project order
    std::unique_ptr<TKPVenue> FVenue;
    std::unique_ptr<TKPAnnot> FAnnot;
    TObjList FRCItems;   ///< legacy items: never filled, written as an empty list
    TKPContourParamRec FContourParam;
    TKPContourParamExRec FContourParamEx;
    bool FContourCalcQuiet = false;   ///< the run ends because the project goes: no abort message
    std::unique_ptr<TKPVenueContourRunner> FContourRunner;   ///< the map runs of the project
    TKPAirAbsRec FAirAbs;
    TKPExportSpeakerRec FExportSpeaker;
    TKPWindowServices* FWindowServices = nullptr;
    std::vector<TKPDocumentListener*> FListeners;
    std::unique_ptr<TKPEquipmentRecords> FEquipmentRecords;
};

/// The program's one document root; set by the program start-up.
extern TKPMain* KPMain;
