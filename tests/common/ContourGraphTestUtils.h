#pragma once
// A colour-map graph filled with a field of levels z = f(x, y) on one shared
// abscissa: x from 0 to 100 m, y from -90 to 90 degrees, levels between
// about -30 and 0 dB (a lobe that narrows with distance and falls off with
// it), so a map shows several bands.

#include "XG_CurveDataGraph.h"
#include "XG_Graph_Contour.h"

#include <cmath>

/// The level of the field at (x, y) in dB.
inline double ContourTestLevel(double x, double y)
{
    const double width = 60 - 0.35 * x;
    return -0.22 * x - 12 * (1 - std::exp(-std::pow(y / width, 2)));
}

/// Ny curves of Nx points, each the field at its own y; the ranges follow
/// the data.
inline void FillContourTestField(TWGraph_Contour& g, int32_t Nx, int32_t Ny)
{
    TDataPropRec props;
    props.Domain = dom_Freq;
    TCurveDataListGraph* L = g.CreateCurves(Nx, Ny, props, false);
    for (int32_t k = 0; k < Ny; ++k) {
        TCurveDataGraph* c = L->Get_Curve(k);
        const double y = -90 + 180.0 * k / (Ny - 1);
        c->Set_yAxisOrgValue(y);
        c->CopyYAxisToParam();
        for (int32_t i = 0; i < Nx; ++i) {
            const double x = 100.0 * i / (Nx - 1);
            c->Point_Add(x, std::pow(10.0, ContourTestLevel(x, y) / 20), 0);
        }
    }
    L->Check_Curves();
    g.Set_zBodeType(btLevel);
}
