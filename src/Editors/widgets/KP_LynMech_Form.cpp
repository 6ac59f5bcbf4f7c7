/*
 * Runs the mechanics page of a line array: the settings kept in the system become an editable
 * two-column grid, a load calculation works on them, and the outcome appears as lists, a picture
 * and a coloured light on the page's tab. Set_Param takes the system, fills the grid model FGrid
 * and ends in Setup_Mech, which picks the calculation, the neutral view or the stacked view. An
 * edit goes from the cell's editor through the delegate to Grid_ComboChange or Grid_ValidateCell,
 * which check it, store it in the system and post one recalculation. FGrid, not the table widget,
 * holds the grid's values, and Show_Grid rebuilds the table from it.
 */
#include "KP_LynMech_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "KP_Utils.h"
#include "W_Files.h"
#include "WI_Edit_Form.h"

#include "Editors_ResStr.h"
#include "KP_LynMech_Calc.h"
#include "KP_Common.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <exception>
#include <functional>

namespace {

// The constructor's style sheet for the settings grid spells out the same grey as #F3F3F3 for the
// line under a row, so a change here has to be made there too.
constexpr uint32_t PanelColor = 0xF3F3F3;

/// Draws a result list's item: its look from the item's code, the text in
/// tab columns.
class TMechListDelegate : public QStyledItemDelegate
{
public:
    using TLook = std::function<THWMechListItemLook(int32_t aCode, int32_t aIndex, int32_t aCount)>;
    TMechListDelegate(QObject* aParent, std::vector<int> aTabStops, TLook aLook)
        : QStyledItemDelegate(aParent), FTabStops(std::move(aTabStops)), FLook(std::move(aLook))
    {
    }

    // Asks FLook for the item's colours, weight and rule, then draws the text in one of two ways:
    // a single part wider than the wrap width is wrapped over the item's height, anything else
    // goes on one line in columns. The wrap test has to stay the same as in sizeHint, which
    // reserves the height for it.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const auto* list = qobject_cast<const QListWidget*>(o.widget);
        const int32_t count = list != nullptr ? list->count() : 0;
        const THWMechListItemLook look = FLook(i.data(Qt::UserRole).toInt(), i.row(), count);
        // The painter is shared with the view's other items, so pen and font are put back by
        // restore on both ways out of this method.
        p->save();
        QColor bk = look.BkColor != clNone ? ColorToQColor(look.BkColor) : o.palette.color(QPalette::Base);
        p->fillRect(o.rect, bk);
        QFont f = o.font;
        f.setBold(look.Bold);
        p->setFont(f);
        p->setPen(look.TextColor != clNone ? ColorToQColor(look.TextColor) : o.palette.color(QPalette::Text));
        const QStringList parts = i.data(Qt::DisplayRole).toString().split(QLatin1Char('\t'));
        const QFontMetrics fm(f);
        const int left = o.rect.left() + 2, right = o.rect.right() - 2;
        const int wrap = WrapWidth(o);
        if (parts.size() == 1 && wrap > 0 && fm.horizontalAdvance(parts[0]) > wrap) {
            // a long line without columns wraps at the list's edge (its height is made for it)
            p->drawText(QRect(left, o.rect.top(), wrap, o.rect.height()),
                        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, parts[0]);
            if (look.Rule) {
                p->setPen(Qt::black);
                p->drawLine(o.rect.left(), o.rect.bottom() - 1, o.rect.right(), o.rect.bottom() - 1);
            }
            p->restore();
            return;
        }
        int x = left;
        for (int k = 0; k < parts.size(); ++k) {
            const int w = fm.horizontalAdvance(parts[k]);
            if (k > 0) {
                // tab stops count average characters; a value that would not
                // fit behind its stop keeps to the right edge, one space on
                const int stop = FTabStops.empty() ? 8 : FTabStops[size_t(std::min<int>(k, int(FTabStops.size())) - 1)];
                // With left 2, right 198, a stop of 46 and an average character of 5 pixels the
                // column would be 2 + 230 = 232. A value 40 wide does not fit there and moves to
                // 198 - 40 = 158. If the text before it, with one space, already reaches 170, it
                // starts at 170 instead, so that columns never overlap.
                int column = left + stop * fm.averageCharWidth();
                if (column + w > right) column = right - w;
                x = std::max(column, x + fm.horizontalAdvance(QLatin1Char(' ')));
            }
            // The rectangle is at least as wide as the text, because drawText clips at its
            // rectangle; a part pushed past the right edge is then reached by scrolling.
            p->drawText(QRect(x, o.rect.top(), std::max(w, right - x), o.rect.height()),
                        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, parts[k]);
            x += w;
        }
        if (look.Rule) {
            p->setPen(Qt::black);
            p->drawLine(o.rect.left(), o.rect.bottom() - 1, o.rect.right(), o.rect.bottom() - 1);
        }
        p->restore();
    }
    // Measures with the same font, weight and wrap test as paint. For columns the width is the sum
    // of the parts with one space each plus 4, the tightest layout paint can fall back to: parts
    // of 60 and 40 with a space of 4 give 4 + 64 + 44 = 112.
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // as wide as the whole line, so that a narrow list scrolls instead of cutting it
        const auto* list = qobject_cast<const QListWidget*>(o.widget);
        const THWMechListItemLook look = FLook(i.data(Qt::UserRole).toInt(), i.row(), list != nullptr ? list->count() : 0);
        QFont f = o.font;
        f.setBold(look.Bold);
        const QFontMetrics fm(f);
        const QStringList parts = i.data(Qt::DisplayRole).toString().split(QLatin1Char('\t'));
        int w = 4;
        for (const QString& part : parts) w += fm.horizontalAdvance(part) + fm.horizontalAdvance(QLatin1Char(' '));
        // a long line without columns wraps instead
        const int wrap = WrapWidth(o);
        if (parts.size() == 1 && wrap > 0 && fm.horizontalAdvance(parts[0]) > wrap) {
            // The very tall rectangle leaves only the width to limit the text, so the result is
            // the full wrapped height. Text 28 pixels high gives an item of 32, and 18 stays the
            // least height.
            const QRect r = fm.boundingRect(QRect(0, 0, wrap, 1 << 16), Qt::TextWordWrap, parts[0]);
            return {wrap, std::max(18, r.height() + 4)};
        }
        return {w, 18};
    }

