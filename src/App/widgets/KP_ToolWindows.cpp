#include "KP_ToolWindows.h"

#include "KP_Exe.h"
#include "KP_Groups.h"
#include "KP_Main.h"
#include "KP_PositionsGrid.h"
#include "KP_System_Base.h"
#include "KP_ToolWindows_ResStr.h"
#include "KP_Venue.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItem_Group.h"
#include "Platform/WinMessages.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// Help topics of the tool windows.
constexpr int32_t HelpSpeakerPositions = 5130;
constexpr int32_t HelpSpeakerZones = 5131;
constexpr int32_t HelpVenuePlanes = 6130;

void PostToMain(uint32_t aMsg, WPARAM aWParam, const void* aItem)
{
    if (QObject* main = MainWindowObject()) PostMessage(main, aMsg, aWParam, reinterpret_cast<LPARAM>(aItem));
}

/// Drops the entries the predicate no longer accepts; true when one went.
template <class T, class Pred>
bool DropEntries(std::vector<T*>& aList, Pred aKeep)
{
    const auto end = std::remove_if(aList.begin(), aList.end(), [&](T* p) { return !aKeep(p); });
    const bool dropped = end != aList.end();
    aList.erase(end, aList.end());
    return dropped;
}

QTableWidgetItem* ReadOnlyCell(const QString& aText, bool aRight)
{
    auto* item = new QTableWidgetItem(aText);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (aRight) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

/// A count with "," between its groups of three digits.
QString GroupedCount(int64_t aCount)
{
    QString digits = QString::number(aCount);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return digits;
}

QString ZoneOfSystem(const TKPGroupSpeakersList* aZones, const TKPSystemBase& aSystem)
{
    return aZones ? aZones->SpeakerToGroupStr(&aSystem) : QString();
}

} // namespace

// ================================================================ tool window

TKPToolWindow::TKPToolWindow(QWidget* aOwner, const QString& aCaption, int32_t aHelpContext)
    : TForm_HelpBaseT<QWidget>(aOwner, Qt::Tool)
{
    setWindowTitle(aCaption);
    Set_HelpContext(aHelpContext);
}

void TKPToolWindow::Show_Window()
{
    if (!FPlaced && FPlaceAnchor) {
        // over the desktop, clear of the owner's tool bar
        PlaceFormAtClientPoint(FPlaceAnchor, this, 12, 12);
        FPlaced = true;
    } else if (!FPlaced && parentWidget()) {
        PlaceFormNearControl(parentWidget(), this, 0);
        FPlaced = true;
    }
    show();
    raise();
    activateWindow();
}

// ================================================================ venue contours

const TKPContourParamRec& TKPVenueContoursDocHost::ContourParam() const { return FMain.Get_ContourParam(); }

bool TKPVenueContoursDocHost::HasVenue() const { return FMain.Has_Venue(); }

bool TKPVenueContoursDocHost::HasContourValues() const { return FMain.Get_Venue().Has_ContourValues(); }

bool TKPVenueContoursDocHost::CheckMeshSize(double aEdgeLength) const
{
    // refused before anything is touched: the map shown stays
    const auto& items = FMain.Get_Venue().Get_VenueItems();
    int64_t n = 0;
    for (int32_t i = 0; i < items.Count(); ++i) {
        const int64_t m = items.Get(i)->Estimate_ContourMesh(aEdgeLength);
        n = m > INT64_MAX - n ? INT64_MAX : n + m;
    }
    if (n <= MaxContourMeshElements) return true;
    MsgDlgErrorFmt(ResStr(ToolWindowsStr::SContoursMeshTooFine),
                   {LengthToStr(aEdgeLength, true), GroupedCount(n), GroupedCount(MaxContourMeshElements)});
    return false;
}

double TKPVenueContoursDocHost::TypedEdgeLength() const
{
    const double typed = FMain.Get_ContourParamEx().EdgeLength;
    return typed > 0 && typed != DefaultContourEdgeLength() ? typed : 0;
}

