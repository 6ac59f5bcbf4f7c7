/*
 * Implements a line edit tied to labels, an error pane and an ambiguous state, and a numeric edit
 * on top of it that parses, formats and spins its text. Reading a number interprets the text and
 * passes the outcome to HandleError, which stores it and picks the pane or the modal window.
 * Spinning computes a new value and writes it through SetNumber. Two flags, FSettingText and
 * FModifiedBySpin, are raised around such writes so that the textChanged handlers can tell them
 * from typing. Keys go to the numeric edit first, then to the custom edit, then to QLineEdit.
 */
#include "WI_CtrlsWidgets.h"

#include "Platform/SysColors.h"
#include "W_ProcsCanvas.h"
#include "W_ProcsWidgets.h"
#include "W_Strings.h"
#include "WI_ResStr.h"
#include "XI_EditPropForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

void SetPanelText(QWidget* aPanel, const QString& aText)
{
    // The specific types are tried first. Another widget gets the text as a property, which shows
    // only if its class declares one of that name; a null pane does nothing.
    if (auto* l = qobject_cast<QLabel*>(aPanel))
        l->setText(aText);
    else if (auto* s = qobject_cast<QStatusBar*>(aPanel))
        s->showMessage(aText);
    else if (aPanel)
        aPanel->setProperty("text", aText);
}

namespace {

bool CtrlHeld(Qt::KeyboardModifiers m) { return m & Qt::ControlModifier; }

} // namespace

// ================================================================ TKTCustomEdit