private:
    /// The width a line without columns wraps at; 0 in a list too narrow to wrap in.
    static int WrapWidth(const QStyleOptionViewItem& o)
    {
        const auto* list = qobject_cast<const QListWidget*>(o.widget);
        const int w = list != nullptr ? list->viewport()->width() - 6 : 0;
        // A viewport of 300 pixels wraps at 294. One of 125 leaves 119, which is below the limit,
        // so 0 is returned and the line stays single and scrolls.
        return w >= 120 ? w : 0;
    }

    // The column positions in average character widths from the item's left edge, for the second
    // part onwards; the first part always starts at the edge.
    std::vector<int> FTabStops;
    TLook FLook;
};

/// The settings grid's cell editors: a drop-down of the row's choices, a
/// spin edit, or plain text, as the page says.
class TMechGridDelegate : public QStyledItemDelegate
{
public:
    explicit TMechGridDelegate(TForm_LynMech* aPage) : QStyledItemDelegate(aPage), FPage(aPage) {}

    // The page decides by row which editor opens, from the settings as they are at that moment, so
    // the same row can get another editor after a different choice.
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        const TLynMechEditor e = FPage->Grid_Editor(i.row());
        switch (e.Kind) {
        case lme_Combo: {
            auto* c = new QComboBox(aParent);
            c->addItems(e.Choices);
            c->setMaxVisibleItems(10);
            // an entry chosen in the dropped list is the cell's new value
            auto* self = const_cast<TMechGridDelegate*>(this);
            // The commit has to come before the close: once the view has closed the editor it no
            // longer knows which cell it belongs to, and the choice would be lost. The const_cast
            // is needed because createEditor is const and the signals are not.
            connect(c, &QComboBox::activated, self, [self, c] {
                Q_EMIT self->commitData(c);
                Q_EMIT self->closeEditor(c);
            });
            return c;
        }
        case lme_Spin: {
            // typed values beyond the range reach the check, which names it
            auto* s = new QSpinBox(aParent);
            // Only the lower bound is enforced while typing. The upper one is left wide open, so
            // that a value that is too large is refused with a message instead of being cut to the
            // limit silently.
            s->setRange(int(e.Min), 9999);
            s->setSingleStep(int(e.Step));
            return s;
        }
        case lme_FloatSpin: {
            auto* s = new QDoubleSpinBox(aParent);
            s->setRange(0, 9999);
            s->setDecimals(1);
            s->setSingleStep(e.Step);
            return s;
        }
        case lme_Text:
            break;
        }
        // Plain text is also the fallback for a kind the switch does not name, so a cell that may
        // be edited gets an editor in any case.
        return new QLineEdit(aParent);
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& i) const override
    {
        const QString text = i.data(Qt::DisplayRole).toString();
        if (auto* c = qobject_cast<QComboBox*>(aEditor)) {
            // A text that is not among the choices gives index -1, and the box then opens with
            // nothing chosen.
            c->setCurrentIndex(c->findText(text));
            // a click on the value drops its list; keys only open the cell
            if (FPage->Get_ClickEdit()) QTimer::singleShot(0, c, [c] { c->showPopup(); });
        } else if (auto* s = qobject_cast<QSpinBox*>(aEditor)) {
            // Text that is no whole number reads as 0, which the spin box moves into its range.
            s->setValue(text.trimmed().toInt());
        } else if (auto* d = qobject_cast<QDoubleSpinBox*>(aEditor)) {
            double v = 0;
            if (TryStrToZahl(text, v)) d->setValue(v);
        } else if (auto* l = qobject_cast<QLineEdit*>(aEditor)) {
            l->setText(text);
        }
    }
    // Leaves the model untouched and hands the text to the page, which writes FGrid and rebuilds
    // the table. The call is posted because the page replaces the very items being edited; row and
    // text are captured by value, since the editor may be gone by then, and the page as context
    // drops the call if it is destroyed first.
    void setModelData(QWidget* aEditor, QAbstractItemModel*, const QModelIndex& i) const override
    {
        const int32_t row = i.row();
        if (auto* c = qobject_cast<QComboBox*>(aEditor)) {
            const QString t = c->currentText();
            QTimer::singleShot(0, FPage, [p = FPage, row, t] { p->Grid_ComboChange(row, t); });
            return;
        }
        QString t;
        if (auto* s = qobject_cast<QSpinBox*>(aEditor)) t = s->cleanText();
        else if (auto* d = qobject_cast<QDoubleSpinBox*>(aEditor)) t = d->cleanText();
        else if (auto* l = qobject_cast<QLineEdit*>(aEditor)) t = l->text();
        // the check may show a message: not while the editor closes
        QTimer::singleShot(0, FPage, [p = FPage, row, t] { p->Grid_ValidateCell(row, t); });
    }

