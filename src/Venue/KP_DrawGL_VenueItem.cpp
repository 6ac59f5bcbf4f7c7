/*
 * Draws one venue plane and lets the mouse pick, hover over and drag its corners. The plane object
 * supplies geometry and map values, while pick names, pixel positions and the selected and hover
 * flags live here. Setup reads the plane and discards the old corner objects; DrawVertices makes
 * new ones on first use. For a drag, Set_PixelPos first places the corners on the screen, then a
 * click offset is stored, and Calc_RealPos_Vertex turns the moved pixel position back into plane
 * coordinates.
 */
#include "KP_DrawGL_VenueItem.h"

#include "KP_Common.h"
#include "KP_DrawGL_Utils.h"
#include "KP_VenueItemBase.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Math2.h"
#include "W_OpenGL.h"
#include "W_Strings.h"

#include <cmath>

namespace {

void SetOutlineStyle(TGLDrawList& aList, bool aSelected)
{
    const TKPGLLineStyle s = GLOutlineStyle(aSelected);
    aList.LineWidth(s.Width);
    aList.Color(s.Color, 1);
}

// Sixteen corners in steps of 22.5 degrees; i = 4 gives (x, y + r). The start point is not
// repeated, so aType has to be a primitive that closes itself, such as a polygon or a line loop.
void Circle2D(TGLDrawList& aList, TGLPrimitiveTypes aType, double x, double y, double z, double r)
{
    aList.Begin(aType);
    for (int i = 0; i < 16; ++i) {
        const double a = 2 * WConst::Pi * i / 16;
        aList.Vertex(x + r * std::cos(a), y + r * std::sin(a), z);
    }
    aList.End();
}

} // namespace

// ================================================================ drawn vertex

TKPDrawGL_VenueItemVertex::TKPDrawGL_VenueItemVertex(TKPDrawGL_VenueItem* aOwner, int32_t aVertexIndex,
                                                     const TTriRec& aTri)
    : FDrawVenueItem(aOwner), FTri(aTri), FVertexIndex(aVertexIndex), FPickname(NextPickName(PickNameBase_Vertex))
{
}

// The disc lies at height 0 whatever the corner's own z is, and its radius follows the size of the
// pick triangle. The name is loaded ahead of the geometry because OpenGL accepts no name change
// between begin and end.
void TKPDrawGL_VenueItemVertex::GLDraw_PickDisc(TGLDrawList& aList) const
{
    aList.LoadName(FPickname);
    aList.PolygonMode(glf_FrontAndBack, glm_Fill);
    Circle2D(aList, glp_Polygon, FTri.P1.x, FTri.P1.y, 0, 0.5 * MeanEdgeTri(FTri));
}

// A selected corner gets a larger point and a label with its coordinates. Labels count from 1, so
// vertex index 0 reads as 1.
void TKPDrawGL_VenueItemVertex::GLDraw_PointAndLabel(TGLDrawList& aList, uint32_t aGLFontList) const
{
    aList.LoadName(FPickname);
    aList.PointSize(FIsSelected ? 17 : 12);
    aList.Begin(glp_Points);
    aList.Vertex(FTri.P1);
    aList.End();
    aList.Color(GLColorVec({0, 0, 0}), 1);
    // The text starts 15 % of the mean edge length beside the point, so the gap grows with the
    // plane.
    const T3Vector anchor = Add3Vector(FTri.P1, {0.15 * MeanEdgeTri(FTri), 0, 0});
    const QString text =
        FIsSelected ? Format(ResStr(VenueStr::SVertexLabelSel),
                             {FVertexIndex + 1, LengthToStr(FTri.P1.x, true), LengthToStr(FTri.P1.y, true),
                              LengthToStr(FTri.P1.z, true)})
                    : Format(ResStr(VenueStr::SVertexLabel), {FVertexIndex + 1});
    aList.Text(anchor, aGLFontList, text);
}

// ================================================================ the element

