#include "KP_NFB_Obj.h"

#include "KP_DataFile_Utils.h"
#include "Speakers_ResStr.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_MathInterpolate.h"
#include "W_OpenGL.h"
#include "W_Physics.h"
#include "W_Stream_Utils.h"
#include "W_Strings.h"


#include <cmath>

namespace {


constexpr double FourPi = 12.566370614359172;

/// Turns about y by a (degrees; positive lifts the front: z' = s x + c z),
/// then about z by b (from +x towards +y).
struct TPlacement
{
    double sa, ca, sb, cb;
    explicit TPlacement(const TKPPosRec& aPos)
    {
        const double a = aPos.A.a * WConst::Pi / 180.0, b = aPos.A.b * WConst::Pi / 180.0;
        sa = std::sin(a);
        ca = std::cos(a);
        sb = std::sin(b);
        cb = std::cos(b);
    }
    T3Vector Turn(T3Vector p) const
    {
        RotVec_YAxis(sa, ca, p);
        RotVec_ZAxis(sb, cb, p);
        return p;
    }
};

void CheckItemType(TNFBItemTypes aStored, TNFBItemTypes aExpected)
{
    if (aStored != aExpected) RaiseBrokenStream();
}

Complex Mul(const Complex& a, const Complex& b) { return {a.x * b.x - a.y * b.y, a.x * b.y + a.y * b.x}; }

} // namespace

// ---------------------------------------------------------------- parts

void TNFBBaseItem::StreamWriter(TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteType(FItemType);
    S.WriteEnd();
}

void TNFBBaseItem::StreamReader(TWStreamer& S)
{
    const TNFBItemTypes expected = FItemType;
    S.ReadBegin(1);
    S.ReadType(FItemType);
    S.ReadEnd();
    CheckItemType(FItemType, expected);
}

void TNFBAbsc::StreamWriter(TWStreamer& S)
{
    TNFBBaseItem::StreamWriter(S);
    S.WriteBegin(1);
    S.WriteType(FType);
    S.WriteZahlVector(FValues);
    S.WriteEnd();
}

void TNFBAbsc::StreamReader(TWStreamer& S)
{
    TNFBBaseItem::StreamReader(S);
    S.ReadBegin(1);
    S.ReadType(FType);
    S.ReadZahlVector(FValues);
    S.ReadEnd();
}

void TNFBNodes::StreamWriter(TWStreamer& S)
{
    TNFBBaseItem::StreamWriter(S);
    S.WriteBegin(1);
    S.WriteType(FType);
    S.Write3VectorVector(FCoords);
    S.WriteEnd();
}

void TNFBNodes::StreamReader(TWStreamer& S)
{
    TNFBBaseItem::StreamReader(S);
    S.ReadBegin(1);
    S.ReadType(FType);
    S.Read3VectorVector(FCoords);
    S.ReadEnd();
}

void TNFBShapes::StreamWriter(TWStreamer& S)
{
    TNFBBaseItem::StreamWriter(S);
    S.WriteBegin(2);
    S.WriteType(FType);
    WriteTriIndexVector(FNodeIndices, S);
    S.WriteEnd();
}

void TNFBShapes::StreamReader(TWStreamer& S)
{
    TNFBBaseItem::StreamReader(S);
    S.ReadBegin(2);
    S.ReadType(FType);
    ReadTriIndexVector(S, FNodeIndices);
    S.ReadEnd();
}

void TNFBOrdi::StreamWriter(TWStreamer& S)
{
    TNFBBaseItem::StreamWriter(S);
    S.WriteBegin(1);
    S.WriteType(FType);
    S.WriteBoolean(FIsContPhase);
    S.WriteInt(FNumAbsc);
    S.WriteInt(FNumShapes);
    WriteComplexMatrix(FValues, S);
    S.WriteEnd();
}

void TNFBOrdi::StreamReader(TWStreamer& S)
{
    TNFBBaseItem::StreamReader(S);
    S.ReadBegin(1);
    S.ReadType(FType);
    S.ReadBoolean(FIsContPhase);
    S.ReadInt(FNumAbsc);
    S.ReadInt(FNumShapes);
    ReadComplexMatrix(S, FValues);
    S.ReadEnd();
}

