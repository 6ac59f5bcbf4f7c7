/*
 * Asks where the speaker list should go and how the positions are turned and shifted, then builds
 * the list as text and delivers it. Export_SpeakerLayout drives the whole run: it fills the dialog
 * from the caller's record, reads it back after OK, and sends the text to the clipboard or through
 * the save dialog to a file. The record belongs to the caller and is changed in place, so the next
 * export starts from the last accepted choices.
 */
#include "Roomcast_Export_Form.h"

#include "Roomcast_Export.h"
#include "Roomcast_Filer.h"
#include "Roomcast_ResStr.h"

#include "KP_Common.h"
#include "Platform/Exception.h"
#include "Platform/Stream.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"
#include "WI_Dialogs.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Roomcast {

namespace {

// The limits and decimals are enforced by the edit itself; accept and Get_Param rely on it and
// check no ranges of their own.
TKTNEdit* RoomcastExportEdit(QWidget* parent, double aMin, double aMax, int aDeci, double aStep, QLabel* aUnit)
{
    auto* e = new TKTNEdit(parent);
    e->SetAA_MinLimit(aMin);
    e->SetAA_MaxLimit(aMax);
    e->SetAA_Decimals(aDeci);
    e->SetAA_BlankAsZero(true);
    e->SetAA_SpinLinStep(aStep);
    e->setAlignment(Qt::AlignCenter);
    if (aUnit) e->SetAA_UnitLabel(aUnit);
    return e;
}

} // namespace

TForm_Export_Speaker::TForm_Export_Speaker(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(RoomcastStr::SExportCaption));
    Set_HelpContext(5170);
    auto* layout = new QVBoxLayout(this);
    auto* output = new QGroupBox(ResStr(RoomcastStr::SExportOutput), this);
    auto* ol = new QHBoxLayout(output);
    // Both buttons share one parent, which makes them exclusive in Qt. Index 0 is the file and 1
    // the clipboard, the order Set_Param and Get_Param count on.
    FOutput[0] = new QRadioButton(ResStr(RoomcastStr::SExportToFile), output);
    FOutput[1] = new QRadioButton(ResStr(RoomcastStr::SExportToClipboard), output);
    ol->addWidget(FOutput[0]);
    ol->addWidget(FOutput[1]);
    layout->addWidget(output);

    auto* rot = new QGroupBox(ResStr(RoomcastStr::SExportRotate), this);
    auto* rl = new QHBoxLayout(rot);
    auto* deg = new QLabel(ResStr(RoomcastStr::SExportDegree), rot);
    FRot = RoomcastExportEdit(rot, -360, 360, 1, 1, nullptr);
    auto* b = new QLabel(ResStr(RoomcastStr::SExportRotateAngle), rot);
    b->setBuddy(FRot);
    rl->addWidget(b);
    rl->addWidget(FRot);
    rl->addWidget(deg);
    layout->addWidget(rot);

    auto* shift = new QGroupBox(ResStr(RoomcastStr::SExportShift), this);
    auto* sl = new QGridLayout(shift);
    for (int i = 0; i < 3; ++i) {
        FShift[i] = RoomcastExportEdit(shift, -10000, 10000, 2, 0.1, nullptr);
        auto* l = new QLabel(ResStr(RoomcastStr::SExportShiftAxes[i]), shift);
        l->setBuddy(FShift[i]);
        sl->addWidget(l, 0, i);
        sl->addWidget(FShift[i], 1, i);
    }
    sl->addWidget(new QLabel(LengthUnitName(false), shift), 1, 3);
    layout->addWidget(shift);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    // OK goes to the overridden accept, which can refuse to close; Cancel goes straight to
    // QDialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &TForm_Export_Speaker::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
    layout->addWidget(buttons);
    // Ties the dialog to its layout's size, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm_Export_Speaker::Set_Param(const TRoomcastExportSpeakerRec& r)
{
    // Any output type other than the clipboard selects the file button.
    FOutput[r.OutputType == dst_Clipboard ? 1 : 0]->setChecked(true);
    FRot->SetNumber(r.Rot);
    FShift[0]->SetNumber(r.Origin.x);
    FShift[1]->SetNumber(r.Origin.y);
    FShift[2]->SetNumber(r.Origin.z);
}

void TForm_Export_Speaker::Get_Param(TRoomcastExportSpeakerRec& r) const
{
    r.OutputType = FOutput[1]->isChecked() ? dst_Clipboard : dst_File;
    double v = 0;
    // A field whose number can't be read leaves the record's earlier value in place.
    if (FRot->GetNumber(v, true)) r.Rot = v;
    double* o[3] = {&r.Origin.x, &r.Origin.y, &r.Origin.z};
    for (int i = 0; i < 3; ++i)
        if (FShift[i]->GetNumber(v, true)) *o[i] = v;
}

void TForm_Export_Speaker::accept()
{
    // The first edit that refuses keeps the dialog open, so Get_Param runs only after all four
    // have agreed.
    if (!FRot->CanClose(false)) return;
    for (TKTNEdit* e : FShift)
        if (!e->CanClose(false)) return;
    QDialog::accept();
}

void SaveTextFile(const QString& aFileName, const QString& aText)
{
    try {
        SaveBytesToFile(aFileName, aText.toUtf8());
    } catch (const EStreamError& e) {
        // The writer's error is raised again as a plain Exception that names the file and keeps
        // the reason on a second line.
        throw Exception(ResStr(RoomcastStr::SUnableToSave) + aFileName + QStringLiteral("\r\n") + e.Message());
    }
}

bool SaveTextListDialog(QWidget* /*aOwner*/, const QString& aText)
{
    TWIFileDialogRequest r;
    r.Save = true;
    r.Filter = ResStr(RoomcastStr::STextFilter);
    r.DefaultExt = ResStr(RoomcastStr::STextExt);
    r.InitialDir = Get_RoomcastSpeakerDir();
    if (!ExecuteWIFileDialog(r)) return false;
    SaveTextFile(r.FileName, aText);
    // Reached only when the save succeeded, since SaveTextFile throws otherwise; a cancelled or
    // failed save leaves the remembered folder alone.
    Write_RoomcastSpeakerDir(QFileInfo(r.FileName).absolutePath());
    return true;
}

void Export_SpeakerLayout(QWidget* aOwner, const TRoomcastDrawElements& aElements, TRoomcastExportSpeakerRec& aRec)
{
    if (aElements.empty()) return;
    TForm_Export_Speaker form(aOwner);
    form.Set_Param(aRec);
    if (form.exec() != QDialog::Accepted) return;
    // From here the caller's record holds the new choices, even if the save dialog that follows is
    // cancelled.
    form.Get_Param(aRec);
    aRec.BreakStyle = tlbs_CRLF;
    QStringList list;
    ExportSpeakerList(aRec.Origin, aRec.Rot, aElements, list);
    const QString text = RoomcastListText(list, aRec.BreakStyle);
    if (aRec.OutputType == dst_File)
        SaveTextListDialog(aOwner, text);
    else if (aRec.OutputType == dst_Clipboard)
        QGuiApplication::clipboard()->setText(text);
}

} // namespace Roomcast