TKPDrawGL_VenueItem::TKPDrawGL_VenueItem(TKPVenueItemBase* aVenueItem)
    : TKPDrawElement(aVenueItem), FVenueItem(aVenueItem)
{
}

TKPDrawGL_VenueItem::~TKPDrawGL_VenueItem() = default;

void TKPDrawGL_VenueItem::Setup()
{
    // The drawn vertices are made when first asked for: most planes of an
    // imported model never have their vertices drawn, picked or dragged.
    FDrawVertexList.reset();
    // Clearing the flag makes the next DrawVertices call build the list again. Corner selection,
    // hover flags and pick names are lost with the old objects.
    FDrawVerticesMade = false;
    T3Vector centre, normal;
    FVenueItem->Get_CenterPointAndNormalOfLargestTri(centre, normal);
    FNormal = normal;
    // Half a unit along the normal keeps the text off the surface.
    FPos_Text = Add3Vector(centre, Scale3Vector(normal, 0.5));
}

void TKPDrawGL_VenueItem::Clear()
{
    TKPDrawElement::Clear();
    FDrawVertexList.reset();
    FDrawVerticesMade = true; // empty until the next Setup
}

// The position in this list equals the vertex index of the plane. Get_SelectedVertexParams and
// Calc_RealPos_Vertex rely on that, which is why the loop stops at the first vertex without a pick
// triangle instead of skipping it.
const TObjListOf<TKPDrawGL_VenueItemVertex>& TKPDrawGL_VenueItem::DrawVertices() const
{
    if (!FDrawVerticesMade) {
        // Set before the loop, so a plane that yields no corners is not asked again on later
        // calls.
        FDrawVerticesMade = true;
        auto* self = const_cast<TKPDrawGL_VenueItem*>(this);
        for (int32_t i = 0; i < FVenueItem->NumOrgVertices(); ++i) {
            TTriRec t;
            // only vertices that have a pick triangle are drawn
            if (!FVenueItem->Get_PickVertex(i, t)) break;
            if (!FDrawVertexList) FDrawVertexList = std::make_unique<TObjListOf<TKPDrawGL_VenueItemVertex>>();
            FDrawVertexList->AddNew(self, i, t);
        }
    }
    // The function returns a reference, so the empty case needs a list that outlives the call.
    static const TObjListOf<TKPDrawGL_VenueItemVertex> none;
    return FDrawVertexList ? *FDrawVertexList : none;
}

bool TKPDrawGL_VenueItem::IsPolygone() const { return FVenueItem->Get_VenueItemType() == vit_Polygon; }

// Deselecting the plane also drops the selection of its corners; selecting it leaves them as they
// are.
void TKPDrawGL_VenueItem::Set_IsSelected(bool aValue)
{
    TKPDrawElement::Set_IsSelected(aValue);
    if (!aValue)
        for (int32_t i = 0; i < DrawVertices().Count(); ++i) DrawVertices().Get(i)->FIsSelected = false;
}

// Corners are tried before the plane itself, and a corner hit ends the search without asking the
// base class.
bool TKPDrawGL_VenueItem::Set_SelectedOnPickname(uint32_t aPickname, bool aCheckSubElements)
{
    if (aCheckSubElements && Set_SelectedVertexOnPickname(aPickname)) {
        FDoSelect = 1;
        return true;
    }
    return TKPDrawElement::Set_SelectedOnPickname(aPickname, aCheckSubElements);
}

// Corner names count only while the plane is selected.
bool TKPDrawGL_VenueItem::HasSelectedPickname(uint32_t aPickname) const
{
    if (TKPDrawElement::HasSelectedPickname(aPickname)) return true;
    if (!Get_IsSelected()) return false;
    for (int32_t i = 0; i < DrawVertices().Count(); ++i)
        if (DrawVertices().Get(i)->FPickname == aPickname) return true;
    return false;
}