TKTCustomEdit::TKTCustomEdit(QWidget* owner) : QLineEdit(owner)
{
    resize(120, sizeHint().height());
    setFrame(true);
    // During construction this reaches the base version, not an override, so a derived class with
    // other margins must call its own again.
    Update_Margins();
    connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

void TKTCustomEdit::Update_Margins() { setTextMargins(2, 0, 2, 0); }

void TKTCustomEdit::Set_HeaderLabel(QLabel* aLabel) { FHeaderLabel = aLabel; }

void TKTCustomEdit::Set_CaptionLabel(QLabel* aLabel)
{
    FCaptionLabel = aLabel;
    if (aLabel) aLabel->setBuddy(this);
}

void TKTCustomEdit::Set_ErrMsgPanel(QWidget* aPanel) { FErrMsgPanel = aPanel; }

QString TKTCustomEdit::Get_HeaderText() const { return FHeaderLabel ? FHeaderLabel->text() : QString(); }

void TKTCustomEdit::Set_HeaderText(const QString& aText)
{
    if (FHeaderLabel) FHeaderLabel->setText(aText);
}

QString TKTCustomEdit::Get_CaptionText() const { return FCaptionLabel ? FCaptionLabel->text() : QString(); }

void TKTCustomEdit::Set_CaptionText(const QString& aText)
{
    if (FCaptionLabel) FCaptionLabel->setText(aText);
}

void TKTCustomEdit::SetAmbiguous(bool aValue)
{
    FAmbiguous = aValue;
    // This is set here and not taken back when the state ends, which is what lets F4 return to it
    // later.
    if (aValue) FWasInitiallyAmbiguous = true;
    UpdateBackground();
}

void TKTCustomEdit::UpdateBackground()
{
    QPalette pal = palette();
    // The normal colour comes from the application's palette, because the edit's own may still
    // hold the ambiguous colour.
    pal.setColor(QPalette::Base, FAmbiguous ? ColorToQColor(AmbiguousColor())
                                            : QApplication::palette(this).color(QPalette::Base));
    setPalette(pal);
}

void TKTCustomEdit::SetTextAmbiguous(const QString& aText)
{
    if (FAmbiguous) return;
    // textChanged is emitted inside setText, so the flag must be up before the call and down right
    // after it.
    FSettingText = true;
    setText(aText);
    FSettingText = false;
    setModified(false);
}

void TKTCustomEdit::SetHasCopyPaste() { FHasCopyPaste = true; }

bool TKTCustomEdit::IsBlank() const { return FAmbiguous || text().trimmed().isEmpty(); }

void TKTCustomEdit::Blank()
{
    clear();
    // Clearing text normally ends the ambiguous state through TextChanged, but an edit that is
    // already empty emits no signal, so the state is ended here as well.
    if (FAmbiguous) SetAmbiguous(false);
}

void TKTCustomEdit::TextChanged()
{
    if (!FSettingText) setModified(true);
    // This does not look at FSettingText: a changed text ends the ambiguous state whether the user
    // or the program changed it.
    if (FAmbiguous) SetAmbiguous(false);
}

bool TKTCustomEdit::HandleError(TInputFieldTypes aError, const QString& aInfo, bool aHideWindow)
{
    if (FAmbiguous) return false;
    // Error and text are stored before the early return, so a call with if_Value replaces those of
    // the previous read.
    FError = aError;
    FErrorStr = EditErrorText(aError, aInfo);
    if (aError == if_Value) return true;
    // A pane gets its text even with aHideWindow, which then only keeps the focus from moving.
    // Without a pane, aHideWindow suppresses the window too, and the error is merely stored. An
    // edit that is not visible never opens the window.
    if (FErrMsgPanel) {
        SetPanelText(FErrMsgPanel, FErrorStr);
        if (!aHideWindow && isVisible() && isEnabled()) setFocus();
    } else if (!aHideWindow && isVisible()) {
        setFocus();
        ShowPropertyForm(QString(), -1, -1);
    }
    return true;
}

void TKTCustomEdit::ShowPropertyForm(const QString& aMessage, int x, int y)
{
    const QStringList lines = EditPropertyLines(EditPropertyTitle(Get_HeaderText(), Get_CaptionText()),
                                                EditPropertyMessage(aMessage, FErrorStr, FWasInitiallyAmbiguous),
                                                toolTip(), EditKind(), EditNumProp());
    TForm_EditProp form(window());
    form.Set_Lines(lines);
    // One coordinate of -1 is enough to place the window beside the edit: (-1, 50) does not count
    // as a point.
    if (x != -1 && y != -1)
        PlaceFormOnWorkArea(QPoint(x, y), &form, true);
    else
        PlaceFormNearControl(this, &form, 0);
    form.exec();
    // Only the text is dropped once the window closes; FError keeps the last code.
    FErrorStr.clear();
}

QList<QWidget*> TKTCustomEdit::LinkedControls() const
{
    QList<QWidget*> l;
    if (FHeaderLabel) l << FHeaderLabel;
    if (FCaptionLabel) l << FCaptionLabel;
    return l;
}

void TKTCustomEdit::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    const int k = e->key();
    // These keys are taken before all others. On a read-only edit paste and cut are still accepted
    // as handled but change nothing.
    if (FHasCopyPaste) {
        if ((k == Qt::Key_Insert && CtrlHeld(m)) || (k == Qt::Key_C && CtrlHeld(m))) {
            copy();
            e->accept();
            return;
        }
        // Insert with Ctrl was caught as copy above, so plain Insert and Shift+Insert arrive here
        // and paste.
        if ((k == Qt::Key_Insert && !CtrlHeld(m)) || (k == Qt::Key_V && CtrlHeld(m))) {
            if (!isReadOnly()) paste();
            e->accept();
            return;
        }
        if (k == Qt::Key_X && CtrlHeld(m)) {
            if (!isReadOnly()) cut();
            e->accept();
            return;
        }
        if (k == Qt::Key_Z && CtrlHeld(m)) {
            undo();
            e->accept();
            return;
        }
    }
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && AA_OnReturnPressed) {
        AA_OnReturnPressed(this);
        e->accept();
        return;
    }
    if (k == Qt::Key_F3) {
        // Queued, so the modal window opens after this key event has finished instead of inside
        // it. If the edit is destroyed first, Qt drops the call.
        QMetaObject::invokeMethod(this, [this] { ShowPropertyForm(QString(), -1, -1); }, Qt::QueuedConnection);
        e->accept();
        return;
    }
    if (k == Qt::Key_F4) {
        // Toggles the state only; the text stays. After typing has ended the ambiguous state, F4
        // brings it back, and an edit that never was ambiguous ignores the key.
        if (FWasInitiallyAmbiguous) SetAmbiguous(!FAmbiguous);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TKTCustomEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        for (QWidget* w : LinkedControls()) w->setEnabled(isEnabled());
}

