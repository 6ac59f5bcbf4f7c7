#pragma once

// Drag objects of the classic platform's drag and drop between controls: the
// object that travels with a drag, carrying what is dragged, and the cursor
// it asks for over a target.

#include "Platform/Object.h"

#include <QMimeData>

class QObject;

/// Cursor numbers of the platform's drag and drop.
inline constexpr int crDrag = -12;
inline constexpr int crNoDrop = -13;

class TDragObject : public TObject
{
public:
    TDragObject() = default;
    ~TDragObject() override;

    /// crDrag over a target that accepts the drop, crNoDrop otherwise.
    virtual int GetDragCursor(bool Accepted, int X, int Y);
};

/// A drag object started by a control.
class TDragControlObject : public TDragObject
{
public:
    explicit TDragControlObject(QObject* AControl) : FControl(AControl) {}

    QObject* Get_Control() const { return FControl; }

private:
    QObject* FControl = nullptr;
};

/// True when the object is a drag object of the platform.
bool IsDragObject(const TObject* aObject);

/// What a drag between the program's controls carries through the desktop's
/// drag and drop: the platform's drag object, owned by the control the drag
/// started from, which frees it when the drag ends.
class TDragObjectMimeData : public QMimeData
{
public:
    explicit TDragObjectMimeData(TDragObject* aDragObject);
    TDragObject* Get_DragObject() const { return FDragObject; }

private:
    TDragObject* FDragObject;
};

/// The format under which such a drag is offered.
inline constexpr const char* DragObjectMimeFormat = "application/x-sonaplan-drag-object";

/// The drag object a drag of the program carries (nil for any other drag).
TDragObject* DragObjectOfMime(const QMimeData* aData);