double TKPDrawGL_VenueItem::Get_MaxDistance() const { return FVenueItem->Get_MaxDistance(); }
double TKPDrawGL_VenueItem::Get_MaxDistance_Horiz() const { return FVenueItem->Get_MaxDistance_Horiz(); }
double TKPDrawGL_VenueItem::Get_MaxDistance_Vert() const { return FVenueItem->Get_MaxDistance_Vert(); }
T3Vector TKPDrawGL_VenueItem::Get_CenterPoint() const { return FVenueItem->Get_CenterPoint(); }
T3Vector TKPDrawGL_VenueItem::Get_TopPoint() const { return FVenueItem->Get_TopPoint(); }

T2Vector TKPDrawGL_VenueItem::Set_PixelPos(TKPSketchPlaneTypes aPlaneType, QPoint aViewCenter,
                                           const T2Vector& aShiftCoord, const T2Vector& aNorm)
{
    const T2Vector r = TKPDrawElement::Set_PixelPos(aPlaneType, aViewCenter, aShiftCoord, aNorm);
    for (int32_t i = 0; i < DrawVertices().Count(); ++i) {
        TKPDrawGL_VenueItemVertex* v = DrawVertices().Get(i);
        const T3Vector& p = v->FTri.P1;
        // Pixel y grows downwards, hence the minus. With the view centre at (400,300), shift
        // (10,5) and 20 pixels per unit, a corner at (15,8) lands at (500,240).
        v->FPixPos = {aViewCenter.x() + (p.x - aShiftCoord.x) * aNorm.x,
                      aViewCenter.y() - (p.y - aShiftCoord.y) * aNorm.y};
    }
    return r;
}

int32_t TKPDrawGL_VenueItem::Get_ValueOnPos(const T3Vector& aCoord, double& aValue, QString& aStr) const
{
    const TVenueContours& mesh = FVenueItem->Get_VenueContours();
    if (!mesh.IsValid()) return 0; // a map being calculated is not read
    return mesh.Get_ValueOnPos(aCoord, aValue, aStr);
}

int32_t TKPDrawGL_VenueItem::Get_ValueOnRay(const T3Vector& aOrigin, const T3Vector& aDir, double& aDist,
                                            T3Vector& aHit, double& aValue, QString& aStr) const
{
    if (!FVenueItem->IsEnabled()) return 0;
    const TVenueContours& mesh = FVenueItem->Get_VenueContours();
    if (!mesh.IsValid()) return 0; // a map being calculated is not read
    return mesh.Get_ValueOnRay(aOrigin, aDir, aDist, aHit, aValue, aStr);
}

// Without aAlsoForDetails both move views are allowed for any plane. With it the type decides:
// quads and walls move only as a whole, polygons also by single corners, other types not at all.
bool TKPDrawGL_VenueItem::MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool aAlsoForDetails) const
{
    if (aDrawViewType != dvt_MoveVenue && aDrawViewType != dvt_MoveVertex) return false;
    if (!aAlsoForDetails) return true;
    switch (FVenueItem->Get_VenueItemType()) {
    case vit_Quad:
    case vit_Wall: return aDrawViewType == dvt_MoveVenue;
    case vit_Polygon: return true;
    default: return false;
    }
}

