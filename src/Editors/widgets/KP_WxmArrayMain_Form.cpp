/*
 * Edits a Wxm array: its cabinet configuration, radiation type, mounting point and setups, with a
 * side view beside them. The window holds its own system object, on which both pages work, and
 * Get_Param assigns it to the caller's system. A change on the acoustics page goes straight into
 * that object, is recalculated and drawn, and then reaches the mechanics page through
 * OnSystemChanged. A change of setup skips this recalculation. The configuration is chosen in a
 * separate modal dialog, which a registered function can replace. While code fills the controls,
 * FIsInternal keeps their signals from being taken for user input.
 */
#include "KP_WxmArrayMain_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_ColumnArrayMech_Form.h"
#include "KP_ColumnSideView_Form.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_SpeakerAcouBase_Form.h"
#include "KP_System_WxmArray.h"
#include "W_Stream.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The tab last used in the picker, kept for the life of the process because each call of
// Select_WxmArrayConfig creates a new dialog.
int& WxmRememberedTab()
{
    static int tab = 0;
    return tab;
}

// Empty unless SetWxmConfigPicker has stored a function; a function-local static is constructed on
// first use, so no start-up order matters.
TWxmConfigPickerFunc& WxmConfigPicker()
{
    static TWxmConfigPickerFunc f;
    return f;
}

// One choice in the picker. Name becomes the object name of the group box, and the button's name
// is derived from it.
struct TWxmPickerGroup
{
    const char* Name;
    TKPWxmArrayConfigTypes Config;
    const char* Text;
};

const TWxmPickerGroup WxmGroups8[] = {{"Group_8", wxmc_8, EditorsWidgetsStr::SOneWxm18},
                                      {"Group_8sbs", wxmc_8sbs, EditorsWidgetsStr::STwoWxm18}};
const TWxmPickerGroup WxmGroups16[] = {{"Group_16sbs", wxmc_16sbs, EditorsWidgetsStr::STwoWxm116},
                                       {"Group_16", wxmc_16, EditorsWidgetsStr::SOneWxm116},
                                       {"Group_16sta", wxmc_16sta, EditorsWidgetsStr::STwoWxm116},
                                       {"Group_1624sta", wxmc_1624sta, EditorsWidgetsStr::SOneWxm124AndOneWxm116}};
// The 24 and 16 stack is offered on two tabs. Its group here starts with Group2 because Get_Button
// searches the whole dialog by object name and needs the two to differ.
const TWxmPickerGroup WxmGroups24[] = {{"Group_24", wxmc_24, EditorsWidgetsStr::SOneWxm124},
                                       {"Group_24sbs", wxmc_24sbs, EditorsWidgetsStr::STwoWxm124},
                                       {"Group_24sta", wxmc_24sta, EditorsWidgetsStr::STwoWxm124},
                                       {"Group2_1624sta", wxmc_1624sta, EditorsWidgetsStr::SOneWxm124AndOneWxm116}};

} // namespace

// Draws the configuration as columns of elements, with 6 pixels kept free above and below. At a
// height of 240 an unstacked element gets 228 / 24 = 9.5 pixels, so a column of 24 fills the 228
// pixels and one of 8 takes 76. In a stack an element gets 228 / 48 = 4.75, so two columns of 24
// with a gap of 2 end at 6 + 114 + 2 + 114 = 236.
QPixmap WxmConfigPicture(TKPWxmArrayConfigTypes aConfig, const QSize& aSize)
{
    QPixmap pm(aSize);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int size = WxmArrayConfig_Size(aConfig);
    const bool stacked = IsWxmConfigStacked(aConfig);
    const bool two = WxmArrayConfig_NumCabinets(aConfig) == 2;
    // a column of n elements is n / 24 of the picture's height (stacked: of half)
    const double unitH = (aSize.height() - 12) / (stacked ? 48.0 : 24.0);
    const double w = 22;
    // Draws one cabinet with its top left corner at x, y and n elements spaced evenly. The
    // vertical radius is at most 40 percent of the spacing, so neighbouring elements never touch:
    // 3.8 pixels at a spacing of 9.5.
    auto column = [&](double x, double y, int n) {
        const QRectF r(x, y, w, unitH * n);
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(r, 3, 3);
        p.setBrush(QColor(90, 90, 90));
        const double step = r.height() / n;
        for (int k = 0; k < n; ++k) p.drawEllipse(QPointF(r.center().x(), r.top() + step * (k + 0.5)), 6, std::min(6.0, step * 0.4));
    };
    const double cx = aSize.width() / 2.0;
    // The size 1624 stands for a column of 24 above one of 16 and is no element count, so it has
    // to be caught before the branches that pass size to column().
    if (size == 1624) {
        column(cx - w / 2, 6, 24);
        column(cx - w / 2, 6 + unitH * 24 + 2, 16);
    } else if (stacked) {
        column(cx - w / 2, 6, size);
        column(cx - w / 2, 6 + unitH * size + 2, size);
    } else if (two) {
        column(cx - w - 2, 6, size);
        column(cx + 2, 6, size);
    } else {
        column(cx - w / 2, 6, size);
    }
    return pm;
}

