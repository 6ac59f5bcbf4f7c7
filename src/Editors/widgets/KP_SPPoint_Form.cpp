/*
 * Asks for a two-dimensional position in a small dialog and hands it back only when both
 * coordinates pass. The caller fills the fields with SetParam, may narrow the allowed place with
 * Set_Limits, runs the dialog and reads GetParam. OK goes through accept, which parses and checks
 * both texts before it touches FValue.
 */
#include "KP_SPPoint_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "KP_Common.h"
#include "W_ProcsForms.h"
#include "W_ResStr.h"
#include "W_Strings.h"
#include "WI_Ctrls.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TForm_SPPoint::TForm_SPPoint(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setObjectName(QStringLiteral("Form_SPPoint"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SSPPoint));
    setWindowFlags(windowFlags() | Qt::Tool);
    Set_HelpContext(5100);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(ResStr(EditorsWidgetsStr::SPosition), this);
    auto* form = new QFormLayout(group);
    NEd_x = new QLineEdit(group);
    NEd_x->setObjectName(QStringLiteral("NEd_x"));
    NEd_y = new QLineEdit(group);
    NEd_y->setObjectName(QStringLiteral("NEd_y"));
    auto* lx = new QLabel(ResStr(EditorsWidgetsStr::SHorizontalValue), group);
    lx->setBuddy(NEd_x);
    auto* ly = new QLabel(ResStr(EditorsWidgetsStr::SVerticalValue), group);
    ly->setBuddy(NEd_y);
    form->addRow(lx, NEd_x);
    form->addRow(ly, NEd_y);
    form->addRow(new QLabel(ResStr(EditorsWidgetsStr::SUnits) + LengthUnitName(false), group));
    layout->addWidget(group);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Button_OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TForm_SPPoint::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TForm_SPPoint::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(5100); });
    layout->addWidget(buttons);
}

void TForm_SPPoint::SetParam(const T2Vector& aValue)
{
    // FValue starts as the given position, so GetParam still returns it after a Cancel.
    FValue = aValue;
    NEd_x->setText(ZahlToStrFixed(aValue.x, 3));
    NEd_y->setText(ZahlToStrFixed(aValue.y, 3));
}

void TForm_SPPoint::Set_Limits(const TMinMaxRec& aX, const TMinMaxRec& aY)
{
    // Index 0 is x and index 1 is y, the order in which accept lists its edits. Fields already
    // filled are not checked here, only at OK.
    FLimits[0] = aX;
    FLimits[1] = aY;
}

void TForm_SPPoint::accept()
{
    // Both numbers are collected here first, so a good x with a bad y changes nothing in FValue.
    double v[2] = {0, 0};
    QLineEdit* const edits[2] = {NEd_x, NEd_y};
    for (int k = 0; k < 2; ++k) {
        // a comma is the decimal point, as in every number field
        if (StrToUnitValue(edits[k]->text(), ut_SCI, true, v[k]) != if_Value || !std::isfinite(v[k])) {
            edits[k]->setFocus();
            MsgDlgError(ResStr(WStr::SFormatErrorNumValue));
            return;
        }
        // a point far beyond the side view is a typing slip: refused with the reach
        if (v[k] < FLimits[k].min || v[k] > FLimits[k].max) {
            // The bounds themselves are allowed: with limits -5 to 30, 30 passes and 30.01 is
            // refused. The return skips the base accept, so the dialog stays open with the cursor
            // in the refused field.
            edits[k]->setFocus();
            // The same error kind serves both ends, as the message names the whole range.
            MsgDlgError(EditErrorText(if_OverflowMin, RangeToStr(FLimits[k], 2, ut_SCI, true, false)));
            return;
        }
    }
    FValue = {v[0], v[1]};
    TForm_HelpBase::accept();
}
