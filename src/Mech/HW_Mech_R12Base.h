#pragma once

// What the two calculators of the R12 family share: the cabinets (R1210
// main, R1230 down, NJ18 bass), the inputs, the stack of the column with its
// extents and centre of gravity, the section forces walked up the column,
// the shares of the weight on the rigging points, and the debug trace of
// these steps. The fixed-installation and the touring calculator add their
// bumpers, force models and status sets.
//
// Frame: x horizontal towards the rear, z downwards from the top front
// corner of the top cabinet; metres, kilograms, newtons (a mass weighs m x 10 N).

#include "HW_Mech_Utils.h"
#include "HW_Utils.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

/// The cabinets of the R12 family as a calculator sees them (SI units).
struct TLyn12_CabinetData
{
    double H12 = 0, W12 = 0;
    double D1210 = 0, Mass_1210 = 0, Xgc_1210 = 0, Zgc_1210 = 0;
    double D1230 = 0, Mass_1230 = 0, Xgc_1230 = 0, Zgc_1230 = 0;
    double HNJ18 = 0, WNJ18 = 0, DNJ18 = 0, MNJ18 = 0, SNJ18 = 0, Xgc_NJ18 = 0, Zgc_NJ18 = 0;
};

class THWMechCalc_R12Base : public THWMechCalc_Base
{
public:
    ~THWMechCalc_R12Base() override;

    int32_t Get_NumAngles() const { return Ntot; }
    /// In degrees; 0 for an index outside the cabinets.
    double Get_TotalAngle(int32_t i) const;
    double Get_RigAngle(int32_t i) const;
    double Get_LowerCabAngle() const;
    double Get_DistanceBetweenRigPoints() const { return Xrp1 - Xrp2; }
    bool IsDown(int32_t i) const;
    bool IsBass(int32_t i) const;

    // ------------------------------------------------------------ inputs
    std::unique_ptr<THWMechCalc_WindForces> Wind;
    THWSecTypes SecType = hws_Not;
    int32_t NR1210 = 0, NR1230 = 0, NNJ18 = 0, Ntot = 0;
    double Zbump = 0;
    TLynRigAngleArr RigAngles{};   ///< radians
    TLynArraySpeakerTypeArr SpeakerTypes{};

    // ------------------------------------------------------------ results
    TLynRigAngleArr Psi{};   ///< absolute tilt of each cabinet (radians)
    double PsiN_sin = 0, PsiN_cos = 1;
    double MNR12 = 0, Mb = 0, Mcluster = 0, PNR12 = 0, Pcluster = 0;
    double DNR12 = 0, HNR12 = 0;   ///< horizontal and vertical extent of the stack
    TLynRigAngleArr Xoffset{}, Zoffset{};   ///< top front corner of each cabinet; entry i + 1 below cabinet i
    TLynRigAngleArr Xgc_rot{}, Zgc_rot{};   ///< each cabinet's centre of gravity turned by its tilt
    TLynRigAngleArr S1{};                   ///< rear connecting-point force below each cabinet
    double Xrp2 = 0, Zrp2 = 0, Hrp2 = 0, Xrp1 = 0, Zrp1 = 0, Hrp1 = 0;
    double Zlower = 0, Dcluster = 0, Wcluster = 0, Hcluster = 0, CL2 = 0, CL1 = 0;
    double Xbmax = 0, Zbmax = 0, Xbmin = 0, Zbmin = 0, Xmin = 0, Xmax = 0;
    double Xgc_NR12 = 0, Zgc_NR12 = 0, Xgc_b = 0, Zgc_b = 0, Xgc_cluster = 0, Zgc_cluster = 0;
    double Xgc2rp1 = 0, Xgc2rp2 = 0, Mcluster_rp2 = 0, Mcluster_rp1 = 0;
    double Frp1 = 0, Frp2 = 0;
    double S1_max = 0;   ///< largest rear connecting-point force below cabinets 1 and further
    double WL_S1 = 0, WL_Frp1 = 0, WL_Frp2 = 0, WL_R12 = 0, SF_R12 = 0;
    bool Status_CalcError = false;   ///< the calculation ended in an error

protected:
    /// The settings, the cabinet counts, the bumper height (m), the rig
    /// angles in degrees and the kind of each cabinet from the top. More
    /// than 99 cabinets, negative counts, settings outside their
    /// enumerations, angles and heights outside their ranges are an input
    /// error that the calculation turns into its error.
    THWMechCalc_R12Base(const QString& aTag, const TLynClassicMechRec& aSettings, int32_t aNR1210, int32_t aNR1230,
                        int32_t aNNJ18, double aZ_bump, const TLynRigAngleArr& aRigAngles,
                        const TLynArraySpeakerTypeArr& aSpeakerTypes, const TLyn12_CabinetData& aCabinets);

