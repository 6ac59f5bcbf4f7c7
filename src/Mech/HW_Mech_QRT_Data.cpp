/*
 * Holds the rigging constants as flat tables and answers lookups on them. The constructor spreads
 * compact rows, each naming the bumper modes that share its values, over 60-entry tables through
 * FillRows. QRTTableIndex gives the position of an entry, so code that reads through it agrees
 * with the filling on the layout. Entries that no row names keep the zeros of their in-class
 * initializers. The Get_ methods pick a value by cabinet kind, while Find_LBumpHole is a static
 * search over holes passed in by the caller, not over the object's own table.
 */
#include "HW_Mech_QRT_Data.h"

#include "Platform/Exception.h"
#include "W_Math0.h"

#include <cmath>
#include <initializer_list>

namespace {

/// One row of a per-mode table: the bumper modes it holds and the values of one, two and three columns.
template <typename T>
struct TRow
{
    // An initializer_list only refers to its numbers, which live until the end of the statement
    // that calls FillRows. A row must therefore not be stored for later use.
    std::initializer_list<int32_t> Modes;
    T One, Two, Three;
};

// Writes three neighbouring entries for each listed mode and leaves the other modes untouched. A
// mode named in two rows would take the values of the later one, so each mode should stand in one
// row of a table.
template <typename T>
void FillRows(std::array<T, 60>& aTable, std::initializer_list<TRow<T>> aRows)
{
    for (const TRow<T>& row : aRows)
        for (int32_t m : row.Modes) {
            // Mode 6, for example, fills the positions 15, 16 and 17. A mode outside 1..20 in a
            // row raises ERangeError here, while the object is being built.
            aTable[size_t(QRTTableIndex(m, 1))] = row.One;
            aTable[size_t(QRTTableIndex(m, 2))] = row.Two;
            aTable[size_t(QRTTableIndex(m, 3))] = row.Three;
        }
}

using ZRow = TRow<double>;
using PRow = TRow<THWGCRec>;
// Stands for a column without a point in the position tables. It equals the value of an entry that
// was never filled, so a reader can't tell the two apart.
constexpr THWGCRec O{0, 0};

// The holes of the light bumper, front to rear.
constexpr std::array<double, 17> LBumpHoleX = {-0.21, -0.16, -0.11, -0.06, -0.01, 0.04, 0.09, 0.14, 0.19,
                                               0.24,  0.29,  0.34,  0.39,  0.44,  0.49, 0.54, 0.59};
// Entry k belongs to entry k of LBumpHoleX, so both lists must keep the same order and length.
constexpr std::array<double, 17> LBumpHoleZ = {-0.039, -0.053, -0.067, -0.081, -0.089, -0.089,
                                               -0.085, -0.082, -0.079, -0.076, -0.072, -0.069,
                                               -0.066, -0.063, -0.059, -0.056, -0.053};

} // namespace

int32_t QRTTableIndex(int32_t aBumperMode, int32_t aColumn)
{
    // Both ranges need the check, because a wrong column would otherwise land silently in another
    // mode: mode 1 with column 4 would give 3, the position of mode 2 with column 1.
    if (aBumperMode < 1 || aBumperMode > 20 || aColumn < 1 || aColumn > 3) throw ERangeError();
    // Mode 1 with column 1 gives 0 and mode 20 with column 3 gives 19 * 3 + 2 = 59, the last entry
    // of the 60.
    return (aBumperMode - 1) * 3 + (aColumn - 1);
}

