/*
 * Runs the tabbed editor window for one speaker system: it builds the tab for position, rotation
 * and electronics, and leaves two empty tabs for derived windows to fill. Set_Param fills the
 * working copy FSystem and shows its values. Typed numbers go back into FSystem when the user
 * switches tabs or when Get_Param runs after OK. FIsInternal is raised while code, not the user,
 * changes fields or tabs, so that the change handlers stay quiet. Edit_Image records the window's
 * state when it is shown, and reject compares against that record before it discards anything.
 */
#include "KP_SpeakerBase_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "Editors_ResStr.h"
#include "KP_DrawGL_Form.h"
#include "KP_Groups.h"
#include "KP_NumberEdits.h"
#include "KP_PositionLimits.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "KP_Utils.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_ProcsForms.h"
#include "W_ProcsWidgets.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int32_t SpeakerBaseHelpContext = 5200;
// Raise this number when DialogStreamWriter writes another field, and read that field only from
// the new version on, as DialogStreamReader does for the unit type.
constexpr int32_t SpeakerBaseBlockVersion = 2;

// The geometry and tab shared by the windows of this class while the program runs: done writes
// them and the next showEvent reads them.
struct TSpeakerBasePlacement
{
    // showEvent repeats this rectangle as its fallback for a screen too small for the remembered
    // one, so change both together.
    QRect Rect{150, 120, 960, 740};
    int Tab = 0;
};

TSpeakerBasePlacement& SpeakerBasePlacement()
{
    // Created on first use and returned by reference, so callers change the one shared record in
    // place.
    static TSpeakerBasePlacement p;
    return p;
}

TKTNEdit* SpeakerBaseEdit(QWidget* aOwner, const char* aName, double aMin, double aMax, int32_t aDecimals,
                          double aStep)
{
    auto* e = new TKTNEdit(aOwner);
    e->setObjectName(QString::fromLatin1(aName));
    e->Set_Range(aMin, aMax);
    e->SetAA_Decimals(aDecimals);
    e->SetAA_SpinLinStep(aStep);
    e->setMinimumWidth(110);
    return e;
}

/// The "Color" field: a button that shows the system's colour as a framed
/// swatch across its face (a white one too), and opens the colour dialog.
class TSpeakerBaseColorSwatch : public QPushButton
{
public:
    using QPushButton::QPushButton;
    // White until SpeakerBaseSetColorButton sets it; changing the field alone does not repaint the
    // button.
    QColor Color = Qt::white;

protected:
    void paintEvent(QPaintEvent* aEvent) override
    {
        // The button paints itself first, so its frame and focus mark stay visible around the
        // swatch.
        QPushButton::paintEvent(aEvent);
        QPainter p(this);
        // The right and bottom insets are one larger because drawRect with a one-pixel pen covers
        // one pixel more than the rectangle's size. On a button 100 by 30 the rectangle is 87 by
        // 19, the frame covers 88 by 20, and 6 pixels stay free left and right, 5 above and below.
        const QRect r = rect().adjusted(6, 5, -7, -6);
        p.fillRect(r, Color);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(r);
    }
};

/// aButton the window's "Color" field.
void SpeakerBaseSetColorButton(QPushButton* aButton, uint32_t aColor)
{
    // The cast is unchecked: it holds because Build_GPS creates Combo_Color as this class. Passing
    // another kind of button would be undefined behaviour.
    auto* swatch = static_cast<TSpeakerBaseColorSwatch*>(aButton);
    swatch->Color = ColorToQColor(aColor);
    // The button has no text, so the colour's "#rrggbb" name is what a screen reader can announce.
    swatch->setAccessibleName(swatch->Color.name());
    swatch->update();
}

uint32_t SpeakerBaseColorValue(const QColor& c)
{
    // Red goes into the lowest byte, then green, then blue; alpha is dropped. Red 255, green 128,
    // blue 0 gives 255 + 128 * 256 = 33023, or 0x0080FF.
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

/// The help context of the page a tab holds; the window's own without one.
int32_t TabHelpContext(const QWidget* aTab)
{
    // Looks at direct children because Set_PageWidget makes a page a direct child of its tab. A
    // widget without the property yields 0 and is passed over; the first positive value wins.
    if (aTab != nullptr)
        for (const QWidget* w : aTab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const int32_t c = w->property(HelpContextProperty).toInt();
            if (c > 0) return c;
        }
    return SpeakerBaseHelpContext;
}

} // namespace

