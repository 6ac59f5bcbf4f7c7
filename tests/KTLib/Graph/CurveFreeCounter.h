#pragma once
// Watches curves for being freed, for the tests of the curve lists.
#include "XG_CurveDataGraph.h"

#include <set>

/// Counts the curves freed while it lives and remembers which.
struct FreeCounter
{
    std::set<void*> freed;
    int count = 0;
    void Watch(TCurveDataGraph* c)
    {
        c->Set_OnFree([this](void* s) {
            freed.insert(s);
            ++count;
        });
    }
};
