/*
 * Builds the acoustics page of the Kd array, the dialog that picks its cabinet configuration, and
 * the window that joins this page to the mechanics page. The window creates one array system and
 * hands the same object to both pages, so a choice on the acoustics page is written straight into
 * it, recalculated, drawn in the side view and reported through OnSystemChanged. The caller's
 * system receives the result in Get_Param. While code rather than the user fills the controls,
 * FIsInternal must be true, or the control handlers would write half-filled values back.
 */
#include "KP_KdArrayMain_Form.h"

#include "Editors_ResStr.h"
#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_ColumnArrayMech_Form.h"
#include "KP_ColumnSideView_Form.h"
#include "KP_DrawGL_ColumnArray.h"
#include "KP_KdArrayPage_Utils.h"
#include "KP_Prototype_KdArray.h"
#include "KP_SideView_Contour.h"
#include "KP_SpeakerAcouBase_Form.h"
#include "KP_System_KdArray.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "HW_Rad.h"
#include "W_Stream.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace {

constexpr int KdRowLeft = 132;   ///< the cabinet rows beside the picture

// Holds the replaceable picker in a function-local static, which is created on first use and so
// does not depend on the start-up order of other files. It stays empty until SetKdConfigPicker
// fills it.
TKdConfigPickerFunc& KdConfigPicker()
{
    static TKdConfigPickerFunc f;
    return f;
}

// Clearing and refilling a combo box makes Qt emit currentIndexChanged, so the caller has to hold
// FIsInternal true around this call. An item index of -1 leaves nothing selected.
void KdSelectObject(QComboBox* aCombo, const TChoiceItems& aItems)
{
    aCombo->clear();
    for (int32_t i = 0; i < aItems.Count(); ++i) aCombo->addItem(aItems.Text(i), aItems.Object(i));
    aCombo->setCurrentIndex(aItems.Get_ItemIndex());
}

} // namespace

// Draws the cabinets from the top down on white, one per row header. Sizes scale with the picture:
// at 110 x 220 a normal cabinet gets (220 - 12) / 4 = 52 pixels of height and 46.2 of width, and
// the sub 1.5 times the height and 1.25 times the width.
QPixmap KdConfigPicture(TKPKdArrayConfigTypes aConfig, bool aUpsideDown, const QSize& aSize)
{
    QPixmap pm(aSize);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QStringList cabs = KdCabinetRowHeaders(aConfig);
    const int n = std::max<int>(cabs.size(), 1);
    const bool sub = aConfig == kdc_KD84_KDS;
    const double h = double(aSize.height() - 12) / 4.0;   // one cabinet of four
    const double w = aSize.width() * 0.42;
    const double x = (aSize.width() - w) / 2.0;
    double y = 6;
    for (int i = 0; i < n; ++i) {
        // In the configuration with a sub, the sub is the second cabinet from the top; it is drawn
        // without horn slot and drivers.
        const bool isSub = sub && i == 1;
        const bool isLong = cabs[i] == QStringLiteral("KD84L");
        const double ch = isSub ? h * 1.5 : h;
        const double cw = isSub ? w * 1.25 : w;
        const QRectF r(x - (cw - w) / 2, y, cw, ch - 3);
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(isSub ? QColor(70, 70, 70) : isLong ? QColor(150, 150, 150) : QColor(205, 205, 205));
        p.drawRoundedRect(r, 3, 3);
        if (!isSub) {
            // the HF slot sits at the cabinet's top (the horn's side of the column)
            p.setBrush(QColor(60, 60, 60));
            p.drawRect(QRectF(r.left() + r.width() * 0.3, r.top() + 5, r.width() * 0.4, ch * 0.12));
            p.setBrush(QColor(110, 110, 110));
            for (int k = 0; k < 2; ++k)
                p.drawEllipse(QPointF(r.center().x(), r.top() + ch * (0.45 + 0.27 * k)), r.width() * 0.22,
                              r.width() * 0.22);
        }
        y += ch;
    }
    // The painter has to let go of the pixmap before it is returned or converted to an image.
    p.end();
    if (!aUpsideDown || sub) return pm;
    // upside down the same cabinet places from the top, their order mirrored
    const QRect used(0, 0, aSize.width(), std::min(int(std::ceil(y + 6)), aSize.height()));
    QImage flipped = pm.toImage();
    const QImage part = flipped.copy(used).mirrored(false, true);
    QPainter f(&flipped);
    f.drawImage(used.topLeft(), part);
    f.end();
    return QPixmap::fromImage(flipped);
}

