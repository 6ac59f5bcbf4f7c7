#include "KP_SimBaseItem.h"

#include "Speakers_ResStr.h"
#include "Platform/List.h"
#include "Platform/SysUtils.h"
#include "W_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
constexpr int32_t SimBaseItemVersion = 3;
}

// ================================================================ TKPSimBaseItem

TKPSimBaseItem::TKPSimBaseItem(TKPItemTypes aItemType)
    : FItemType(aItemType)
{
    Set_NewID();
}

TWStreamer& TKPSimBaseItem::Get_DialogStreamer() const
{
    if (!FDialogStreamer) FDialogStreamer = TWStreamer::Create_Memory(nullptr, true);
    return *FDialogStreamer;
}

TKPSimBaseItem::~TKPSimBaseItem() = default;

void TKPSimBaseItem::Clear_DialogStreamer() { FDialogStreamer.reset(); }

void TKPSimBaseItem::Set_IsSelected(bool aIsSelected) { FIsSelected = aIsSelected; }
void TKPSimBaseItem::Set_Color(uint32_t aColor) { FColor = aColor; }
void TKPSimBaseItem::Set_DataScale(const TKPDataScaleRec&) {}

TKPDataScaleRec TKPSimBaseItem::Get_DataScale() const
{
    TKPDataScaleRec r;
    InitDataScaleRec(r);
    return r;
}

void TKPSimBaseItem::Set_IsHidden(bool aValue) { FIsHidden = aValue; }
bool TKPSimBaseItem::Get_IsHidden() const { return FIsHidden; }
void TKPSimBaseItem::Set_IsSystemMute(bool) {}
bool TKPSimBaseItem::Get_IsSystemMute() const { return false; }
void TKPSimBaseItem::Set_DelaySpecType(TKPDelaySpecTypes) {}
TKPDelaySpecTypes TKPSimBaseItem::Get_DelaySpecType() const { return dsp_Time; }
TKPPosRec TKPSimBaseItem::Get_Position() const { return TKPPosRec{}; }
void TKPSimBaseItem::Set_Position(const TKPPosRec&) {}
TKPPosRec TKPSimBaseItem::Get_Position_Undo() const { return Get_Position(); }
void TKPSimBaseItem::Set_Position_Undo(const TKPPosRec& aValue) { Set_Position(aValue); }
void TKPSimBaseItem::Set_Electronics(const TKPElectronicsRec&) {}

TKPElectronicsRec TKPSimBaseItem::Get_Electronics() const
{
    TKPElectronicsRec r;
    InitElectronicsRec(r);
    return r;
}

bool TKPSimBaseItem::Get_HasCoverage() const { return false; }
bool TKPSimBaseItem::Get_ShowCoverage() const { return false; }
TKPVenueItemTypes TKPSimBaseItem::Get_VenueItemType() const { return vit_None; }

void TKPSimBaseItem::Assign_Old(TObject* aVIO)
{
    auto* src = dynamic_cast<TKPSimBaseItem*>(aVIO);
    if (src == nullptr || src == this) return;
    FID = src->FID;
    FItemType = src->FItemType;
    FNameStr = src->FNameStr;
    FInfoStr = src->FInfoStr;
    FIsSelected = src->FIsSelected;
    Set_DataScale(src->Get_DataScale());
    // the embedded-streamer block needs an enclosing block to be read back
    auto tmp = TWStreamer::Create_Memory();
    tmp->WriteBegin(1);
    tmp->WriteStreamer(src->Get_DialogStreamer());
    tmp->WriteEnd();
    tmp->Reset();
    tmp->ReadBegin(1);
    tmp->ReadStreamer(Get_DialogStreamer());
    tmp->ReadEnd();
}

