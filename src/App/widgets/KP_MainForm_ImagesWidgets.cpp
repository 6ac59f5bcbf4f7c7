/*
 * Two callbacks on the panel connect its product list to the image module: one gathers the
 * widget's state and paints an item, the other returns hint text.
 */
#include "KP_MainForm_ImagesWidgets.h"

#include "KP_Frame_Main.h"
#include "KP_MainForm_Images.h"

#include <QListWidget>
#include <QPainter>

void Install_PrototypeListDrawing(TFrame_Main& aFrame, const TDataModule_MainForm_Images& aImages)
{
    const QListWidget* list = aFrame.ListBox_Prototypes();
    // Focus, palette and font are read at each paint, so a change shows at the next repaint; the
    // list pointer is fetched once.
    aFrame.OnDrawPrototypeItem = [&aImages, list](const TKPSpeakerListItems& aItems, int32_t aIndex,
                                                  QPainter& aCanvas, const QRect& aRect, TKPListItemDrawState aState) {
        TKPPrototypeItemState state;
        state.Selected = aState.Selected;
        state.ListFocused = list->hasFocus();
        state.ListEnabled = aState.Enabled;
        state.ListColor = list->palette().color(QPalette::Base);
        // Taken from the Active group, so the selection keeps that colour in an inactive window.
        state.SelectionColor = list->palette().color(QPalette::Active, QPalette::Highlight);
        aCanvas.setFont(list->font());
        aImages.Main_ListBox_Prototypes_DrawItem(aItems, aIndex, aCanvas, aRect, state);
    };
    aFrame.OnPrototypeHint = [&aImages](const TKPSpeakerListItems& aItems, int32_t aIndex) {
        QString hint;
        if (!aImages.Main_ListBox_Prototypes_GetHint(aItems, aIndex, hint)) return QString();
        // a hint shows its lines as lines
        return hint.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
}
