// Fuzz target of the balloon files: EASE ".xhn" and CATT ".sdn", told apart
// by their content, read from a file, then looked up as the map workers do.

#include "FuzzUtils.h"
#include "KP_BallonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::File(QStringLiteral("balloon.xhn"), fuzz::Bytes(data, size));
    TKPBallonDataList list;
    fuzz::Read([&] {
        TKPDataScaleRec scaling;
        InitDataScaleRec(scaling);
        scaling.Rot = {0, 0, 30};
        scaling.RadSideType = brs_Left;
        TKPBallonData* b = list.Add_Ballon(path, &scaling);
        for (double f : {20.0, 1000.0, 25000.0})
            for (const T3Vector& dir : {T3Vector{1, 0, 0}, T3Vector{1, 90, 45}, T3Vector{1, 180, 359}, T3Vector{1, -20, 720}})
                b->Get_Directivity(f, dir, true, kpprd_Right);
    });
    return 0;
}
