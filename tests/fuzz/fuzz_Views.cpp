// Fuzz target of the named views' block in the project stream: the count,
// the kinds, the views' texts, identifiers and cameras come from the input.
// The list holds one view before each input; a block that fails to read must
// leave exactly that view, one that reads must write again. The lead byte's
// lowest bit allows partial reading.

#include "FuzzStream.h"
#include "KP_Views.h"

#include <cstdlib>

namespace {

QByteArray FuzzViewsBytes(const TKPViews& aViews)
{
    auto S = TWStreamer::Create_Memory();
    aViews.StreamWriter(*S);
    return QByteArray(S->Memory(), static_cast<qsizetype>(S->Size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), (data[0] & 1) != 0);
    TKPViews views;
    views.Add_View();
    const QByteArray before = FuzzViewsBytes(views);
    try {
        views.StreamReader(*S);
    } catch (const Exception&) {
        if (FuzzViewsBytes(views) != before) std::abort();
        return 0;
    }
    views.AfterLoadProject();
    (void)FuzzViewsBytes(views);
    if (views.Get_NumViews() > 0) views.Insert_View(1, views.Get_View(0), true);
    return 0;
}
