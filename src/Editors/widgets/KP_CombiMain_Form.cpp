/*
 * Edits a combination array through a configuration picker, two kinds of acoustics page and a
 * window that chooses the page by the prototype's type. A page works on the edited system,
 * FSpeakerSystem, and carries changes over to a second one, FSystemForDrawing, which feeds the
 * preview. A new configuration runs through Apply_Config, which rebuilds the speakers, refills the
 * lists, shows the values and then renews the preview, in that order. FIsInternal is set while
 * code fills controls, so that their change handlers do not write back into the system.
 */
#include "KP_CombiMain_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "Editors_ResStr.h"
#include "KP_DrawGL_Form.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Items.h"
#include "KP_SpeakerPages_Utils.h"
#include "KP_System_CombiArray.h"
#include "KP_System_SingleSpeaker.h"
#include "Platform/SysUtils.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds the replacement for the picker dialog. As a function-local static it is built on first
// use, and while it is empty Select_CombiConfig shows the real dialog.
TCombiConfigPickerFunc& CombiConfigPicker()
{
    static TCombiConfigPickerFunc f;
    return f;
}

/// The drawing of a configuration: the prototype document's entry of the
/// code, else its first drawing, else the product's list icon.
QString CombiDrawingFile(const TKPSystemCombiArray& aSystem, int32_t aCode)
{
    const TKPPrototype* proto = aSystem.Get_Prototype_Base();
    if (proto == nullptr || proto->Get_Document() == nullptr) return QString();
    const QString f = proto->Get_Document()->Get_Drawing_Filename(aSystem.IsStacked(), false, false, true, aCode);
    // The path is returned only if the file exists, so an empty string covers a missing prototype,
    // document, entry or file, and callers need a single test.
    return !f.isEmpty() && QFileInfo::exists(f) ? f : QString();
}

// The position in this array is also the index into FSetupCombos, FSetupLabels and FSetupItems.
// CombiSetupsGroup fills the first two by the enum value itself, so the order here has to agree
// with the values of the enum.
const TCombiSpeakerTypes CombiRoles[3] = {cst_SF, cst_LF, cst_HF};

} // namespace

// Passing an empty function brings the dialog back.
void SetCombiConfigPicker(TCombiConfigPickerFunc aFunc) { CombiConfigPicker() = std::move(aFunc); }

// ================================================================ the pickers

