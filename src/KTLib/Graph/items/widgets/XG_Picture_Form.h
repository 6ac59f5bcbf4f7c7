#pragma once

// The picture window "Export as picture": a copy of a graph of the program,
// still fully editable through the graph actions, sized in the program's
// margin unit (or by dragging the graph's right and bottom edges), with the
// choice of what the picture includes, and its copy to the clipboard, its
// save to a file and its printout. One window per program run; the copy is
// independent of the graph it was taken from.

#include "W_ProcsWidgets.h"
#include "XG_Utils.h"

#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TActions_Picture;
class TDrawLegendsControl;
class TGraphStyle_Picture;
class TKTCustomEdit;
class TKTNEdit;
class TWGListbox;
class TWGraph_Base;
class TWGraph_BaseWidget;
class TWGraph_Contour;
class TWGraph_Curves;
class TWStreamer;

class TForm_Picture : public TForm_HelpBase
{
public:
    /// The window with its two graphs, its actions and its picture style
    /// "Default"; the settings of the program's ini file are read.
    explicit TForm_Picture(QWidget* aOwner = nullptr);
    /// Writes the settings into the program's ini file.
    ~TForm_Picture() override;

    /// A graph of the program is being destroyed (nil: the window starts
    /// over): the window hides and empties itself when it showed that graph.
    void Reset(TWGraph_Base* aDelGraph);
    /// Shows a copy of the graph (nil: none); the window's own graphs are
    /// not taken.
    void Show_Graph(TWGraph_Base* aGraph);

    bool Execute_CopyPicture();
    /// Asks for the file and saves the picture; a failure is shown and the
    /// file stays as it was.
    bool Execute_SavePicture();
    bool Execute_PrintPicture();
    bool Execute_SwapControls();
    /// The style choices are not settled yet: they do nothing.
    bool Execute_StylePic() { return true; }
    bool Execute_StyleGraph() { return true; }

    TGraphStyle_Picture& StyleManager_Get_StylePic() { return *FStylePic; }
    /// The window shows the picture style anew (after the style changed).
    void StyleManager_Update_Styles();

    /// The window's block (version 2): save format, folder, picture style
    /// and its name.
    void StreamWriter(TWStreamer& S);
    void StreamReader(TWStreamer& S);
    void AfterLoad() {}

    // ------------------------------------------------------------ state
    TWGraph_Base* Get_ActiveGraph() const { return FActiveGraph; }
    TWGraph_BaseWidget* Get_ActiveGraphWindow() const;
    TWGraph_Curves* Get_GraphCurves() const { return FGraph_Curves; }
    TWGraph_Contour* Get_GraphContour() const { return FGraph_Contour; }
    int64_t Get_ActiveGraph_ID() const { return FActiveGraph_ID; }
    bool Get_ControlsRightSide() const { return FControlsRightSide; }
    TSavePicFormatTypes Get_SavePicFormatType() const { return FSavePicFormatType; }
    QString Get_RecentFolder() const { return FRecentFolder; }
    QString Get_HeaderStr() const { return FHeaderStr; }
    TActions_Picture* Get_Actions() const { return FActions; }
    TDrawLegendsControl* Get_DrawLegends() const { return FDrawLegends; }
    /// Whether a drop of the drag object would be taken: a dragged graph
    /// other than the one shown.
    bool AcceptsGraphDrop(const TObject* aSource) const;