// Storing an empty function brings the built-in dialog back.
void SetWxmConfigPicker(TWxmConfigPickerFunc aFunc) { WxmConfigPicker() = std::move(aFunc); }

// ================================================================ the picker

TForm_WxmArrayItem::TForm_WxmArrayItem(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setObjectName(QStringLiteral("Form_WxmArrayItem"));
    setWindowTitle(ResStr(EditorsWidgetsStr::STesmarWxmConfigurations));
    Set_HelpContext(3110);
    auto* layout = new QVBoxLayout(this);
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("PageControl"));
    // Builds one tab with a group box per table entry. The configuration is stored as a property
    // on both the box and its picture, where eventFilter finds it, so a double-click on either
    // does the same as the button.
    auto addTab = [this](const QString& aTitle, const TWxmPickerGroup* aGroups, int aCount) {
        auto* page = new QWidget(FTabs);
        auto* row = new QHBoxLayout(page);
        for (int i = 0; i < aCount; ++i) {
            const TWxmPickerGroup& g = aGroups[i];
            auto* box = new QGroupBox(page);
            box->setObjectName(QString::fromLatin1(g.Name));
            box->setProperty("sp_config", int(g.Config));
            box->installEventFilter(this);
            auto* bl = new QVBoxLayout(box);
            auto* pic = new QLabel(box);
            pic->setPixmap(WxmConfigPicture(g.Config, QSize(100, 240)));
            pic->setAlignment(Qt::AlignCenter);
            pic->setProperty("sp_config", int(g.Config));
            pic->installEventFilter(this);
            auto* text = new QLabel(ResStr(g.Text), box);
            text->setWordWrap(true);
            text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // Keeps room for two lines of text even if the description needs one.
            text->setMinimumHeight(2 * text->fontMetrics().height());
            auto* b = new QPushButton(ResStr(EditorsWidgetsStr::SEllipsis), box);
            // Group_8sbs gives Button_8sbs, and Group2_1624sta gives Button2_1624sta.
            b->setObjectName(QString::fromLatin1(g.Name).replace(QStringLiteral("Group"), QStringLiteral("Button")));
            b->setAutoDefault(false);
            // The slot outlives this loop, so it captures the configuration by value.
            const TKPWxmArrayConfigTypes c = g.Config;
            connect(b, &QPushButton::clicked, this, [this, c] { Choose(c); });
            bl->addWidget(pic);
            bl->addWidget(text);
            bl->addWidget(b, 0, Qt::AlignHCenter);
            box->setFixedWidth(140);
            row->addWidget(box);
        }
        row->addStretch(1);
        FTabs->addTab(page, aTitle);
    };
    // The counts are passed by hand and must follow the length of the tables, since addTab sees
    // only a pointer: too large a count reads past the end, too small a one drops choices.
    addTab(ResStr(EditorsWidgetsStr::SWxm18), WxmGroups8, 2);
    addTab(ResStr(EditorsWidgetsStr::SWxm116), WxmGroups16, 4);
    addTab(ResStr(EditorsWidgetsStr::SWxm124), WxmGroups24, 4);
    layout->addWidget(FTabs);
    auto* cancel = new QPushButton(ResStr(EditorsWidgetsStr::SCancel), this);
    cancel->setObjectName(QStringLiteral("Button_Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel, 0, Qt::AlignRight);
}

void TForm_WxmArrayItem::Reset_RememberedTab() { WxmRememberedTab() = 0; }

// Looks the group box up by its object name and returns the one push button inside it; an unknown
// name gives null.
QPushButton* TForm_WxmArrayItem::Get_Button(const QString& aGroup) const
{
    auto* g = findChild<QGroupBox*>(aGroup);
    return g != nullptr ? g->findChild<QPushButton*>() : nullptr;
}

// The remembered tab is applied when the dialog is shown, and only if such a tab exists.
void TForm_WxmArrayItem::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    if (WxmRememberedTab() < FTabs->count()) FTabs->setCurrentIndex(WxmRememberedTab());
}