void TKPVenueContoursDocHost::Set_TypedEdgeLength(double aEdgeLength)
{
    // the project keeps the standard length when none was typed
    FMain.Get_ContourParamEx().EdgeLength = aEdgeLength > 0 ? aEdgeLength : DefaultContourEdgeLength();
}

void TKPVenueContoursDocHost::Start(const TKPContourParamRec& aParam) { FMain.Execute_VenueContour_Start(aParam); }

void TKPVenueContoursDocHost::Stop() { FMain.Execute_VenueContour_Stop(); }

void TKPVenueContoursDocHost::TransparencyChange(double aAlpha) { FMain.ContourTransparency_Change(aAlpha); }

// ================================================================ speaker positions

TForm_SpeakerPositions::TForm_SpeakerPositions(QWidget* aOwner, TKPMain& aMain)
    : TKPToolWindow(aOwner, ResStr(ToolWindowsStr::SSpeakerPositionsCaption), HelpSpeakerPositions), FMain(aMain)
{
    setObjectName(QStringLiteral("Form_SpeakerPositions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FGrid = new QTableWidget(this);
    FGrid->setObjectName(QStringLiteral("Grid_Positions"));
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FGrid->verticalHeader()->hide();
    FGrid->setAlternatingRowColors(true);
    SetPositionsGridHeaders(*FGrid);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(FGrid);
    resize(900, 260);

    connect(FGrid, &QTableWidget::itemSelectionChanged, this, [this] { Grid_SelectionChanged(); });
    connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this](int aRow, int) {
        if (TKPSystemBase* s = SystemOfRow(aRow)) PostToMain(KPMsg_EditRequest, 1, s);
    });
}

TKPSystemBase* TForm_SpeakerPositions::SystemOfRow(int32_t aRow) const
{
    if (aRow < 0 || aRow >= static_cast<int32_t>(FSystems.size())) return nullptr;
    TKPSystemBase* s = FSystems[static_cast<size_t>(aRow)];
    return FMain.VerifySystem(s) ? s : nullptr;
}

void TForm_SpeakerPositions::Set_Systems(const TList& aSystems)
{
    FSystems.clear();
    for (int32_t i = 0; i < aSystems.Count(); ++i) FSystems.push_back(aSystems.Get<TKPSystemBase>(i));
    Update_Systems();
}

void TForm_SpeakerPositions::Add_System(TKPSystemBase& aSystem)
{
    if (std::find(FSystems.begin(), FSystems.end(), &aSystem) == FSystems.end()) FSystems.push_back(&aSystem);
    Update_Systems();
}

void TForm_SpeakerPositions::Update_System(TKPSystemBase& aSystem)
{
    if (!FMain.VerifySystem(&aSystem)) return;
    const auto it = std::find(FSystems.begin(), FSystems.end(), &aSystem);
    if (it == FSystems.end()) {
        // a system the grid has not seen yet gets its row
        Add_System(aSystem);
        return;
    }
    FIsInternal = true;
    Write_Row(static_cast<int32_t>(it - FSystems.begin()));
    FIsInternal = false;
}

void TForm_SpeakerPositions::Update_Systems()
{
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    FIsInternal = true;
    FGrid->setRowCount(static_cast<int>(FSystems.size()));
    for (int32_t r = 0; r < FGrid->rowCount(); ++r) Write_Row(r);
    FGrid->resizeColumnsToContents();
    FIsInternal = false;
    Set_Selection();
}

