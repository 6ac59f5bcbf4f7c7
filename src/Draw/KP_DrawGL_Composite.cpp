/*
 * Makes several draw elements behave as one in the view, with three composites built on the same
 * pattern. Each keeps plain pointers to its members and stamps them with its own pick name, so
 * that a hit on a member leads to the composite. Queries are then answered in one of two ways:
 * passed to a single main member, or reduced over the members in use to a largest value or a mean
 * point. The combination has no members until one of its setup calls fills the list, and asks its
 * host on each lookup how the list is arranged. The clusters get their three arrays once, at
 * construction, and their setup only decides which of them count.
 */
#include "KP_DrawGL_Composite.h"

#include "KP_DrawGL_LynArray.h"
#include "KP_DrawGL_SubArray.h"
#include "KP_SimBaseItem.h"
#include "Platform/Exception.h"
#include "W_Math2.h"
#include "W_OpenGL.h"

#include <algorithm>

namespace {

// Averages the members' center points with equal weight, whatever their size: centers (0,0,2) and
// (4,0,6) give (2,0,4). The pointers are used unchecked, so the callers must pass lists without
// null entries.
template <class T>
T3Vector MeanCenter(const std::vector<T*>& aMembers)
{
    // Returning the origin here keeps the division by the member count below from dividing by
    // zero.
    if (aMembers.empty()) return {};
    T3Vector sum;
    for (const T* m : aMembers) sum = Add3Vector(sum, m->Get_CenterPoint());
    return Scale3Vector(sum, 1.0 / double(aMembers.size()));
}

// Gives the largest value aF yields over the members. The search starts at 0, so an empty list
// gives 0 and negative values cannot win.
template <class T, class F>
double Largest(const std::vector<T*>& aMembers, F aF)
{
    double m = 0;
    for (const T* e : aMembers) m = std::max(m, aF(*e));
    return m;
}

// Narrows an element to the array class a cluster needs. A null pointer also fails the cast and
// throws, so a cluster that has been constructed holds three non-null members and its methods need
// no null checks.
template <class T>
T* CastMember(TKPDrawElement* aElement)
{
    auto* m = dynamic_cast<T*>(aElement);
    if (m == nullptr) throw EInvalidCast();
    return m;
}

} // namespace

// Defined out of line so that the interface's virtual table can have one home.
TKPDrawCombiArraySystemQuery::~TKPDrawCombiArraySystemQuery() = default;

// ================================================================ TKPDrawGL_CombiArray

TKPDrawGL_CombiArray::TKPDrawGL_CombiArray(TObject* aHostingBaseItem, TKPCombiSeriesTypes aCombiSeriesType)
    : TKPDrawElement(aHostingBaseItem), FCombiSeriesType(aCombiSeriesType)
{
}

// Rebuilds the member list, shared by both setup calls. Null systems and systems without an
// element are skipped and leave no gap: the speakers A, null, B give the positions 0 for A and 1
// for B. Positions in the list therefore need not match those in aSpeakers.
void TKPDrawGL_CombiArray::Take_Members(const std::vector<TKPSimBaseItem*>& aSpeakers)
{
    // Emptied before the host check, so a call that throws leaves no members from an earlier setup
    // behind.
    FDrawSpeakers.clear();
    if (dynamic_cast<TKPDrawCombiArraySystemQuery*>(FHostingBaseItem) == nullptr) throw EInvalidCast();
    for (TKPSimBaseItem* member : aSpeakers) {
        if (member == nullptr) continue;
        // The member is set up before its element is asked for, so the element is taken in its
        // set-up state.
        member->Setup(false);
        if (TKPDrawElement* e = member->Get_DrawElement()) {
            FDrawSpeakers.push_back(e);
            // With the shared name, a hit on this member is found as a hit on the combination.
            e->Assign_Pickname(FPickname);
        }
    }
}

// Leaves the two VP configuration types as they are; only Setup_VP changes them.
void TKPDrawGL_CombiArray::Setup_eTq_HP(const std::vector<TKPSimBaseItem*>& aSpeakers) { Take_Members(aSpeakers); }

