#pragma once

// Checks the editor windows' tests share: the help context of each tab and
// the level curves' legend under the pressure plot of a side-view page.

#include "KP_SpeakerBase_Form.h"
#include "XG_Curves_LegendTree.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <initializer_list>

/// Help tells of the page on the tab shown: one context per tab, in tab
/// order; the window is left on the "Speaker" tab.
inline void ExpectTabHelpContexts(TForm_SpeakerBase& aWindow, std::initializer_list<int32_t> aContexts)
{
    int i = 0;
    for (const int32_t context : aContexts) {
        aWindow.Get_Pages()->setCurrentIndex(i);
        EXPECT_EQ(aWindow.Get_HelpContext(), context) << "tab " << i;
        ++i;
    }
    aWindow.Get_Pages()->setCurrentIndex(1);
}

/// Under the pressure plot the level curves' legends, one per audience
/// plane, with the pop-up that copies a curve.
inline void ExpectLevelLegendTree(const QWidget& aWindow, int32_t aPlanes)
{
    const auto* legend = aWindow.findChild<TWGTreeview*>(QStringLiteral("Legend_SP"));
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->NumLegends(false), aPlanes);
    ASSERT_NE(legend->Get_PopupMenu(), nullptr);
    EXPECT_NE(legend->Get_PopupMenu()->findChild<QAction*>(QStringLiteral("Action_CopyCurve")), nullptr);
}
