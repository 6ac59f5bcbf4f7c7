#pragma once
// A graph core for the tests of the axes: a fixed graph rectangle, optional
// y and value axes whose range records it fills as the colour-map and curve
// graphs do, and a record of every tick the axes hand to it.

#include "XG_Graph_Axis.h"
#include "XG_Graph_Base.h"
#include "XG_Ranging.h"

#include "TestApp.h"

#include <memory>
#include <vector>

struct TRecordedTick
{
    char Kind = 0; ///< H x axis, V left ordinate, R right ordinate, B both, P polar, Q polar pair
    double Value = 0, ValueR = 0;
    int32_t Pix = 0;
    TGraphGridLevelTypes Level = glt_Main;
    bool Label = false;
    int32_t D = 0; ///< decimals of the (left) record at the call
    int32_t Index = 0;
};

class TAxisTestGraph : public TWGraph_Base
{
public:
    explicit TAxisTestGraph(const TIntRect& aGraphRect = {50, 20, 350, 220})
    {
        EnsureTestApp();
        StyleSpacing().Units = mu_Pixel;
        StyleSpacing().Spacer = 12;
        SetGraphRect(aGraphRect);
    }

    void SetGraphRect(const TIntRect& G)
    {
        TGraphRectRec r = InitGraphRectRec({0, 0, 400, 300});
        r.Graph = G;
        r.NumLeg = {G.Left - 8, G.Top - 8, G.Right + 8, G.Bottom + 8};
        Set_GraphRects(r);
        FGraphCenter = QPoint((G.Left + G.Right) / 2, (G.Top + G.Bottom) / 2);
    }

    TWAxisY& MakeYAxis()
    {
        Y = std::make_unique<TWAxisY>(Get_XAxis(), this);
        return *Y;
    }
    TWAxisZLR& MakeZAxes()
    {
        ZLR = std::make_unique<TWAxisZLR>(Get_XAxis(), this);
        return *ZLR;
    }

    // ---- range records as the graphs fill them
    void FillRec(TGraphRangeRec& RE, TGraphAxisTypes aAxis, TAxisTypes t, const TMinMaxRec& R,
                 const TGraphStepRec& step, double ligShift)
    {
        InitGraphRangeRec(RE);
        RE.GraphType = Get_GraphType();
        RE.GraphAxisType = aAxis;
        RE.AxisType = t;
        RE.R = R;
        RE.Step = step;
        RE.LigShift = ligShift;
        RE.GR = Get_GraphRects().Graph;
        RE.NLR = Get_GraphRects().NumLeg;
        RE.Spacer = Get_Spacer();
        RE.GRR = RightOrdiRect(gro_Detached, RE.GR, RE.NLR, RE.Spacer);
        RE.Pol = Get_PolarData();
        RE.DeciUnits = {3, ut_SCI};
        RE.xAxisType = Get_XAxis()->Get_AxisType();
        RE.xRange = Get_XAxis()->Get_Range();
        RE.FixeddB = FixeddB;
        RE.FixedDecades = FixedDecades;
        CalcGraphRangeRaster(RE);
    }
    void Get_yRangeEx(TGraphRangeRec& RE) override
    {
        if (!Y) return TWGraph_Base::Get_yRangeEx(RE);
        FillRec(RE, gar_yAxis, Y->Get_AxisType(), Y->Get_Range(), Y->Get_Step(), Y->Get_LigShift());
    }
    void Get_zLRangeEx(TGraphRangeRec& RE) override
    {
        if (!ZLR) return TWGraph_Base::Get_zLRangeEx(RE);
        FillRec(RE, gar_zLAxis, ZLR->Get_AxisType(), ZLR->Get_Range(), ZLR->Get_Step(), ZLR->Get_LigShift());
        RE.BodeType = ZLR->Get_BodeType();
    }
    void Get_zRRangeEx(TGraphRangeRec& RE) override
    {
        if (!ZLR) return TWGraph_Base::Get_zRRangeEx(RE);
        TWAxisZ& r = *ZLR->Get_ZAxisR();
        FillRec(RE, gar_zRAxis, r.Get_AxisType(), r.Get_Range(), r.Get_Step(), r.Get_LigShift());
        RE.BodeType = r.Get_BodeType();
    }

    // ---- the ticks
    void SizeAxis_Horiz(TGraphRangeRec& RE, double v, int32_t pix, TGraphGridLevelTypes l, bool lab) override
    {
        Ticks.push_back({'H', v, 0, pix, l, lab, RE.DeciUnits.D, 0});
    }
    void SizeAxis_VertLeft(TGraphRangeRec& RE, double v, int32_t pix, TGraphGridLevelTypes l, bool lab) override
    {
        Ticks.push_back({'V', v, 0, pix, l, lab, RE.DeciUnits.D, 0});
    }
    void SizeAxis_OrdiRight_Cartesian(TGraphRangeRec& RE, double v, int32_t pix, TGraphRightOrdiTypes,
                                      TGraphGridLevelTypes l, bool lab) override
    {
        Ticks.push_back({'R', v, 0, pix, l, lab, RE.DeciUnits.D, 0});
    }
    void SizeAxis_OrdiBoth_Cartesian(TGraphRangeRec& REL, TGraphRangeRec&, double vl, double vr, int32_t pix,
                                     TGraphGridLevelTypes l, bool lab) override
    {
        Ticks.push_back({'B', vl, vr, pix, l, lab, REL.DeciUnits.D, 0});
    }
    bool SizeAxis_Ordi_Polar(TGraphRangeRec& RE, double v, const T4Point&, int32_t, int32_t, int32_t index,
                             int32_t pix, TGraphGridLevelTypes l, TGraphAxisTypes, bool lab) override
    {
        Ticks.push_back({'P', v, 0, pix, l, lab, RE.DeciUnits.D, index});
        return true;
    }
    bool SizeAxis_Ordi_Polar(TGraphRangeRec& REL, TGraphRangeRec&, double vl, double vr, const T4Point&, int32_t,
                             int32_t, int32_t index, int32_t pix, TGraphGridLevelTypes l, bool lab) override
    {
        Ticks.push_back({'Q', vl, vr, pix, l, lab, REL.DeciUnits.D, index});
        return true;
    }

    std::vector<TRecordedTick> Ticks;
    std::unique_ptr<TWAxisY> Y;
    std::unique_ptr<TWAxisZLR> ZLR;
    double FixeddB = 0, FixedDecades = 0;
};

inline TGraphStepRec ManualStep(double lin)
{
    TGraphStepRec s;
    InitGraphStepRec(s);
    s.Lin = lin;
    s.RoundingMode = rmt_Manual;
    return s;
}