// The simple view draws outlines and picking draws fills; aSimple wins if both are set. In the
// normal view a picture takes precedence over a map, and a map over the plain fill.
void TKPDrawGL_VenueItem::GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, TKPDrawViewTypes,
                                 bool aSimple, bool aPick) const
{
    const TKPVenueItemBase& item = *FVenueItem;
    if (!item.IsEnabled()) return;
    const bool showMap = aShowSet.Contains(kps_Contours) && item.Contours_ValidValues();
    const bool hasPicture = item.Has_Picture();
    const bool selected = Get_IsSelected();
    // Loaded once before any drawing, so that whatever is hit below is reported as this plane.
    aList.LoadName(FPickname);
    if (aSimple || aPick) {
        aList.PolygonMode(glf_FrontAndBack, glm_Line);
        if (aSimple) item.GLDraw_Outlines(aList);
        else {
            aList.PolygonMode(glf_FrontAndBack, glm_Fill);
            item.GLDraw_Fills(aList, selected);
        }
    } else {
        if (hasPicture) {
            SetOutlineStyle(aList, selected);
            item.GLDraw_Picture(aList);
        } else if (showMap) {
            aList.PolygonMode(glf_FrontAndBack, glm_Fill);
            // Shifts the filled map slightly in depth, so that outlines in the same plane do not
            // flicker through it. It is switched off again at once because the state would carry
            // over to later drawing.
            aList.Enable(glc_PolygonOffsetFill);
            SetOutlineStyle(aList, selected);
            item.GLDraw_Contour_Fills(aList);
            aList.Disable(glc_PolygonOffsetFill);
            if (item.Contours_HasImmerivesCount()) {
                item.DrawGL_ImmersiveCountSpeakers(aList, aGLFontList);
                aList.PolygonMode(glf_FrontAndBack, glm_Line);
                SetOutlineStyle(aList, selected);
                item.GLDraw_Outlines(aList);
            }
        } else if (!FDrawOnlyOutline) {
            SetOutlineStyle(aList, selected);
            item.GLDraw_Fills(aList, selected);
        }
        // A selected plane keeps its outline in any case. Otherwise a picture suppresses it, and
        // so does a map, unless the audience offset is in use.
        if (selected || (!hasPicture && (!showMap || item.IsAudienceOffset()))) {
            aList.PolygonMode(glf_FrontAndBack, glm_Line);
            SetOutlineStyle(aList, selected);
            item.GLDraw_Outlines(aList);
        }
        // where the systems' beams cut the plane and what they cover, on an
        // audience plane without a map or a picture
        if (!hasPicture && !showMap && item.IsAudienceActive(false)) {
            if (aShowSet.Contains(kps_Intersections)) {
                aList.PolygonMode(glf_FrontAndBack, glm_Line);
                item.GLDraw_Intersections(aList);
            }
            if (aShowSet.Contains(kps_Coverage)) {
                aList.PolygonMode(glf_FrontAndBack, glm_Fill);
                // the patches of several systems lie in one plane: each is
                // blended over the others instead of hiding them in stripes
                aList.DepthMask(false);
                item.GLDraw_Coverage_Fills(aList);
                item.GLDraw_Shadow_Fills(aList, selected);
                // Depth writing has to come back on, or whatever is drawn afterwards would no
                // longer hide things behind it.
                aList.DepthMask(true);
            }
        }
        if (!hasPicture && !showMap) {
            aList.Color(GLColorVec({0, 0, 0}), 1);
            aList.Text({0, 0, 0}, aGLFontList, ResStr(VenueStr::SOriginMark));
        }
    }
    if (!aSimple) item.GLDraw_Annotations(aList, aShowSet.Contains(kps_Labels_Venue), FPos_Text, aGLFontList);
}

// Picking offers the discs of all corners, even when the plane is not selected; the visible points
// and labels appear only on a selected plane.
void TKPDrawGL_VenueItem::GLDraw_Vertices(TGLDrawList& aList, uint32_t aGLFontList, bool aIsPickingMode) const
{
    if (!FVenueItem->IsEnabled()) return;
    aList.Color(GLColorVec({0, 0, 0}), 1);
    if (aIsPickingMode) {
        aList.LineWidth(2);
        for (int32_t i = 0; i < DrawVertices().Count(); ++i) DrawVertices().Get(i)->GLDraw_PickDisc(aList);
    } else if (Get_IsSelected()) {
        for (int32_t i = 0; i < DrawVertices().Count(); ++i)
            DrawVertices().Get(i)->GLDraw_PointAndLabel(aList, aGLFontList);
    }
}

