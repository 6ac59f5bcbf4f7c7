/*
 * Runs the dialogs that duplicate speaker systems and venue items, and the list from which a
 * stored alternative is picked. A shared base builds two mirror pages and an offset page, whose
 * tab index is the duplicate mode, and sends OK and double clicks through Check_NewPlace, which
 * has to agree before the form is accepted. Set_Param comes before the form is shown; afterwards
 * Get_Param places one copy per call and reports the number of copies. Static memory, separate for
 * speakers and venue items, carries the inputs from one form to the next.
 */
#include "KP_SpeakerDuplicate_Form.h"

#include "App_ResStr.h"
#include "KP_SmallDialogs_ResStr.h"
#include "KP_SpeakerDuplicate_ResStr.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "KP_Systems_AltBase.h"
#include "KP_Utils.h"
#include "KP_VenueItemBase.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "Platform/SysUtils.h"
#include "WI_CtrlsWidgets.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

/// What a duplicate dialog remembers for the program run.
struct TDupMemory
{
    int32_t Page = dupm_FlipX;
    QString Offset[4];   ///< dX, dY, dZ, angle as typed
    bool SpeakerAngle = false;
    // The default (0, 0) means that no place is stored yet, as Set_Param moves the window only for
    // an x above 0.
    QPoint WindowPos;    ///< the venue dialog's place when it was closed
};

TDupMemory& SpeakerDupMemory()
{
    // Created at the first call and kept until the program ends, so it outlives the forms that
    // read and write it.
    static TDupMemory m;
    return m;
}

TDupMemory& VenueDupMemory()
{
    static TDupMemory m;
    return m;
}

QString DupText(const char* aText)
{
    QString s = ResStr(aText);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

/// A speaker (or a venue plane) seen from above and its mirror image across
/// the x axis (page 0) or the y axis (page 1).
QPixmap DupMirrorPicture(int32_t aPage, bool aVenue)
{
    const int w = 180, h = 140;
    QPixmap pm(w, h);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin of the drawn axes is the picture's centre, (90, 70). Pixel y grows downwards, so
    // a point above the x axis has a smaller y.
    const QPointF o(w / 2.0, h / 2.0);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(10, o.y()), QPointF(w - 10, o.y()));
    p.drawLine(QPointF(o.x(), 8), QPointF(o.x(), h - 8));
    p.drawText(QPointF(w - 18, o.y() - 4), QStringLiteral("x"));
    p.drawText(QPointF(o.x() + 5, 16), QStringLiteral("y"));
    // the item at (40, 28) from the origin facing 20 degrees
    auto speaker = [&](QPointF c, double angle, const QColor& fill) {
        p.save();
        p.translate(c);
        // QPainter turns clockwise for positive angles, while the angles here count anticlockwise;
        // the sign change makes 20 degrees point up and to the right.
        p.rotate(-angle);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(fill);
        // The shape is drawn around its own origin facing right: box, then horn, then a dashed
        // line showing the direction. Translation and rotation do the placing.
        p.drawRect(QRectF(-10, -7, 14, 14));
        QPainterPath horn;
        horn.moveTo(4, -5);
        horn.lineTo(14, -10);
        horn.lineTo(14, 10);
        horn.lineTo(4, 5);
        horn.closeSubpath();
        p.drawPath(horn);
        p.setPen(QPen(fill.darker(150), 1, Qt::DashLine));
        p.drawLine(QPointF(14, 0), QPointF(34, 0));
        p.restore();
    };
    // a plane: a trapezoid widening away from its front edge, the front marked
    auto plane = [&](QPointF c, double angle, const QColor& fill) {
        p.save();
        p.translate(c);
        p.rotate(-angle);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(fill);
        // Listed in order around the outline so the edges do not cross. The first two corners form
        // the front edge, 18 pixels wide against 30 at the back.
        const QPointF corners[4] = {{-12, -9}, {-12, 9}, {14, 15}, {14, -15}};
        p.drawPolygon(corners, 4);
        p.setPen(QPen(fill.darker(170), 3));
        p.drawLine(corners[0], corners[1]);
        p.restore();
    };
    // Gives (130, 42) in pixels.
    const QPointF src(o.x() + 40, o.y() - 28);
    // Mirroring keeps one coordinate and reflects the other about the centre: across the x axis
    // (130, 42) becomes (130, 98), across the y axis (50, 42).
    const QPointF dst =
        aPage == dupm_FlipX ? QPointF(src.x(), 2 * o.y() - src.y()) : QPointF(2 * o.x() - src.x(), src.y());
    // A mirror across the x axis negates the angle, 20 to -20; across the y axis it becomes 180 -
    // 20 = 160.
    const double dstAngle = aPage == dupm_FlipX ? -20 : 160;
    if (aVenue) {
        plane(src, 20, QColor(120, 190, 120));
        plane(dst, dstAngle, QColor(230, 150, 60));
    } else {
        speaker(src, 20, QColor(70, 130, 200));
        speaker(dst, dstAngle, QColor(230, 150, 60));
    }
    p.setPen(QPen(QColor(200, 60, 60), 1, Qt::DotLine));
    p.drawLine(src, dst);
    return pm;
}

} // namespace