TForm_SpeakerBase::TForm_SpeakerBase(QWidget* aOwner, bool aIsForPrinter)
    : TForm_HelpBase(aOwner), FIsForPrinter(aIsForPrinter), FUnitType(UnitType),
      FGroupStrs(std::make_unique<TKPGroupStrs>())
{
    setObjectName(QStringLiteral("Form_SpeakerBase"));
    Set_HelpContext(SpeakerBaseHelpContext);
    // a window that renders printouts is laid out when shown but never appears
    if (FIsForPrinter) setAttribute(Qt::WA_DontShowOnScreen, true);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl"));
    FPages->setTabPosition(QTabWidget::South);
    auto* gps = new QWidget(FPages);
    gps->setObjectName(QStringLiteral("Tab_GPS"));
    Build_GPS(gps);
    FPages->addTab(gps, ResStr(EditorsWidgetsStr::SGPS));
    // The order of adding fixes the tab numbers used throughout: 0 for "GPS", 1 for "Speaker", 2
    // for "Mechanics". The object name is made from the resource key, so it does not change with
    // the language of the caption.
    for (const char* name : {EditorsWidgetsStr::SSpeaker, EditorsWidgetsStr::SMechanics}) {
        auto* tab = new QWidget(FPages);
        tab->setObjectName(QStringLiteral("Tab_%1").arg(QLatin1String(name)));
        // Set_PageWidget relies on this layout when it puts a page into the tab.
        new QVBoxLayout(tab);
        tab->layout()->setContentsMargins(0, 0, 0, 0);
        FPages->addTab(tab, ResStr(name));
    }
    layout->addWidget(FPages, 1);

    auto* box = new QDialogButtonBox(this);
    Button_OK = box->addButton(ResStr(EditorsWidgetsStr::SOK), QDialogButtonBox::AcceptRole);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    box->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Button_Cancel"));
    box->addButton(QDialogButtonBox::Help);
    // OK is wired by its own click and the box's accepted signal is left unconnected, so the
    // button cannot close the window without passing CanClose_Edits, which derived windows can
    // extend.
    connect(Button_OK, &QPushButton::clicked, this, [this] {
        if (CanClose_Edits()) accept();
    });
    // The call is virtual, so Cancel arrives in this class's reject with its question about
    // changes.
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(box, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
    layout->addWidget(box);
    // Connected after Button_OK exists because the handler uses it, while adding the first tab
    // already makes QTabWidget change its current tab.
    connect(FPages, &QTabWidget::currentChanged, this, [this](int i) { PageControl_Change(i); });
    FPages->setCurrentIndex(1);
}

TForm_SpeakerBase::~TForm_SpeakerBase() = default;

// Affects the next window to be shown; a window that is open now writes its own placement again
// when it closes.
void TForm_SpeakerBase::Reset_Placement() { SpeakerBasePlacement() = TSpeakerBasePlacement{}; }

// Creates the controls first and connects their handlers at the end, so that giving them ranges
// and texts here does not count as an edit.
void TForm_SpeakerBase::Build_GPS(QWidget* aPage)
{
    auto* grid = new QGridLayout(aPage);
    auto* left = new QVBoxLayout;
    grid->addLayout(left, 0, 0);

    auto* position = new QGroupBox(ResStr(EditorsWidgetsStr::SPosition), aPage);
    auto* pg = new QGridLayout(position);
    const double big = 1e15;
    NEd_x = SpeakerBaseEdit(position, "NEd_x", -big, big, 4, 0.1);
    NEd_y = SpeakerBaseEdit(position, "NEd_y", -big, big, 4, 0.1);
    NEd_z = SpeakerBaseEdit(position, "NEd_z", -big, big, 4, 0.1);
    const std::pair<const char*, TKTNEdit*> pos[] = {
        {EditorsWidgetsStr::SDepthX, NEd_x}, {EditorsWidgetsStr::SHorizY, NEd_y}, {EditorsWidgetsStr::SHeightZ, NEd_z}};
    int row = 0;
    for (const auto& [caption, e] : pos) {
        pg->addWidget(new QLabel(ResStr(caption), position), row, 0);
        pg->addWidget(e, row++, 1);
    }
    Label_Units = new QLabel(position);
    pg->addWidget(Label_Units, row, 0, 1, 2);
    left->addWidget(position);

    auto* rotations = new QGroupBox(ResStr(EditorsWidgetsStr::SRotations), aPage);
    auto* rg = new QGridLayout(rotations);
    // Set_Param replaces this range with the prototype's limits when there is a prototype; the
    // horizontal angle keeps its full turn either way.
    NEd_a = SpeakerBaseEdit(rotations, "NEd_a", -90, 90, 2, 1);
    NEd_b = SpeakerBaseEdit(rotations, "NEd_b", -360, 360, 2, 1);
    rg->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SVertAngle), rotations), 0, 0);
    rg->addWidget(NEd_a, 0, 1);
    rg->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SDeg), rotations), 0, 2);
    rg->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SHorizAngle), rotations), 1, 0);
    rg->addWidget(NEd_b, 1, 1);
    rg->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SDeg), rotations), 1, 2);
    left->addWidget(rotations);

    auto* elec = new QGroupBox(ResStr(EditorsWidgetsStr::SElectronics), aPage);
    auto* eg = new QGridLayout(elec);
    NEd_Gain = SpeakerBaseEdit(elec, "NEd_Gain", -100, 100, 3, 0.1);
    NEd_DelayTime = SpeakerBaseEdit(elec, "NEd_DelayTime", 0, 1e6, 2, 0.1);
    NEd_DelayDistance = SpeakerBaseEdit(elec, "NEd_DelayDistance", 0, 1e6, 2, 0.1);
    // Both radio buttons have the same parent, which makes them exclusive: checking one unchecks
    // the other.
    Radio_DelayTime = new QRadioButton(ResStr(EditorsWidgetsStr::SDelayAsTime), elec);
    Radio_DelayTime->setObjectName(QStringLiteral("Radio_DelaySpecType_Time"));
    Radio_DelayDistance = new QRadioButton(ResStr(EditorsWidgetsStr::SDelayAsDistance), elec);
    Radio_DelayDistance->setObjectName(QStringLiteral("Radio_DelaySpecType_Distance"));
    eg->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SAttenuation), elec), 0, 0);
    eg->addWidget(NEd_Gain, 0, 1);
    eg->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SDB), elec), 0, 2);
    eg->addWidget(Radio_DelayTime, 1, 0);
    eg->addWidget(NEd_DelayTime, 1, 1);
    eg->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SMilliSeconds), elec), 1, 2);
    eg->addWidget(Radio_DelayDistance, 2, 0);
    eg->addWidget(NEd_DelayDistance, 2, 1);
    Label_DelayDistanceUnit = new QLabel(elec);
    eg->addWidget(Label_DelayDistanceUnit, 2, 2);
    Check_Mute = new QCheckBox(ResStr(EditorsWidgetsStr::SMuteThisSystem), elec);
    Check_Mute->setObjectName(QStringLiteral("Check_Mute"));
    Check_Invert = new QCheckBox(ResStr(EditorsWidgetsStr::SInvertPhase), elec);
    Check_Invert->setObjectName(QStringLiteral("Check_Invert"));
    Check_ActiveXover = new QCheckBox(ResStr(EditorsWidgetsStr::SActiveXOver), elec);
    Check_ActiveXover->setObjectName(QStringLiteral("Check_ActiveXover"));
    eg->addWidget(Check_Mute, 3, 0, 1, 3);
    eg->addWidget(Check_Invert, 4, 0, 1, 3);
    eg->addWidget(Check_ActiveXover, 5, 0, 1, 3);
    left->addWidget(elec);

    auto* ident = new QGroupBox(aPage);
    auto* ig = new QGridLayout(ident);
    Ed_Name = new QLineEdit(ident);
    Ed_Name->setObjectName(QStringLiteral("Ed_Name"));
    Ed_Info = new QLineEdit(ident);
    Ed_Info->setObjectName(QStringLiteral("Ed_Info"));
    Combo_Group = new QComboBox(ident);
    Combo_Group->setObjectName(QStringLiteral("Combo_Group"));
    // Must stay a TSpeakerBaseColorSwatch, because SpeakerBaseSetColorButton casts it to that
    // class unchecked.
    Combo_Color = new TSpeakerBaseColorSwatch(ident);
    Combo_Color->setObjectName(QStringLiteral("Combo_Color"));
    const std::pair<const char*, QWidget*> idents[] = {{EditorsWidgetsStr::SName, Ed_Name},
                                                       {EditorsWidgetsStr::SInfo, Ed_Info},
                                                       {EditorsWidgetsStr::SZone, Combo_Group},
                                                       {EditorsWidgetsStr::SColor, Combo_Color}};
    row = 0;
    for (const auto& [caption, w] : idents) {
        ig->addWidget(new QLabel(ResStr(caption), ident), row, 0);
        ig->addWidget(w, row++, 1);
    }
    left->addWidget(ident);
    left->addStretch(1);

    Image_Speaker = new QLabel(aPage);
    Image_Speaker->setObjectName(QStringLiteral("Image_Speaker"));
    Image_Speaker->setAlignment(Qt::AlignCenter);
    Image_Speaker->setMinimumSize(200, 200);
    grid->addWidget(Image_Speaker, 0, 1);
    grid->setColumnStretch(1, 1);

    // Typing just raises the flag. The numbers reach FSystem in Setup_GPS, on a tab change or
    // after OK.
    for (TKTNEdit* e : {NEd_x, NEd_y, NEd_z, NEd_a, NEd_b})
        e->AA_OnChangeEx = [this](void*, bool) {
            if (!FIsInternal) Set_GPSModified_Position(true);
        };
    // The filter lets eventFilter check a number as soon as the user leaves its field.
    for (TKTNEdit* e : {NEd_x, NEd_y, NEd_z, NEd_a, NEd_b, NEd_Gain, NEd_DelayTime, NEd_DelayDistance})
        e->installEventFilter(this);
    for (TKTNEdit* e : {NEd_Gain, NEd_DelayTime, NEd_DelayDistance})
        e->AA_OnChangeEx = [this, e](void*, bool) { NEd_OnChangeEx_Electronics(e); };
    // One click toggles both buttons, so this runs twice; the second run repeats the same result.
    for (QRadioButton* r : {Radio_DelayTime, Radio_DelayDistance})
        connect(r, &QRadioButton::toggled, this, [this](bool) {
            if (FIsInternal) return;
            Update_DelayEnabling();
            Set_GPSModified_Electronics(true);
        });
    for (QCheckBox* c : {Check_Mute, Check_Invert, Check_ActiveXover})
        connect(c, &QCheckBox::toggled, this, [this](bool) {
            if (!FIsInternal) Set_GPSModified_Electronics(true);
        });
    connect(Combo_Color, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(ColorToQColor(FColor), this, ResStr(EditorsWidgetsStr::SColor));
        // An invalid colour means the dialog was cancelled, so the old one stays.
        if (!c.isValid()) return;
        // The choice waits in FColor until Get_Param. It raises no modified flag, but Edit_Image
        // includes FColor, so Cancel still notices it.
        FColor = SpeakerBaseColorValue(c);
        SpeakerBaseSetColorButton(Combo_Color, FColor);
    });
}