// ---------------------------------------------------------------- the result

TNFBObj::TNFBObj()
    : FAbsc(std::make_unique<TNFBAbsc>()),
      FNodes(std::make_unique<TNFBNodes>()),
      FShapes(std::make_unique<TNFBShapes>()),
      FOrdiPot(std::make_unique<TNFBOrdi>(nfbo_Pressure)),
      FOrdiFlow(std::make_unique<TNFBOrdi>(nfbo_Pressure)),
      FAxisTri{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}
{
}

void TNFBObj::StreamWriter(TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteType(FType);
    S.WriteString(FInfoStr);
    FAbsc->StreamWriter(S);
    FNodes->StreamWriter(S);
    FShapes->StreamWriter(S);
    FOrdiPot->StreamWriter(S);
    FOrdiFlow->StreamWriter(S);
    S.WriteEnd();
}

void TNFBObj::StreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    S.ReadType(FType);
    S.ReadString(FInfoStr);
    FAbsc->StreamReader(S);
    FNodes->StreamReader(S);
    FShapes->StreamReader(S);
    FOrdiPot->StreamReader(S);
    FOrdiFlow->StreamReader(S);
    S.ReadEnd();
}

void TNFBObj::AfterLoading(const TKPDataScaleRec& aScaling)
{
    if (IsDataScaleActive(aScaling)) {
        const T3Vector rot = Scale3Vector(aScaling.Rot, WConst::Pi / 180.0);
        auto place = [&](const T3Vector& p) { return Add3Vector(RotateZYX3Vector(p, rot), aScaling.Offset); };
        for (int i = 0; i < 3; ++i) FAxisTri[i] = place(FAxisTri[i]);
        for (T3Vector& p : FNodes->FCoords) p = place(p);
    }
    FCenterPos = aScaling.Offset;
    Calc_ShapeData();
}

void TNFBObj::Calc_ShapeData()
{
    const int64_t numNodes = int64_t(FNodes->FCoords.size());
    const int64_t numShapes = int64_t(FShapes->FNodeIndices.size());
    const int64_t numAbsc = int64_t(FAbsc->FValues.size());
    auto mismatch = [&] {
        return Exception(Format(ResStr(SpkStr::SNFBMismatch), {numNodes, numShapes, numAbsc}));
    };
    // every index and every value the pressure sum reads must exist
    for (const TTriIndexRec& t : FShapes->FNodeIndices)
        for (int i = 0; i < 3; ++i)
            if (t[i] < 0 || t[i] >= numNodes) throw mismatch();
    for (const TNFBOrdi* o : {FOrdiPot.get(), FOrdiFlow.get()}) {
        if (int64_t(o->FValues.size()) < numShapes) throw mismatch();
        for (int64_t r = 0; r < numShapes; ++r)
            if (int64_t(o->FValues[size_t(r)].size()) < numAbsc) throw mismatch();
    }
    for (double f : FAbsc->FValues)
        if (!std::isfinite(f)) throw mismatch();
    // values far beyond any sound field would overflow the sums of the worker threads
    auto usable = [](double v) { return std::isfinite(v) && std::fabs(v) < 1e100; };
    for (const T3Vector& p : FNodes->FCoords)
        if (!usable(p.x) || !usable(p.y) || !usable(p.z)) throw Exception(ResStr(SpkStr::SNFBValues));
    for (const TNFBOrdi* o : {FOrdiPot.get(), FOrdiFlow.get()})
        for (int64_t r = 0; r < numShapes; ++r)
            for (int64_t c = 0; c < numAbsc; ++c) {
                const Complex& z = o->FValues[size_t(r)][size_t(c)];
                if (!usable(z.x) || !usable(z.y)) throw Exception(ResStr(SpkStr::SNFBValues));
            }
    for (int64_t i = 1; i < numAbsc; ++i)
        if (!(FAbsc->FValues[size_t(i)] > FAbsc->FValues[size_t(i - 1)])) throw mismatch();

    TNFBShapes& s = *FShapes;
    const size_t n = size_t(numShapes);
    s.FAreas.assign(n, 0);
    s.FRadii.assign(n, 0);
    s.FCenterPoints.assign(n, {});
    s.FNormals.assign(n, {});
    s.FLidTypes.assign(n, 0);
    for (size_t t = 0; t < n; ++t) {
        const TTriIndexRec& ix = s.FNodeIndices[t];
        const T3Vector& c1 = FNodes->FCoords[size_t(ix.Index1)];
        const T3Vector& c2 = FNodes->FCoords[size_t(ix.Index2)];
        const T3Vector& c3 = FNodes->FCoords[size_t(ix.Index3)];
        const T3Vector cr = Cross3Vector(Sub3Vector(c2, c1), Sub3Vector(c3, c1));
        const double area = 0.5 * Length3Vector(cr);
        s.FAreas[t] = area;
        s.FRadii[t] = 2 * std::sqrt(area / WConst::Pi);
        s.FCenterPoints[t] = Scale3Vector(Add3Vector(Add3Vector(c1, c2), c3), 1.0 / 3.0);
        const T3Vector nv = Normalize3Vector(cr);
        s.FNormals[t] = nv;
        s.FLidTypes[t] = std::fabs(nv.z - 1) <= 1e-12 ? 1 : (std::fabs(nv.z + 1) <= 1e-12 ? -1 : 0);
    }
}

