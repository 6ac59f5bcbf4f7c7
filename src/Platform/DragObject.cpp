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

TDragObjectMimeData::TDragObjectMimeData(TObject* aSource) : FSource(aSource)
{
    setData(QString::fromLatin1(DragObjectMimeFormat), QByteArray());
}

TObject* DragSourceOf(const QMimeData* aData)
{
    const auto* m = dynamic_cast<const TDragObjectMimeData*>(aData);
    return m ? m->Get_Source() : nullptr;
}

TDragObject* DragObjectOfMime(const QMimeData* aData)
{
    return dynamic_cast<TDragObject*>(DragSourceOf(aData));
}
