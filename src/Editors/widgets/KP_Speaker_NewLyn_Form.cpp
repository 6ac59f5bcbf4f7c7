/*
 * Lets the user pick the kind of system to build from a product, one button per kind.
 * Execute_NewLynDialog creates the dialog, fills it through Set_Param and runs it modally. A click
 * on a kind's button translates the button into its kind, stores that and accepts the dialog,
 * after which the kind is read back. Cancel leaves the caller's variable as it was.
 */
#include "KP_Speaker_NewLyn_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_Database.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Items.h"
#include "KP_Utils.h"
#include "Platform/SysColors.h"
#include "W_ProcsForms.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int32_t NewLynHelpContext = 5120;

} // namespace

// Creates a button for every value of TKPNewLynButtons, whatever the product allows. The captions
// come from a choice over an empty set at this point; Set_Param replaces them and hides the
// buttons that do not apply.
TForm_Speaker_NewLyn::TForm_Speaker_NewLyn(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setObjectName(QStringLiteral("Form_Speaker_NewLyn"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SCreateANewSystem));
    Set_HelpContext(NewLynHelpContext);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGroupBox(ResStr(EditorsWidgetsStr::SSelectedSpeaker), this);
    auto* topLayout = new QVBoxLayout(top);
    FFrame = new QWidget(top);
    FFrame->setObjectName(QStringLiteral("Panel_Speaker"));
    FFrame->setAutoFillBackground(true);
    auto* frameLayout = new QHBoxLayout(FFrame);
    FSeriesImage = new QLabel(FFrame);
    FSeriesImage->setObjectName(QStringLiteral("Image_Series"));
    FSpeakerName = new QLabel(ResStr(EditorsWidgetsStr::SSpeakerName), FFrame);
    FSpeakerName->setObjectName(QStringLiteral("Label_SpeakerName"));
    FSpeakerName->setAlignment(Qt::AlignCenter);
    QFont bold = FSpeakerName->font();
    bold.setBold(true);
    FSpeakerName->setFont(bold);
    FSpeakerImage = new QLabel(FFrame);
    FSpeakerImage->setObjectName(QStringLiteral("Image_Speaker"));
    frameLayout->addWidget(FSeriesImage);
    frameLayout->addWidget(FSpeakerName, 1);
    frameLayout->addWidget(FSpeakerImage);
    topLayout->addWidget(FFrame);
    layout->addWidget(top);

    auto* selection = new QWidget(this);
    selection->setObjectName(QStringLiteral("Panel_Selection"));
    auto* column = new QVBoxLayout(selection);
    // The position in this table is the numeric value of the button in TKPNewLynButtons, because
    // the loop casts the index to that type. Reordering either one alone gives the buttons the
    // wrong object names.
    static const char* const names[NewLynButtonCount] = {"Button_SingleUnit",  "Button_StackedVert",
                                                         "Button_FlownVert",   "Button_FlownHoriz",
                                                         "Button_StackedHoriz", "Button_CardioSub"};
    for (int32_t i = 0; i < NewLynButtonCount; ++i) {
        const auto button = static_cast<TKPNewLynButtons>(i);
        auto* b = new QPushButton(FChoice.Get_Caption(button), selection);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setMinimumSize(170, 34);
        // Without this a push button in a QDialog is auto-default, and Enter could choose a kind
        // of system unintentionally.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, button] { Button_Click(button); });
        FButtons[size_t(i)] = b;
        column->addWidget(b);
    }
    layout->addWidget(selection);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(box, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
    layout->addWidget(box);
}

// Can be called again on the same dialog: the choice, the captions, the visibility and the
// pictures are all set anew from the arguments.
void TForm_Speaker_NewLyn::Set_Param(TLynCreateNewSet aSet, const TKPPrototype& aSpeaker,
                                     const TKPImageList* aImageList_SpeakerSeries,
                                     const TKPImageList* aImageList_Speakers)
{
    FChoice = TKPNewLynChoice(aSet);
    for (int32_t i = 0; i < NewLynButtonCount; ++i) {
        const auto button = static_cast<TKPNewLynButtons>(i);
        FButtons[size_t(i)]->setText(FChoice.Get_Caption(button));
        FButtons[size_t(i)]->setVisible(FChoice.IsVisible(button));
    }
    // The name label gets the same palette as the frame, so its text takes the text colour that
    // belongs to the background colour.
    QPalette pal = FFrame->palette();
    pal.setColor(QPalette::Window, ColorToQColor(BackgroundColor()));
    pal.setColor(QPalette::WindowText, ColorToQColor(TextColor()));
    FFrame->setPalette(pal);
    FSpeakerName->setPalette(pal);
    FSpeakerName->setText(aSpeaker.Get_NameStr());
    // A product that is not a TKPProtoSpeaker is shown by name only. The pictures are cleared
    // first, so none remains from an earlier product.
    const auto* speaker = dynamic_cast<const TKPProtoSpeaker*>(&aSpeaker);
    FSeriesImage->clear();
    FSpeakerImage->clear();
    if (speaker != nullptr) {
        // A speaker without a series gets index -1, which fails the range test below and leaves
        // the series picture empty, as does a missing list or an index beyond its end.
        const int32_t series = speaker->FSeries != nullptr ? speaker->FSeries->FImageListIndex : -1;
        if (aImageList_SpeakerSeries != nullptr && series >= 0 && series < aImageList_SpeakerSeries->Count())
            FSeriesImage->setPixmap(QPixmap::fromImage(aImageList_SpeakerSeries->Get(series)));
        const int32_t own = speaker->FImageListIndex;
        if (aImageList_Speakers != nullptr && own >= 0 && own < aImageList_Speakers->Count())
            FSpeakerImage->setPixmap(QPixmap::fromImage(aImageList_Speakers->Get(own)));
    }
    // Hidden buttons and new pictures change the space needed, and Execute_NewLynDialog uses the
    // resulting size to centre the dialog.
    adjustSize();
}

// The kind is stored before accept() ends the modal loop, as the caller reads it right after
// exec() returns.
void TForm_Speaker_NewLyn::Button_Click(TKPNewLynButtons aButton)
{
    FLynCreateNewType = FChoice.KindOf(aButton);
    accept();
}

bool Execute_NewLynDialog(QWidget* aOwner, TLynCreateNewSet aSet, const TKPPrototype& aSpeaker,
                          const TKPImageList* aImageList_SpeakerSeries, const TKPImageList* aImageList_Speakers,
                          TLynCreateNewTypes& aChosen)
{
    TForm_Speaker_NewLyn dlg(aOwner);
    dlg.Set_Param(aSet, aSpeaker, aImageList_SpeakerSeries, aImageList_Speakers);
    if (aOwner != nullptr) dlg.move(aOwner->geometry().center() - dlg.rect().center());
    // Cancel, Escape and closing the window all end here, with aChosen untouched.
    if (dlg.exec() != QDialog::Accepted) return false;
    aChosen = dlg.Get_LynCreateNewType();
    return true;
}
