/*
 * Moves graph items through the clipboard as a private binary image, RTF and plain text. Writing
 * builds all three from the list and hands them over in one call; reading takes the private image
 * alone and creates new items on FGraph. WriteImage and ReadImage mirror each other field by
 * field, so a change to one needs the same change in the other. The list holds plain pointers, so
 * the code using it frees them with FreeAllItems or lets go of borrowed ones with Clear.
 */
#include "XG_GraphItems_Clipboard.h"

#include "Platform/Clipboard.h"
#include "Platform/Exception.h"
#include "Platform/Stream.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_Annot_Item.h"
#include "XG_GraphStyles_Text.h"
#include "XG_Marker_Items.h"
#include "XG_ResStr.h"

#include <memory>

namespace {

/// The smallest item block: tags, end position and the item type.
constexpr int64_t MinItemBlockSize = 4 + 8 + 4 + 4;

Exception Incompatible() { return Exception(ResStr(XGStr::SIncompatibleCopyPaste)); }

} // namespace

TGraphItemsClipboardList::TGraphItemsClipboardList(TWGraph_Base* aGraph) : FGraph(aGraph) {}

void TGraphItemsClipboardList::FreeAllItems()
{
    for (int32_t i = 0; i < Count(); ++i) delete Item(i);
    Clear();
}

QString TGraphItemsClipboardList::ItemsText() const
{
    QString s;
    for (int32_t i = 0; i < Count(); ++i) s += Item(i)->GetAsText() + QLatin1Char('\n');
    return s;
}

QByteArray TGraphItemsClipboardList::FirstAnnotRTF() const
{
    QByteArray rtf;
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->Get_GraphItemType() == gi_Annotation) {
            static_cast<const TGraphAnnot*>(Item(i))->GetAsRTF(rtf);
            break;
        }
    return rtf;
}

// An outer block holds the count, then one block per item with its type, a subtype for markers,
// annotations and styles, and the item's own stream. The subtype precedes the item's data because
// ReadImage must know which class to create before it can stream into it.
QByteArray TGraphItemsClipboardList::WriteImage() const
{
    auto S = TWStreamer::Create_Memory();
    S->WriteFileVersion(QString::fromLatin1(GraphItemsClipFormatStr));
    S->WriteBegin(1);
    S->WriteInt(Count());
    for (int32_t i = 0; i < Count(); ++i) {
        const TGraphItemBase* it = Item(i);
        S->WriteBegin(1);
        S->WriteInt(int32_t(it->Get_GraphItemType()));
        switch (it->Get_GraphItemType()) {
        case gi_Marker: S->WriteInt(int32_t(static_cast<const TGraphMarkerLine*>(it)->Get_MarkerType())); break;
        case gi_Annotation: S->WriteInt(int32_t(static_cast<const TGraphAnnot*>(it)->Get_AnnotType())); break;
        case gi_Style: S->WriteInt(int32_t(static_cast<const TGraphStyle_Base*>(it)->Get_StyleType())); break;
        default: break;
        }
        it->StreamWriter(*S);
        S->WriteEnd();
    }
    S->WriteEnd();
    return QByteArray(S->Memory(), qsizetype(S->Size()));
}