private:
    // The page is also the delegate's parent, so it outlives the delegate and must not be null.
    TForm_LynMech* FPage;
};

// The number stored with each item goes into the user role, where TMechListDelegate picks it up as
// the code that decides the look. Print_Mech and Post_ShowReasons read it from there as well.
void ToChoiceList(QListWidget* aList, const TChoiceItems& aItems)
{
    aList->clear();
    for (int32_t i = 0; i < aItems.Count(); ++i) {
        auto* it = new QListWidgetItem(aItems.Text(i), aList);
        it->setData(Qt::UserRole, aItems.Object(i));
    }
}

// Makes a list for display only, which takes neither selection nor focus. What sets one list apart
// from another is its tab stops and the function that turns code, row and count into a look.
QListWidget* NewList(QWidget* aParent, const char* aName, std::vector<int> aStops, TMechListDelegate::TLook aLook)
{
    auto* l = new QListWidget(aParent);
    l->setObjectName(QLatin1String(aName));
    // A view does not own its delegate, so the list is made the delegate's parent and both go
    // together.
    l->setItemDelegate(new TMechListDelegate(l, std::move(aStops), std::move(aLook)));
    l->setSelectionMode(QAbstractItemView::NoSelection);
    l->setFocusPolicy(Qt::NoFocus);
    // wrapped lines are higher: every item is measured, again after a resize
    l->setUniformItemSizes(false);
    l->setResizeMode(QListView::Adjust);
    // the result lists are long: a compact face keeps labels and values on one line
    QFont f = l->font();
    // A font of 9 points becomes 7.5; one of 8 would become 6.5 and is held at 7.
    f.setPointSizeF(std::max(7.0, f.pointSizeF() - 1.5));
    l->setFont(f);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return l;
}

} // namespace

// Draws the tab's light as a disc: 0 is green, 1 red, 2 grey and 3 orange. Any other index is
// drawn grey, the same as the neutral view.
QIcon MechTrafficLight(int32_t aIndex)
{
    static const QColor colors[4] = {QColor(0, 170, 0), QColor(220, 0, 0), QColor(160, 160, 160), QColor(255, 140, 0)};
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(colors[aIndex < 0 || aIndex > 3 ? 2 : aIndex]);
    p.drawEllipse(1, 1, 12, 12);
    return QIcon(pm);
}

