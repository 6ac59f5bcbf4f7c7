#pragma once
// A graph core for the tests of the graph items: a fixed graph rectangle
// and fixed linear x and y ranges (0 .. 1000 over the rectangle unless set),
// a polar centre and radius for polar graphs, and a spacer of 10 pixels.

#include "XG_Graph_Base.h"

#include "TestApp.h"

class TItemTestGraph : public TWGraph_Base
{
public:
    explicit TItemTestGraph(TGraphTypes aType = gt_Cartesian, const TIntRect& G = {40, 20, 339, 219})
    {
        EnsureTestApp();
        FGraphType = aType;
        StyleSpacing().Units = mu_Pixel;
        StyleSpacing().Spacer = 10;
        TGraphRectRec r = InitGraphRectRec({0, 0, 399, 299});
        r.Graph = G;
        Set_GraphRects(r);
        FGraphCenter = QPoint((G.Left + G.Right) / 2, (G.Top + G.Bottom) / 2);
        Set_xRange(XRange);
    }

    void Get_xRangeEx(TGraphRangeRec& RE) override { Fill(RE, XRange); }
    void Get_yRangeEx(TGraphRangeRec& RE) override { Fill(RE, YRange); }
    void Get_zRangeEx(TGraphRangeRec& RE) override { Fill(RE, YRange); }

    TMinMaxRec XRange{0, 1000}, YRange{0, 1000};

private:
    void Fill(TGraphRangeRec& RE, const TMinMaxRec& R)
    {
        RE = TGraphRangeRec{};
        RE.GraphType = FGraphType;
        RE.AxisType = dat_lin;
        RE.R = R;
        RE.GR = Get_GraphRects().Graph;
        RE.Pol.P = FGraphCenter;
        RE.Pol.R0 = 80;
    }
};
