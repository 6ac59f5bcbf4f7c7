/*
 * Holds what a "Speaker" page shares with its sibling pages: delayed edits, a side-view column,
 * and the cell editors of the rig-angle grid. A changed field is remembered in FChangeSender and
 * waits on Timer_Edit; the timeout, leaving the field, a change of another field or closing the
 * window brings it to the page's own Apply_Edit. Make_SideViewColumn creates the controls that the
 * level bar, the streaming and the printing methods dereference, so it has to run before them.
 * FIsInternal silences timer and signal handlers while code sets the controls. The grid delegate
 * holds no array data and passes choices on through the callbacks in TLynRigAngleCells.
 */
#include "KP_LynAcouBase_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_Prototype_LynArray.h"
#include "KP_SideView_Contour.h"
#include "KP_SideView_Utils.h"
#include "KP_System_LynSpeaker.h"
#include "Platform/SysUtils.h"
#include "W_ProcsForms.h"
#include "W_ProcsWidgets.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

// ================================================================ the page base

TForm_LynAcouBase::TForm_LynAcouBase(QWidget* aParent) : TForm_HelpBaseT<QWidget>(aParent)
{
    Timer_Edit = new QTimer(this);
    Timer_Edit->setObjectName(QStringLiteral("Timer_Edit"));
    Timer_Edit->setSingleShot(true);
    connect(Timer_Edit, &QTimer::timeout, this, [this] {
        Timer_Edit->stop();
        // A timeout during an internal fill is dropped, but FChangeSender stays set, so a later
        // Apply_PendingEdit still finds the edit.
        if (!FIsInternal) Edit_TimerRanOut();
    });
}

// The layout is installed on the page itself, and a widget takes only one layout, so call this
// once per page and on a page that has none yet.
QSplitter* TForm_LynAcouBase::Make_PageSplitter()
{
    auto* outer = new QHBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter);
    return splitter;
}

// A waiting edit is discarded here, not applied. Whoever needs its value must call
// Apply_PendingEdit before the page is given other data.
void TForm_LynAcouBase::Open_Param(TKPVenue* aVenue)
{
    FVenue = aVenue;
    Timer_Edit->stop();
    FChangeSender = nullptr;
}

void TForm_LynAcouBase::Start_EditTimer(TKTNEdit* aSender, bool aBySpin)
{
    if (FIsInternal) return;
    // a change of the other edit applies the waiting one first
    if (FOneEditAtATime && FChangeSender != nullptr && FChangeSender != aSender) Apply_PendingEdit();
    // With FOneEditAtATime off, an earlier sender is simply overwritten, and only the last changed
    // field reaches Apply_Edit.
    FChangeSender = aSender;
    // Repeating this on every change is harmless: Qt keeps one entry per filter object. The filter
    // is not removed afterwards, which is why eventFilter compares the watched object with
    // FChangeSender.
    aSender->installEventFilter(this);
    Timer_Edit->start(aBySpin ? 500 : 1000);
}

bool TForm_LynAcouBase::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // left for another field, not for another window or a pop-up
    if (IsFieldExit(aEvent) && aWatched == FChangeSender && !FIsInternal)
        WhenFieldLeft(this, window(), [this, left = aWatched] {
            // Checked again because the timer may have applied the edit in the meantime, or
            // another field may be waiting by now. The captured pointer is only compared, not
            // dereferenced.
            if (FChangeSender == left && !FIsInternal) Apply_PendingEdit();
        });
    // The event is passed on, so the field still does its own handling of the exit.
    return TForm_HelpBaseT<QWidget>::eventFilter(aWatched, aEvent);
}

// Returns what Apply_Edit returns, so false means either that nothing was waiting or that the page
// could not take the edit.
bool TForm_LynAcouBase::Apply_PendingEdit(bool aFinal)
{
    Timer_Edit->stop();
    TKTNEdit* sender = FChangeSender;
    // Cleared before Apply_Edit runs: if that call moves the focus or comes back here, the same
    // edit is not applied a second time.
    FChangeSender = nullptr;
    if (sender == nullptr) return false;
    return Apply_Edit(sender, aFinal);
}

bool TForm_LynAcouBase::CanClose_Edits()
{
    // Reset first, so that only a refusal during this call counts. The result of Apply_PendingEdit
    // is no use here, since it is also false when no edit was waiting; a page reports a refusal by
    // setting this flag in its Apply_Edit.
    FEntryRefused = false;
    Apply_PendingEdit();
    return !FEntryRefused;
}

