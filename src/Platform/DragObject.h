#pragma once

// Drag objects of the classic platform's drag and drop between controls: the
// object that travels with a drag, carrying what is dragged, and the cursor
// it asks for over a target.

#include "Platform/Object.h"

#include <QMimeData>
#include <QPoint>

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

    /// Where the drop happened, in screen coordinates (set by the target).
    QPoint DragTargetPos;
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

/// What a drag between the program's own windows carries through the
/// desktop's drag and drop: the drag object (not owned: the control the drag
/// started from keeps it until the drag ends).
class TDragObjectMimeData : public QMimeData
{
public:
    explicit TDragObjectMimeData(TObject* aSource);
    TObject* Get_Source() const { return FSource; }
    /// The source as a drag object of the platform (nil when it is none).
    TDragObject* Get_DragObject() const { return dynamic_cast<TDragObject*>(FSource); }

private:
    TObject* FSource = nullptr;
};

/// The format under which such a drag is offered.
inline constexpr const char* DragObjectMimeFormat = "application/x-sonaplan-drag-object";

/// The object a drag of the program carries; nil for data from anywhere else.
TObject* DragSourceOf(const QMimeData* aData);
/// The same as a drag object of the platform.
TDragObject* DragObjectOfMime(const QMimeData* aData);
