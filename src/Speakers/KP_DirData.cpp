/*
 * Turns a parsed import table into a family of frequency curves and answers amplitude lookups on
 * it. Loading runs in one direction: text lines are parsed into a settings record, abscissas and a
 * value matrix, each value column or column pair becomes a curve in linear peak units, and the
 * finished curve list is closed as periodic. The lookups read that list together with the scaling
 * stored at construction, which adds a turn and mirrors the angle for the opposite side. Loading
 * must therefore be finished before lookups start. The list class at the end owns the data sets
 * and adds the file name to their errors.
 */
#include "KP_DirData.h"

#include "KP_Prototype_Base.h"
#include "Speakers_ResStr.h"
#include "Platform/Exception.h"
#include "Platform/StringListText.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_Physics.h"
#include "XG_CurveDataListGraph.h"

// ================================================================ building the curves

namespace {

/// One value column as a linear peak value.
double ImportCurves_RealValue(TDatFormatTypes aFormat, bool aSPL, double a)
{
    // The result must be a peak value, so an Rms value of 1 becomes about 1.414. The SPL flag
    // matters for dB levels alone; the linear formats ignore it.
    switch (aFormat) {
    case ddft_Rms:
        return WConst::Sqrt2 * a;
    case ddft_LeveldB:
        return aSPL ? SPLToPressure(a) : FromdB20(a);
    default: // ddft_Unknown, ddft_Peak
        return a;
    }
}

/// One column pair as a complex peak value.
Complex ImportCurves_PairValue(TDatFormatTypes aFormat, bool aSPL, double a, double b)
{
    // For an Rms pair in complex form both parts take the factor; in polar form only the magnitude
    // does, since scaling the phase would turn the value.
    switch (aFormat) {
    case ddft_Rms_Complex:
        return {WConst::Sqrt2 * a, WConst::Sqrt2 * b};
    case ddft_Peak_Phase:
        return PolarToComplex(a, b);
    case ddft_Rms_Phase:
        return PolarToComplex(WConst::Sqrt2 * a, b);
    case ddft_LeveldB_Phase:
        return PolarDegToComplex({aSPL ? SPLToPressure(a) : FromdB20(a), b});
    default: // ddft_Peak_Complex
        return {a, b};
    }
}

TCurveDataGraph* ImportCurves_AddCurve(const QString& aLegend, int32_t aRows, bool aIsVector,
                                       TCurveDataListGraph& aList)
{
    TCurveDataGraph* cd = aList.Add_Curve(aRows, aIsVector, aLegend);
    cd->Set_CurveSourceType(gst_Imported);
    // Declared as peak whatever the file's format, because the values are converted to peak before
    // they are added.
    cd->Set_DataProps(dom_Freq, dbl_Peak, 1.0);
    return cd;
}

void ImportCurves_Fill(const TImportCtrlSetRec& Rec, int32_t aCurve, bool aIsVector, double aAmplification,
                       const TDoubleVector& X, const TDoubleMatrix& Values, TCurveDataGraph& aCD)
{
    const bool spl = IsDatLevelSPL(Rec.Data_LevelType);
    // An amplification of 0 must not reach the product below, or every point of the curve would
    // become 0.
    const double g = aAmplification != 0 ? aAmplification : 1.0;
    const size_t i = static_cast<size_t>(aCurve);
    for (size_t r = 0; r < X.size(); ++r) {
        const TDoubleVector& row = Values[r];
        // Pairs lie side by side: curve 2 of a two-column format reads columns 4 and 5, while
        // curve 2 of a one-column format reads column 2. The row width is not checked here; the
        // curve count derived from it keeps the index in range.
        Complex z = aIsVector ? ImportCurves_PairValue(Rec.Data_Format, spl, row[2 * i], row[2 * i + 1])
                              : Complex{ImportCurves_RealValue(Rec.Data_Format, spl, row[i]), 0.0};
        z.x *= g;
        z.y *= g;
        aCD.Point_Add(X[r], z);
    }
}

/// The angle of curve i from the parameters of a spherical file (the caller
/// has checked that exactly one of the two angle lists matches the curves).
void ImportCurves_SetParam(const TImportCtrlSetRec& Rec, int32_t aCurve, int32_t aCurves, TCurveDataGraph& aCD)
{
    // A single curve needs no angle to be told apart, so its parameters are not looked at.
    if (aCurves == 1 || Rec.Param_CoordType != dgcs_Spherical) return;
    // With 19 curves, 19 values in Param_x2 and one in Param_x3, the curves are spread over the
    // polar angle; if Param_x3 has the 19 instead, over the axial angle.
    const bool polar = static_cast<int64_t>(Rec.Param_x2.size()) == aCurves;
    const size_t i = static_cast<size_t>(aCurve);
    aCD.ExtParam.CoordType = gcs_Spherical;
    if (polar) {
        aCD.ExtParam.Set_Coord({1.0, Rec.Param_x2[i], 0.0});
        aCD.ExtParam.AsYAxis = cpy_x2;
    } else {
        aCD.ExtParam.Set_Coord({1.0, 0.0, Rec.Param_x3[i]});
        aCD.ExtParam.AsYAxis = cpy_x3;
    }
    // Comes last, after the coordinate and the choice of axis are set.
    aCD.CopyParamToYAxis();
}

} // namespace