    double CabHeight(int32_t i) const;
    double CabMass(int32_t i) const;
    double CabDepth(int32_t i) const;
    THWGCRec CabGC(int32_t i) const;

    /// Runs the steps unless the input is broken or there are no cabinets;
    /// an error ends in the calculation error.
    void RunCalc(const std::function<void()>& aSteps);
    /// Visits every result (the derived calculators add theirs).
    virtual void ForEachResult(void (*aVisit)(double&));

    /// A debug line of the text followed by "true" or "false".
    void Add_DebugFlag(const QString& aText, bool b);
    /// The wind, the counts, the cabinet kinds and the rig angles.
    void Add_CabinetTrace(const TLynClassicMechRec& aSettings, const TLynRigAngleArr& aRigAngles);
    /// The masses of the cabinets and of the cluster with its bumper.
    void Calc_Weights(double aBumperMass);
    /// The tilt and the top front corner of every cabinet from the top
    /// cabinet's angle, the extents of the stack, and the ranges the corners span.
    void Calc_Stack(double aTop, TMinMaxRec& aXRange, TMinMaxRec& aZRange);
    /// The rigging points of the bumper turned by the angle, with their heights.
    void Set_RiggingPoints(const THWGCRec& aFront, const THWGCRec& aRear, double c, double s);
    /// The bumper outline turned by the angle.
    void Set_BumperOutline(const THWGCRec& aMax, const THWGCRec& aMin, double c, double s);
    /// The envelope of the cluster over the corners, the points and the bumper outline.
    void Calc_Envelope(std::initializer_list<THWGCRec> aPoints, const TMinMaxRec& aXRange,
                       const TMinMaxRec& aZRange);
    /// The centre of the cabinets, of the cluster with the bumper's centre
    /// (turned already), and the shares of the weight on the rigging points.
    void Calc_ClusterGC(const THWGCRec& aBumperGC);
    /// The forces at the top of each cabinet, walked up from the lowest: the
    /// force along x (Fx), along z (Fz) and the moment (M). Each cabinet takes
    /// the wind W x its own height (W per metre of height) and its weight; the
    /// restraint aFBR acts at the bottom of the lowest cabinet.
    void Calc_SectionForces(double W, double aFBR, TLynRigAngleArr& Fx, TLynRigAngleArr& Fz,
                            TLynRigAngleArr& M) const;
    /// The loads of the whole cluster: its weight, the wind W (per metre of
    /// height) on every cabinet and the restraint aFBR below the lowest one.
    THWMechBody Body(double W, double aFBR) const;
    /// The axial and transverse force of cabinet i from its section forces.
    void Section_NT(int32_t i, const TLynRigAngleArr& Fx, const TLynRigAngleArr& Fz, double& N, double& T) const;
    /// The trace of the section forces: the wind, the restraint, a connecting-point table per name.
    void Trace_Forces(double W, double aFBR,
                      std::initializer_list<std::pair<const char*, const TLynRigAngleArr*>> aTables);

    bool FInputError = false;

private:
    const TLyn12_CabinetData FCab;
};
