/*
 * Loads loudspeaker cabinet shapes from EASE text files, as vertex pairs for edges or as polygons
 * for faces, then turns, moves, measures and draws them. Add_Case drives the loading: it stores
 * the entry, looks for the EASE mark, parses the lines and runs Correct_Position, which hands
 * pointers to the vertices to Apply_CaseScaling. For faces that step also measures the cabinet,
 * and Get_FaceCopy relies on the measured height when it mirrors. The CaseFaces helpers change the
 * vertices of the list they are given in place, so a caller that must keep the loaded shape works
 * on the copies from Get_FaceCopy.
 */
#include "KP_CaseData.h"

#include "KP_DXF_Export.h"
#include "KP_DrawGL_Utils.h"
#include "KP_DataFile_Utils.h"
#include "Speakers_ResStr.h"
#include "Platform/StringListText.h"
#include "Platform/SysUtils.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_ResStr.h"
#include "W_Strings.h"


#include <algorithm>
#include <cmath>

namespace {

using SpkDataFile::FileNameOnly;
using SpkDataFile::ReadDataNumber;
using SpkDataFile::SameKeyword;

/// The three header facts of both formats.
struct TCaseHeader
{
    // The readers treat each line as header until all three facts are in, in whatever order they
    // come; a vertex line before that point is not stored.
    bool HasFileType = false, HasFormat = false, HasUnit = false, IsFeet = false;
    bool Complete() const { return HasFileType && HasFormat && HasUnit; }
    /// Tests the fields of one line.
    void Test(const QStringList& f, const char* aFileType)
    {
        // Header lines are a keyword and one value; a line with another number of fields leaves
        // the facts as they are.
        if (f.size() != 2) return;
        if (SameKeyword(f[0], "FileType") && SameKeyword(f[1], aFileType)) HasFileType = true;
        else if (SameKeyword(f[0], "Format") && ReadDataNumber(f[1]) >= 3) HasFormat = true;
        else if (SameKeyword(f[0], "LengthUnit")) {
            // Whatever unit is named completes this fact; just "ft" switches the conversion on,
            // and other units are read unconverted.
            HasUnit = true;
            IsFeet = SameKeyword(f[1], "ft");
        }
    }
};

// Needs at least three fields, which both readers check before calling; further fields are
// ignored.
T3Vector ReadVertex(const QStringList& f, bool aIsFeet)
{
    T3Vector v{ReadDataNumber(f[0]), ReadDataNumber(f[1]), ReadDataNumber(f[2])};
    if (aIsFeet) ConvertVectorUnits(kpu_Meter, kpu_Feet, v);
    return v;
}

// The rotations of the drawn cabinet, given sine and cosine.
T3Vector RotX(T3Vector p, double s, double c)
{
    RotVec_XAxis(s, c, p);
    return p;
}
T3Vector RotY(T3Vector p, double s, double c)
{
    RotVec_YAxis(s, c, p);
    return p;
}
T3Vector RotZ(T3Vector p, double s, double c)
{
    RotVec_ZAxis(s, c, p);
    return p;
}

// Hands out each stored vertex by reference, so the callback can change it in place, even when
// called from a const method. The list must hold T3VectorObj and nothing else, since the cast is
// unchecked.
template <class F>
void ForVertices(const TObjList& aList, F f)
{
    for (TObject* o : aList) f(static_cast<T3VectorObj*>(o)->P);
}

template <class F>
void ForFaces(const TObjList& aFaces, F f)
{
    for (TObject* o : aFaces) f(*static_cast<TKPCaseFace*>(o));
}

// Only ever grows the range, so the caller has to set a meaningful start value first.
void Widen(TMinMaxRec& r, double v)
{
    r.min = std::min(r.min, v);
    r.max = std::max(r.max, v);
}

} // namespace

// ---------------------------------------------------------------- helpers

bool IsCaseDataLine(const QString& aLine)
{
    const QString s = aLine.trimmed();
    return !s.isEmpty() && s[0] != u';';
}

