#pragma once

// Boundary-element radiation of a cabinet: the solution of an exterior
// boundary-element computation on the cabinet's triangulated surface (surface
// pressure and normal velocity per triangle and computed frequency), placed
// with the data scaling of the database and evaluated at any field point as a
// sum of free-field Green-function terms over the triangles, interpolated
// between the two computed frequencies around the requested one.
//
// Loading runs on the GUI thread; Get_Pressure is called from the map worker
// threads at the same time (const, no lock, no allocation).

#include "KP_Utils.h"
#include "W_Files.h"
#include "W_Stream.h"
#include "W_Utils.h"

#include <QString>

#include <cstdint>
#include <memory>

class TGLDrawList;

enum TNFBItemTypes : uint32_t { nfbi_Absc, nfbi_Nodes, nfbi_Shape, nfbi_Ordi };
enum TNFBAbscTypes : uint32_t { nfba_Frequency };
enum TNFBNodeTypes : uint32_t { nfbn_Cartesian3D };
enum TNFBShapeTypes : uint32_t { nfbs_Triangle };
enum TNFBOrdiTypes : uint32_t { nfbo_Pressure, nfbo_Velocity };
enum TNFBTypes : uint32_t { nfb_BEM_Exterior };

/// The program identification of boundary-element result files.
inline constexpr const char* NFBFileVersionStr = "KTTeam Vexalo-NFB 000 1.000";

/// Base of the parts of a result: a block of version 1 with the item type,
/// followed by the part's own block.
class TNFBBaseItem : public TObject
{
public:
    explicit TNFBBaseItem(TNFBItemTypes aItemType) : FItemType(aItemType) {}
    virtual void StreamWriter(TWStreamer& S);
    virtual void StreamReader(TWStreamer& S);

    TNFBItemTypes FItemType;
};

/// The computed frequencies (Hz, ascending).
class TNFBAbsc : public TNFBBaseItem
{
public:
    TNFBAbsc() : TNFBBaseItem(nfbi_Absc) {}
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S) override;

    TNFBAbscTypes FType = nfba_Frequency;
    TZahlVector FValues;
};

/// The mesh points.
class TNFBNodes : public TNFBBaseItem
{
public:
    TNFBNodes() : TNFBBaseItem(nfbi_Nodes) {}
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S) override;

    TNFBNodeTypes FType = nfbn_Cartesian3D;
    T3VectorVector FCoords;
};

/// The triangles and what is derived from them (never stored).
class TNFBShapes : public TNFBBaseItem
{
public:
    TNFBShapes() : TNFBBaseItem(nfbi_Shape) {}
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S) override;

    TNFBShapeTypes FType = nfbs_Triangle;
    TTriIndexVector FNodeIndices;   ///< Index1..3 index the mesh points
    TZahlVector FAreas;
    TZahlVector FRadii;             ///< diameter of the circle of equal area
    T3VectorVector FCenterPoints;
    T3VectorVector FNormals;
    TIntegerVector FLidTypes;       ///< +1 facing up, -1 facing down, 0 a side
};

/// Values per triangle (rows) and frequency (columns).
class TNFBOrdi : public TNFBBaseItem
{
public:
    explicit TNFBOrdi(TNFBOrdiTypes aType) : TNFBBaseItem(nfbi_Ordi), FType(aType) {}
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S) override;

    TNFBOrdiTypes FType;
    bool FIsContPhase = false;   ///< magnitude and continuous phase (degrees) instead of real and imaginary part
    int32_t FNumAbsc = 0;
    int32_t FNumShapes = 0;
    TComplexMatrix FValues;
};

/// One boundary-element result.
class TNFBObj : public TObject
{
public:
    TNFBObj();
    ~TNFBObj() override = default;

    void StreamWriter(TWStreamer& S);
    void StreamReader(TWStreamer& S);

    /// Places the mesh with the data scaling (rotation Rz.Ry.Rx and offset
    /// when the scaling is active; the scale factor is not applied), derives
    /// the triangle data and checks that indexes and value matrices fit the
    /// mesh (raises the mismatch message otherwise).
    void AfterLoading(const TKPDataScaleRec& aScaling);
    void Calc_ShapeData();

    int32_t Get_NumAbsc() const { return int32_t(FAbsc->FValues.size()); }
    int32_t Get_NumShapes() const { return int32_t(FShapes->FNodeIndices.size()); }

    /// The complex pressure at the field point aP1 for the cabinet at aPos,
    /// with the side triangles and, for aLidType +1 or -1, the lids facing
    /// that way. Node coordinates, aPos.P and aP1 share one length unit. A
    /// field point at the centre of a triangle takes that triangle's own
    /// integral over its disc of equal area.
    Complex Get_Pressure(double af, const TKPPosRec& aPos, int32_t aLidType, const T3Vector& aP1) const;

    /// Adds to the list: polygon mode line for front and back (left so),
    /// the placed triangles under aLidType in the colour in force; for
    /// aLidType +1 or -1 also the axis marker, lines of width 1 in red, green
    /// and blue.
    void GLDraw(const TKPPosRec& aPos, int32_t aLidType, TGLDrawList& aList) const;

    /// Corners, centre and normal of triangle t for the cabinet at aPos:
    /// turned about y by the first angle (positive lifts the front), then
    /// about z by the second; corners and centre shifted by aPos.P.
    void Get_TriInPos(int32_t t, const TKPPosRec& aPos, TTriRec& aTri, T3Vector& aCenter, T3Vector& aNormal) const;

    TNFBTypes FType = nfb_BEM_Exterior;
    QString FInfoStr;
    std::unique_ptr<TNFBAbsc> FAbsc;
    std::unique_ptr<TNFBNodes> FNodes;
    std::unique_ptr<TNFBShapes> FShapes;
    std::unique_ptr<TNFBOrdi> FOrdiPot;    ///< surface pressure
    std::unique_ptr<TNFBOrdi> FOrdiFlow;   ///< normal velocity
    T3Vector FCenterPos;
    TTriRec FAxisTri;
};

/// The terms of one triangle: G and H of the free-field kernel (before the
/// area scaling) for wavenumber k, the triangle's equal-area diameter d, the
/// field point P, the placed centre Q and the unit normal n.
void Calc_NFBKernel(double k, double d, const T3Vector& P, const T3Vector& Q, const T3Vector& n, Complex& G,
                    Complex& H);

/// The contribution of a triangle that takes part: G and H scaled by its
/// area, G' = G A / 4 pi times j k Z0 (the surface velocity term) and
/// H' = H A / 4 pi; the pressure sum adds v G' - p H'. For a field point at
/// the triangle's centre (closer than a millionth of its equal-area radius)
/// G' is the exact integral over the disc of equal area and H' is 0.
void Calc_Contribution(double k, double aArea, double d, const T3Vector& P, const T3Vector& Q, const T3Vector& n,
                       Complex& Gs, Complex& Hs);

/// Reads a result file into aNFB: principal header and identification
/// (company KTTeam, project Vexalo-NFB) must match, else EFileVersion; the
/// file is closed in every case.
void ReadNFBFile(const QString& aFilename, TNFBObj& aNFB);