void TNFBObj::Get_TriInPos(int32_t t, const TKPPosRec& aPos, TTriRec& aTri, T3Vector& aCenter,
                           T3Vector& aNormal) const
{
    const TPlacement pl(aPos);
    const TTriIndexRec& ix = FShapes->FNodeIndices[size_t(t)];
    for (int i = 0; i < 3; ++i) aTri[i] = Add3Vector(pl.Turn(FNodes->FCoords[size_t(ix[i])]), aPos.P);
    aCenter = Add3Vector(pl.Turn(FShapes->FCenterPoints[size_t(t)]), aPos.P);
    aNormal = pl.Turn(FShapes->FNormals[size_t(t)]);
}

void Calc_NFBKernel(double k, double d, const T3Vector& P, const T3Vector& Q, const T3Vector& n, Complex& G,
                    Complex& H)
{
    const T3Vector r = Sub3Vector(P, Q);
    const double l = Length3Vector(r);
    const double c = Dot3Vector(r, n);
    const double s = std::sqrt(std::fabs(1 - (c / l) * (c / l)));
    const double D = SinC(k * d * s);
    const double kl = k * l;
    const double ckl = std::cos(kl), skl = std::sin(kl);
    G = {D * ckl / l, -D * skl / l};
    const double f = -D * c / (l * l * l);
    H = {f * (ckl + kl * skl), f * (kl * ckl - skl)};
}

void Calc_Contribution(double k, double aArea, double d, const T3Vector& P, const T3Vector& Q, const T3Vector& n,
                       Complex& Gs, Complex& Hs)
{
    const double Z0 = Z_Medium;
    const double rho = d / 2; // radius of the disc of equal area
    const double l = Distance3Vector(P, Q);
    if (l <= 1e-6 * rho || l < 1e-30) {
        // the triangle's own integral: Z0 / 2 (1 - exp(-j k rho)) for the
        // velocity term, nothing for the pressure term in its own plane
        const double kr = k * rho;
        Gs = {0.5 * Z0 * (1 - std::cos(kr)), 0.5 * Z0 * std::sin(kr)};
        Hs = {0, 0};
        return;
    }
    Complex G, H;
    Calc_NFBKernel(k, d, P, Q, n, G, H);
    const double w = aArea / FourPi;
    Gs = Mul({G.x * w, G.y * w}, {0, k * Z0});
    Hs = {H.x * w, H.y * w};
}

