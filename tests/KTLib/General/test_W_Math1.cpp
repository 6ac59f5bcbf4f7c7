#include "W_Math1.h"
#include "W_Procs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

TEST(W_Math1, SortZahlVectorRanges)
{
    struct Case { TZahlVector in; int32_t first, last; TZahlVector want; };
    const Case cases[] = {
        {{3, 1, 2}, -1, 0, {1, 2, 3}},   {{3, 1, 2}, 1, 2, {3, 1, 2}},     {{3, 2, 1}, 1, 2, {3, 1, 2}},
        {{3, 1, 2}, 2, 1, {3, 1, 2}},    {{3, 1, 2}, 1, 1, {3, 1, 2}},     {{5}, -1, 0, {5}},
        {{}, -1, 0, {}},                 {{2, 2, 1, 1}, -1, 0, {1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        TZahlVector v = c.in;
        SortZahlVector(v, c.first, c.last);
        EXPECT_EQ(v, c.want) << c.first << " " << c.last;
    }
    TZahlVector v{3, 1, 2};
    EXPECT_THROW(SortZahlVector(v, 0, 3), ERangeError);
}

TEST(W_Math1, QuickSortOnLargeAndAdversarialData)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    const int n = 200000;
    std::vector<TZahlVector> inputs(5, TZahlVector(n));
    for (int i = 0; i < n; ++i) {
        inputs[0][i] = u(rng);
        inputs[1][i] = i;                        // sorted
        inputs[2][i] = n - i;                    // reversed
        inputs[3][i] = 4;                        // all equal
        inputs[4][i] = i < n / 2 ? i : n - i;    // organ pipe
    }
    for (TZahlVector& v : inputs) {
        TZahlVector want = v;
        std::sort(want.begin(), want.end());
        SortZahlVector(v, -1, 0);
        EXPECT_EQ(v, want);
    }
    // NaNs leave no order to find, but the sort stays inside the array and ends
    TZahlVector w{3, NAN, 1, NAN, 2, -1};
    SortZahlVector(w, -1, 0);
    EXPECT_EQ(w.size(), 6u);
}

TEST(W_Math1, FivePointSmoothing)
{
    EXPECT_DOUBLE_EQ(Smooth5(0, 0, 1, 0, 0), 17.0 / 35);
    EXPECT_DOUBLE_EQ(Smooth5(2.5, 2.5, 2.5, 2.5, 2.5), 2.5);
    // a parabola passes the quadratic smoothing unchanged, at the centre and at both ends
    auto q = [](double x) { return 0.5 * x * x - 3 * x + 2; };
    EXPECT_DOUBLE_EQ(Smooth5(q(1), q(2), q(3), q(4), q(5)), q(3));
    double s1, s2, s4, s5;
    SmoothStart5(1, 2, 3, 4, 5, s1, s2);
    EXPECT_DOUBLE_EQ(s1, 1);
    EXPECT_DOUBLE_EQ(s2, 2);
    SmoothEnd5(1, 2, 3, 4, 5, s4, s5);
    EXPECT_DOUBLE_EQ(s4, 4);
    EXPECT_DOUBLE_EQ(s5, 5);
    SmoothStart5(q(1), q(2), q(3), q(4), q(5), s1, s2);
    SmoothEnd5(q(1), q(2), q(3), q(4), q(5), s4, s5);
    EXPECT_DOUBLE_EQ(s1, q(1));
    EXPECT_DOUBLE_EQ(s2, q(2));
    EXPECT_DOUBLE_EQ(s4, q(4));
    EXPECT_DOUBLE_EQ(s5, q(5));
    // the weights of the first two points
    SmoothStart5(1, 0, 0, 0, 0, s1, s2);
    EXPECT_DOUBLE_EQ(s1, 69.0 / 70);
    EXPECT_DOUBLE_EQ(s2, 2.0 / 35);
}

TEST(W_Math1, SortZahlListByValue)
{
    auto values = [](const TObjList& l) {
        std::vector<double> v;
        for (int32_t i = 0; i < l.Count(); ++i) v.push_back(static_cast<TZahl*>(l.Items(i))->x);
        return v;
    };
    auto tags = [](const TObjList& l) {
        std::vector<intptr_t> v;
        for (int32_t i = 0; i < l.Count(); ++i) v.push_back(static_cast<TZahl*>(l.Items(i))->Tag1);
        return v;
    };
    TObjList l;
    for (double x : {3.0, -1.0, 2.0, -1.0, 7.5}) l.Add(new TZahl(x, l.Count()));
    SortZahlList(l, 0);
    EXPECT_EQ(values(l), (std::vector<double>{-1, -1, 2, 3, 7.5}));
    EXPECT_EQ(tags(l), (std::vector<intptr_t>{1, 3, 2, 0, 4})); // equal values keep their order
    SortZahlList(l, 1);
    EXPECT_EQ(values(l), (std::vector<double>{7.5, 3, 2, -1, -1}));
    SortZahlList(l, 2);
    EXPECT_EQ(values(l), (std::vector<double>{7.5, 3, 2, -1, -1}));
    // NaNs go to the end whatever the direction
    l.Add(new TZahl(NAN, 5));
    l.Add(new TZahl(0, 6));
    SortZahlList(l, 0);
    EXPECT_EQ(tags(l), (std::vector<intptr_t>{1, 3, 6, 2, 0, 4, 5}));
    SortZahlList(l, 1);
    EXPECT_EQ(tags(l), (std::vector<intptr_t>{4, 0, 2, 6, 1, 3, 5}));
}