void TKTCustomEdit::showEvent(QShowEvent* e)
{
    QLineEdit::showEvent(e);
    // Only labels carrying the mark set in hideEvent return. A label the program hid on its own
    // stays hidden.
    for (QWidget* w : LinkedControls())
        if (w->isHidden() && w->property("HiddenWithEdit").toBool()) {
            w->setProperty("HiddenWithEdit", false);
            w->show();
        }
}

void TKTCustomEdit::hideEvent(QHideEvent* e)
{
    QLineEdit::hideEvent(e);
    if (!isHidden()) return; // the window went, not the edit
    for (QWidget* w : LinkedControls())
        if (!w->isHidden()) {
            w->setProperty("HiddenWithEdit", true);
            w->hide();
        }
}

// ================================================================ TKTNEdit

TKTNEdit::TKTNEdit(QWidget* owner)
    : TKTCustomEdit(owner), FNProp(DefaultNumProp()), FFlatButtonColor(SystemColor(SysColorBtnFace))
{
    auto makeButton = [this](Qt::ArrowType arrow) {
        auto* b = new QToolButton(this);
        b->setArrowType(arrow);
        b->setAutoRaise(true);
        // Clicking a spin button leaves the keyboard focus where it is.
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::ArrowCursor);
        // Holding the button down repeats clicked, so the value keeps spinning.
        b->setAutoRepeat(true);
        b->setIconSize(QSize(7, 7));
        b->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
        return b;
    };
    FUpButton = makeButton(Qt::UpArrow);
    FDownButton = makeButton(Qt::DownArrow);
    connect(FUpButton, &QToolButton::clicked, this, [this] { SpinUp(); });
    connect(FDownButton, &QToolButton::clicked, this, [this] { SpinDown(); });
    // Qt runs slots in the order of connection, so the base class has already ended the ambiguous
    // state when AA_OnChangeEx is called.
    connect(this, &QLineEdit::textChanged, this, [this] { NumberTextChanged(); });
    Update_Margins();
    LayoutButtons();
}

void TKTNEdit::Set_FlatButtonColor(uint32_t aColor)
{
    FFlatButtonColor = aColor;
    for (QToolButton* b : {FUpButton, FDownButton}) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, ColorToQColor(aColor));
        b->setPalette(pal);
    }
}

void TKTNEdit::Set_Range(double aMin, double aMax) { FNProp.MM = {aMin, aMax}; }

void TKTNEdit::Set_Range(const TMinMaxIntRec& aRange) { FNProp.MM = {double(aRange.min), double(aRange.max)}; }

void TKTNEdit::SetAA_Units(TUnitTypes aUnit)
{
    FNProp.UnitType = aUnit;
    if (FUnitLabel) FUnitLabel->setText(UnitBracketStr(aUnit, false, ubt_NoBracket, false));
}

// The sign is dropped because the spin direction is passed separately; -0.5 is stored as 0.5.
void TKTNEdit::SetAA_SpinLinStep(double h) { FNProp.SpinLinStep = std::fabs(h); }

void TKTNEdit::SetAA_UnitLabel(QLabel* aLabel)
{
    FUnitLabel = aLabel;
    // Setting the current unit again writes its symbol into the new label.
    SetAA_Units(FNProp.UnitType);
}

void TKTNEdit::SetAA_Show_Buttons(bool aShow)
{
    FButtonShow = aShow;
    Update_Margins();
    LayoutButtons();
}

void TKTNEdit::SetAA_ButtonWidth(int w)
{
    FButtonWidth = std::max(0, w);
    Update_Margins();
    LayoutButtons();
}

void TKTNEdit::SetAA_EditorEnabled(bool b)
{
    FEditorEnabled = b;
    setReadOnly(!b); // no typing, pasting or cutting; spinning goes on
}

void TKTNEdit::Setup_MarginUnits()
{
    // Only the upper limit is replaced; the lower one stays as it was set before.
    FNProp.MM.max = ConvertMarginUnits(mu_Millimeter, GlobalMarginUnit, 1000);
    FNProp.SpinLinStep = GlobalMarginUnit == mu_Inch ? 0.1 : 1;
}