TLynQRT_MechData::TLynQRT_MechData()
{
    FillRows<double>(FBumperMass, {ZRow{{1, 2, 3, 7}, 23.5, 81, 110.6},
                                   ZRow{{4}, 33, 91, 120.5},
                                   ZRow{{5, 6}, 37, 94.6, 124},
                                   ZRow{{8, 9, 10, 11, 12, 13}, 0, 55, 0},
                                   ZRow{{14}, 8.5, 66, 95.6},
                                   ZRow{{15, 16}, 25, 0, 0},
                                   ZRow{{17, 18, 19, 20}, 17, 0, 0}});
    // Modes 8 to 13 and 17 to 20 have no row and stay at 0. The mass grows by 15.4 for each
    // column.
    FillRows<double>(FBumperXMass, {ZRow{{1, 2, 3, 4, 5, 6, 7, 14}, 15.4, 30.8, 46.2},
                                    ZRow{{15, 16}, 15.4, 0, 0}});
    FillRows<double>(FBumperBMass, {ZRow{{1, 2, 3, 4, 5, 6}, 9, 18, 27},
                                    ZRow{{8, 9, 10, 11}, 0, 18, 0},
                                    ZRow{{15, 16, 17, 18}, 9, 0, 0}});
    // Modes 15 to 18 have a bottom bumper mass above but no coupling mass here, so theirs stays 0.
    FillRows<double>(FBumperBCMass, {ZRow{{1, 2, 3, 4, 5, 6}, 0, 16, 34.5},
                                     ZRow{{8, 9, 10, 11}, 0, 16, 0}});
    FillRows<THWGCRec>(FBumperGravityCenter,
                       {PRow{{1, 2, 3, 7, 14}, {0.085, -0.13}, {0.086, -0.187}, {0.086, -0.263}},
                        PRow{{4}, {0.534, -0.156}, {0.25, -0.208}, {0.209, -0.287}},
                        PRow{{5}, {0.371, -0.151}, {0.198, -0.209}, {0.171, -0.29}},
                        PRow{{6}, {-0.201, -0.151}, {0.028, -0.209}, {0, -0.29}},
                        PRow{{8, 10, 12}, O, {0.27, -0.081}, O},
                        PRow{{9, 11, 13}, O, {0.134, -0.081}, O},
                        PRow{{15}, {0.268, -0.184}, O, O},
                        PRow{{16}, {-0.03, -0.181}, O, O},
                        PRow{{17, 18, 19, 20}, {0.142, -0.033}, O, O}});
    FillRows<THWGCRec>(FBumper_rp1,
                       {PRow{{1}, {-0.24055, -0.208}, {-0.24055, -0.364}, {-0.24055, -0.5242}},
                        PRow{{2}, {-0.41945, -0.1965}, {-0.41945, -0.3525}, {-0.41945, -0.5127}},
                        PRow{{3, 5, 7}, {-0.36, -0.1965}, {-0.3601, -0.3525}, {-0.3601, -0.5127}},
                        PRow{{4, 14}, {0.09, -0.208}, {0.09, -0.364}, {0.09, -0.5242}},
                        PRow{{6}, {-0.788, -0.386}, {-0.788, -0.542}, {-0.788, -0.702}},
                        PRow{{8, 10, 12}, O, {-0.215, -0.233}, O},
                        PRow{{9, 11, 13}, O, {-0.464, -0.222}, O},
                        PRow{{15}, {0.017, -0.365}, O, O},
                        PRow{{16}, {-0.372, -0.365}, O, O},
                        PRow{{17, 18, 19, 20}, {-0.21, -0.039}, O, O}});
    FillRows<THWGCRec>(FBumper_rp2,
                       {PRow{{1}, {0.46945, -0.1965}, {0.46945, -0.3525}, {0.46945, -0.5127}},
                        PRow{{2}, {0.41055, -0.208}, {0.41055, -0.364}, {0.41055, -0.5242}},
                        PRow{{3, 6, 7}, {0.53, -0.1965}, {0.53, -0.3525}, {0.53, -0.5127}},
                        PRow{{4, 5}, {1.0186, -0.2405}, {1.0186, -0.3965}, {1.0186, -0.5567}},
                        PRow{{8}, O, {0.7769, -0.222}, O},
                        PRow{{9}, O, {0.395, -0.233}, O},
                        PRow{{10, 12}, O, {0.823, -0.222}, O},
                        PRow{{11, 13}, O, {0.62, -0.233}, O},
                        PRow{{14}, {0.091, -0.208}, {0.091, -0.364}, {0.091, -0.5242}},
                        PRow{{15}, {0.542, -0.365}, O, O},
                        PRow{{16}, {0.153, -0.365}, O, O},
                        PRow{{17, 18, 19, 20}, {0.59, 0.053}, O, O}});
    FillRows<THWGCRec>(FBumper_CP3,
                       {PRow{{1, 2, 3, 6, 7, 14}, {0.5552, -0.0956}, {0.5552, -0.2516}, {0.5552, -0.4118}},
                        PRow{{4, 5}, {1.0384, -0.1222}, {1.0384, -0.2782}, {1.0384, -0.4384}},
                        PRow{{8, 10, 12}, O, {0.859, -0.119}, O},
                        PRow{{9, 11, 13}, O, {0.62, -0.119}, O},
                        PRow{{15, 16}, {0.62, -0.014}, O, O},
                        PRow{{17, 18, 19, 20}, {0.59, -0.007}, O, O}});
    // One point serves each column that a mode fills. It has the same coordinates as FBumperBHole
    // in the class, so a change to one has to be weighed against the other.
    const THWGCRec cp4{0.503, 0.094};
    FillRows<THWGCRec>(FBumper_CP4, {PRow{{1, 2, 3, 4, 5, 6, 7, 14}, cp4, cp4, cp4},
                                     PRow{{8, 9, 10, 11, 12, 13}, O, cp4, O},
                                     PRow{{15, 16, 17, 18, 19, 20}, cp4, O, O}});
    // Mode 6 carries 18000 in every column.
    FillRows<double>(FBumper_Sb1_max, {ZRow{{1, 2, 3, 4, 5, 7, 14}, 17000, 34000, 51000},
                                       ZRow{{6}, 18000, 18000, 18000},
                                       ZRow{{8, 9, 10, 11, 12, 13}, 0, 17000, 0},
                                       ZRow{{15, 16}, 5300, 0, 0},
                                       ZRow{{17, 18, 19, 20}, 3920, 0, 0}});
    FillRows<double>(FBumper_Sb2_max, {ZRow{{1, 2, 3, 4, 5, 6, 7, 14}, 17000, 34000, 51000},
                                       ZRow{{8, 9, 10, 11, 12, 13}, 0, 17000, 0},
                                       ZRow{{15, 16}, 5300, 0, 0},
                                       ZRow{{17, 18, 19, 20}, 3920, 0, 0}});
    // Covers the same modes as FBumperBMass, so a mode with a bottom bumper mass also has a limit
    // for its connection.
    FillRows<double>(FBumperBC_S2bt_max, {ZRow{{1, 2, 3, 4, 5, 6}, 15000, 30000, 45000},
                                          ZRow{{8, 9, 10, 11}, 0, 30000, 0},
                                          ZRow{{15, 16, 17, 18}, 15000, 0, 0}});
    // Hole k + 1 goes to index k. The holes stay in order of rising x, from -0.21 to 0.59 in steps
    // of 0.05, which Find_LBumpHole relies on.
    for (size_t k = 0; k < FLBumperK28GC.size(); ++k) FLBumperK28GC[k] = {LBumpHoleX[k], LBumpHoleZ[k]};
}

