#pragma once

// The native venue file (".ovv"): the planes of a venue apart from any
// project, so that a venue can be saved once and opened into other
// projects. One record per plane (quadrangles, polygons and walls with their
// world vertices, audience, name, group and picture; a sphere is written
// without vertices and skipped on opening) in one block stream, stored as
// the single deflated entry of a ZIP archive. The older form is the same
// block stream as the whole file.
//
// Saving writes beside the target and replaces it only when everything is
// written: Escape or an error leaves the old file as it was. Long work polls
// Escape every 50 records. A failed save raises "Unable to save file " with
// the reason; what opening meets ("Unable to open file " with the reason, a
// newer version) is told to the caller's TKPVenueFileMessages.
//
// The unit works on a list of planes: saving takes the planes to write, and
// opening hands every plane to a TKPVenueFileTarget (TKPVenueItemListTarget
// appends to a list of planes, the venue's among them).

#include "KP_Common.h"
#include "KP_Utils.h"
#include "KP_Vertices.h"
#include "W_Procs.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TKPVenue;
class TKPVenueItemBase;
class TWStreamer;

/// One plane as the file stores it.
class TKPVenueItemStreamObj : public TObject
{
public:
    /// An empty polygon record with a fresh picture control record.
    TKPVenueItemStreamObj();
    ~TKPVenueItemStreamObj() override;

    /// Takes the plane: the program's unit, audience, name, group and kind;
    /// the corners of a quadrangle or wall, the vertex set of a polygon, no
    /// vertices for a sphere; a copy of its picture (unrotated) with the
    /// control record and name.
    void Set_Params(const TKPVenueItemBase& aVI);
    /// The record block (version 5).
    virtual void StreamWriter(TWStreamer& S) const;
    /// Reads a record block of any version up to 5: versions 0 and 1 hold
    /// only the four corners, version 2 a legacy vertex set; records up to
    /// version 4 are polygons. The vertices are converted from the stored
    /// unit into the program's.
    void StreamReader(TWStreamer& S);
    bool HasBitmap() const { return FBitmap && !FBitmap->isNull(); }

    TKPVenueEditModeTypes FEditMode = edm_3D;
    TKPVertices FVertices;
    TKPUnitTypes FUnits = kpu_Meter;
    TKPAudienceTypes FAudienceType = kpa_NoAudience;
    QString FNameStr;
    int32_t FGroupIndex = 0;
    std::unique_ptr<QImage> FBitmap;
    TKPVenuePicCtrlRec FVenuePicCtrl;
    QString FBitmapName;
    TKPVenueItemTypes FVenueItemType = vit_Polygon;
};

using TKPVenueItemStreamList = TObjListOf<TKPVenueItemStreamObj>;

/// Where the planes of an opened file go (the venue's importer entry points).
/// Each call makes one plane from its world vertices and appends it.
class TKPVenueFileTarget
{
public:
    virtual ~TKPVenueFileTarget() = default;
    virtual void Add_ImportedVenueItemQuad(const T3VectorVector& aVertices, const QImage* aBitmap,
                                           const TKPVenuePicCtrlRec& aVenuePicCtrl, const QString& aBitmapName,
                                           TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                                           const QString& aAnnotation) = 0;
    virtual void Add_ImportedVenueItemPoly(const T3VectorVector& aVertices, const QImage* aBitmap,
                                           const TKPVenuePicCtrlRec& aVenuePicCtrl, const QString& aBitmapName,
                                           TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                                           const QString& aAnnotation) = 0;
    virtual void Add_ImportedVenueItemWall(const T3VectorVector& aVertices, const QImage* aBitmap,
                                           const TKPVenuePicCtrlRec& aVenuePicCtrl, const QString& aBitmapName,
                                           TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                                           const QString& aAnnotation) = 0;
};

