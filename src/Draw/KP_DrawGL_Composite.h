#pragma once

// The draw elements of the systems made of other systems: the combination
// array and the two cluster kinds (a main line array with a left and a right
// array, and a cluster of one to three sub columns). They place nothing
// themselves and own none of their members' elements (the member systems
// do): they give the members their pick name, so that the view picks,
// selects, moves and labels the composite as one system, answer the view's
// queries from their members and draw them.
//
// What the combination asks of its system is TKPDrawCombiArraySystemQuery.

#include "HW_Utils.h"
#include "KP_DrawGL_Element.h"
#include "KP_Utils.h"

#include <cstdint>
#include <vector>

class TKPDrawGL_LynArray;
class TKPDrawGL_LynArray_Subs;
class TKPSimBaseItem;

/// What the combination element reads of its system (implemented by the
/// combination systems).
class TKPDrawCombiArraySystemQuery
{
public:
    virtual ~TKPDrawCombiArraySystemQuery();
    virtual TKPCombiSeriesTypes Get_CombiType() const = 0;
};

class TKPDrawGL_CombiArray : public TKPDrawElement
{
public:
    TKPDrawGL_CombiArray(TObject* aHostingBaseItem, TKPCombiSeriesTypes aCombiSeriesType);

    /// Empties the list; each member system is set up (not loading) and its
    /// element taken with the combination's pick name. A host that is not a
    /// combination system raises EInvalidCast.
    void Setup_eTq_HP(const std::vector<TKPSimBaseItem*>& aSpeakers);
    void Setup_VP(TKPVPFCombiConfigTypes aConfigType_VPF, TKPVPSCombiConfigTypes aConfigType_VPS,
                  const std::vector<TKPSimBaseItem*>& aSpeakers);
    /// Member aIndex (from 1) of the kind; false and nil when there is none.
    bool Get_CombiDrawElement(TCombiSpeakerTypes aCombiSpeakerType, int32_t aIndex, TKPDrawElement*& aElement) const;
    int32_t Get_NumMembers() const { return int32_t(FDrawSpeakers.size()); }
    TKPDrawElement* Get_Member(int32_t aIndex) const;

    void Clear() override;
    /// The first HF member's (stacked) or LF member's (flown) top point; the origin without one.
    T3Vector Get_TopPoint() const override;
    double Get_MaxDistance() const override;
    double Get_MaxDistance_Horiz() const override;
    double Get_MaxDistance_Vert() const override;
    T3Vector Get_CenterPoint() const override;
    void Get_LaserRay(TRayRec& aRay) const override;
    void Setup_LaserPoints(const TLineRec& aLine) override;
    bool Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const override;
    void Draw_SideView(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                       const T2Vector& aNorm, const TIntRect& aGR) const override;
    /// The first HF member; nil without one.
    TKPDrawElement* Get_MainDrawElement() override;
    void Set_IsSelected(bool aValue) override;
    void GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, TKPDrawViewTypes aDrawViewType,
                bool aSimple, bool aPick) const override;
    void DXFDraw(QStringList& aSL) const override;
    bool MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool aAlsoForDetails) const override;

private:
    TKPDrawElement* MainMember() const;
    void Take_Members(const std::vector<TKPSimBaseItem*>& aSpeakers);

    std::vector<TKPDrawElement*> FDrawSpeakers;   ///< not owned
    TKPCombiSeriesTypes FCombiSeriesType = cst_Unknown;
    TKPVPFCombiConfigTypes FConfigType_VPF = vpcf_K;
    TKPVPSCombiConfigTypes FConfigType_VPS = vpcs_2GVK;
};

class TKPDrawGL_LynCluster_QRT : public TKPDrawElement
{
public:
    /// Each element must be a line array (else EInvalidCast); each takes the
    /// cluster's pick name.
    TKPDrawGL_LynCluster_QRT(TObject* aHostingBaseItem, TKPDrawElement* aDraw_ArrayMain,
                             TKPDrawElement* aDraw_ArrayLeft, TKPDrawElement* aDraw_ArrayRight);