// Hands out the chosen configuration and also remembers the current tab. Select_WxmArrayConfig
// calls it after acceptance only, so a cancelled dialog does not change the remembered tab.
void TForm_WxmArrayItem::Get_Param(TKPWxmArrayConfigTypes& aType) const
{
    aType = FConfigType;
    WxmRememberedTab() = FTabs->currentIndex();
}

// Common end of a button click and a double-click: the configuration must be stored before
// accept() lets exec() return.
void TForm_WxmArrayItem::Choose(TKPWxmArrayConfigTypes aConfig)
{
    FConfigType = aConfig;
    accept();
}

// The property marks the widgets that stand for a configuration. Returning true consumes the
// double-click; other events go on to the base class.
bool TForm_WxmArrayItem::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::MouseButtonDblClick && aWatched->property("sp_config").isValid()) {
        Choose(static_cast<TKPWxmArrayConfigTypes>(aWatched->property("sp_config").toInt()));
        return true;
    }
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

// Returns true with the new configuration in aType. A registered picker takes over the whole
// decision, including the return value; with the built-in dialog a cancel leaves aType unchanged.
bool Select_WxmArrayConfig(QWidget* aOwner, TKPWxmArrayConfigTypes& aType)
{
    if (WxmConfigPicker()) return WxmConfigPicker()(aOwner, aType);
    TForm_WxmArrayItem f(aOwner);
    if (f.exec() != QDialog::Accepted) return false;
    f.Get_Param(aType);
    return true;
}

// ================================================================ the page