T3DimRec TLynQRT_MechData::Get_CabDim(TLynArraySpeakerTypes aSpeakerType) const
{
    switch (aSpeakerType) {
    case kpa_Main: return FMainDim;
    case kpa_Down: return FDownDim;
    case kpa_Bass: return FBassDim;
    case kpa_Sub: return FSubDim;
    }
    // Reached only by a value that is none of the four kinds, since each case returns.
    return {};
}

THWGCRec TLynQRT_MechData::Get_CabGravityCenter(TLynArraySpeakerTypes aSpeakerType) const
{
    switch (aSpeakerType) {
    case kpa_Main: return FMainGravityCenter;
    case kpa_Down: return FDownGravityCenter;
    case kpa_Bass: return FBassGravityCenter;
    case kpa_Sub: return FSubGravityCenter;
    }
    return {};
}

double TLynQRT_MechData::Get_CabMass(TLynArraySpeakerTypes aSpeakerType) const
{
    switch (aSpeakerType) {
    case kpa_Main: return FMainMass;
    case kpa_Down: return FDownMass;
    case kpa_Bass: return FBassMass;
    case kpa_Sub: return FSubMass;
    }
    return 0;
}

double TLynQRT_MechData::Get_S2_max(TLynArraySpeakerTypes aSpeakerType) const
{
    switch (aSpeakerType) {
    case kpa_Main:
    case kpa_Bass:
    case kpa_Sub: return 20200;
    case kpa_Down: return 11000;
    }
    return 0;
}

double TLynQRT_MechData::Get_S1IImax(TLynArraySpeakerTypes aSpeakerType) const
{
    switch (aSpeakerType) {
    case kpa_Main:
    case kpa_Bass:
    case kpa_Sub: return 13000;
    case kpa_Down: return 10000;
    }
    return 0;
}

THWGCRec TLynQRT_MechData::Get_GCBumperBHole(double aZValue) const
{
    // z points downwards, so the cabinet's height is added to move the origin from its bottom to
    // its top: a height of 0.35 gives 0.094 + 0.35 = 0.444, with x unchanged.
    return {FBumperBHole.x, FBumperBHole.z + aZValue};
}

// Works in two passes, first for the smallest distance and then for the first hole that has it.
// The holes must come in rising x, because the first and the last one are taken as the ends of the
// usable range.
THWLBumpK28HoleRec TLynQRT_MechData::Find_LBumpHole(const TLBQRTGCArray& aHoles, const THWGCRec& aGC)
{
    THWLBumpK28HoleRec hole;
    const double first = aHoles.front().x;
    const double last = aHoles.back().x;
    if (aGC.x >= first && aGC.x <= last) {
        double best = 1e100;
        for (const THWGCRec& h : aHoles) best = std::min(best, std::fabs(h.x - aGC.x));
        for (size_t k = 0; k < aHoles.size(); ++k)
            if (SameRelative(std::fabs(aHoles[k].x - aGC.x), best, 1e-12)) {
                hole.HoleIndex = int32_t(k) + 1;
                break;
            }
        hole.HoleOK = hole.HoleIndex > 0;
    }
    // Outside the range the nearer end is taken and HoleOK stays false: x = 0.7 against the
    // untilted holes gives hole 17. The angle below is still worked out for that hole.
    if (hole.HoleIndex == 0) hole.HoleIndex = aGC.x < first ? 1 : int32_t(aHoles.size());
    const THWGCRec& h = aHoles[size_t(hole.HoleIndex - 1)];
    // The offsets run from the hole to the centre of gravity, and the factor 180 / pi turns
    // radians into degrees.
    hole.DeltaAngle = ArcTanElevation(aGC.x - h.x, aGC.z - h.z) * 57.29577951308232;
    return hole;
}
