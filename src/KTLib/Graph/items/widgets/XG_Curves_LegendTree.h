#pragma once

// The legend tree of a curve graph: one node per curve of both ordinates,
// painted as the curve's legend, optionally with a check box that shows and
// hides the curve. The linked graph asks it which curves are selected and
// focused; the user selects, shows and hides, recolours, duplicates,
// deletes and drags curves from it.

#include "XG_Curves_LegendUtils.h"
#include "XG_Graph_Curves.h"

#include <QTreeWidget>

#include <memory>
#include <vector>

class QMenu;
class TClipCurvesBase;
class TCurveDragObj;
class TWGraph_Base;

/// The tree tells itself that a node's check box changed (lParam: the curve).
constexpr uint32_t WM_LegendCheckChanged = 0x8810;

class TWGTreeview : public QTreeWidget, public TCurveLegendLink
{
public:
    /// No frame, one level of nodes of 20 pixels without indent, several
    /// selected nodes, full-row selection; item hints on.
    explicit TWGTreeview(QWidget* aParent = nullptr);
    ~TWGTreeview() override;

    TWGraph_Curves* Get_Graph() const { return FGraph; }
    /// Links a curve graph (nil: none); anything else is ignored.
    void Set_Graph(TWGraph_Base* aValue);
    bool Get_ShowCheckboxes() const { return FShowCheckboxes; }
    /// Nodes made afterwards have check boxes (checked: the curve is shown).
    void SetShowCheckboxes(bool aValue) { FShowCheckboxes = aValue; }
    void MoveFormToSelLegend(QWidget* aForm);
    QMenu* Get_PopupMenu() const { return FPopupMenu; }
    void Set_PopupMenu(QMenu* aMenu) { FPopupMenu = aMenu; }
    /// The same shape as the legend list's, for forms that use either.
    int32_t Get_Columns() const { return 1; }
    int32_t Get_ItemHeight() const { return 20; }
    bool Get_MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }

    // ------------------------------------------------------------ queries and commands
    bool HasLegends() const { return NumLegends(false) > 0; }
    int32_t NumLegends(bool aIgnoreHidden) const;
    /// The selected nodes that hold a curve.
    int32_t NumSelectedCurves() const;
    TCurveDataGraph* NodeToCurve(const QTreeWidgetItem* aNode) const;
    QTreeWidgetItem* CurveToNode(const TCurveDataGraph* aCD) const;
    bool Get_CurveSelected(const TCurveDataGraph* aCD) const;
    void Set_CurveSelected(TCurveDataGraph* aCD, bool aValue);
    void SetFocusCurve(TCurveDataGraph* aCD);
    void UnSelectAll();
    /// The curve whose sorting index is aIndex (nil: none).
    TCurveDataGraph* Get_Curve(int32_t aIndex) const;
    TCurveDataGraph* GetSelCurve() const;
    TCurveDataGraph* GetSelOrFirstCurve() const;
    void GetSelCurves(std::vector<TCurveDataGraph*>& aList) const;
    void GetSelCurvesToClipList(TClipCurvesBase& aClipList) const;
    void GetSelOrFirstCurves(std::vector<TCurveDataGraph*>& aList) const;
    void GetAllOrSelCurves(std::vector<TCurveDataGraph*>& aList) const;
    void SortOnCDSortingIndex(bool aDo_Lock);
    /// The node of the curve goes.
    void NotifyCurveDestroyed(const TCurveDataGraph* aCD);
    void UpdateLegends();

    // ------------------------------------------------------------ dragging
    TCurveDragObj* StartDragCurves();
    void EndDragCurves();
    TCurveDragObj* Get_CurveDragObj() const { return FCurveDragObj.get(); }

    // ------------------------------------------------------------ item hints
    bool FShowItemHints = true;
    void ShowItemHint(QPoint aPos);
    void HideItemHint() { FHintWnd.Hide(); }
    const TLegendHintWindow& Get_HintWindow() const { return FHintWnd; }

    // TCurveLegendLink
    int32_t Get_NumItems() const override { return topLevelItemCount(); }
    bool Get_Selected(const TCurveDataGraph* aCurve) const override { return Get_CurveSelected(aCurve); }
    void Set_Selected(TCurveDataGraph* aCurve, bool aValue) override { Set_CurveSelected(aCurve, aValue); }
    void SelectAll(bool aValue) override;
    TCurveDataGraph* Get_FocusedCurve() const override { return GetSelCurve(); }
    void Set_FocusedCurve(TCurveDataGraph* aCurve) override { SetFocusCurve(aCurve); }
    void Redraw() override { UpdateLegends(); }
    void SortBySortingIndex() override { SortOnCDSortingIndex(true); }
    void CurveDestroyed(const TCurveDataGraph* aCurve) override { NotifyCurveDestroyed(aCurve); }
    void GraphDestroyed() override;

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void startDrag(Qt::DropActions aActions) override;

private:
    void AddNodes(const std::vector<TCurveDataGraph*>& aCurves);
    void GetAllCurves(std::vector<TCurveDataGraph*>& aList) const;
    void CheckChanged(QTreeWidgetItem* aNode);

    TWGraph_Curves* FGraph = nullptr;
    std::unique_ptr<TCurveDragObj> FCurveDragObj;
    TLegendHintWindow FHintWnd;
    QMenu* FPopupMenu = nullptr;
    bool FShowCheckboxes = false;
    bool FNoMouseUpAction = false;
    bool FFilling = false;
};
