#pragma once

// The four markers with which a user reads values off a graph: the line
// marker (a vertical line at an abscissa, a radial line at an angle on polar
// graphs), the level-legend marker (a line across the level bar of a colour
// map), the cross marker (a point of a colour map) and the projection marker
// (a cross with lines through the whole graph and value labels on the axes).
//
// A marker keeps its value and the pixel points of the current layout; it
// never raises while it is placed or moved: a failure zeroes its pixel points
// (placing) or keeps the value reached so far (moving).

#include "XG_GraphItemBase.h"

#include <QPoint>

class TGraphMarkerLine;

/// A drawn line in pixels: start (X0, Y0) and end (X1, Y1).
struct TMarkerPoints
{
    int32_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool operator==(const TMarkerPoints&) const = default;
};

class TGraphMarkerLine : public TGraphItemBase
{
public:
    explicit TGraphMarkerLine(TWGraph_Base* aGraph);

    TMarkerTypes Get_MarkerType() const { return FMarkerType; }
    int32_t Get_CursorMoveId() const { return FCursorMoveId; }
    /// Dragged out of the graph: the graph deletes it when the drag ends.
    bool ToBeDeleted() const { return FSignDeletion; }
    const TMarkerPoints& Get_Points() const { return FM; }

    void StreamWriter(TWStreamer& S) const override;
    void StreamReader(TWStreamer& S) override;
    std::unique_ptr<TGraphItemBase> Duplicate() override;
    TGraphSet SuitableFor() const override { return TGraphSet{gt_Cartesian, gt_Polar}; }
    bool CheckForClick(QPoint aMousePos) override;
    /// "x= " with the x legend's decimals and unit.
    QString GetAsText() const override;
    /// The marker kind, so that add-clicks gather markers of one kind.
    int32_t GetGroup() const override { return int32_t(FMarkerType); }

    /// Stores the value and places the pixel points.
    virtual void Set_Absc(const T2Vector& Value);
    /// (x, 0) for the line kinds, (x, y) for the cross kinds.
    virtual T2Vector Get_Absc() const { return {FAbsc.x, 0}; }
    /// The reference pixel point.
    virtual QPoint Get_Position() const { return {FM.X0, FM.Y0}; }
    virtual void SetClickOffset(QPoint aMousePos);
    /// Places the pixel points again after a layout change.
    virtual void ResizeMarker() { Set_Absc(Get_Absc()); }
    virtual void Draw(QPainter& aCanvas, TPenMode aPenMode);
    /// Moves to the mouse; whether the point lies where the value was taken.
    virtual bool MoveMarker_Mouse(QPoint aMousePos, bool aIsLargeStep, bool aIsPixByPix);
    /// Steps to the next grid position; always false.
    virtual bool MoveMarker_Key(TDirTypes aDirType, bool aIsLargeStep);

    /// Draw in copy mode on another painter (pictures, printing).
    void DrawExternal(QPainter& aCanvas) { Draw(aCanvas, pmCopy); }
    /// Both end points lie in R (right and bottom excluded).
    bool IsInRect(const TIntRect& R) const;
    void ResetClickOffset() { FOff = T2Vector{}; }

protected:
    /// Handle half width w and height h of the line kinds, from the pool size.
    void HandleSizes(int32_t& w, int32_t& h) const;
    /// The marker colour of the graph.
    uint32_t MarkerColor() const;

    TMarkerTypes FMarkerType = mt_Line;
    T2Vector FAbsc{};
    TMarkerPoints FM;
    T2Vector FOff{};
    int32_t FCursorMoveId = crGraphMoveLR;
    bool FSignDeletion = false;
};

class TGraphMarkerLevelLegend : public TGraphMarkerLine
{
public:
    explicit TGraphMarkerLevelLegend(TWGraph_Base* aGraph);

