/*
 * Fills a mechanics tab with caution lines for the bound system and turns the outcome into the
 * tab's icon. Set_Param binds the system and runs Setup_Mech, which takes the cabinet count and
 * the lines from hooks that the Kd and Wxm classes implement. Each line's code travels in
 * Qt::UserRole, where the delegate finds the row's look and Print_Mech the code for the report.
 * The last light is kept in FTabImage, so Set_TabSheet and the status calls may come in either
 * order.
 */
#include "KP_ColumnArrayMech_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "HW_Mech_KLists.h"
#include "HW_Mech_Utils.h"
#include "KP_LynMech_Form.h"
#include "KP_LynMech_Grid.h"
#include "KP_System_KdArray.h"
#include "KP_System_WxmArray.h"
#include "Platform/ChoiceItems.h"
#include "Platform/SysColors.h"
#include "W_Stream.h"
#include "Platform/Exception.h"

#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

/// Draws a caution line in the look of the working-load list.
class TColumnMechDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The row is drawn wholly here without the base class, so neither Qt's selection nor its focus
    // marking appears.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const auto* list = qobject_cast<const QListWidget*>(o.widget);
        // The look depends on whether the row is the last one; in a view that is no QListWidget a
        // row counts as not last.
        const bool last = list != nullptr && i.row() == list->count() - 1;
        const THWMechListItemLook look = MechList2ItemLook(i.data(Qt::UserRole).toInt(), last);
        p->save();
        // clNone means the look names no colour, and white ground or black text stands in for it.
        p->fillRect(o.rect, look.BkColor != clNone ? ColorToQColor(look.BkColor) : QColor(Qt::white));
        QFont f = o.font;
        f.setBold(look.Bold);
        p->setFont(f);
        p->setPen(look.TextColor != clNone ? ColorToQColor(look.TextColor) : QColor(Qt::black));
        p->drawText(o.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                    i.data(Qt::DisplayRole).toString().replace(QLatin1Char('\t'), QStringLiteral("    ")));
        if (look.Rule) {
            p->setPen(Qt::black);
            p->drawLine(o.rect.left(), o.rect.bottom() - 1, o.rect.right(), o.rect.bottom() - 1);
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QFont f = o.font;
        // The width is measured in bold for each row, since paint may draw it bold; the 8 pixels
        // cover the 2 pixel inset on either side.
        f.setBold(true);
        return {QFontMetrics(f).horizontalAdvance(i.data(Qt::DisplayRole).toString()) + 8, 18};
    }
};

} // namespace

TForm_ColumnArrayMech::TForm_ColumnArrayMech(QWidget* aOwner) : TForm_HelpBaseT<QWidget>(aOwner)
{
    setObjectName(QStringLiteral("Form_ColumnArrayMech"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SMechanics));
    Set_HelpContext(5221);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel_Info"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(8, 8, 8, 8);
    Listbox = new QListWidget(panel);
    Listbox->setObjectName(QStringLiteral("Listbox"));
    Listbox->setItemDelegate(new TColumnMechDelegate(Listbox));
    Listbox->setSelectionMode(QAbstractItemView::NoSelection);
    Listbox->setFocusPolicy(Qt::NoFocus);
    Listbox->setFrameShape(QFrame::NoFrame);
    pl->addWidget(Listbox);
    layout->addWidget(panel);
}

void TForm_ColumnArrayMech::Set_Param(TKPSystemBase* aSystem)
{
    // The check comes before FSystem is touched, so a refused system leaves the earlier binding in
    // place. Null passes and unbinds.
    if (aSystem != nullptr && !Accepts(aSystem)) throw std::invalid_argument("mechanics page of another series");
    FIsInternal = true;
    FSystem = aSystem;
    Setup_Mech();
    FIsInternal = false;
}

