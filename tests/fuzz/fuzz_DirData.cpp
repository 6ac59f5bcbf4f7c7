// Fuzz target of the directivity text imports: the keyed import text
// ("STARTSTRING_DATA=", "DATA_FORMAT", ...) read from a file into curves,
// then looked up as the map workers do.

#include "FuzzUtils.h"
#include "KP_DirData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::File(QStringLiteral("directivity.txt"), fuzz::Bytes(data, size));
    TKPDirDataList list;
    fuzz::Read([&] {
        TKPDirData* d = list.Add_Dir(path, nullptr);
        for (double f : {20.0, 1000.0, 25000.0}) {
            for (double theta : {-200.0, 0.0, 45.0, 180.0, 359.0}) d->Get_Directivity(f, theta, kpprd_Left);
            d->Get_Directivity(f, T3Vector{1, 90, 45}, kpprd_Right);
            d->Get_Ampl_Rear(f);
            d->Get_TransFunction(f);
        }
    });
    return 0;
}
