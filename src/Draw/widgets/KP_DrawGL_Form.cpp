/*
 * Builds the 3D view window from an OpenGL control and a legend column, and keeps the range,
 * contour levels and captions of the last map. Map results enter through ContourCalc_Ready, which
 * copies them, gives the levels to the legend before ticks are worked out, and turns the contours
 * on in the view. The colour bar holds no map data: its panel finds the window among its parents
 * and lets it paint. File and clipboard export draw the legend into separate images first, and the
 * control joins them with the view. After a project is read, AfterLoadProject has to run so that
 * the legend takes over the loaded levels.
 */
#include "KP_DrawGL_Form.h"

#include "Draw_ResStr.h"
#include "KP_Filer.h"
#include "KP_SaveAsPicture_Form.h"
#include "Platform/Exception.h"
#include "Platform/WinMessages.h"
#include "W_Files.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"
#include "XG_Utils.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace {

// A function-local static is built on first use, so a replacement can be set at any time, even
// during static initialisation. The reference lets the setter overwrite the stored function.
TKPSaveAsPictureDialogFunc& SaveAsPictureDialogFunc()
{
    static TKPSaveAsPictureDialogFunc f = SaveAsPictureDialog;
    return f;
}

/// The sign-extended 16-bit half of a packed point.
int32_t DrawGLFormHalf(uint32_t aWord) { return int32_t(int16_t(uint16_t(aWord & 0xFFFF))); }

/// A caption drawn centred and word-wrapped into a white picture of the label's size.
QImage DrawGLFormCaption(const QLabel& aLabel, bool aWithText)
{
    // At least 1 x 1 pixel, because a label squeezed to nothing would give a null image, on which
    // QPainter cannot paint.
    QImage img(aLabel.contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // White and black are fixed here instead of taken from the label's palette, so the colours
    // given to Set_Color do not reach exported captions.
    img.fill(Qt::white);
    if (aWithText) {
        QPainter p(&img);
        p.setFont(aLabel.font());
        p.setPen(Qt::black);
        p.drawText(img.rect(), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextExpandTabs, aLabel.text());
    }
    return img;
}

/// The sub-array bands of ContourCalc_SetLabels_Subs.
constexpr std::array<double, 7> DrawGLSubBands{31.5, 40, 50, 63, 80, 100, 125};

} // namespace

void SetSaveAsPictureDialog(TKPSaveAsPictureDialogFunc aFunc)
{
    // An empty function is replaced by the standard dialog, so the stored one can be called
    // without a test; calling an empty std::function throws.
    SaveAsPictureDialogFunc() = aFunc ? std::move(aFunc) : TKPSaveAsPictureDialogFunc(SaveAsPictureDialog);
}

// ---------------------------------------------------------------- the colour bar

TKPLevelLegendPanel::TKPLevelLegendPanel(TContourLevelLegend& aLegend, QWidget* aParent)
    : QWidget(aParent), FLegend(aLegend)
{
    // With a fixed horizontal policy and no size hint, the minimum of 60 is also the width the
    // layout gives; only the height grows.
    setMinimumSize(60, 160);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

/// The 3D view window the panel belongs to, also where that window sits inside another.
TForm_DrawGL* TKPLevelLegendPanel::Form() const
{
    // The panel's direct parent is the outer legend panel, not the window, so one step up is not
    // enough.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = dynamic_cast<TForm_DrawGL*>(w)) return form;
    return nullptr;
}

void TKPLevelLegendPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(backgroundRole()));
    if (TForm_DrawGL* form = Form()) form->Paint_LevelLegend(p, true);
}

// Without a window above it the panel can only pass on its size, since the range and levels needed
// for a layout are kept in the window.
void TKPLevelLegendPanel::resizeEvent(QResizeEvent*)
{
    // new sizes empty the legend's buffers: the window lays the levels out again
    if (TForm_DrawGL* form = Form())
        form->Update_LegendSizes();
    else
        FLegend.Set_Sizes(MakeRect(0, 0, width(), height()), TWHRec{0, 0}, QFontMetrics(font()).height());
}

// ---------------------------------------------------------------- the window