// Draws the dragged corner with the lines to both neighbours, in pixel positions rather than plane
// coordinates. y is negated because the stored pixel y grows downwards: 240 is drawn at -240.
void TKPDrawGL_VenueItem::GLDraw_MovingVertex(TGLDrawList& aList) const
{
    TKPDrawGL_VenueItemVertex *prev, *sel, *next;
    Get_SelectedVertexNeighbours(prev, sel, next);
    if (!sel) return;
    aList.LineWidth(1);
    aList.Color(GLColorVec({0, 0, 0}), 1);
    aList.Begin(glp_LineStrip);
    for (const TKPDrawGL_VenueItemVertex* v : {prev, sel, next}) aList.Vertex(v->FPixPos.x, -v->FPixPos.y, 0);
    aList.End();
    Circle2D(aList, glp_LineLoop, sel->FPixPos.x, -sel->FPixPos.y, 0, 8);
}

void TKPDrawGL_VenueItem::GLDraw_Hovering(TGLDrawList& aList) const
{
    const TKPDrawGL_VenueItemVertex* v = Get_HoverVertex();
    if (!v) return;
    for (int i = 1; i <= 5; ++i) {
        aList.LineWidth(1);
        // Rings of radius 17 to 21 fade outwards with opacities 0.8, 0.6, 0.4, 0.2 and 0. The
        // divisor must stay a real number, since integer division would give full opacity for the
        // first four.
        aList.Color(GLGreyVec(0.2), 1 - i / 5.0);
        Circle2D(aList, glp_LineLoop, v->FPixPos.x, -v->FPixPos.y, 0, 16 + i);
    }
}

bool TKPDrawGL_VenueItem::Get_DrawLast() const { return !FVenueItem->Has_Picture(); }

void TKPDrawGL_VenueItem::Reset_IsMouseHover()
{
    TKPDrawElement::Reset_IsMouseHover();
    for (int32_t i = 0; i < DrawVertices().Count(); ++i) DrawVertices().Get(i)->FIsMouseHover = false;
}

bool TKPDrawGL_VenueItem::Set_IsMouseHover(uint32_t aPickname)
{
    if (TKPDrawElement::Set_IsMouseHover(aPickname)) return true;
    bool any = false;
    // The loop runs to the end even after a match, so the corner hovered before loses its flag.
    for (int32_t i = 0; i < DrawVertices().Count(); ++i) {
        TKPDrawGL_VenueItemVertex* v = DrawVertices().Get(i);
        v->FIsMouseHover = v->FPickname == aPickname;
        any = any || v->FIsMouseHover;
    }
    return any;
}

bool TKPDrawGL_VenueItem::HasMouseHover() const { return TKPDrawElement::HasMouseHover() || Get_HoverVertex(); }

bool TKPDrawGL_VenueItem::Set_SelectedVertexOnPickname(uint32_t aPickname)
{
    for (int32_t i = 0; i < DrawVertices().Count(); ++i) {
        TKPDrawGL_VenueItemVertex* v = DrawVertices().Get(i);
        v->FIsSelected = v->FPickname == aPickname;
        if (v->FIsSelected) return true;
    }
    return false;
}

TKPDrawGL_VenueItemVertex* TKPDrawGL_VenueItem::Get_SelectedVertex() const
{
    for (int32_t i = 0; i < DrawVertices().Count(); ++i)
        if (DrawVertices().Get(i)->FIsSelected) return DrawVertices().Get(i);
    return nullptr;
}

// Reports the first selected corner; without one both outputs stay untouched.
bool TKPDrawGL_VenueItem::Get_SelectedVertexParams(int32_t& aVertexIndex, T3Vector& aCoord) const
{
    for (int32_t i = 0; i < DrawVertices().Count(); ++i)
        if (DrawVertices().Get(i)->FIsSelected) {
            aVertexIndex = i;
            aCoord = DrawVertices().Get(i)->Get_VertexCoord();
            return true;
        }
    return false;
}

