#pragma once

// The library's edits. TKTCustomEdit is a single-line edit with linked
// header and caption labels, an error pane, the "ambiguous" state of a
// field that stands for several differing values, its own copy and paste
// keys, and the information window on F3. TKTEdit is the plain text edit.
// TKTNEdit reads and shows a number with its unit and limits and spins it
// with its buttons, the arrow and page keys or the mouse wheel. What they
// compute is in WI_Ctrls.

#include "WI_Ctrls.h"

#include <QLineEdit>
#include <QPointer>

#include <QLabel>
class QToolButton;

class TKTCustomEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TKTCustomEdit(QWidget* owner = nullptr);

    // linked controls (not owned; a destroyed one is forgotten)
    void Set_HeaderLabel(QLabel* aLabel);
    QLabel* Get_HeaderLabel() const { return FHeaderLabel; }
    /// The caption label; it names this edit as its buddy.
    void Set_CaptionLabel(QLabel* aLabel);
    QLabel* Get_CaptionLabel() const { return FCaptionLabel; }
    /// A pane that shows the error text: a label, a status bar, or any
    /// widget with a text property.
    void Set_ErrMsgPanel(QWidget* aPanel);
    QWidget* Get_ErrMsgPanel() const { return FErrMsgPanel; }
    QString Get_HeaderText() const;
    void Set_HeaderText(const QString& aText);
    QString Get_CaptionText() const;
    void Set_CaptionText(const QString& aText);

    bool Get_Ambiguous() const { return FAmbiguous; }
    /// Ambiguous: the field stands for several values; its background turns pale yellow.
    void SetAmbiguous(bool aValue);
    bool Get_WasInitiallyAmbiguous() const { return FWasInitiallyAmbiguous; }
    /// Sets the text unless the edit is ambiguous, and marks it not modified.
    void SetTextAmbiguous(const QString& aText);
    /// The edit handles the copy and paste keys itself.
    void SetHasCopyPaste();
    /// The trimmed text is empty, or the edit is ambiguous.
    bool IsBlank() const;
    /// Empties the text and leaves the ambiguous state.
    void Blank();

    const QString& Get_ErrorStr() const { return FErrorStr; }
    TInputFieldTypes Get_Error() const { return FError; }
    QObject* Get_LinkObject() const { return FLinkObject; }
    void Set_LinkObject(QObject* aObject) { FLinkObject = aObject; }

    /// Called on Return instead of the normal key handling.
    std::function<void(TKTCustomEdit* Sender)> AA_OnReturnPressed;

    /// Stores the error of a read and shows it: in the error pane, or else
    /// (unless hidden) in the information window; error 0 shows nothing.
    /// Nothing happens while the edit is ambiguous (false).
    virtual bool HandleError(TInputFieldTypes aError, const QString& aInfo, bool aHideWindow);
    /// The information window, modal, next to the edit or at the screen
    /// point (x, y) when both are not -1; the error text is cleared afterwards.
    virtual void ShowPropertyForm(const QString& aMessage, int x, int y);

protected:
    virtual void Update_Margins();
    /// What the information window says about the field's format.
    virtual TKTEditKinds EditKind() const { return kte_Plain; }
    virtual TWNPropRec EditNumProp() const { return DefaultNumProp(); }
    /// The controls that are enabled, shown and hidden with the edit.
    virtual QList<QWidget*> LinkedControls() const;

    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    /// The background of the ambiguous state, or the window colour.
    void UpdateBackground();

private:
    void TextChanged();

    bool FAmbiguous = false;
    bool FWasInitiallyAmbiguous = false;
    QPointer<QLabel> FHeaderLabel;
    QPointer<QLabel> FCaptionLabel;
    QString FErrorStr;
    TInputFieldTypes FError = if_Value;
    QPointer<QWidget> FErrMsgPanel;
    QPointer<QObject> FLinkObject;
    bool FHasCopyPaste = false;

protected:
    bool FSettingText = false; ///< the text is being set by the program
};

/// The plain text edit.
class TKTEdit : public TKTCustomEdit
{
    Q_OBJECT

public:
    using TKTCustomEdit::TKTCustomEdit;
};

class TKTNEdit : public TKTCustomEdit
{
    Q_OBJECT

public:
    explicit TKTNEdit(QWidget* owner = nullptr);