// The raw lines are searched, so the mark also counts inside a comment line. It is case-sensitive
// and must stand within the first 11 lines.
bool IsEaseCaseFile(const QStringList& aLines)
{
    QString text;
    const qsizetype n = std::min<qsizetype>(aLines.size(), 11);
    // The blank keeps the end of one line from joining the start of the next into a false match.
    for (qsizetype i = 0; i < n; ++i) text += QLatin1Char(' ') + aLines[i];
    return CollapseWhiteSpace(CrLfToBlank(text), QLatin1Char(' ')).contains(QLatin1String("EASE"));
}

// Works in a fixed order: rotate about the origin, scale about the centre, lift to the floor, then
// shift. Each step uses the result of the one before, so exchanging them changes the position. The
// points are altered through the pointers, which must stay valid during the call.
void Apply_CaseScaling(const TKPDataScaleRec& aCaseScaling, std::vector<T3Vector*>& aPoints)
{
    if (aPoints.empty()) return;
    // The rotation is given in degrees: 90 becomes about 1.5708 radians.
    const T3Vector rot = Scale3Vector(aCaseScaling.Rot, WConst::Pi / 180.0);
    T3Vector sum;
    for (T3Vector* p : aPoints) {
        *p = RotateOrdered3Vector(*p, rot, aCaseScaling.RotOrder);
        // Summed after the rotation, so that the centre below belongs to the turned points.
        sum = Add3Vector(sum, *p);
    }
    const double f = aCaseScaling.ScaleFactor;
    // A factor of zero or less counts as no scaling, and 1 would change nothing.
    if (f > 0 && f != 1) {
        // This is the mean of the points, not the middle of their box; a corner listed by three
        // faces weighs three times. With the centre at x = 1 and a factor of 2, a point at 1.5
        // moves to 2.
        const T3Vector centre = Scale3Vector(sum, 1.0 / double(aPoints.size()));
        for (T3Vector* p : aPoints) *p = Add3Vector(centre, Scale3Vector(Sub3Vector(*p, centre), f));
    }
    // Starting at 0 means that only a shape reaching below the floor is lifted. With the lowest
    // point at -0.3 and an offset of 0.1, each z rises by 0.4 and the lowest ends at 0.1; with the
    // lowest at 0.2 nothing is lifted and it ends at 0.3.
    double zMin = 0;
    for (const T3Vector* p : aPoints) zMin = std::min(zMin, p->z);
    for (T3Vector* p : aPoints) {
        p->x += aCaseScaling.Offset.x;
        p->y += aCaseScaling.Offset.y;
        p->z += aCaseScaling.Offset.z - zMin;
    }
}

// ---------------------------------------------------------------- edges

void TKPCaseEdgeData::ReadFile_Ease_xed(const QStringList& aLines)
{
    TCaseHeader h;
    for (const QString& line : aLines) {
        if (!IsCaseDataLine(line)) continue;
        const QStringList f = CommaTextToList(line);
        if (!h.Complete()) {
            h.Test(f, "Edges");
            continue;
        }
        // Lines with fewer than three fields are passed over without an error.
        if (f.size() > 2) {
            // Tested before adding, so a file with exactly MaxCaseVertices vertices is still
            // accepted.
            if (FItems.Count() >= MaxCaseVertices) throw Exception(Format(ResStr(SpkStr::SCaseVertexCount), {FDataFilename}));
            FItems.AddNew(ReadVertex(f, h.IsFeet), 0);
        }
    }
    // Tested before the vertex count, because a file without its header has stored no vertices and
    // would pass the even-number test.
    if (!h.HasFileType || !h.HasFormat) throw Exception(Format(ResStr(SpkStr::SCaseXedHeader), {FDataFilename}));
    // Two vertices make one edge, so an odd count leaves an edge without its end.
    if (FItems.Count() % 2 != 0) throw Exception(Format(ResStr(SpkStr::SCaseOddVertices), {FDataFilename}));
}

void TKPCaseEdgeData::Correct_Position(const TKPDataScaleRec& aCaseScaling)
{
    std::vector<T3Vector*> pts;
    pts.reserve(size_t(FItems.Count()));
    // The pointers lead into the stored items, so scaling them moves the edges themselves; the
    // list must not change in the meantime.
    for (TObject* o : FItems) pts.push_back(&static_cast<T3VectorObj*>(o)->P);
    Apply_CaseScaling(aCaseScaling, pts);
}