/// Appends the planes to a list, each given the data scale and set up: a
/// quadrangle fitted to the points (its picture turned by the corner
/// order), a polygon of the points, a wall fitted to them.
class TKPVenueItemListTarget : public TKPVenueFileTarget
{
public:
    TKPVenueItemListTarget(TObjListOf<TKPVenueItemBase>& aItems, const TKPDataScaleRec& aScale)
        : FItems(aItems), FScale(aScale)
    {
    }
    void Add_ImportedVenueItemQuad(const T3VectorVector& aVertices, const QImage* aBitmap,
                                   const TKPVenuePicCtrlRec& aVenuePicCtrl, const QString& aBitmapName,
                                   TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                                   const QString& aAnnotation) override;
    void Add_ImportedVenueItemPoly(const T3VectorVector& aVertices, const QImage* aBitmap,
                                   const TKPVenuePicCtrlRec& aVenuePicCtrl, const QString& aBitmapName,
                                   TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                                   const QString& aAnnotation) override;
    void Add_ImportedVenueItemWall(const T3VectorVector& aVertices, const QImage* aBitmap,
                                   const TKPVenuePicCtrlRec& aVenuePicCtrl, const QString& aBitmapName,
                                   TKPAudienceTypes aAudienceType, int32_t aGroupIndex,
                                   const QString& aAnnotation) override;

private:
    TObjListOf<TKPVenueItemBase>& FItems;
    TKPDataScaleRec FScale;
};

/// The block stream of a venue file: principal header, a block of version 2
/// with the program version and "Orva Venue 000 3.000", the record count, per
/// record a reserved 0 and its block, a reserved false. Escape is polled
/// after every 50th record (EKTAbort).
void WriteVenueBlocks(TWStreamer& S, const TKPVenueItemStreamList& aRecords);
/// Reads that stream, appending the records. A stream of another program
/// raises EFileVersion; aIsNewer tells, also after an error, whether it held
/// data of a newer version.
void ReadVenueBlocks(TWStreamer& S, TKPVenueItemStreamList& aRecords, bool& aIsNewer);

/// The current form: a ZIP archive beside aFileName with the stream as one
/// deflated entry named by the file's name (without folder), which replaces
/// aFileName once complete. On any error (EKTAbort included) aFileName is
/// untouched.
void WriteVenueZip(const QString& aFileName, const TKPVenueItemStreamList& aRecords);
/// The first entry of the archive, whatever its name; an archive without
/// entries raises "File is empty.". Entry count and size are bounded before
/// anything is allocated for them.
void ReadVenueZip(const QString& aFileName, TKPVenueItemStreamList& aRecords, bool& aIsNewer);
/// The older form: the block stream as the whole file.
void ReadVenueStream(const QString& aFileName, TKPVenueItemStreamList& aRecords, bool& aIsNewer);

/// What opening a venue file tells its user on the way, and asks: the
/// caller shows each in a message box of its kind with exactly this text,
/// in the order told. An error ("Unable to open file ", the name and the
/// reason), a notice (a file of a newer version), a warning (a file that
/// gave no plane) and, for a file of another program whose parts were
/// skipped, whether to open the planes that could be made. The readers
/// take it as a pointer: without one nobody is told and the question is
/// answered No.
class TKPVenueFileMessages
{
public:
    virtual ~TKPVenueFileMessages() = default;
    virtual void Tell_Error(const QString& aText) = 0;
    virtual void Tell_Notice(const QString& aText) = 0;
    virtual void Tell_Warning(const QString& aText) = 0;
    /// Asked with Yes and No; true for Yes.
    virtual bool Ask_YesNo(const QString& aText) = 0;
};

/// Every plane, in list order, into the file, under the wait cursor. An
/// error raises an Exception whose message is the whole text for the user
/// ("Unable to save file " and the reason). True when saved.
bool SaveVenueFile(const QString& aFileName, const std::vector<TKPVenueItemBase*>& aVenueItems);
/// Runs one read of aFileName under the wait cursor (after Escape was
/// released); an error is told ("Unable to open file ", the name and the
/// reason). True when aRead finished.
bool RunVenueFileRead(const QString& aFileName, const std::function<void()>& aRead,
                      TKPVenueFileMessages* aMessages);
/// The planes of the file (ZIP when it ends in a ZIP end record, else the
/// older form) handed to aTarget, under the wait cursor. An error is told
/// ("Unable to open file ", the name and the reason); planes handed over
/// before it stay. A file of a newer version is noted after the planes are
/// added. True when read without error.
bool OpenVenueFile(const QString& aFileName, TKPVenueFileTarget& aTarget, TKPVenueFileMessages* aMessages = nullptr);
/// The planes of the file appended to the venue with its data scale.
bool OpenVenueFile(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages = nullptr);

