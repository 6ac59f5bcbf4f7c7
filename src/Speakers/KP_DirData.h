#pragma once

// Directivity data: how a loudspeaker radiates in one plane, as a family of
// frequency responses, one curve per angle off the speaker's axis, loaded
// from a keyed import text file (KP_ImportCtrl) with the data scaling the
// product database gives the file.
//
// The lookups (Get_Directivity, Get_Ampl_Rear, Get_TransFunction) run on the
// map worker threads: they are const, take no lock and allocate nothing.
// The data are only read once loaded.

#include "KP_ImportCtrl.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"
#include "W_Utils.h"

#include <QString>

#include <memory>

class TCurveDataGraph;
class TCurveDataListGraph;
class TKPDataScaleObj;

/// One directivity file.
class TKPDirData : public TObject
{
public:
    /// An empty curve list (no graph); the scaling of aScalingObj, or the
    /// identity scaling without one.
    TKPDirData(const QString& aFilename, const TKPDataScaleObj* aScalingObj);
    ~TKPDirData() override;

    /// Reads the file and builds the curves. Raises the import errors, the
    /// platform's file errors and "ImportCtrl-Param".
    void Load();

    /// The linear amplitude at a frequency (Hz) and an angle off the axis
    /// (degrees), for the side asked. 1 without curves.
    double Get_Directivity(double aFrequ, double aTheta, TKPUserRadDirTypes aRadSide) const;
    /// The same towards a direction in spherical coordinates (distance,
    /// polar angle, axial angle; degrees), turned by the data's z angle.
    double Get_Directivity(double aFrequ, const T3Vector& aSp, TKPUserRadDirTypes aRadSide) const;
    /// The angle as the data of one side are read for the side asked.
    double Calc_RadSide(TKPUserRadDirTypes aRadSide, double aTheta) const;
    /// The data belong to one side of a symmetric pair.
    bool Has_RadSide() const { return FScaling.RadSideType != brs_Symmetric; }
    /// The amplitude towards the rear at the point of aFrequ. 1 without curves.
    double Get_Ampl_Rear(double aFrequ) const;
    /// The only curve when there is one; nil for an index not below the
    /// count; else the curve of the index.
    TCurveDataGraph* Get_CurveData(int32_t aIndex) const;
    /// The scaled value of the first curve at aFrequ; 0 outside it or without curves.
    Complex Get_TransFunction(double aFrequ) const;

    const QString& Get_Filename() const { return FFilename; }
    TCurveDataListGraph& Get_CDs() const { return *FCDs; }
    const TKPDataScaleRec& Get_Scaling() const { return FScaling; }
    double Get_BeamwidthAngle() const { return FBeamwidthAngle; }
    void Set_BeamwidthAngle(double aValue) { FBeamwidthAngle = aValue; }

private:
    QString FFilename;
    std::unique_ptr<TCurveDataListGraph> FCDs;
    TKPDataScaleRec FScaling;
    double FBeamwidthAngle = 0;
    T3Matrix FRotZ; ///< the turn about the x axis by the z angle of the scaling
};

/// Every directivity file loaded for the database (owned).
class TKPDirDataList : public TObject
{
public:
    TKPDirDataList() = default;
    ~TKPDirDataList() override;

    /// Frees every data set.
    void Clear();
    /// Loads a file into a new data set that the list keeps (also when
    /// loading fails, as far as it was filled). Any error is raised again as
    /// "<message> in <file name>".
    TKPDirData* Add_Dir(const QString& aFilename, const TKPDataScaleObj* aScalingObj);

    int32_t Count() const { return FDirs.Count(); }
    TKPDirData* Get(int32_t aIndex) const { return FDirs.Get<TKPDirData>(aIndex); }

private:
    TObjListOf<TKPDirData> FDirs;
};

/// Builds the curves of an import into the list: one per value column (or
/// column pair of the two-column formats), the values in linear peak units
/// times the amplification (0 counts as 1), the angles from the parameters.
/// A file without a complete value column raises "Data Import: Missing
/// data-values"; unusable angle parameters raise "ImportCtrl-Param".
void ImportCurves_Create(const QString& aFilename, const TImportCtrlSetRec& Rec, double aAmplification,
                         const TDoubleVector& X, const TDoubleMatrix& Values, TCurveDataListGraph& aList);