TKPCaseEdgeData* TKPCaseEdgeDataList::Add_Case(const QString& aFilename, const TKPDataScaleRec& aCaseScaling)
{
    // The entry is in the list before the file is read, so it stays there when reading raises an
    // error. A file without the EASE mark gives an entry with no edges and no error.
    auto* data = FCases.AddNew(FileNameOnly(aFilename));
    const QStringList lines = LoadLinesFromFile(aFilename);
    if (IsEaseCaseFile(lines)) {
        data->ReadFile_Ease_xed(lines);
        data->Correct_Position(aCaseScaling);
    }
    return data;
}

// ---------------------------------------------------------------- one face

void TKPCaseFace::Rot_XAxis(double s, double c) { ForVertices(FVertices, [&](T3Vector& p) { p = RotX(p, s, c); }); }
void TKPCaseFace::Rot_YAxis(double s, double c) { ForVertices(FVertices, [&](T3Vector& p) { p = RotY(p, s, c); }); }
void TKPCaseFace::Rot_ZAxis(double s, double c) { ForVertices(FVertices, [&](T3Vector& p) { p = RotZ(p, s, c); }); }

void TKPCaseFace::Rot_XAxisAbout(double s, double c, const T3Vector& aCenter)
{
    // Shifting the centre to the origin and back makes it the fixed point of the turn; the Y and Z
    // versions work alike.
    ForVertices(FVertices, [&](T3Vector& p) { p = Add3Vector(aCenter, RotX(Sub3Vector(p, aCenter), s, c)); });
}

void TKPCaseFace::Rot_YAxisAbout(double s, double c, const T3Vector& aCenter)
{
    ForVertices(FVertices, [&](T3Vector& p) { p = Add3Vector(aCenter, RotY(Sub3Vector(p, aCenter), s, c)); });
}

void TKPCaseFace::Rot_ZAxisAbout(double s, double c, const T3Vector& aCenter)
{
    ForVertices(FVertices, [&](T3Vector& p) { p = Add3Vector(aCenter, RotZ(Sub3Vector(p, aCenter), s, c)); });
}

void TKPCaseFace::Rot_90() { ForVertices(FVertices, [](T3Vector& p) { RotVec90(p); }); }

void TKPCaseFace::Translate(const T3Vector& aRefPoint)
{
    ForVertices(FVertices, [&](T3Vector& p) { p = Add3Vector(p, aRefPoint); });
}

void TKPCaseFace::Reverse(double aOffset) { ForVertices(FVertices, [&](T3Vector& p) { MirrorX(aOffset, p); }); }

void TKPCaseFace::Calc_VerticesSize(TMinMaxRec& aX, TMinMaxRec& aY, TMinMaxRec& aZ) const
{
    // Without vertices there is no first value to start from, so the ranges are reset to their
    // default.
    if (FVertices.Count() == 0) {
        aX = aY = aZ = TMinMaxRec{};
        return;
    }
    // Starting from a real vertex keeps zero out of the ranges: x values of 2 and 3 give 2 to 3,
    // not 0 to 3.
    const T3Vector first = Get_Vertex(0);
    aX = MakeRangeValue(first.x);
    aY = MakeRangeValue(first.y);
    aZ = MakeRangeValue(first.z);
    ForVertices(FVertices, [&](T3Vector& p) {
        Widen(aX, p.x);
        Widen(aY, p.y);
        Widen(aZ, p.z);
    });
}

// The middle of the bounding box, not the mean of the vertices: x values of 0, 0 and 3 give 1.5,
// where the mean would be 1.
T3Vector TKPCaseFace::Calc_Center() const
{
    if (FVertices.Count() == 0) return {};
    TMinMaxRec x, y, z;
    Calc_VerticesSize(x, y, z);
    return {(x.min + x.max) / 2, (y.min + y.max) / 2, (z.min + z.max) / 2};
}

void TKPCaseFace::Move_CaseXZero()
{
    if (FVertices.Count() == 0) return;
    TMinMaxRec x, y, z;
    Calc_VerticesSize(x, y, z);
    // The greatest x becomes 0 and the rest lies behind it: a face from -0.2 to 0.5 ends up from
    // -0.7 to 0.
    const double dx = x.max;
    ForVertices(FVertices, [&](T3Vector& p) { p.x -= dx; });
}