void TForm_SpeakerPositions::Write_Row(int32_t aRow)
{
    TKPSystemBase* s = FSystems[static_cast<size_t>(aRow)];
    const TKPPosRec pos = s->Get_Position();
    const TKPElectronicsRec elec = s->Get_Electronics();
    const QString name = s->Get_ProtypeName_Short() + QStringLiteral(": ") + s->Get_NameStr();
    FGrid->setItem(aRow, 0, ReadOnlyCell(QString::number(aRow + 1), true));
    FGrid->setItem(aRow, 1, ReadOnlyCell(name, false));
    FGrid->setItem(aRow, 2, ReadOnlyCell(LengthToStr(pos.P.x, false), true));
    FGrid->setItem(aRow, 3, ReadOnlyCell(LengthToStr(pos.P.y, false), true));
    FGrid->setItem(aRow, 4, ReadOnlyCell(LengthToStr(pos.P.z, false), true));
    FGrid->setItem(aRow, 5, ReadOnlyCell(ZahlToStrFixed(pos.A.b, 2), true));
    FGrid->setItem(aRow, 6, ReadOnlyCell(ZahlToStrFixed(pos.A.a, 2), true));
    FGrid->setItem(aRow, 7, ReadOnlyCell(ZahlToStrFixed(elec.Attenuation, 1), true));
    FGrid->setItem(aRow, 8, ReadOnlyCell(DelayToStr(elec.DelayTime, false), true));
    FGrid->setItem(aRow, 9, ReadOnlyCell(LengthToStr(elec.DelayDistance, false), true));
    FGrid->setItem(aRow, 10, ReadOnlyCell(s->Get_IsSystemMute() ? QStringLiteral("x") : QString(), false));
    FGrid->setItem(aRow, 11, ReadOnlyCell(ZoneOfSystem(FZones, *s), false));
    ColorPositionsGridRow(*FGrid, static_cast<int32_t>(elec.DelaySpecType), aRow);
}

void TForm_SpeakerPositions::Set_Selection()
{
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    if (FGrid->rowCount() != static_cast<int>(FSystems.size())) {
        Update_Systems();
        return;
    }
    FIsInternal = true;
    FGrid->clearSelection();
    for (int32_t r = 0; r < FGrid->rowCount(); ++r)
        if (FSystems[static_cast<size_t>(r)]->Get_IsSelected())
            FGrid->selectionModel()->select(FGrid->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    FIsInternal = false;
}

void TForm_SpeakerPositions::Remove_NonExistingSystems()
{
    if (DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); })) Update_Systems();
}

void TForm_SpeakerPositions::Remove_Items(const TList& aItems)
{
    if (DropEntries(FSystems, [&aItems](TKPSystemBase* s) { return !aItems.Contains(s); })) Update_Systems();
}

void TForm_SpeakerPositions::NewProject()
{
    FSystems.clear();
    FIsInternal = true;
    FGrid->setRowCount(0);
    FIsInternal = false;
}

void TForm_SpeakerPositions::Update_Headings() { SetPositionsGridHeaders(*FGrid); }

void TForm_SpeakerPositions::Grid_SelectionChanged()
{
    if (FIsInternal) return;
    TKPSystemBase* only = nullptr;
    int32_t count = 0;
    for (int32_t r = 0; r < FGrid->rowCount(); ++r) {
        TKPSystemBase* s = SystemOfRow(r);
        if (!s) continue;
        const bool sel = FGrid->selectionModel()->isRowSelected(r, QModelIndex());
        s->Set_IsSelected(sel);
        if (sel) {
            only = s;
            ++count;
        }
    }
    PostToMain(KPMsg_PosFormSpeakerChanged, pfc_Selection, count == 1 ? only : nullptr);
}

// ================================================================ speaker zones

namespace {
constexpr int ZonesObjectRole = Qt::UserRole;
constexpr int ZonesIsSystemRole = Qt::UserRole + 1;
} // namespace

TForm_SpeakerGroups::TForm_SpeakerGroups(QWidget* aOwner, TKPMain& aMain)
    : TKPToolWindow(aOwner, ResStr(ToolWindowsStr::SSpeakerZonesCaption), HelpSpeakerZones), FMain(aMain)
{
    setObjectName(QStringLiteral("Form_SpeakerGroups"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("Tree_Zones"));
    FTree->setHeaderLabels({ResStr(ToolWindowsStr::SZonesColumnName), ResStr(ToolWindowsStr::SZonesColumnProduct)});
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTree->setRootIsDecorated(true);
    FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(FTree);
    resize(380, 320);

    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { Tree_SelectionChanged(); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* aItem, int) {
        if (TKPSystemBase* s = SystemOfItem(aItem)) PostToMain(KPMsg_EditRequest, 1, s);
    });
}