// The configuration types are kept because Get_CombiDrawElement needs them at each later lookup to
// work out where a kind of speaker sits in the list.
void TKPDrawGL_CombiArray::Setup_VP(TKPVPFCombiConfigTypes aConfigType_VPF, TKPVPSCombiConfigTypes aConfigType_VPS,
                                    const std::vector<TKPSimBaseItem*>& aSpeakers)
{
    FConfigType_VPF = aConfigType_VPF;
    FConfigType_VPS = aConfigType_VPS;
    Take_Members(aSpeakers);
}

// Translates a speaker kind and its number into a position in FDrawSpeakers. The combination type
// and the stacked state are read from the host at each call, so the answer follows the host, while
// the VP types are those of the last Setup_VP.
bool TKPDrawGL_CombiArray::Get_CombiDrawElement(TCombiSpeakerTypes aCombiSpeakerType, int32_t aIndex,
                                                TKPDrawElement*& aElement) const
{
    aElement = nullptr;
    const auto* sys = dynamic_cast<const TKPDrawCombiArraySystemQuery*>(FHostingBaseItem);
    if (sys == nullptr) return false;
    int32_t index = aIndex;
    const int32_t idx = CombiArraySpeakerIndex(sys->Get_CombiType(), aCombiSpeakerType, FConfigType_VPF,
                                               FConfigType_VPS, IsStacked(), Get_NumMembers(), index);
    // Covers both a negative result and a position beyond the members actually taken, for instance
    // when some were skipped in Take_Members. aElement is still null then.
    if (idx < 0 || idx >= Get_NumMembers()) return false;
    aElement = FDrawSpeakers[size_t(idx)];
    return true;
}

// Counts from 0 in list order, unlike Get_CombiDrawElement, which counts from 1 within a kind. An
// index out of range gives null.
TKPDrawElement* TKPDrawGL_CombiArray::Get_Member(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < Get_NumMembers() ? FDrawSpeakers[size_t(aIndex)] : nullptr;
}

// Finds the member that speaks for the whole combination in the laser, coverage and main element
// queries. The result of the lookup can be ignored because a failed one leaves e null, and callers
// must test for that.
TKPDrawElement* TKPDrawGL_CombiArray::MainMember() const
{
    TKPDrawElement* e = nullptr;
    Get_CombiDrawElement(cst_HF, 1, e);
    return e;
}

// Only the pointers are dropped; the elements belong to the member systems and live on.
void TKPDrawGL_CombiArray::Clear() { FDrawSpeakers.clear(); }

T3Vector TKPDrawGL_CombiArray::Get_TopPoint() const
{
    TKPDrawElement* e = nullptr;
    // The lookup kind depends on the mounting, so the label, which is placed from this point,
    // moves to another member when the host changes between stacked and flown.
    if (Get_CombiDrawElement(IsStacked() ? cst_HF : cst_LF, 1, e)) return e->Get_TopPoint();
    return {};
}

double TKPDrawGL_CombiArray::Get_MaxDistance() const
{
    // The largest single member counts, not the sum over the members.
    return Largest(FDrawSpeakers, [](const TKPDrawElement& e) { return e.Get_MaxDistance(); });
}

double TKPDrawGL_CombiArray::Get_MaxDistance_Horiz() const
{
    return Largest(FDrawSpeakers, [](const TKPDrawElement& e) { return e.Get_MaxDistance_Horiz(); });
}

double TKPDrawGL_CombiArray::Get_MaxDistance_Vert() const
{
    return Largest(FDrawSpeakers, [](const TKPDrawElement& e) { return e.Get_MaxDistance_Vert(); });
}

T3Vector TKPDrawGL_CombiArray::Get_CenterPoint() const { return MeanCenter(FDrawSpeakers); }

void TKPDrawGL_CombiArray::Get_LaserRay(TRayRec& aRay) const
{
    // The base call resets the ray first, so the caller gets a defined ray even when there is no
    // main member to fill it.
    TKPDrawElement::Get_LaserRay(aRay);
    if (const TKPDrawElement* m = MainMember()) m->Get_LaserRay(aRay);
}

