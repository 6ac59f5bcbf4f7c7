// The directivity of a drawn cabinet toward a field point, as the map worker
// threads ask it once per radiation point, frequency and mesh point: for a
// cabinet with a balloon (K12) and one with directivity curves (XQ18) of the
// shipped catalogue, each next to the landed lookup it wraps, fed with the
// same directions already in the cabinet's frame; and the column and wedge
// lookups: a Kd column of two KD84 (two balloon factors), the sub of a KD84
// on the Kd sub, and a wedge seen from its radiation sphere. The difference is the
// cabinet's own work: turning the field point into its frame.

#include "BenchCatalogue.h"
#include "Platform/FileSystem.h"
#include "KP_BallonData.h"
#include "KP_Database.h"
#include "KP_DirData.h"
#include "KP_DrawGL_ColumnArray.h"
#include "KP_DrawGL_FanArray.h"
#include "KP_DrawGL_LynArray.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_Items.h"
#include "KP_SimBaseItem.h"
#include "KP_Utils.h"
#include "W_MathInterpolate.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

/// A flown line array of three cabinets of one product, 10 m up, tilted.
class TBenchSystem : public TKPSimBaseItem, public TKPDrawLynArraySystemQuery
{
public:
    explicit TBenchSystem(const char* aID) : TKPSimBaseItem(it_System)
    {
        Proto = dynamic_cast<TKPProtoSpeaker*>(Catalogue().Get_ProtoType(QString::fromLatin1(aID)));
        if (Proto == nullptr) std::abort();
        Pos.P = {0, 0, 10};
        Pos.A = {-5, 20, 0};
        Set_DrawElement(std::make_unique<TKPDrawGL_LynArray>(this));
        Array().Setup_FromSystem(*this);
    }
    TKPDrawGL_LynArray& Array() const { return static_cast<TKPDrawGL_LynArray&>(*Get_DrawElement()); }
    TKPPosRec Get_Position() const override { return Pos; }
    bool IsLynArrayFlown() const override { return true; }
    TLynClusterTypes Get_ClusterType() const override { return hwc_FlownVert; }
    int32_t Get_NumArrayCabinets() const override { return 3; }
    TKPProtoSpeaker* Get_CabinetPrototype(int32_t) const override { return Proto; }
    TKPLynRigJointRec Get_CabinetJoint(int32_t i) const override { return {true, 2.0 * i, 0, 0}; }
    int32_t Get_CabinetXPRIndex(int32_t) const override { return 0; }
    bool Get_CabinetIsMute(int32_t) const override { return false; }
    TKPIndividualCardioTypes Get_CabinetIndividualCardio(int32_t) const override { return inc_FR; }
    TKPUserRadDirTypes Get_UserRadDirType() const override { return kpprd_Right; }
    TKPSetup* Get_CabinetSetup(int32_t) const override { return nullptr; }

    TKPProtoSpeaker* Proto = nullptr;
    TKPPosRec Pos;
};

/// Field points on an audience plane in front of the array and a frequency each.
struct TField
{
    std::vector<T3Vector> Points;
    std::vector<double> Frequs;
    TField()
    {
        for (int i = 0; i < 1024; ++i) {
            Points.push_back({5.0 + (i % 32) * 1.3, -20.0 + (i / 32) * 1.25, 1.2});
            Frequs.push_back(50 * std::pow(2.0, (i % 97) / 12.0));
        }
    }
};

const TField& Field()
{
    static const TField f;
    return f;
}

const TKPDrawSpeakerBase& Cabinet(const char* aID)
{
    static std::vector<std::unique_ptr<TBenchSystem>> systems;
    systems.push_back(std::make_unique<TBenchSystem>(aID));
    return *systems.back()->Array().Get_DrawSpeaker(1);
}

void BM_Cabinet_Directivity(benchmark::State& state, const char* aID)
{
    const TKPDrawSpeakerBase& cab = Cabinet(aID);
    const TField& f = Field();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cab.Get_Directivity(f.Frequs[i], f.Points[i], 0, false, false));
        i = (i + 1) & 1023;
    }
}

void BM_BallonData_Lookup(benchmark::State& state)
{
    const TKPDrawSpeakerBase& cab = Cabinet("K12");
    TKPBallonData* ballon = nullptr;
    TKPDirData* dir = nullptr;
    cab.Get_Prototype()->Get_DirBase(0, ballon, dir);
    const TField& f = Field();
    std::vector<T3Vector> polar;
    for (const T3Vector& p : f.Points)
        polar.push_back(PointToSpeakerPolar(cab.Get_RadNormal(), cab.Get_RadPointBase(), p, false));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ballon->Get_Directivity(f.Frequs[i], polar[i], false, kpprd_Right));
        i = (i + 1) & 1023;
    }
}

