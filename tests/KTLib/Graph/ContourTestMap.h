#pragma once
// A value grid for the colour-map tests: rows of values over pixel columns
// and rows that step by a fixed pitch (pixel y falling as the row grows),
// axis values equal to the column and row numbers. The grid's arrays are
// freed with it.

#include "XG_Utils.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

struct TTestContourMap
{
    TContourMapRec M;

    /// z[r][c] from the rows given (the first row is row 0, at the bottom).
    TTestContourMap(std::initializer_list<std::initializer_list<double>> aRows, int32_t aPitch = 10)
    {
        std::vector<std::vector<double>> z;
        for (const auto& r : aRows) z.emplace_back(r);
        Init(static_cast<int32_t>(z.size()), static_cast<int32_t>(z.front().size()), aPitch,
             [&](int32_t r, int32_t c) { return z[static_cast<size_t>(r)][static_cast<size_t>(c)]; });
    }
    TTestContourMap(int32_t aRows, int32_t aCols, int32_t aPitch, const std::function<double(int32_t, int32_t)>& f)
    {
        Init(aRows, aCols, aPitch, f);
    }
    ~TTestContourMap() { AllocContourMap(0, 0, M); }
    TTestContourMap(const TTestContourMap&) = delete;
    TTestContourMap& operator=(const TTestContourMap&) = delete;

    /// Pixel height of the grid: the bottom row's pixel y.
    int32_t Height() const { return (M.Rows - 1) * FPitch; }

private:
    void Init(int32_t aRows, int32_t aCols, int32_t aPitch, const std::function<double(int32_t, int32_t)>& f)
    {
        FPitch = aPitch;
        AllocContourMap(aRows, aCols, M);
        M.Rows = aRows;
        M.Cols = aCols;
        for (int32_t c = 0; c < aCols; ++c) {
            M.x[c] = c;
            M.Xp[c] = c * aPitch;
        }
        for (int32_t r = 0; r < aRows; ++r) {
            M.y[r] = r;
            M.Yp[r] = (aRows - 1 - r) * aPitch;
            for (int32_t c = 0; c < aCols; ++c) M.z[r][c] = f(r, c);
        }
    }
    int32_t FPitch = 10;
};