void TForm_LynAcouBase::Calc_Cuts(const TKPDrawElement* aRadiator, TKPDrawGL_ArrayBase* aDraw)
{
    // Both lists are emptied before the checks, so each early return leaves no cuts rather than
    // those of an earlier state.
    FCutList.Clear();
    FCuts.Clear();
    if (aRadiator == nullptr || aDraw == nullptr || FVenue == nullptr) return;
    // Done before the radiator is asked for its vectors, so the beams are reset even when it has
    // none and no cuts follow.
    aDraw->Reset_RadBeamParams();
    T3Vector P0T, P0B, NVT, NVB;
    if (!aRadiator->Get_RadVectorsVert(P0T, P0B, NVT, NVB)) return;
    Make_SideViewCuts(*FVenue, aDraw, P0T, P0B, NVT, NVB, FCuts, FCutList);
}

TLynSideViewColumn TForm_LynAcouBase::Make_SideViewColumn(QSplitter* aSplitter, const TLynSideViewColumnStyle& aStyle,
                                                          std::function<TKPSystemBase*()> aSystem)
{
    QGroupBox* frame = nullptr;
    QWidget* pane = nullptr;
    // With PlotInFrame, pane and frame are the same widget and share one layout; otherwise frame
    // stays nil until the group is made inside the plain pane below. The later test "frame !=
    // pane" relies on this.
    if (aStyle.PlotInFrame)
        pane = frame = new QGroupBox(ResStr(EditorsWidgetsStr::SSideViewHeading), aSplitter);
    else
        pane = new QWidget(aSplitter);
    auto* column = new QVBoxLayout(pane);
    QVBoxLayout* side = column;
    if (frame == nullptr) {
        column->setContentsMargins(0, 0, 0, 0);
        frame = new QGroupBox(ResStr(EditorsWidgetsStr::SSideViewHeading), pane);
        side = new QVBoxLayout(frame);
    }
    // aSystem is passed on unmoved here because Make_LevelBar still needs it; it is moved only at
    // that last use. This call also has to precede LynLevelPlot, which takes *FPoints.
    const TLynSideViewParts view = LynSideViewParts(this, frame, side, aStyle.SideViewHeight, aSystem, &FCutList);
    FSideView = view.SideView;
    FSideViewWindow = view.Window;
    FPoints = view.Points;
    FPoints->Set_RangeMenuText(aStyle.RangeMenuText);
    FPoints->Set_IsForSubBase(aStyle.ForSubs);
    Check_ShowContour = view.ShowContour;
    if (frame != pane) column->addWidget(frame, 1);
    const TLynLevelPlot level = LynLevelPlot(pane, QStringLiteral("Panel_PressurePlot"), 140, *FPoints);
    FGraph_SP = level.Graph;
    level.Layout->addLayout(level.Plots, aStyle.PlotsStretch);
    Make_LevelBar(level, aStyle.ForSubs, std::move(aSystem));
    column->addWidget(level.Panel, 1);
    return {pane, level};
}

void TForm_LynAcouBase::Place_Panes(QSplitter* aSplitter, QWidget* aDesign, QWidget* aViews, int aDesignWidth,
                                    int aViewsWidth)
{
    // QSplitter moves a widget it already holds to the end, so adding design and then views gives
    // indexes 0 and 1 even if the views pane was created in the splitter first. The stretch
    // factors and sizes below depend on that order.
    aSplitter->addWidget(aDesign);
    aSplitter->addWidget(aViews);
    aSplitter->setStretchFactor(0, 2);
    aSplitter->setStretchFactor(1, 3);
    aSplitter->setSizes({aDesignWidth, aViewsWidth});
}