// Curves are added one by one, so an error on the way leaves the earlier ones in aList; the caller
// has to clear it, as TKPDirData::Load does.
void ImportCurves_Create(const QString& aFilename, const TImportCtrlSetRec& Rec, double aAmplification,
                         const TDoubleVector& X, const TDoubleMatrix& Values, TCurveDataListGraph& aList)
{
    // The first row stands for all: the rows must have equal width, which ImportCtrl_Read ensures.
    const size_t columns = Values.empty() ? 0 : Values.front().size();
    const bool isVector = IsDatFormatVector(Rec.Data_Format);
    // The division drops an odd last column: 5 columns of a two-column format give 2 curves.
    const int32_t curves = static_cast<int32_t>(isVector ? columns / 2 : columns);
    // A two-column format with a single value column holds no curve: such a
    // file cannot answer a directivity and is refused.
    if (curves == 0 || X.size() != Values.size()) throw Exception(SpkStr::SImportMissingValues);
    // unusable angles are found before any curve is made
    if (curves > 1 && Rec.Param_CoordType == dgcs_Spherical &&
        (static_cast<int64_t>(Rec.Param_x2.size()) == curves) == (static_cast<int64_t>(Rec.Param_x3.size()) == curves))
        throw Exception(SpkStr::SImportCtrlParam);
    const int32_t rows = static_cast<int32_t>(X.size());
    // one legend text, shared by the curves of the file
    const QString legend = Format(SpkStr::SImportCurveLegend, {ShortenPath(aFilename)});
    for (int32_t i = 0; i < curves; ++i) {
        TCurveDataGraph* cd = ImportCurves_AddCurve(legend, rows, isVector, aList);
        cd->Reset_Add(-1, -1);
        ImportCurves_Fill(Rec, i, isVector, aAmplification, X, Values, *cd);
        ImportCurves_SetParam(Rec, i, curves, *cd);
    }
    aList.Check_Curves();
    aList.Set_IsPeriodic(true);
}

// ================================================================ TKPDirData

TKPDirData::TKPDirData(const QString& aFilename, const TKPDataScaleObj* aScalingObj)
    : FFilename(aFilename), FCDs(std::make_unique<TCurveDataListGraph>(nullptr))
{
    // The scaling is taken over here and the object itself is not kept.
    if (aScalingObj != nullptr)
        FScaling = aScalingObj->P;
    else
        InitDataScaleRec(FScaling);
    // Computed once, so that lookups need not build a matrix per call; FScaling must not change
    // afterwards without it.
    FRotZ = RotMatrixX(FScaling.Rot.z * WConst::DegToRad);
}

TKPDirData::~TKPDirData() = default;