// Replaces the dialog in Select_KdArrayConfig by a function; passing an empty one brings the
// dialog back.
void SetKdConfigPicker(TKdConfigPickerFunc aFunc) { KdConfigPicker() = std::move(aFunc); }

// ================================================================ the picker

TForm_KdArrayItem::TForm_KdArrayItem(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setObjectName(QStringLiteral("Form_KdArrayItem"));
    setWindowTitle(ResStr(KdPageStr::SPickerCaption));
    Set_HelpContext(3110);
    auto* grid = new QGridLayout(this);
    int k = 0;
    std::vector<QLabel*> texts;
    for (TKPKdArrayConfigTypes c : KdPickerConfigs) {
        auto* g = new QGroupBox(this);
        g->setObjectName(QStringLiteral("Group_Config%1").arg(int(c)));
        auto* gl = new QVBoxLayout(g);
        auto* pic = new QLabel(g);
        pic->setObjectName(QStringLiteral("Image_Config%1").arg(int(c)));
        pic->setPixmap(KdConfigPicture(c, false, QSize(110, 220)));
        pic->setAlignment(Qt::AlignCenter);
        // The picture and its group both carry the configuration number as a property, which is
        // how eventFilter knows what was double-clicked without a lookup table.
        pic->setProperty("sp_config", int(c));
        pic->installEventFilter(this);
        g->setProperty("sp_config", int(c));
        g->installEventFilter(this);
        auto* text = new QLabel(KdPickerText(c), g);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        texts.push_back(text);
        auto* b = new QPushButton(ResStr(EditorsWidgetsStr::SEllipsis), g);
        b->setObjectName(QStringLiteral("Button_Config%1").arg(int(c)));
        // Buttons in a dialog are auto-default unless told otherwise; switched off, Enter cannot
        // pick a configuration by accident.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, c] { Choose(c); });
        // The array is indexed by the enum value, not by the position on the form, so it must be
        // large enough for the highest value offered in KdPickerConfigs.
        FButtons[size_t(c)] = b;
        gl->addWidget(pic);
        gl->addWidget(text);
        gl->addWidget(b, 0, Qt::AlignHCenter);
        g->setFixedWidth(150);
        // Four groups per row: the sixth one, k = 5, lands in row 1, column 1. Cancel sits in row
        // 2, so the first two rows have room for eight groups.
        grid->addWidget(g, k / 4, k % 4);
        ++k;
    }
    // every text as high as the longest one needs at the width of its group
    // (at least two lines): each is read whole and the pictures stay level
    int lines = 0;
    for (QLabel* text : texts) {
        const QMargins m = text->parentWidget()->layout()->contentsMargins();
        const int width = 150 - m.left() - m.right() - 2 * text->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        // The rectangle is 65536 pixels high, in effect unlimited, so the wrapped text is measured
        // in full at the width left inside the 150 pixel group.
        const QRect need = text->fontMetrics().boundingRect(QRect(0, 0, width, 1 << 16),
                                                            Qt::TextWordWrap | Qt::AlignHCenter, text->text());
        lines = std::max({lines, need.height(), 2 * text->fontMetrics().height()});
    }
    // A second pass is needed because the largest height is known only after all texts have been
    // measured.
    for (QLabel* text : texts) text->setMinimumHeight(lines);
    auto* cancel = new QPushButton(ResStr(EditorsWidgetsStr::SCancel), this);
    cancel->setObjectName(QStringLiteral("Button_Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(cancel, 2, 3, Qt::AlignRight);
}

// The cast to size_t turns a negative value into a huge one, so the single comparison rejects
// values on both sides of the array and gives null for them.
QPushButton* TForm_KdArrayItem::Get_Button(TKPKdArrayConfigTypes aConfig) const
{
    return size_t(aConfig) < FButtons.size() ? FButtons[size_t(aConfig)] : nullptr;
}

// The choice is stored before accept() ends the modal loop, because Select_KdArrayConfig reads it
// as soon as exec() returns.
void TForm_KdArrayItem::Choose(TKPKdArrayConfigTypes aConfig)
{
    FConfigType = aConfig;
    accept();
}

bool TForm_KdArrayItem::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::MouseButtonDblClick && aWatched->property("sp_config").isValid()) {
        Choose(static_cast<TKPKdArrayConfigTypes>(aWatched->property("sp_config").toInt()));
        return true;
    }
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

// Returns false on cancel and then leaves aType as it was. A function set by SetKdConfigPicker
// takes over completely, and its answer is passed on unchanged.
bool Select_KdArrayConfig(QWidget* aOwner, TKPKdArrayConfigTypes& aType)
{
    if (KdConfigPicker()) return KdConfigPicker()(aOwner, aType);
    TForm_KdArrayItem f(aOwner);
    if (f.exec() != QDialog::Accepted) return false;
    f.Get_Param(aType);
    return true;
}

// ================================================================ the page

TForm_KdArrayAcou::TForm_KdArrayAcou(QWidget* aOwner) : TForm_ColumnArrayAcouBase(aOwner)
{
    setObjectName(QStringLiteral("Form_KdArrayAcou"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SKdArrayAcoustics));
    Set_HelpContext(5221);
    auto* outer = new QHBoxLayout(this);
    auto* splitter = new QSplitter(this);
    outer->addWidget(splitter);

    auto* left = new QWidget(splitter);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* header = new QLabel(ResStr(KdPageStr::SHeader), left);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    ll->addWidget(header);
    auto* config = new QWidget(left);
    config->setObjectName(QStringLiteral("Panel_Config"));
    // The picture and the row labels are placed by fixed coordinates, not by a layout. The rows
    // start at 132, right of the 120 pixel picture, and their coverage labels end at 132 + 92 +
    // 100 = 324, inside the 330 pixel panel.
    config->setFixedSize(330, 330);
    Image_Config = new QLabel(config);
    Image_Config->setObjectName(QStringLiteral("Image_Config"));
    Image_Config->setGeometry(0, 20, 120, 300);
    Image_Config->installEventFilter(this);
    for (int i = 0; i < 4; ++i) {
        FRowHeaders[size_t(i)] = new QLabel(config);
        FRowHeaders[size_t(i)]->setObjectName(QStringLiteral("Label_SpH%1").arg(i + 1));
        FRowHeaders[size_t(i)]->setFont(bold);
        FRowCoverages[size_t(i)] = new QLabel(config);
        FRowCoverages[size_t(i)]->setObjectName(QStringLiteral("Label_Sp%1").arg(i + 1));
    }
    ll->addWidget(config);

    auto* choices = new QGroupBox(left);
    auto* cl = new QGridLayout(choices);
    int row = 0;
    // Adds one caption and control per grid row and moves on to the next row. aLabel hands back
    // the caption where the page must later hide it together with its control.
    auto add = [&](const QString& aCaption, QWidget* aControl, QLabel** aLabel = nullptr) {
        auto* l = new QLabel(aCaption, choices);
        l->setBuddy(aControl);
        cl->addWidget(l, row, 0);
        cl->addWidget(aControl, row++, 1);
        if (aLabel != nullptr) *aLabel = l;
    };
    Button_Config = new QPushButton(ResStr(EditorsWidgetsStr::SEllipsis), choices);
    Button_Config->setObjectName(QStringLiteral("Button_Config"));
    Button_Config->setAutoDefault(false);
    add(ResStr(EditorsWidgetsStr::SConfigurations), Button_Config);
    Combo_RadType1 = new QComboBox(choices);
    Combo_RadType1->setObjectName(QStringLiteral("Combo_RadType1"));
    add(ResStr(EditorsWidgetsStr::SKD84), Combo_RadType1);
    Combo_RadType2 = new QComboBox(choices);
    Combo_RadType2->setObjectName(QStringLiteral("Combo_RadType2"));
    add(ResStr(EditorsWidgetsStr::SKD84), Combo_RadType2, &Label_RadType2);
    Combo_CrossOver = new QComboBox(choices);
    Combo_CrossOver->setObjectName(QStringLiteral("Combo_CrossOver"));
    SetupsComboFitsItems(Combo_CrossOver);
    add(ResStr(EditorsWidgetsStr::SCrossOver), Combo_CrossOver);
    Combo_CrossOverSub = new QComboBox(choices);
    Combo_CrossOverSub->setObjectName(QStringLiteral("Combo_CrossOverSub"));
    SetupsComboFitsItems(Combo_CrossOverSub);
    add(ResStr(EditorsWidgetsStr::SSub), Combo_CrossOverSub, &Label_CrossOverSub);
    Combo_MountingPoint = new QComboBox(choices);
    Combo_MountingPoint->setObjectName(QStringLiteral("Combo_MountingPoint"));
    Combo_MountingPoint->addItems({ResStr(EditorsWidgetsStr::STop), ResStr(EditorsWidgetsStr::SBottom)});
    add(ResStr(EditorsWidgetsStr::SMountingPoint), Combo_MountingPoint);
    Check_UpsideDown = new QCheckBox(ResStr(EditorsWidgetsStr::SUpsideDown), choices);
    Check_UpsideDown->setObjectName(QStringLiteral("Check_UpsideDown"));
    cl->addWidget(Check_UpsideDown, row++, 1);
    ll->addWidget(choices);
    ll->addStretch(1);

    FSideViewPanel = new TColumnSideView(splitter);
    splitter->setStretchFactor(1, 1);

    connect(Button_Config, &QPushButton::clicked, this, [this] { Execute_Config(); });
    // The handlers do nothing while FIsInternal is set or no system is attached. The index test
    // also skips the -1 that Qt reports when a combo box is cleared.
    connect(Combo_RadType1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || FArraySystem == nullptr || i < 0) return;
        // The list has to take the new index first, since KdHFCoverageComboValue reads the
        // selection from FRad1 and not from the combo box.
        FRad1.Set_ItemIndex(i);
        FArraySystem->Set_RadType1(KdHFCoverageComboValue(FRad1));
        Show_CabinetRadTypes();
        Update_Calculation(true, true);
    });
    connect(Combo_RadType2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || FArraySystem == nullptr || i < 0) return;
        FRad2.Set_ItemIndex(i);
        FArraySystem->Set_RadType2(KdHFCoverageComboValue(FRad2));
        Show_CabinetRadTypes();
        Update_Calculation(true, true);
    });
    // There is no test for a negative index here: SelectedSetupID decides whether the index yields
    // an ID, and without one the system keeps its setup.
    connect(Combo_CrossOver, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || FArraySystem == nullptr) return;
        QString id, hint;
        if (SelectedSetupID(FSetups, i, id)) FArraySystem->Set_SetupIDStr(id);
        if (ShowSelectedSetupLegend(FSetups, i, hint)) Combo_CrossOver->setToolTip(hint);
        Update_Calculation(true, true);
    });
    connect(Combo_CrossOverSub, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || FArraySystem == nullptr) return;
        QString id, hint;
        if (SelectedSetupID(FSubSetups, i, id)) FArraySystem->Set_SubSetupIDStr(id);
        if (ShowSelectedSetupLegend(FSubSetups, i, hint)) Combo_CrossOverSub->setToolTip(hint);
        Update_Calculation(true, true);
    });
    connect(Combo_MountingPoint, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FIsInternal || FArraySystem == nullptr || i < 0) return;
        // Relies on the order in which the items were added: 0 is top, 1 is bottom.
        FArraySystem->Set_MountingType(i == 1 ? kdm_Bottom : kdm_Top);
        Update_Calculation(true, true);
    });
    connect(Check_UpsideDown, &QCheckBox::toggled, this, [this](bool aOn) {
        if (FIsInternal || FArraySystem == nullptr) return;
        FArraySystem->Set_MountingUpsideDown(aOn);
        // Turning the column over changes the picture and the heights of the row labels, so both
        // are laid out again before the recalculation.
        Show_Config();
        Update_Calculation(true, true);
    });
}