void TKPDrawGL_CombiArray::Setup_LaserPoints(const TLineRec& aLine)
{
    if (TKPDrawElement* m = MainMember()) m->Setup_LaserPoints(aLine);
}

bool TKPDrawGL_CombiArray::Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const
{
    // The base call zeroes the four vectors and returns false, which is the answer when there is
    // no main member. Otherwise the member overwrites all of it.
    const bool res = TKPDrawElement::Get_RadVectorsVert(aP0T, aP0B, aNVT, aNVB);
    if (const TKPDrawElement* m = MainMember()) return m->Get_RadVectorsVert(aP0T, aP0B, aNVT, aNVB);
    return res;
}

void TKPDrawGL_CombiArray::Draw_SideView(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                                         const T2Vector& aNorm, const TIntRect& aGR) const
{
    TKPDrawElement::Draw_SideView(aCanvas, aRange_X, aRange_Y, aNorm, aGR);
    // Every member appears in the side view here, whereas the two clusters below draw only their
    // main array.
    for (const TKPDrawElement* e : FDrawSpeakers) e->Draw_SideView(aCanvas, aRange_X, aRange_Y, aNorm, aGR);
}

TKPDrawElement* TKPDrawGL_CombiArray::Get_MainDrawElement() { return MainMember(); }

// The base call passes the state to the combination's own host and drops its pending mark; the
// loop then does the same for the members, so that they do not stay highlighted on their own.
void TKPDrawGL_CombiArray::Set_IsSelected(bool aValue)
{
    TKPDrawElement::Set_IsSelected(aValue);
    for (TKPDrawElement* e : FDrawSpeakers) e->Set_IsSelected(aValue);
}

void TKPDrawGL_CombiArray::GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                                  TKPDrawViewTypes aDrawViewType, bool aSimple, bool aPick) const
{
    // Loaded before anything is drawn, so that what follows carries the combination's name in
    // picking. The members were given the same name in Take_Members.
    aList.LoadName(FPickname);
    for (const TKPDrawElement* e : FDrawSpeakers) e->GlDraw(aList, aGLFontList, aShowSet, aDrawViewType, aSimple, aPick);
    if (!Get_IsSystemMute() && aShowSet.Contains(kps_LaserBeams)) GLDraw_LaserPoint(aList);
    if (aShowSet.Contains(kps_Labels_Speaker)) GLDraw_Label(aList, aGLFontList);
}

void TKPDrawGL_CombiArray::DXFDraw(QStringList& aSL) const
{
    for (const TKPDrawElement* e : FDrawSpeakers) e->DXFDraw(aSL);
}

// Besides dragging, this decides whether DrawElements_ApplyPendingSelection turns a pick into a
// selection, so a picked combination becomes selected only in the move speaker view.
bool TKPDrawGL_CombiArray::MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool) const
{
    return aDrawViewType == dvt_MoveSpeaker;
}

// ================================================================ TKPDrawGL_LynCluster_QRT

TKPDrawGL_LynCluster_QRT::TKPDrawGL_LynCluster_QRT(TObject* aHostingBaseItem, TKPDrawElement* aDraw_ArrayMain,
                                                   TKPDrawElement* aDraw_ArrayLeft, TKPDrawElement* aDraw_ArrayRight)
    : TKPDrawElement(aHostingBaseItem), FDraw_ArrayMain(CastMember<TKPDrawGL_LynArray>(aDraw_ArrayMain)),
      FDraw_ArrayLeft(CastMember<TKPDrawGL_LynArray>(aDraw_ArrayLeft)),
      FDraw_ArrayRight(CastMember<TKPDrawGL_LynArray>(aDraw_ArrayRight)), FClusterHangSet{qrth_Main}
{
    // All three arrays get the name, hung or not, so a later Setup that hangs another side needs
    // no renaming.
    for (TKPDrawElement* e : {static_cast<TKPDrawElement*>(FDraw_ArrayMain), static_cast<TKPDrawElement*>(FDraw_ArrayLeft),
                              static_cast<TKPDrawElement*>(FDraw_ArrayRight)})
        e->Assign_Pickname(FPickname);
}