// With aIsFirst the first vertex replaces the marker; otherwise the marker passed in takes part,
// which lets a caller carry it from face to face. The y value is left alone.
void TKPCaseFace::Calc_TopMarker(bool aIsFirst, T3Vector& aMarker) const
{
    bool first = aIsFirst;
    ForVertices(FVertices, [&](T3Vector& p) {
        if (first) {
            aMarker.x = p.x;
            aMarker.z = p.z;
            first = false;
        } else {
            // x and z are maximised separately, so the marker need not be a vertex: (x 1, z 2) and
            // (x 3, z 1) give x 3, z 2.
            aMarker.x = std::max(aMarker.x, p.x);
            aMarker.z = std::max(aMarker.z, p.z);
        }
    });
}

void TKPCaseFace::OpenGL_Polygon(bool aSelected, bool aIsFill, uint32_t aWinColor, const T3Vector& aPosition,
                                 TGLDrawList& aList) const
{
    // Without fill no colour is written here, so the outline takes whatever colour the caller has
    // set in the list.
    if (aIsFill) {
        // clNone means no override: the face then shows its material colour, or the common
        // selection colour when selected.
        if (aWinColor == clNone) aList.Color(GLColorVec(aSelected ? KPGL::CaseFaceColorSel : FFillColor), 1);
        else aList.Color(GLTColorVec(aSelected, aWinColor), 1);
    }
    aList.Begin(glp_Polygon);
    ForVertices(FVertices, [&](T3Vector& p) { aList.Vertex(p.x + aPosition.x, p.y + aPosition.y, p.z + aPosition.z); });
    aList.End();
}

void TKPCaseFace::DXF_Polygon(const T3Vector& aPosition, const QString& aLayername, QStringList& aSL) const
{
    T3VectorVector pts;
    pts.reserve(size_t(FVertices.Count()));
    ForVertices(FVertices, [&](T3Vector& p) { pts.push_back(Add3Vector(p, aPosition)); });
    // Four corners go out as a single polyline; other counts become separate lines, so five
    // corners give four lines and a closing fifth.
    if (pts.size() == 4) {
        DXF_Polyline(aLayername, pts, true, aSL);
        return;
    }
    if (pts.size() < 2) return;
    for (size_t i = 0; i + 1 < pts.size(); ++i) DXF_Line(aLayername, pts[i], pts[i + 1], aSL);
    // With two points the closing line would only repeat the first one.
    if (pts.size() > 2) DXF_Line(aLayername, pts.back(), pts.front(), aSL); // close the outline
}

// ---------------------------------------------------------------- faces of one file

void TKPCaseFaceData::ReadFile_Ease_xfc(const QStringList& aLines)
{
    TCaseHeader h;
    QString material;
    T3Vector color = KPGL::CaseFaceColor;
    // Holds the face being read. It is opened by a Material line and joins the list only at End,
    // so a face still open at the end of the file is not kept.
    std::unique_ptr<TKPCaseFace> face;
    int64_t vertices = 0;
    for (const QString& line : aLines) {
        if (!IsCaseDataLine(line)) continue;
        const QStringList f = CommaTextToList(line);
        if (!h.Complete()) {
            h.Test(f, "Faces");
            continue;
        }
        if (!f.isEmpty() && SameKeyword(f[0], "Material")) {
            // A Material line without a name still opens a face, which then takes the name and
            // colour of the material before it.
            if (f.size() >= 2) {
                material = f[1];
                if (SameKeyword(material, "Black")) color = {0, 0, 0};
                else if (SameKeyword(material, "White")) color = {1, 1, 1};
                else if (SameKeyword(material, "Gray")) color = {0.5, 0.5, 0.5};
                else color = KPGL::CaseFaceColor;
            }
            face = std::make_unique<TKPCaseFace>(material, color); // an open face is dropped
            continue;
        }
        // Vertices outside a Material and End block belong to no face and are skipped.
        if (!face) continue;
        if (f.size() == 1 && SameKeyword(f[0], "End")) {
            // Fewer than three vertices span no area, and the whole file is refused.
            if (face->Get_NumVertices() < 3) throw Exception(Format(ResStr(SpkStr::SCaseFaceVertices), {FDataFilename}));
            FFaces.Add(std::move(face));
        } else if (f.size() > 2) {
            // Counts over the whole file, not per face, and includes vertices of faces that are
            // later dropped.
            if (++vertices > MaxCaseVertices) throw Exception(Format(ResStr(SpkStr::SCaseVertexCount), {FDataFilename}));
            face->Add_Vertex(ReadVertex(f, h.IsFeet));
        }
    }
    if (!h.HasFileType || !h.HasFormat) throw Exception(Format(ResStr(SpkStr::SCaseXfcHeader), {FDataFilename}));
}

