#pragma once
// Points records filled with given values, for the tests of the curves and
// their files.
#include "XG_CurveDataBase.h"
#include "XG_Utils.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

/// A record of real values; aShared marks it as an abscissa that a list
/// shares with its curves (the curves then hold the same array).
inline TCurvePointsRec RealPoints(std::initializer_list<double> aValues, bool aShared = false)
{
    TCurvePointsRec p;
    p.N = int32_t(aValues.size());
    ReallocCurvePoints(p);
    std::copy(aValues.begin(), aValues.end(), p.R());
    p.IsShared = aShared;
    return p;
}

/// A record of complex values.
inline TCurvePointsRec ComplexPoints(std::initializer_list<TCurveComplex> aValues)
{
    TCurvePointsRec p;
    p.IsVector = true;
    p.N = int32_t(aValues.size());
    ReallocCurvePoints(p);
    std::copy(aValues.begin(), aValues.end(), p.C());
    return p;
}

/// The abscissas of a curve's points, in their order.
inline std::vector<double> Abscissas(const TCurveDataBase& c)
{
    std::vector<double> r;
    for (int i = 0; i < c.Get_NumPoints(); ++i) r.push_back(c.Get_xAxisValue(i));
    return r;
}
