#pragma once
// What the tests of the curve graph's layout and range dialogs share: a curve
// graph in its window with curves on the left (and, when asked, the right)
// ordinate, the dialogs installed as the graph's hooks; the number fields
// are typed into with the helpers of FieldTestUtils.h.

#include "XG_Curves_Range_Form.h"

#include "FieldTestUtils.h"

#include "WI_CtrlsWidgets.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"

#include "ModalWindow.h"
#include "Platform/MsgBox.h"
#include "TestApp.h"

#include <QApplication>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace CurvesDialogTest {

using namespace FieldTest;

/// A curve graph in its window: two responses on the left ordinate and,
/// with aRight, one on the right; the range kinds the graph reports are
/// collected in Notified.
struct TCurvesDialogWindow
{
    explicit TCurvesDialogWindow(bool aRight = false, TGraphTypes aType = gt_Cartesian)
    {
        EnsureTestApp<QApplication>();
        InitializeGraphUtils();
        auto g = std::make_unique<TWGraph_Curves>();
        Graph = g.get();
        if (aType != gt_Cartesian) Graph->Set_GraphType(aType);
        Graph->Set_LegendStrUnits(gar_xAxis, QStringLiteral("Frequency"), ut_Frequency);
        Graph->Set_LegendStrUnits(gar_zLAxis, QStringLiteral("Sound pressure"), ut_Pressure);
        Graph->Set_LegendStrUnits(gar_zRAxis, QStringLiteral("Impedance"), ut_Resistance);
        Window = std::make_unique<TWGraph_BaseWidget>(std::move(g));
        Window->resize(720, 440);
        Window->show();
        for (int n = 0; n < 2; ++n) {
            TCurveDataGraph* c = Graph->AddLeftCurve(61, false, QStringLiteral("Response %1").arg(n + 1), false);
            for (int i = 0; i <= 60; ++i) c->Point_Add(20.0 * std::pow(10.0, i / 20.0), 80 + 6 * std::sin(i / 8.0 + n), 0);
            c->Check_Curve();
        }
        if (aRight) {
            TCurveDataGraph* c = Graph->AddRightCurve(61, false, QStringLiteral("Impedance"), false);
            for (int i = 0; i <= 60; ++i) c->Point_Add(20.0 * std::pow(10.0, i / 20.0), 70 + 4 * std::cos(i / 9.0), 0);
            c->Check_Curve();
        }
        Graph->UpdateGraph();
        Graph->FOnRangeSet = [this](void*, TGraphRangeTypes aKind) { Notified.push_back(aKind); };
        GraphMarkerDialogs().Range = {};
        GraphMarkerDialogs().Layout = {};
        InstallCurvesRangeLayoutDialogs();
        HeadlessMsgBox::Clear();
    }
    ~TCurvesDialogWindow()
    {
        GraphMarkerDialogs().Range = {};
        GraphMarkerDialogs().Layout = {};
        HeadlessMsgBox::Clear();
    }

    /// Opens the dialog of type F through aOpen and runs aDrive on it once it
    /// shows; the dialog is closed afterwards.
    template <class F>
    void Drive(const std::function<void()>& aOpen, const std::function<void(F&)>& aDrive)
    {
        bool seen = false;
        WhenModalShows(
            [&](QWidget* w) {
                auto* f = dynamic_cast<F*>(w);
                if (f == nullptr || !f->isVisible()) return false;
                seen = true;
                aDrive(*f);
                if (f->isVisible()) f->reject();
                return true;
            },
            [] { return QApplication::activeModalWidget(); });
        aOpen();
        EXPECT_TRUE(seen) << "the dialog never showed";
    }

    TWGraph_Curves* Graph;
    std::unique_ptr<TWGraph_BaseWidget> Window;
    std::vector<TGraphRangeTypes> Notified;
};

} // namespace CurvesDialogTest
