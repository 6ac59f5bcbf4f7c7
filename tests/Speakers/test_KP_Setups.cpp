// Controller setups: sections of the setups file, the pass band and its
// amplitude weighting, legends, and the list and combo-box helpers.
#include "KP_Setups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<TKPSetup> MakeSetup(const QString& header, const QStringList& values)
{
    auto s = std::make_unique<TKPSetup>();
    s->Set_Params(header, values);
    return s;
}

} // namespace

TEST(KP_Setups, ReadingASection)
{
    auto s = MakeSetup("Main_3", {"FAMname=Lyn", "cabname=L12", "FrequRange=20k-60", "setnumber=17",
                                  "CONFname=NaN", "DIR=90x10", "jpeg=l12.jpg", "description=Long throw",
                                  "Alternative=Main_4", "Default=TRUE", "Depreciated=0"});
    EXPECT_EQ(s->FSetupIdentifierStr, QStringLiteral("Main_3"));
    EXPECT_EQ(s->FSeriesStr, QStringLiteral("Main"));
    EXPECT_EQ(s->FSetupIndex, 3);
    EXPECT_TRUE(s->FIsValid);
    EXPECT_DOUBLE_EQ(s->FFrequRange.min, 60);
    EXPECT_DOUBLE_EQ(s->FFrequRange.max, 20000);
    EXPECT_EQ(s->FSetupNumber, 17);
    EXPECT_EQ(s->FFamilyStr, QStringLiteral("Lyn"));
    EXPECT_EQ(s->FSpeakerStr, QStringLiteral("L12")); // keys ignore case
    EXPECT_TRUE(s->FConfigNameStr.isEmpty());
    EXPECT_EQ(s->FBitmapFilename, QStringLiteral("l12.jpg"));
    EXPECT_EQ(s->FDescriptionStr, QStringLiteral("Long throw"));
    EXPECT_EQ(s->FAlternativeStr, QStringLiteral("Main_4"));
    EXPECT_TRUE(s->FIsDefault);
    EXPECT_FALSE(s->FIsDepreciated);
    EXPECT_EQ(s->Get_ListLegend_Verbose(), QStringLiteral("60 Hz ... 20 kHz  90x10"));
    EXPECT_EQ(s->Get_ListLegend_Short(), QStringLiteral("60 Hz ... 20 kHz   "));

    auto t = MakeSetup("Top2", {"FrequRange=100 - 18kHz"});
    EXPECT_EQ(t->FSeriesStr, QStringLiteral("Top"));
    EXPECT_EQ(t->FSetupIndex, 2);
    EXPECT_TRUE(t->FIsValid);
    EXPECT_DOUBLE_EQ(t->FFrequRange.max, 18000);

    auto u = MakeSetup("Main_5", {"FrequRange=60"}); // no minus sign: no band
    EXPECT_FALSE(u->FIsValid);
    EXPECT_EQ(u->Get_ListLegend_Verbose(), QStringLiteral("Main_5"));
    EXPECT_EQ(u->Get_ListLegend_Short(), QStringLiteral("Main_5"));
    auto n = MakeSetup("Plain", {"FrequRange=60-20k"}); // a name that cannot be split stays invalid
    EXPECT_FALSE(n->FIsValid);
    EXPECT_TRUE(n->FSeriesStr.isEmpty());

    EXPECT_THROW(MakeSetup("Main_x", {}), EConvertError);
    EXPECT_THROW(MakeSetup("Main_1", {"setnumber=seven"}), EConvertError);
    EXPECT_THROW(MakeSetup("Main_1", {"FrequRange=60-lots"}), EConvertError);
    EXPECT_THROW(MakeSetup("Main_1", {"FrequRange=60-"}), EConvertError);
}

TEST(KP_Setups, AmplitudeOfThePassBand)
{
    auto s = MakeSetup("A_1", {"FrequRange=100-8k"});
    EXPECT_DOUBLE_EQ(s->Calc_Amplitude(8000), 0.5 / (1 + std::pow(100.0 / 8000, 6)));
    EXPECT_NEAR(s->Calc_Amplitude(100), 0.5, 1e-9); // -6 dB at the lower edge
    auto w = MakeSetup("A_2", {"FrequRange=100-12k"});
    EXPECT_DOUBLE_EQ(w->Calc_Amplitude(12000), 1 / (1 + std::pow(100.0 / 12000, 6))); // upper edge ignored
    EXPECT_EQ(w->Calc_Amplitude(0), 0);
    EXPECT_EQ(MakeSetup("A_3", {})->Calc_Amplitude(1000), 1); // not valid: unweighted
}