TForm_WxmAcou::TForm_WxmAcou(QWidget* aOwner) : TForm_ColumnArrayAcouBase(aOwner)
{
    setObjectName(QStringLiteral("Form_WxmAcou"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SWxmAcoustics));
    Set_HelpContext(5221);
    auto* outer = new QHBoxLayout(this);
    auto* splitter = new QSplitter(this);
    outer->addWidget(splitter);
    auto* left = new QWidget(splitter);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* header = new QLabel(ResStr(EditorsWidgetsStr::SClusterDesignHeading), left);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    ll->addWidget(header);
    auto* top = new QHBoxLayout;
    Image_Config = new QLabel(left);
    Image_Config->setObjectName(QStringLiteral("Image_Config"));
    Image_Config->setFixedSize(110, 280);
    Image_Config->installEventFilter(this);
    Label_Speaker = new QLabel(left);
    Label_Speaker->setObjectName(QStringLiteral("Label_Speaker"));
    Label_Speaker->setFont(bold);
    top->addWidget(Image_Config);
    top->addWidget(Label_Speaker, 1, Qt::AlignTop);
    ll->addLayout(top);

    auto* choices = new QGroupBox(left);
    auto* cl = new QGridLayout(choices);
    Button_Config = new QPushButton(ResStr(EditorsWidgetsStr::SConfigurationsDots), choices);
    Button_Config->setObjectName(QStringLiteral("Button_Config"));
    Button_Config->setAutoDefault(false);
    cl->addWidget(Button_Config, 0, 1);
    Combo_RadType = new QComboBox(choices);
    Combo_RadType->setObjectName(QStringLiteral("Combo_RadType"));
    // The order is fixed: index 0 is normal and index 1 is wide, which the handler below,
    // Set_Param and Execute_Config translate to and from art_Normal and art_Broad.
    Combo_RadType->addItems({ResStr(EditorsWidgetsStr::SNormal), ResStr(EditorsWidgetsStr::SWide)});
    auto* rl = new QLabel(ResStr(EditorsWidgetsStr::SRadiation), choices);
    rl->setBuddy(Combo_RadType);
    cl->addWidget(rl, 1, 0);
    cl->addWidget(Combo_RadType, 1, 1);
    Label_RadHint = new QLabel(choices);
    Label_RadHint->setObjectName(QStringLiteral("Label_RadHint"));
    cl->addWidget(Label_RadHint, 2, 1);
    Combo_MountingPoint = new QComboBox(choices);
    Combo_MountingPoint->setObjectName(QStringLiteral("Combo_MountingPoint"));
    // Here too the index carries the meaning: 1 is kdm_Bottom and 0 is kdm_Top.
    Combo_MountingPoint->addItems({ResStr(EditorsWidgetsStr::STop), ResStr(EditorsWidgetsStr::SBottom)});
    auto* ml = new QLabel(ResStr(EditorsWidgetsStr::SMountingPoint), choices);
    ml->setBuddy(Combo_MountingPoint);
    cl->addWidget(ml, 3, 0);
    cl->addWidget(Combo_MountingPoint, 3, 1);
    Combo_Setups1 = new QComboBox(choices);
    Combo_Setups1->setObjectName(QStringLiteral("Combo_Setups1"));
    SetupsComboFitsItems(Combo_Setups1);
    Label_Setups1 = new QLabel(ResStr(EditorsWidgetsStr::SSetups), choices);
    Label_Setups1->setBuddy(Combo_Setups1);
    cl->addWidget(Label_Setups1, 4, 0);
    cl->addWidget(Combo_Setups1, 4, 1);
    Combo_Setups2 = new QComboBox(choices);
    Combo_Setups2->setObjectName(QStringLiteral("Combo_Setups2"));
    SetupsComboFitsItems(Combo_Setups2);
    Label_Setups2 = new QLabel(ResStr(EditorsWidgetsStr::SSetupsOfWxm16), choices);
    Label_Setups2->setBuddy(Combo_Setups2);
    cl->addWidget(Label_Setups2, 5, 0);
    cl->addWidget(Combo_Setups2, 5, 1);
    ll->addWidget(choices);
    ll->addStretch(1);
    FSideViewPanel = new TColumnSideView(splitter);
    FSideViewPanel->Set_AutoRangeOnDoubleClick(true);
    splitter->setStretchFactor(1, 1);

    connect(Button_Config, &QPushButton::clicked, this, [this] { Execute_Config(); });
    // Ignores changes made by code, a page without a system and the index -1 of a combo without a
    // selection. The hint depends on the radiation type and is renewed here, for stacks only.
    connect(Combo_RadType, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || FArraySystem == nullptr || i < 0) return;
        FArraySystem->Set_ArrayRadType(i == 1 ? art_Broad : art_Normal);
        Label_RadHint->setText(IsWxmConfigStacked(FArraySystem->Get_ConfigType())
                                   ? WxmArrayPartStr(FArraySystem->Get_ConfigType(), FArraySystem->Get_ArrayRadType(), false)
                                   : QString());
        Update_Calculation(true, true);
    });
    connect(Combo_MountingPoint, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || FArraySystem == nullptr || i < 0) return;
        FArraySystem->Set_MountingType(i == 1 ? kdm_Bottom : kdm_Top);
        Update_Calculation(true, true);
    });
    // The number passed is that of the list on the page, which is not always the number of the
    // setup in the system; Setup_Changed translates it.
    connect(Combo_Setups1, &QComboBox::currentIndexChanged, this, [this](int) { Setup_Changed(1); });
    connect(Combo_Setups2, &QComboBox::currentIndexChanged, this, [this](int) { Setup_Changed(2); });
}

// Takes over the system by pointer and edits it in place, so it must stay alive as long as the
// page uses it. The configuration comes first because it fills the lists in which Show_Setups then
// selects. The calculation does not notify: the window sets up the mechanics page itself. With a
// null system the controls keep their contents and the handlers do nothing.
void TForm_WxmAcou::Set_Param(TKPSystemWxmArray* aSystem, TKPVenue* aVenue)
{
    FIsInternal = true;
    FArraySystem = aSystem;
    FVenue = aVenue;
    FSideViewPanel->Set_System(aSystem, aVenue);
    if (aSystem != nullptr) {
        Show_Config();
        Show_Setups();
        Combo_RadType->setCurrentIndex(aSystem->Get_ArrayRadType() == art_Broad ? 1 : 0);
        Combo_MountingPoint->setCurrentIndex(aSystem->Get_MountingType() == kdm_Bottom ? 1 : 0);
        Update_Calculation(true, false);
    }
    FIsInternal = false;
}