void TKTNEdit::Assign_MarginUnits(const TKTNEdit& aOther)
{
    FNProp.MM.max = aOther.FNProp.MM.max;
    FNProp.SpinLinStep = aOther.FNProp.SpinLinStep;
}

// The text is written even when the value is out of range; the result only reports it. A write by
// the program that changes the text also calls AA_OnChangeEx with false, since that path checks
// the spin flag alone.
bool TKTNEdit::SetNumber(double aValue)
{
    if (Get_Ambiguous()) return true;
    HandleError(if_Value, QString(), true); // clears the error text
    FUndoStr = text();
    // Where blank stands for zero, 0 passes even outside the limits, for example with a range of 5
    // to 10.
    const bool blankZero = FNProp.BlankAsZero && aValue == 0;
    const bool inRange = blankZero || IsInRange(aValue, FNProp.MM);
    FSettingText = true;
    setText(NumberToEditText(aValue, FNProp, FIsInteger));
    FSettingText = false;
    setModified(false);
    return inRange;
}

bool TKTNEdit::GetNumber(double& aValue, bool aHideWindow)
{
    if (FIsInteger) throw EKTSystem(1317);
    // The true result leaves aValue untouched here, so a caller that needs a number must check
    // Get_Ambiguous. A failed read leaves it untouched too.
    if (Get_Ambiguous()) return true;
    double v = 0;
    const TInputFieldTypes e = InterpretRealNumber(text(), FNProp, v);
    const QString info = e == if_OverflowMin || e == if_OverflowMax
                             ? RangeToStr(FNProp.MM, FNProp.Deci, FNProp.UnitType, true, false)
                             : QString();
    // Called on success as well, to replace the error of an earlier read.
    HandleError(e, info, aHideWindow);
    if (e != if_Value) return false;
    aValue = v;
    return true;
}

bool TKTNEdit::GetNumber(int32_t& aValue, bool aHideWindow)
{
    if (!FIsInteger) throw EKTSystem(1330);
    if (Get_Ambiguous()) return true;
    int32_t v = 0;
    const TInputFieldTypes e = InterpretIntegerNumber(text(), FNProp, v);
    // Takes the second of the information lines as the range text; value(1) yields an empty string
    // if there is none.
    const QString info = e == if_OverflowMin || e == if_OverflowMax
                             ? EditPropertyLines(QString(), QString(), QString(), kte_Integer, FNProp).value(1)
                             : QString();
    HandleError(e, info, aHideWindow);
    if (e != if_Value) return false;
    aValue = v;
    return true;
}

bool TKTNEdit::CanClose(bool aHideWindow)
{
    if (Get_Ambiguous()) return true;
    // The overload must match the field's kind, as the other one throws.
    if (FIsInteger) {
        int32_t n = 0;
        return GetNumber(n, aHideWindow);
    }
    double v = 0;
    return GetNumber(v, aHideWindow);
}

void TKTNEdit::SpinTheValue(int aDirection, bool aBigStep, bool aCallEvents)
{
    if (Get_Ambiguous()) return;
    try {
        double v = 0;
        const bool ok = FIsInteger ? SpinIntegerNumber(text(), FNProp, aDirection, aBigStep, v)
                                   : SpinRealNumber(text(), FNProp, aDirection, aBigStep, v);
        if (!ok) return;
        // SetNumber changes the text at once, so the flag has to be up before it; otherwise the
        // spin would also be reported as a typed change.
        FModifiedBySpin = true; // the text change below comes from the spin
        SetNumber(v);
        FModifiedBySpin = false;
        // SetNumber has just marked the edit unmodified, so this must come after it.
        setModified(true);
        // A value outside the limits is shown but not announced to the handlers.
        if (aCallEvents && IsInRange(v, FNProp.MM)) {
            if (AA_OnSpinValue) AA_OnSpinValue(this, v);
            if (AA_OnChangeEx) AA_OnChangeEx(this, true);
        }
    } catch (const Exception&) {
        FModifiedBySpin = false; // a spin that fails ends silently
    }
}

void TKTNEdit::SpinUp() { SpinTheValue(+1, IsCtrlDown(), true); }

void TKTNEdit::SpinDown() { SpinTheValue(-1, IsCtrlDown(), true); }

