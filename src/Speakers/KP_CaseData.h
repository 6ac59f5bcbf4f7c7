#pragma once

// Cabinet shapes in the EASE text format: edges (".xed", line segments) and
// faces (".xfc", coloured polygons), brought into the cabinet's frame with
// the data scaling of the database, and what the drawn speaker does with
// them: copies placed and mirrored for a cabinet, rotations, translations,
// mirroring for reverse mounting, the top marker, what OpenGL draws (into a
// draw list, which the GL library renders) and DXF output. Coordinates are
// held in metres.

#include "KP_Utils.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TGLDrawList;

/// False for a line that is empty when trimmed or begins with ";".
bool IsCaseDataLine(const QString& aLine);
/// True when the first 11 lines hold "EASE" (case respected).
bool IsEaseCaseFile(const QStringList& aLines);

/// The transform of the database's case scaling, the same for edges and
/// faces: every point turned by the three angles (degrees) in the axis order
/// of the record, scaled about the mean of the turned points when the scale
/// factor is positive and not 1, lifted so that nothing lies below z = 0
/// (points above stay where they are), then shifted by the offset.
void Apply_CaseScaling(const TKPDataScaleRec& aCaseScaling, std::vector<T3Vector*>& aPoints);

// ---------------------------------------------------------------- edges

class TKPCaseEdgeData : public TObject
{
public:
    explicit TKPCaseEdgeData(const QString& aFilename) : FDataFilename(aFilename) {}
    ~TKPCaseEdgeData() override = default;

    int32_t Get_NumVertices() const { return FItems.Count(); }
    T3Vector Get_Vertex(int32_t aIndex) const { return FItems.Get<T3VectorObj>(aIndex)->P; }

    /// Raises the xed header message without "FileType"/"Edges" or
    /// "Format" 3 or later, the even-number message for an odd vertex count.
    void ReadFile_Ease_xed(const QStringList& aLines);
    void Correct_Position(const TKPDataScaleRec& aCaseScaling);

    TObjListOf<T3VectorObj> FItems; ///< vertices 2i and 2i + 1 are the ends of edge i
    QString FDataFilename;
};

class TKPCaseEdgeDataList : public TObject
{
public:
    void Clear() { FCases.Clear(); }
    /// The new outline, kept in the list whatever follows; reader errors are
    /// raised as they are.
    TKPCaseEdgeData* Add_Case(const QString& aFilename, const TKPDataScaleRec& aCaseScaling);
    int32_t Count() const { return FCases.Count(); }
    TKPCaseEdgeData* Get(int32_t aIndex) const { return FCases.Get(aIndex); }

    TObjListOf<TKPCaseEdgeData> FCases;
};

// ---------------------------------------------------------------- faces

/// One polygon of a cabinet.
class TKPCaseFace : public TObject
{
public:
    TKPCaseFace(const QString& aColorStr, const T3Vector& aFillColor) : FFillColor(aFillColor), FColorStr(aColorStr) {}
    ~TKPCaseFace() override = default;

    int32_t Get_NumVertices() const { return FVertices.Count(); }
    T3Vector Get_Vertex(int32_t aIndex) const { return FVertices.Get<T3VectorObj>(aIndex)->P; }
    void Set_Vertex(int32_t aIndex, const T3Vector& aCoord) { FVertices.Get<T3VectorObj>(aIndex)->P = aCoord; }
    void Add_Vertex(const T3Vector& aCoord) { FVertices.AddNew(aCoord, 0); }

    /// Every vertex turned about an axis through the origin, given sine and
    /// cosine: x: y' = c y - s z, z' = s y + c z; y: x' = c x - s z,
    /// z' = s x + c z; z: x' = c x - s y, y' = s x + c y.
    void Rot_XAxis(double s, double c);
    void Rot_YAxis(double s, double c);
    void Rot_ZAxis(double s, double c);
    /// The same about the parallel axis through aCenter.
    void Rot_XAxisAbout(double s, double c, const T3Vector& aCenter);
    void Rot_YAxisAbout(double s, double c, const T3Vector& aCenter);
    void Rot_ZAxisAbout(double s, double c, const T3Vector& aCenter);
    /// (x, y, z) becomes (x, z, -y).
    void Rot_90();
    void Translate(const T3Vector& aRefPoint);
    /// x becomes -x - aOffset (reverse-mounted cabinets).
    void Reverse(double aOffset);
    /// The ranges of the face's own vertices, from the first vertex on.
    void Calc_VerticesSize(TMinMaxRec& aX, TMinMaxRec& aY, TMinMaxRec& aZ) const;
    /// The centre of those ranges; the zero vector for a face without vertices.
    T3Vector Calc_Center() const;
    /// Shifts the face along x so that its largest x becomes 0.
    void Move_CaseXZero();
    /// With aIsFirst the face's first vertex sets the marker's x and z;
    /// every other vertex raises them to its own when those are larger.
    /// The marker's y is not touched.
    void Calc_TopMarker(bool aIsFirst, T3Vector& aMarker) const;
    /// Adds to the list: when filled the colour first (without a window
    /// colour the selection colour or the fill colour through GLColorVec,
    /// else the window colour, darkened when selected); then one polygon of
    /// every vertex plus aPosition. Not filled, the polygon takes the colour
    /// in force.
    void OpenGL_Polygon(bool aSelected, bool aIsFill, uint32_t aWinColor, const T3Vector& aPosition,
                        TGLDrawList& aList) const;
    /// Shifted by aPosition: a face of four vertices as one closed 3D
    /// polyline, any other face as lines from each vertex to the next and
    /// from the last back to the first.
    void DXF_Polygon(const T3Vector& aPosition, const QString& aLayername, QStringList& aSL) const;