// Lists the arrays that count at present; sizes, center and drawing all go through it. The main
// array is included without looking at the set, so the list is never empty: a set of main and
// right gives main, right.
std::vector<TKPDrawGL_LynArray*> TKPDrawGL_LynCluster_QRT::Members() const
{
    std::vector<TKPDrawGL_LynArray*> m{FDraw_ArrayMain};
    if (FClusterHangSet.Contains(qrth_Left)) m.push_back(FDraw_ArrayLeft);
    if (FClusterHangSet.Contains(qrth_Right)) m.push_back(FDraw_ArrayRight);
    return m;
}

// Clears the side arrays even when they are not hung, so that hanging one later does not bring
// back old content.
void TKPDrawGL_LynCluster_QRT::Clear()
{
    FDraw_ArrayMain->Clear();
    FDraw_ArrayLeft->Clear();
    FDraw_ArrayRight->Clear();
}

T3Vector TKPDrawGL_LynCluster_QRT::Get_TopPoint() const { return FDraw_ArrayMain->Get_TopPoint(); }

double TKPDrawGL_LynCluster_QRT::Get_MaxDistance() const
{
    // The temporary list lives until the call to Largest ends, so the loop inside it is valid.
    return Largest(Members(), [](const TKPDrawGL_LynArray& e) { return e.Get_MaxDistance(); });
}

double TKPDrawGL_LynCluster_QRT::Get_MaxDistance_Horiz() const
{
    return Largest(Members(), [](const TKPDrawGL_LynArray& e) { return e.Get_MaxDistance_Horiz(); });
}

double TKPDrawGL_LynCluster_QRT::Get_MaxDistance_Vert() const
{
    return Largest(Members(), [](const TKPDrawGL_LynArray& e) { return e.Get_MaxDistance_Vert(); });
}

// The mean runs over the hung arrays only, so the center shifts when a side array is hung or taken
// down.
T3Vector TKPDrawGL_LynCluster_QRT::Get_CenterPoint() const { return MeanCenter(Members()); }

void TKPDrawGL_LynCluster_QRT::Get_LaserRay(TRayRec& aRay) const
{
    TKPDrawElement::Get_LaserRay(aRay);
    FDraw_ArrayMain->Get_LaserRay(aRay);
}

// The points go to the main array because GlDraw draws that array's segment, not one of the
// cluster itself.
void TKPDrawGL_LynCluster_QRT::Setup_LaserPoints(const TLineRec& aLine) { FDraw_ArrayMain->Setup_LaserPoints(aLine); }

bool TKPDrawGL_LynCluster_QRT::Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT,
                                                  T3Vector& aNVB) const
{
    return FDraw_ArrayMain->Get_RadVectorsVert(aP0T, aP0B, aNVT, aNVB);
}

// The range is extended by the main array alone, matching Draw_SideView, which draws nothing else
// of the cluster.
void TKPDrawGL_LynCluster_QRT::Maximize_SideView(TMinMaxRec& aRange_X, TMinMaxRec& aRange_Y) const
{
    FDraw_ArrayMain->Maximize_SideView(aRange_X, aRange_Y);
}

void TKPDrawGL_LynCluster_QRT::Draw_SideView(QPainter& aCanvas, const TMinMaxRec& aRange_X,
                                             const TMinMaxRec& aRange_Y, const T2Vector& aNorm,
                                             const TIntRect& aGR) const
{
    FDraw_ArrayMain->Draw_SideView(aCanvas, aRange_X, aRange_Y, aNorm, aGR);
}

void TKPDrawGL_LynCluster_QRT::Draw_SideView_RadLines(QPainter& aCanvas, const TMinMaxRec& aRange_X,
                                                      const TMinMaxRec& aRange_Y, const T2Vector& aNorm,
                                                      const TIntRect& aGR) const
{
    FDraw_ArrayMain->Draw_SideView_RadLines(aCanvas, aRange_X, aRange_Y, aNorm, aGR);
}

TKPDrawElement* TKPDrawGL_LynCluster_QRT::Get_MainDrawElement() { return FDraw_ArrayMain; }