bool TKTNEdit::IsValidChar(QChar c) { return IsValidNumberChar(c, FNProp.UnitType, FIsInteger); }

void TKTNEdit::NumberTextChanged()
{
    if (!FModifiedBySpin && AA_OnChangeEx) AA_OnChangeEx(this, false);
}

QList<QWidget*> TKTNEdit::LinkedControls() const
{
    QList<QWidget*> l = TKTCustomEdit::LinkedControls();
    if (FUnitLabel) l << FUnitLabel;
    return l;
}

void TKTNEdit::Update_Margins()
{
    // The side with the buttons gets their width plus 2 pixels, 19 at the default width of 17, so
    // the text does not run under them.
    const int b = FButtonShow ? FButtonWidth + 2 : 2;
    if (layoutDirection() == Qt::RightToLeft)
        setTextMargins(b, 0, 2, 0);
    else
        setTextMargins(2, 0, b, 0);
}

void TKTNEdit::LayoutButtons()
{
    if (!FUpButton) return;
    FUpButton->setVisible(FButtonShow);
    FDownButton->setVisible(FButtonShow);
    const int frame = 2;
    const int h = std::max(2, height() - 2 * frame);
    // Narrow edits shrink the buttons, down to a width of 0.
    const int w = std::min(FButtonWidth, std::max(0, width() - 2 * frame));
    const int x = layoutDirection() == Qt::RightToLeft ? frame : width() - frame - w;
    FUpButton->setGeometry(x, frame, w, h / 2);
    // The lower button takes the odd pixel: at a height of 23, h is 19 and the buttons are 9 and
    // 10 high.
    FDownButton->setGeometry(x, frame + h / 2, w, h - h / 2);
}

void TKTNEdit::resizeEvent(QResizeEvent* e)
{
    TKTCustomEdit::resizeEvent(e);
    LayoutButtons();
}

void TKTNEdit::changeEvent(QEvent* e)
{
    TKTCustomEdit::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange) {
        Update_Margins();
        LayoutButtons();
    }
}

void TKTNEdit::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = CtrlHeld(e->modifiers());
    // With the buttons hidden these keys do not spin and continue below as ordinary keys.
    if (FButtonShow) {
        switch (e->key()) {
        case Qt::Key_PageUp: SpinTheValue(+1, true, true); e->accept(); return;
        case Qt::Key_PageDown: SpinTheValue(-1, true, true); e->accept(); return;
        case Qt::Key_Up: SpinTheValue(+1, ctrl, true); e->accept(); return;
        case Qt::Key_Down: SpinTheValue(-1, ctrl, true); e->accept(); return;
        default: break;
        }
    }
    const QString t = e->text();
    // Only a single printable character without Ctrl is tested. Backspace, with a code below 32,
    // and the shortcuts pass on to the base class, as does everything on a read-only edit.
    if (!ctrl && t.size() == 1 && t.at(0).unicode() >= 32 && !isReadOnly() && !IsValidChar(t.at(0))) {
        if (CapsLockLikelyOn(t.at(0), e->modifiers() & Qt::ShiftModifier))
            MsgDlgError(ResStr(WIStr::SSwitchOffCapsLock));
        else
            QApplication::beep();
        e->accept();
        return;
    }
    TKTCustomEdit::keyPressEvent(e);
}

void TKTNEdit::wheelEvent(QWheelEvent* e)
{
    const int d = e->angleDelta().y();
    if (d == 0) {
        TKTCustomEdit::wheelEvent(e);
        return;
    }
    // Only the sign of the rotation counts: each event makes one step, a big one with Ctrl,
    // however far the wheel turned.
    SpinTheValue(d > 0 ? +1 : -1, CtrlHeld(e->modifiers()), true);
    e->accept();
}

bool StartEditWithNumberKey(QChar c, QWidget* aControl)
{
    auto* edit = qobject_cast<TKTCustomEdit*>(aControl);
    // A null or foreign control fails the cast and gives false with nothing changed. Otherwise the
    // old text is replaced: typing 7 over 120 leaves 7, and that change ends an ambiguous state.
    if (!edit || !IsNumberStartChar(c)) return false;
    edit->setText(QString(c));
    edit->setCursorPosition(1);
    return true;
}
