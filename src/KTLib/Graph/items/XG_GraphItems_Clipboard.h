#pragma once

// Graph items (markers, annotations, styles) through the clipboard: the
// private image "KTLib Graph Items", the first annotation as "Rich Text
// Format" and every item's read-out as text, in one write.
//
// The image is read as outside data: it may come from another process. Its
// count and every size are checked against the bytes left before anything
// is allocated; an unknown item type or annotation kind is skipped through
// its block end; an image that is not ours is refused.

#include "Platform/List.h"
#include "XG_GraphItemBase.h"

#include <QByteArray>
#include <QString>

class TGraphStyle_Base;
class TWGraph_Base;
class TWStreamer;

/// The format string the image begins with.
inline constexpr const char* GraphItemsClipFormatStr = "KTTeam Graph Items 000 1.000";

/// The list does not own its items: the code that fills it decides.
class TGraphItemsClipboardList : public TList
{
public:
    /// Items read from the clipboard are created on aGraph (nil: write only).
    explicit TGraphItemsClipboardList(TWGraph_Base* aGraph);

    TGraphItemBase* Item(int32_t i) const { return Get<TGraphItemBase>(i); }
    void FreeAllItems();
    /// The three formats side by side; a failure raises "Problem with
    /// copying items to clipboard".
    void WriteToClipboard();
    /// Replaces the contents by the items of the private format; false
    /// without such data, else whether an item was read. A foreign image
    /// raises "Incompatible copy/paste operation" and leaves the list empty.
    bool ReadFromClipboard();
    /// Every annotation becomes an annotation style with a copy of its
    /// parameters; the annotation is freed.
    void ConvertToStyles();
    void Styles_Update_IDs();

    /// The image of the items / the items of an image (the clipboard's two
    /// halves, callable without a clipboard). ReadImage frees what it read
    /// when it raises.
    QByteArray WriteImage() const;
    bool ReadImage(const QByteArray& aImage);
    /// One read-out line per item, each ended by a line break.
    QString ItemsText() const;
    /// The first annotation's RTF (empty without one).
    QByteArray FirstAnnotRTF() const;

private:
    TWGraph_Base* FGraph;
};

/// Puts the style alone on the clipboard.
void CopyGraphStyleToClipboard(TGraphStyle_Base& aStyle);