TForm_KdArrayAcou::~TForm_KdArrayAcou() = default;

// Fills the item list and the combo box in the same order, so a combo index can be used directly
// in aItems by the handlers. The entry for aID is selected, or none (-1) when the list is empty.
// The caller must hold FIsInternal true, as Set_Param does.
void TForm_KdArrayAcou::Fill_Setups(QComboBox* aCombo, TKPSetupListItems& aItems, const TList* aSetups,
                                    const QString& aID)
{
    aItems.clear();
    FillSetupsList(aSetups, aItems);
    aCombo->clear();
    for (const TKPSetupListItem& it : aItems) aCombo->addItem(it.Text);
    const int32_t i = aItems.empty() ? -1 : FindSetupIndex(aItems, aID);
    aCombo->setCurrentIndex(i);
    QString hint;
    if (ShowSelectedSetupLegend(aItems, i, hint)) aCombo->setToolTip(hint);
}

// Attaches the system and loads the controls from it with the handlers muted. A null system is
// accepted: it is passed to the side view and the controls are left as they are.
void TForm_KdArrayAcou::Set_Param(TKPSystemKdArray* aSystem, TKPVenue* aVenue)
{
    FIsInternal = true;
    FArraySystem = aSystem;
    FVenue = aVenue;
    FSideViewPanel->Set_System(aSystem, aVenue);
    if (aSystem != nullptr && aSystem->Get_ProtoKdArray() != nullptr) {
        const TKPProtoKdArray* proto = aSystem->Get_ProtoKdArray();
        Fill_Setups(Combo_CrossOver, FSetups, proto->Get_Setups(kda_Main), aSystem->Get_SetupIDStr());
        Fill_Setups(Combo_CrossOverSub, FSubSetups, proto->Get_Setups(kda_Sub), aSystem->Get_SubSetupIDStr());
    }
    if (aSystem != nullptr) {
        // The lists must be filled for the system's configuration first; only then can its two
        // coverage types be selected in them.
        Setup_RadTypeCombos();
        SelectKdHFCoverageCombo(aSystem->Get_RadType1(), FRad1);
        SelectKdHFCoverageCombo(aSystem->Get_RadType2(), FRad2);
        Combo_RadType1->setCurrentIndex(FRad1.Get_ItemIndex());
        Combo_RadType2->setCurrentIndex(FRad2.Get_ItemIndex());
        Combo_MountingPoint->setCurrentIndex(aSystem->Get_MountingType() == kdm_Bottom ? 1 : 0);
        Check_UpsideDown->setChecked(aSystem->Get_MountingUpsideDown());
        Show_Config();
        // Nothing has been changed yet, so the side view is refreshed without a new setup of the
        // array and without notifying the window.
        Update_Calculation(false, false);
    }
    FIsInternal = false;
}

