/*
 * Edits the picture of one venue item together with its side, size, blending, opacity and solid
 * colour. Set_Param loads these from the item into the controls and FPicture, and the dialog then
 * works on FPicture alone: opening, pasting, turning, greying and clearing change it and refresh
 * the preview. Nothing reaches the item until Apply hands over the picture, the control values and
 * the name, and tells the main window. Set_Param has to come before Apply, which does nothing
 * without an item.
 */
#include "KP_VenuePic_Form.h"

#include "KP_ColorEdit.h"
#include "KP_Filer.h"
#include "Platform/SysColors.h"
#include "KP_VenueItemBase.h"
#include "Platform/SysUtils.h"
#include "Platform/WinMessages.h"
#include "VenueWidgets_ResStr.h"
#include "W_ProcsCanvas.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t HelpVenuePic = 6110;
// Ascending order matters: VenuePicSizeIndex returns positions in this list, which also fills the
// size box.
constexpr int PicSizes[] = {256, 512, 1024, 2048};

/// Asks for a picture file; false when cancelled or when it does not load
/// (then the reason is shown).
bool ChooseVenuePicture(QString& aName)
{
    // The loaded image is dropped on return. Callers take only the name, and Open_File reads the
    // file again.
    QImage pic;
    try {
        return OpenVenuePicture(Read_VenuePicDir(), pic, aName);
    } catch (const Exception& E) {
        MsgDlgError(E.Message());
        return false;
    }
}
} // namespace

// Rounds a stored size down to an entry of PicSizes, with 256 as the smallest. For example 800
// gives index 1 (512) and 100 gives index 0 (256). Zero or a negative size selects the largest,
// 2048.
int VenuePicSizeIndex(int32_t aPicSize)
{
    if (aPicSize <= 0) return 3;
    if (aPicSize < 512) return 0;
    if (aPicSize < 1024) return 1;
    if (aPicSize < 2048) return 2;
    return 3;
}

// Turns a percentage as typed into a factor from 0 to 1: "50" gives 0.5, "150" is held at 1.0 and
// "-5" at 0. Text that is no number counts as fully opaque.
double VenuePicAlphaOfText(const QString& aText)
{
    bool ok = false;
    const double v = aText.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return 1.0;
    return std::clamp(v, 0.0, 100.0) * 0.01;
}

