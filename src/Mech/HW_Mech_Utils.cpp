#include "HW_Mech_Utils.h"

void InitLynClassicMechRec(TLynClassicMechRec& aRec)
{
    aRec = TLynClassicMechRec{};
}