// Builds the three columns, which share the width 4 : 3 : 4, and their connections. No system is
// known yet, so the lists and the grid stay empty until Set_Param; only the settings heading has
// its text from the start.
TForm_LynMech::TForm_LynMech(QWidget* aOwner) : TForm_HelpBaseT<QWidget>(aOwner)
{
    setObjectName(QStringLiteral("Form_LynMech"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SMechanics));
    Set_HelpContext(5211);
    // A child widget paints no background of its own unless this is set, and the palette's window
    // colour below would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorToQColor(PanelColor));
    setPalette(pal);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);

    Panel_Mech_Left = new QWidget(this);
    auto* left = new QVBoxLayout(Panel_Mech_Left);
    left->setContentsMargins(0, 0, 0, 0);
    Listbox_Mech1 = NewList(Panel_Mech_Left, "Listbox_Mech1", {46},
                            [](int32_t c, int32_t, int32_t) { return MechList1ItemLook(c); });
    left->addWidget(Listbox_Mech1);
    row->addWidget(Panel_Mech_Left, 4);

    Panel_Mech_Mid = new QWidget(this);
    auto* mid = new QVBoxLayout(Panel_Mech_Mid);
    mid->setContentsMargins(0, 0, 0, 0);
    // A list of one line that serves as the heading over the grid, so that it is drawn by the same
    // delegate as the result lists. Its fixed height of 22 holds one item of 18.
    Listbox_Settings = NewList(Panel_Mech_Mid, "Listbox_Settings", {46},
                               [](int32_t c, int32_t, int32_t) { return MechList1ItemLook(c); });
    Listbox_Settings->addItem(ResStr(MechPageStr::SSettingsHeading));
    Listbox_Settings->item(0)->setData(Qt::UserRole, 0);
    Listbox_Settings->setFixedHeight(22);
    Listbox_Settings->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mid->addWidget(Listbox_Settings);
    // Without the debug output switched on, or before its file exists, a click on the heading does
    // nothing.
    connect(Listbox_Settings, &QListWidget::itemClicked, this, [this] { Show_DebugFile(); });
    Grid_MechSet = new QTableWidget(0, 2, Panel_Mech_Mid);
    Grid_MechSet->setObjectName(QStringLiteral("Grid_MechSet"));
    Grid_MechSet->horizontalHeader()->hide();
    Grid_MechSet->verticalHeader()->hide();
    Grid_MechSet->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Grid_MechSet->setColumnWidth(0, 130);
    Grid_MechSet->verticalHeader()->setDefaultSectionSize(25);
    Grid_MechSet->setShowGrid(false);
    Grid_MechSet->setStyleSheet(QStringLiteral("QTableWidget::item { border-bottom: 1px solid #F3F3F3; }"));
    Grid_MechSet->setSelectionMode(QAbstractItemView::SingleSelection);
    // a value opens on the first click on it, or by its keys; the grid
    // taking the focus or a current cell opens nothing
    Grid_MechSet->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    Grid_MechSet->setItemDelegateForColumn(1, new TMechGridDelegate(this));
    connect(Grid_MechSet, &QTableWidget::clicked, this, [this](const QModelIndex& aIndex) {
        QTableWidgetItem* item = Grid_MechSet->item(aIndex.row(), 1);
        if (aIndex.column() != 1 || item == nullptr || (item->flags() & Qt::ItemIsEditable) == 0) return;
        // The flag is up only while editItem runs. The delegate fills its editor inside that call
        // and asks Get_ClickEdit whether to drop the list, so an editor opened by a key finds it
        // down and keeps its list closed.
        FClickEdit = true;
        Grid_MechSet->editItem(item);
        FClickEdit = false;
    });
    mid->addWidget(Grid_MechSet, 1);
    // The look comes from the row's position and the number of rows; the item's code is ignored
    // here.
    Listbox_RigAngles = NewList(Panel_Mech_Mid, "Listbox_RigAngles", {10, 22},
                                [](int32_t, int32_t i, int32_t n) { return RigAnglesItemLook(i, n); });
    mid->addWidget(Listbox_RigAngles, 1);
    row->addWidget(Panel_Mech_Mid, 3);

    Panel_Mech_Right = new QWidget(this);
    auto* right = new QVBoxLayout(Panel_Mech_Right);
    right->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Vertical, Panel_Mech_Right);
    split->setObjectName(QStringLiteral("Splitter_MechRight"));
    // Besides the code, the look depends on whether the item is the last one of the list.
    Listbox_Mech2 = NewList(split, "Listbox_Mech2", {45},
                            [](int32_t c, int32_t i, int32_t n) { return MechList2ItemLook(c, i == n - 1); });
    split->addWidget(Listbox_Mech2);
    Panel_MechRightPics = new QWidget(split);
    auto* pics = new QVBoxLayout(Panel_MechRightPics);
    pics->setContentsMargins(0, 0, 0, 0);
    Image_Mech = new QLabel(Panel_MechRightPics);
    Image_Mech->setObjectName(QStringLiteral("Image_Mech"));
    Image_Mech->setAlignment(Qt::AlignCenter);
    pics->addWidget(Image_Mech, 1);
    Label_MechPicInfo = new QLabel(ResStr(MechPageStr::SPicInfo), Panel_MechRightPics);
    Label_MechPicInfo->setAlignment(Qt::AlignRight);
    pics->addWidget(Label_MechPicInfo);
    split->addWidget(Panel_MechRightPics);
    right->addWidget(split);
    row->addWidget(Panel_Mech_Right, 4);

    // Moving to column 1 raises this signal once more, now with c = 1, so the condition also ends
    // the recursion.
    connect(Grid_MechSet, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        // only the values are chosen
        if (c == 0 && r >= 0) Grid_MechSet->setCurrentCell(r, 1);
    });
}

// Returns true only when the file is shown. The window is made on first use, kept as a child of
// the page and given the file anew each time.
bool TForm_LynMech::Show_DebugFile()
{
    if (!OutputMechDebug) return false;
    // where the calculators write it
    const QString file = GetAppDataFolder() + MechDebugFileName();
    if (!QFileInfo::exists(file)) return false;
    if (FForm_Edit == nullptr) FForm_Edit = new TForm_Edit(this, {});
    FForm_Edit->SetParamTextFile(file);
    FForm_Edit->show();
    FForm_Edit->raise();
    return true;
}