TKPDelaySpecTypes TForm_SpeakerBase::DelaySpecOfRadio() const
{
    // Time is the fallback: it also applies when neither button is checked.
    return Radio_DelayDistance->isChecked() ? dsp_Distance : dsp_Time;
}

void TForm_SpeakerBase::Update_DelayEnabling()
{
    // The field of the other kind is disabled and shows a converted value; Check_GPS skips it for
    // that reason.
    NEd_DelayTime->setEnabled(DelaySpecOfRadio() == dsp_Time);
    NEd_DelayDistance->setEnabled(DelaySpecOfRadio() == dsp_Distance);
}

void TForm_SpeakerBase::NEd_OnChangeEx_Electronics(TKTNEdit*)
{
    // Past this point FIsInternal is known to be false, so the method may simply set it back to
    // false at its end.
    if (FIsInternal) return;
    Set_GPSModified_Electronics(true);
    // Without this, writing the converted number into the partner field would call this handler
    // again.
    FIsInternal = true;
    double v = 0;
    if (DelaySpecOfRadio() == dsp_Time) {
        // The field is in milliseconds and the conversion takes seconds: 20 typed here goes in as
        // 0.02. An unreadable text leaves the partner field as it was.
        if (NEd_DelayTime->GetNumber(v, true)) NEd_DelayDistance->SetNumber(DelayTimeDistance(0, v * 0.001));
    } else {
        // The way back, with 1 as its first argument, yields seconds, hence the factor 1000.
        if (NEd_DelayDistance->GetNumber(v, true)) NEd_DelayTime->SetNumber(DelayTimeDistance(1, v) * 1000);
    }
    FIsInternal = false;
}

