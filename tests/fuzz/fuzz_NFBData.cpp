// Fuzz target of the boundary-element result files: the block stream with
// its headers, the mesh and the value matrices, checked against each other
// after loading, then the pressure sum at a field point.

#include "FuzzUtils.h"
#include "KP_NFBData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::File(QStringLiteral("result.nfb"), fuzz::Bytes(data, size));
    TKPNFBDataList list;
    fuzz::Read([&] {
        TKPNFBData* d = list.Add_NFB(path, nullptr);
        TKPPosRec pos{};
        for (int32_t lid : {0, 1, -1})
            d->FNFB->Get_Pressure(1000, pos, lid, T3Vector{2, 0.5, 0.25});
    });
    return 0;
}
