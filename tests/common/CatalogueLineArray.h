#pragma once
// A classic line array of the shipped catalogue as the editors' tests hang
// it: aCabinets main cabinets, 9 m up, set up.
#include "DrawTestSystem.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"

#include <memory>

inline std::unique_ptr<TKPSystemLynArray_Classic> CatalogueLineArray(const char* aProduct, int32_t aCabinets,
                                                                     const QString& aName = QString())
{
    auto sys = std::make_unique<TKPSystemLynArray_Classic>(CatalogueProduct<TKPProtoLynArray>(aProduct));
    if (!aName.isEmpty()) sys->Set_NameStr(aName);
    sys->Increment_ArraySpeakers(kpa_Main, aCabinets, -1);
    TKPPosRec pos = sys->Get_Position();
    pos.P = {0, 0, 9};
    sys->Set_Position(pos);
    sys->Setup(false);
    return sys;
}