// ================================================================ both duplicate dialogs

TForm_DuplicateBase::TForm_DuplicateBase(QWidget* owner, bool aVenue) : TForm_HelpBase(owner)
{
    auto* layout = new QVBoxLayout(this);
    // Kept as a member because the derived constructors append to this row: the product label for
    // speakers, the audience choice for venue items.
    FTopRow = new QHBoxLayout;
    FName = AddNameEdit(this, FTopRow, 260);
    layout->addLayout(FTopRow);

    FPages = new QTabWidget(this);
    const char* captions[2] = {DupStr::SFlipX, DupStr::SFlipY};
    const char* texts[2] = {aVenue ? DupStr::SFlipXVenueText : DupStr::SFlipXSpeakerText,
                            aVenue ? DupStr::SFlipYVenueText : DupStr::SFlipYSpeakerText};
    // Read_Inputs casts the tab index to the duplicate mode, so the pages have to be added in the
    // order of the modes: both mirrors first, then the offset page.
    for (int32_t i = 0; i < 2; ++i) {
        auto* page = new QWidget(FPages);
        auto* row = new QHBoxLayout(page);
        FPictures[i] = new QLabel(page);
        FPictures[i]->setPixmap(DupMirrorPicture(i, aVenue));
        FPictures[i]->setFrameShape(QFrame::StyledPanel);
        // The filter goes on the picture and on its page, so a double click beside the picture
        // counts too. The offset page gets none, and double clicks there keep their normal
        // meaning.
        FPictures[i]->installEventFilter(this);
        page->installEventFilter(this);
        row->addWidget(FPictures[i]);
        auto* text = new QLabel(DupText(texts[i]), page);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(text, 1);
        FPages->addTab(page, ResStr(captions[i]));
    }
    auto* offsetPage = new QWidget(FPages);
    auto* offsetLayout = new QVBoxLayout(offsetPage);
    auto* intro = new QLabel(DupText(DupStr::SOffsetText), offsetPage);
    intro->setWordWrap(true);
    offsetLayout->addWidget(intro);
    auto* grid = new QGridLayout;
    FFields.Build(offsetPage, grid, ResStr(DupStr::SRotate));
    grid->addWidget(new QLabel(ResStr(DupStr::SNumCopies), offsetPage), 2, 3, 1, 3);
    NEd_NumCopies = DialogNumberEdit(offsetPage, 1, 1000, 0, 1, false);
    NEd_NumCopies->SetAA_IsInteger(true);
    auto* nLabel = new QLabel(ResStr(DupStr::SN), offsetPage);
    nLabel->setBuddy(NEd_NumCopies);
    grid->addWidget(nLabel, 3, 3);
    grid->addWidget(NEd_NumCopies, 3, 4);
    offsetLayout->addLayout(grid);
    // The speaker dialog inserts its check box at the front of this row, left of the stretch that
    // pushes the clear button to the right.
    FOffsetRow = new QHBoxLayout;
    FClear = new QPushButton(ResStr(DupStr::SClear), offsetPage);
    FOffsetRow->addStretch();
    FOffsetRow->addWidget(FClear);
    offsetLayout->addLayout(FOffsetRow);
    offsetLayout->addStretch();
    FPages->addTab(offsetPage, ResStr(DupStr::SOffsetPage));
    layout->addWidget(FPages);

    auto* buttons = new QDialogButtonBox(this);
    FOk = buttons->addButton(ResStr(SmallDlgStr::SOk), QDialogButtonBox::AcceptRole);
    FOk->setDefault(true);
    buttons->addButton(ResStr(SmallDlgStr::SCancel), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(ResStr(SmallDlgStr::SHelp), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
    // Goes through Button_OK_Click instead of accept, so the new place is checked first.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Button_OK_Click(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(FClear, &QPushButton::clicked, this, [this] { FFields.Clear(); });
    // The number of copies is not among the remembered inputs, so every form starts at 1.
    NEd_NumCopies->SetNumber(1);
}

bool TForm_DuplicateBase::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // a double click on a mirror page's picture (or its page) acts as OK
    if (aEvent->type() == QEvent::MouseButtonDblClick) {
        Button_OK_Click();
        return true;
    }
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

TKPDuplicateInputs TForm_DuplicateBase::Read_Inputs()
{
    TKPDuplicateInputs in;
    in.Mode = static_cast<TKPDuplicateModes>(FPages->currentIndex());
    // The fields are read only on the offset page; for a mirror the record keeps its own defaults,
    // whatever was typed there.
    if (in.Mode == dupm_Offset) {
        double v[3] = {0, 0, 0};
        for (int32_t a = 0; a < 3; ++a) FFields.Offset[a]->GetNumber(v[a], true);
        in.Offset = {v[0], v[1], v[2]};
        FFields.Angle->GetNumber(in.Angle, true);
        NEd_NumCopies->GetNumber(in.NumCopies, true);
    }
    // The record passes through DuplicateInputsOfMode last, so callers get its result and not the
    // raw fields.
    return DuplicateInputsOfMode(in);
}

bool TForm_DuplicateBase::OffsetFieldsValid()
{
    // An unfinished entry on the hidden offset page must not block a mirror.
    if (FPages->currentIndex() != dupm_Offset) return true;
    // Stops at the first field that refuses, so the later ones are not asked.
    for (TKTNEdit* e : {FFields.Offset[0], FFields.Offset[1], FFields.Offset[2], FFields.Angle})
        if (!e->CanClose(false)) return false;
    return NEd_NumCopies->CanClose(false);
}

void TForm_DuplicateBase::Restore_Inputs(int32_t aPage, const QString (&aTexts)[4])
{
    // The page number comes from an earlier Store_Inputs, or is the mirror page a fresh memory
    // starts with, so it matches an existing tab.
    FPages->setCurrentIndex(aPage);
    FFields.Set_Texts(aTexts);
}

void TForm_DuplicateBase::Store_Inputs(int32_t& aPage, QString (&aTexts)[4]) const
{
    aPage = FPages->currentIndex();
    FFields.Get_Texts(aTexts);
}

void TForm_DuplicateBase::Button_OK_Click()
{
    if (Check_NewPlace()) accept();
}

// ================================================================ "Duplicate Speaker-System"

TForm_SpeakerDuplicate::TForm_SpeakerDuplicate(QWidget* owner) : TForm_DuplicateBase(owner, false)
{
    setWindowTitle(ResStr(DupStr::SSpeakerCaption));
    Set_HelpContext(5110);
    FProduct = AddProductLabel(this, FTopRow);
    Check_SpeakerAngle = new QCheckBox(ResStr(DupStr::SSpeakerAngle), this);
    FOffsetRow->insertWidget(0, Check_SpeakerAngle);

    // the inputs of the last use in this program run
    const TDupMemory& m = SpeakerDupMemory();
    Restore_Inputs(m.Page, m.Offset);
    Check_SpeakerAngle->setChecked(m.SpeakerAngle);
}

TForm_SpeakerDuplicate::~TForm_SpeakerDuplicate() = default;

void TForm_SpeakerDuplicate::Set_Param(const TList& aSelSystems, const TList& aAllSystems)
{
    FSelSystems.Assign(aSelSystems);
    FAllSystems.Assign(aAllSystems);
    // With nothing selected the name and product stay empty, and Check_NewPlace refuses OK.
    if (FSelSystems.Count() == 0) return;
    auto* first = FSelSystems.Get<TKPSystemBase>(0);
    const TKPPrototype* proto = first->Get_Prototype_Base();
    // A system without a prototype gets an empty product name.
    const QString product = proto != nullptr ? proto->Get_NameStr() : QString();
    FProduct->setText(product);
    // Emptied first, so calling Set_Param again does not keep names from the earlier lists.
    FTakenNames.clear();
    for (int32_t i = 0; i < FAllSystems.Count(); ++i) FTakenNames.append(FAllSystems.Get<TKPSystemBase>(i)->Get_NameStr());
    // a free name, the one the first of several copies gets too
    FName->setText(DuplicateCopyName(NewSystemName(first->Get_NameStr(), product, FAllSystems.Count()), 2, FTakenNames));
}

TKPDuplicateInputs TForm_SpeakerDuplicate::Read_SpeakerInputs()
{
    TKPDuplicateInputs in = Read_Inputs();
    // Added after Read_Inputs, so the check box state is passed on in every mode, not just for an
    // offset.
    in.RotateSpeakerAngle = Check_SpeakerAngle->isChecked();
    return in;
}

void TForm_SpeakerDuplicate::StoreInputs()
{
    TDupMemory& m = SpeakerDupMemory();
    Store_Inputs(m.Page, m.Offset);
    m.SpeakerAngle = Check_SpeakerAngle->isChecked();
}

// Expects aCopy to hold the position the move starts from. It turns that position into the one for
// aCopyIndex, gives the copy its name, and reports the number of copies with each call.
void TForm_SpeakerDuplicate::Get_Param(TKPSystemBase& aCopy, int32_t aCopyIndex, int32_t& aNumCopies)
{
    const TKPDuplicateInputs in = Read_SpeakerInputs();
    TKPPosRec pos = aCopy.Get_Position();
    PlaceSystemCopy(in, aCopyIndex, pos);
    aCopy.Set_Position(pos);
    const QString name = DuplicateCopyName(FName->text(), in.NumCopies, FTakenNames);
    aCopy.Set_NameStr(name);
    // Marks the name as used, so the call for the next copy sees it as taken.
    FTakenNames.append(name);
    aNumCopies = in.NumCopies;
    // Stored when a copy is made and not when the form closes, so a cancelled dialog leaves the
    // remembered inputs alone.
    StoreInputs();
}

bool TForm_SpeakerDuplicate::Check_NewPlace()
{
    if (FSelSystems.Count() == 0 || !OffsetFieldsValid()) return false;
    // The place is checked for a single system only; a larger selection is accepted once its
    // fields are valid.
    if (FSelSystems.Count() != 1) return true;
    TKPPosRec pos = FSelSystems.Get<TKPSystemBase>(0)->Get_Position();
    // Tests the copy with index 0 on a local position, so the selected system does not move.
    // Further copies are not tested.
    PlaceSystemCopy(Read_SpeakerInputs(), 0, pos);
    // The search covers the whole list given to Set_Param, so a copy landing on its own source is
    // refused too when the source is in that list.
    if (TKPSystemBase* there = FindSystemAtPosition(FAllSystems, pos.P)) {
        MsgDlgErrorFmt(ResStr(AppStr::SSpeakerCoincides), {there->Get_NameStr()});
        return false;
    }
    return true;
}

// ================================================================ "Duplicate Venue Item"

TForm_VenueDuplicate::TForm_VenueDuplicate(QWidget* owner) : TForm_DuplicateBase(owner, true)
{
    setWindowTitle(ResStr(DupStr::SVenueCaption));
    Set_HelpContext(6100);
    FAudience = AddAudienceChoice(this, FTopRow);
    const TDupMemory& m = VenueDupMemory();
    Restore_Inputs(m.Page, m.Offset);
}

// Unlike the inputs, the window's place is remembered on Cancel as well, because every closed form
// is destroyed.
TForm_VenueDuplicate::~TForm_VenueDuplicate() { VenueDupMemory().WindowPos = pos(); }

void TForm_VenueDuplicate::Set_Param(const TList& aSelVenueItems, const TList& aAllVenueItems)
{
    FSelVenueItems.Assign(aSelVenueItems);
    FAllVenueItems.Assign(aAllVenueItems);
    FHasMultiSelection = FSelVenueItems.Count() > 1;
    // Filled before the type of the first item is selected, since the selection needs the entries
    // to be there.
    FillAudienceCombo(*FAudience, false, kpa_NoAudience);
    if (FSelVenueItems.Count() > 0) {
        auto* first = FSelVenueItems.Get<TKPVenueItemBase>(0);
        FName->setText(NewVenueItemName(first->Get_NameStr(), FAllVenueItems.Count()));
        SelectAudienceTypeCombo(first->Get_AudienceType(), FAudience->Items());
    }
    // One name or audience type cannot describe several items, so both controls are locked;
    // Get_Param then leaves those properties of each copy alone.
    FName->setEnabled(!FHasMultiSelection);
    FAudience->setEnabled(!FHasMultiSelection);
    const QPoint at = VenueDupMemory().WindowPos;
    // Without a stored place the window stays where it would open by itself.
    if (at.x() > 0) move(at);
}

void TForm_VenueDuplicate::StoreInputs()
{
    TDupMemory& m = VenueDupMemory();
    Store_Inputs(m.Page, m.Offset);
}

void TForm_VenueDuplicate::Get_Param(TKPVenueItemBase& aCopy, int32_t aCopyIndex, int32_t& aNumCopies)
{
    const TKPDuplicateInputs in = Read_Inputs();
    // Works on the copy itself, whereas the speaker dialog changes a position record and writes it
    // back.
    PlaceVenueCopy(in, aCopyIndex, aCopy);
    if (!FHasMultiSelection) {
        aCopy.Set_NameStr(FName->text().trimmed());
        aCopy.Set_AudienceType(AudienceTypeComboValue(FAudience->Items()));
        // Comes last, when the copy already has its new place and audience type.
        aCopy.Setup(false);
    }
    aNumCopies = in.NumCopies;
    StoreInputs();
}

bool TForm_VenueDuplicate::Check_NewPlace()
{
    if (FSelVenueItems.Count() == 0 || !OffsetFieldsValid()) return false;
    if (FSelVenueItems.Count() != 1) return true;
    // The vertices of the planned copy are worked out from the source and the current inputs, so
    // the test needs no real copy.
    const T3VectorVector vertices = VenueCopyVertices(Read_Inputs(), *FSelVenueItems.Get<TKPVenueItemBase>(0));
    std::vector<TKPVenueItemBase*> all;
    // The search takes a vector, so the list's entries are gathered into one; only pointers are
    // copied.
    for (int32_t i = 0; i < FAllVenueItems.Count(); ++i) all.push_back(FAllVenueItems.Get<TKPVenueItemBase>(i));
    if (TKPVenueItemBase* there = FindVenueItemAtVertices(all, vertices)) {
        MsgDlgErrorFmt(ResStr(AppStr::SVenueItemCoincides), {there->Get_NameStr()});
        return false;
    }
    return true;
}

// ================================================================ restore

TForm_SpeakerRestore::TForm_SpeakerRestore(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(DupStr::SRestoreCaption));
    Set_HelpContext(5150);
    auto* layout = new QVBoxLayout(this);
    FList = new QListWidget(this);
    FList->setMinimumSize(320, 140);
    layout->addWidget(FList);
    // The number is formatted in from the constant, so the text follows any change to the limit.
    FLimit = new QLabel(Format(ResStr(DupStr::SRestoreLimit), {TKPSystemsAltBase::MaxAlternatives}), this);
    layout->addWidget(FLimit);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(ResStr(SmallDlgStr::SOk), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(ResStr(SmallDlgStr::SCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    layout->addWidget(buttons);
}

// Fills the visible list and FAlternatives in step, so row n of one belongs to entry n of the
// other; sorting or filtering the list would break that. Only pointers are kept, so the
// alternatives have to stay alive until the caller has used the result.
void TForm_SpeakerRestore::Set_Param(const TKPSystemsAltBase& aSystemsAltBase)
{
    std::vector<TKPSystemAltLine> lines;
    aSystemsAltBase.SystemsAltToStrings(lines);
    FList->clear();
    FAlternatives.clear();
    for (const TKPSystemAltLine& l : lines) {
        FList->addItem(l.Legend);
        FAlternatives.push_back(l.Alt);
    }
    // Preselecting the first row lets OK give a result without a click; an empty list keeps no
    // current row.
    if (FList->count() > 0) FList->setCurrentRow(0);
}

bool TForm_SpeakerRestore::Get_Param(TKPSystemAlt*& aAlternative) const
{
    const int row = FList->currentRow();
    // The current row is -1 for an empty list. The function then returns false and leaves
    // aAlternative untouched, so the caller has to test the result first.
    if (row < 0 || row >= static_cast<int>(FAlternatives.size())) return false;
    aAlternative = FAlternatives[size_t(row)];
    return true;
}