// May come after the light was set: the remembered index is applied to the tab now.
void TForm_LynMech::Set_TabSheet(QTabWidget* aPages, int aIndex)
{
    FPages = aPages;
    FTabIndex = aIndex;
    Set_TabImage(FTabImage);
}

// Keeps the index even while no tab is known, so that Set_TabSheet can show it later.
void TForm_LynMech::Set_TabImage(int32_t aIndex)
{
    FTabImage = aIndex;
    if (FPages != nullptr && FTabIndex >= 0) FPages->setTabIcon(FTabIndex, MechTrafficLight(aIndex));
}

// Works on a copy of the system's record, with the mix type taken from the array as it is now; a
// change counts only once it is passed to Set_MechSettings. FLynSystem must be set, which the
// callers check first.
TLynClassicMechRec TForm_LynMech::EditSettings() const
{
    TLynClassicMechRec rec = FLynSystem->Get_MechSettings();
    Set_LynEMixType(FLynSystem->Get_LynE_MixedArrType(), rec);
    return rec;
}

// Keeps the pointer, so the system must not be null and has to outlive its use here. The grid
// model is set up before it is filled, and the calculation starts last, when FGrid and the
// system's record agree.
void TForm_LynMech::Set_Param(TKPSystemBase* aSystem, const QString& aFilePath_MechPics)
{
    FIsInternal = true;
    FLynSystem = aSystem;
    FFilePath_MechPics = aFilePath_MechPics;
    TLynClassicMechRec rec = FLynSystem->Get_MechSettings();
    // A true result means the record was changed to suit the array, and only then is it written
    // back at this point.
    if (Set_LynEMixType(FLynSystem->Get_LynE_MixedArrType(), rec)) FLynSystem->Set_MechSettings(rec);
    SetupLynMechSettingsGrid(FGrid, rec);
    FillLynMechSettingsGrid(FGrid, rec);
    if (FLynSystem->HasMechSupport()) FLynSystem->Set_MechSettings(rec);
    Show_Grid();
    FIsInternal = false;
    Setup_Mech();
}

// Brings the grid's values into the system without calculating. A system without mechanics support
// is left as it is.
void TForm_LynMech::Get_Param()
{
    if (FLynSystem == nullptr || !FLynSystem->HasMechSupport()) return;
    TLynClassicMechRec rec = FLynSystem->Get_MechSettings();
    ReadLynMechSettingsGrid(FGrid, rec);
    FLynSystem->Set_MechSettings(rec);
}

// The page keeps no state of its own: an empty block, so that later versions may add some.
void TForm_LynMech::DialogStreamWriter(TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteEnd();
}

// Must read the same begin and end pair as the writer, or what follows in the stream would be read
// from the wrong place.
void TForm_LynMech::DialogStreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    S.ReadEnd();
}

// Rebuilds the table from FGrid, so text that was typed but not taken into FGrid disappears. The
// editable flags come from Grid_CanEdit, which reads the system's settings; a changed record
// therefore has to be stored in the system before this is called.
void TForm_LynMech::Show_Grid()
{
    // The earlier state is restored at the end rather than cleared, because some callers are
    // inside their own internal section and still need the flag.
    const bool internal = FIsInternal;
    FIsInternal = true;
    Grid_MechSet->setRowCount(FGrid.RowCount());
    for (int32_t r = 0; r < FGrid.RowCount(); ++r) {
        const TLynMechGridRow& g = FGrid.Rows[size_t(r)];
        auto* cap = new QTableWidgetItem(g.Caption);
        // Enabled alone means that a caption can be neither selected nor edited.
        cap->setFlags(Qt::ItemIsEnabled);
        Grid_MechSet->setItem(r, 0, cap);
        auto* val = new QTableWidgetItem(g.Value);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (Grid_CanEdit(r)) flags |= Qt::ItemIsEditable;
        val->setFlags(flags);
        val->setBackground(ColorToQColor(g.Color));
        if (g.Color == LynMechColor_Error) val->setForeground(Qt::white);
        Grid_MechSet->setItem(r, 1, val);
    }
    // the captions' column as wide as its longest caption and the grid wide
    // enough for its longest value beside it: no text is cut
    Grid_MechSet->resizeColumnToContents(0);
    const QFontMetrics fm(Grid_MechSet->font());
    int values = 0;
    for (int32_t r = 0; r < Grid_MechSet->rowCount(); ++r)
        values = std::max(values, fm.horizontalAdvance(Grid_MechSet->item(r, 1)->text()));
    const int margin = 2 * (Grid_MechSet->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid_MechSet) + 1);
    // The margin counts the delegate's text inset on both sides. With a caption column of 130, a
    // longest value of 80, an inset of 3 and a frame of 1 the minimum is 130 + 80 + 6 + 2 + 4 =
    // 222.
    Grid_MechSet->setMinimumWidth(Grid_MechSet->columnWidth(0) + values + margin + 2 * Grid_MechSet->frameWidth() + 4);
    FIsInternal = internal;
}