bool TGraphItemsClipboardList::ReadImage(const QByteArray& aImage)
{
    FreeAllItems();
    TMemoryStream m;
    m.LoadFromBytes(aImage);
    auto S = TWStreamer::Create_Memory(&m, false);
    S->Reset();
    const QString expected = QString::fromLatin1(GraphItemsClipFormatStr);
    try {
        if (!S->ReadFileVersion(expected, false)) throw Incompatible();
        S->ReadBegin(1);
        int32_t n = 0;
        S->ReadInt(n);
        if (n < 0) throw Incompatible();
        // Refuses a count the remaining bytes cannot hold before Set_Capacity allocates for it: at
        // 20 bytes per block, 1000 items need at least 20000 bytes.
        S->CheckReadCount(n, MinItemBlockSize);
        Set_Capacity(n);
        for (int32_t i = 0; i < n; ++i) {
            S->ReadBegin(1);
            int32_t type = -1, sub = -1;
            S->ReadInt(type);
            std::unique_ptr<TGraphItemBase> item;
            switch (type) {
            case gi_Marker:
                S->ReadInt(sub);
                // Any marker subtype other than mt_Cross is read as a plain marker line, unlike
                // annotations and styles, where an unknown subtype creates no item.
                if (sub == mt_Cross) item = std::make_unique<TGraphMarkerCross>(FGraph);
                else item = std::make_unique<TGraphMarkerLine>(FGraph);
                break;
            case gi_Annotation:
                S->ReadInt(sub);
                if (sub == at_TextBox) item = std::make_unique<TGraphAnnot>(FGraph, QString());
                break;
            case gi_Style:
                S->ReadInt(sub);
                // The range test keeps CreateGraphStyle from raising on an unknown style kind,
                // which would refuse the whole image instead of skipping one item.
                if (sub >= 0 && sub <= int32_t(gst_Editor)) item = CreateGraphStyle(uint32_t(sub), QString(), nullptr);
                break;
            default: break; // a kind this program does not know: skipped
            }
            if (item) {
                TGraphItemBase* p = item.get();
                // The item joins the list before it is streamed, so that FreeAllItems in the
                // handlers below also deletes an item whose reading raises halfway.
                Add(item.release());
                p->StreamReader(*S);
                p->AfterLoad();
            }
            S->ReadEnd();
        }
        S->ReadEnd();
    } catch (const Exception&) {
        // Library exceptions all become the one incompatible message; others, such as
        // std::bad_alloc, pass on unchanged after the same cleanup.
        FreeAllItems();
        throw Incompatible();
    } catch (...) {
        FreeAllItems();
        throw;
    }
    return Count() > 0;
}

void TGraphItemsClipboardList::WriteToClipboard()
{
    try {
        const QString text = ItemsText();
        const QByteArray rtf = FirstAnnotRTF();
        const QByteArray image = WriteImage();
        const uint32_t rtfFormat = RegisterClipboardFormat(QStringLiteral("Rich Text Format"));
        if (!ClipboardSetFormats({{rtfFormat, rtf}, {ClipFormatGraphItems, image}}, text))
            throw Exception(ResStr(XGStr::SProblemCopyItems));
    } catch (const Exception&) {
        throw Exception(ResStr(XGStr::SProblemCopyItems));
    }
}

bool TGraphItemsClipboardList::ReadFromClipboard()
{
    QByteArray data;
    switch (ClipboardGetData(ClipFormatGraphItems, data)) {
    // Both failures empty the list first, so items of an earlier read are not mistaken for new
    // ones.
    case crd_NoData: FreeAllItems(); return false;
    case crd_Unreadable: FreeAllItems(); throw Incompatible();
    case crd_Ok: break;
    }
    return ReadImage(data);
}

void TGraphItemsClipboardList::ConvertToStyles()
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (Item(i)->Get_GraphItemType() != gi_Annotation) continue;
        auto* annot = static_cast<TGraphAnnot*>(Item(i));
        auto style = std::make_unique<TGraphStyle_Annot>();
        style->FAnnot.Assign(annot->AnnotParam());
        style->FStylename = annot->AnnotParam().FStylename;
        // The slot gets the style before the annotation is deleted, so the list does not point to
        // a freed item; the count stays the same and the loop index remains valid.
        Put(i, style.release());
        delete annot;
    }
}

void TGraphItemsClipboardList::Styles_Update_IDs()
{
    for (int32_t i = 0; i < Count(); ++i)
        if (Item(i)->Get_GraphItemType() == gi_Style) static_cast<TGraphStyle_Base*>(Item(i))->Update_ID();
}

void CopyGraphStyleToClipboard(TGraphStyle_Base& aStyle)
{
    // The list only borrows the caller's style and is cleared on both ways out. It needs no graph,
    // because FGraph is used only when items are read.
    TGraphItemsClipboardList list(nullptr);
    list.Add(&aStyle);
    try {
        list.WriteToClipboard();
    } catch (...) {
        list.Clear();
        throw;
    }
    list.Clear();
}