Complex TNFBObj::Get_Pressure(double af, const TKPPosRec& aPos, int32_t aLidType, const T3Vector& aP1) const
{
    const TZahlVector& freqs = FAbsc->FValues;
    const int32_t nShapes = Get_NumShapes();
    if (freqs.empty() || nShapes == 0) return {};
    const double k = GetWaveNumber(af);
    int32_t i = 0;
    const bool pair = FindBracketIndex(af, freqs, i);
    const double f1 = freqs[size_t(i)], f2 = pair ? freqs[size_t(i) + 1] : f1;
    const TNFBShapes& s = *FShapes;
    const TPlacement pl(aPos);
    auto value = [&](const TNFBOrdi& o, int32_t t) {
        const TComplexVector& row = o.FValues[size_t(t)];
        Complex z = pair ? InterpolateComplex(af, f1, f2, row[size_t(i)], row[size_t(i) + 1]) : row[size_t(i)];
        if (o.FIsContPhase) {
            const double ph = z.y * WConst::Pi / 180.0;
            z = {z.x * std::cos(ph), z.x * std::sin(ph)};
        }
        return z;
    };
    Complex sum;
    for (int32_t t = 0; t < nShapes; ++t) {
        const int32_t lid = s.FLidTypes[size_t(t)];
        if (lid != 0 && lid != aLidType) continue;
        const T3Vector Q = Add3Vector(pl.Turn(s.FCenterPoints[size_t(t)]), aPos.P);
        const T3Vector n = pl.Turn(s.FNormals[size_t(t)]);
        Complex Gs, Hs;
        Calc_Contribution(k, s.FAreas[size_t(t)], s.FRadii[size_t(t)], aP1, Q, n, Gs, Hs);
        const Complex p = value(*FOrdiPot, t), v = value(*FOrdiFlow, t);
        const Complex vg = Mul(v, Gs), ph = Mul(p, Hs);
        sum.x += vg.x - ph.x;
        sum.y += vg.y - ph.y;
    }
    return sum;
}

void TNFBObj::GLDraw(const TKPPosRec& aPos, int32_t aLidType, TGLDrawList& aList) const
{
    aList.PolygonMode(glf_FrontAndBack, glm_Line);
    const TNFBShapes& s = *FShapes;
    const int32_t n = Get_NumShapes();
    for (int32_t t = 0; t < n; ++t) {
        const int32_t lid = s.FLidTypes.empty() ? 0 : s.FLidTypes[size_t(t)];
        if (lid != 0 && lid != aLidType) continue;
        TTriRec tri;
        T3Vector c, nv;
        Get_TriInPos(t, aPos, tri, c, nv);
        aList.Begin(glp_Triangles);
        for (int i = 0; i < 3; ++i) aList.Vertex(tri[i]);
        aList.End();
    }
    if (aLidType == 1 || aLidType == -1) {
        const TPlacement pl(aPos);
        const T3Vector centre = Add3Vector(aPos.P, FCenterPos);
        static constexpr T3Vector colors[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        aList.LineWidth(1);
        for (int i = 0; i < 3; ++i) {
            aList.Color(colors[i], 1);
            aList.Begin(glp_Lines);
            aList.Vertex(Add3Vector(pl.Turn(FAxisTri[i]), aPos.P));
            aList.Vertex(centre);
            aList.End();
        }
    }
}

// ---------------------------------------------------------------- file

void ReadNFBFile(const QString& aFilename, TNFBObj& aNFB)
{
    const std::unique_ptr<TWStreamer> S = TWStreamer::Create_OpenFile(aFilename, true);
    if (!S->ReadPrincipalFileVersion(true)) throw EFileVersion(ResStr(SpkStr::SFileOtherProgram));
    S->ReadBegin(1);
    TFileVersionRec version;
    if (!S->ReadPrgVersion(ResStr(NFBFileVersionStr), version))
        throw EFileVersion(ResStr(SpkStr::SFileOtherProgram));
    S->ReadBegin(1);
    S->ReadDummyString();
    aNFB.StreamReader(*S);
    S->ReadEnd();
    S->ReadEnd();
}
