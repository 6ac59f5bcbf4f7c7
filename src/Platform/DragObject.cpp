#include "Platform/DragObject.h"

TDragObject::~TDragObject() = default;

int TDragObject::GetDragCursor(bool Accepted, int, int)
{
    return Accepted ? crDrag : crNoDrop;
}

bool IsDragObject(const TObject* aObject)
{
    return dynamic_cast<const TDragObject*>(aObject) != nullptr;
}
