#pragma once

// "Annotation": the editor of one annotation (its rich text, format and
// box) or of several at once (format and box only; where they differ the
// controls show "Ambiguous" and Apply leaves that setting of each as it
// was). Apply changes the annotations at once and the dialog stays open;
// "Close" undoes nothing. For one annotation every change of a format or
// box control is applied at once.

#include "W_ProcsWidgets.h"

#include <QTextEdit>

#include <cstdint>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QMenu;
class QSpinBox;
class QTabWidget;
class QToolBar;
class TAnnotCharSelector;
class TAnnotColorBox;
class TAnnotParamClass;
class TAnnotRadioGroup;
class TAnnotTextColorButton;
class TForm_AnnotCurves;
class TGraphAnnot;
class TWGraph_Base;

/// The rich-text editor of the dialog: draws curve links as the legend
/// lines of their curves when the graph shows legends.
class TAnnotRichEdit : public QTextEdit
{
public:
    TAnnotRichEdit(TWGraph_Base* aGraph, QWidget* aParent);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TWGraph_Base* FGraph;
};

class TForm_Annot : public TForm_HelpBase
{
public:
    TForm_Annot(TWGraph_Base* aGraph, QWidget* aParent = nullptr);
    ~TForm_Annot() override;

    /// Takes the annotations and fills the dialog; EKTSystem 287 for none.
    void Set_Param(const std::vector<TGraphAnnot*>& aAnnots);
    /// Applies the dialog to the annotations (the dialog stays open).
    void DialogButtons_ClickOk();

    // Text page
    QToolBar* ToolBar_Text;
    TAnnotRichEdit* FRichViewEdit;
    TAnnotCharSelector* CharacterSelector;
    TAnnotTextColorButton* ColorSelector;
    QMenu* PopupMenu_Editor;
    QAction* Action_RV_Bold;
    QAction* Action_RV_Italic;
    QAction* Action_RV_Underline;
    QAction* Action_RV_InsertPic;
    QAction* Action_RV_InsertCurve;
    QAction* Action_RV_NormalFont;
    QAction* Action_Edit_Undo;
    QAction* Action_Edit_Copy;
    QAction* Action_Edit_Cut;
    QAction* Action_Edit_Paste;
    QAction* Action_Edit_SelectAll;
    QAction* Action_Edit_Delete;
    // Format page
    QComboBox* Combo_FontMag;
    QCheckBox* Check_IndivFont;
    QFontComboBox* Combo_Font;
    TAnnotRadioGroup* Radio_VAlign;
    TAnnotRadioGroup* Radio_HAlign;
    // Box page
    QGroupBox* Group_Sizing;
    QCheckBox* Check_SameWidth;
    QCheckBox* Check_SameHeight;
    TAnnotRadioGroup* Radio_BkGroundColor;
    TAnnotColorBox* ColorEdit_BkGround;
    TAnnotRadioGroup* Radio_FrameColor;
    TAnnotColorBox* ColorEdit_Frame;
    QSpinBox* Spinner_LineWidth;
    TAnnotRadioGroup* Radio_FrameStyle;

    QTabWidget* PageControl;
    QLabel* Label_MultiHint;
    QDialogButtonBox* DialogButtons;

protected:
    void done(int r) override;

private:
    /// The three pages, each from its parts: the editor with its tool bar
    /// and pop-up menu; the font and the alignments; the sizing, background
    /// and frame groups.
    QWidget* Build_TextPage();
    /// The style, insert and edit actions, shared by the tool bar and the
    /// pop-up menu and held by the editor for their shortcuts.
    void Build_TextActions();
    void Build_TextToolBar(QWidget* aPage);
    void Build_EditorMenu();
    QWidget* Build_FormatPage();
    QGroupBox* Build_FontGroup(QWidget* aPage);
    QGroupBox* Build_AlignGroup(QWidget* aPage);
    QWidget* Build_BoxPage();
    void Build_SizingGroup(QWidget* aPage);
    QGroupBox* Build_BackgroundGroup(QWidget* aPage);
    QGroupBox* Build_FrameGroup(QWidget* aPage);
    /// The hint for several annotations and the dialog's buttons.
    QLayout* Build_Buttons();
    /// The buttons and the format and box controls.
    void Wire_Controls();
    void Wire_TextActions();
    /// The editor's state into the actions, and its pop-up menu.
    void Wire_Editor();

    void FillControls(const TAnnotParamClass& P);
    void MarkDifferences();
    void EnableControls();
    void Checks_Click(QObject* aSender);
    void ApplySingle();
    void ApplySeveral();
    /// The determinate settings of the controls into P.
    void ApplyControls(TAnnotParamClass& P) const;
    void ClearAmbiguous();
    void ApplySameSize();
    void FormatEditor(const TAnnotParamClass& P);
    void UpdateStyleActions();
    void UpdateEditActions();
    void ConvertStyle(int aConversion);
    void InsertSymbol(QChar aChar);
    void InsertCurveLinks();

    TWGraph_Base* FGraph;
    std::vector<TGraphAnnot*> FAnnots;
    bool FIsSingleAnnot = false;
    bool FIsInternal = false;
    bool FFrameTypeChanded = false;
    bool FSizeChanged = false;     ///< the user changed the size box
    bool FFontNameChanged = false; ///< the user chose a font
    bool FFromPopup = false;       ///< an action runs from the editor's pop-up menu
    QPoint FPopupPoint;
};

/// Installs the annotation editor as the marker graphs' annotation dialog.
void InstallAnnotDialogs();
