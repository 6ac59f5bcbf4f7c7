#include "KP_DrawGL_Element.h"

TKPDrawElement::TKPDrawElement(TObject* aHostingBaseItem) : FHostingBaseItem(aHostingBaseItem) {}

TKPDrawElement::~TKPDrawElement() = default;

void TKPDrawElement::Clear()
{
    FIsLaserPointInfinite = false;
}

TKPDrawElement* TKPDrawElement::Get_MainDrawElement()
{
    return this;
}
