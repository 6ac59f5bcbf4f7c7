#include "KP_SpeakerDuplicate_Form.h"

#include "KP_SmallDialogs_ResStr.h"
#include "KP_SpeakerDuplicate_ResStr.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "KP_Systems_AltBase.h"
#include "KP_Utils.h"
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
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

/// What the dialog remembers for the program run.
struct TDupMemory
{
    int32_t Page = dupm_FlipX;
    QString Offset[4];   ///< dX, dY, dZ, angle as typed
    bool SpeakerAngle = false;
};

TDupMemory& DupMemory()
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

/// A speaker seen from above and its mirror image across the x axis (page
/// 0) or the y axis (page 1).
QPixmap DupMirrorPicture(int32_t aPage)
{
    const int w = 180, h = 140;
    QPixmap pm(w, h);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF o(w / 2.0, h / 2.0);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(QPointF(10, o.y()), QPointF(w - 10, o.y()));
    p.drawLine(QPointF(o.x(), 8), QPointF(o.x(), h - 8));
    p.drawText(QPointF(w - 18, o.y() - 4), QStringLiteral("x"));
    p.drawText(QPointF(o.x() + 5, 16), QStringLiteral("y"));
    // the speaker: a cabinet with its axis, at (40, 28) from the origin facing 20 degrees
    auto speaker = [&](QPointF c, double angle, const QColor& fill) {
        p.save();
        p.translate(c);
        p.rotate(-angle);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(fill);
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
    const QPointF src(o.x() + 40, o.y() - 28);
    speaker(src, 20, QColor(70, 130, 200));
    const QPointF dst = aPage == dupm_FlipX ? QPointF(src.x(), 2 * o.y() - src.y()) : QPointF(2 * o.x() - src.x(), src.y());
    speaker(dst, aPage == dupm_FlipX ? -20 : 160, QColor(230, 150, 60));
    p.setPen(QPen(QColor(200, 60, 60), 1, Qt::DotLine));
    p.drawLine(src, dst);
    return pm;
}

TKTNEdit* DupNumberEdit(QWidget* aOwner, double aMin, double aMax, int32_t aDecimals, double aStep, bool aBlankAsZero)
{
    auto* e = new TKTNEdit(aOwner);
    e->Set_Range(aMin, aMax);
    e->SetAA_Decimals(aDecimals);
    e->SetAA_SpinLinStep(aStep);
    e->SetAA_BlankAsZero(aBlankAsZero);
    e->setMinimumWidth(100);
    return e;
}

} // namespace

// ================================================================ duplicate

