#pragma once

// The window of the 3D view: the OpenGL view beside the level legend of the
// venue maps (a caption, the colour bar with its ticks, the map's
// parameters). It takes the results of a map calculation, chooses the
// context menu of a right click in the view, streams itself into the
// project, and exports the view with its legend as a picture file, a
// clipboard picture or a bitmap for printing. The main window shows one as
// its 3D view; a speaker editor embeds one as a preview (a dialog's view,
// without legend, posting nothing). GUI thread only.

#include "KP_DrawGLWidgets.h"
#include "XG_Contour_LevelLegend.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class TForm_DrawGL;
class TWStreamer;

/// The colour bar of the level legend, painted from the window's legend.
class TKPLevelLegendPanel : public QWidget
{
public:
    TKPLevelLegendPanel(TContourLevelLegend& aLegend, QWidget* aParent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TForm_DrawGL* Form() const;

    TContourLevelLegend& FLegend;
};

/// Asks how a picture is to be saved; false when cancelled.
using TKPSaveAsPictureDialogFunc = std::function<bool(TKPSaveAsPicRec&)>;
/// The dialog SaveToFile asks through: the "Save as Picture" dialog
/// (SaveAsPictureDialog) unless another is set; an empty one sets it back.
void SetSaveAsPictureDialog(TKPSaveAsPictureDialogFunc aFunc);

class TForm_DrawGL : public QWidget
{
public:
    explicit TForm_DrawGL(QWidget* aOwner, bool aIsDialog);
    ~TForm_DrawGL() override;

    TKPDrawGLControlWidget* Get_DrawGLControl() const { return FDrawGLControl; }
    TKPDrawGLControl& Get_View() const { return FDrawGLControl->Get_View(); }
    TContourLevelLegend& Get_LevelLegend() const { return *FLevelLegend; }
    QLabel* Get_Label_LevelLegend() const { return Label_LevelLegend; }
    QLabel* Get_Label_ContourParams() const { return Label_ContourParams; }
    QWidget* Get_Panel_LevelLegend() const { return Panel_LevelLegend; }
    QWidget* Get_Panel_LevelLegend_Outer() const { return Panel_LevelLegend_Outer; }

    TKPDrawViewTypes Get_DrawViewType() const { return Get_View().Get_DrawViewType(); }
    void Set_DrawViewType(TKPDrawViewTypes aType) { Get_View().Set_DrawViewType(aType); }
    TKPShowSet Get_ShowSet() const { return Get_View().Get_ShowSet(); }
    /// A new frame unless the window is updating itself; then the legend is checked.
    void Set_ShowSet(TKPShowSet aValue);

    /// The menus of a right click: on empty space, on a system, on a venue plane (not owned).
    void Set_PopupMenus(QMenu* aPopupMenu_Speakers, QMenu* aPopupMenu_Venue, QMenu* aPopupMenu_DrawGL);
    /// The menu a right click in the view chose last (nil: none).
    QMenu* Get_LastPopupMenu() const { return FLastPopupMenu; }

    void Setup_DrawElements(const TList* aDrawElements);
    void Draw(bool aUpdateLabel);
    void Set_Color(const QColor& aColor, const QColor& aTextColor);
    void NewProject();
    void AfterLoadProject();
    void LevelLegend_Clear();
    /// No map is shown: the colour bar, its levels and range and both
    /// captions are emptied (a picture saved then carries no legend).
    void LevelLegend_ClearAll();
    /// The result of a map calculation: its range and levels, the legend
    /// rebuilt and the maps shown.
    void ContourCalc_Ready(const TGraphRangeRec& aRE, const TContourLevelsRec& aContourLevels);
    void ContourCalc_SetLabels(const TKPContourParamRec& aContourParam);
    /// The captions of a sub-array map: the band 0 .. 6 (31.5 .. 125 Hz) or broadband.
    void ContourCalc_SetLabels_Subs(int32_t aFrequType, bool aIsBroadBand);

    void Select_Element(TKPDrawElement* aElement) { Get_View().Select_Element(aElement); }
    void Remove_Element(TKPDrawElement* aElement) { Get_View().Remove_Element(aElement); }
    void Update_LabelStrs() { Get_View().Update_LabelStrs(); }
    void Set_DrawView(const TKPDrawViewRec& aRec) { Get_View().Set_DrawView(aRec); }
    TKPDrawViewRec Get_DrawView() const { return Get_View().Get_DrawView(); }
    TKPDrawGL_VenueItemVertex* Get_Sel_DrawGL_VenueItemVertex() const
    {
        return FDrawGLControl->Get_Sel_DrawGL_VenueItemVertex();
    }
    void External_MouseMove_MoveModes(QPoint aScreenMousePos)
    {
        FDrawGLControl->External_MouseMove_MoveModes(aScreenMousePos);
    }
    void Set_MaxDimFactor(double aValue) { Get_View().Set_MaxDimFactor(aValue); }
    /// The view type of the preset, and the focus to the view.
    void Set_VenueViewType(TKPVenueViewTypes aType);
    bool Has_Focus() const { return FDrawGLControl->hasFocus(); }
    /// A speaker editor's preview: no axes, no selection, no legend.
    void SetupForSpeakerForms();

    /// Asks how and where, then saves the view with its legend as JPEG
    /// (quality 100), PNG or BMP; a failure is shown and changes nothing.
    void SaveToFile();
    /// Saves the picture at the factor into the file; false (and the reason
    /// shown) when it cannot be written.
    bool SaveToFile(const QString& aFileName, TKPSaveAsPicFormatTypes aFormat, int32_t aFactor);
    /// The view with its legend on the clipboard, as a JPEG of quality 100.
    void CopyToClipboard();
    /// The view with its legend at the size of the caller's bitmap.
    bool DrawToBitmap(QImage& aTotal_Bitmap);
    /// The legend, header and parameter pictures at their panels' sizes:
    /// white, with the contents when the legend is shown.
    void Draw_LegendBitmaps(QImage& aLevelLegend, QImage& aHeader, QImage& aParam) const;
    /// The colour bar with its frame, ticks and numbers.
    void Paint_LevelLegend(QPainter& aCanvas, bool aAtOrigin) const;

    /// A block of version 3: the view's block, the levels and range of the last
    /// map, and the two captions.
    void StreamWriter(TWStreamer& S);
    void StreamReader(TWStreamer& S);
    /// The legend takes the colour bar's size, and the levels of the last map again.
    void Update_LegendSizes();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Check_LevelLegend();

    TKPDrawGLControlWidget* FDrawGLControl = nullptr;
    std::unique_ptr<TContourLevelLegend> FLevelLegend;
    bool FIsInternal = false;
    TGraphRangeRec FRE;
    TContourLevelsRec FContourLevels;
    QMenu* FPopupMenu_Speakers = nullptr;
    QMenu* FPopupMenu_Venue = nullptr;
    QMenu* FPopupMenu_DrawGL = nullptr;
    QMenu* FLastPopupMenu = nullptr;

    QWidget* Panel_GL = nullptr;
    QWidget* Panel_LevelLegend_Outer = nullptr;
    QLabel* Label_LevelLegend = nullptr;
    QLabel* Label_ContourParams = nullptr;
    TKPLevelLegendPanel* Panel_LevelLegend = nullptr;
};
