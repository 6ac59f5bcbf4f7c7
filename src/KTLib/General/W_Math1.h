#pragma once

// Sorting and smoothing: quicksort of a double array, sorting of a list of
// boxed doubles, and the five-point quadratic (Savitzky-Golay) smoothing with
// its formulas for the first two and the last two points.

#include "W_Utils.h"

#include <cstdint>

class TList;

/// Sorts a[lo .. hi] ascending in place (not stable). The pivot is the middle
/// element; the recursion takes the smaller part, so its depth stays
/// logarithmic whatever the data.
void QuickSortZahl(double* a, int32_t lo, int32_t hi);

/// Sorts the elements first .. last ascending in place; a negative first means
/// the whole array. Nothing happens for fewer than 2 elements, or when
/// first >= last and first >= 0. A last beyond the array raises ERangeError.
void SortZahlVector(TZahlVector& v, int32_t first, int32_t last);

/// Sorts a list of TZahl objects by their value: kind 0 ascending, kind 1
/// descending; other kinds and lists of fewer than 2 items stay as they are.
/// Equal values keep their order; NaNs, and entries that are no TZahl, go to
/// the end in their order.
void SortZahlList(TList& list, int kind);

/// The smoothed centre value (-3 q1 + 12 q2 + 17 q3 + 12 q4 - 3 q5) / 35.
inline double Smooth5(double q1, double q2, double q3, double q4, double q5)
{
    return (-3 * q1 + 12 * q2 + 17 * q3 + 12 * q4 - 3 * q5) / 35;
}

/// The smoothed first two values of a series from its first five.
inline void SmoothStart5(double q1, double q2, double q3, double q4, double q5, double& s1, double& s2)
{
    s1 = (69 * q1 + 4 * q2 - 6 * q3 + 4 * q4 - q5) / 70;
    s2 = (2 * q1 + 27 * q2 + 12 * q3 - 8 * q4 + 2 * q5) / 35;
}

/// The smoothed last two values of a series from its last five.
inline void SmoothEnd5(double q1, double q2, double q3, double q4, double q5, double& s4, double& s5)
{
    s4 = (2 * q1 - 8 * q2 + 12 * q3 + 27 * q4 + 2 * q5) / 35;
    s5 = (-q1 + 4 * q2 - 6 * q3 + 4 * q4 + 69 * q5) / 70;
}