void TForm_LynAcouBase::Make_LevelBar(const TLynLevelPlot& aPlot, bool aForSubs,
                                      std::function<TKPSystemBase*()> aSystem)
{
    Combo_SPType = LynSPTypeCombo(aPlot.Panel, aForSubs);
    if (!aForSubs) {
        // findData gives -1 when the quantity is not in the list; the first entry is taken then.
        Combo_SPType->setCurrentIndex(std::max(Combo_SPType->findData(int(sp_SPL)), 0));
        Check_FreezeCalc = new QCheckBox(ResStr(EditorsWidgetsStr::SFreezeCalculations), aPlot.Panel);
        Check_FreezeCalc->setObjectName(QStringLiteral("Check_FreezeCalc"));
    }
    auto* bar = new QHBoxLayout;
    bar->addWidget(Combo_SPType);
    bar->addStretch(1);
    if (Check_FreezeCalc != nullptr) bar->addWidget(Check_FreezeCalc);
    aPlot.Layout->addLayout(bar);
    // The sub variant has no freeze box, so leaving here also keeps the connect below from being
    // given a nil sender.
    if (aForSubs) return;
    connect(Check_FreezeCalc, &QCheckBox::toggled, this, [this](bool aFrozen) {
        // Thawing restarts the timer even with no edit waiting. Edit_TimerRanOut then runs, and a
        // page that overrides it can catch up on recalculations; the base version does nothing
        // without a waiting edit.
        if (!aFrozen && !FIsInternal) Timer_Edit->start(1000);
    });
    // Connected after the first index was set above, so that choice does not start a calculation.
    // The system is fetched through aSystem at each change, and nil is allowed: the handler then
    // does nothing.
    connect(Combo_SPType, &QComboBox::currentIndexChanged, this, [this, aSystem](int) {
        const TKPSystemBase* system = aSystem();
        if (FIsInternal || system == nullptr) return;
        const auto type = static_cast<TLynSPTypes>(Combo_SPType->currentData().toInt());
        // The side view gets the new quantity before its contour is recalculated at the end.
        FSideView->Set_SPType(type);
        Calc_SideViewLevelCurves(*system, type, &FCutList, *FGraph_SP);
        FSideView->Calc_SPContour(false);
    });
}

void TForm_LynAcouBase::StreamWriter_SideView(TWStreamer& S)
{
    StreamWriter_SideViewBlock(S, *FSideView, *FGraph_SP, *FPoints);
}

void TForm_LynAcouBase::StreamReader_SideView(TWStreamer& S, TLynSPTypes aLevel)
{
    // The block is read into a local value first; the controls are touched only after that.
    TLynStoredSideView stored = StreamReader_SideViewBlock(S, aLevel);
    // A stored quantity this page's list does not offer is skipped, and the current one stays.
    if (const int i = Combo_SPType->findData(int(stored.Level)); i >= 0) {
        FSideView->Set_SPType(stored.Level);
        // The old flag is put back instead of false, because the reader may run inside a wider
        // internal fill. While it is set, the combo's handler stays silent and no curves are
        // calculated.
        const bool keep = FIsInternal;
        FIsInternal = true;
        Combo_SPType->setCurrentIndex(i);
        FIsInternal = keep;
    }
    FSideView->Set_yLin_xLin(stored.yLin_xLin);
    FPoints->Apply_Points(std::move(stored.Points), stored.ShowPoints);
}

void TForm_LynAcouBase::Print_SideView(const TIntRect& aGraphRect, int32_t aVoff, QPainter& aCanvas)
{
    PrintSideViewWithPoints(*FSideView, *FPoints, aGraphRect, aVoff, aCanvas);
}

void TForm_LynAcouBase::Print_SideViewSP(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                                         int32_t aLineHeight, QPainter& aCanvas)
{
    PrintLevelGraph(*FGraph_SP, aGraphRect, aLegRect, aVoff, aLineHeight, aCanvas);
}

void TForm_LynAcouBase::Print_SideViewSPPoint(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                                              int32_t aLineHeight, QPainter& aCanvas)
{
    FPoints->Print_SideViewSPPoint(aGraphRect, aLegRect, aVoff, aLineHeight, aCanvas);
}

TKTNEdit* LynQuantityEdit(QWidget* aOwner, const char* aName, int aMinWidth, int aMaxWidth)
{
    auto* e = new TKTNEdit(aOwner);
    e->setObjectName(QLatin1String(aName));
    e->SetAA_IsInteger(true);
    // SetQuantityRanges later changes only the lower limit, so this 1000 remains the upper one.
    e->Set_Range(0, 1000);
    e->SetAA_Decimals(0);
    e->SetAA_SpinLinStep(1);
    e->setMinimumWidth(aMinWidth);
    e->setMaximumWidth(aMaxWidth);
    return e;
}

// A field's minimum is 0 if the other fields add up to more than 0, else 1. Counts 4 and 0 total
// 4: the first field has 4 - 4 = 0 others and gets 1, the second has 4 - 0 = 4 and gets 0. Counts
// 3 and 2 give 0 for both. The limits fit only the counts passed in, so call this again after a
// quantity changes.
void SetQuantityRanges(const std::vector<std::pair<TKTNEdit*, int32_t>>& aFields)
{
    int64_t total = 0;
    for (const auto& f : aFields) total += f.second;
    for (const auto& [edit, count] : aFields) edit->Set_Range(total - count > 0 ? 0 : 1, edit->NumProp().MM.max);
}