void TKPDrawGL_LynCluster_QRT::GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                                      TKPDrawViewTypes aDrawViewType, bool aSimple, bool aPick) const
{
    aList.LoadName(FPickname);
    if (aShowSet.Contains(kps_Labels_Speaker)) GLDraw_Label(aList, aGLFontList);
    // Muting is judged by the cluster's host, and the segment is drawn from here once because the
    // flag is taken out for the members below.
    if (!Get_IsSystemMute() && aShowSet.Contains(kps_LaserBeams)) FDraw_ArrayMain->GLDraw_LaserPoint(aList);
    // A reduced copy of the show set goes to the arrays; with the full set, each hung array would
    // be asked for a label and a laser segment of its own as well.
    TKPShowSet members = aShowSet;
    members.Exclude(kps_Labels_Speaker);
    members.Exclude(kps_LaserBeams);
    for (const TKPDrawGL_LynArray* a : Members()) a->GlDraw(aList, aGLFontList, members, aDrawViewType, aSimple, aPick);
}

void TKPDrawGL_LynCluster_QRT::DXFDraw(QStringList& aSL) const
{
    for (const TKPDrawGL_LynArray* a : Members()) a->DXFDraw(aSL);
}

bool TKPDrawGL_LynCluster_QRT::MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool) const
{
    return aDrawViewType == dvt_MoveSpeaker;
}

void TKPDrawGL_LynCluster_QRT::Get_RigAngles(TLynRigAngleArr& aRAs, TLynRigModeArr& aRMs) const
{
    FDraw_ArrayMain->Get_RigAngles_QRT(aRAs, aRMs);
}

// ================================================================ TKPDrawGL_LynClusterSubs_QRT

TKPDrawGL_LynClusterSubs_QRT::TKPDrawGL_LynClusterSubs_QRT(TObject* aHostingBaseItem, TKPDrawElement* aDraw_SubsMain,
                                                           TKPDrawElement* aDraw_SubsSide1,
                                                           TKPDrawElement* aDraw_SubsSide2)
    : TKPDrawElement(aHostingBaseItem), FDraw_SubsMain(CastMember<TKPDrawGL_LynArray_Subs>(aDraw_SubsMain)),
      FDraw_SubsSide1(CastMember<TKPDrawGL_LynArray_Subs>(aDraw_SubsSide1)),
      FDraw_SubsSide2(CastMember<TKPDrawGL_LynArray_Subs>(aDraw_SubsSide2))
{
    // As in the other cluster, unused columns are named too, so that Setup can change the
    // arrangement without touching the names.
    for (TKPDrawElement* e : {static_cast<TKPDrawElement*>(FDraw_SubsMain), static_cast<TKPDrawElement*>(FDraw_SubsSide1),
                              static_cast<TKPDrawElement*>(FDraw_SubsSide2)})
        e->Assign_Pickname(FPickname);
}

int32_t TKPDrawGL_LynClusterSubs_QRT::Get_NumArrays() const { return QRTSubsConfig_NumArrays(FClusterSubsType); }

// Lists the columns in use, in a fixed order: a count of 1 gives the main column, 2 adds the first
// side column and 3 adds the second.
std::vector<TKPDrawGL_LynArray_Subs*> TKPDrawGL_LynClusterSubs_QRT::Members() const
{
    const int32_t k = Get_NumArrays();
    std::vector<TKPDrawGL_LynArray_Subs*> m{FDraw_SubsMain};
    if (k >= 2) m.push_back(FDraw_SubsSide1);
    if (k == 3) m.push_back(FDraw_SubsSide2);
    return m;
}

// Covers all three columns, whatever the arrangement uses at the moment.
void TKPDrawGL_LynClusterSubs_QRT::Clear()
{
    FDraw_SubsMain->Clear();
    FDraw_SubsSide1->Clear();
    FDraw_SubsSide2->Clear();
}

T3Vector TKPDrawGL_LynClusterSubs_QRT::Get_TopPoint() const { return FDraw_SubsMain->Get_TopPoint(); }