    TObjListOf<T3VectorObj> FVertices; ///< the corners in order
    T3Vector FFillColor;
    QString FColorStr;    ///< the material name of the file
};

class TKPCaseFaceData : public TObject
{
public:
    TKPCaseFaceData(const QString& aFilename, int32_t aCulling) : FDataFilename(aFilename), FCulling(aCulling) {}
    ~TKPCaseFaceData() override = default;

    int32_t Get_NumFaces() const { return FFaces.Count(); }
    TKPCaseFace* Get_Face(int32_t aIndex) const { return FFaces.Get<TKPCaseFace>(aIndex); }

    /// Raises the xfc header message without "FileType"/"Faces" or "Format"
    /// 3 or later, the vertices message for a face closed with fewer than three.
    void ReadFile_Ease_xfc(const QStringList& aLines);
    /// Places the faces (Apply_CaseScaling) and takes the cabinet size and
    /// front offset from the result.
    void Correct_Position(const TKPDataScaleRec& aCaseScaling);
    /// The ranges over all vertices, each including 0.
    void Calc_Bounds(TMinMaxRec& aX, TMinMaxRec& aY, TMinMaxRec& aZ) const;
    /// Appends to aList copies of every face: y negated
    /// when ayMirror, z replaced by H - z when azMirror, converted to feet
    /// when the program works in feet, then axOff added to x and azOff to z.
    void Get_FaceCopy(double axOff, double azOff, bool ayMirror, bool azMirror, TObjListOf<TKPCaseFace>& aList) const;

    TObjListOf<TKPCaseFace> FFaces;
    QString FDataFilename;
    T3DimRec FCabinetDim;   ///< metres: W the y span, H the z span, D the x span (origin included)
    double FOffsetX = 0;    ///< metres: the largest x, 0 when all are negative
    int32_t FCulling = 0;
};

class TKPCaseFaceDataList : public TObject
{
public:
    void Clear() { FCases.Clear(); }
    TKPCaseFaceData* Add_Case(const QString& aFilename, const TKPDataScaleRec& aCaseScaling, int32_t aCulling);
    int32_t Count() const { return FCases.Count(); }
    TKPCaseFaceData* Get(int32_t aIndex) const { return FCases.Get(aIndex); }

    TObjListOf<TKPCaseFaceData> FCases;
};

/// The most vertices an edges or faces file may hold.
inline constexpr int32_t MaxCaseVertices = 1000000;

// ---------------------------------------------------------------- helpers on a list of faces

void CaseFaces_RotX(TObjList& aFaces, double s, double c);
void CaseFaces_RotY(TObjList& aFaces, double s, double c);
void CaseFaces_RotZ(TObjList& aFaces, double s, double c);
void CaseFaces_Rot90(TObjList& aFaces);
void CaseFaces_Translate(TObjList& aFaces, const T3Vector& aRefPoint);
void CaseFaces_Reverse(TObjList& aFaces, double aOffset);
/// Every face turned about the line along the axis (0 x, 1 y, 2 z) through
/// the centre of the bounding box of the faces' own centres.
void CaseFaces_RotAboutCenter(TObjList& aFaces, double s, double c, int32_t aAxis);
/// Every face moved along x by minus the largest x of all vertices.
void CaseFaces_AlignFront(TObjList& aFaces);
/// OpenGL_Polygon of every face, in order.
void CaseFaces_GLDraw(const TObjList& aFaces, bool aSelected, bool aIsFill, uint32_t aWinColor,
                      const T3Vector& aPosition, TGLDrawList& aList);
void CaseFaces_DXF(const TObjList& aFaces, const T3Vector& aPosition, const QString& aLayername, QStringList& aSL);
/// False for an empty list; else the marker starts at the zero vector and
/// every face updates it in order (the first one with aIsFirst).
bool CaseFaces_TopMarker(const TObjList& aFaces, T3Vector& aMarker);

// ---------------------------------------------------------------- helpers on copied edge points

/// Every point turned about the z axis through the centre of the points' bounding box.
void RotPointsAboutCenter(double s, double c, T3VectorVector& aPoints);
/// Every x reduced by the largest x of all points.
void AlignPointsFrontToZero(T3VectorVector& aPoints);