void TKPCaseFaceData::Correct_Position(const TKPDataScaleRec& aCaseScaling)
{
    if (FFaces.Count() == 0) return;
    std::vector<T3Vector*> pts;
    // The vertices of all faces go through one call, so the cabinet is turned, scaled and lifted
    // as one body and its faces keep their places relative to each other.
    ForFaces(FFaces, [&](TKPCaseFace& face) {
        for (TObject* o : face.FVertices) pts.push_back(&static_cast<T3VectorObj*>(o)->P);
    });
    Apply_CaseScaling(aCaseScaling, pts);
    TMinMaxRec x, y, z;
    // Measured after the scaling, so the dimensions describe the cabinet as placed: width along y,
    // height along z, depth along x.
    Calc_Bounds(x, y, z);
    FCabinetDim.W = y.max - y.min;
    FCabinetDim.H = z.max - z.min;
    FCabinetDim.D = x.max - x.min;
    FOffsetX = x.max;
}

void TKPCaseFaceData::Calc_Bounds(TMinMaxRec& aX, TMinMaxRec& aY, TMinMaxRec& aZ) const
{
    aX = aY = aZ = TMinMaxRec{};
    ForFaces(FFaces, [&](TKPCaseFace& face) {
        ForVertices(face.FVertices, [&](T3Vector& p) {
            Widen(aX, p.x);
            Widen(aY, p.y);
            Widen(aZ, p.z);
        });
    });
}

// Appends altered copies to aList and leaves the stored faces as they are. Correct_Position must
// have run before, since mirroring in z needs the cabinet height.
void TKPCaseFaceData::Get_FaceCopy(double axOff, double azOff, bool ayMirror, bool azMirror,
                                   TObjListOf<TKPCaseFace>& aList) const
{
    const bool feet = IsImperialUnits();
    ForFaces(FFaces, [&](TKPCaseFace& face) {
        auto copy = std::make_unique<TKPCaseFace>(face.FColorStr, face.FFillColor);
        ForVertices(face.FVertices, [&](T3Vector& p) {
            T3Vector v = p;
            if (ayMirror) v.y = -v.y;
            // Turns the cabinet upside down within its own height: with a height of 0.6, a vertex
            // at 0.1 goes to 0.5. It comes before the unit conversion because the height is in the
            // stored unit.
            if (azMirror) v.z = FCabinetDim.H - v.z;
            if (feet) ConvertVectorUnits(kpu_Feet, kpu_Meter, v);
            // Added after the conversion, so the offsets are taken in the display unit, and after
            // the mirroring, so they are not reversed by it.
            v.x += axOff;
            v.z += azOff;
            copy->Add_Vertex(v);
        });
        aList.Add(std::move(copy));
    });
}

TKPCaseFaceData* TKPCaseFaceDataList::Add_Case(const QString& aFilename, const TKPDataScaleRec& aCaseScaling,
                                               int32_t aCulling)
{
    // As for edges, the entry exists before the file is read and remains, without faces, when the
    // EASE mark is not found.
    auto* data = FCases.AddNew(FileNameOnly(aFilename), aCulling);
    const QStringList lines = LoadLinesFromFile(aFilename);
    if (IsEaseCaseFile(lines)) {
        data->ReadFile_Ease_xfc(lines);
        data->Correct_Position(aCaseScaling);
    }
    return data;
}

// ---------------------------------------------------------------- helpers on a list of faces

void CaseFaces_RotX(TObjList& aFaces, double s, double c) { ForFaces(aFaces, [&](TKPCaseFace& f) { f.Rot_XAxis(s, c); }); }
void CaseFaces_RotY(TObjList& aFaces, double s, double c) { ForFaces(aFaces, [&](TKPCaseFace& f) { f.Rot_YAxis(s, c); }); }
void CaseFaces_RotZ(TObjList& aFaces, double s, double c) { ForFaces(aFaces, [&](TKPCaseFace& f) { f.Rot_ZAxis(s, c); }); }
void CaseFaces_Rot90(TObjList& aFaces) { ForFaces(aFaces, [](TKPCaseFace& f) { f.Rot_90(); }); }

