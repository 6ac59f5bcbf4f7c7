#pragma once
// The data scale that leaves coordinates as they are, for the tests of the
// speaker data.
#include "KP_Utils.h"

inline TKPDataScaleRec IdentityDataScale()
{
    TKPDataScaleRec s;
    InitDataScaleRec(s);
    return s;
}
