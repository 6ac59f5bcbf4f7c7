#include "W_Math1.h"

#include "W_Procs.h"

#include <cmath>
#include <utility>

void QuickSortZahl(double* a, int32_t lo, int32_t hi)
{
    while (lo < hi) {
        const double pivot = a[lo + (hi - lo) / 2];
        int32_t i = lo, j = hi;
        // Each scan stops at the pivot or at an element swapped past it, so
        // neither leaves lo .. hi (also with NaNs, which stop both scans).
        while (i <= j) {
            while (a[i] < pivot) ++i;
            while (a[j] > pivot) --j;
            if (i <= j) {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        }
        // sort the smaller part by recursion, the larger one in this loop
        if (j - lo < hi - i) {
            if (lo < j) QuickSortZahl(a, lo, j);
            lo = i;
        } else {
            if (i < hi) QuickSortZahl(a, i, hi);
            hi = j;
        }
    }
}

void SortZahlVector(TZahlVector& v, int32_t first, int32_t last)
{
    if (v.size() < 2) return;
    if (first < 0) {
        QuickSortZahl(v.data(), 0, static_cast<int32_t>(v.size() - 1));
        return;
    }
    if (first >= last) return;
    if (static_cast<size_t>(last) >= v.size()) throw ERangeError();
    QuickSortZahl(v.data(), first, last);
}

void SortZahlList(TList& list, int kind)
{
    if ((kind != 0 && kind != 1) || list.Count() < 2) return;
    // a strict weak order even with NaNs and foreign entries: those rank last
    auto key = [](TObject* o, double& x) {
        const TZahl* z = dynamic_cast<const TZahl*>(o);
        if (z == nullptr || std::isnan(z->x)) return false;
        x = z->x;
        return true;
    };
    const bool descending = kind == 1;
    list.Sort([&](TObject* a, TObject* b) {
        double xa = 0, xb = 0;
        const bool ha = key(a, xa), hb = key(b, xb);
        if (!ha || !hb) return (ha ? 0 : 1) - (hb ? 0 : 1);
        if (descending) std::swap(xa, xb);
        return xa < xb ? -1 : (xa > xb ? 1 : 0);
    });
}