TEST(KP_Setups, TheSetupsFile)
{
    TKPSetups setups;
    setups.Set_Params_Info({"Version=2.1", "freq=63 125  250\t500"});
    EXPECT_EQ(setups.FVersionStr, QStringLiteral("2.1"));
    EXPECT_EQ(setups.FFrequs, (TZahlVector{63, 125, 250, 500}));

    QString err;
    EXPECT_TRUE(setups.Create_Setup("Main_1", {"FrequRange=60-20k", "DIR=90x10"}, err));
    EXPECT_TRUE(setups.Create_Setup("main_2", {"FrequRange=60-20k", "DIR=90X10", "CONFname=dup"}, err));
    EXPECT_TRUE(setups.Create_Setup("Main_3", {"FrequRange=60-20k", "DIR=60x10", "default=1"}, err));
    EXPECT_TRUE(setups.Create_Setup("Sub_1", {"FrequRange=30-120"}, err));
    EXPECT_TRUE(err.isEmpty());
    EXPECT_FALSE(setups.Create_Setup("Main_9", {"FrequRange=60"}, err));
    EXPECT_EQ(err, QStringLiteral("Main_9"));
    ASSERT_EQ(setups.Count(), 3); // the equal one (series and DIR compared without case) is dropped
    EXPECT_EQ(setups.Get(1)->FSetupIdentifierStr, QStringLiteral("Main_3"));

    TList main;
    setups.Get_Setups("Main", main);
    setups.Get_Setups("Main", main); // no duplicates
    setups.Get_Setups("main", main); // series compared exactly
    setups.Get_Setups("", main);
    ASSERT_EQ(main.Count(), 2);
    EXPECT_EQ(Find_Setup("Main_1", &main), setups.Get(0));
    EXPECT_EQ(Find_Setup("Main_7", &main), setups.Get(1)); // the default
    EXPECT_EQ(Find_Setup("", &main), nullptr);
    EXPECT_EQ(Get_DefaultSetup(nullptr), nullptr);
    TList subs;
    setups.Get_Setups("Sub", subs);
    EXPECT_EQ(Get_DefaultSetup(&subs), setups.Get(2)); // without a default, the first

    setups.Clear();
    EXPECT_EQ(setups.Count(), 0);
    EXPECT_TRUE(setups.FFrequs.empty());
    EXPECT_TRUE(setups.FVersionStr.isEmpty());
}

TEST(KP_Setups, ListAndComboHelpers)
{
    TKPSetups setups;
    QString err;
    setups.Create_Setup("Main_1", {"FrequRange=60-20k"}, err);
    setups.Create_Setup("Main_2", {"FrequRange=80-20k", "default=true"}, err);
    setups.Create_Setup("Main_3", {"FrequRange=100-20k", "DIR=wide"}, err);
    TList list;
    setups.Get_Setups("Main", list);

    TKPSetupListItems items;
    FillSetupsList(&list, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].Text, QStringLiteral("100 Hz ... 20 kHz  wide"));
    EXPECT_EQ(items[2].Object, setups.Get(2));
    EXPECT_EQ(FindSetupIndex(items, "Main_3"), 2);
    EXPECT_EQ(FindSetupIndex(items, "Main_9"), 1); // the default
    TKPSetupListItems plain(items.begin(), items.begin() + 1);
    EXPECT_EQ(FindSetupIndex(plain, "Main_9"), 0);
    EXPECT_EQ(FindSetupIndex({}, "Main_1"), -1);
    TObjList other;
    TKPSetupListItems foreign = {{"x", &other}};
    EXPECT_THROW(FindSetupIndex(foreign, "Main_1"), EAssertionFailed);

    QString hint = "old", id;
    EXPECT_TRUE(ShowSelectedSetupLegend(items, 0, hint));
    EXPECT_EQ(hint, QStringLiteral("60 Hz ... 20 kHz"));
    hint = "old";
    EXPECT_FALSE(ShowSelectedSetupLegend(items, -1, hint));
    EXPECT_FALSE(ShowSelectedSetupLegend(foreign, 0, hint));
    EXPECT_EQ(hint, QStringLiteral("old"));
    EXPECT_TRUE(SelectedSetupID(items, 1, id));
    EXPECT_EQ(id, QStringLiteral("Main_2"));
    EXPECT_FALSE(SelectedSetupID(items, 3, id));
    EXPECT_FALSE(SelectedSetupID(foreign, 0, id));

    FillSetupsList(nullptr, items);
    EXPECT_TRUE(items.empty());
}