// ---------------------------------------------------------------- file dialogs
// Shown by the function the windows layer installs; without one every
// dialog counts as cancelled, so programs without windows and the tests run
// the same paths.

struct TKPVenueFileDialogRequest
{
    bool Save = false;    ///< save (asks before overwriting), else open an existing file
    /// Pairs of description and patterns, divided by "|".
    QString Filter;
    QString DefaultExt;   ///< without the dot
    QString InitialDir;
    QString FileName;     ///< on return: the chosen file
    QString Title;        ///< empty: the dialog's own
    /// The entry of Filter shown first, from 1; on return the one chosen.
    int32_t FilterIndex = 1;
};
/// Shows the dialog; true when the user chose a file.
using TKPVenueFileDialogHook = std::function<bool(TKPVenueFileDialogRequest&)>;
void SetVenueFileDialogHook(TKPVenueFileDialogHook aHook);

/// The save dialog (venue files, default extension "ovv", starting in the
/// venue folder); on OK the folder is stored as the venue folder and the
/// file name returned.
bool ExecuteSaveVenueFileDialog(QString& aFileName);
/// The open dialog of venue files, starting in the venue folder.
bool ExecuteOpenVenueFileDialog(QString& aFileName);
/// The save dialog, then SaveVenueFile; false when cancelled. An error
/// raises as SaveVenueFile raises it.
bool Import_SaveFile(const std::vector<TKPVenueItemBase*>& aVenueItems);

// ---------------------------------------------------------------- text venue files
// INI-style plane files, ".mesh" triangle text and EASE geometry: 8-bit text
// in the Windows-1252 code page (or the encoding a byte-order mark names),
// numbers with "." as decimal separator. Each reader takes the whole file
// before it adds a plane: a file that cannot be read, a malformed or
// non-finite number, a broken entry or Escape is told as "Unable to open
// file " with the name and the reason, and the venue keeps the planes it had.

class TKPVenue;

/// One polygon per section whose name begins with "Plane" (letter case as
/// written), in file order: vertices from the keys "Vertex0", "Vertex1", ...
/// up to the first missing or empty one, each "x,y,z" in the unit of
/// "UnitType" of section "Control" (0 metres, 1 feet; default the
/// program's) and converted to the program's; audience by name (default
/// "Seated"; "Show" false makes it disabled), "Annotation" as name,
/// "GroupIndex" (default 1). True when read without error.
bool ImportPlanesIni(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages = nullptr);
/// One triangle per line, its three corners "x,y,z" in metres as comma-text
/// fields, projected onto the sphere of radius 30 about the origin and
/// turned to face away from it; surface audience, group 1, named by the
/// line number from 0. Blank lines at the end are ignored. A file that is
/// no text raises "This file seems not to be a text-file." to the caller;
/// other errors are told. True when read without error.
bool ImportMeshText(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages = nullptr);

/// The blocks of an EASE text: each begins with its name (" " when the
/// "Label" or "Material" line names none) followed by its point lines as
/// written, up to "End" or the next block; a "LengthUnit" line of two
/// fields outside a block sets aUnit ("m" metres, "ft" feet). Lines that
/// are blank or begin with ";" are skipped; keywords ignore letter case.
void ParseEaseBlocks(const QStringList& aLines, std::vector<QStringList>& aBlocks, TKPUnitTypes& aUnit);
/// One polygon without audience per block of three or more points (group
/// number: the block's position from 1), converted from the file's unit,
/// then the whole venue lowered so that its lowest point lies at height 0.
/// True when read without error.
bool ImportEaseFile(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages = nullptr);
/// The planes (with aOnlyActive those taking part in a prediction) as an
/// EASE faces file in metres, each plane's vertices from last to first.
/// Written beside the target and renamed into place; an error raises an
/// Exception whose message is the whole text for the user ("Unable to save
/// file " and the reason) and leaves an existing file as it was. True when
/// saved.
bool ExportEaseFaces(const QString& aFileName, bool aOnlyActive, const TKPVenue& aVenue);