TForm_SpeakerDuplicate::TForm_SpeakerDuplicate(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(DupStr::SSpeakerCaption));
    Set_HelpContext(5110);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    FName = new TKTEdit(this);
    FName->setMinimumWidth(260);
    auto* nameLabel = new QLabel(ResStr(DupStr::SName), this);
    nameLabel->setBuddy(FName);
    top->addRow(nameLabel, FName);
    FProduct = new QLabel(this);
    top->addRow(QString(), FProduct);
    layout->addLayout(top);

    FPages = new QTabWidget(this);
    const char* captions[2] = {DupStr::SFlipX, DupStr::SFlipY};
    const char* texts[2] = {DupStr::SFlipXSpeakerText, DupStr::SFlipYSpeakerText};
    for (int32_t i = 0; i < 2; ++i) {
        auto* page = new QWidget(FPages);
        auto* row = new QHBoxLayout(page);
        FPictures[i] = new QLabel(page);
        FPictures[i]->setPixmap(DupMirrorPicture(i));
        FPictures[i]->setFrameShape(QFrame::StyledPanel);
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
    grid->addWidget(new QLabel(ResStr(DupStr::SShiftBy), offsetPage), 0, 0, 1, 3);
    const char* axes[3] = {DupStr::SdX, DupStr::SdY, DupStr::SdZ};
    for (int32_t a = 0; a < 3; ++a) {
        FOffset[a] = DupNumberEdit(offsetPage, -10000, 10000, 2, 0.1, true);
        auto* label = new QLabel(ResStr(axes[a]), offsetPage);
        label->setBuddy(FOffset[a]);
        grid->addWidget(label, a + 1, 0);
        grid->addWidget(FOffset[a], a + 1, 1);
        grid->addWidget(new QLabel(LengthUnitName(false), offsetPage), a + 1, 2);
    }
    grid->addWidget(new QLabel(ResStr(DupStr::SRotate), offsetPage), 0, 3, 1, 3);
    NEd_Rot = DupNumberEdit(offsetPage, -360, 360, 1, 1, true);
    grid->addWidget(new QLabel(ResStr(DupStr::SAngle), offsetPage), 1, 3);
    grid->addWidget(NEd_Rot, 1, 4);
    grid->addWidget(new QLabel(ResStr(DupStr::SDegree), offsetPage), 1, 5);
    grid->addWidget(new QLabel(ResStr(DupStr::SNumCopies), offsetPage), 2, 3, 1, 3);
    NEd_NumCopies = DupNumberEdit(offsetPage, 1, 1000, 0, 1, false);
    NEd_NumCopies->SetAA_IsInteger(true);
    grid->addWidget(new QLabel(ResStr(DupStr::SN), offsetPage), 3, 3);
    grid->addWidget(NEd_NumCopies, 3, 4);
    grid->setColumnMinimumWidth(2, 40);
    offsetLayout->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    Check_SpeakerAngle = new QCheckBox(ResStr(DupStr::SSpeakerAngle), offsetPage);
    FClear = new QPushButton(ResStr(DupStr::SClear), offsetPage);
    bottom->addWidget(Check_SpeakerAngle);
    bottom->addStretch();
    bottom->addWidget(FClear);
    offsetLayout->addLayout(bottom);
    offsetLayout->addStretch();
    FPages->addTab(offsetPage, ResStr(DupStr::SOffsetPage));
    layout->addWidget(FPages);

    auto* buttons = new QDialogButtonBox(this);
    FOk = buttons->addButton(ResStr(SmallDlgStr::SOk), QDialogButtonBox::AcceptRole);
    FOk->setDefault(true);
    buttons->addButton(ResStr(SmallDlgStr::SCancel), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(ResStr(SmallDlgStr::SHelp), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Button_OK_Click(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(FClear, &QPushButton::clicked, this, [this] {
        for (TKTNEdit* e : {FOffset[0], FOffset[1], FOffset[2], NEd_Rot}) e->clear();
    });

    // the inputs of the last use in this program run
    const TDupMemory& m = DupMemory();
    FPages->setCurrentIndex(m.Page);
    for (int32_t a = 0; a < 3; ++a) FOffset[a]->setText(m.Offset[a]);
    NEd_Rot->setText(m.Offset[3]);
    Check_SpeakerAngle->setChecked(m.SpeakerAngle);
    NEd_NumCopies->SetNumber(1);
}

TForm_SpeakerDuplicate::~TForm_SpeakerDuplicate() = default;

bool TForm_SpeakerDuplicate::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // a double click on a mirror page's picture (or its page) acts as OK
    if (aEvent->type() == QEvent::MouseButtonDblClick) {
        Button_OK_Click();
        return true;
    }
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

void TForm_SpeakerDuplicate::Set_Param(const TList& aSelSystems, const TList& aAllSystems)
{
    FSelSystems.Clear();
    FAllSystems.Clear();
    for (TObject* o : aSelSystems) FSelSystems.Add(o);
    for (TObject* o : aAllSystems) FAllSystems.Add(o);
    if (FSelSystems.Count() == 0) return;
    auto* first = FSelSystems.Get<TKPSystemBase>(0);
    const TKPPrototype* proto = first->Get_Prototype_Base();
    const QString product = proto != nullptr ? proto->Get_NameStr() : QString();
    FProduct->setText(product);
    FName->setText(NewSystemName(first->Get_NameStr(), product, FAllSystems.Count()));
}

TKPDuplicateInputs TForm_SpeakerDuplicate::Read_Inputs()
{
    TKPDuplicateInputs in;
    in.Mode = static_cast<TKPDuplicateModes>(FPages->currentIndex());
    in.RotateSpeakerAngle = Check_SpeakerAngle->isChecked();
    if (in.Mode == dupm_Offset) {
        double v[3] = {0, 0, 0};
        for (int32_t a = 0; a < 3; ++a) FOffset[a]->GetNumber(v[a], true);
        in.Offset = {v[0], v[1], v[2]};
        NEd_Rot->GetNumber(in.Angle, true);
        NEd_NumCopies->GetNumber(in.NumCopies, true);
    }
    return DuplicateInputsOfMode(in);
}

void TForm_SpeakerDuplicate::StoreInputs()
{
    TDupMemory& m = DupMemory();
    m.Page = FPages->currentIndex();
    for (int32_t a = 0; a < 3; ++a) m.Offset[a] = FOffset[a]->text();
    m.Offset[3] = NEd_Rot->text();
    m.SpeakerAngle = Check_SpeakerAngle->isChecked();
}

void TForm_SpeakerDuplicate::Get_Param(TKPSystemBase& aCopy, int32_t aCopyIndex, int32_t& aNumCopies)
{
    const TKPDuplicateInputs in = Read_Inputs();
    TKPPosRec pos = aCopy.Get_Position();
    PlaceSystemCopy(in, aCopyIndex, pos);
    aCopy.Set_Position(pos);
    aCopy.Set_NameStr(DuplicateCopyName(FName->text(), in.NumCopies, aCopyIndex, FAllSystems.Count()));
    aNumCopies = in.NumCopies;
    StoreInputs();
}

bool TForm_SpeakerDuplicate::Check_NewPlace()
{
    if (FSelSystems.Count() == 0) return false;
    if (FPages->currentIndex() == dupm_Offset) {
        for (TKTNEdit* e : {FOffset[0], FOffset[1], FOffset[2], NEd_Rot})
            if (!e->CanClose(false)) return false;
        if (!NEd_NumCopies->CanClose(false)) return false;
    }
    if (FSelSystems.Count() != 1) return true;
    TKPPosRec pos = FSelSystems.Get<TKPSystemBase>(0)->Get_Position();
    PlaceSystemCopy(Read_Inputs(), 0, pos);
    if (TKPSystemBase* there = FindSystemAtPosition(FAllSystems, pos.P)) {
        MsgDlgErrorFmt(ResStr(DupStr::SSpeakerCoincides), {there->Get_NameStr()});
        return false;
    }
    return true;
}

void TForm_SpeakerDuplicate::Button_OK_Click()
{
    if (Check_NewPlace()) accept();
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
    if (FList->count() > 0) FList->setCurrentRow(0);
}

bool TForm_SpeakerRestore::Get_Param(TKPSystemAlt*& aAlternative) const
{
    const int row = FList->currentRow();
    if (row < 0 || row >= static_cast<int>(FAlternatives.size())) return false;
    aAlternative = FAlternatives[size_t(row)];
    return true;
}