// Needs a system, and FIsInternal set by the caller, because clearing and filling the combos emits
// index changes that would otherwise be written back as setups. Show_Setups has to follow, since
// refilling loses the selection.
void TForm_WxmAcou::Show_Config()
{
    const TKPWxmArrayConfigTypes c = FArraySystem->Get_ConfigType();
    Label_Speaker->setText(WxmArrayConfigStr(c, false));
    Label_RadHint->setText(IsWxmConfigStacked(c) ? WxmArrayPartStr(c, FArraySystem->Get_ArrayRadType(), false) : QString());
    Combo_RadType->setEnabled(IsWxmConfigAbove8(c));
    Image_Config->setPixmap(WxmConfigPicture(c, Image_Config->size()));
    // the setups lists of the configuration's cabinet sizes
    const TKPProtoWxmArray* proto = FArraySystem->Get_ProtoWxmArray();
    const int size = WxmArrayConfig_Size(c);
    const bool mixed = size == 1624;
    // Item list and combo are filled in the same order, so a combo index is also an index into
    // FSetups1 or FSetups2.
    auto fill = [](QComboBox* aCombo, TKPSetupListItems& aItems, const TList* aSetups) {
        aItems.clear();
        FillSetupsList(aSetups, aItems);
        aCombo->clear();
        for (const TKPSetupListItem& it : aItems) aCombo->addItem(it.Text);
    };
    // For the mixed stack the first list holds the setups of the 24-unit cabinet and the second
    // those of the 16-unit one. Any other configuration, such as size 16, fills the first list by
    // its own size and passes null for the second, which is then hidden.
    fill(Combo_Setups1, FSetups1, proto != nullptr ? proto->Get_Setups(mixed ? 24 : size) : nullptr);
    fill(Combo_Setups2, FSetups2, proto != nullptr && mixed ? proto->Get_Setups(16) : nullptr);
    Combo_Setups2->setVisible(mixed);
    Label_Setups2->setVisible(mixed);
    Label_Setups1->setText(mixed ? ResStr(EditorsWidgetsStr::SSetupsOfWxm24) : ResStr(EditorsWidgetsStr::SSetups));
    // the left column may have grown with the lists: the splitter gives it the room
    if (auto* splitter = findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly)) splitter->refresh();
}

// Selects the system's current setups in the lists just filled. An empty list gets index -1, that
// is no selection. This too must run under FIsInternal, as setting the index emits the change
// signal.
void TForm_WxmAcou::Show_Setups()
{
    QString id1, id2;
    FArraySystem->Get_SetupIDStrs(id1, id2);
    auto show = [](QComboBox* aCombo, const TKPSetupListItems& aItems, const QString& aID) {
        const int32_t i = aItems.empty() ? -1 : FindSetupIndex(aItems, aID);
        aCombo->setCurrentIndex(i);
        QString hint;
        if (ShowSelectedSetupLegend(aItems, i, hint)) aCombo->setToolTip(hint);
    };
    // the mixed stack gives the 16-unit setup first, the 24-unit one second
    if (id2.isEmpty()) {
        show(Combo_Setups1, FSetups1, id1);
    } else {
        show(Combo_Setups1, FSetups1, id2);
        show(Combo_Setups2, FSetups2, id1);
    }
}

// Writes the setup selected in list 1 or 2 into the system and updates the tooltip. If the
// selection yields no setup ID, the system keeps its setup.
void TForm_WxmAcou::Setup_Changed(int aList)
{
    if (FIsInternal || FArraySystem == nullptr) return;
    QComboBox* combo = aList == 1 ? Combo_Setups1 : Combo_Setups2;
    const TKPSetupListItems& items = aList == 1 ? FSetups1 : FSetups2;
    QString id, hint;
    const bool mixed = WxmArrayConfig_Size(FArraySystem->Get_ConfigType()) == 1624;
    // In the mixed stack the numbering is crossed: list 1 shows the 24-unit setups and writes
    // setup 2, list 2 shows the 16-unit ones and writes setup 1. In other configurations list 1
    // writes setup 1.
    if (SelectedSetupID(items, combo->currentIndex(), id)) FArraySystem->Set_SetupIDStr(mixed && aList == 1 ? 2 : 1, id);
    if (ShowSelectedSetupLegend(items, combo->currentIndex(), hint)) combo->setToolTip(hint);
    // a setup changes no drawn cabinet: nothing to recalculate
}