    double Get_Level() const { return FAbsc.x; }
    void StreamWriter(TWStreamer& S) const override;
    void StreamReader(TWStreamer& S) override;
    std::unique_ptr<TGraphItemBase> Duplicate() override;
    TGraphSet SuitableFor() const override { return TGraphSet{gt_Contour}; }
    bool CheckForClick(QPoint aMousePos) override;
    void Set_Absc(const T2Vector& Value) override;
    void SetClickOffset(QPoint aMousePos) override;
    void ResizeMarker() override { Set_Absc(FAbsc); }
    void Draw(QPainter& aCanvas, TPenMode aPenMode) override;
    bool MoveMarker_Mouse(QPoint aMousePos, bool aIsLargeStep, bool aIsPixByPix) override;
    /// Steps the level; whether it lies in the z range.
    bool MoveMarker_Key(TDirTypes aDirType, bool aIsLargeStep) override;

private:
    bool LegendShown() const;
};

class TGraphMarkerCross : public TGraphMarkerLine
{
public:
    explicit TGraphMarkerCross(TWGraph_Base* aGraph);

    void StreamWriter(TWStreamer& S) const override;
    void StreamReader(TWStreamer& S) override;
    std::unique_ptr<TGraphItemBase> Duplicate() override;
    TGraphSet SuitableFor() const override { return TGraphSet{gt_Contour}; }
    bool CheckForClick(QPoint aMousePos) override;
    void Set_Absc(const T2Vector& Value) override;
    T2Vector Get_Absc() const override { return FAbsc; }
    QPoint Get_Position() const override { return FCenter; }
    void SetClickOffset(QPoint aMousePos) override;
    void ResizeMarker() override { Set_Absc(FAbsc); }
    void Draw(QPainter& aCanvas, TPenMode aPenMode) override;
    bool MoveMarker_Mouse(QPoint aMousePos, bool aIsLargeStep, bool aIsPixByPix) override;
    bool MoveMarker_Key(TDirTypes aDirType, bool aIsLargeStep) override;
    const TMarkerPoints& Get_Points2() const { return FM2; }

protected:
    /// The point (x, y) from pixels, snapped unless aIsPixByPix; kind 0 both,
    /// 1 only x, 2 only y. Whether the point lies in its rectangle.
    bool MoveTo(QPoint aPoint, int32_t aKind, bool aIsLargeStep, bool aIsPixByPix);
    std::unique_ptr<TGraphMarkerCross> DuplicateAs(std::unique_ptr<TGraphMarkerCross> aNew) const;

    TMarkerPoints FM2;
    QPoint FCenter;
};

class TGraphMarkerProjection : public TGraphMarkerCross
{
public:
    explicit TGraphMarkerProjection(TWGraph_Base* aGraph);

    /// 0 the whole cross is dragged, 1 only x, 2 only y.
    int32_t Get_MoveType() const { return FMoveType; }
    void StreamWriter(TWStreamer& S) const override;
    void StreamReader(TWStreamer& S) override;
    std::unique_ptr<TGraphItemBase> Duplicate() override;
    TGraphSet SuitableFor() const override { return TGraphSet{}; }
    bool CheckForClick(QPoint aMousePos) override;
    /// Always inverting lines; with pmCopy the two values are labelled on
    /// the axes (orange while a value was clamped to the range).
    void Draw(QPainter& aCanvas, TPenMode aPenMode) override;
    bool MoveMarker_Mouse(QPoint aMousePos, bool aIsLargeStep, bool aIsPixByPix) override;

private:
    int32_t FMoveType = 0;
};

/// Orders a marker pair by abscissa (x value).
void SortMarkerPairByAbsc(TGraphMarkerLine*& First, TGraphMarkerLine*& Second);
/// By pixel position: kind 0 ascending x, 1 descending x, 2 ascending y, 3
/// descending y; equal positions and other kinds are not swapped.
void SortMarkerPairByPosition(int32_t Kind, TGraphMarkerLine*& First, TGraphMarkerLine*& Second);