// Appends what the widgets hold to the caller's lists; a null target is skipped. It tests isHidden
// and not isVisible, because a page on a tab that is not in front is invisible as a whole, while
// isHidden still tells which parts the current view has switched off.
void TForm_LynMech::Print_Mech(TChoiceItems* aStringList1, TChoiceItems* aStringList2,
                               QStringList* aStringList_Settings, QStringList* aStringList_RigAngles,
                               QImage* aPicture) const
{
    auto copy = [](const QListWidget* aList, TChoiceItems* aTo) {
        if (aTo == nullptr) return;
        for (int i = 0; i < aList->count(); ++i)
            aTo->AddObject(aList->item(i)->text(), aList->item(i)->data(Qt::UserRole).toInt());
    };
    // what the page shows: the stacked view has only its cautions, the
    // neutral view no settings
    if (!Panel_Mech_Left->isHidden()) copy(Listbox_Mech1, aStringList1);
    copy(Listbox_Mech2, aStringList2);
    if (aStringList_Settings != nullptr && !Panel_Mech_Mid->isHidden() && !Grid_MechSet->isHidden())
        for (int32_t r = 0; r < Grid_MechSet->rowCount(); ++r) {
            const QTableWidgetItem* cap = Grid_MechSet->item(r, 0);
            const QTableWidgetItem* val = Grid_MechSet->item(r, 1);
            *aStringList_Settings << (cap != nullptr ? cap->text() : QString()) + QLatin1Char('\t') +
                                         (val != nullptr ? val->text() : QString());
        }
    if (aStringList_RigAngles != nullptr && !Panel_Mech_Mid->isHidden())
        for (int i = 0; i < Listbox_RigAngles->count(); ++i) *aStringList_RigAngles << Listbox_RigAngles->item(i)->text();
    // Without a picture the caller's image keeps what it held.
    if (aPicture != nullptr && !FPicture.Picture.isNull()) *aPicture = FPicture.Picture;
}

void TForm_LynMech::Show_Lists(const TChoiceItems& a1, const TChoiceItems& a2, const TChoiceItems& a3)
{
    ToChoiceList(Listbox_Mech1, a1);
    ToChoiceList(Listbox_Mech2, a2);
    ToChoiceList(Listbox_RigAngles, a3);
    Post_ShowReasons();
}

// While the page was hidden its lists may not have had their final size, so the scrolling is
// posted again once it is shown.
void TForm_LynMech::showEvent(QShowEvent* e)
{
    TForm_HelpBaseT<QWidget>::showEvent(e);
    Post_ShowReasons();
}

// Looks for items whose code is 50 or 100, whatever the sign, and scrolls first to the last of
// them and then to the first. With matches in rows 3, 7 and 12 it goes to 12, then back only as
// far as row 3 needs. Without a match the list stays where it is.
void TForm_LynMech::Post_ShowReasons()
{
    // after the list has measured its (wrapped) lines
    QTimer::singleShot(0, Listbox_Mech2, [list = Listbox_Mech2] {
        QListWidgetItem *first = nullptr, *last = nullptr;
        for (int i = 0; i < list->count(); ++i) {
            const int32_t code = std::abs(list->item(i)->data(Qt::UserRole).toInt());
            if (code != 50 && code != 100) continue;
            if (first == nullptr) first = list->item(i);
            last = list->item(i);
        }
        if (first == nullptr) return;
        // the last reason at the bottom at most, the first one in view in any case
        list->scrollToItem(last, QAbstractItemView::EnsureVisible);
        list->scrollToItem(first, QAbstractItemView::EnsureVisible);
    });
}

void TForm_LynMech::Show_Picture()
{
    if (FPicture.Picture.isNull()) Image_Mech->clear();
    else Image_Mech->setPixmap(QPixmap::fromImage(FPicture.Picture));
}

// Calculates only for a flown array whose system supports it. A flown array without support gets
// the neutral view, and anything else, a missing prototype included, the stacked view.
void TForm_LynMech::Setup_Mech()
{
    if (FLynSystem == nullptr) return;
    const TKPPrototype* proto = FLynSystem->Get_Prototype_Base();
    const bool flown = proto != nullptr && proto->IsArrayFlown();
    if (FLynSystem->HasMechSupport() && flown) CalcLynMech();
    else if (flown) Show_NoCalc();
    else Show_Stacked();
}

// The results shown no longer fit a changed position, so they are replaced by the neutral view;
// figures come back with the next Setup_Mech.
void TForm_LynMech::PositionHasChanged() { Show_NoCalc(); }