    void Setup(TQRTClusterHangSet aClusterHangSet) { FClusterHangSet = aClusterHangSet; }
    TQRTClusterHangSet Get_ClusterHangSet() const { return FClusterHangSet; }
    void Clear() override;
    T3Vector Get_TopPoint() const override;
    double Get_MaxDistance() const override;
    double Get_MaxDistance_Horiz() const override;
    double Get_MaxDistance_Vert() const override;
    T3Vector Get_CenterPoint() const override;
    void Get_LaserRay(TRayRec& aRay) const override;
    void Setup_LaserPoints(const TLineRec& aLine) override;
    bool Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const override;
    void Maximize_SideView(TMinMaxRec& aRange_X, TMinMaxRec& aRange_Y) const override;
    void Draw_SideView(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                       const T2Vector& aNorm, const TIntRect& aGR) const override;
    void Draw_SideView_RadLines(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                                const T2Vector& aNorm, const TIntRect& aGR) const override;
    TKPDrawElement* Get_MainDrawElement() override;
    /// One label and the main array's laser segment, then the hung arrays
    /// without their own labels and laser segments.
    void GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, TKPDrawViewTypes aDrawViewType,
                bool aSimple, bool aPick) const override;
    void DXFDraw(QStringList& aSL) const override;
    bool MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool aAlsoForDetails) const override;
    /// The main array's rig angles and modes.
    void Get_RigAngles(TLynRigAngleArr& aRAs, TLynRigModeArr& aRMs) const;

private:
    /// The main array, then the hung side arrays.
    std::vector<TKPDrawGL_LynArray*> Members() const;

    TKPDrawGL_LynArray* FDraw_ArrayMain = nullptr;
    TKPDrawGL_LynArray* FDraw_ArrayLeft = nullptr;
    TKPDrawGL_LynArray* FDraw_ArrayRight = nullptr;
    TQRTClusterHangSet FClusterHangSet;
};

class TKPDrawGL_LynClusterSubs_QRT : public TKPDrawElement
{
public:
    /// Each element must be a sub array (else EInvalidCast); each takes the
    /// cluster's pick name.
    TKPDrawGL_LynClusterSubs_QRT(TObject* aHostingBaseItem, TKPDrawElement* aDraw_SubsMain,
                                 TKPDrawElement* aDraw_SubsSide1, TKPDrawElement* aDraw_SubsSide2);

    void Setup(TQRTClusterSubsTypes aClusterSubsType) { FClusterSubsType = aClusterSubsType; }
    /// 1 to 3 columns in use by the arrangement.
    int32_t Get_NumArrays() const;
    void Clear() override;
    T3Vector Get_TopPoint() const override;
    /// The main column's, or (k - 1) times the first side column's when larger.
    double Get_MaxDistance() const override;
    double Get_MaxDistance_Horiz() const override;
    double Get_MaxDistance_Vert() const override;
    T3Vector Get_CenterPoint() const override;
    void Get_LaserRay(TRayRec& aRay) const override;
    bool Get_RadVectorsVert(T3Vector& aP0T, T3Vector& aP0B, T3Vector& aNVT, T3Vector& aNVB) const override;
    void Maximize_SideView(TMinMaxRec& aRange_X, TMinMaxRec& aRange_Y) const override;
    void Draw_SideView(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                       const T2Vector& aNorm, const TIntRect& aGR) const override;
    void Draw_SideView_RadLines(QPainter& aCanvas, const TMinMaxRec& aRange_X, const TMinMaxRec& aRange_Y,
                                const T2Vector& aNorm, const TIntRect& aGR) const override;
    TKPDrawElement* Get_MainDrawElement() override;
    /// One label, then every column in use with its own laser segment.
    void GlDraw(TGLDrawList& aList, uint32_t aGLFontList, TKPShowSet aShowSet, TKPDrawViewTypes aDrawViewType,
                bool aSimple, bool aPick) const override;
    void DXFDraw(QStringList& aSL) const override;
    bool MouseMoveAllowed(TKPDrawViewTypes aDrawViewType, bool aAlsoForDetails) const override;

private:
    std::vector<TKPDrawGL_LynArray_Subs*> Members() const;

    TKPDrawGL_LynArray_Subs* FDraw_SubsMain = nullptr;
    TKPDrawGL_LynArray_Subs* FDraw_SubsSide1 = nullptr;
    TKPDrawGL_LynArray_Subs* FDraw_SubsSide2 = nullptr;
    TQRTClusterSubsTypes FClusterSubsType = qrtsr_FR;
};