void TKPSimBaseItem::StreamWriter(TWStreamer& S, bool)
{
    S.WriteBegin(SimBaseItemVersion);
    S.WriteID(FID);
    S.WriteType(FItemType);
    S.WriteString(FNameStr);
    S.WriteString(FInfoStr);
    if (FDialogStreamer)
        S.WriteStreamer(*FDialogStreamer);
    else
        S.WriteStreamer(*TWStreamer::Create_Memory(nullptr, true));
    S.WriteColor(FColor);
    S.WriteBoolean(FIsHidden);
    S.WriteEnd();
}

void TKPSimBaseItem::StreamReader(TWStreamer& S)
{
    S.ReadBegin(SimBaseItemVersion);
    int64_t id = FID;
    TKPItemTypes itemType = FItemType;
    S.ReadID(id);
    S.ReadType(itemType);
    if (static_cast<uint32_t>(itemType) > it_VenueGroup) throw Exception(WStr::SBrokenStream);
    S.ReadString(FNameStr, 0, 0, -1);
    S.ReadString(FInfoStr, 0, 0, -1);
    S.ReadStreamer(Get_DialogStreamer());
    if (FDialogStreamer->Size() == 0) FDialogStreamer.reset(); // nothing kept
    S.ReadColor(FColor, 2);
    S.ReadBoolean(FIsHidden, 3);
    S.ReadEnd();
    // New items of this run must never take an identifier a file brought.
    FID = LoadedUniqueID(id);
    FItemType = itemType;
}

void TKPSimBaseItem::AfterLoadProject() { Setup(true); }

void TKPSimBaseItem::Setup(bool)
{
    if (FDrawElementOwner) FDrawElementOwner->Clear();
}

void TKPSimBaseItem::UpdatePos() { Set_Position(Get_Position()); }
void TKPSimBaseItem::Convert_Units(TKPUnitTypes, TKPUnitTypes) {}
QString TKPSimBaseItem::Get_LabelStr() const { return FNameStr; }
QString TKPSimBaseItem::Get_LabelDetailsStr() const { return QString(); }
QString TKPSimBaseItem::Get_DrawGLAnnotation() const { return QString(); }
void TKPSimBaseItem::Set_AxialRotation(double, int32_t) {}

void TKPSimBaseItem::Get_AxialRotation(double& aRotCabinet, double& aRotHorn, bool& aOnlyCab, bool& aOnlyHorn) const
{
    aRotCabinet = 0;
    aRotHorn = 0;
    aOnlyCab = false;
    aOnlyHorn = false;
}

TKPAsymHornSet TKPSimBaseItem::Get_AsymHornSet() const { return TKPAsymHornSet{}; }
bool TKPSimBaseItem::IsStacked() const { return false; }
bool TKPSimBaseItem::IsFlown() const { return false; }
void TKPSimBaseItem::DXF_Polygon(QStringList&) {}
void TKPSimBaseItem::Calc_Beamwidth(TZahlVector&) {}

void TKPSimBaseItem::Set_NewID() { FID = NewUniqueID(); }

void TKPSimBaseItem::AssignItem(TKPSimBaseItem& aSource, bool aSaveID)
{
    const int64_t ownID = FID;
    auto tmp = TWStreamer::Create_Memory(nullptr, false);
    aSource.StreamWriter(*tmp, false);
    tmp->Reset();
    StreamReader(*tmp);
    if (aSaveID) FID = ownID;
}

bool TKPSimBaseItem::IsMountedUpsideDown() const
{
    double rotCabinet = 0, rotHorn = 0;
    bool onlyCab = false, onlyHorn = false;
    Get_AxialRotation(rotCabinet, rotHorn, onlyCab, onlyHorn);
    return std::fabs(std::fabs(rotCabinet) - 180.0) < 1.0;
}

TKPDrawElement* TKPSimBaseItem::Get_MainDrawElement() const
{
    return FDrawElementOwner ? FDrawElementOwner->Get_MainDrawElement() : nullptr;
}

QString TKPSimBaseItem::Get_DXFLayernameStr() const
{
    return CollapseWhiteSpace(FNameStr, QLatin1Char(' '));
}

