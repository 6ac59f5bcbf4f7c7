/*
 * Keeps a rich text box on a graph and handles its dragging, painting and storage. The box exists
 * twice: as pixels in FOuterRect and as fractions in FRelPos and FRelSize. ResizeAnnot goes from
 * fractions to pixels and Move_Annot from the mouse to pixels; both end in FinishBox, which pulls
 * the box into view, rewrites the fractions and has Update_Annot lay out the text. A drag needs
 * CheckForClick and then SetClickOffset before Move_Annot, which works from the handle, offset and
 * move type they leave behind. Painting replays a recorded picture unless the box is moving.
 */
#include "XG_Annot_Item.h"

#include "Platform/List.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_ProcsCanvas.h"
#include "W_Stream.h"
#include "WI_RichText_RTF.h"
#include "WI_RichView_Utils.h"
#include "XG_CurveDataBase.h"
#include "XG_Graph_Base.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

int32_t Round(double v) { return int32_t(std::clamp<int64_t>(RoundHalfEven(v), -1000000000, 1000000000)); }
// Clamped while still a double, because converting an out-of-range double to an integer is
// undefined in C++.
int32_t FloorI(double v) { return int32_t(std::clamp(std::floor(v), -1e9, 1e9)); }
// Both edges belong to the rectangle: Left 10 and Right 19 give 10. Turning a width back into an
// edge therefore needs Left + w - 1.
int32_t W(const TIntRect& r) { return r.Right - r.Left + 1; }
int32_t H(const TIntRect& r) { return r.Bottom - r.Top + 1; }

} // namespace

TGraphAnnot::TGraphAnnot(TWGraph_Base* aGraph, const QString& aDefaultText)
    : TGraphItemBase(gi_Annotation, aGraph), FAnnotParam(std::make_unique<TAnnotParamClass>(aDefaultText))
{
    // PaintBox insets the text itself and Update_Annot subtracts only that margin from the
    // wrapping width, so the document must not add its own.
    FDocument.setDocumentMargin(0);
    FAnnotParam->RichView_GetRTF(FDocument);
}

TGraphAnnot::~TGraphAnnot() = default;

void TGraphAnnot::Set_Selected(bool aValue)
{
    TGraphItemBase::Set_Selected(aValue);
    FUpdateMetaFile = true;
}

void TGraphAnnot::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(2);
    S.WriteZahl(FRelPos.x);
    S.WriteZahl(FRelPos.y);
    FAnnotParam->StreamWriter(S);
    S.WriteDummyBytes(4);
    S.WriteEnd();
}

void TGraphAnnot::StreamReader(TWStreamer& S)
{
    S.ReadBegin(2);
    S.ReadZahl(FRelPos.x);
    S.ReadZahl(FRelPos.y);
    FAnnotParam->StreamReader(S);
    S.ReadDummyBytes(4, 2);
    S.ReadEnd();
    // NaN is tested first because std::clamp would pass it through, both comparisons with the
    // limits being false.
    for (double* v : {&FRelPos.x, &FRelPos.y}) *v = std::isnan(*v) ? 0 : std::clamp(*v, -10.0, 10.0);
}

// Needed after StreamReader, which fills only the parameters and leaves FDocument as it was.
void TGraphAnnot::AfterLoad()
{
    FAnnotParam->RichView_GetRTF(FDocument);
    if (FGraph && FGraph->IsCurveGraph()) {
        std::vector<TCurveDataBase*> curves;
        FGraph->Get_AllCurves(curves, false);
        std::map<int64_t, int64_t> ids;
        for (TCurveDataBase* c : curves) ids[c->Get_ID()] = c->Get_ID();
        RemapCurveLinkTags(ids, FDocument);
    }
    // The document may have changed, so it goes back into the parameters; otherwise GetAsText and
    // the next save would still give the old content.
    FAnnotParam->RichView_SetRTF(FDocument);
    FUpdateMetaFile = true;
}

TIntRect TGraphAnnot::ParentRect() const
{
    if (FParentRectSpec.Right > FParentRectSpec.Left && FParentRectSpec.Bottom > FParentRectSpec.Top)
        return FParentRectSpec;
    return FGraph ? FGraph->Get_GraphRects().Graph : TIntRect{};
}

TWHRec TGraphAnnot::SizeBase() const { return FGraph ? FGraph->Get_GraphRectSize() : TWHRec{}; }

TIntRect TGraphAnnot::Bounds() const { return FGraph ? FGraph->Get_GraphRects().Env : ParentRect(); }