// ---------------------------------------------------------------- venue files by kind
// Which reader a venue file goes to is told by its extension (any letter
// case): "mesh" mesh text, "ovv" native, "dae" Collada, "stl" STL, "dxf"
// DXF, "xar" and "xfc" EASE, anything else INI-style planes. The triangles
// of mesh text, Collada, STL and DXF files may be recombined into polygons.

class TTriangles;

/// Whether a dropped file is taken as a venue file: the extensions "mesh",
/// "ovv", "dae", "stl", "xar" and "xfc" (not "dxf", not "txt").
bool IsVenueFileExt(const QString& aFileName);
/// Reads the file with the reader of its extension into a venue of its own;
/// when that holds a plane, the planes of aVenue are freed (its groups stay)
/// and it takes them over: true. Otherwise aVenue is unchanged and the
/// answer false; the readers tell their own errors (a mesh text that is no
/// text raises to the caller), and a file read without error that gives no
/// plane is told as "No venue plane could be made of %s". aRecombinable tells whether the file's
/// triangles may be recombined.
bool OpenVenueFileByExt(const QString& aFileName, bool& aRecombinable, TKPVenue& aVenue,
                        TKPVenueFileMessages* aMessages = nullptr);
/// The open dialog of venue files ("Open and Adding to Venue" or "Open and
/// Replacing Venue"), starting in the venue folder with the entry chosen
/// last in this program run; on OK the entry and the folder are kept and the
/// file is read as OpenVenueFileByExt does. False when cancelled.
bool OpenVenueFileDialog(bool aIsAdd, bool& aRecombinable, TKPVenue& aVenue, TKPVenueFileMessages* aMessages = nullptr);
/// The save dialog of the export type (EASE faces ".xfc" or DXF lines
/// ".dxf"), asking before a file is overwritten and starting in the venue
/// folder; on OK the folder is kept and the planes (with aOnlyActive those
/// taking part in a prediction) are written; a write that fails raises as
/// the export raises it. True when the dialog was confirmed; false at once
/// for any other export type.
bool ExportVenueFile(TKPVenueExportTypes aVenueExportType, bool aOnlyActive, TKPVenue& aVenue);
/// The entry of the open dialog chosen last in this program run (1 at start).
int32_t Get_VenueOpenFilterIndex();
void Set_VenueOpenFilterIndex(int32_t aIndex);

/// Every triangle of the mesh, in mesh order, as a polygon of the audience
/// in the triangle's group, named "Plane=%d %s" with its index and tag; a
/// triangle with a corner that is no number or lies beyond
/// MaxImportCoordinate is refused. Escape is polled every 50 triangles
/// (EKTAbort); aVenue then keeps the planes added so far, so the imports add
/// into a venue of their own. Returns how many were refused.
int32_t AddMeshTrianglePlanes(const TTriangles& aMesh, TKPAudienceTypes aAudienceType, TKPVenue& aVenue);
/// The same, noting the refused triangles in the mesh's skipped parts.
void AddMeshTrianglePlanes(TTriangles& aMesh, TKPAudienceTypes aAudienceType, TKPVenue& aVenue);
/// One import of another program's file under the wait cursor: aRead fills
/// a venue of its own (outlines) and a triangle mesh, whose triangles then
/// become planes of aAudienceType (sorted by group). When the reader
/// skipped parts of the file, the user is told what and how many, and asked
/// whether to open the planes that could be made; without any plane the
/// message says so. Only planes the user takes are lowered to height 0 and
/// moved to aVenue. An error is told ("Unable to open file ", name and
/// reason) and leaves aVenue unchanged. True when read and taken, or read
/// without a plane and without anything skipped (nothing was told).
bool RunMeshVenueImport(const QString& aFileName, TKPVenue& aVenue, TKPAudienceTypes aAudienceType,
                        const std::function<void(TKPVenue&, TTriangles&)>& aRead,
                        TKPVenueFileMessages* aMessages);
/// The triangles of a Collada document as planes without audience
/// (RunMeshVenueImport).
bool ImportColladaFile(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages = nullptr);
/// The triangles of an STL file, ASCII when its beginning is mostly text and
/// looks like ASCII STL, else binary, as seated planes (RunMeshVenueImport).
bool ImportStlFile(const QString& aFileName, TKPVenue& aVenue, TKPVenueFileMessages* aMessages = nullptr);