// ================================================================ the rig-angle grid's editors

namespace {

/// Where option aIndex (0 or 1) of a radio pair lies in its cell.
QRect LynHorCovOptionRect(const QRect& aCell, int aIndex)
{
    // The second half takes the odd pixel: a cell 61 wide splits into 30 and 31, without a gap.
    // Painting and clicking both use this split, so a click hits the option drawn there.
    const int half = aCell.width() / 2;
    return QRect(aCell.left() + aIndex * half, aCell.top(), aIndex == 0 ? half : aCell.width() - half,
                 aCell.height());
}

} // namespace

TLynRigAngleDelegate::TLynRigAngleDelegate(QWidget* aPage, TLynRigAngleCells aCells)
    : QStyledItemDelegate(aPage), FPage(aPage), FCells(std::move(aCells))
{
}

bool TLynRigAngleDelegate::IsRadioPair(const QModelIndex& aIndex) const
{
    // Only a cell with exactly two options is a pair; any other number falls back to the drop-down
    // list. The test against 0 keeps an unset column of -1 from matching an invalid index, whose
    // column is also -1.
    return FCells.HorCovColumn >= 0 && aIndex.column() == FCells.HorCovColumn &&
           aIndex.data(LynHorCovOptionsRole).toStringList().size() == 2;
}

QWidget* TLynRigAngleDelegate::createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption,
                                            const QModelIndex& aIndex) const
{
    if (FCells.HorCovColumn >= 0 && aIndex.column() == FCells.HorCovColumn) {
        const TKPSystemLynSpeaker* cab = FCells.Cabinet(aIndex.row());
        // A nil editor leaves the cell closed, here for a cabinet without selectable coverages or
        // while a calculation runs.
        if (cab == nullptr || !cab->Has_CoverageHorizArr() || IsCalculating) return nullptr;
        auto* combo = new QComboBox(aParent);
        combo->setObjectName(QStringLiteral("Combo_HorCov"));
        QStringList coverages;
        // Only blanks at the end are cut below. One in the middle stays, because the entry's
        // position is what HorCovChosen receives, and removing it would shift the later ones.
        cab->Get_CoverageHorizStrs(&coverages);
        while (!coverages.isEmpty() && coverages.last().isEmpty()) coverages.removeLast();
        combo->addItems(coverages);
        combo->setMaxVisibleItems(16);
        return combo;
    }
    if (aIndex.column() != FCells.AngleColumn) return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
    const TKPSystemLynSpeaker* cab = FCells.Cabinet(aIndex.row());
    if (cab == nullptr) return nullptr;
    if (const TKPProtoLynRig* rig = FCells.Rig(aIndex.row(), *cab)) {
        auto* combo = new QComboBox(aParent);
        QStringList angles;
        rig->Get_Angles_Dialog(angles);
        combo->addItems(angles);
        // With 20 angles, a limit of 16 scrolls and a limit of 0 shows all 20; an empty list still
        // asks for one row.
        combo->setMaxVisibleItems(FCells.MaxVisibleAngles > 0 ? FCells.MaxVisibleAngles
                                                              : std::max<int>(int(angles.size()), 1));
        return combo;
    }
    // the array's own angle is typed; its check names what is wrong
    auto* edit = new QLineEdit(aParent);
    edit->setObjectName(FCells.TypedAngleName);
    return edit;
}