    // ------------------------------------------------------------ controls
    QScrollArea* ScrollBox;
    QWidget* Panel_Controls;
    QGroupBox* Group_Size;
    QLabel* Label_GraphWidth;
    QLabel* Label_GraphHeight;
    TKTNEdit* NEd_GraphWidth;
    TKTNEdit* NEd_GraphHeight;
    QLabel* Label_Units;
    QGroupBox* Radio_SizingMode;
    QRadioButton* Radio_GraphArea;
    QRadioButton* Radio_OuterFrame;
    QGroupBox* Group_Include;
    QCheckBox* Check_Marker;
    QCheckBox* Check_ProcWin;
    QCheckBox* Check_DrawLegends;
    QCheckBox* Check_ShowNames;
    QCheckBox* Check_OnlyLegends;
    QCheckBox* Check_ShowHeader;
    QCheckBox* Check_Projection;
    QGroupBox* Group_CopyFormat;
    QComboBox* Combo_CopyFormat;
    QComboBox* Combo_PixelFormat;
    QGroupBox* Group_Buttons;
    QPushButton* Button_CopyPic;
    QPushButton* Button_SavePic;
    QPushButton* Button_PrintPic;
    QWidget* Panel_Legends;
    TWGListbox* FListBox_Legends;

protected:
    /// Drops of dragged graphs on the graphs and the scroll box.
    bool eventFilter(QObject* aWatched, QEvent* e) override;
    /// Activation: the margin unit may have changed meanwhile.
    void changeEvent(QEvent* e) override;

private:
    void Create_Controls();
    void Create_Graphs();
    /// The graph window and its events, hidden at (0, 0) in the scroll box.
    TWGraph_BaseWidget* Setup_GraphWindow(std::unique_ptr<TWGraph_Base> aGraph);
    void Form_Activate();
    TGraphSizingModeTypes Get_SizingMode() const;
    void Setup_GraphSizing();
    /// The picture size into the active graph: CalcDir 0 both dimensions as
    /// they are, 1 the width follows from the height, 2 the height from the width.
    void Apply_GraphSize(int32_t CalcDir, bool aNewGraph);
    void GraphOuterSizing(TGraphSizingDirTypes SizingType, TWHRec NewSize);
    /// The style's size in the program's margin unit, both dimensions
    /// converted when the unit changed.
    void Take_GlobalUnit();
    void Set_ActiveGraphBounds(int32_t aWidth, int32_t aHeight);
    /// The graph-rectangle size (graph-area sizing) or the outer size.
    TWHRec Get_ResultSize() const;
    void Update_DrawLegends();
    void Update_ScrollContent();
    void Show_Settings();
    void Show_SizeInEdits(int32_t Kind, TWHRec Size);
    void Update_ControlStates();
    void Update_LegendsVisibility();
    /// The style's export settings from the controls.
    void Read_Controls(bool aWithFormats);
    void Apply_Controls(bool aWithFormats);
    void Align_Controls();

    void NEd_GraphSize_OnReturnPressed(TKTCustomEdit* Sender);
    void NEd_GraphSize_OnSpinValue(void* Sender, double Value);
    void GraphLayoutChanged();
    void GraphCaptionSet(const QString& aText);

    TActions_Picture* FActions = nullptr;
    TWGraph_Base* FActiveGraph = nullptr;
    TWGraph_Curves* FGraph_Curves = nullptr;
    TWGraph_Contour* FGraph_Contour = nullptr;
    TWGraph_BaseWidget* FGraphWin_Curves = nullptr;
    TWGraph_BaseWidget* FGraphWin_Contour = nullptr;
    QWidget* FScrollContent = nullptr;
    QHBoxLayout* FMainLayout = nullptr;
    std::unique_ptr<TGraphStyle_Picture> FStylePic;
    QString FRecentFolder;
    TSavePicFormatTypes FSavePicFormatType = spf_JPG;
    TDrawLegendsControl* FDrawLegends = nullptr;
    QString FHeaderStr;
    bool FIsInternal = false;
    bool FControlsRightSide = false;
    int64_t FActiveGraph_ID = 0;
};

/// Creates the one picture window (owned by aOwner, the main window) unless
/// it exists.
void CreatePictureWindow(QWidget* aOwner);
/// The picture window (nil before CreatePictureWindow or after it went).
TForm_Picture* PictureWindow();
/// Creates the window when needed; a minimized window is restored (true:
/// the graph shown so far stays), any other is shown (false).
bool RestoreOrShowPictureWindow();
/// The export-as-picture command of a graph: the window shows a copy of it
/// (a minimized window is only restored); failures are swallowed.
void ShowGraphInPictureForm(TWGraph_Base* aGraph);
/// The graphs' export-as-picture command shows this window (owned by
/// aOwner), and a destroyed graph leaves it.
void InstallPictureWindow(QWidget* aOwner);
