// What the air-absorption dialog's OK does to the project without the
// dialog: refused while a map is calculated, otherwise the band table and
// the project's record together; a record the formula cannot take changes
// nothing.

#include "AppTestUtils.h"

#include "KP_SmallDialogs.h"
#include "W_Utils.h"

#include <gtest/gtest.h>

TEST(KP_SmallDialogs, AirAbsorptionIsTakenOverOnlyWhileNoMapRuns)
{
    TTestWindowServices services;
    auto doc = NewTestDocument(&services);
    const TKPAirAbsRec before = doc->Get_AirAbs();
    Calc_AirAbsTable(before);
    const double coeffBefore = AirAbsCoeff(8000);

    const TKPAirAbsRec hotDry{101325, 35, 10, false};
    IsCalculating = true;
    EXPECT_FALSE(ApplyAirAbsRecord(*doc, hotDry));
    IsCalculating = false;
    EXPECT_EQ(doc->Get_AirAbs(), before);
    EXPECT_EQ(AirAbsCoeff(8000), coeffBefore) << "the map workers' table stays";

    EXPECT_TRUE(ApplyAirAbsRecord(*doc, hotDry));
    EXPECT_EQ(doc->Get_AirAbs(), hotDry);
    EXPECT_NE(AirAbsCoeff(8000), coeffBefore);

    const double coeffHot = AirAbsCoeff(8000);
    EXPECT_THROW(ApplyAirAbsRecord(*doc, {101325, 20, -5, false}), Exception);
    EXPECT_EQ(doc->Get_AirAbs(), hotDry);
    EXPECT_EQ(AirAbsCoeff(8000), coeffHot);
    Calc_AirAbsTable(AirAbs_Default);
}