TForm_DrawGL::TForm_DrawGL(QWidget* aOwner, bool aIsDialog)
    : QWidget(aOwner), FLevelLegend(std::make_unique<TContourLevelLegend>())
{
    setObjectName(QStringLiteral("Form_DrawGL"));
    setWindowTitle(QStringLiteral("DrawGL"));
    setAutoFillBackground(true);

    Panel_GL = new QWidget(this);
    Panel_GL->setObjectName(QStringLiteral("Panel_GL"));
    auto* glLayout = new QVBoxLayout(Panel_GL);
    glLayout->setContentsMargins(0, 0, 0, 0);
    FDrawGLControl = new TKPDrawGLControlWidget(aIsDialog, Panel_GL);
    FDrawGLControl->Set_OwnerWindow(this);
    glLayout->addWidget(FDrawGLControl);

    Panel_LevelLegend_Outer = new QWidget(this);
    Panel_LevelLegend_Outer->setObjectName(QStringLiteral("Panel_LevelLegend_Outer"));
    // Less the 6-pixel margins on both sides, 116 pixels remain for the captions, which is why
    // they wrap.
    Panel_LevelLegend_Outer->setFixedWidth(128);
    auto* legendLayout = new QVBoxLayout(Panel_LevelLegend_Outer);
    legendLayout->setContentsMargins(6, 8, 6, 8);
    legendLayout->setSpacing(6);
    Label_LevelLegend = new QLabel(QStringLiteral("Direct Sound dB SPL"), Panel_LevelLegend_Outer);
    Label_ContourParams = new QLabel(QStringLiteral("4k Hz"), Panel_LevelLegend_Outer);
    for (QLabel* l : {Label_LevelLegend, Label_ContourParams}) {
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setWordWrap(true);
    }
    QFont bold = Label_LevelLegend->font();
    bold.setBold(true);
    Label_LevelLegend->setFont(bold);
    // The panel keeps a reference to the legend, so the legend must exist first; the constructor's
    // initialiser list sees to that.
    Panel_LevelLegend = new TKPLevelLegendPanel(*FLevelLegend, Panel_LevelLegend_Outer);
    legendLayout->addWidget(Label_LevelLegend);
    // The stretch of 1 gives spare height to the colour bar, while the captions take only what
    // their text needs.
    legendLayout->addWidget(Panel_LevelLegend, 1, Qt::AlignHCenter);
    legendLayout->addWidget(Label_ContourParams);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_GL, 1);
    layout->addWidget(Panel_LevelLegend_Outer);
    // Set_Color goes through the panels and labels by pointer, so it can run only after all of
    // them are created.
    Set_Color(Qt::white, Qt::black);
    resize(900, 560);
}

TForm_DrawGL::~TForm_DrawGL() { ClearContourLevels(FContourLevels); }

void TForm_DrawGL::showEvent(QShowEvent* e)
{
    FIsInternal = true;
    Update_LegendSizes();
    LevelLegend_Clear();
    FIsInternal = false;
    QWidget::showEvent(e);
}

void TForm_DrawGL::Update_LegendSizes()
{
    const QFontMetrics fm(Panel_LevelLegend->font());
    FLevelLegend->Set_Sizes(MakeRect(0, 0, Panel_LevelLegend->width(), Panel_LevelLegend->height()), TWHRec{0, 0},
                            fm.height());
    // Setting the sizes empties the legend's buffers, so the last map is laid out again from the
    // window's own copy. Before a first map the range or the level count fails the test and only
    // the size is taken.
    if (IsValidGraphRange(FRE) && FContourLevels.N > 0) {
        FLevelLegend->Set_ContourLevels(FContourLevels);
        FLevelLegend->CalcLevels(FRE);
    }
    Panel_LevelLegend->update();
}

void TForm_DrawGL::Set_ShowSet(TKPShowSet aValue)
{
    // While FIsInternal is set the view takes the new set without a frame of its own, and the
    // legend check is left to the method that raised the flag.
    Get_View().Set_ShowSet(aValue, !FIsInternal);
    if (!FIsInternal) Check_LevelLegend();
}

void TForm_DrawGL::Set_PopupMenus(QMenu* aPopupMenu_Speakers, QMenu* aPopupMenu_Venue, QMenu* aPopupMenu_DrawGL)
{
    FPopupMenu_Speakers = aPopupMenu_Speakers;
    FPopupMenu_Venue = aPopupMenu_Venue;
    FPopupMenu_DrawGL = aPopupMenu_DrawGL;
}

