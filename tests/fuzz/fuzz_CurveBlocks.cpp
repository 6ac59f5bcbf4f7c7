// Fuzz target of the curve and axis blocks of the graph library as graphs,
// clipboard images and projects hold them: one curve, a curve list, the x
// axis, the value axes with their curves, the layout style with its user
// icons decoded as a graph shows them, and the picture style. The first
// byte chooses the block and whether the stream may be read partially.

#include "FuzzStream.h"
#include "../KTLib/Graph/CurveTestGraph.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_GraphStyles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    fuzz::GuiApp();
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), (data[0] & 0x80) != 0);
    const bool withID = (data[0] & 0x40) != 0;
    fuzz::Read([&] {
        switch (data[0] & 7) {
        case 0: {
            TCurveDataGraph c(nullptr);
            c.StreamReader(*S, withID);
            break;
        }
        case 1: {
            TCurveDataListGraph l(nullptr);
            l.StreamReader(*S, withID);
            l.AfterLoad();
            l.Check_Curves();
            break;
        }
        case 2: {
            TCurveTestGraph g;
            g.Get_XAxis()->StreamReader(*S);
            break;
        }
        case 3: {
            TCurveTestGraph g;
            g.ZLR->StreamReader(*S);
            g.ZLR->StreamReader_CurveData(*S, withID);
            g.AfterLoad();
            break;
        }
        case 5: {
            TGraphStyle_Picture style;
            style.Init_Base();
            style.StreamReader(*S);
            break;
        }
        default: {
            TGraphStyle_Layout style;
            style.Init_Base();
            style.StreamReader(*S);
            TGraphPicture icon1, icon2;
            style.Setup_UserIcons(icon1, icon2);
            break;
        }
        }
    });
    return 0;
}
