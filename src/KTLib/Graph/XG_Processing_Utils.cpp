#include "XG_Processing_Utils.h"

#include "W_Math0.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "XG_CurveDataBase.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

double LevelOf(bool aIs10LogLevel, double aLevelRefdB, double aMagnitude)
{
    double L = dB20(aMagnitude);
    if (aIs10LogLevel) L *= 0.5;
    return L - aLevelRefdB;
}

/// A cosine edge whose abscissas do not differ counts as a step.
TProcWinTypes EffectiveWinType(TProcWinTypes aWinType, double a, double b)
{
    return aWinType == pwt_Cos && std::fabs(a - b) < 1e-100 ? pwt_Heav : aWinType;
}

/// (1 + cos(pi (x - a) / (b - a))) / 2: 1 at a, 0 at b.
double FallingTaper(double a, double b, double x)
{
    return (1.0 + std::cos(WConst::Pi * (x - a) / (b - a))) * 0.5;
}

} // namespace

double RealToBodeType(bool aIs10LogLevel, double aLevelRefdB, TBodeTypes aBodeType, double x)
{
    switch (aBodeType) {
    case btAmpl:
    case btMag:
    case btAmplPhase:
    case btMagPhase: return std::fabs(x);
    case btLevel:
    case btLevelPhase: return LevelOf(aIs10LogLevel, aLevelRefdB, x);
    default: return x;
    }
}

Complex ComplexToBodeType(bool aIs10LogLevel, double aLevelRefdB, TBodeTypes aBodeType, const Complex& z)
{
    Complex r{0, 0};
    switch (aBodeType) {
    case btReal: r.x = z.x; break;
    case btAmpl:
    case btMag: r.x = ComplexAbs(z); break;
    case btLevel: r.x = LevelOf(aIs10LogLevel, aLevelRefdB, ComplexAbs(z)); break;
    case btImag: r.x = z.y; break;
    case btPhase: r.x = ArcTan2Safe(z.y, z.x) * WConst::RadToDeg; break;
    case btComplex: r = z; break;
    case btAmplPhase:
    case btMagPhase:
        r.x = ComplexAbs(z);
        r.y = ArcTan2Safe(z.y, z.x) * WConst::RadToDeg;
        break;
    case btLevelPhase:
        r.x = LevelOf(aIs10LogLevel, aLevelRefdB, ComplexAbs(z));
        r.y = ArcTan2Safe(z.y, z.x) * WConst::RadToDeg;
        break;
    }
    return r;
}

Complex ValueToBodeType(bool aIsVector, bool aIs10LogLevel, double aLevelRefdB, TBodeTypes aBodeType,
                        const Complex& z)
{
    if (aIsVector) return ComplexToBodeType(aIs10LogLevel, aLevelRefdB, aBodeType, z);
    return Complex{RealToBodeType(aIs10LogLevel, aLevelRefdB, aBodeType, z.x), 0};
}

double ProcWinTaper(double a, double b, double x)
{
    return (std::cos((b - x) * WConst::Pi / (b - a)) + 1.0) * 0.5;
}

double ProcWinWeightSide(double a, double b, double x, TProcWinSideTypes aSide, TProcWinTypes aWinType)
{
    if (aSide == pwst_Both) throw EKTSystem(224);
    const TProcWinTypes t = EffectiveWinType(aWinType, a, b);
    if (t != pwt_Heav && t != pwt_Cos) return 1.0;
    if (aSide == pwst_Up) {
        if (t == pwt_Heav) return x >= a ? 1.0 : 0.0;
        if (a > b) std::swap(a, b);
        if (x <= a) return 0.0;
        if (x >= b) return 1.0;
        return ProcWinTaper(a, b, x);
    }
    if (aSide == pwst_Down) {
        if (t == pwt_Heav) return x <= a ? 1.0 : 0.0;
        if (a > b) std::swap(a, b);
        if (x >= b) return 0.0;
        if (x <= a) return 1.0;
        return FallingTaper(a, b, x);
    }
    return 1.0;
}

double ProcWinWeightBoth(double a1, double b1, double a2, double b2, double x, TProcWinTypes aWinType1,
                         TProcWinTypes aWinType2)
{
    const TProcWinTypes t1 = EffectiveWinType(aWinType1, a1, b1);
    const TProcWinTypes t2 = EffectiveWinType(aWinType2, a2, b2);
    if (a1 > b1) std::swap(a1, b1);
    if (a2 > b2) std::swap(a2, b2);
    if (x < a1 || x > b2) return 0.0;
    double w = 1.0;
    if (t1 == pwt_Cos && x < b1) w = ProcWinTaper(a1, b1, x);
    if (t2 == pwt_Cos && x > a2) w = FallingTaper(a2, b2, x);
    return w;
}

void CutCurveToRange(const TMinMaxRec& axRange, int32_t ai1, int32_t ai2, int32_t aimin, int32_t aimax,
                     TCurveDataBase* aCD)
{
    if (aCD == nullptr) return;
    const int32_t isVector = aCD->Get_IsVector() ? 1 : 0;
    try {
        if (ai1 < 0 || ai2 < 0) {
            aCD->Reset_Add(0, isVector);
        } else {
            const bool addMin = aimin < ai1 && !SameRelative(aCD->Get_xAxisValue(ai1), axRange.min, 1e-12);
            const bool addMax = ai2 < aimax && !SameRelative(aCD->Get_xAxisValue(ai2), axRange.max, 1e-12);
            std::vector<double> xs;
            std::vector<Complex> zs;
            const size_t n = static_cast<size_t>(ai2 >= ai1 ? ai2 - ai1 + 1 : 0) + (addMin ? 1 : 0) + (addMax ? 1 : 0);
            xs.reserve(n);
            zs.reserve(n);
            if (addMin) {
                xs.push_back(axRange.min);
                zs.push_back(aCD->Get_Value(axRange.min, true, true));
            }
            for (int32_t i = ai1; i <= ai2; ++i) {
                xs.push_back(aCD->Get_xAxisValue(i));
                zs.push_back(aCD->Get_Value(i, true));
            }
            if (addMax) {
                xs.push_back(axRange.max);
                zs.push_back(aCD->Get_Value(axRange.max, true, true));
            }
            aCD->Reset_Add(static_cast<int32_t>(xs.size()), isVector);
            for (size_t i = 0; i < xs.size(); ++i) aCD->Point_Add(xs[i], zs[i]);
        }
    } catch (...) {
        aCD->Check_Curve();
        throw;
    }
    aCD->Check_Curve();
}