void TLynRigAngleDelegate::setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const
{
    if (auto* combo = qobject_cast<QComboBox*>(aEditor)) {
        // Set before the signal is connected, so showing the present value does not commit it.
        combo->setCurrentText(aIndex.data().toString());
        // a value chosen from the list applies at once
        if (combo->property("AppliesAtOnce").toBool()) return;
        // The view may call this again for an open editor; the property marks the combo as
        // connected, so a choice is not committed twice.
        combo->setProperty("AppliesAtOnce", true);
        // This method is const, but the delegate's signals are not, hence the cast.
        auto* self = const_cast<TLynRigAngleDelegate*>(this);
        QObject::connect(combo, &QComboBox::currentIndexChanged, self, [self, combo](int) {
            Q_EMIT self->commitData(combo);
            Q_EMIT self->closeEditor(combo);
        });
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(aEditor); edit != nullptr && aIndex.column() == FCells.AngleColumn) {
        edit->setText(FCells.TypedAngleText(aIndex));
        edit->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(aEditor, aIndex);
}

// For its own columns the delegate leaves aModel untouched: the choice goes to a callback, and the
// page has to refresh the grid.
void TLynRigAngleDelegate::setModelData(QWidget* aEditor, QAbstractItemModel* aModel,
                                        const QModelIndex& aIndex) const
{
    if (auto* combo = qobject_cast<QComboBox*>(aEditor)) {
        // Choosing the value already shown ends here, so no needless change reaches the page.
        if (combo->currentText().compare(aIndex.data().toString().trimmed(), Qt::CaseInsensitive) == 0) return;
        if (FCells.HorCovColumn >= 0 && aIndex.column() == FCells.HorCovColumn)
            FCells.HorCovChosen(aIndex.row(), combo->currentIndex());
        else
            FCells.AngleChosen(aIndex.row(), combo->currentIndex(), 0);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(aEditor); edit != nullptr && aIndex.column() == FCells.AngleColumn) {
        // The check runs on the raw text before it is converted. A refused text never reaches
        // AngleChosen; its message is tied to FPage and is dropped if the page is destroyed first.
        const QString refusal = FCells.Check_TypedAngle(edit->text());
        if (refusal.isEmpty()) {
            double v = 0;
            TryStrToZahl(edit->text(), v);
            // Index -1 tells the page to use the typed value; a choice from the rig's list passes
            // its index and an angle of 0 instead.
            FCells.AngleChosen(aIndex.row(), -1, v);
        } else {
            // not while the editor closes
            QTimer::singleShot(0, FPage, [refusal] { MsgDlgError(refusal); });
        }
        return;
    }
    QStyledItemDelegate::setModelData(aEditor, aModel, aIndex);
}

void TLynRigAngleDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
                                 const QModelIndex& aIndex) const
{
    if (!IsRadioPair(aIndex)) {
        QStyledItemDelegate::paint(aPainter, aOption, aIndex);
        return;
    }
    const QStringList options = aIndex.data(LynHorCovOptionsRole).toStringList();
    // the cell as the view draws it, without its text, then the pair
    QStyleOptionViewItem o(aOption);
    // This fills in the cell's text from the model, so the text has to be cleared after it, not
    // before; otherwise it would show beneath the radio pair.
    initStyleOption(&o, aIndex);
    o.text.clear();
    const QWidget* w = aOption.widget;
    QStyle* style = w != nullptr ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, aPainter, w);
    const int selected = aIndex.data(LynHorCovSelectedRole).toInt();
    const int size = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
    for (int k = 0; k < 2; ++k) {
        // For a cell at x 100, 80 wide, with a 16 pixel indicator, the second option starts at 100
        // + 40 + 2 = 142 and its text at 142 + 16 + 2 = 160.
        const QRect r = LynHorCovOptionRect(aOption.rect, k).adjusted(2, 0, 0, 0);
        QStyleOptionButton b;
        b.rect = QRect(r.left(), r.center().y() - size / 2, size, size);
        b.state = QStyle::State_Enabled | (k == selected ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &b, aPainter, w);
        aPainter->save();
        // The text is drawn by hand, so the selected row's colour must be picked here; save and
        // restore keep the pen from leaking into other cells.
        aPainter->setPen(o.palette.color((o.state & QStyle::State_Selected) != 0 ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
        aPainter->drawText(r.adjusted(size + 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, options[k]);
        aPainter->restore();
    }
}

bool TLynRigAngleDelegate::editorEvent(QEvent* aEvent, QAbstractItemModel* aModel,
                                       const QStyleOptionViewItem& aOption, const QModelIndex& aIndex)
{
    if (IsRadioPair(aIndex)) {
        if (aEvent->type() == QEvent::MouseButtonRelease) {
            const auto* e = static_cast<QMouseEvent*>(aEvent);
            // A release outside the left half counts as the second option. The callback also runs
            // when that option is already the chosen one.
            const int k = LynHorCovOptionRect(aOption.rect, 0).contains(e->position().toPoint()) ? 0 : 1;
            FCells.HorCovRadioClick(aIndex.row(), k);
            return true;
        }
        // Swallowed so that a double click does not make the view open the drop-down editor over
        // the radio pair.
        if (aEvent->type() == QEvent::MouseButtonDblClick) return true;
    }
    return QStyledItemDelegate::editorEvent(aEvent, aModel, aOption, aIndex);
}