bool TForm_DrawGL::event(QEvent* e)
{
    if (TWinMessageEvent* m = WinMessageOf(e)) {
        if (m->Msg() == DrawGLMsg_ContextMenu) {
            // The low word is x and the high word y, both signed: 0xFFF6001E gives x = 30 and y =
            // -10. Without the sign extension that y would become 65526 and the menu would open
            // far off.
            const uint32_t w = uint32_t(m->WParam());
            const QPoint client(DrawGLFormHalf(w), DrawGLFormHalf(w >> 16));
            // 1 picks the speaker menu, 2 the venue menu, and every other value the general one.
            QMenu* menu = m->LParam() == 1 ? FPopupMenu_Speakers
                          : m->LParam() == 2 ? FPopupMenu_Venue
                                             : FPopupMenu_DrawGL;
            // Stored even when it is null, so a click without a menu does not leave the previous
            // one standing as the last choice.
            FLastPopupMenu = menu;
            // popup returns at once, unlike exec, so the message is finished while the menu is
            // still open.
            if (menu) menu->popup(FDrawGLControl->mapToGlobal(client));
            return true;
        }
    }
    return QWidget::event(e);
}

void TForm_DrawGL::Setup_DrawElements(const TList* aDrawElements)
{
    Get_View().Setup_DrawElements(aDrawElements);
    Draw(false);
}

void TForm_DrawGL::Draw(bool aUpdateLabel)
{
    Get_View().Draw_Update(aUpdateLabel);
    // The colour bar is a widget of its own and is not repainted by a new frame of the view.
    Panel_LevelLegend->update();
}

void TForm_DrawGL::Set_Color(const QColor& aColor, const QColor& aTextColor)
{
    // The cast gives the braced list one element type; without it the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(this), Panel_GL, Panel_LevelLegend_Outer}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, aColor);
        w->setPalette(pal);
        // A plain child widget shows its parent's background unless it is told to fill its own.
        w->setAutoFillBackground(true);
    }
    for (QLabel* l : {Label_LevelLegend, Label_ContourParams}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, aTextColor);
        l->setPalette(pal);
    }
}

void TForm_DrawGL::NewProject()
{
    LevelLegend_Clear();
    Get_View().NewProject();
    Setup_DrawElements(nullptr);
}

void TForm_DrawGL::AfterLoadProject()
{
    FIsInternal = true;
    LevelLegend_Clear();
    // StreamReader fills only the window's range and levels, so the legend gets them here, levels
    // first and then the calculation over the range.
    FLevelLegend->Set_ContourLevels(FContourLevels);
    if (IsValidGraphRange(FRE)) FLevelLegend->CalcLevels(FRE);
    Check_LevelLegend();
    FIsInternal = false;
    Panel_LevelLegend->update();
}

void TForm_DrawGL::LevelLegend_Clear()
{
    FLevelLegend->Clear_DrawBuffers();
    // Only the immersive caption is emptied; other captions stay. The stored range and levels stay
    // too, so Update_LegendSizes can bring the bar back.
    if (Label_LevelLegend->text() == ResStr(DrawStr::SLegendImmersiveCount)) Label_LevelLegend->clear();
    Panel_LevelLegend->update();
}

void TForm_DrawGL::LevelLegend_ClearAll()
{
    // Levels and range go together with the buffers, otherwise the next resize would lay the old
    // map out again.
    ClearContourLevels(FContourLevels);
    FRE = TGraphRangeRec{};
    FLevelLegend->Set_ContourLevels(FContourLevels);
    FLevelLegend->Clear_DrawBuffers();
    Label_LevelLegend->clear();
    Label_ContourParams->clear();
    Panel_LevelLegend->update();
}

void TForm_DrawGL::Check_LevelLegend()
{
    if (!FLevelLegend->HasLevels()) FLevelLegend->Clear_DrawBuffers();
}

void TForm_DrawGL::ContourCalc_Ready(const TGraphRangeRec& aRE, const TContourLevelsRec& aContourLevels)
{
    FIsInternal = true;
    FRE = aRE;
    // The window needs its own copy, because later resizes and StreamWriter read it long after
    // this call.
    CopyContourLevels(aContourLevels, FContourLevels);
    FLevelLegend->Set_ContourLevels(FContourLevels);
    if (IsValidGraphRange(FRE)) FLevelLegend->CalcLevels(FRE);
    // The current set is read, extended and written back, so whatever else is shown stays shown.
    // The false asks for no frame here.
    TKPShowSet show = Get_View().Get_ShowSet();
    show.Include(kps_Contours);
    Get_View().Set_ShowSet(show, false);
    Check_LevelLegend();
    FIsInternal = false;
    Panel_LevelLegend->update();
}

