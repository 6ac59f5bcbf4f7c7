/*
 * Checks a list of choices, each a text with a number: changes inside an update guard are reported
 * once, when the guard is destroyed, and lookups go by number.
 */
#include "Platform/ChoiceItems.h"
#include "Platform/List.h"

#include <gtest/gtest.h>

TEST(ChoiceItems, UpdateBracketReportsOneChange)
{
    TChoiceItems items;
    int changes = 0;
    items.OnChange = [&] { ++changes; };
    {
        TChoiceUpdateGuard guard(items);
        items.AddObject("a", 7);
        items.AddObject("b", 9);
        items.Set_ItemIndex(1);
        EXPECT_EQ(changes, 0);
    }
    EXPECT_EQ(changes, 1);
    items.Set_ItemIndex(1);   // no change, no event
    EXPECT_EQ(changes, 1);
    items.Set_Enabled(0, false);
    EXPECT_EQ(changes, 2);
    {
        TChoiceUpdateGuard guard(items);   // a bracket without changes stays silent
    }
    EXPECT_EQ(changes, 2);
}

TEST(ChoiceItems, SelectionAndLookup)
{
    TChoiceItems items;
    items.AddObject("x", 3);
    items.AddObject("y", 5);
    items.AddObject("z", 3);
    EXPECT_EQ(items.Get_ItemIndex(), -1);
    EXPECT_EQ(items.IndexOfObject(3), 0);
    // The search starts at index 1, so it passes over the 3 at index 0.
    EXPECT_EQ(items.IndexOfObject(3, 1), 2);
    EXPECT_EQ(items.IndexOfObject(4), -1);
    EXPECT_THROW(items.Set_ItemIndex(3), EListError);
    // -1 is valid and means no selection, so -2 is the first bad negative index.
    EXPECT_THROW(items.Set_ItemIndex(-2), EListError);
    EXPECT_THROW(items.Object(3), EListError);
    items.Set_ItemIndex(2);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.Get_ItemIndex(), -1);
}
