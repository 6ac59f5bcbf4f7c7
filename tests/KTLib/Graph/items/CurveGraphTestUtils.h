#pragma once
// A curve graph laid out at a fixed size without a window, for the tests of
// the curve and marker graphs, and evenly spaced points of a straight line.

#include "XG_Graph_Curves.h"

#include "TestApp.h"

#include <QStringList>

#include <utility>
#include <vector>

/// A curve graph laid out at a fixed size, without a window.
class TTestCurves : public TWGraph_Curves
{
public:
    TTestCurves(int32_t w = 700, int32_t h = 460)
    {
        EnsureTestApp();
        StyleSpacing().Units = mu_Pixel;
        StyleSpacing().Spacer = 10;
        Set_Size(w, h);
    }
    TCurveDataGraph* Line(bool aRight, std::vector<std::pair<double, double>> pts, const QString& legend = QString())
    {
        TCurveDataGraph* c = aRight ? AddRightCurve(int32_t(pts.size()), false, legend, false)
                                    : AddLeftCurve(int32_t(pts.size()), false, legend, false);
        for (auto& p : pts) c->Point_Add(p.first, p.second, 0);
        c->Check_Curve();
        return c;
    }
    void Layout() { SizeAll(); }
    /// Press, a move half-way, a move to b and the release.
    void Drag(QPoint a, QPoint b)
    {
        MouseDown(mbLeft, {}, a.x(), a.y());
        MouseMove({}, (a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
        MouseMove({}, b.x(), b.y());
        CaptureReleased(false);
    }
    /// The pixel column of an x value.
    int32_t Px(double x)
    {
        TGraphRangeRec R;
        Get_xRangeEx(R);
        return ValueToPixelX(x, R);
    }
    using TWGraph_Marker::FSelType;
    using TWGraph_Base::FNoDialogs;
};

/// A window for a graph that records what the graph tells and asks, and
/// answers its questions as told.
class TMessageTestWindow : public TGraphWindowLink
{
public:
    explicit TMessageTestWindow(TWGraph_Base& aGraph, bool aAnswer = false) : FGraph(aGraph), Answer(aAnswer)
    {
        FGraph.Set_Window(this);
    }
    ~TMessageTestWindow() override { FGraph.Set_Window(nullptr); }
    QObject* Get_MessageTarget() override { return nullptr; }
    void Invalidate() override {}
    void Show_Notice(const QString& aText) override { Notices << aText; }
    bool Ask_Confirm(const QString& aText) override
    {
        Questions << aText;
        return Answer;
    }

    QStringList Notices, Questions;

private:
    TWGraph_Base& FGraph;

public:
    bool Answer;
};

inline std::vector<std::pair<double, double>> Ramp(double x0, double x1, int n, double v0, double v1)
{
    std::vector<std::pair<double, double>> r;
    for (int i = 0; i < n; ++i) r.push_back({x0 + (x1 - x0) * i / (n - 1), v0 + (v1 - v0) * i / (n - 1)});
    return r;
}