void TForm_DrawGL::ContourCalc_SetLabels(const TKPContourParamRec& aContourParam)
{
    // There is no default branch: a type without a case leaves both captions as they were.
    switch (aContourParam.AnalysisType) {
    case cat_DirectSound: {
        Label_LevelLegend->setText(ResStr(DrawStr::SLegendDirectSound));
        QString s = ContourParamLegendStr(aContourParam);
        // The air absorption line appears only for direct sound type 0, and only while absorption
        // is not ignored; the headroom line follows in either case.
        if (aContourParam.DirectSoundType == 0 && !AirAbsIgnore)
            s += QStringLiteral("\r\n") + ResStr(DrawStr::SParamsAirAbs) +
                 ZahlToStrFixed(AirAbsCoeff(aContourParam.Frequ), 2);
        s += QStringLiteral("\r\n") +
             Format(ResStr(DrawStr::SParamsHeadroom),
                    {ValueToUnitStr(aContourParam.DirectSoundSPLHeadroom, 1, ut_Level)});
        Label_ContourParams->setText(s);
        break;
    }
    case cat_ArrivalTime_Tops:
        Label_LevelLegend->setText(ResStr(DrawStr::SLegendTimeCoherencyMain));
        Label_ContourParams->setText(ResStr(DrawStr::SParamsTimeCoherencyMain));
        break;
    case cat_ArrivalTime_Subs:
        Label_LevelLegend->setText(ResStr(DrawStr::SLegendTimeCoherencySubs));
        Label_ContourParams->setText(ResStr(DrawStr::SParamsTimeCoherencySubs));
        break;
    case cat_Immersive:
        Label_LevelLegend->setText(ResStr(DrawStr::SLegendImmersiveCount));
        Label_ContourParams->clear();
        break;
    }
}

void TForm_DrawGL::ContourCalc_SetLabels_Subs(int32_t aFrequType, bool aIsBroadBand)
{
    Label_LevelLegend->setText(ResStr(DrawStr::SLegendDirectSound));
    if (aIsBroadBand) {
        Label_ContourParams->setText(ResStr(DrawStr::SParamsSubsBroadBand));
        return;
    }
    // The index is clamped to the table: 3 gives 63 Hz, -1 gives 31.5 Hz and 9 gives 125 Hz.
    const double f = DrawGLSubBands[size_t(std::clamp(aFrequType, 0, int32_t(DrawGLSubBands.size()) - 1))];
    Label_ContourParams->setText(
        Format(ResStr(DrawStr::SParamsSubsFrequ), {ValueToUnitStr(f, 2, ut_Frequency)}));
}

void TForm_DrawGL::Set_VenueViewType(TKPVenueViewTypes aType)
{
    Get_View().Set_VenueViewType(aType);
    // Focus is moved only to a control that can use it now; Qt would otherwise remember the
    // request for a hidden widget and apply it later.
    if (FDrawGLControl->isVisible() && FDrawGLControl->isEnabled()) FDrawGLControl->setFocus();
}

void TForm_DrawGL::SetupForSpeakerForms()
{
    Get_View().HideCoordSystem();
    Get_View().ForbitSelection();
    // Hiding the outer panel is also what the export methods test, so pictures of such a preview
    // carry no legend contents.
    Panel_LevelLegend_Outer->hide();
}

// ---------------------------------------------------------------- pictures

void TForm_DrawGL::Paint_LevelLegend(QPainter& aCanvas, bool aAtOrigin) const
{
    // Without levels nothing is painted, and the background the caller filled in remains.
    if (!FLevelLegend->HasLevels()) return;
    TGridLineColorRec grid;
    InitGridLineColor(grid);
    // Colours first, so that the lines and numbers end up on top of them.
    FLevelLegend->Draw_LevelColors(aCanvas, aAtOrigin);
    FLevelLegend->Draw_LevelLegends(aCanvas, gft_Line, 1, 0, grid, aAtOrigin);
}