TKPSystemBase* TForm_SpeakerGroups::SystemOfItem(const QTreeWidgetItem* aItem) const
{
    if (!aItem || !aItem->data(0, ZonesIsSystemRole).toBool()) return nullptr;
    auto* s = reinterpret_cast<TKPSystemBase*>(aItem->data(0, ZonesObjectRole).value<quintptr>());
    return FMain.VerifySystem(s) ? s : nullptr;
}

void TForm_SpeakerGroups::Set_Groups(const TList& aSystems)
{
    FSystems.clear();
    for (int32_t i = 0; i < aSystems.Count(); ++i) FSystems.push_back(aSystems.Get<TKPSystemBase>(i));
    Rebuild();
}

void TForm_SpeakerGroups::Set_Group(TKPSystemBase& aSystem)
{
    if (std::find(FSystems.begin(), FSystems.end(), &aSystem) == FSystems.end()) FSystems.push_back(&aSystem);
    Rebuild();
}

void TForm_SpeakerGroups::Rebuild()
{
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    FIsInternal = true;
    FTree->clear();
    std::vector<QTreeWidgetItem*> zoneItems;
    const int32_t numZones = FZones ? FZones->NumGroups() : 0;
    for (int32_t i = 0; i < numZones; ++i) {
        TKPGroupSpeakers* zone = FZones->Get_Group(i);
        auto* item = new QTreeWidgetItem(FTree, {zone->Get_NameStr()});
        item->setData(0, ZonesObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(zone)));
        item->setData(0, ZonesIsSystemRole, false);
        QFont f = item->font(0);
        f.setBold(true);
        item->setFont(0, f);
        zoneItems.push_back(item);
    }
    QTreeWidgetItem* noZone = nullptr;
    for (TKPSystemBase* s : FSystems) {
        QTreeWidgetItem* parent = nullptr;
        if (TKPGroupSpeakers* zone = FZones ? FZones->SpeakerToGroup(s) : nullptr) {
            for (int32_t i = 0; i < numZones; ++i)
                if (FZones->Get_Group(i) == zone) parent = zoneItems[static_cast<size_t>(i)];
        }
        if (!parent) {
            if (!noZone) {
                noZone = new QTreeWidgetItem(FTree, {ResStr(ToolWindowsStr::SZonesWithout)});
                noZone->setForeground(0, QColor(0x60, 0x60, 0x60));
            }
            parent = noZone;
        }
        auto* item = new QTreeWidgetItem(parent, {s->Get_NameStr(), s->Get_ProtypeName_Short()});
        item->setData(0, ZonesObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(s)));
        item->setData(0, ZonesIsSystemRole, true);
        item->setSelected(s->Get_IsSelected());
    }
    FTree->expandAll();
    FTree->resizeColumnToContents(1);
    FIsInternal = false;
}

void TForm_SpeakerGroups::Set_Selection()
{
    if (DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); })) {
        Rebuild();
        return;
    }
    FIsInternal = true;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (TKPSystemBase* s = SystemOfItem(*it)) (*it)->setSelected(s->Get_IsSelected());
    FIsInternal = false;
}

void TForm_SpeakerGroups::Invalidate_Tree() { Rebuild(); }

void TForm_SpeakerGroups::Remove_NonExistingSystems()
{
    if (DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); })) Rebuild();
}

void TForm_SpeakerGroups::Remove_Items(const TList& aItems)
{
    if (DropEntries(FSystems, [&aItems](TKPSystemBase* s) { return !aItems.Contains(s); })) Rebuild();
}

void TForm_SpeakerGroups::NewProject()
{
    FSystems.clear();
    FIsInternal = true;
    FTree->clear();
    FIsInternal = false;
}