// The corners form a closed ring: of four, corner 0 has neighbours 3 and 1, and corner 3 has 2 and
// 0. All three results are null when nothing is selected.
void TKPDrawGL_VenueItem::Get_SelectedVertexNeighbours(TKPDrawGL_VenueItemVertex*& aPrev,
                                                       TKPDrawGL_VenueItemVertex*& aSel,
                                                       TKPDrawGL_VenueItemVertex*& aNext) const
{
    aPrev = aSel = aNext = nullptr;
    const int32_t n = DrawVertices().Count();
    for (int32_t i = 0; i < n; ++i)
        if (DrawVertices().Get(i)->FIsSelected) {
            aSel = DrawVertices().Get(i);
            aPrev = DrawVertices().Get(i == 0 ? n - 1 : i - 1);
            aNext = DrawVertices().Get(i + 1 == n ? 0 : i + 1);
            return;
        }
}

TKPDrawGL_VenueItemVertex* TKPDrawGL_VenueItem::Get_HoverVertex() const
{
    for (int32_t i = 0; i < DrawVertices().Count(); ++i)
        if (DrawVertices().Get(i)->FIsMouseHover) return DrawVertices().Get(i);
    return nullptr;
}

// Stores how far from the corner the click landed, so that the corner does not jump to the pointer
// when the drag begins. A click at (505,243) on a corner at (500,240) gives (5,3). The pixel
// positions must be current, so Set_PixelPos has to run first.
bool TKPDrawGL_VenueItem::Set_SelectedVertexClickOffset(const T2Vector& aPixPos)
{
    if (!Get_IsSelected()) return false;
    bool any = false;
    for (int32_t i = 0; i < DrawVertices().Count(); ++i) {
        TKPDrawGL_VenueItemVertex* v = DrawVertices().Get(i);
        if (!v->FIsSelected) continue;
        v->FClickOffset = Sub2Vector(aPixPos, v->FPixPos);
        any = true;
    }
    return any;
}

// Same offset, but without requiring the plane to be selected and without reporting a result.
void TKPDrawGL_VenueItem::Set_ClickOffset_SelectedVertex(const T2Vector& aPixPos)
{
    for (int32_t i = 0; i < DrawVertices().Count(); ++i) {
        TKPDrawGL_VenueItemVertex* v = DrawVertices().Get(i);
        if (v->FIsSelected) v->FClickOffset = Sub2Vector(aPixPos, v->FPixPos);
    }
}

void TKPDrawGL_VenueItem::Set_PixPos_SelectedVertex(const T2Vector& aPixPos)
{
    // With the offset (5,3), a pointer at (525,263) puts the corner at (520,260).
    if (TKPDrawGL_VenueItemVertex* v = Get_SelectedVertex()) v->FPixPos = Sub2Vector(aPixPos, v->FClickOffset);
}

// Inverts the mapping of Set_PixelPos. With the same view values, a corner dragged to pixel
// (520,260) gives (16,7). Only the pixel position is stored here; the new coordinate is returned,
// and the corner's own triangle stays unchanged. aVertexIndex must be a valid position in the
// list.
T3Vector TKPDrawGL_VenueItem::Calc_RealPos_Vertex(int32_t aVertexIndex, const T2Vector& aPixPos, QPoint aViewCenter,
                                                  const T2Vector& aShiftCoord, const T2Vector& aNorm)
{
    TKPDrawGL_VenueItemVertex* v = DrawVertices().Get(aVertexIndex);
    v->FPixPos = Sub2Vector(aPixPos, v->FClickOffset);
    T3Vector p = v->Get_VertexCoord();
    // A scale of 0 cannot be inverted, so that axis keeps its old coordinate, as z does in any
    // case.
    if (aNorm.x != 0) p.x = (v->FPixPos.x - aViewCenter.x()) / aNorm.x + aShiftCoord.x;
    if (aNorm.y != 0) p.y = (aViewCenter.y() - v->FPixPos.y) / aNorm.y + aShiftCoord.y;
    return p;
}