int32_t TGraphAnnot::HandleSize() const
{
    int32_t h = 5;
    if (FGraph) FGraph->Get_HandleSize(h);
    return h;
}

// Gives the rectangle at least one pixel each way. For an isometric annotation the width decides:
// a box 81 wide becomes 81 high, whatever its height was.
void TGraphAnnot::CorrectShape(TIntRect& R) const
{
    if (R.Right < R.Left) R.Right = R.Left;
    if (R.Bottom < R.Top) R.Bottom = R.Top;
    if (FAnnotParam->IsIsometric()) R.Bottom = R.Top + W(R) - 1;
}

void TGraphAnnot::ResizeAnnot()
{
    T2DimRec& rs = FAnnotParam->FRelSize;
    rs.W = std::clamp(rs.W, 0.05, 0.95);
    rs.H = std::clamp(rs.H, 0.05, 0.95);
    const TIntRect P = ParentRect();
    const int32_t wP = W(P), hP = H(P);
    TIntRect R;
    R.Left = P.Left + Round(wP * FRelPos.x);
    R.Top = P.Top + Round(hP * FRelPos.y);
    // Adding the floored width to Left makes the box one pixel wider than the floor, which lets
    // the percentage survive FinishBox. With parent and base 333 wide and 0.16, floor(53.28) is 53
    // and the box is 54 wide; 5400 / 333 is 16.2, floored to 16 again. At 53 pixels it would drop
    // to 15.
    R.Right = R.Left + FloorI(wP * rs.W);
    R.Bottom = R.Top + FloorI(hP * rs.H);
    CorrectShape(R);
    FOuterRect = R;
    FinishBox();
}

// Expects FOuterRect to be set. The order matters: limit the size, shift into view, correct the
// shape, take the fractions from the resulting pixels, and only then let Update_Annot wrap the
// text to the new width.
void TGraphAnnot::FinishBox()
{
    TIntRect& R = FOuterRect;
    const TIntRect B = Bounds();
    if (W(R) > W(B) + 10) R.Right = R.Left + W(B) + 10 - 1;
    if (H(R) > H(B) + 10) R.Bottom = R.Top + H(B) + 10 - 1;
    auto shift = [](int32_t& a, int32_t& b, int32_t d) { a += d, b += d; };
    // Only a box wholly outside is moved, just far enough to leave a strip to grab: with B.Right
    // 500, a box starting at 620 shifts by -130 to 490.
    if (R.Left > B.Right) shift(R.Left, R.Right, B.Right - 10 - R.Left);
    else if (R.Right < B.Left) shift(R.Left, R.Right, B.Left + 10 - R.Right);
    if (R.Top > B.Bottom) shift(R.Top, R.Bottom, B.Bottom - 10 - R.Top);
    else if (R.Bottom < B.Top) shift(R.Top, R.Bottom, B.Top + 10 - R.Bottom);
    CorrectShape(R);

    const TIntRect P = ParentRect();
    const int32_t wP = W(P), hP = H(P);
    FRelPos.x = std::clamp(wP <= 0 ? 0.1 : double(R.Left - P.Left) / wP, -10.0, 10.0);
    FRelPos.y = std::clamp(hP <= 0 ? 0.1 : double(R.Top - P.Top) / hP, -10.0, 10.0);
    const TWHRec base = SizeBase();
    T2DimRec& rs = FAnnotParam->FRelSize;
    // Sizes are stored as whole percents, rounded down: 81 pixels of 500 give 16.2 and are kept as
    // 0.16, while FOuterRect keeps its 81 pixels.
    rs.W = std::clamp(base.W < 1 ? 0.1 : std::floor(W(R) * 100.0 / base.W) * 0.01, 0.0, 10.0);
    rs.H = std::clamp(base.H < 1 ? 0.1 : std::floor(H(R) * 100.0 / base.H) * 0.01, 0.0, 10.0);
    Update_Annot();
}

void TGraphAnnot::Set_RelSize(const T2DimRec& aValue)
{
    FAnnotParam->FRelSize = {std::clamp(aValue.W, 0.05, 0.95), std::clamp(aValue.H, 0.05, 0.95)};
    const TIntRect P = ParentRect();
    FOuterRect.Right = FOuterRect.Left + FloorI(W(P) * FAnnotParam->FRelSize.W);
    FOuterRect.Bottom = FOuterRect.Top + FloorI(H(P) * FAnnotParam->FRelSize.H);
    CorrectShape(FOuterRect);
    Update_Annot();
}