// Starts from the current configuration and leaves everything as it is if the choice is cancelled.
// After the change the controls are read back from the system under FIsInternal, so their signals
// cause no calculations of their own and a single one with notification follows at the end.
void TForm_WxmAcou::Execute_Config()
{
    if (FArraySystem == nullptr) return;
    TKPWxmArrayConfigTypes c = FArraySystem->Get_ConfigType();
    if (!Select_WxmArrayConfig(this, c)) return;
    FIsInternal = true;
    FArraySystem->Set_ConfigType(c);
    Show_Config();
    Show_Setups();
    Combo_RadType->setCurrentIndex(FArraySystem->Get_ArrayRadType() == art_Broad ? 1 : 0);
    Combo_MountingPoint->setCurrentIndex(FArraySystem->Get_MountingType() == kdm_Bottom ? 1 : 0);
    FIsInternal = false;
    Update_Calculation(true, true);
}

// The order matters: the system is set up first, then the side view is recalculated from it, and
// only then is the listener told, so that the mechanics page sees the finished system.
// FCalculations counts the passes.
void TForm_WxmAcou::Update_Calculation(bool aSetup, bool aNotify)
{
    if (FArraySystem == nullptr) return;
    if (aSetup) FArraySystem->Setup(false);
    FSideViewPanel->Update_Calculation();
    ++FCalculations;
    if (aNotify && OnSystemChanged) OnSystemChanged();
}

// ================================================================ the window

TForm_WxmArrayMain::TForm_WxmArrayMain(QWidget* aOwner, TKPProtoWxmArray* aProtoType, bool aIsForPrinter)
    : TForm_SpeakerPagesBase(aOwner, aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_WxmArrayMain"));
    // The object is a TKPSystemWxmArray from the start; Set_Param relies on this for its
    // static_cast.
    FSystem = std::make_unique<TKPSystemWxmArray>(aProtoType);
    Make_Pages();
    // Can be connected only once Make_Pages has created the pages. From here on, each notified
    // recalculation also sets up the mechanics page again.
    FAcou->OnSystemChanged = [this] { FMech->Setup_Mech(); };
}

// The base class goes first, then both pages receive FSystem, the window's own object, and not
// aSystem. Edits therefore do not touch the caller's system while the window is open.
void TForm_WxmArrayMain::Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups,
                                   TKPVenue* aVenue, const QString& aFilePath_MechPics)
{
    TForm_SpeakerBase::Set_Param(aSystem, aSystems, aGroups, aVenue, aFilePath_MechPics);
    FIsInternal = true;
    FAcou->Set_Param(static_cast<TKPSystemWxmArray*>(FSystem.get()), aVenue);
    FMech->Set_Param(FSystem.get());
    FIsInternal = false;
}

// Carries the edited state back by assigning the window's system to the caller's, after the base
// class has taken over its part.
void TForm_WxmArrayMain::Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups)
{
    TForm_SpeakerBase::Get_Param(aSystem, aGroups);
    aSystem.AssignItem(*FSystem, false);
}

// The base class writes first, then both pages inside one block, acoustics before mechanics.
// DialogStreamReader must read in exactly this order, so a change here needs the same change
// there.
void TForm_WxmArrayMain::DialogStreamWriter(TWStreamer& S)
{
    TForm_SpeakerBase::DialogStreamWriter(S);
    S.WriteBegin(1);
    FAcou->DialogStreamWriter(S);
    FMech->DialogStreamWriter(S);
    S.WriteEnd();
}

void TForm_WxmArrayMain::DialogStreamReader(TWStreamer& S)
{
    TForm_SpeakerBase::DialogStreamReader(S);
    S.ReadBegin(1);
    FAcou->DialogStreamReader(S);
    FMech->DialogStreamReader(S);
    S.ReadEnd();
    // microphones stored in another unit system are shown in the current one
    if (FUnitType != UnitType) FAcou->Get_SideViewPanel()->Convert_Units(UnitType, FUnitType);
    // Must come after the conversion, which still needs the old unit as its source.
    FUnitType = UnitType;
}