    // ------------------------------------------------------------ settings
    const TWNPropRec& NumProp() const { return FNProp; }
    void Set_NumProp(const TWNPropRec& aProp) { FNProp = aProp; }
    void Set_Range(double aMin, double aMax);
    void Set_Range(const TMinMaxIntRec& aRange);
    void SetAA_MinLimit(double v) { FNProp.MM.min = v; }
    void SetAA_MaxLimit(double v) { FNProp.MM.max = v; }
    void SetAA_Decimals(int32_t n) { FNProp.Deci = n; }
    /// The quantity; the unit label shows its symbol.
    void SetAA_Units(TUnitTypes aUnit);
    void SetAA_BlankAsZero(bool b) { FNProp.BlankAsZero = b; }
    void SetAA_Spin(TSpinTypes t) { FNProp.SpinType = t; }
    void SetAA_SpinLinStep(double h);
    void SetAA_SpinLogMin(double v) { FNProp.SpinLogMin = v; }
    void SetAA_UnitLabel(QLabel* aLabel);
    void SetAA_Show_Buttons(bool aShow);
    bool Get_Show_Buttons() const { return FButtonShow; }
    void SetAA_ButtonWidth(int w);
    /// Typing allowed; otherwise the value only spins.
    void SetAA_EditorEnabled(bool b);
    bool Get_EditorEnabled() const { return FEditorEnabled; }
    void SetAA_IsInteger(bool b) { FIsInteger = b; }
    bool Get_IsInteger() const { return FIsInteger; }
    bool Get_UseIECLog() const { return FUseIECLog; }
    void Set_UseIECLog(bool b) { FUseIECLog = b; }
    /// The colour of the flat spin buttons (a colour value, 0x00BBGGRR or a
    /// system colour); the button face at creation.
    void Set_FlatButtonColor(uint32_t aColor);
    uint32_t Get_FlatButtonColor() const { return FFlatButtonColor; }
    QToolButton* UpRightButton() const { return FUpButton; }
    QToolButton* DownLeftButton() const { return FDownButton; }
    /// The field takes page margins in the program's margin unit: at most
    /// 1000 mm, spinning by 0.1 in inches and by 1 otherwise.
    void Setup_MarginUnits();
    /// Takes the maximum and the linear step of the other edit.
    void Assign_MarginUnits(const TKTNEdit& aOther);

    // ------------------------------------------------------------ values
    /// Shows the value (also outside the limits); false when it lies
    /// outside them. An ambiguous edit is left as it is (true).
    bool SetNumber(double aValue);
    /// Reads a real field; errors go to HandleError. Raises EKTSystem 1317
    /// on an integer field.
    bool GetNumber(double& aValue, bool aHideWindow);
    /// Reads an integer field; raises EKTSystem 1330 on a real field.
    bool GetNumber(int32_t& aValue, bool aHideWindow);
    /// True when ambiguous, else whether the field reads.
    bool CanClose(bool aHideWindow);
    const QString& Get_UndoStr() const { return FUndoStr; }

    /// After a spin, with the new value.
    TOnSpinValueEvent AA_OnSpinValue;
    /// After a change of the text: by spinning or not.
    TNotifyBooleanEvent AA_OnChangeEx;

    virtual void SpinUp();
    virtual void SpinDown();
    virtual bool IsValidChar(QChar c);

protected:
    TKTEditKinds EditKind() const override { return FIsInteger ? kte_Integer : kte_Real; }
    TWNPropRec EditNumProp() const override { return FNProp; }
    QList<QWidget*> LinkedControls() const override;
    void Update_Margins() override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void SpinTheValue(int aDirection, bool aBigStep, bool aCallEvents);
    void LayoutButtons();
    void NumberTextChanged();

    TWNPropRec FNProp;
    QPointer<QLabel> FUnitLabel;
    bool FModifiedBySpin = false;
    bool FUseIECLog = false;
    QString FUndoStr;
    bool FEditorEnabled = true;
    bool FIsInteger = false;
    QToolButton* FUpButton = nullptr;
    QToolButton* FDownButton = nullptr;
    int FButtonWidth = 17;
    bool FButtonShow = true;
    uint32_t FFlatButtonColor;
};

/// When the character starts a number (digit, sign, point, "=") and the
/// control is one of the library's edits: its text becomes the character
/// with the caret behind it, and the result is true.
bool StartEditWithNumberKey(QChar c, QWidget* aControl);

/// Shows a text in an error pane: a label, a status bar, or any widget with
/// a text property (nothing without a pane).
void SetPanelText(QWidget* aPanel, const QString& aText);