void TForm_SpeakerGroups::Tree_SelectionChanged()
{
    if (FIsInternal) return;
    TKPSystemBase* only = nullptr;
    int32_t count = 0;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
        TKPSystemBase* s = SystemOfItem(*it);
        if (!s) continue;
        s->Set_IsSelected((*it)->isSelected());
        if ((*it)->isSelected()) {
            only = s;
            ++count;
        }
    }
    PostToMain(KPMsg_GroupFormChanged, pfc_Selection, count == 1 ? only : nullptr);
}

// ================================================================ venue planes

namespace {
constexpr int PlanesObjectRole = Qt::UserRole;
constexpr int PlanesIsItemRole = Qt::UserRole + 1;
constexpr int PlanesGroupRole = Qt::UserRole + 2;
} // namespace

TForm_VenuePlanes::TForm_VenuePlanes(QWidget* aOwner, TKPMain& aMain)
    : TKPToolWindow(aOwner, ResStr(ToolWindowsStr::SVenuePlanesCaption), HelpVenuePlanes), FMain(aMain)
{
    setObjectName(QStringLiteral("Form_VenuePlanes"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("Tree_VenuePlanes"));
    FTree->setHeaderLabels({ResStr(ToolWindowsStr::SPlanesColumnName), ResStr(ToolWindowsStr::SPlanesColumnKind),
                            ResStr(ToolWindowsStr::SPlanesColumnAudience)});
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FTree);
    resize(440, 340);

    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { Tree_SelectionChanged(); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* aItem, int) {
        if (!aItem || !aItem->data(0, PlanesIsItemRole).toBool()) return;
        auto* v = reinterpret_cast<TKPVenueItemBase*>(aItem->data(0, PlanesObjectRole).value<quintptr>());
        if (FMain.Get_Venue().VerifyVenueItem(v)) PostToMain(KPMsg_EditRequest, 2, v);
    });
    connect(FTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
        if (FPopupMenu) FPopupMenu->popup(FTree->viewport()->mapToGlobal(aPos));
    });
}

void TForm_VenuePlanes::Set_VenueItems(int32_t /*aMode*/, const TList& aVenueItems, const TList& aVenueGroups)
{
    FItems.clear();
    FGroups.clear();
    for (int32_t i = 0; i < aVenueItems.Count(); ++i) FItems.push_back(aVenueItems.Get<TKPVenueItemBase>(i));
    for (int32_t i = 0; i < aVenueGroups.Count(); ++i) FGroups.push_back(aVenueGroups.Get<TObject>(i));
    Rebuild();
}

void TForm_VenuePlanes::Add_VenueItem(TKPVenueItemBase& aItem)
{
    if (std::find(FItems.begin(), FItems.end(), &aItem) == FItems.end()) FItems.push_back(&aItem);
    Rebuild();
}

void TForm_VenuePlanes::Replace_VenueItem(TKPVenueItemBase& aOld, TKPVenueItemBase& aNew)
{
    std::replace(FItems.begin(), FItems.end(), &aOld, &aNew);
    Rebuild();
}

void TForm_VenuePlanes::Update_VenueItems() { Rebuild(); }

void TForm_VenuePlanes::Remove_NonExistingItems() { Rebuild(); }

void TForm_VenuePlanes::Remove_Items(const TList& aItems)
{
    const bool planes = DropEntries(FItems, [&aItems](TKPVenueItemBase* v) { return !aItems.Contains(v); });
    const bool groups = DropEntries(FGroups, [&aItems](TObject* g) { return !aItems.Contains(g); });
    if (planes || groups) Rebuild();
}