void CaseFaces_Translate(TObjList& aFaces, const T3Vector& aRefPoint)
{
    ForFaces(aFaces, [&](TKPCaseFace& f) { f.Translate(aRefPoint); });
}

void CaseFaces_Reverse(TObjList& aFaces, double aOffset) { ForFaces(aFaces, [&](TKPCaseFace& f) { f.Reverse(aOffset); }); }

void CaseFaces_RotAboutCenter(TObjList& aFaces, double s, double c, int32_t aAxis)
{
    if (aFaces.Count() == 0) return;
    T3VectorVector centres;
    ForFaces(aFaces, [&](TKPCaseFace& f) { centres.push_back(f.Calc_Center()); });
    // Found once before any face is turned, so that all faces share one fixed point and the
    // cabinet holds together. It is the middle of the box around the face centres, not around the
    // vertices.
    const T3Vector centre = PointsBoxCenter(centres);
    ForFaces(aFaces, [&](TKPCaseFace& f) {
        if (aAxis == 0) f.Rot_XAxisAbout(s, c, centre);
        else if (aAxis == 1) f.Rot_YAxisAbout(s, c, centre);
        else f.Rot_ZAxisAbout(s, c, centre);
    });
}

void CaseFaces_AlignFront(TObjList& aFaces)
{
    if (aFaces.Count() == 0) return;
    bool first = true;
    double xMax = 0;
    ForFaces(aFaces, [&](TKPCaseFace& f) {
        // A face without vertices would report a default range, which could pass for the foremost
        // x.
        if (f.Get_NumVertices() == 0) return;
        TMinMaxRec x, y, z;
        f.Calc_VerticesSize(x, y, z);
        xMax = first ? x.max : std::max(xMax, x.max);
        first = false;
    });
    // One shift for the whole list brings the foremost point to x = 0 and keeps the faces
    // together; if no face has vertices the shift is 0.
    CaseFaces_Translate(aFaces, {-xMax, 0, 0});
}

void CaseFaces_GLDraw(const TObjList& aFaces, bool aSelected, bool aIsFill, uint32_t aWinColor,
                      const T3Vector& aPosition, TGLDrawList& aList)
{
    ForFaces(aFaces, [&](TKPCaseFace& f) { f.OpenGL_Polygon(aSelected, aIsFill, aWinColor, aPosition, aList); });
}

void CaseFaces_DXF(const TObjList& aFaces, const T3Vector& aPosition, const QString& aLayername, QStringList& aSL)
{
    ForFaces(aFaces, [&](TKPCaseFace& f) { f.DXF_Polygon(aPosition, aLayername, aSL); });
}

bool CaseFaces_TopMarker(const TObjList& aFaces, T3Vector& aMarker)
{
    // Here the marker is left untouched, so the caller must test the result before using it.
    if (aFaces.Count() == 0) return false;
    aMarker = {};
    bool first = true;
    ForFaces(aFaces, [&](TKPCaseFace& f) {
        // The first face starts the marker and the later ones only raise it, so it covers the
        // whole list.
        f.Calc_TopMarker(first, aMarker);
        first = false;
    });
    return true;
}

// ---------------------------------------------------------------- helpers on copied edge points

void RotPointsAboutCenter(double s, double c, T3VectorVector& aPoints)
{
    if (aPoints.empty()) return;
    const T3Vector centre = PointsBoxCenter(aPoints);
    for (T3Vector& p : aPoints) p = Add3Vector(centre, RotZ(Sub3Vector(p, centre), s, c));
}

void AlignPointsFrontToZero(T3VectorVector& aPoints)
{
    if (aPoints.empty()) return;
    // Starts from a real point, so that points lying wholly at negative x are also moved forward:
    // -0.5 and -0.2 become -0.3 and 0.
    double xMax = aPoints.front().x;
    for (const T3Vector& p : aPoints) xMax = std::max(xMax, p.x);
    for (T3Vector& p : aPoints) p.x -= xMax;
}