// Starts from the empty list the constructor made. Errors in reading or parsing come before any
// curve exists, so only the building step needs the cleanup.
void TKPDirData::Load()
{
    const QStringList lines = LoadLinesFromFile(FFilename);
    TImportCtrlSetRec rec;
    ImportCtrl_Init(rec);
    TDoubleVector x;
    TDoubleMatrix values;
    ImportCtrl_Read(lines, rec, x, values);
    try {
        ImportCurves_Create(FFilename, rec, FScaling.Amplification, x, values, *FCDs);
    } catch (...) {
        FCDs->Clear(); // no half-built curve set: a failed file answers like one without data
        throw;
    }
}

double TKPDirData::Calc_RadSide(TKPUserRadDirTypes aRadSide, double aTheta) const
{
    // Only data of one side asked for the opposite side are mirrored: left data asked for the
    // right at 30 degrees are read at -30. Symmetric data keep the angle.
    if ((FScaling.RadSideType == brs_Left && aRadSide == kpprd_Right) ||
        (FScaling.RadSideType == brs_Right && aRadSide == kpprd_Left))
        return -aTheta;
    return aTheta;
}

double TKPDirData::Get_Directivity(double aFrequ, double aTheta, TKPUserRadDirTypes aRadSide) const
{
    if (FCDs->Get_NumCurves() == 0) return 1.0;
    // The turn is added before mirroring: 30 degrees with a turn of 10 reads -40 on the mirrored
    // side, whereas mirroring first would read -20.
    const double theta = Calc_RadSide(aRadSide, aTheta + FScaling.Rot.z);
    return FCDs->Get_Ampl(aFrequ, theta);
}

double TKPDirData::Get_Directivity(double aFrequ, const T3Vector& aSp, TKPUserRadDirTypes aRadSide) const
{
    if (FCDs->Get_NumCurves() == 0) return 1.0;
    T3Vector sp = aSp;
    // A direction in space cannot be turned by adding angles, so it goes through Cartesian
    // coordinates. Without a turn the conversion is skipped. Only the polar angle of the result is
    // used below.
    if (FScaling.Rot.z != 0)
        sp = CartesianToSpherical(MulMatrix3Vector(FRotZ, SphericalToCartesian(aSp, true)), true);
    return FCDs->Get_Ampl(aFrequ, Calc_RadSide(aRadSide, sp.theta));
}

double TKPDirData::Get_Ampl_Rear(double aFrequ) const
{
    if (FCDs->Get_NumCurves() == 0) return 1.0;
    return FCDs->Get_Ampl_Rear(aFrequ);
}

TCurveDataGraph* TKPDirData::Get_CurveData(int32_t aIndex) const
{
    const int32_t n = FCDs->Get_NumCurves();
    // A lone curve answers any index, even a negative one, so this test must precede the range
    // check.
    if (n == 1) return FCDs->Get_FirstCurve();
    if (aIndex < 0 || aIndex >= n) return nullptr;
    return FCDs->Get_Curve(aIndex);
}

Complex TKPDirData::Get_TransFunction(double aFrequ) const
{
    const TCurveDataGraph* cd = FCDs->Get_FirstCurve();
    if (cd == nullptr) return Complex{};
    return cd->Get_Value(aFrequ, false, false);
}

// ================================================================ TKPDirDataList

TKPDirDataList::~TKPDirDataList() = default;

// Pointers handed out by Add_Dir or Get, and lookups prepared from them, must not be used after
// this.
void TKPDirDataList::Clear() { FDirs.Clear(); }

TKPDirData* TKPDirDataList::Add_Dir(const QString& aFilename, const TKPDataScaleObj* aScalingObj)
{
    // The reader takes "." as decimal separator whatever the locale, so the
    // process-wide number format (which worker threads may be using) is not
    // switched here.
    try {
        // The list holds the object before loading starts, so a failed file still takes up an
        // index and raises Count.
        TKPDirData* dir = FDirs.AddNew(aFilename, aScalingObj);
        dir->Load();
        return dir;
    } catch (const Exception& e) {
        // The new error is a plain Exception, so callers cannot tell a number error from a format
        // error by type.
        throw Exception(Format(SpkStr::SErrorInFile, {e.Message(), aFilename}));
    } catch (const std::exception& e) {
        throw Exception(Format(SpkStr::SErrorInFile, {ExceptionText(e), aFilename}));
    }
}