// Refills both coverage lists for the current configuration and tries to keep the previous
// choices. These are read before the refill, which would lose them; a list without a selection
// counts as kdr_KD84B.
void TForm_KdArrayAcou::Setup_RadTypeCombos()
{
    const TKPKdArrayRadTypes v1 = FRad1.Get_ItemIndex() >= 0 ? KdHFCoverageComboValue(FRad1) : kdr_KD84B;
    const TKPKdArrayRadTypes v2 = FRad2.Get_ItemIndex() >= 0 ? KdHFCoverageComboValue(FRad2) : kdr_KD84B;
    const TKPKdArrayConfigTypes c = FArraySystem->Get_ConfigType();
    FillKdCoverageList(c, 1, FRad1);
    FillKdCoverageList(c, 2, FRad2);
    SelectKdHFCoverageCombo(v1, FRad1);
    SelectKdHFCoverageCombo(v2, FRad2);
    // The former value is restored rather than set to false, because Set_Param calls this with the
    // flag already true and still has controls to fill afterwards.
    const bool keep = FIsInternal;
    FIsInternal = true;
    KdSelectObject(Combo_RadType1, FRad1);
    KdSelectObject(Combo_RadType2, FRad2);
    FIsInternal = keep;
}

// Fits the page to the configuration: which controls can be used, which are visible, the picture
// and the cabinet rows. It needs an attached system and filled coverage combos, since it ends by
// copying their texts into the rows.
void TForm_KdArrayAcou::Show_Config()
{
    const TKPKdArrayConfigTypes c = FArraySystem->Get_ConfigType();
    const bool withSub = c == kdc_KD84_KDS;
    Combo_MountingPoint->setEnabled(!withSub);
    Check_UpsideDown->setEnabled(!withSub);
    Combo_CrossOverSub->setVisible(withSub);
    Label_CrossOverSub->setVisible(withSub);
    Label_RadType2->setVisible(KdHasSecondCoverage(c));
    Combo_RadType2->setVisible(KdHasSecondCoverage(c));
    const bool upside = FArraySystem->Get_MountingUpsideDown();
    // Must follow the same rule as KdConfigPicture, which never mirrors the configuration with a
    // sub.
    FPictureMirrored = upside && !withSub;
    Image_Config->setPixmap(KdConfigPicture(c, upside, Image_Config->size()));
    const QStringList headers = KdCabinetRowHeaders(c);
    const int n = int(headers.size());
    for (int i = 0; i < 4; ++i) {
        const bool shown = i < n;
        FRowHeaders[size_t(i)]->setVisible(shown);
        FRowCoverages[size_t(i)]->setVisible(shown);
        if (!shown) continue;
        FRowHeaders[size_t(i)]->setText(headers[i]);
        // The row's place depends on the number of cabinets and on the mounting, so that the
        // labels follow the picture.
        const int top = KdCabinetRowTop(i, n, upside);
        FRowHeaders[size_t(i)]->setGeometry(KdRowLeft, top, 90, 20);
        FRowCoverages[size_t(i)]->setGeometry(KdRowLeft + 92, top, 100, 20);
    }
    Show_CabinetRadTypes();
}