void TForm_ColumnArrayMech::Setup_Mech()
{
    if (FSystem == nullptr) {
        Set_TabSheet_Mech_LED(-1);
        return;
    }
    // The new cautions are gathered in a local list before the list box is cleared. If that step
    // throws an Exception, the old lines stay and only the light changes to no result.
    try {
        TChoiceItems lines;
        const bool ok = FillCautions(lines, NumCabinets(), FSystem->Get_Position().A.a);
        Listbox->clear();
        for (int32_t i = 0; i < lines.Count(); ++i) {
            auto* it = new QListWidgetItem(lines.Text(i), Listbox);
            it->setData(Qt::UserRole, lines.Object(i));
        }
        // An unacceptable mounting gives status 2 (check); status 0 (error) is not used here.
        Set_TabSheet_Mech_LED(ok ? 1 : 2);
    } catch (const Exception&) {
        Set_TabSheet_Mech_LED(-1);
    }
}

void TForm_ColumnArrayMech::Set_TabSheet(QTabWidget* aPages, int aIndex)
{
    FPages = aPages;
    FTabIndex = aIndex;
    // Shows the light found before the page had its tab, or the initial image 2.
    if (FPages != nullptr && FTabIndex >= 0) FPages->setTabIcon(FTabIndex, MechTrafficLight(FTabImage));
}

void TForm_ColumnArrayMech::Set_TabSheet_Mech_LED(int32_t aStatus)
{
    FTabImage = LynMechTabImage(aStatus);
    if (FPages != nullptr && FTabIndex >= 0) FPages->setTabIcon(FTabIndex, MechTrafficLight(FTabImage));
}

void TForm_ColumnArrayMech::Print_Mech(QStringList& aLines, std::vector<int32_t>* aCodes) const
{
    // Rows are appended to what the caller passes in; with both lists empty at the start, line n
    // and code n belong together.
    for (int i = 0; i < Listbox->count(); ++i) {
        aLines << Listbox->item(i)->text();
        if (aCodes != nullptr) aCodes->push_back(Listbox->item(i)->data(Qt::UserRole).toInt());
    }
}

void TForm_ColumnArrayMech::DialogStreamWriter(TWStreamer& S)
{
    // The lines follow from the system, so there is nothing to save. The empty block still has to
    // be written, as the reader opens and closes one.
    S.WriteBegin(1);
    S.WriteEnd();
}

void TForm_ColumnArrayMech::DialogStreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    S.ReadEnd();
}

int32_t TForm_KdArrayMech::NumCabinets() const
{
    // The cast yields null for a null FSystem as well as for another type, and the count is then
    // 0.
    const auto* s = dynamic_cast<const TKPSystemKdArrayBase*>(FSystem);
    return s != nullptr ? KdArrayConfig_NumCabinets(s->Get_ConfigType()) : 0;
}

bool TForm_KdArrayMech::FillCautions(TChoiceItems& aList, int32_t aNumCabinets, double aAngle) const
{
    return FillKD84CautionList(aList, aNumCabinets, aAngle);
}

bool TForm_KdArrayMech::Accepts(const TKPSystemBase* aSystem) const
{
    // Null gives false here, which is why Set_Param tests for it before asking.
    return dynamic_cast<const TKPSystemKdArrayBase*>(aSystem) != nullptr;
}

int32_t TForm_WxmMech::NumCabinets() const
{
    // Here the speakers themselves are counted, where the Kd page derives the number from the
    // configuration type.
    const auto* s = dynamic_cast<const TKPSystemWxmArray*>(FSystem);
    return s != nullptr ? s->Get_NumSpeakers() : 0;
}

bool TForm_WxmMech::FillCautions(TChoiceItems& aList, int32_t aNumCabinets, double aAngle) const
{
    return FillWxmCautionList(aList, aNumCabinets, aAngle);
}

bool TForm_WxmMech::Accepts(const TKPSystemBase* aSystem) const
{
    return dynamic_cast<const TKPSystemWxmArray*>(aSystem) != nullptr;
}