TForm_Combi_Config::TForm_Combi_Config(QWidget* aOwner, TCombiPickerKinds aKind) : TForm_HelpBase(aOwner), FKind(aKind)
{
    setObjectName(QStringLiteral("Form_Combi_Config"));
    setWindowTitle(CombiPickerCaption(aKind));
    Set_HelpContext(3112);
    auto* grid = new QGridLayout(this);
    const std::vector<TCombiPickerEntry>& entries = CombiPickerEntries(aKind);
    // Seven or more entries are laid out in four columns, fewer in three.
    const int columns = entries.size() > 6 ? 4 : 3;
    int k = 0;
    for (const TCombiPickerEntry& e : entries) {
        // only the pictures and the buttons choose: a double click on the frame does nothing
        auto* g = new QGroupBox(ResStr(e.Group), this);
        g->setObjectName(QStringLiteral("Group_Config%1").arg(e.Code));
        auto* gl = new QVBoxLayout(g);
        auto* pic = new QLabel(g);
        pic->setObjectName(QStringLiteral("Image_Config%1").arg(e.Code));
        pic->setFixedSize(150, 150);
        pic->setAlignment(Qt::AlignCenter);
        // The code is kept as a property on the picture, which lets eventFilter tell a picture
        // from other widgets and read the choice in one place.
        pic->setProperty("sp_config", e.Code);
        pic->installEventFilter(this);
        auto* b = new QPushButton(ResStr(e.Button), g);
        b->setObjectName(QStringLiteral("Button_Config%1").arg(e.Code));
        b->setAutoDefault(false);
        // The code is copied into the lambda, which runs long after the loop variable is gone.
        const int32_t code = e.Code;
        connect(b, &QPushButton::clicked, this, [this, code] { Choose(code); });
        gl->addWidget(pic, 0, Qt::AlignHCenter);
        gl->addWidget(b);
        // With three columns the fifth entry, k = 4, lands in row 1, column 1.
        grid->addWidget(g, k / columns, k % columns);
        ++k;
    }
    auto* cancel = new QPushButton(ResStr(EditorsWidgetsStr::SCancel), this);
    cancel->setObjectName(QStringLiteral("Button_Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The division rounds up to the first free row: 7 entries in 4 columns fill rows 0 and 1, and
    // (7 + 3) / 4 puts the button in row 2. It sits in the last column.
    grid->addWidget(cancel, (k + columns - 1) / columns, columns - 1, Qt::AlignRight);
}

void TForm_Combi_Config::Load_Pictures(const TKPSystemCombiArray& aSystem)
{
    for (const TCombiPickerEntry& e : CombiPickerEntries(FKind)) {
        QLabel* pic = Get_Picture(e.Code);
        const QString file = CombiDrawingFile(aSystem, e.Code);
        QPixmap pm;
        // An entry whose drawing is missing or cannot be loaded keeps an empty picture, and its
        // button still chooses it.
        if (pic != nullptr && !file.isEmpty() && pm.load(file))
            pic->setPixmap(pm.scaled(pic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

QPushButton* TForm_Combi_Config::Get_Button(int32_t aCode) const
{
    // The lookup relies on the object names given in the constructor, so a name changed there must
    // be changed here too. A code that the dialog does not offer gives null.
    return findChild<QPushButton*>(QStringLiteral("Button_Config%1").arg(aCode));
}

QLabel* TForm_Combi_Config::Get_Picture(int32_t aCode) const
{
    return findChild<QLabel*>(QStringLiteral("Image_Config%1").arg(aCode));
}

void TForm_Combi_Config::Choose(int32_t aCode)
{
    // The code is stored before accept closes the dialog, because Select_CombiConfig fetches it
    // right after exec returns.
    FConfigType = aCode;
    accept();
}

bool TForm_Combi_Config::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // A widget without the property returns an invalid QVariant and falls through to the base
    // class.
    if (aEvent->type() == QEvent::MouseButtonDblClick && aWatched->property("sp_config").isValid()) {
        Choose(aWatched->property("sp_config").toInt());
        return true;
    }
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

// Returns whether a configuration was chosen. When the dialog is cancelled, aType keeps the value
// the caller put in. An installed picker replaces the dialog entirely, and then neither the
// pictures nor aSystem are used.
bool Select_CombiConfig(QWidget* aOwner, TCombiPickerKinds aKind, const TKPSystemCombiArray& aSystem, int32_t& aType)
{
    if (CombiConfigPicker()) return CombiConfigPicker()(aOwner, aKind, aType);
    TForm_Combi_Config f(aOwner, aKind);
    f.Load_Pictures(aSystem);
    if (f.exec() != QDialog::Accepted) return false;
    f.Get_Param(aType);
    return true;
}

// ================================================================ the pages' common part

TForm_CombiAcouBase::TForm_CombiAcouBase(QWidget* aParent) : TForm_SpeakerAcouBaseGL(aParent)
{
    auto* outer = new QHBoxLayout(this);
    // The left column is left open at its end: the derived constructors append their own groups
    // and close it with a stretch. The preview panel takes the remaining width.
    FColumn = new QVBoxLayout;
    outer->addLayout(FColumn);
    outer->addWidget(Panel_DrawGL, 1);
    auto* conf = new QGroupBox(ResStr(EditorsWidgetsStr::SConfiguration), this);
    auto* cl = new QGridLayout(conf);
    Image_Drawing = new QLabel(conf);
    Image_Drawing->setObjectName(QStringLiteral("Image_Drawing"));
    Image_Drawing->setFixedSize(140, 140);
    Image_Drawing->setAlignment(Qt::AlignCenter);
    Label_Speaker = new QLabel(conf);
    Label_Speaker->setObjectName(QStringLiteral("Label_Speaker"));
    QFont bold = Label_Speaker->font();
    bold.setBold(true);
    Label_Speaker->setFont(bold);
    Label_Speaker->setWordWrap(true);
    Button_Config = new QPushButton(ResStr(EditorsWidgetsStr::SConfigurationsDots), conf);
    Button_Config->setObjectName(QStringLiteral("Button_Config"));
    Button_Config->setAutoDefault(false);
    cl->addWidget(Image_Drawing, 0, 0, 2, 1);
    cl->addWidget(Label_Speaker, 0, 1);
    cl->addWidget(Button_Config, 1, 1, Qt::AlignBottom);
    FColumn->addWidget(conf);
}

// Gives null when no system is set or when it is of another type, so the result has to be tested
// before use.
TKPSystemCombiArray* TForm_CombiAcouBase::Combi() const { return dynamic_cast<TKPSystemCombiArray*>(FSpeakerSystem); }

std::unique_ptr<TKPSystemBase> TForm_CombiAcouBase::Create_PreviewSystem() const
{
    const TKPSystemCombiArray* c = Combi();
    // The preview shares the prototype and the database with the edited system but is an object of
    // its own; the settings are copied in by Renew_Preview.
    return c != nullptr ? std::make_unique<TKPSystemCombiArray>(c->Get_ProtoType(), c->Get_DataBase()) : nullptr;
}

TKPPosRec TForm_CombiAcouBase::Preview_Position() const { return TKPPosRec{}; }

// Makes the preview a fresh copy of the edited system at the given position. Without either system
// nothing happens, which lets the handlers call it before the page has been shown.
void TForm_CombiAcouBase::Renew_Preview(const TKPPosRec& aPos)
{
    if (FSystemForDrawing == nullptr || FSpeakerSystem == nullptr) return;
    // a preview that cannot follow shows what it had
    RunPreviewStep([this, &aPos] {
        // The drawing is handed null before the system behind it is altered. The dialog flag and
        // the position follow AssignItem, so that nothing it copies can override them, and Setup
        // comes last to work from all of these.
        FForm_DrawGL->Setup_DrawElements(nullptr);
        FSystemForDrawing->AssignItem(*FSpeakerSystem, true);
        FSystemForDrawing->Set_IsDialog(true);
        FSystemForDrawing->Set_Position(aPos);
        FSystemForDrawing->Setup(false);
    });
}

void TForm_CombiAcouBase::showEvent(QShowEvent* e)
{
    TForm_SpeakerAcouBaseGL::showEvent(e);
    // The wait cursor spans the building and embedding of the preview. Each override has to be
    // matched by one restore, as Qt keeps the cursors on a stack.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Build_PreviewSystem();
    if (FSystemForDrawing != nullptr) {
        // The position is set before Setup runs, and the preview is embedded only after that, so
        // the view starts from a complete system.
        FSystemForDrawing->Set_Position(Preview_Position());
        RunPreviewStep([this] { FSystemForDrawing->Setup(false); });
    }
    Embed_Preview(FPreviewScale);
    QApplication::restoreOverrideCursor();
    Update_Preview();
}

void TForm_CombiAcouBase::Show_Drawing()
{
    if (Combi() == nullptr) return;
    // a configuration without a drawing keeps the one shown
    const QString file = CombiDrawingFile(*Combi(), Combi()->Get_ConfigTypeIndex());
    QPixmap pm;
    if (!file.isEmpty() && pm.load(file))
        Image_Drawing->setPixmap(pm.scaled(Image_Drawing->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Refills the setup lists for the current configuration and captions them with the speaker's name.
// FSetupItems keeps the entries behind the combo rows, and both have to be filled together because
// the handlers look up a row number in them.
void TForm_CombiAcouBase::Fill_SetupLists()
{
    TKPSystemCombiArray* c = Combi();
    if (c == nullptr || c->Get_ProtoType() == nullptr) return;
    // The former flag is restored at the end instead of false, since Apply_Config calls this with
    // the flag already set. Without the flag, clearing and filling a combo would emit index
    // changes and store the first setup in the system.
    const bool keep = FIsInternal;
    FIsInternal = true;
    for (int r = 0; r < 3; ++r) {
        QComboBox* combo = FSetupCombos[size_t(r)];
        // A page creates combos only for the roles it edits, and the other slots stay null.
        if (combo == nullptr) continue;
        TKPSetupListItems& items = FSetupItems[size_t(r)];
        items.clear();
        FillSetupsList(c->Get_ProtoType()->Get_Setups(c->Get_ConfigTypeIndex(), CombiRoles[r]), items);
        combo->clear();
        for (const TKPSetupListItem& it : items) combo->addItem(it.Text);
        combo->setEnabled(!items.empty());
        FSetupLabels[size_t(r)]->setEnabled(!items.empty());
        // The first speaker of the role supplies the name; if there is none, the caption keeps its
        // previous text.
        if (const TKPSystemSingleSpeaker* m = c->Get_Speaker(CombiRoles[r], 0))
            if (m->Get_ProtoType() != nullptr)
                FSetupLabels[size_t(r)]->setText(ResStr(EditorsWidgetsStr::SSetupsSpaced) +
                                                 m->Get_ProtoType()->Get_NameStr());
    }
    // the lists one below the other as wide as the widest
    int width = 0;
    // Both loops skip the null slots. The first finds the width and the second applies it, so no
    // list is sized before all have been measured.
    for (QComboBox* combo : FSetupCombos)
        if (combo != nullptr) width = std::max(width, combo->sizeHint().width());
    for (QComboBox* combo : FSetupCombos)
        if (combo != nullptr) combo->setMinimumWidth(width);
    FIsInternal = keep;
}

void TForm_CombiAcouBase::Show_Setups()
{
    TKPSystemCombiArray* c = Combi();
    if (c == nullptr) return;
    QString ids[3];
    // The IDs come back in the order SF, LF, HF, matching the index used for the combos.
    c->Get_SetupIDStrs(ids[0], ids[1], ids[2]);
    const bool keep = FIsInternal;
    FIsInternal = true;
    for (int r = 0; r < 3; ++r) {
        QComboBox* combo = FSetupCombos[size_t(r)];
        const TKPSetupListItems& items = FSetupItems[size_t(r)];
        // A role that has no list, no setups or no stored ID keeps its combo as it is.
        if (combo == nullptr || items.empty() || ids[r].isEmpty()) continue;
        const int32_t i = FindSetupIndex(items, ids[r]);
        combo->setCurrentIndex(i);
        QString hint;
        // The tooltip changes only when a legend was found, so an older hint may remain.
        if (ShowSelectedSetupLegend(items, i, hint)) combo->setToolTip(hint);
    }
    FIsInternal = keep;
}

void TForm_CombiAcouBase::Electronics_Changed() { SpeakerPageShowXover(Label_Xover, FSpeakerSystem); }

void TForm_CombiAcouBase::Notify_ConfigChanged()
{
    // Reloads the picture in the window around the page; a page without a main form has none to
    // refresh.
    if (FMainForm != nullptr) FMainForm->Reload_ProductPicture();
}

void TForm_CombiAcouBase::DialogStreamWriter(TWStreamer& S)
{
    S.WriteBegin(1);
    // The page's block carries only the state of the 3D view. The speaker settings are not written
    // here.
    FForm_DrawGL->StreamWriter(S);
    S.WriteEnd();
}

void TForm_CombiAcouBase::DialogStreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    FForm_DrawGL->StreamReader(S);
    S.ReadEnd();
}

/// The setups group of a page: the lists of the roles it edits.
static QGroupBox* CombiSetupsGroup(TForm_CombiAcouBase* aPage, std::initializer_list<TCombiSpeakerTypes> aRoles,
                                   std::array<QComboBox*, 3>& aCombos, std::array<QLabel*, 3>& aLabels, QLabel*& aXover)
{
    // This table is indexed by the role's enum value, just as the combo and label arrays are, so
    // its order must follow the enum.
    static const char* const names[3] = {EditorsWidgetsStr::SSF, EditorsWidgetsStr::SLF, EditorsWidgetsStr::SHF};
    auto* g = new QGroupBox(ResStr(EditorsWidgetsStr::SSetups), aPage);
    auto* l = new QGridLayout(g);
    int row = 0;
    for (TCombiSpeakerTypes r : aRoles) {
        auto* c = SpeakerPageSetupsCombo(g);
        // each list as wide as its setups beside a caption that takes a second line before the
        // window would widen
        c->setMinimumWidth(0);
        SetupsComboFitsItems(c);
        c->setObjectName(QStringLiteral("Combo_Setups_%1").arg(QLatin1String(names[r])));
        auto* label = new QLabel(ResStr(EditorsWidgetsStr::SSetupsSpaced), g);
        label->setWordWrap(true);
        label->setObjectName(QStringLiteral("Label_Setups_%1").arg(QLatin1String(names[r])));
        label->setBuddy(c);
        l->addWidget(label, row, 0);
        l->addWidget(c, row++, 1);
        // Slots of roles that were not asked for are left untouched. The other methods take a null
        // there as a sign that the page does not edit the role.
        aCombos[size_t(r)] = c;
        aLabels[size_t(r)] = label;
    }
    aXover = new QLabel(g);
    aXover->setObjectName(QStringLiteral("Label_Xover"));
    l->addWidget(aXover, row, 1);
    return g;
}

// ================================================================ eTq and HP

TForm_CombiSpeakerAcou::TForm_CombiSpeakerAcou(QWidget* aParent) : TForm_CombiAcouBase(aParent)
{
    setObjectName(QStringLiteral("Form_CombiSpeakerAcou"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SCoverageSpeakerAcoustics));
    auto* arr = new QGroupBox(ResStr(EditorsWidgetsStr::SArrangement), this);
    auto* al = new QGridLayout(arr);
    Combo_Angle = new QComboBox(arr);
    Combo_Angle->setObjectName(QStringLiteral("Combo_Angle"));
    Combo_IndivCardio = new QComboBox(arr);
    Combo_IndivCardio->setObjectName(QStringLiteral("Combo_IndivCardio"));
    Check_SwapRadSide = new QCheckBox(ResStr(EditorsWidgetsStr::SSwapLeftRight), arr);
    Check_SwapRadSide->setObjectName(QStringLiteral("Check_SwapRadSide"));
    al->addWidget(CaptionFor(Combo_Angle, ResStr(EditorsWidgetsStr::SAngleOfHFUnit)), 0, 0);
    al->addWidget(Combo_Angle, 0, 1);
    al->addWidget(CaptionFor(Combo_IndivCardio, ResStr(EditorsWidgetsStr::SDirectivityOfSubs)), 1, 0);
    al->addWidget(Combo_IndivCardio, 1, 1);
    al->addWidget(Check_SwapRadSide, 2, 1);
    FColumn->addWidget(arr);
    auto* cov = new QGroupBox(ResStr(EditorsWidgetsStr::SCoverage), this);
    auto* cvl = new QVBoxLayout(cov);
    Label_CovInfo = new QLabel(ResStr(EditorsWidgetsStr::SCoverageSeenVertically), cov);
    Radio_Coverage = new TSpeakerRadioGroup(QString(), 2, cov);
    Radio_Coverage->setObjectName(QStringLiteral("Radio_Coverage"));
    Radio_Coverage->setFlat(true);
    cvl->addWidget(Label_CovInfo);
    cvl->addWidget(Radio_Coverage);
    FColumn->addWidget(cov);
    FColumn->addWidget(CombiSetupsGroup(this, {cst_LF, cst_HF}, FSetupCombos, FSetupLabels, Label_Xover));
    FColumn->addStretch(1);

    connect(Button_Config, &QPushButton::clicked, this, [this] { Button_Config_Click(); });
    // A click on a coverage changes no speakers, so it is written into both systems and redrawn
    // without a Setup.
    Radio_Coverage->OnClick = [this] {
        if (FIsInternal) return;
        FIsInternal = true;
        Apply_Coverage();
        Update_Preview();
        FIsInternal = false;
    };
    connect(Combo_Angle, &QComboBox::currentIndexChanged, this, [this](int i) {
        TKPSystemCombiArray* c = Combi();
        // Clearing the combo gives -1, and choosing the angle already in force changes nothing;
        // neither may start a rebuild.
        if (FIsInternal || c == nullptr || i < 0 || i == c->Get_RigAngleIndex()) return;
        // The coverage on screen is saved first, since the rebuild below replaces the speakers'
        // state and refills the radio group.
        Apply_Coverage();
        c->Set_RigAngleIndex(i);
        if (auto* p = dynamic_cast<TKPSystemCombiArray*>(FSystemForDrawing.get())) p->Set_RigAngleIndex(i);
        // The selected object is read now and handed over by value, because Apply_Config clears
        // the list it comes from.
        const int32_t sel = Radio_Coverage->Get_ItemIndex();
        Apply_Config(c->Get_ConfigTypeIndex(), sel >= 0 ? Radio_Coverage->Items().Object(sel) : 0);
        Update_Preview();
    });
    connect(Combo_IndivCardio, &QComboBox::currentIndexChanged, this, [this](int i) {
        TKPSystemCombiArray* c = Combi();
        if (FIsInternal || c == nullptr) return;
        FIsInternal = true;
        Apply_Coverage();
        // The row number serves directly as the enum value, so row 2 stores the value 2. Row 0, or
        // a configuration that cannot do cardioid, gives coc_Omni.
        c->Set_CardioType(c->Can_Cardio() && i > 0 ? static_cast<TCombiCardioTypes>(i) : coc_Omni);
        // The new type takes effect through the reset followed by Setup. The preview is renewed
        // afterwards, so that it copies the finished speakers.
        c->Reset_Speakers();
        c->Setup(false);
        Renew_Preview(Preview_Position());
        Update_Preview();
        FIsInternal = false;
    });
    connect(Check_SwapRadSide, &QCheckBox::toggled, this, [this](bool aOn) {
        TKPSystemCombiArray* c = Combi();
        if (FIsInternal || c == nullptr) return;
        FIsInternal = true;
        Apply_Coverage();
        // Swapping the side goes the same way as the cardioid choice: save the coverage, change
        // the value, rebuild, and only then copy to the preview.
        c->Set_SwapRadSide(aOn);
        c->Reset_Speakers();
        c->Setup(false);
        Renew_Preview(Preview_Position());
        Update_Preview();
        FIsInternal = false;
    });
    // Only LF and HF, indices 1 and 2, have a combo on this page; slot 0 is null and must not be
    // connected.
    for (int r : {1, 2})
        connect(FSetupCombos[size_t(r)], &QComboBox::currentIndexChanged, this, [this, r](int i) {
            if (FIsInternal || Combi() == nullptr) return;
            QString id, hint;
            // The setup is stored in the edited system alone. The preview is neither changed nor
            // redrawn for it.
            if (SelectedSetupID(FSetupItems[size_t(r)], i, id)) Combi()->Set_SetupIDStr(CombiRoles[r], id);
            if (ShowSelectedSetupLegend(FSetupItems[size_t(r)], i, hint)) FSetupCombos[size_t(r)]->setToolTip(hint);
        });
}

// Refills the angle, coverage, setup and directivity lists for the current configuration.
// FIsInternal should be set by the caller, because refilling a combo emits index changes that
// would otherwise reach the handlers above and start a rebuild.
void TForm_CombiSpeakerAcou::Setup_Lists()
{
    TKPSystemCombiArray* c = Combi();
    if (c == nullptr) return;
    QStringList angles;
    c->Get_Angles_Dialog(angles);
    Combo_Angle->clear();
    Combo_Angle->addItems(angles);
    TChoiceItems& cov = Radio_Coverage->Items();
    cov.Clear();
    const TKPSystemSingleSpeaker* hf = c->Get_Speaker(cst_HF, 0);
    if (hf != nullptr) hf->Get_CoverageAngleStrs(cov);
    Radio_Coverage->Rebuild();
    // Without an HF speaker the coverage list stays empty, and the heading over it is hidden.
    Label_CovInfo->setVisible(cov.Count() > 0);
    // The swap box is offered only if the HF prototype has an offset radiation point.
    Check_SwapRadSide->setVisible(hf != nullptr && hf->Get_ProtoType() != nullptr &&
                                  hf->Get_ProtoType()->Has_RadPointOffset());
    Fill_SetupLists();
    Combo_IndivCardio->clear();
    Combo_IndivCardio->addItems(CombiCardioEntries(c->Can_Cardio()));
    // The enum value is used as the row, the reverse of what the handler does; without cardioid
    // the first row is chosen.
    Combo_IndivCardio->setCurrentIndex(c->Can_Cardio() ? int(c->Get_CardioType()) : 0);
}

void TForm_CombiSpeakerAcou::Show_Values()
{
    TKPSystemCombiArray* c = Combi();
    if (c == nullptr) return;
    const TKPSystemSingleSpeaker* hf = c->Get_Speaker(cst_HF, 0);
    // The radio button is found by the coverage index kept as its object, not by its row, because
    // the two may differ. A missing speaker selects none.
    Radio_Coverage->Set_ItemIndex(hf != nullptr ? Radio_Coverage->Items().IndexOfObject(hf->Get_CoverageIndex()) : -1);
    // An angle index beyond the end of the list selects no row.
    Combo_Angle->setCurrentIndex(c->Get_RigAngleIndex() < Combo_Angle->count() ? c->Get_RigAngleIndex() : -1);
    Check_SwapRadSide->setChecked(c->Get_SwapRadSide());
    Combo_IndivCardio->setEnabled(c->Can_Cardio());
    Combo_IndivCardio->setCurrentIndex(c->Can_Cardio() ? int(c->Get_CardioType()) : 0);
    Show_Setups();
    SpeakerPageShowXover(Label_Xover, c);
    Label_Speaker->setText(c->Get_LabelDetailsStr());
    Show_Drawing();
}

void TForm_CombiSpeakerAcou::Apply_Coverage()
{
    const int32_t sel = Radio_Coverage->Get_ItemIndex();
    // With nothing selected both systems keep their coverage.
    if (sel < 0) return;
    const int32_t index = Radio_Coverage->Items().Object(sel);
    // The edited system and the preview both receive the index, so the drawing shows what will be
    // kept. The preview may not exist yet, and the cast then yields null.
    if (TKPSystemCombiArray* c = Combi())
        if (TKPSystemSingleSpeaker* hf = c->Get_Speaker(cst_HF, 0)) hf->Set_CoverageIndex(index);
    if (auto* p = dynamic_cast<TKPSystemCombiArray*>(FSystemForDrawing.get()))
        if (TKPSystemSingleSpeaker* hf = p->Get_Speaker(cst_HF, 0)) hf->Set_CoverageIndex(index);
}

// Rebuilds the edited system for a configuration, then the controls from it, then the preview.
// Combi() is used without a test, so callers must have made sure that there is a system; both the
// angle handler and the button do.
void TForm_CombiSpeakerAcou::Apply_Config(int32_t aConfigIndex, int32_t aCoverageIndex)
{
    TKPSystemCombiArray* c = Combi();
    c->Reset_Speakers();
    c->Set_ConfigTypeIndex(aConfigIndex);
    c->Setup(false);
    // The angle handler arrives here with the flag clear and the button with it set, so the former
    // value is put back.
    const bool keep = FIsInternal;
    FIsInternal = true;
    Setup_Lists();
    Show_Values();
    FIsInternal = keep;
    if (auto* p = dynamic_cast<TKPSystemCombiArray*>(FSystemForDrawing.get())) {
        // The coverage is set after the renewal, as the renewal assigns the preview anew from the
        // edited system.
        Renew_Preview(Preview_Position());
        if (TKPSystemSingleSpeaker* hf = p->Get_Speaker(cst_HF, 0)) hf->Set_CoverageIndex(aCoverageIndex);
    }
}

void TForm_CombiSpeakerAcou::Button_Config_Click()
{
    TKPSystemCombiArray* c = Combi();
    if (c == nullptr) return;
    Apply_Coverage();
    TCombiPickerKinds kind = cpk_eTq;
    // No picker for the combination, or one of the two VP kinds, ends the click here, since those
    // are handled by the other page.
    if (!CombiPickerOf(c->Get_CombiType(), c->IsStacked(), kind) || kind == cpk_VPF || kind == cpk_VPS) return;
    int32_t code = c->Get_ConfigTypeIndex();
    // The code goes in as the current configuration and comes back changed only if the user chose
    // one.
    if (!Select_CombiConfig(this, kind, *c, code)) return;
    FIsInternal = true;
    // The selection has to be read before Apply_Config rebuilds the radio group; if none is
    // selected, index 0 is passed.
    const int32_t sel = Radio_Coverage->Get_ItemIndex();
    Apply_Config(code, sel >= 0 ? Radio_Coverage->Items().Object(sel) : 0);
    FIsInternal = false;
    Update_Preview();
    Label_Speaker->setText(c->Get_LabelDetailsStr());
    Show_Drawing();
    // The main form is told last, when the system already holds the new configuration that its
    // picture depends on.
    Notify_ConfigChanged();
}

void TForm_CombiSpeakerAcou::Get_PrintParameter(QString& aConfigStr, QString& aAngleStr, QString& aCoverageStr,
                                                QImage* aPicture)
{
    TForm_CombiAcouBase::Get_PrintParameter(aConfigStr, aAngleStr, aCoverageStr, aPicture);
    // The base class fills the strings first, and the angle and coverage are then replaced by the
    // texts on screen.
    aAngleStr = Combo_Angle->currentText();
    const int32_t sel = Radio_Coverage->Get_ItemIndex();
    aCoverageStr = sel >= 0 ? Radio_Coverage->Items().Text(sel) : QString();
}

// ================================================================ VP

TForm_CombiVPSpeakerAcou::TForm_CombiVPSpeakerAcou(QWidget* aParent) : TForm_CombiAcouBase(aParent)
{
    setObjectName(QStringLiteral("Form_CombiVPSpeakerAcou"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SVortaPlusSpeakerAcoustics));
    auto* cov = new QGroupBox(ResStr(EditorsWidgetsStr::SCoverage), this);
    auto* cvl = new QVBoxLayout(cov);
    Radio_CovVert = new TSpeakerRadioGroup(ResStr(EditorStr::SCovVert), 2, cov);
    Radio_CovVert->setObjectName(QStringLiteral("Radio_CovVert"));
    Radio_CovHoriz = new TSpeakerRadioGroup(ResStr(EditorStr::SCovHoriz), 2, cov);
    Radio_CovHoriz->setObjectName(QStringLiteral("Radio_CovHoriz"));
    cvl->addWidget(Radio_CovVert);
    cvl->addWidget(Radio_CovHoriz);
    FColumn->addWidget(cov);
    FColumn->addWidget(CombiSetupsGroup(this, {cst_SF, cst_LF, cst_HF}, FSetupCombos, FSetupLabels, Label_Xover));
    FColumn->addStretch(1);
    connect(Button_Config, &QPushButton::clicked, this, [this] { Button_Config_Click(); });
    // Both groups lead to the same handler because the horizontal choices allowed depend on the
    // vertical one, so the pair is always evaluated together.
    Radio_CovVert->OnClick = [this] { Radio_Coverage_Click(); };
    Radio_CovHoriz->OnClick = [this] { Radio_Coverage_Click(); };
    // This page edits all three roles, so slot 0 has a combo here as well.
    for (int r : {0, 1, 2})
        connect(FSetupCombos[size_t(r)], &QComboBox::currentIndexChanged, this, [this, r](int i) {
            if (FIsInternal || Combi() == nullptr) return;
            QString id, hint;
            if (SelectedSetupID(FSetupItems[size_t(r)], i, id)) Combi()->Set_SetupIDStr(CombiRoles[r], id);
            if (ShowSelectedSetupLegend(FSetupItems[size_t(r)], i, hint)) FSetupCombos[size_t(r)]->setToolTip(hint);
        });
}

TKPPosRec TForm_CombiVPSpeakerAcou::Preview_Position() const
{
    // With a height of 1.2 the z becomes -0.6 when stacked and 0.6 otherwise. Without a system the
    // default position is returned.
    TKPPosRec pos;
    const TKPSystemCombiArray* c = Combi();
    // the combination centred on the origin
    if (c != nullptr) pos.P.z = (FIsStacked ? -0.5 : 0.5) * c->Get_Height();
    return pos;
}

// Fills the two coverage groups from the HF speakers numbered 1 and 2. A single cabinet offers its
// own horizontal angles, while two cabinets offer combined choices. The objects stored with the
// entries are what Show_Values and Get_CoverageIndices work with.
void TForm_CombiVPSpeakerAcou::Setup_CoverageRadios()
{
    TKPSystemCombiArray* c = Combi();
    TChoiceItems& vert = Radio_CovVert->Items();
    TChoiceItems& horiz = Radio_CovHoriz->Items();
    vert.Clear();
    horiz.Clear();
    const TKPSystemSingleSpeaker* k1 = c != nullptr ? c->Get_Speaker(cst_HF, 1) : nullptr;
    const TKPSystemSingleSpeaker* k2 = c != nullptr ? c->Get_Speaker(cst_HF, 2) : nullptr;
    if (k1 != nullptr && k1->Get_ProtoType() != nullptr) {
        const TKPProtoSpeaker* sp = k1->Get_ProtoType();
        sp->Get_CoverageAngleStrsVP(hv_Vert, vert);
        if (k2 != nullptr) {
            TKPVPCovVertSet vs;
            TKPVPCovHorizSet hs;
            sp->VP_K210_CovTypeSets(vs, hs);
            const TKPVPCovHorizSet pairs = VPCoverageFlagsToSet(hs);
            // The loop runs over consecutive enum values and adds those the speaker's flags allow.
            // The value t is stored as the object, so a selected row still identifies its type
            // when some values are left out.
            for (int32_t t = int32_t(vpch_120_60_120); t <= int32_t(vpch_60_120_90); ++t)
                if (pairs.Contains(static_cast<TKPVPCovHorizTypes>(t)))
                    horiz.AddObject(ResStr(VPCovHorizTypeStrs[size_t(t)]), t);
            // With two cabinets the first vertical choice is barred, in keeping with
            // Get_CoverageIndices, which then takes 1 as the vertical value.
            if (vert.Count() > 0) vert.Set_Enabled(0, false);
        } else {
            sp->Get_CoverageAngleStrsVP(hv_Horiz, horiz);
        }
    }
    // The buttons are rebuilt only after both lists are complete, also when there is no speaker
    // and they are empty.
    Radio_CovVert->Rebuild();
    Radio_CovHoriz->Rebuild();
}

void TForm_CombiVPSpeakerAcou::Setup_Lists()
{
    Setup_CoverageRadios();
    Fill_SetupLists();
}

// Brings the controls in line with the system, and for two cabinets may also correct the system.
// The lists have to be filled by Setup_Lists beforehand.
void TForm_CombiVPSpeakerAcou::Show_Values()
{
    TKPSystemCombiArray* c = Combi();
    if (c == nullptr) return;
    TChoiceItems& vert = Radio_CovVert->Items();
    TChoiceItems& horiz = Radio_CovHoriz->Items();
    TKPSystemSingleSpeaker* k1 = c->Get_Speaker(cst_HF, 1);
    TKPSystemSingleSpeaker* k2 = c->Get_Speaker(cst_HF, 2);
    int32_t v = 0, h = 0;
    if (k1 != nullptr && k2 != nullptr) {
        // An index of 0 is raised to 1 for a pair. This occurs after a change from one cabinet to
        // two, where the second index is passed on as 0.
        int32_t c1 = std::max(k1->Get_CoverageIndex(), 1), c2 = std::max(k2->Get_CoverageIndex(), 1);
        // The pair is looked up in one fixed order, and the cabinets are numbered the other way
        // round when not stacked. The swap here matches the exchanged places 1 and 2 in the calls
        // below.
        if (!FIsStacked) std::swap(c1, c2);
        // Starting at -1 lets the check below recognise a pair for which no choice was found.
        h = -1;
        VPCoverageRadioChoices(c1, c2, v, h);
        // a pair of coverages that the cabinets do not offer (a wide
        // vertical one, left from a single K210) shows the first they offer
        if (horiz.IndexOfObject(h) < 0 && horiz.Count() > 0) h = horiz.Object(0);
        VPCoverage_FixHoriz(v, 2, h, horiz);
        SelectRadioByObject(v, vert);
        SelectRadioByObject(h, horiz);
        if (vert.Count() > 0) vert.Set_Enabled(0, false);
        // and the two cabinets hold the pair shown, which OK keeps
        int32_t s1 = 0, s2 = 0;
        // Stacked, the first cabinet takes place 1 and the second place 2; otherwise they take 2
        // and 1.
        VPCoverageIndexOf(v, h, FIsStacked ? 1 : 2, s1);
        VPCoverageIndexOf(v, h, FIsStacked ? 2 : 1, s2);
        // The cabinets are written only when there is a choice to show and at least one of them
        // differs from it.
        if (horiz.Count() > 0 && (k1->Get_CoverageIndex() != s1 || k2->Get_CoverageIndex() != s2)) {
            k1->Set_CoverageIndex(s1);
            k2->Set_CoverageIndex(s2);
        }
    } else if (k1 != nullptr) {
        // The -1 takes the place of the second cabinet's index when there is only one.
        VPCoverageRadioChoices(k1->Get_CoverageIndex(), -1, v, h);
        SelectRadioByObject(v, vert);
        SelectRadioByObject(h, horiz);
        VPCoverage_FixHoriz(v, 1, h, horiz);
        // The first vertical choice, barred for a pair, is open to a single cabinet.
        if (vert.Count() > 0) vert.Set_Enabled(0, true);
    }
    VPCoverage_EnableHoriz(v, horiz);
    // The selection and the barred entries were set in the item lists; Sync passes them on to the
    // buttons.
    Radio_CovVert->Sync();
    Radio_CovHoriz->Sync();
    Show_Setups();
    SpeakerPageShowXover(Label_Xover, c);
    Label_Speaker->setText(c->Get_LabelDetailsStr());
    Show_Drawing();
}

// Translates the two radio groups into one coverage index per cabinet. It is more than a query: a
// horizontal choice that does not suit the vertical one is adjusted and the horizontal buttons are
// updated. With one cabinet c2 is returned as 0.
void TForm_CombiVPSpeakerAcou::Get_CoverageIndices(int32_t& c1, int32_t& c2)
{
    TKPSystemCombiArray* c = Combi();
    const bool two = c != nullptr && c->Get_Speaker(cst_HF, 2) != nullptr;
    TChoiceItems& horiz = Radio_CovHoriz->Items();
    // Two cabinets have a fixed vertical value of 1, whatever the vertical group shows.
    const int32_t v = two ? 1 : RadioSelectedObject(Radio_CovVert->Items());
    int32_t h = RadioSelectedObject(horiz);
    VPCoverage_FixHoriz(v, two ? 2 : 1, h, horiz);
    VPCoverage_EnableHoriz(v, horiz);
    Radio_CovHoriz->Sync();
    c1 = 0;
    c2 = 0;
    if (two) {
        // The places follow the same rule as in Show_Values, so an index written from here is read
        // back as the same choice.
        VPCoverageIndexOf(v, h, FIsStacked ? 1 : 2, c1);
        VPCoverageIndexOf(v, h, FIsStacked ? 2 : 1, c2);
    } else {
        // Place 0 asks for the index of a cabinet on its own.
        VPCoverageIndexOf(v, h, 0, c1);
    }
}

// Rebuilds the edited system for a configuration and gives its cabinets the coverages passed in.
// The caller must have tested that there is a system, since Combi() is used directly.
void TForm_CombiVPSpeakerAcou::Apply_Config(int32_t aConfigIndex, int32_t c1, int32_t c2)
{
    TKPSystemCombiArray* c = Combi();
    c->Reset_Speakers();
    c->Set_ConfigTypeIndex(aConfigIndex);
    c->Setup(false);
    // The coverages are set after Setup, when the speakers of the new configuration exist. Either
    // speaker may be absent, and its index is then dropped.
    if (TKPSystemSingleSpeaker* k = c->Get_Speaker(cst_HF, 1)) k->Set_CoverageIndex(c1);
    if (TKPSystemSingleSpeaker* k = c->Get_Speaker(cst_HF, 2)) k->Set_CoverageIndex(c2);
    Setup_Lists();
    // The lists must be filled before the values are shown. As Show_Values may correct the two
    // coverages, the preview is renewed last and copies the corrected ones.
    Show_Values();
    Renew_Preview(Preview_Position());
}

void TForm_CombiVPSpeakerAcou::Button_Config_Click()
{
    TKPSystemCombiArray* c = Combi();
    if (c == nullptr) return;
    const TCombiPickerKinds kind = FIsStacked ? cpk_VPS : cpk_VPF;
    int32_t code = c->Get_ConfigTypeIndex();
    if (!Select_CombiConfig(this, kind, *c, code)) return;
    // The wait cursor starts once the picker has closed, so the dialog itself keeps the normal
    // one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FIsInternal = true;
    int32_t c1 = 0, c2 = 0;
    // The indices are taken from the radio groups while these and the system still belong to the
    // old configuration; Apply_Config refills both.
    Get_CoverageIndices(c1, c2);
    Apply_Config(code, c1, c2);
    FIsInternal = false;
    Update_Preview();
    Label_Speaker->setText(c->Get_LabelDetailsStr());
    Show_Drawing();
    QApplication::restoreOverrideCursor();
    Notify_ConfigChanged();
}

// Carries a coverage click into the edited system and the preview without a Setup. Both must
// exist, since the preview is used below without a further test.
void TForm_CombiVPSpeakerAcou::Radio_Coverage_Click()
{
    TKPSystemCombiArray* c = Combi();
    if (FIsInternal || c == nullptr || FSystemForDrawing == nullptr) return;
    FIsInternal = true;
    int32_t c1 = 0, c2 = 0;
    Get_CoverageIndices(c1, c2);
    auto* p = static_cast<TKPSystemCombiArray*>(FSystemForDrawing.get());
    // The same indices go into both systems, so the drawing follows the edited state.
    for (TKPSystemCombiArray* s : {c, p}) {
        if (TKPSystemSingleSpeaker* k = s->Get_Speaker(cst_HF, 1)) k->Set_CoverageIndex(c1);
        // The edited system decides whether there is a second cabinet. For a single one c2 is only
        // the filler 0 and must not be stored.
        if (c->Get_Speaker(cst_HF, 2) != nullptr)
            if (TKPSystemSingleSpeaker* k = s->Get_Speaker(cst_HF, 2)) k->Set_CoverageIndex(c2);
    }
    Update_Preview();
    FIsInternal = false;
}

void TForm_CombiVPSpeakerAcou::Get_PrintParameter(QString& aConfigStr, QString& aAngleStr, QString& aCoverageStr,
                                                  QImage* aPicture)
{
    TForm_CombiAcouBase::Get_PrintParameter(aConfigStr, aAngleStr, aCoverageStr, aPicture);
    // This page has no angle to choose, so whatever the base class supplied is removed.
    aAngleStr.clear();
    const TChoiceItems& vert = Radio_CovVert->Items();
    const TChoiceItems& horiz = Radio_CovHoriz->Items();
    // A group without a selection contributes an empty text, and the coverage string is still put
    // together from both parts.
    const QString v = vert.Get_ItemIndex() >= 0 ? vert.Text(vert.Get_ItemIndex()) : QString();
    const QString h = horiz.Get_ItemIndex() >= 0 ? horiz.Text(horiz.Get_ItemIndex()) : QString();
    aCoverageStr = Format(ResStr(SpeakerPageStr::SVPCoverage), {v, h});
}

// ================================================================ the window

TForm_SpeakerCombiMain::TForm_SpeakerCombiMain(QWidget* aOwner, TKPProtoCombiArray* aProtoType, bool aIsForPrinter)
    : TForm_SpeakerPageMain(aOwner, std::make_unique<TKPSystemCombiArray>(aProtoType), aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_SpeakerCombiMain"));
    // The page is fixed when the window is created, from the prototype's type. A null prototype
    // gets the general page rather than the VP one.
    if (aProtoType != nullptr && aProtoType->Get_CombiType() == cst_VP) Set_AcouForm(new TForm_CombiVPSpeakerAcou(this));
    else Set_AcouForm(new TForm_CombiSpeakerAcou(this));
}

void TForm_SpeakerCombiMain::Setup_GPS(bool aFlag)
{
    // a tab change leaves the combination where it is; OK writes the position
    if (aFlag && !FInGetParam) return;
    // Reached when aFlag is false, or while Get_Param is running; then the base class does its
    // usual work.
    TForm_SpeakerPageMain::Setup_GPS(aFlag);
}

void TForm_SpeakerCombiMain::Get_PrintParameter(QString& aConfigStr, QString& aAngleStr, QString& aCoverageStr,
                                                QImage* aPicture)
{
    FAcouForm->Get_PrintParameter(aConfigStr, aAngleStr, aCoverageStr, aPicture);
    // Callers that want only the three texts pass null for the picture.
    if (aPicture == nullptr) return;
    const QImage picture = Get_ProductPicture();
    // The product picture takes precedence over the one from the page, which remains when no
    // product picture could be had.
    if (!picture.isNull()) *aPicture = picture;
}
