// Fuzz target of the cabinet files: EASE edges (".xed") and faces (".xfc"),
// each reader trying the same file (each refuses the other's header), placed
// with a data scaling as the database places them.

#include "FuzzUtils.h"
#include "KP_CaseData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::File(QStringLiteral("case.xfc"), fuzz::Bytes(data, size));
    TKPDataScaleRec scaling;
    InitDataScaleRec(scaling);
    scaling.Rot = {10, 20, 30};
    scaling.ScaleFactor = 2;
    TKPCaseEdgeDataList edges;
    fuzz::Read([&] { edges.Add_Case(path, scaling); });
    TKPCaseFaceDataList faces;
    fuzz::Read([&] {
        TKPCaseFaceData* f = faces.Add_Case(path, scaling, 1);
        TObjListOf<TKPCaseFace> copies;
        f->Get_FaceCopy(0.5, 0.25, true, true, copies);
        T3Vector marker;
        CaseFaces_TopMarker(copies, marker);
    });
    return 0;
}