// Takes the coverages from the texts shown in the combos, so these must be up to date first. Rows
// beyond the returned list are blanked.
void TForm_KdArrayAcou::Show_CabinetRadTypes()
{
    const QStringList cov =
        KdCabinetRowCoverages(FArraySystem->Get_ConfigType(), Combo_RadType1->currentText(), Combo_RadType2->currentText());
    for (int i = 0; i < 4; ++i) FRowCoverages[size_t(i)]->setText(i < cov.size() ? cov[i] : QString());
}

// Runs the picker and applies its answer; cancelling leaves the system and the page untouched.
void TForm_KdArrayAcou::Execute_Config()
{
    if (FArraySystem == nullptr) return;
    TKPKdArrayConfigTypes c = FArraySystem->Get_ConfigType();
    if (!Select_KdArrayConfig(this, c)) return;
    FArraySystem->Set_ConfigType(c);
    FIsInternal = true;
    // The mounting is read back from the system after the new configuration is set, so the
    // controls show what it holds now. The flag keeps this from being taken for a user's change.
    Combo_MountingPoint->setCurrentIndex(FArraySystem->Get_MountingType() == kdm_Bottom ? 1 : 0);
    Check_UpsideDown->setChecked(FArraySystem->Get_MountingUpsideDown());
    FIsInternal = false;
    Setup_RadTypeCombos();
    Show_Config();
    Update_Calculation(true, true);
}