void TForm_VenuePlanes::Rebuild()
{
    const TKPVenue& venue = FMain.Get_Venue();
    DropEntries(FItems, [&venue](TKPVenueItemBase* v) { return venue.VerifyVenueItem(v); });
    const auto& groups = venue.Get_VenueGroups();
    DropEntries(FGroups, [&groups](TObject* g) {
        for (int32_t i = 0; i < groups.Count(); ++i)
            if (groups.Get(i) == g) return true;
        return false;
    });
    FIsInternal = true;
    FTree->clear();
    std::vector<std::pair<int32_t, QTreeWidgetItem*>> groupItems;
    for (TObject* o : FGroups) {
        auto* g = static_cast<TKPVenueItemGroup*>(o);
        auto* item = new QTreeWidgetItem(FTree, {g->Get_NameStr()});
        item->setData(0, PlanesGroupRole, g->Get_GroupIndex());
        QFont f = item->font(0);
        f.setBold(true);
        item->setFont(0, f);
        item->setSelected(g->Get_IsSelected());
        groupItems.emplace_back(g->Get_GroupIndex(), item);
    }
    QTreeWidgetItem* noGroup = nullptr;
    for (TKPVenueItemBase* v : FItems) {
        QTreeWidgetItem* parent = nullptr;
        for (const auto& [index, item] : groupItems)
            if (index == v->Get_GroupIndex()) parent = item;
        if (!parent) {
            if (!noGroup) {
                noGroup = new QTreeWidgetItem(FTree, {ResStr(ToolWindowsStr::SPlanesWithoutGroup)});
                noGroup->setForeground(0, QColor(0x60, 0x60, 0x60));
                noGroup->setData(0, PlanesGroupRole, 0);
            }
            parent = noGroup;
        }
        const uint32_t kind = std::min<uint32_t>(v->Get_VenueItemType(), vit_Sphere);
        const uint32_t audience = std::min<uint32_t>(v->Get_AudienceType(), kpa_Surface);
        auto* item = new QTreeWidgetItem(parent, {v->Get_NameStr(), ResStr(ToolWindowsStr::SPlanesKinds[kind]),
                                                  ResStr(AudienceTypeNames[audience])});
        item->setData(0, PlanesObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(v)));
        item->setData(0, PlanesIsItemRole, true);
        item->setData(0, PlanesGroupRole, v->Get_GroupIndex());
        item->setSelected(v->Get_IsSelected());
    }
    FTree->expandAll();
    FTree->resizeColumnToContents(1);
    FTree->resizeColumnToContents(2);
    FIsInternal = false;
}

void TForm_VenuePlanes::Set_Selection()
{
    const TKPVenue& venue = FMain.Get_Venue();
    if (DropEntries(FItems, [&venue](TKPVenueItemBase* v) { return venue.VerifyVenueItem(v); })) {
        Rebuild();
        return;
    }
    FIsInternal = true;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if ((*it)->data(0, PlanesIsItemRole).toBool())
            (*it)->setSelected(
                reinterpret_cast<TKPVenueItemBase*>((*it)->data(0, PlanesObjectRole).value<quintptr>())->Get_IsSelected());
    FIsInternal = false;
}

int32_t TForm_VenuePlanes::Get_SelGroupIndex() const
{
    const QList<QTreeWidgetItem*> sel = FTree->selectedItems();
    return sel.isEmpty() ? 0 : sel.first()->data(0, PlanesGroupRole).toInt();
}

void TForm_VenuePlanes::NewProject()
{
    FItems.clear();
    FGroups.clear();
    FIsInternal = true;
    FTree->clear();
    FIsInternal = false;
}

void TForm_VenuePlanes::Tree_SelectionChanged()
{
    if (FIsInternal) return;
    const TKPVenue& venue = FMain.Get_Venue();
    TKPVenueItemBase* only = nullptr;
    int32_t count = 0;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
        if (!(*it)->data(0, PlanesIsItemRole).toBool()) continue;
        auto* v = reinterpret_cast<TKPVenueItemBase*>((*it)->data(0, PlanesObjectRole).value<quintptr>());
        if (!venue.VerifyVenueItem(v)) continue;
        v->Set_IsSelected((*it)->isSelected());
        if ((*it)->isSelected()) {
            only = v;
            ++count;
        }
    }
    PostToMain(KPMsg_VenueFormChanged, pfc_Selection, count == 1 ? only : nullptr);
}
