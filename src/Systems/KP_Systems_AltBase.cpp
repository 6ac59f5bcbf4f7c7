/*
 * Freezes whole systems into memory streams and brings them back on demand. An alternative keeps a
 * few descriptive values beside the image produced by the system's own writer, and the list holds
 * the alternatives newest first. Restoring runs the factory, then the system's reader, then its
 * after-load step, in that order. Copying a list is a write into a temporary memory stream
 * followed by a read, so the two lists share no objects.
 */
#include "KP_Systems_AltBase.h"

#include "KP_Database.h"
#include "KP_Prototype_Base.h"
#include "KP_System_Base.h"
#include "KP_Systems_Factory.h"
#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "Systems_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"

namespace {

constexpr int32_t SystemAltVersion = 1;
constexpr int32_t SystemsAltBaseVersion = 1;
/// The least a stored alternative takes (block frames aside): its kind,
/// three string lengths and the image's size.
constexpr int64_t MinSystemAltBytes = 4 + 4 + 4 + 4 + 4;

} // namespace

TKPSystemAlt::TKPSystemAlt(TKPSystemBase* aSystem) : FStreamer(TWStreamer::Create_Memory())
{
    if (aSystem == nullptr) return;
    FSystemType = aSystem->Get_SystemType();
    FNameStr = aSystem->Get_NameStr();
    FProtoTypeIDStr = aSystem->Get_ProtoTypeIDStr();
    if (const TKPPrototype* proto = aSystem->Get_Prototype_Base()) FProtoTypeNameStr = proto->Get_NameStr();
    // The image is written without contours (aIncludeContours is false).
    aSystem->StreamWriter(*FStreamer, false);
}

TKPSystemAlt::~TKPSystemAlt() = default;

void TKPSystemAlt::StreamWriter(TWStreamer& S)
{
    S.WriteBegin(SystemAltVersion);
    S.WriteType(FSystemType);
    S.WriteString(FNameStr);
    S.WriteString(FProtoTypeIDStr);
    S.WriteString(FProtoTypeNameStr);
    S.WriteStreamer(*FStreamer);
    S.WriteEnd();
}

void TKPSystemAlt::StreamReader(TWStreamer& S)
{
    S.ReadBegin(SystemAltVersion);
    S.ReadEnum(FSystemType, KPSystemTypeCount);
    S.ReadString(FNameStr);
    S.ReadString(FProtoTypeIDStr);
    S.ReadString(FProtoTypeNameStr);
    S.ReadStreamer(*FStreamer);
    S.ReadEnd();
}

QString TKPSystemAlt::Get_ListLegend() const
{
    return Format(ResStr(SysStr::SAltListLegend), {FNameStr, FProtoTypeNameStr});
}

std::unique_ptr<TKPSystemBase> TKPSystemAlt::Create_System(const TKPDataBase& aDataBase, QString* aReason) const
{
    // An Exception from the lookup, the factory, the reader or the after-load step ends as nil
    // here, and the unique_ptr releases a half-read system.
    try {
        // The factory would stand a simulation point in for a product that is
        // gone, and read this kind's image into it: refuse instead.
        if (aDataBase.Get_ProtoType(FProtoTypeIDStr) == nullptr) throw Exception(ResStr(SysStr::SSystemNotSupported));
        // The writer leaves the stream at its end and an earlier restore may have read it, so it
        // is rewound before each use. The method is const but still moves this shared position.
        FStreamer->Reset();
        std::unique_ptr<TKPSystemBase> system = NewStoredSystemOfKind(FSystemType, FProtoTypeIDStr, aDataBase);
        system->StreamReader(*FStreamer);
        system->AfterLoadProject();
        return system;
    } catch (const Exception& e) {
        if (aReason != nullptr) *aReason = e.Message();
        return nullptr;
    }
}

void TKPSystemsAltBase::SystemsAltToStrings(std::vector<TKPSystemAltLine>& aLines) const
{
    // The lines hold plain pointers into FList; they dangle once their alternative is cleared,
    // dropped or replaced by a read.
    for (const auto& alt : FList) aLines.push_back({alt->Get_ListLegend(), alt.get()});
}

TKPSystemAlt* TKPSystemsAltBase::Get_Item(int32_t aIndex) const
{
    if (aIndex < 0 || aIndex >= Count()) throw ERangeError();
    return FList[static_cast<size_t>(aIndex)].get();
}

void TKPSystemsAltBase::Add_System(TKPSystemBase* aSystem)
{
    if (aSystem == nullptr) return;
    FList.insert(FList.begin(), std::make_unique<TKPSystemAlt>(aSystem));
    // With five stored the insertion makes six; the oldest then sits at index 5 and is cut off.
    if (FList.size() > static_cast<size_t>(MaxAlternatives)) FList.resize(MaxAlternatives);
}

void TKPSystemsAltBase::Assign(TKPSystemsAltBase& aSource)
{
    // The source is fully written before StreamReader clears the own list, so assigning a list to
    // itself keeps its content.
    auto tmp = TWStreamer::Create_Memory();
    aSource.StreamWriter(*tmp);
    tmp->Reset();
    StreamReader(*tmp);
    AfterLoad();
}

void TKPSystemsAltBase::StreamWriter(TWStreamer& S)
{
    S.WriteBegin(SystemsAltBaseVersion);
    S.WriteInt(Count());
    for (const auto& alt : FList) alt->StreamWriter(S);
    S.WriteEnd();
}

void TKPSystemsAltBase::StreamReader(TWStreamer& S)
{
    FList.clear();
    // Entries gather in a local vector and move into FList after ReadEnd, so an exception half way
    // cannot leave a partly filled list.
    std::vector<std::unique_ptr<TKPSystemAlt>> read;
    S.ReadBegin(SystemsAltBaseVersion);
    int32_t n = 0;
    S.ReadInt(n);
    // The count comes from the stream, so it is checked against the least size of an entry, 20
    // bytes, before the loop allocates for it.
    S.CheckReadCount(n, MinSystemAltBytes);
    for (int32_t i = 0; i < n; ++i) {
        auto alt = std::make_unique<TKPSystemAlt>(nullptr);
        alt->StreamReader(S);
        read.push_back(std::move(alt));
    }
    S.ReadEnd();
    FList = std::move(read);
}

void TKPSystemsAltBase::AfterLoad()
{
    for (const auto& alt : FList) alt->AfterLoad();
}