// Serves three cases: a flown array without support, a changed position and a calculation that
// failed. The grid is only hidden and keeps its rows, which is why Print_Mech asks whether it is
// hidden.
void TForm_LynMech::Show_NoCalc()
{
    Panel_Mech_Left->show();
    Panel_Mech_Mid->show();
    Panel_MechRightPics->show();
    Grid_MechSet->hide();
    TChoiceItems a1, a2, a3;
    FillMechNoCalcLists(a1, a2, a3);
    Show_Lists(a1, a2, a3);
    TLynClassicMechRec rec = FLynSystem->Get_MechSettings();
    ClearMechPicture(rec, FPicture);
    Show_Picture();
    FLynSystem->Reset_LastPicLoaded();
    Set_TabImage(2);
}

// Fills only the cautions list. The hidden lists keep the contents of an earlier view, so a reader
// of them has to look at the panels' state first, as Print_Mech does.
void TForm_LynMech::Show_Stacked()
{
    Panel_Mech_Left->hide();
    Panel_Mech_Mid->hide();
    Panel_MechRightPics->hide();
    // A non-empty set means that the array breaks a limit of the standard kind: the list then gets
    // the note and the light turns red, otherwise green.
    const bool tooLong = !FLynSystem->CheckArrayLength(kpmu_Standard).IsEmpty();
    TChoiceItems a2;
    FillMechCautionList(a2, tooLong ? ResStr(MechPageStr::SStackedNote) : QString());
    ToChoiceList(Listbox_Mech2, a2);
    Post_ShowReasons();
    Set_TabImage(tooLong ? 1 : 0);
}

// The light is red from the start and takes its real colour only from a finished result. The
// panels are shown again first, because the neutral or stacked view may have hidden them.
void TForm_LynMech::CalcLynMech()
{
    Set_TabImage(1);
    Panel_Mech_Left->show();
    Panel_Mech_Mid->show();
    Panel_MechRightPics->show();
    Grid_MechSet->show();
    TLynClassicMechRec rec = FLynSystem->Get_MechSettings();
    TLynMechResult result;
    try {
        result = CalcLynMechResult(*FLynSystem, FGrid, rec);
    } catch (const std::exception& e) {
        // The neutral view comes before the message, so that no old figures stand behind it while
        // the user reads.
        Show_NoCalc();
        MsgDlgError(ExceptionText(e));
        return;
    }
    // The calculated grid is taken over only after success and has to be in place before
    // Show_Grid, which draws from FGrid.
    FGrid = std::move(result.Grid);
    Show_Lists(result.Cluster, result.WorkingLoad, result.RigAngles);
    Show_Grid();
    Set_TabImage(result.TabImage());
    int32_t n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    FLynSystem->Get_NumSpeakerPrototypes(n1, n2, n3, n4);
    LoadClassicMechPicture(n1, n2, n3, n4, rec, FLynSystem->Get_UserRadDirType(), FPicture, FFilePath_MechPics);
    Show_Picture();
    // Reached only after a successful calculation; after a failure the system's settings are not
    // written.
    FLynSystem->Set_MechSettings(rec);
}

// ================================================================ grid editing

bool TForm_LynMech::Grid_CanEdit(int32_t aRow) const
{
    if (FLynSystem == nullptr || !FLynSystem->HasMechSupport()) return false;
    return LynGridCanEdit(aRow, 1, EditSettings());
}

TLynMechEditor TForm_LynMech::Grid_Editor(int32_t aRow) const
{
    if (FLynSystem == nullptr) return {};
    return LynGridEditorChoices(aRow, EditSettings());
}

// Several edits before the event loop runs again lead to one calculation. It is posted so that the
// edit's own handling can finish first.
void TForm_LynMech::Post_Recalc()
{
    if (FRecalcPosted) return;
    FRecalcPosted = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the calculation, since that may open a message with its own event loop,
        // and an edit made meanwhile must be able to post again.
        FRecalcPosted = false;
        Setup_Mech();
        SetProjectModified();
    });
}

