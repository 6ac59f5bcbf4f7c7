#pragma once

// A text box on a graph: rich text with an optional background and frame,
// anchored to the graph's plot rectangle by relative position and size so
// that it follows the graph when the graph is resized. The text is a
// QTextDocument; the box is painted from a cached picture that is rendered
// again when the text, the selection or the box changes.

#include "XG_Annot_Param.h"
#include "XG_GraphItemBase.h"

#include <QPicture>
#include <QTextDocument>

#include <memory>

class TGraphAnnot : public TGraphItemBase
{
public:
    TGraphAnnot(TWGraph_Base* aGraph, const QString& aDefaultText);
    ~TGraphAnnot() override;

    TAnnotTypes Get_AnnotType() const { return FAnnotType; }
    const TIntRect& Get_OuterRect() const { return FOuterRect; }
    void Set_OuterRect(const TIntRect& aRect) { FOuterRect = aRect; }
    const T2Vector& Get_RelPos() const { return FRelPos; }
    void Set_RelPos(const T2Vector& aPos) { FRelPos = aPos; }
    const T2DimRec& Get_RelSize() const { return FAnnotParam->FRelSize; }
    /// Limited to [0.05, 0.95]; the box follows.
    void Set_RelSize(const T2DimRec& aValue);
    TAnnotParamClass& AnnotParam() { return *FAnnotParam; }
    const QTextDocument& Document() const { return FDocument; }
    TRectHandleTypes Get_SelHandle() const { return FSelHandle; }
    TGraphMoveTypes Get_MoveType() const { return FMoveType; }

    void Set_Selected(bool aValue) override;
    /// Block version 2: relative position, parameters, 4 reserved bytes.
    void StreamWriter(TWStreamer& S) const override;
    void StreamReader(TWStreamer& S) override;
    /// The text into the document, curve links to absent curves dropped.
    void AfterLoad() override;
    /// A selected copy 4 pixels beside it; this one is deselected.
    std::unique_ptr<TGraphItemBase> Duplicate() override;
    TGraphSet SuitableFor() const override { return TGraphSet{gt_Cartesian, gt_Polar, gt_Contour}; }
    /// Hit test on the handle rectangle; sets the handle.
    bool CheckForClick(QPoint aMousePos) override;
    QString GetAsText() const override { return FAnnotParam->FText; }

    void Update_Annot();
    /// The box from the relative values after the graph changed size.
    void ResizeAnnot();
    /// Width and height of the box counting both edges.
    QPoint Get_Size(bool UpdateCalcs);
    bool IsInRect(const TIntRect& R) const;
    /// The Qt cursor shape for the handle.
    int32_t Get_CursorId() const;
    void SetClickOffset(QPoint aMousePos, bool SingleAnnotSelected);
    void StartMoving();
    void ResetMoving();
    /// Moves or stretches the box to the mouse (snapped to 4 pixels).
    void Move_Annot(QPoint aMousePos);
    /// A new annotation's place on a diagonal staircase.
    void Offset_Annot(int32_t NumItems);
    /// Screen painting with selection handles (nothing when aHide).
    void Draw_Copy(QPainter& aCanvas, bool aHide);
    /// The box on another painter, without selection handles.
    void Draw_External(QPainter& aCanvas);
    /// The document as RTF (curve links as pictures of their legend line).
    void GetAsRTF(QByteArray& aRTF) const;
    void Set_Param(const TAnnotParamClass& aP);
    void Get_Param(TAnnotParamClass& aP) const { aP.Assign(*FAnnotParam); }
    void Set_ParentRectSpec(const TIntRect& aValue) { FParentRectSpec = aValue; }

private:
    TIntRect ParentRect() const;
    TWHRec SizeBase() const;
    TIntRect Bounds() const;
    int32_t HandleSize() const;
    /// Steps 3 to 6 of a resize: keep visible, relative values, update.
    void FinishBox();
    void CorrectShape(TIntRect& R) const;
    void RenderCache(bool aHideSelection);
    void PaintBox(QPainter& aCanvas, bool aHideSelection);

    TAnnotTypes FAnnotType = at_TextBox;
    T2Vector FRelPos{};
    QPoint FClickOffset;
    int32_t FFrameWidth = 1;
    TIntRect FOuterRect;
    TRectHandleTypes FSelHandle = grh_Outside;
    TGraphMoveTypes FMoveType = gmt_Move;
    bool FIsMoving = false;
    std::unique_ptr<TAnnotParamClass> FAnnotParam;
    QTextDocument FDocument;
    QPicture FMetafile;
    bool FUpdateMetaFile = true;
    TIntRect FParentRectSpec;
};

/// The first selected annotation, else the last; nil for an empty list.
TGraphAnnot* Get_SelectedOrLastItem(const TList& aList);
void Add_SelectedItems(const TList& aList, TList& aTarget);
/// The union of the selected boxes; false when none is selected.
bool Get_SelectedItemsRect(const TList& aList, TIntRect& R);
/// Selected annotations first.
void Sort_SelectedFirst(TList& aList);
