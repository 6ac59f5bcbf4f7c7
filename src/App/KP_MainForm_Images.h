#pragma once

// The pictures of the prototype list and its drawing: the series pictures
// (130 x 40) and the product pictures (100 x 40) that the document fills
// from the database, the painting of one list item into any painter, the
// list's hint of the developer display, and the developer display mode
// itself. The side panel's product list shows what this paints
// (KP_MainForm_ImagesWidgets in App/widgets installs it there). One
// instance, made at start-up.

#include "KP_Database.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>

class QPainter;
class TKPProtoSpeaker;

/// How the list shows the item being painted.
struct TKPPrototypeItemState
{
    bool Selected = false;
    bool ListFocused = false;   ///< the list has the keyboard focus
    bool ListEnabled = true;
    QColor ListColor;           ///< the list's own colour, behind the pictures
    QColor SelectionColor;      ///< the list's colour of a selected item
};

class TDataModule_MainForm_Images
{
public:
    /// Empty picture lists; the developer display while the development
    /// environment runs.
    TDataModule_MainForm_Images();

    TKPImageList ImageList_SpeakerSeries{130, 40};
    TKPImageList ImageList_Prototypes{100, 40};

    bool Get_IsDev() const { return FIsDev; }
    void Set_IsDev(bool aValue) { FIsDev = aValue; }

    /// The name an item shows: the product name, in the developer display
    /// followed by " (<n>)" with n balloon data sets when it has any and by
    /// " c" when it has cabinet data.
    QString Get_ItemName(const TKPProtoSpeaker& aSpeaker) const;
    /// Paints item aIndex of the list into aRect: its background, the
    /// series picture or the series name where a series begins (a silver
    /// line above it, but for the first item), the name and the product
    /// picture; a text too long for its column ends in an ellipsis. Nothing
    /// for an empty list, an index outside it or an item without a speaker.
    void Main_ListBox_Prototypes_DrawItem(const TKPSpeakerListItems& aList, int32_t aIndex, QPainter& aCanvas,
                                          const QRect& aRect, const TKPPrototypeItemState& aState) const;
    /// The list's hint for the item under the mouse, in the developer
    /// display only: its text and its cabinet's dimensions, offset and
    /// reverse mounting distance. False (aHint untouched) otherwise.
    bool Main_ListBox_Prototypes_GetHint(const TKPSpeakerListItems& aList, int32_t aIndexAtMouse,
                                         QString& aHint) const;

    /// Height of an item of the list.
    static constexpr int32_t ItemHeight = 42;
    /// Where the product picture stands, from the inner left edge.
    static constexpr int32_t PrototypePictureLeft = 250;

private:
    bool FIsDev = false;
};