void TGraphAnnot::Update_Annot()
{
    FUpdateMetaFile = true;
    int32_t m = HandleSize();
    if (FAnnotParam->FFrameColorType != gab_Transparent) {
        FFrameWidth = FAnnotParam->FFrameWidth;
        // The frame scales with the graph's font: width 2 in a style of size 10, shown at size 20,
        // becomes 4. The size test avoids a division by zero.
        if (FGraph && FGraph->Get_LayoutStyle().FFont.Size > 0)
            FFrameWidth = Round(double(FAnnotParam->FFrameWidth) * FGraph->Get_FontSize(glg_Numbers) /
                                FGraph->Get_LayoutStyle().FFont.Size);
        m = std::max(m, FFrameWidth);
    }
    FAnnotParam->RichView_FormatText(FDocument, FGraph, false);
    // The margin m must equal the one in PaintBox, or lines would wrap at a different width from
    // the one painted.
    FDocument.setTextWidth(std::max(1, W(FOuterRect) - 2 * m - 1));
}

// With UpdateCalcs the box is computed as in ResizeAnnot but without FinishBox, so the fractions
// are only read and the text is not laid out again.
QPoint TGraphAnnot::Get_Size(bool UpdateCalcs)
{
    if (UpdateCalcs) {
        const TIntRect P = ParentRect();
        const T2DimRec& rs = FAnnotParam->FRelSize;
        TIntRect R;
        R.Left = P.Left + Round(W(P) * FRelPos.x);
        R.Top = P.Top + Round(H(P) * FRelPos.y);
        R.Right = R.Left + FloorI(W(P) * std::clamp(rs.W, 0.05, 0.95));
        R.Bottom = R.Top + FloorI(H(P) * std::clamp(rs.H, 0.05, 0.95));
        CorrectShape(R);
        FOuterRect = R;
    }
    return {W(FOuterRect), H(FOuterRect)};
}

bool TGraphAnnot::IsInRect(const TIntRect& R) const
{
    return PtInRectIncl(R, {FOuterRect.Left, FOuterRect.Top}) && PtInRectIncl(R, {FOuterRect.Right, FOuterRect.Bottom});
}

// Sets FSelHandle on a miss too, since Get_CursorId reads it. Handles are tested before the
// interior, so a corner stretches the box instead of moving it; where handles overlap, the first
// in the list wins.
bool TGraphAnnot::CheckForClick(QPoint aMousePos)
{
    const int32_t h = HandleSize();
    const TIntRect hr{FOuterRect.Left + h / 2, FOuterRect.Top + h / 2, FOuterRect.Right - h / 2 - 2,
                      FOuterRect.Bottom - h / 2 - 2};
    for (TRectHandleTypes t : {grh_TopLeft, grh_TopCenter, grh_TopRight, grh_RightCenter, grh_BottomRight,
                               grh_BottomCenter, grh_BottomLeft, grh_LeftCenter}) {
        const QPoint p = RectHandlePoint(hr, t);
        if (std::abs(aMousePos.x() - p.x()) <= h / 2 + 1 && std::abs(aMousePos.y() - p.y()) <= h / 2 + 1) {
            FSelHandle = t;
            return true;
        }
    }
    FSelHandle = PtInRectIncl(FOuterRect, aMousePos) ? grh_Center : grh_Outside;
    return FSelHandle == grh_Center;
}