void TForm_SpeakerBase::Set_PageWidget(int aTab, QWidget* aPage)
{
    QWidget* tab = FPages->widget(aTab);
    // The tab becomes the page's parent and so its owner; TabHelpContext also finds the page
    // through this.
    aPage->setParent(tab);
    tab->layout()->addWidget(aPage);
}

void TForm_SpeakerBase::Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups,
                                  TKPVenue* aVenue, const QString&)
{
    // Held until the last line, because filling the fields fires the same handlers as typing does.
    // FSystem must already exist when this method is called.
    FIsInternal = true;
    FSystems = aSystems;
    FVenue = aVenue;
    FGroups = aGroups;
    // The caller's system is used just here; everything below reads the working copy.
    FSystem->AssignItem(aSystem, false);
    FSystem->Set_IsDialog(true);
    FSystem->AfterLoadProject();
    const TKPPrototype* proto = FSystem->Get_Prototype_Base();
    setWindowTitle(Format(ResStr(EditorStr::SCaption), {proto != nullptr ? proto->Get_NameStr() : QString()}));
    Load_ProductPicture();
    TWStreamer& state = FSystem->Get_DialogStreamer();
    // An empty state is not read, so the window keeps the unit type it already has.
    if (state.Size() > 0) {
        try {
            state.Reset();
            DialogStreamReader(state);
        } catch (const Exception&) {
            // an unreadable state leaves the defaults
            FUnitType = UnitType;
        }
    }
    Ed_Name->setText(FSystem->Get_NameStr());
    Ed_Info->setText(FSystem->Get_InfoStr());
    Combo_Group->clear();
    // Rebuilt together with the combo, because Get_Param uses this list to turn the selected index
    // back into a zone identifier. Without aGroups both stay empty.
    FGroupStrs = std::make_unique<TKPGroupStrs>();
    if (aGroups != nullptr) {
        aGroups->Fill_GroupStrs(*FGroupStrs);
        Combo_Group->addItems(FGroupStrs->Strs);
        const TELIDObj* id = FSystem->Get_GroupID();
        // A system without a zone, or with one that is not found, shows entry 0: std::max lifts a
        // negative index to 0.
        Combo_Group->setCurrentIndex(id != nullptr ? std::max(aGroups->GroupComboIndexOf(id->ID, *FGroupStrs), 0) : 0);
    }
    FColor = FSystem->Get_Color();
    SpeakerBaseSetColorButton(Combo_Color, FColor);

    const TElectronicSettingsRec es =
        proto != nullptr ? proto->Get_ElecSettings() : TElectronicSettingsRec{{-100, 100}, {0, 1}, {}, {}, {}, false};
    // The electronics limits are in seconds, the field in milliseconds. Without a prototype the
    // delay range 0 to 1 becomes 0 to 1000.
    NEd_Gain->Set_Range(es.Attenuation.min, es.Attenuation.max);
    NEd_DelayTime->Set_Range(es.DelayTime.min * 1000, es.DelayTime.max * 1000);
    // The same two limits converted to distances, so both delay fields accept the same span.
    NEd_DelayDistance->Set_Range(DelayTimeDistance(0, es.DelayTime.min), DelayTimeDistance(0, es.DelayTime.max));
    if (proto != nullptr) {
        const TMinMaxRec vert = proto->Get_MaxAngle_Vert();
        NEd_a->Set_Range(vert.min, vert.max);
    }
    // A disabled field also tells Setup_GPS, Check_GPS and VerticalAngle_Changed to leave the
    // vertical angle alone.
    NEd_a->setEnabled(!FSystem->Get_FixedVerticalAngle());

    const TKPPosRec pos = FSystem->Get_Position();
    // a place far beyond the venue is a typing slip: it is refused
    const auto limits = SystemPositionLimits(aVenue, pos.P);
    // Ranges are set before numbers, so a number meets this system's limits rather than the wide
    // ones from Build_GPS.
    NEd_x->Set_Range(limits[0].min, limits[0].max);
    NEd_y->Set_Range(limits[1].min, limits[1].max);
    NEd_z->Set_Range(limits[2].min, limits[2].max);
    NEd_x->SetNumber(pos.P.x);
    NEd_y->SetNumber(pos.P.y);
    NEd_z->SetNumber(pos.P.z);
    NEd_a->SetNumber(pos.A.a);
    NEd_b->SetNumber(pos.A.b);
    TKPElectronicsRec e = FSystem->Get_Electronics();
    // Works on a local copy; the system's own record stays as it is until Apply_Electronics.
    SyncElectronicsDelay(e);
    NEd_Gain->SetNumber(e.Attenuation);
    NEd_DelayTime->SetNumber(e.DelayTime * 1000);
    NEd_DelayDistance->SetNumber(e.DelayDistance);
    Check_Mute->setChecked(e.Mute);
    Check_Invert->setChecked(e.Invert);
    // An inversion that is already on is shown even when the option is off, so that the user can
    // see it and switch it off.
    Check_Invert->setVisible(e.Invert || ShowInvertPhase);
    Check_ActiveXover->setChecked(e.IsActiveXOver);
    Check_ActiveXover->setVisible(FSystem->HasActivePassive());
    Radio_DelayTime->setChecked(e.DelaySpecType == dsp_Time);
    Radio_DelayDistance->setChecked(e.DelaySpecType == dsp_Distance);
    // Called by hand because the radio buttons' own handler returns early while FIsInternal is
    // set.
    Update_DelayEnabling();
    Label_Units->setText(ResStr(EditorsWidgetsStr::SUnits) + LengthUnitName(false));
    Label_DelayDistanceUnit->setText(LengthUnitName(false));
    // A flag left over from an earlier system would make the next tab change write the fields
    // back.
    FGPSModified_Position = false;
    FGPSModified_Electronics = false;
    FIsInternal = false;
}