void BM_DirData_Lookup(benchmark::State& state)
{
    const TKPDrawSpeakerBase& cab = Cabinet("XQ18");
    TKPDirData* dir = nullptr;
    cab.Get_Prototype()->Get_DirBase(0, dir);
    const TField& f = Field();
    struct TAngles
    {
        double Theta, Ratio, Cosine;
    };
    std::vector<TAngles> angles;
    for (const T3Vector& p : f.Points) {
        TAngles a{};
        PointToSpeakerAngles(cab.Get_RadNormal(), cab.Get_RadPointBase(), p, a.Theta, a.Ratio, a.Cosine);
        angles.push_back(a);
    }
    size_t i = 0;
    for (auto _ : state) {
        const TAngles& a = angles[i];
        const double d = dir->Get_Directivity(f.Frequs[i], a.Theta, kpprd_Right);
        const double k = CardioidFactorPos(a.Cosine, dir->Get_Ampl_Rear(f.Frequs[i]));
        benchmark::DoNotOptimize(InterpolateCos2(a.Ratio, k, d));
        i = (i + 1) & 1023;
    }
}

/// The landed conversions of a field point into the cabinet's frame alone
/// (what Get_Directivity adds to the lookups, besides reading its position).
void BM_FrameConversion(benchmark::State& state, const char* aID)
{
    const TKPDrawSpeakerBase& cab = Cabinet(aID);
    const TField& f = Field();
    const TTriRec axes = cab.Get_RadNormal();
    const bool polar = cab.Get_Prototype()->Get_NumBallonData() > 0;
    size_t i = 0;
    for (auto _ : state) {
        const T3Vector p0 = cab.Get_RadPointBase();
        if (polar) {
            benchmark::DoNotOptimize(PointToSpeakerPolar(axes, p0, f.Points[i], true));
        } else {
            double t = 0, r = 0, c = 0;
            PointToSpeakerAngles(axes, p0, f.Points[i], t, r, c);
            benchmark::DoNotOptimize(t + r + c);
        }
        i = (i + 1) & 1023;
    }
}

/// A Kd column or a wedge, 6 m up, turned, as its system would place it.
class TBenchColumn : public TKPSimBaseItem, public TKPDrawKdArraySystemQuery
{
public:
    TBenchColumn() : TKPSimBaseItem(it_System)
    {
        Pos.P = {0, 0, 6};
        Pos.A = {-5, 20, 0};
    }
    TKPPosRec Get_Position() const override { return Pos; }
    TKPProtoKdArray* Get_ProtoKdArray() const override
    {
        return dynamic_cast<TKPProtoKdArray*>(Catalogue().Get_ProtoType(QStringLiteral("KdArray_KD84")));
    }
    template <class E>
    E& Make()
    {
        Set_DrawElement(std::make_unique<E>(this));
        return static_cast<E&>(*Get_DrawElement());
    }
    TKPPosRec Pos;
};

TBenchColumn& Column()
{
    static std::vector<std::unique_ptr<TBenchColumn>> columns;
    columns.push_back(std::make_unique<TBenchColumn>());
    return *columns.back();
}

void BM_KdColumn_Directivity(benchmark::State& state, TKPKdArrayConfigTypes aConfig)
{
    auto& kd = Column().Make<TKPDrawGL_KdArray>();
    kd.Setup(aConfig, kdr_KD84B, kdr_KD84N, kdm_Top, false);
    const T3Vector p0 = kd.Get_RadPoint();
    const TField& f = Field();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kd.Get_Directivity(f.Frequs[i], p0, f.Points[i]));
        i = (i + 1) & 1023;
    }
}

void BM_KdSub_Directivity(benchmark::State& state)
{
    auto& kd = Column().Make<TKPDrawGL_KdArray>();
    kd.Setup(kdc_KD84_KDS, kdr_KD84B, kdr_KD84B, kdm_Bottom, false);
    const TField& f = Field();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kd.Get_Directivity_Sub(f.Frequs[i] * 0.25, f.Points[i]));
        i = (i + 1) & 1023;
    }
}

void BM_Wedge_Directivity(benchmark::State& state)
{
    auto& w = Column().Make<TKPDrawGL_WedgeArray>();
    w.Setup(dynamic_cast<TKPProtoSpeaker*>(Catalogue().Get_ProtoType(QStringLiteral("M12W"))), 2, nullptr);
    const TKPDrawSpeakerBase& cab = *w.Get_DrawSpeaker(1);
    const TField& f = Field();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cab.Get_Directivity(f.Frequs[i], f.Points[i], 0, false, false));
        i = (i + 1) & 1023;
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_KdColumn_Directivity, One_KD84, kdc_KD84);
BENCHMARK_CAPTURE(BM_KdColumn_Directivity, Two_KD84, kdc_2KD84);
BENCHMARK(BM_KdSub_Directivity);
BENCHMARK(BM_Wedge_Directivity);
BENCHMARK_CAPTURE(BM_FrameConversion, Polar_K12, "K12");
BENCHMARK_CAPTURE(BM_FrameConversion, Angles_XQ18, "XQ18");
BENCHMARK_CAPTURE(BM_Cabinet_Directivity, Balloon_K12, "K12");
BENCHMARK(BM_BallonData_Lookup);
BENCHMARK_CAPTURE(BM_Cabinet_Directivity, DirFile_XQ18, "XQ18");
BENCHMARK(BM_DirData_Lookup);