// The first side column stands for all side columns, and the second is not asked. With k = 3, a
// main distance of 4 and a side distance of 2.5, the result is max(4, 2 * 2.5) = 5; with k = 2 it
// is max(4, 2.5) = 4.
double TKPDrawGL_LynClusterSubs_QRT::Get_MaxDistance() const
{
    const int32_t k = Get_NumArrays();
    double m = FDraw_SubsMain->Get_MaxDistance();
    if (k >= 2) m = std::max(m, (k - 1) * FDraw_SubsSide1->Get_MaxDistance());
    return m;
}

// Same rule as Get_MaxDistance, applied to the horizontal distances.
double TKPDrawGL_LynClusterSubs_QRT::Get_MaxDistance_Horiz() const
{
    const int32_t k = Get_NumArrays();
    double m = FDraw_SubsMain->Get_MaxDistance_Horiz();
    if (k >= 2) m = std::max(m, (k - 1) * FDraw_SubsSide1->Get_MaxDistance_Horiz());
    return m;
}

// The number of side columns plays no part in the vertical distance, so the main column answers
// alone.
double TKPDrawGL_LynClusterSubs_QRT::Get_MaxDistance_Vert() const { return FDraw_SubsMain->Get_MaxDistance_Vert(); }

T3Vector TKPDrawGL_LynClusterSubs_QRT::Get_CenterPoint() const { return MeanCenter(Members()); }

void TKPDrawGL_LynClusterSubs_QRT::Get_LaserRay(TRayRec& aRay) const
{
    TKPDrawElement::Get_LaserRay(aRay);
    FDraw_SubsMain->Get_LaserRay(aRay);
}

bool TKPDrawGL_LynClusterSubs_QRT::Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT,
                                                      T3Vector& aNVB) const
{
    return FDraw_SubsMain->Get_RadVectorsVert(aP0T, aP0B, aNVT, aNVB);
}

void TKPDrawGL_LynClusterSubs_QRT::Maximize_SideView(TMinMaxRec& aRange_X, TMinMaxRec& aRange_Y) const
{
    FDraw_SubsMain->Maximize_SideView(aRange_X, aRange_Y);
}

void TKPDrawGL_LynClusterSubs_QRT::Draw_SideView(QPainter& aCanvas, const TMinMaxRec& aRange_X,
                                                 const TMinMaxRec& aRange_Y, const T2Vector& aNorm,
                                                 const TIntRect& aGR) const
{
    FDraw_SubsMain->Draw_SideView(aCanvas, aRange_X, aRange_Y, aNorm, aGR);
}

void TKPDrawGL_LynClusterSubs_QRT::Draw_SideView_RadLines(QPainter& aCanvas, const TMinMaxRec& aRange_X,
                                                          const TMinMaxRec& aRange_Y, const T2Vector& aNorm,
                                                          const TIntRect& aGR) const
{
    FDraw_SubsMain->Draw_SideView_RadLines(aCanvas, aRange_X, aRange_Y, aNorm, aGR);
}

TKPDrawElement* TKPDrawGL_LynClusterSubs_QRT::Get_MainDrawElement() { return FDraw_SubsMain; }

void TKPDrawGL_LynClusterSubs_QRT::GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet,
                                          TKPDrawViewTypes aDrawViewType, bool aSimple, bool aPick) const
{
    aList.LoadName(FPickname);
    if (aShowSet.Contains(kps_Labels_Speaker)) GLDraw_Label(aList, aGLFontList);
    // Only the label flag is removed. The laser flag stays in the set, so drawing the segments is
    // left to the columns, unlike in the other cluster.
    TKPShowSet members = aShowSet;
    members.Exclude(kps_Labels_Speaker);
    for (const TKPDrawGL_LynArray_Subs* a : Members())
        a->GlDraw(aList, aGLFontList, members, aDrawViewType, aSimple, aPick);
}

void TKPDrawGL_LynClusterSubs_QRT::DXFDraw(QStringList& aSL) const
{
    for (const TKPDrawGL_LynArray_Subs* a : Members()) a->DXFDraw(aSL);
}

bool TKPDrawGL_LynClusterSubs_QRT::MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool) const
{
    return aDrawViewType == dvt_MoveSpeaker;
}
