#pragma once

// The list of the products from which systems are added: one item of 42
// pixels per listed speaker, painted by the image module (series pictures,
// names, product pictures), filled by the document into its lines
// (TKPMain::Setup_SpeakerListbox). A right click selects the item under the
// mouse, or clears the selection on empty space; a left click shows the
// developer display's hint of the item. GUI thread only.

#include "KP_Database.h"

#include <QListView>

#include <cstdint>

class QAbstractListModel;
class TDataModule_MainForm_Images;
class TKPProtoSpeaker;

class TKPPrototypeListBox : public QListView
{
public:
    /// The image module outlives the list.
    TKPPrototypeListBox(const TDataModule_MainForm_Images& aImages, QWidget* aParent);
    ~TKPPrototypeListBox() override;

    /// The lines shown; the list follows every completed rebuild.
    TKPSpeakerListItems& Get_Items() { return FItems; }
    const TKPSpeakerListItems& Get_Items() const { return FItems; }
    /// The selected item; -1 when none is.
    int32_t Get_ItemIndex() const;
    void Set_ItemIndex(int32_t aIndex);
    /// The speaker of the selected item; nil without selection.
    TKPProtoSpeaker* Get_SelPrototype() const;
    /// The item at a point of the list's viewport; -1 on empty space.
    int32_t ItemAtPos(const QPoint& aPos) const;
    /// The hint shown over the list (empty: none).
    const QString& Get_HintStr() const { return FHintStr; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Items_Changed();

    const TDataModule_MainForm_Images& FImages;
    TKPSpeakerListItems FItems;
    QAbstractListModel* FModel = nullptr;
    QString FHintStr;
};