void TKPSimBaseItem::Take_DrawElement(std::unique_ptr<TKPHostedDrawElement> aOwner, TKPDrawElement* aElement)
{
    FDrawElementOwner = std::move(aOwner);
    FDrawElement = FDrawElementOwner ? aElement : nullptr;
}

// ================================================================ TKPItemCoord

TKPItemCoord::TKPItemCoord(const TKPSimBaseItem* aSimBaseItem, bool aHasChanged) : FHasChanged(aHasChanged)
{
    if (aSimBaseItem == nullptr) {
        FHasChanged = false;
        return;
    }
    FItemType = aSimBaseItem->Get_ItemType();
    FPos = aSimBaseItem->Get_Position_Undo();
    FID = aSimBaseItem->Get_ID();
}

// ================================================================ TKPEquipmentItem

TKPEquipmentItem::TKPEquipmentItem(const QString& aPrototypeStr, int32_t aQty)
    : FPrototypeStr(aPrototypeStr), FQty(aQty)
{
}

std::unique_ptr<TKPEquipmentItem> TKPEquipmentItem::CreateCopy() const
{
    auto c = std::make_unique<TKPEquipmentItem>(FPrototypeStr, FQty);
    c->FParamStr = FParamStr;
    return c;
}

QString TKPEquipmentItem::Get_CaptionStr() const
{
    if (FParamStr.isEmpty()) return FPrototypeStr;
    return Format(SpkStr::SEquipmentCaption, {FPrototypeStr, FParamStr});
}

// ================================================================ lists of items

namespace {
TKPSimBaseItem* ItemAt(const TList& aList, int32_t i) { return aList.Get<TKPSimBaseItem>(i); }
} // namespace

void SortItemsOnTag(TList& aList)
{
    if (aList.Count() < 2) return;
    aList.Sort([](TObject* a, TObject* b) {
        const int32_t ta = static_cast<TKPSimBaseItem*>(a)->Get_Tag();
        const int32_t tb = static_cast<TKPSimBaseItem*>(b)->Get_Tag();
        return ta < tb ? -1 : (ta > tb ? 1 : 0);
    });
}

void SortItemsOnID(TList& aList)
{
    if (aList.Count() < 2) return;
    aList.Sort([](TObject* a, TObject* b) {
        const int64_t ia = static_cast<TKPSimBaseItem*>(a)->Get_ID();
        const int64_t ib = static_cast<TKPSimBaseItem*>(b)->Get_ID();
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    });
}

void EnsureUniqueIDs(TList& aList)
{
    const int32_t n = aList.Count();
    // the identifiers with the positions, in the order of identifier and,
    // among equal ones, of the list (the first keeps it); the list stays as it is
    std::vector<std::pair<int64_t, int32_t>> byID;
    byID.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        TKPSimBaseItem* item = ItemAt(aList, i);
        item->Set_Tag(i);
        // A renewed identifier must lie above every identifier of the list,
        // wherever the items got theirs from.
        NoteLoadedUniqueID(item->Get_ID());
        byID.emplace_back(item->Get_ID(), i);
    }
    std::sort(byID.begin(), byID.end());
    // one outside the counter's range is renewed as a repeated one is
    int64_t last = 0;
    for (size_t k = 0; k < byID.size(); ++k) {
        TKPSimBaseItem* item = ItemAt(aList, byID[k].second);
        if ((k > 0 && item->Get_ID() == last) || !IsUniqueIDInRange(item->Get_ID()))
            item->Set_NewID();
        else
            last = item->Get_ID();
    }
}

T3Vector MeanPosition(const TList& aList)
{
    const int32_t n = aList.Count();
    if (n == 0) return T3Vector{};
    T3Vector sum;
    for (int32_t i = 0; i < n; ++i) {
        const T3Vector p = ItemAt(aList, i)->Get_Position().P;
        sum.x += p.x;
        sum.y += p.y;
        sum.z += p.z;
    }
    return T3Vector{sum.x / n, sum.y / n, sum.z / n};
}
