// Fuzz target of the 3D view's block in the project stream: the saved 3D
// angles, the show set, the rotation block and its reserved bytes; the view
// then computes its camera and angle text from what it read. The lead
// byte's lowest bit allows partial reading.

#include "FuzzStream.h"
#include "KP_DrawGL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), (data[0] & 1) != 0);
    TKPDrawGLControl view(true);
    fuzz::Read([&] {
        view.StreamReader(*S);
        view.Setup_DrawElements(nullptr);
        TKPGLViewTransform t;
        view.Get_ViewTransform(800, 600, t);
        (void)view.Get_MouseRot().Get_RotAnglesStr();
    });
    return 0;
}