TForm_Venue_Pic::TForm_Venue_Pic(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    using namespace VenueWidgetsStr;
    setObjectName(QStringLiteral("Form_Venue_Pic"));
    setWindowTitle(ResStr(SPicCaption));
    Set_HelpContext(HelpVenuePic);
    auto* main = new QVBoxLayout(this);
    FPanel_PicName = new QLabel(this);
    FPanel_PicName->setObjectName(QStringLiteral("Panel_PicName"));
    FPanel_PicName->setFrameShape(QFrame::StyledPanel);
    FPanel_PicName->setAlignment(Qt::AlignCenter);
    main->addWidget(FPanel_PicName);
    auto* body = new QHBoxLayout;
    auto* left = new QGridLayout;
    auto* open = new QPushButton(ResStr(SPicOpen), this);
    auto* paste = new QPushButton(ResStr(SPicPaste), this);
    auto* menu = new QPushButton(QStringLiteral("..."), this);
    left->addWidget(open, 0, 0, 1, 2);
    left->addWidget(paste, 1, 0, 1, 2);
    left->addWidget(menu, 2, 0, 1, 2);
    FCombo_PicSize = new QComboBox(this);
    FCombo_PicSize->setObjectName(QStringLiteral("Combo_PicSize"));
    for (int n : PicSizes) FCombo_PicSize->addItem(QString::number(n));
    FCombo_PicSize->setToolTip(ResStr(SPicSizeHint));
    auto* lSize = new QLabel(ResStr(SPicSize), this);
    lSize->setBuddy(FCombo_PicSize);
    left->addWidget(lSize, 3, 0, 1, 2);
    left->addWidget(FCombo_PicSize, 4, 0, 1, 2);
    FLabel_OrgPicSize = new QLabel(this);
    FLabel_OrgPicSize->setObjectName(QStringLiteral("Label_OrgPicSize"));
    left->addWidget(FLabel_OrgPicSize, 5, 0, 1, 2);
    FCombo_Side = new QComboBox(this);
    FCombo_Side->setObjectName(QStringLiteral("Combo_Side"));
    // The order of the entries must match TKPVenuePicSideTypes, because Set_Param and Get_PicCtrl
    // cast between the index and the enum value.
    for (const char* s : SPicSides) FCombo_Side->addItem(ResStr(s));
    FCombo_Side->setToolTip(ResStr(SPicSideHint));
    auto* lSide = new QLabel(ResStr(SPicSide), this);
    lSide->setBuddy(FCombo_Side);
    left->addWidget(lSide, 6, 0);
    left->addWidget(FCombo_Side, 6, 1);
    FCheckBox_Blend = new QCheckBox(ResStr(SPicBlend), this);
    left->addWidget(FCheckBox_Blend, 7, 0, 1, 2);
    FEdit_Alpha = new QLineEdit(QStringLiteral("100"), this);
    FEdit_Alpha->setObjectName(QStringLiteral("Edit_Alpha"));
    auto* lAlpha = new QLabel(ResStr(SPlaneOpacity), this);
    lAlpha->setBuddy(FEdit_Alpha);
    left->addWidget(lAlpha, 8, 0);
    left->addWidget(FEdit_Alpha, 8, 1);
    FColorEdit = new TKPColorEdit(this);
    auto* lColor = new QLabel(ResStr(SPicSolidColor), this);
    lColor->setBuddy(FColorEdit);
    left->addWidget(lColor, 9, 0);
    left->addWidget(FColorEdit, 9, 1);
    left->setRowStretch(10, 1);
    body->addLayout(left);
    FImage = new QLabel(this);
    FImage->setObjectName(QStringLiteral("Image"));
    FImage->setMinimumSize(320, 320);
    FImage->setAlignment(Qt::AlignCenter);
    FImage->setFrameShape(QFrame::StyledPanel);
    FImage->setContextMenuPolicy(Qt::CustomContextMenu);
    body->addWidget(FImage, 1);
    main->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox(this);
    FButton_Apply = buttons->addButton(ResStr(SPlaneApply), QDialogButtonBox::ApplyRole);
    FButton_Apply->setDefault(true);
    buttons->addButton(QDialogButtonBox::Ok);
    FButton_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(QDialogButtonBox::Help);
    main->addWidget(buttons);

    // One menu serves both the "..." button and a right click on the preview. The numbers passed
    // to Transform select the operation in AssignGraphicTransformed, so they must stay in step
    // with it.
    FPopupMenu_Pic = new QMenu(this);
    FPopupMenu_Pic->addAction(ResStr(SPicMenuOpen), this, [this] {
        QString name;
        if (ChooseVenuePicture(name)) Open_File(name);
    });
    FPopupMenu_Pic->addAction(ResStr(SPicMenuPaste), this, [this] { Paste(); });
    FPopupMenu_Pic->addAction(ResStr(SPicMenuClear), this, [this] { Clear_Picture(); });
    FPopupMenu_Pic->addSeparator();
    FPopupMenu_Pic->addAction(ResStr(SPicFlipV), this, [this] { Transform(1); });
    FPopupMenu_Pic->addAction(ResStr(SPicFlipH), this, [this] { Transform(2); });
    FPopupMenu_Pic->addSeparator();
    FPopupMenu_Pic->addAction(ResStr(SPicRot90), this, [this] { Transform(3); });
    FPopupMenu_Pic->addAction(ResStr(SPicRot180), this, [this] { Transform(4); });
    FPopupMenu_Pic->addAction(ResStr(SPicRot270), this, [this] { Transform(5); });
    FPopupMenu_Pic->addSeparator();
    FPopupMenu_Pic->addAction(ResStr(SPicGrey), this, [this] { Convert_Grey(); });

    connect(open, &QPushButton::clicked, this, [this] {
        QString name;
        if (ChooseVenuePicture(name)) Open_File(name);
    });
    connect(paste, &QPushButton::clicked, this, [this] { Paste(); });
    connect(menu, &QPushButton::clicked, this,
            [this, menu] { FPopupMenu_Pic->popup(menu->mapToGlobal(QPoint(0, menu->height()))); });
    connect(FImage, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aAt) { FPopupMenu_Pic->popup(FImage->mapToGlobal(aAt)); });
    connect(FButton_Apply, &QPushButton::clicked, this, [this] {
        Apply();
        // The item already has the values by now, and leaving the dialog no longer takes them
        // back, so the button changes from cancelling to closing.
        FButton_Cancel->setText(ResStr(SPlaneClose));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
    // While Set_Param fills the controls, FIsInternal holds this back; Set_Param paints the
    // background itself once at the end.
    connect(FColorEdit, &QComboBox::currentIndexChanged, this, [this] {
        if (!FIsInternal) Paint_Background();
    });
    resize(620, 460);
}

void TForm_Venue_Pic::Set_Param(TKPVenueItemBase& aItem)
{
    FIsInternal = true;
    // Only the address is kept, so the item must outlive every later Apply.
    FVI = &aItem;
    QString name;
    aItem.Picture_GetParam(&FPicture, true, FPicCtrl, name);
    // The size of the source is known only when a picture is opened or pasted, so Take_Source
    // fills this label and here it starts empty.
    FLabel_OrgPicSize->clear();
    Show_Picture();
    FPanel_PicName->setText(name);
    FCheckBox_Blend->setChecked(FPicCtrl.Blend);
    // The field shows whole percent: a factor of 0.333 appears as "33", and Apply then reads it
    // back as 0.33.
    FEdit_Alpha->setText(QString::number(std::lround(FPicCtrl.Alpha * 100)));
    FCombo_Side->setCurrentIndex(static_cast<int>(FPicCtrl.Sides));
    FCombo_PicSize->setCurrentIndex(VenuePicSizeIndex(FPicCtrl.PicSize));
    FColorEdit->Set_Color(FPicCtrl.HasSolidColor, FPicCtrl.SolidColor);
    FIsInternal = false;
    Paint_Background();
}

// Collects the record from the controls as they stand, starting from the initialised defaults.
// FPicCtrl, which holds the values loaded by Set_Param, is neither read nor updated.
TKPVenuePicCtrlRec TForm_Venue_Pic::Get_PicCtrl() const
{
    TKPVenuePicCtrlRec r;
    InitVenuePicCtrlRec(r);
    r.Blend = FCheckBox_Blend->isChecked();
    // currentIndex is -1 when nothing is selected; max turns that into the first side instead of
    // an invalid enum value.
    r.Sides = static_cast<TKPVenuePicSideTypes>(std::max(0, FCombo_Side->currentIndex()));
    r.PicSize = FCombo_PicSize->currentText().toInt();
    r.HasSolidColor = FColorEdit->HasColor();
    r.SolidColor = FColorEdit->Color();
    r.Alpha = VenuePicAlphaOfText(FEdit_Alpha->text());
    return r;
}

void TForm_Venue_Pic::Apply()
{
    if (!FVI) return;
    // A null pointer stands for "no picture", as after Clear_Picture; the control values and the
    // name are passed on all the same.
    FVI->Picture_SetParam_Form(FPicture.isNull() ? nullptr : &FPicture, Get_PicCtrl(), FPanel_PicName->text());
    FColorEdit->Store_CustomColors();
    if (QObject* main = MainWindowObject()) PostMessage(main, KPMsg_VenuePicturesForm, 0, 0);
}

// Common path for opened and pasted pictures. The size box is read at this moment, so choosing
// another size later leaves FPicture as it is.
void TForm_Venue_Pic::Take_Source(const QImage& aSource)
{
    FLabel_OrgPicSize->setText(Format(ResStr(VenueWidgetsStr::SPicOrgSize), {aSource.width(), aSource.height()}));
    // The result is always square and the proportions are not kept: with 512 chosen, an 800 x 600
    // source is squeezed to 512 x 512.
    const int n = FCombo_PicSize->currentText().toInt();
    FPicture = aSource.convertToFormat(QImage::Format_ARGB32)
                   .scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Show_Picture();
}

bool TForm_Venue_Pic::Open_File(const QString& aFileName)
{
    // A reader is used rather than loading into QImage directly, because its errorString supplies
    // the reason for the message.
    QImageReader reader(aFileName);
    const QImage source = reader.read();
    if (source.isNull()) {
        MsgDlgError(Format(ResStr(VenueWidgetsStr::SPicUnreadable), {aFileName, reader.errorString()}));
        return false;
    }
    Take_Source(source);
    // Reached only after a successful read, so a file that fails changes neither the remembered
    // folder nor the picture and name shown.
    Write_VenuePicDir(QFileInfo(aFileName).absolutePath());
    FPanel_PicName->setText(QFileInfo(aFileName).fileName());
    return true;
}

bool TForm_Venue_Pic::Paste()
{
    const QImage source = QApplication::clipboard()->image();
    // A clipboard without an image is no error: nothing changes and no message appears.
    if (source.isNull()) return false;
    Take_Source(source);
    // A pasted image has no file name, and the previous one would no longer fit the picture.
    FPanel_PicName->clear();
    return true;
}

void TForm_Venue_Pic::Transform(int32_t aKind)
{
    if (FPicture.isNull()) return;
    // The result goes into a separate image, so the source stays intact while it is being read.
    QImage out;
    AssignGraphicTransformed(aKind, &FPicture, out);
    FPicture = out;
    Show_Picture();
}

void TForm_Venue_Pic::Convert_Grey()
{
    if (FPicture.isNull()) return;
    if (!MsgDlgConfirm(ResStr(VenueWidgetsStr::SPicGreyQuestion))) return;
    // RGB888 has no alpha channel, so any transparency in the picture is gone after this step.
    FPicture = FPicture.convertToFormat(QImage::Format_RGB888);
    BitmapToGrey(FPicture);
    Show_Picture();
}

void TForm_Venue_Pic::Clear_Picture()
{
    if (!MsgDlgConfirm(ResStr(VenueWidgetsStr::SPicClearQuestion))) return;
    // Only the dialog's copy is emptied; the item keeps its picture until Apply.
    FPicture = QImage();
    FPanel_PicName->clear();
    FLabel_OrgPicSize->clear();
    Show_Picture();
}

void TForm_Venue_Pic::Show_Picture()
{
    if (FPicture.isNull()) {
        FImage->setPixmap(QPixmap());
        return;
    }
    // Scales to the label's fixed minimum, 320 x 320, not to its current size. The preview
    // therefore needs no redraw on resizing and stays centred in a larger window.
    FImage->setPixmap(QPixmap::fromImage(FPicture).scaled(FImage->minimumSize(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation));
}

void TForm_Venue_Pic::Paint_Background()
{
    // the solid colour behind the picture; "Default" the window's own
    if (FColorEdit->HasColor()) {
        // The colour is packed with red in the lowest byte: 0x0080FF splits into 255, 128 and 0
        // and becomes rgb(255, 128, 0).
        const uint32_t c = FColorEdit->Color();
        FImage->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3)")
                                  .arg(GetRValue(c))
                                  .arg(GetGValue(c))
                                  .arg(GetBValue(c)));
    } else {
        FImage->setStyleSheet(QString());
    }
}