void TForm_DrawGL::Draw_LegendBitmaps(QImage& aLevelLegend, QImage& aHeader, QImage& aParam) const
{
    // a hidden legend (a speaker editor's preview) keeps its sizes, not its contents
    const bool shown = !Panel_LevelLegend_Outer->isHidden();
    // The test above asks for the panel's own hidden state, not whether it is on screen, so a
    // window hidden after being shown still exports its legend.
    aLevelLegend = QImage(Panel_LevelLegend->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    aLevelLegend.fill(Qt::white);
    if (shown) {
        QPainter p(&aLevelLegend);
        Paint_LevelLegend(p, true);
    }
    aHeader = DrawGLFormCaption(*Label_LevelLegend, shown);
    aParam = DrawGLFormCaption(*Label_ContourParams, shown);
}

bool TForm_DrawGL::SaveToFile(const QString& aFileName, TKPSaveAsPicFormatTypes aFormat, int32_t aFactor)
{
    QImage legend, header, param, total;
    Draw_LegendBitmaps(legend, header, param);
    try {
        // A factor of 0 or less counts as 1. A failed drawing is thrown so that it ends in the
        // same message as a failed write.
        if (!FDrawGLControl->DrawForClipboard(std::max(1, aFactor), legend, header, param, total))
            throw Exception(ResStr(DrawStr::SNoRenderingContext));
        SavePictureFile(aFileName, total, aFormat, 100);
    } catch (const Exception& e) {
        // the file, then the reason, as every other failed save says it
        MsgDlgUnableToSave(aFileName + QStringLiteral("\r\n") + e.Message());
        return false;
    } catch (const std::exception& e) {
        // Standard exceptions have no Message(), so their text comes through ExceptionText; the
        // user sees the same form of message.
        MsgDlgUnableToSave(aFileName + QStringLiteral("\r\n") + ExceptionText(e));
        return false;
    }
    return true;
}

void TForm_DrawGL::SaveToFile()
{
    TKPSaveAsPicRec rec;
    InitSaveAsPicRec(rec);
    QString folder;
    ReadSaveAsPicSettings(folder, rec);
    // Cancelling here or in the file dialog returns before any settings are written.
    if (!SaveAsPictureDialogFunc()(rec)) return;
    QString fileName;
    TKPSaveAsPicFormatTypes format = rec.FormatType;
    if (!ExecuteSavePictureDialog(folder, format, fileName)) return;
    // The file dialog may change the format, so its answer replaces the one from the first dialog,
    // both for the settings and for the file.
    rec.FormatType = format;
    WriteSaveAsPicSettings(folder, rec);
    // The result can be dropped because the overload has already shown a failure. The settings are
    // stored by then, so the choices survive a failed save.
    SaveToFile(fileName, rec.FormatType, TKPSaveAsPictureChoice::PictureFactor(rec));
}

void TForm_DrawGL::CopyToClipboard()
{
    QImage legend, header, param, total;
    Draw_LegendBitmaps(legend, header, param);
    // If the view cannot be drawn, the clipboard keeps its contents and no message appears.
    if (FDrawGLControl->DrawForClipboard(1, legend, header, param, total)) CopyBitmapToClipboard(cpf_JPG, total);
}

bool TForm_DrawGL::DrawToBitmap(QImage& aTotal_Bitmap)
{
    // a legend hidden or without levels takes no room on paper: the view fills the picture
    QImage legend, header, param;
    // When skipped, the three images stay null, unlike in SaveToFile, where a hidden legend still
    // yields white pictures of its size.
    if (!Panel_LevelLegend_Outer->isHidden() && FLevelLegend->HasLevels()) Draw_LegendBitmaps(legend, header, param);
    return FDrawGLControl->DrawForPrinting(legend, header, param, aTotal_Bitmap);
}

// ---------------------------------------------------------------- stream

void TForm_DrawGL::StreamWriter(TWStreamer& S)
{
    const TKPDrawGLWindowRec rec{FContourLevels, FRE, Label_LevelLegend->text(), Label_ContourParams->text()};
    WriteDrawGLWindowBlock(Get_View(), rec, S);
}

void TForm_DrawGL::StreamReader(TWStreamer& S)
{
    // the window takes the block only once it has been read whole
    TKPDrawGLWindowRec rec{FContourLevels, FRE, {}, {}};
    // The record starts with the present levels and range, so what the read does not touch keeps
    // its value. If the read throws, the window's own levels, range and captions are still the old
    // ones.
    const int32_t version = ReadDrawGLWindowBlock(S, Get_View(), rec);
    FContourLevels = std::move(rec.ContourLevels);
    FRE = rec.RE;
    // Captions are taken from version 3 on. For an older block the parameter caption is emptied
    // and the legend caption stays as it is.
    if (version >= 3) {
        Label_LevelLegend->setText(rec.LegendCaption);
        Label_ContourParams->setText(rec.ParamsCaption);
    } else {
        Label_ContourParams->clear();
    }
}