void TForm_SpeakerBase::Load_ProductPicture()
{
    // Cleared first, so that each early return below leaves an empty box and not the previous
    // system's picture.
    Image_Speaker->clear();
    const TKPPrototype* proto = FSystem->Get_Prototype_Base();
    if (proto == nullptr || proto->Get_Document() == nullptr) return;
    const QString file = proto->Get_Document()->Get_Product_Filename(FSystem->IsStacked(), FSystem->Get_SystemType() == 1, false,
                                                     false, FSystem->Get_ConfigTypeIndex());
    if (file.isEmpty() || !QFileInfo::exists(file)) return;
    // a file that is no picture leaves the box empty
    QPixmap pic(file);
    // Fits the picture into 420 by 520 and keeps its proportions, enlarging small ones too. A
    // picture of 840 by 1300 is limited by its height (factor 0.4) and becomes 336 by 520.
    if (!pic.isNull()) Image_Speaker->setPixmap(pic.scaled(420, 520, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Brings the working system up to date from the fields after OK. The base does not touch the
// system passed in; handing the result on is left to the derived window.
void TForm_SpeakerBase::Get_Param(TKPSystemBase&, TKPGroupSpeakersList* aGroups)
{
    FSystem->Set_NameStr(Ed_Name->text().trimmed());
    FSystem->Set_InfoStr(Ed_Info->text().trimmed());
    // Falls back on the list given to Set_Param. With neither list the system's zone is left
    // unchanged.
    TKPGroupSpeakersList* groups = aGroups != nullptr ? aGroups : FGroups;
    if (groups != nullptr) {
        const int64_t id = groups->GroupIDOfComboIndex(Combo_Group->currentIndex(), *FGroupStrs);
        // Identifier 0 stands for "no zone" and clears the one the system had.
        if (id != 0) {
            const TELIDObj zone(id, 0);
            FSystem->Set_GroupID(&zone, false);
        } else {
            FSystem->Set_GroupID(nullptr, false);
        }
    }
    FSystem->Set_Color(FColor);
    // Runs whatever the modified flags say, so numbers typed just before OK are taken without a
    // tab change.
    Setup_GPS(true);
    Apply_Electronics();
    TWStreamer& state = FSystem->Get_DialogStreamer();
    // Emptied first, so that the new state replaces the old one instead of following it.
    state.Clear();
    DialogStreamWriter(state);
}

void TForm_SpeakerBase::DialogStreamReader(TWStreamer& S)
{
    const int32_t v = S.ReadBegin(SpeakerBaseBlockVersion);
    // A version 1 block has no unit type to read; FUnitType then keeps its value.
    if (v >= 2) S.ReadType(FUnitType);
    S.ReadEnd();
}

void TForm_SpeakerBase::DialogStreamWriter(TWStreamer& S)
{
    // Begin, fields and end must match the order in DialogStreamReader. A derived window's state
    // is added by its own override.
    S.WriteBegin(SpeakerBaseBlockVersion);
    S.WriteType(FUnitType);
    S.WriteEnd();
}

void TForm_SpeakerBase::Setup_GPS(bool)
{
    // each field is taken, or refused and shows the system's value again
    TKPPosRec pos = FSystem->Get_Position();
    // Starting from the system's present position, a refused field keeps its old coordinate while
    // the others are still taken.
    TakeEditNumber(*NEd_x, pos.P.x, pos.P.x);
    TakeEditNumber(*NEd_y, pos.P.y, pos.P.y);
    TakeEditNumber(*NEd_z, pos.P.z, pos.P.z);
    // A fixed vertical angle is not read from the disabled field; the system's own value is
    // written back.
    if (NEd_a->isEnabled()) TakeEditNumber(*NEd_a, pos.A.a, pos.A.a);
    TakeEditNumber(*NEd_b, pos.A.b, pos.A.b);
    FSystem->Set_Position(pos);
}

void TForm_SpeakerBase::Apply_Electronics()
{
    TKPElectronicsRec e = FSystem->Get_Electronics();
    double attenuation = e.Attenuation;
    // Goes through Take_GPSField, which also refuses negative attenuations that lie within the
    // field's range.
    if (Take_GPSField(NEd_Gain, attenuation)) e.Attenuation = attenuation;
    // the delay is read from its input; the other field follows it
    if (Radio_DelayDistance->isChecked()) {
        // After a refusal both delay fields are shown again from the value held, since the partner
        // had followed the typing.
        if (!TakeEditNumber(*NEd_DelayDistance, e.DelayDistance, e.DelayDistance))
            Show_Delay(e);
    } else {
        // Converted to milliseconds for the field and back: a held delay of 0.02 s is offered as
        // 20, and 25 typed is stored as 0.025.
        double ms = e.DelayTime * 1000;
        if (TakeEditNumber(*NEd_DelayTime, ms, ms)) e.DelayTime = ms * 0.001;
        else Show_Delay(e);
    }
    e.Mute = Check_Mute->isChecked();
    e.Invert = Check_Invert->isChecked();
    // Set before the sync, so that the record handed over already carries the kind of delay chosen
    // now.
    e.DelaySpecType = DelaySpecOfRadio();
    SyncElectronicsDelay(e);
    e.IsActiveXOver = Check_ActiveXover->isChecked();
    FSystem->Set_Electronics(e);
}

void TForm_SpeakerBase::Show_Delay(TKPElectronicsRec aElectronics)
{
    SyncElectronicsDelay(aElectronics);
    // The former value is put back at the end, not false, because a caller may already have raised
    // the flag.
    const bool keep = FIsInternal;
    FIsInternal = true;
    NEd_DelayTime->SetNumber(aElectronics.DelayTime * 1000);
    NEd_DelayDistance->SetNumber(aElectronics.DelayDistance);
    FIsInternal = keep;
}

// Decides whether OK may close the window. Fields are checked in order, and the first bad one
// brings tab 0 forward, is refused with a message and ends the check. Then the place must not be
// taken by another system. Nothing is written to FSystem by the checks themselves.
bool TForm_SpeakerBase::Check_GPS()
{
    std::vector<TKTNEdit*> edits{NEd_x, NEd_y, NEd_z};
    if (NEd_a->isEnabled()) edits.push_back(NEd_a);
    edits.insert(edits.end(), {NEd_b, NEd_Gain});
    // At most one delay field is enabled, the one the user enters; its converted partner is not
    // checked.
    if (NEd_DelayTime->isEnabled()) edits.push_back(NEd_DelayTime);
    if (NEd_DelayDistance->isEnabled()) edits.push_back(NEd_DelayDistance);
    for (TKTNEdit* e : edits) {
        double v = 0;
        // An attenuation of -3 can be read, yet it fails here because of its sign.
        if (e->GetNumber(v, true) && (e != NEd_Gain || v >= 0)) continue;
        // the tab comes forward without taking its fields: the refusal
        // below is the only message
        const bool keep = FIsInternal;
        // Without the flag, PageControl_Change would apply the pending fields and report the bad
        // one a second time.
        FIsInternal = true;
        FPages->setCurrentIndex(0);
        FIsInternal = keep;
        // Called for its refusal, which shows the message and the held value; v is not used
        // afterwards.
        Take_GPSField(e, v);
        return false;
    }
    if (FSystems != nullptr) {
        T3Vector p;
        // The results need no test: the loop above has already read these three fields
        // successfully.
        NEd_x->GetNumber(p.x, true);
        NEd_y->GetNumber(p.y, true);
        NEd_z->GetNumber(p.z, true);
        const TKPSystemBase* other = FindSystemAtPosition(*FSystems, p);
        // The list can contain the system being edited. Comparing identifiers keeps it from
        // colliding with itself.
        if (other != nullptr && other->Get_ID() != FSystem->Get_ID()) {
            // FIsInternal is not raised here: the fields have passed the check, so the tab change
            // may apply them.
            FPages->setCurrentIndex(0);
            MsgDlgError(Format(ResStr(EditorStr::SCoincide), {other->Get_NameStr()}));
            return false;
        }
    }
    return true;
}

double TForm_SpeakerBase::HeldNumber(const TKTNEdit* aEdit) const
{
    const TKPPosRec pos = FSystem->Get_Position();
    TKPElectronicsRec e = FSystem->Get_Electronics();
    // Syncs a local copy, so that the delay time and distance given back belong together.
    SyncElectronicsDelay(e);
    if (aEdit == NEd_x) return pos.P.x;
    if (aEdit == NEd_y) return pos.P.y;
    if (aEdit == NEd_z) return pos.P.z;
    if (aEdit == NEd_a) return pos.A.a;
    if (aEdit == NEd_b) return pos.A.b;
    if (aEdit == NEd_Gain) return e.Attenuation;
    // Values are returned in the unit of their field, here milliseconds. A field not matched by a
    // test is taken to be the delay distance.
    if (aEdit == NEd_DelayTime) return e.DelayTime * 1000;
    return e.DelayDistance;
}

bool TForm_SpeakerBase::Take_GPSField(TKTNEdit* aEdit, double& aValue)
{
    // aValue is written on success only. After a refusal the caller still has its old value and
    // gets false.
    double v = 0;
    const bool read = aEdit->GetNumber(v, true);
    if (read && (aEdit != NEd_Gain || v >= 0)) {
        aValue = v;
        return true;
    }
    // a negative attenuation would be kept as a positive one: it is refused
    RefuseEditNumber(*aEdit, read ? ElecValueLimitText(elec_Attenuation) : aEdit->Get_ErrorStr(), HeldNumber(aEdit));
    // While the user typed, the partner field followed the refused number, so both are reset from
    // the system.
    if (aEdit == NEd_DelayTime || aEdit == NEd_DelayDistance) Show_Delay(FSystem->Get_Electronics());
    return false;
}

bool TForm_SpeakerBase::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // left for another field, not for another window or a pop-up
    if (IsFieldExit(aEvent) && !FIsInternal && !FIsForPrinter) {
        if (auto* edit = qobject_cast<TKTNEdit*>(aWatched))
            WhenFieldLeft(this, this, [this, edit = QPointer<TKTNEdit>(edit)] {
                // The conditions are tested again inside the callback, and the QPointer covers an
                // edit deleted in the meantime.
                if (edit == nullptr || FIsInternal || !isVisible() || !edit->isEnabled()) return;
                double v = 0;
                // This checks the field and stores nothing: v is dropped, and the number reaches
                // FSystem on a tab change or OK.
                Take_GPSField(edit, v);
            });
    }
    // The event is always passed on, so the filter never swallows a focus change.
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

bool TForm_SpeakerBase::CanClose_Edits() { return Check_GPS(); }

void TForm_SpeakerBase::VerticalAngle_Changed()
{
    // For a page that has put a new vertical angle into FSystem: the field follows it silently, so
    // it does not look like typing.
    const bool keep = FIsInternal;
    FIsInternal = true;
    if (NEd_a->isEnabled()) NEd_a->SetNumber(FSystem->Get_Position().A.a);
    FIsInternal = keep;
    // the page has recalculated with the new angle itself
    FGPSModified_Position = false;
}

void TForm_SpeakerBase::PageControl_Change(int aIndex)
{
    // In a dialog Enter presses the default button; on tab 1 OK gives up that role.
    Button_OK->setDefault(aIndex != 1);
    // help tells of the page on the tab shown, of the window itself on "GPS"
    Set_HelpContext(TabHelpContext(FPages->widget(aIndex)));
    // The help context and default button above follow the tab even when code switches it; just
    // the taking of fields is skipped.
    if (FIsInternal) return;
    if (FGPSModified_Position) {
        // The values go into FSystem before the reset call, because derived windows override that
        // call and their pages then find the new position there.
        Setup_GPS(true);
        Reset_GPSModified_Position();
    }
    if (FGPSModified_Electronics) {
        // Same order as for the position: apply first, then let the override react.
        Apply_Electronics();
        Reset_GPSModified_Electronics();
    }
}

void TForm_SpeakerBase::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    const bool keep = FIsInternal;
    // The tab switches below are there for layout and must not apply fields.
    FIsInternal = true;
    if (FIsForPrinter) {
        // every page laid out at the printing size; the "Speaker" tab stays
        // in front, so that its graphs keep their places for the pictures
        resize(1200, 1000);
        // Visits each tab once so that its page is laid out, and ends on 1. This branch returns
        // without a remembered placement or a change record, which reject does not ask for when
        // printing.
        for (int i : {1, 2, 0, 1}) FPages->setCurrentIndex(i);
        FIsInternal = keep;
        return;
    }
    for (int i : {1, 2, 0}) FPages->setCurrentIndex(i);
    FIsInternal = keep;
    // the tab the last editor was closed on; a window without that tab
    // (no "Mechanics" page) opens on its first one
    const TSpeakerBasePlacement& p = SpeakerBasePlacement();
    // Runs with the flag restored, so this switch goes through PageControl_Change as a user's
    // click would.
    FPages->setCurrentIndex(p.Tab >= 0 && p.Tab < FPages->count() && FPages->isTabVisible(p.Tab) ? p.Tab : 0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the size becomes 1048576 each way, so any realistic remembered size is
    // accepted.
    const QSize s = screen != nullptr ? screen->availableGeometry().size() : QSize(1 << 20, 1 << 20);
    // Both sides must be smaller than the free screen area. A remembered width of 2000 on a screen
    // 1920 wide brings back the default rectangle.
    const QRect r = p.Rect.width() < s.width() && p.Rect.height() < s.height() ? p.Rect : QRect(150, 120, 960, 740);
    setGeometry(r);
    // what the pages made of the system while they were laid out is no change
    FShownImage = Edit_Image();
}

// Builds a byte string that changes when something in the window changes: the streamed working
// system, the derived window's extra state, then one line per control and the colour. Fields are
// read as shown and not applied, so taking the image leaves the system alone.
QByteArray TForm_SpeakerBase::Edit_Image()
{
    auto S = TWStreamer::Create_Memory();
    FSystem->StreamWriter(*S, false);
    try {
        ChangeStateWriter(*S);
    } catch (const Exception&) {
        // a state that cannot be written is compared by the fields alone
    }
    // Copies the bytes, since the memory stream ends with this method.
    QByteArray image(S->Memory(), static_cast<qsizetype>(S->Size()));
    // every field and choice of every page, also those that only OK takes
    // over; not the cells of the grids (they write into the system) nor the
    // previews (looking is no change)
    QStringList fields;
    const auto inGridOrPreview = [](const QWidget* w) {
        // Climbs through the parents up to the window, because a cell editor can sit several
        // levels below its grid.
        for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p) != nullptr || dynamic_cast<const TForm_DrawGL*>(p) != nullptr)
                return true;
        return false;
    };
    for (const QWidget* w : findChildren<QWidget*>()) {
        QString state;
        if (const auto* c = qobject_cast<const QComboBox*>(w))
            state = QString::number(c->currentIndex()) + QLatin1Char(':') + c->currentText();
        else if (const auto* e = qobject_cast<const QLineEdit*>(w))
            state = e->text();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b != nullptr && b->isCheckable())
            state = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else
            continue;
        if (inGridOrPreview(w)) continue;
        // Gives lines such as "Check_Mute=1". Plain push buttons and labels have no entry, having
        // been skipped above.
        fields << w->objectName() + QLatin1Char('=') + state;
    }
    // a page that moves its controls about changes the order, not the state
    fields.sort();
    // Added by hand: the colour button is not checkable, so the loop passes it over.
    fields << QString::number(FColor);
    return image + fields.join(QLatin1Char('\n')).toUtf8();
}

