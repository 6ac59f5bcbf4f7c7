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

TDragObjectMimeData::TDragObjectMimeData(TDragObject* aDragObject) : FDragObject(aDragObject)
{
    setData(QString::fromLatin1(DragObjectMimeFormat), QByteArray());
}

TDragObject* DragObjectOfMime(const QMimeData* aData)
{
    const auto* d = dynamic_cast<const TDragObjectMimeData*>(aData);
    return d ? d->Get_DragObject() : nullptr;
}