// Puts the choice into FGrid, lets the support type check it or adapt other rows, and then either
// stores the settings and posts a recalculation or restores the old value. A choice equal to the
// present value does nothing, so that merely opening and closing a box does not mark the project
// as modified.
void TForm_LynMech::Grid_ComboChange(int32_t aRow, const QString& aText)
{
    if (FLynSystem == nullptr || aText == FGrid.Value(aRow)) return;
    FIsInternal = true;
    TLynClassicMechRec rec = EditSettings();
    const QString before = FGrid.Value(aRow);
    FGrid.Set_Value(aRow, aText);
    bool refused = false;
    switch (rec.SupportType) {
    case hms_LynR:
        // The test looks at row 0 whichever row was changed. The count is cleared in the grid as
        // well as in the record, because the grid is read back into the record below and an old
        // number there would return.
        if (LynRConfigFromStr(FGrid.Value(0)) != hwlr_ClusterPlusQB) {
            rec.LynRNumQB12 = 0;
            FGrid.Set_Value(4, QStringLiteral("0"));
        }
        break;
    case hms_LynE:
        if (aRow == 0) {
            // The choice is tried on a copy, so a refusal leaves rec as it was. Only a top that
            // makes a single-motor rig is measured against that limit; for others the error set is
            // empty and the choice passes.
            TLynClassicMechRec next = rec;
            next.LynEBumperTopType = LynEBumperTopFromStr(aText);
            const TKPMaxUnitsErrSet errs =
                IsLynE_OneMotor(next) ? FLynSystem->CheckArrayLength(kpmu_SingleMotor) : TKPMaxUnitsErrSet{};
            if (!errs.IsEmpty()) {
                MsgDlgError(Format(ResStr(MechPageStr::STooManySingleMotor),
                                   {ResStr(MechPageStr::SLimitsOfConfig) + QStringLiteral("\r\n") +
                                    FLynSystem->Get_ErrorString_ArraySizeOverflow(kpmu_SingleMotor, true, errs)}));
                FGrid.Set_Value(0, before);
                refused = true;
            } else {
                rec.LynEBumperTopType = next.LynEBumperTopType;
                Set_LynEMixType(FLynSystem->Get_LynE_MixedArrType(), rec);
                SetupLynMechSettingsGrid(FGrid, rec);
                FillLynMechSettingsGrid(FGrid, rec);
                ShowLynEBridleRows(FGrid, rec, true);
            }
        }
        break;
    case hms_LynR12:
        if (aRow == 0) {
            // The same trial on a copy: only a fixed installation is held to its length limit. An
            // array that is too long gets the message, and row 0 returns to the value it had
            // before.
            TLynClassicMechRec next = rec;
            next.LynR12ConfigType = LynR12ConfigFromStr(aText);
            const TKPMaxUnitsErrSet errs = IsLynR12_Fixed(next)
                                               ? FLynSystem->CheckArrayLength(kpmu_FixedInstallation)
                                               : TKPMaxUnitsErrSet{};
            if (!errs.IsEmpty()) {
                MsgDlgError(Format(ResStr(MechPageStr::STooManyInstallation),
                                   {ResStr(MechPageStr::SLimitsOfConfig) + QStringLiteral("\r\n") +
                                    FLynSystem->Get_ErrorString_ArraySizeOverflow(kpmu_FixedInstallation, false,
                                                                                  errs)}));
                FGrid.Set_Value(0, before);
                refused = true;
            } else {
                rec.LynR12ConfigType = next.LynR12ConfigType;
                ShowLynR12RigRows(FGrid, rec);
                FillLynMechSettingsGrid(FGrid, rec);
            }
        }
        break;
    default:
        break;
    }
    if (!refused) {
        ReadLynMechSettingsGrid(FGrid, rec);
        // Stored before Show_Grid at the end, which takes from the system which cells may be
        // edited; the other way round the cells would still follow the old choice.
        FLynSystem->Set_MechSettings(rec);
        // captions and colours follow a family's choice at once
        SetupLynMechSettingsGrid(FGrid, rec);
        FillLynMechSettingsGrid(FGrid, rec);
        Post_Recalc();
    }
    // Needed after a refusal too: it puts the restored value back into the table.
    Show_Grid();
    FIsInternal = false;
}

// Checks a typed value and returns true when it was taken. On an error the message comes first,
// then the table is redrawn from FGrid, which drops the typed text, and neither the settings nor
// the project change.
bool TForm_LynMech::Grid_ValidateCell(int32_t aRow, const QString& aText)
{
    if (FLynSystem == nullptr) return false;
    TLynClassicMechRec rec = EditSettings();
    const QString err = ValidateLynMechCell(aRow, 1, aText, rec);
    if (!err.isEmpty()) {
        MsgDlgError(err);
        Show_Grid();
        return false;
    }
    // The number shown comes from the checked record, not from the typed text. The configuration
    // in row 0 is then brought in line with it, the counterpart of Grid_ComboChange clearing row 4
    // when row 0 changes.
    if (rec.SupportType == hms_LynR && aRow == 4) {
        FGrid.Set_Value(4, QString::number(rec.LynRNumQB12));
        SyncLynRConfigWithQB12(FGrid, rec);
    } else if (rec.SupportType == hms_LynE && aRow == 1) {
        // The record holds the length in SI units, so it is converted to the display unit and
        // shown with one decimal, however it was typed.
        FGrid.Set_Value(1, ZahlToStrFixed(SmallLengthFromSI(rec.LynEBridleLength), 1));
    } else {
        // For the remaining cells the text goes into FGrid first, because the record is filled by
        // reading the grid.
        FGrid.Set_Value(aRow, aText);
        ReadLynMechSettingsGrid(FGrid, rec);
    }
    FLynSystem->Set_MechSettings(rec);
    Show_Grid();
    Post_Recalc();
    return true;
}