bool TForm_SpeakerBase::Has_Changes()
{
    // A running "Timer_Edit" means an edit is still waiting to be processed, so it counts as a
    // change before the image can show it.
    for (const QTimer* t : findChildren<QTimer*>(QStringLiteral("Timer_Edit")))
        if (t->isActive()) return true;
    // An empty record means there is nothing to compare with; that counts as changed, so the user
    // is asked rather than losing work.
    return FShownImage.isEmpty() || Edit_Image() != FShownImage;
}

void TForm_SpeakerBase::reject()
{
    // what was set up here goes with Cancel (a system just placed with it):
    // a change is thrown away only when the designer says so
    if (!FIsForPrinter && isVisible() && Has_Changes() &&
        !MsgDlgYesNo(ResStr(FIsNewSystem ? EditorStr::SDiscardNewSystem : EditorStr::SDiscardChanges)))
        return;
    // Reached when nothing would be lost or the user agreed. Returning before this line keeps the
    // window open.
    TForm_HelpBase::reject();
}

void TForm_SpeakerBase::done(int r)
{
    // QDialog's accept and reject both end in done, so calculations stop and the placement is kept
    // after OK and Cancel alike.
    Stop_Calculations();
    TSpeakerBasePlacement& p = SpeakerBasePlacement();
    // The geometry of a maximised or minimised window is not kept, nor the fixed size used for
    // printing.
    if (!FIsForPrinter && windowState() == Qt::WindowNoState) p.Rect = geometry();
    p.Tab = FPages->currentIndex();
    TForm_HelpBase::done(r);
}

QImage TForm_SpeakerBase::Get_ProductPicture() const
{
    if (Image_Speaker == nullptr) return QImage();
    // Without a loaded picture the label's pixmap is null, and the caller gets a null image.
    return Image_Speaker->pixmap().toImage();
}