// The order matters: the array is set up first, the side view then draws the result, and the
// listener is told last, when the system is complete. aSetup is for changes that affect the array
// itself, aNotify for those the window must hear about.
void TForm_KdArrayAcou::Update_Calculation(bool aSetup, bool aNotify)
{
    if (FArraySystem == nullptr) return;
    if (aSetup) FArraySystem->Setup(false);
    FSideViewPanel->Update_Calculation();
    if (aNotify && OnSystemChanged) OnSystemChanged();
}

// A change of electronics only refreshes the side view; the array is not set up again.
void TForm_KdArrayAcou::Electronics_Changed() { Update_Calculation(false, false); }

// A new position requires a new setup of the array, but OnSystemChanged is not called.
void TForm_KdArrayAcou::Position_Changed() { Update_Calculation(true, false); }

// ================================================================ the window

TForm_KdArrayMain::TForm_KdArrayMain(QWidget* aOwner, TKPProtoKdArray* aProtoType, bool aIsForPrinter)
    : TForm_SpeakerPagesBase(aOwner, aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_KdArrayMain"));
    // The concrete type is fixed here; the static_cast in Set_Param depends on FSystem holding a
    // TKPSystemKdArray.
    FSystem = std::make_unique<TKPSystemKdArray>(aProtoType);
    Make_Pages();
    // the cautions follow every change of the array on the page
    FAcou->OnSystemChanged = [this] { FMech->Setup_Mech(); };
}

