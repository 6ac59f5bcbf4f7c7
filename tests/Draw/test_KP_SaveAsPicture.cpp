// The choices of the save-as-picture dialog without its window: the factor
// is edited and taken only for a picture "As specified", an unknown choice
// changes nothing, and the factor a picture is drawn at stays within limits.
#include "KP_SaveAsPicture.h"

#include <gtest/gtest.h>

TEST(SaveAsPictureChoice, TheFactorIsTakenOnlyAsSpecified)
{
    struct Case
    {
        const char* Name;
        TKPSaveAsPicResTypes ResType;
        TKPSaveAsPicFormatTypes Format;
        bool FactorEnabled;
        int32_t Factor; ///< what Get_Param returns with the edit reading 7
    };
    const Case cases[] = {
        {"as displayed, JPG", sapr_Screen, sapf_JPG, false, 3},
        {"as displayed, BMP", sapr_Screen, sapf_BMP, false, 3},
        {"as specified, PNG", sapr_User, sapf_PNG, true, 7},
        {"as specified, BMP", sapr_User, sapf_BMP, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TKPSaveAsPictureChoice ch;
        ch.Set_Param({c.ResType, c.Format, 3});
        EXPECT_EQ(ch.Get_SizeWayIndex(), int32_t(c.ResType));
        EXPECT_EQ(ch.Get_FormatIndex(), int32_t(c.Format));
        EXPECT_EQ(ch.Get_FactorEnabled(), c.FactorEnabled);
        EXPECT_EQ(ch.Get_Param(7), (TKPSaveAsPicRec{c.ResType, c.Format, c.Factor}));
    }

    // turning to "As specified" and back: the factor set first survives
    TKPSaveAsPictureChoice ch;
    ch.Set_Param({sapr_Screen, sapf_JPG, 4});
    ch.Set_SizeWayIndex(1);
    ch.Set_FormatIndex(2);
    EXPECT_EQ(ch.Get_Param(9), (TKPSaveAsPicRec{sapr_User, sapf_BMP, 9}));
    ch.Set_SizeWayIndex(0);
    EXPECT_EQ(ch.Get_Param(9), (TKPSaveAsPicRec{sapr_Screen, sapf_BMP, 4}));
}

TEST(SaveAsPictureChoice, AnIndexOutsideTheChoicesKeepsTheChoice)
{
    TKPSaveAsPictureChoice ch;
    ch.Set_Param({sapr_User, sapf_PNG, 2});
    for (int32_t i : {-1, 2, 99}) ch.Set_SizeWayIndex(i);
    for (int32_t i : {-1, 3, 99}) ch.Set_FormatIndex(i);
    EXPECT_EQ(ch.Get_Param(2), (TKPSaveAsPicRec{sapr_User, sapf_PNG, 2}));
    // a record with an unknown ordinal (from a foreign caller) keeps the defaults
    TKPSaveAsPictureChoice fresh;
    fresh.Set_Param({TKPSaveAsPicResTypes(5), TKPSaveAsPicFormatTypes(7), 2});
    EXPECT_EQ(fresh.Get_SizeWayIndex(), int32_t(sapr_Screen));
    EXPECT_EQ(fresh.Get_FormatIndex(), int32_t(sapf_JPG));
}

TEST(SaveAsPictureChoice, PictureFactorIsOneAsDisplayedAndWithinLimitsAsSpecified)
{
    struct Case
    {
        const char* Name;
        TKPSaveAsPicResTypes ResType;
        int32_t Stored, Drawn;
    };
    const Case cases[] = {
        {"as displayed ignores the stored factor", sapr_Screen, 5, 1},
        {"as specified takes it", sapr_User, 4, 4},
        {"as specified, zero", sapr_User, 0, 1},
        {"as specified, negative", sapr_User, -3, 1},
        {"as specified, the largest", sapr_User, TKPSaveAsPictureChoice::MaxFactor, TKPSaveAsPictureChoice::MaxFactor},
        {"as specified, too large", sapr_User, 5000, TKPSaveAsPictureChoice::MaxFactor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TKPSaveAsPictureChoice::PictureFactor({c.ResType, sapf_PNG, c.Stored}), c.Drawn);
    }
}
