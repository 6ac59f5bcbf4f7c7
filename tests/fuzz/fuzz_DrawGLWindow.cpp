// Fuzz target of the 3D view window's block in the project stream: the
// view's block, the levels and range of the last map and the legend's two
// captions, in the versions 1 to 3; the levels then lay out a level legend.
// The lead byte's lowest bit allows partial reading.

#include "FuzzStream.h"
#include "KP_DrawGL.h"
#include "XG_Contour_LevelLegend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), (data[0] & 1) != 0);
    TKPDrawGLControl view(true);
    TKPDrawGLWindowRec rec;
    fuzz::Read([&] {
        ReadDrawGLWindowBlock(*S, view, rec);
        TContourLevelLegend legend;
        legend.Set_Sizes(MakeRect(0, 0, 80, 300), TWHRec{0, 0}, 12);
        legend.Set_ContourLevels(rec.ContourLevels);
        if (IsValidGraphRange(rec.RE)) legend.CalcLevels(rec.RE);
        (void)legend.HasLevels();
    });
    return 0;
}