void TForm_KdArrayMain::Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups,
                                  TKPVenue* aVenue, const QString& aFilePath_MechPics)
{
    TForm_SpeakerBase::Set_Param(aSystem, aSystems, aGroups, aVenue, aFilePath_MechPics);
    FIsInternal = true;
    // Both pages get the window's own FSystem, not the caller's aSystem, so edits reach the caller
    // only through Get_Param.
    FAcou->Set_Param(static_cast<TKPSystemKdArray*>(FSystem.get()), aVenue);
    FMech->Set_Param(FSystem.get());
    FIsInternal = false;
}

bool TForm_KdArrayMain::CanClose_Edits()
{
    // The checks stop at the first refusal, so a later page is not asked once an earlier one has
    // said no.
    return TForm_SpeakerBase::CanClose_Edits() && FAcou->CanClose_Edits() && FMech->CanClose_Edits();
}

// The pages must deliver their pending edits to FSystem before it is assigned to the caller's
// system; in the opposite order those edits would be missing from the result.
void TForm_KdArrayMain::Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups)
{
    TForm_SpeakerBase::Get_Param(aSystem, aGroups);
    FAcou->Get_Param();
    FMech->Get_Param();
    aSystem.AssignItem(*FSystem, false);
}

void TForm_KdArrayMain::DialogStreamWriter(TWStreamer& S)
{
    TForm_SpeakerBase::DialogStreamWriter(S);
    // Version 2 holds the acoustics page followed by the mechanics page. The reader depends on
    // this order, and a further block needs a higher version number.
    S.WriteBegin(2);
    FAcou->DialogStreamWriter(S);
    FMech->DialogStreamWriter(S);
    S.WriteEnd();
}

void TForm_KdArrayMain::DialogStreamReader(TWStreamer& S)
{
    TForm_SpeakerBase::DialogStreamReader(S);
    const int32_t v = S.ReadBegin(2);
    FAcou->DialogStreamReader(S);
    // Streams of version 1 end after the acoustics page, so reading the mechanics page from them
    // would run past their data.
    if (v >= 2) FMech->DialogStreamReader(S);
    S.ReadEnd();
    // microphones stored in another unit system are shown in the current one
    if (FUnitType != UnitType) FAcou->Get_SideViewPanel()->Convert_Units(UnitType, FUnitType);
    // Updated only after the conversion, which still needs the old unit type.
    FUnitType = UnitType;
}

QComboBox* TForm_KdArrayAcou::Get_Combo_SPType() const { return FSideViewPanel->Get_Combo_SPType(); }