int32_t TGraphAnnot::Get_CursorId() const
{
    switch (FSelHandle) {
    case grh_Center: return Qt::PointingHandCursor;
    case grh_TopLeft:
    case grh_BottomRight: return Qt::SizeFDiagCursor;
    case grh_TopCenter:
    case grh_BottomCenter: return Qt::SizeVerCursor;
    case grh_TopRight:
    case grh_BottomLeft: return Qt::SizeBDiagCursor;
    case grh_RightCenter:
    case grh_LeftCenter: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

// Stores the distance from the mouse to the dragged point, which Move_Annot subtracts so that the
// box does not jump to the pointer. With several annotations selected, a handle drag becomes a
// plain move.
void TGraphAnnot::SetClickOffset(QPoint aMousePos, bool SingleAnnotSelected)
{
    const TIntRect& R = FOuterRect;
    if (FSelHandle != grh_Center && FSelHandle != grh_Outside && SingleAnnotSelected) {
        QPoint ref;
        switch (FSelHandle) {
        case grh_TopLeft: ref = {R.Left, R.Top}; break;
        case grh_TopCenter: ref = {(R.Left + R.Right) / 2, R.Top}; break;
        case grh_TopRight: ref = {R.Right, R.Top}; break;
        case grh_RightCenter: ref = {R.Right, (R.Top + R.Bottom) / 2}; break;
        case grh_BottomRight: ref = {R.Right, R.Bottom}; break;
        case grh_BottomCenter: ref = {(R.Left + R.Right) / 2, R.Bottom}; break;
        case grh_BottomLeft: ref = {R.Left, R.Bottom}; break;
        default: ref = {R.Left, (R.Top + R.Bottom) / 2}; break;
        }
        FClickOffset = aMousePos - ref;
        const bool movesOrigin = FSelHandle == grh_TopLeft || FSelHandle == grh_TopCenter ||
                                 FSelHandle == grh_TopRight || FSelHandle == grh_BottomLeft ||
                                 FSelHandle == grh_LeftCenter;
        FMoveType = movesOrigin ? gmt_MoveStretch : gmt_Stretch;
    } else {
        FClickOffset = aMousePos - QPoint(R.Left, R.Top);
        FMoveType = gmt_Move;
    }
}

void TGraphAnnot::StartMoving()
{
    FIsMoving = true;
    Update_Annot();
}

// Brings back the zero offset and plain move that Offset_Annot relies on. After a move, which was
// painted live, the picture has to be recorded again.
void TGraphAnnot::ResetMoving()
{
    FClickOffset = {};
    FMoveType = gmt_Move;
    if (FIsMoving) {
        FUpdateMetaFile = true;
        FIsMoving = false;
    }
}

void TGraphAnnot::Move_Annot(QPoint aMousePos)
{
    int32_t px = aMousePos.x() - FClickOffset.x(), py = aMousePos.y() - FClickOffset.y();
    SnapToGrid(4, px);
    SnapToGrid(4, py);
    TIntRect R = FOuterRect;
    const TIntRect old = R;
    const int32_t w = W(R), h = H(R);
    const double ratio = double(h) / std::max(1, w);
    if (FMoveType == gmt_Move) {
        R = {px, py, px + w - 1, py + h - 1};
    } else {
        const TRectHandleTypes t = FSelHandle;
        const bool left = t == grh_TopLeft || t == grh_BottomLeft || t == grh_LeftCenter;
        const bool right = t == grh_TopRight || t == grh_BottomRight || t == grh_RightCenter;
        const bool top = t == grh_TopLeft || t == grh_TopRight || t == grh_TopCenter;
        const bool bottom = t == grh_BottomLeft || t == grh_BottomRight || t == grh_BottomCenter;
        if (left) R.Left = px;
        if (right) R.Right = px;
        if (top) R.Top = py;
        if (bottom) R.Bottom = py;
        // A side handle lets the dragged dimension set the other. At a corner the relatively
        // larger one wins and the opposite corner stays: 100 by 100 pulled at the bottom right to
        // 120 by 150 gives 1.25 against ratio 1, so the width becomes 150.
        if (FAnnotParam->IsIsometric()) {
            const int32_t w1 = W(R), h1 = H(R);
            if (t == grh_TopCenter || t == grh_BottomCenter) R.Right = R.Left + h1 - 1;
            else if (t == grh_LeftCenter || t == grh_RightCenter) R.Bottom = R.Top + w1 - 1;
            else if (double(h1) / std::max(1, w1) > ratio) {
                const int32_t w2 = Round(h1 / ratio);
                if (left) R.Left = R.Right - w2 + 1;
                else R.Right = R.Left + w2 - 1;
            } else {
                const int32_t h2 = Round(w1 * ratio);
                if (top) R.Top = R.Bottom - h2 + 1;
                else R.Bottom = R.Top + h2 - 1;
            }
        }
        const int32_t m = 4 * HandleSize();
        // This also catches an edge dragged past its opposite, where the width is zero or
        // negative. With a handle size of 5 the limit is 20 pixels.
        if (W(R) < m) {
            if (t == grh_TopRight || t == grh_RightCenter || t == grh_BottomRight) R.Right = old.Left + m;
            else R.Left = old.Right - m;
        }
        if (H(R) < m) {
            if (t == grh_BottomRight || t == grh_BottomCenter || t == grh_BottomLeft) R.Bottom = old.Top + m;
            else R.Top = old.Bottom - m;
        }
    }
    FOuterRect = R;
    FinishBox();
}

// Steps down a diagonal and wraps width and height separately. With a spacer of 10 and a plot 400
// wide the modulus is 380, so item 40 lands at 400 % 380 = 20. Move_Annot does the placing, so the
// box needs its size beforehand and no drag settings may be left over.
void TGraphAnnot::Offset_Annot(int32_t NumItems)
{
    const TIntRect P = ParentRect();
    const int32_t s = FGraph ? FGraph->Get_Spacer() : 10;
    const int32_t wP = std::max(1, W(P) - 2 * s), hP = std::max(1, H(P) - 2 * s);
    const int64_t n = int64_t(NumItems) * s;
    const int32_t dx = std::max<int32_t>(s, int32_t(n % wP)), dy = std::max<int32_t>(s, int32_t(n % hP));
    Move_Annot({P.Left + dx, P.Top + dy});
}

// Paints with the box's corner at 0,0, so the caller translates first. The frame follows the text
// and covers whatever reaches the edge.
void TGraphAnnot::PaintBox(QPainter& c, bool aHideSelection)
{
    const int32_t w = W(FOuterRect), h = H(FOuterRect);
    const int32_t fw = FFrameWidth, hs = HandleSize();
    // Inset by half the pen because a stroke is centred on its path: width 4 in a box 100 wide
    // puts the frame at 2 to 97.
    const TIntRect frame{fw / 2, fw / 2, w - (fw / 2 + 1), h - (fw / 2 + 1)};
    const uint32_t bk = FAnnotParam->Get_BkGroundColor(FGraph);
    const bool hasFrame = FAnnotParam->FFrameColorType != gab_Transparent;
    if (!FAnnotParam->IsTransparent()) CanvasFillShape(c, bk, frame, FAnnotParam->FFrameStyleType);
    const int32_t m = std::max(hs, hasFrame ? fw : 0);
    c.save();
    c.setClipRect(QRect(0, 0, w - 1, h - 1));
    const double docH = FDocument.size().height();
    const double room = h - 2 * m - 1;
    double y = m;
    // With h 100 and m 5 the room is 89, so a text 39 high starts at 30 when centred and at 55 at
    // the bottom. For text taller than the room the 0 keeps its beginning visible, and the clip
    // cuts the end.
    if (FAnnotParam->FTextVAlign == gva_Center) y = m + std::max(0.0, (room - docH) / 2);
    else if (FAnnotParam->FTextVAlign == gva_Bottom) y = m + std::max(0.0, room - docH);
    c.translate(m, y);
    FDocument.drawContents(&c);
    c.restore();
    if (hasFrame) {
        const uint32_t fc = FAnnotParam->FFrameColorType == gab_Individual ? FAnnotParam->FFrameColor
                            : FGraph                                     ? FGraph->Get_GridItemColor(ggi_FrameRect)
                                                                         : 0;
        c.setPen(QPen(ColorToQColor(fc), std::max(1, fw), Qt::SolidLine));
        c.setBrush(Qt::NoBrush);
        CanvasFrameShape(c, frame, FAnnotParam->FFrameStyleType);
    }
    if (Get_Selected() && !aHideSelection) {
        const bool onFrame = hasFrame && fw > 2 && FAnnotParam->FFrameStyleType == rst_Rectangle;
        const uint32_t hc = GetContrastColor(onFrame ? FAnnotParam->FFrameColor : bk);
        const TIntRect hr{hs / 2, hs / 2, w - (hs / 2 + 2), h - (hs / 2 + 2)};
        c.save();
        SetPenMode(c, pmNotXor);
        c.setPen(QPen(ColorToQColor(hc), 1));
        c.setBrush(Qt::NoBrush);
        CanvasDrawRectHandles(c, hr, hs, hc, false, false);
        c.drawRect(QRect(QPoint(hr.Left, hr.Top), QPoint(hr.Right, hr.Bottom)));
        c.restore();
    }
}

void TGraphAnnot::RenderCache(bool aHideSelection)
{
    FMetafile = QPicture();
    QPainter c(&FMetafile);
    PaintBox(c, aHideSelection);
    c.end();
}

void TGraphAnnot::Draw_Copy(QPainter& aCanvas, bool aHide)
{
    if (aHide) return;
    aCanvas.save();
    aCanvas.translate(FOuterRect.Left, FOuterRect.Top);
    if (FIsMoving) {
        PaintBox(aCanvas, false); // drawn live while it moves
    } else {
        if (FUpdateMetaFile) RenderCache(false);
        FUpdateMetaFile = false;
        aCanvas.drawPicture(0, 0, FMetafile);
    }
    aCanvas.restore();
}

void TGraphAnnot::Draw_External(QPainter& aCanvas)
{
    aCanvas.save();
    SetPenMode(aCanvas, pmCopy);
    RenderCache(true);
    aCanvas.translate(FOuterRect.Left, FOuterRect.Top);
    aCanvas.drawPicture(0, 0, FMetafile);
    aCanvas.restore();
    // FMetafile now holds a picture without selection handles, so the next Draw_Copy must record
    // its own.
    FUpdateMetaFile = true;
}

// The copy goes through the stream, which leaves out FParentRectSpec; that is set by hand before
// FinishBox measures against it. The caller owns the result, which is null without a graph.
std::unique_ptr<TGraphItemBase> TGraphAnnot::Duplicate()
{
    if (!FGraph) return nullptr;
    const TIntRect P = ParentRect();
    const int32_t dx = P.Right < FOuterRect.Left + 4 ? -4 : 4;
    const int32_t dy = P.Bottom < FOuterRect.Top + 4 ? -4 : 4;
    auto copy = std::make_unique<TGraphAnnot>(FGraph, QString());
    auto S = TWStreamer::Create_Memory();
    StreamWriter(*S);
    S->Reset();
    copy->StreamReader(*S);
    copy->AfterLoad();
    copy->FParentRectSpec = FParentRectSpec;
    copy->FOuterRect = {FOuterRect.Left + dx, FOuterRect.Top + dy, FOuterRect.Right + dx, FOuterRect.Bottom + dy};
    copy->FinishBox();
    Set_Selected(false);
    copy->Set_Selected(true);
    return copy;
}

void TGraphAnnot::GetAsRTF(QByteArray& aRTF) const
{
    TWGraph_Base* graph = FGraph;
    aRTF = RichTextToRTF(FDocument, [graph](const QString& aTag, QByteArray& aOut) {
        int64_t id = 0;
        return IsCurveLinkTag(aTag, id) && SaveCurveLinkItemToRTF(graph, aTag, QRect(0, 0, 40, 8), aOut);
    });
}

// The document is refilled before Update_Annot formats it. FOuterRect stays as it is even though
// FRelSize is replaced; ResizeAnnot applies the new size.
void TGraphAnnot::Set_Param(const TAnnotParamClass& aP)
{
    FAnnotParam->Assign(aP);
    FAnnotParam->RichView_GetRTF(FDocument);
    Update_Annot();
}

// ---------------------------------------------------------------- lists

TGraphAnnot* Get_SelectedOrLastItem(const TList& aList)
{
    for (int32_t i = 0; i < aList.Count(); ++i)
        if (aList.Get<TGraphAnnot>(i)->Get_Selected()) return aList.Get<TGraphAnnot>(i);
    return aList.Count() > 0 ? aList.Get<TGraphAnnot>(aList.Count() - 1) : nullptr;
}

void Add_SelectedItems(const TList& aList, TList& aTarget)
{
    for (int32_t i = 0; i < aList.Count(); ++i)
        if (aList.Get<TGraphAnnot>(i)->Get_Selected()) aTarget.Add(aList.Items(i));
}

bool Get_SelectedItemsRect(const TList& aList, TIntRect& R)
{
    bool any = false;
    for (int32_t i = 0; i < aList.Count(); ++i) {
        const TGraphAnnot* a = aList.Get<TGraphAnnot>(i);
        if (!a->Get_Selected()) continue;
        const TIntRect& o = a->Get_OuterRect();
        // The first selected box replaces R, so its value on entry does not matter; with none
        // selected R stays untouched.
        if (!any) R = o;
        else R = {std::min(R.Left, o.Left), std::min(R.Top, o.Top), std::max(R.Right, o.Right), std::max(R.Bottom, o.Bottom)};
        any = true;
    }
    return any;
}

// Each group keeps its own order: with 2 and 4 selected, 1 2 3 4 becomes 2 4 1 3. The pointers are
// gathered first because Put overwrites slots.
void Sort_SelectedFirst(TList& aList)
{
    if (aList.Count() < 2) return;
    std::vector<TObject*> sel, rest;
    for (int32_t i = 0; i < aList.Count(); ++i)
        (aList.Get<TGraphAnnot>(i)->Get_Selected() ? sel : rest).push_back(aList.Items(i));
    if (sel.empty()) return;
    int32_t k = 0;
    for (TObject* o : sel) aList.Put(k++, o);
    for (TObject* o : rest) aList.Put(k++, o);
}
