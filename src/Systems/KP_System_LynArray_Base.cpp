/*
 * Holds the cabinets of a line array as an ordered list and builds, edits, streams, queries and
 * sums the pressure of that list. List order is physical: index 0 is the top cabinet of a flown
 * array and the bottom one of a stacked array. Any insert, removal or move must be followed by
 * Relink, which renews the neighbour pointers. Setup then passes the list to the drawn array and
 * gives the cabinets their drawn speakers; Calc_Pressure reads those and skips a cabinet that has
 * none. Setup IDs are stored per role, not per cabinet.
 */
#include "KP_System_LynArray_Base.h"

#include "HW_Filer.h"
#include "HW_Mech_Utils.h"
#include "HW_Rad.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Setups.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "Systems_ResStr.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_Physics.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int32_t LynArraySpeakersVersion = 3;
/// At or below it no line-of-sight test is made.
constexpr double LineOfSightFrequLimit = 200.0;

// The order in which the setup IDs are written and read. Reordering it would hand the IDs of
// stored files to the wrong roles.
constexpr TLynArraySpeakerTypes LynArrayRoles[] = {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub};

} // namespace

// ================================================================ construction

TKPSystemLynArrayBase::TKPSystemLynArrayBase(TKPSystemTypes aSystemType, TKPProtoLynArray* aProtoType)
    : TKPSystemBase(aSystemType, aProtoType), FProtoType(aProtoType)
{
    Set_DrawElement(std::make_unique<TKPDrawGL_LynArray>(this));
    if (FProtoType != nullptr) FProtoType->Get_DefaultSetups(FSetupIDStrs, true);
}

TKPSystemLynArrayBase::~TKPSystemLynArrayBase()
{
    // the drawn cabinets go with the element; the cabinets must not point at them
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Clear_DrawSpeaker();
}

void TKPSystemLynArrayBase::AfterLoadProject()
{
    // the array is set up once, not loading (the item's after-load would set it up too)
    FSystemsAltBase.AfterLoad();
    Setup(false);
}

TKPDrawGL_LynArray* TKPSystemLynArrayBase::Get_DrawLynArray() const
{
    // Gives null when there is no drawn element or one of another type, so callers test the
    // result.
    return dynamic_cast<TKPDrawGL_LynArray*>(Get_DrawElement());
}

void TKPSystemLynArrayBase::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::Setup(aIsLoading);
    // The cabinets drop their old drawn speakers before the drawn array is rebuilt, and they stay
    // without one if the method returns early.
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Clear_DrawSpeaker();
    TKPDrawGL_LynArray* draw = Get_DrawLynArray();
    if (draw == nullptr) return;
    draw->Setup_FromSystem(*this);
    // A missing setup does not stop the loop. It is only noted, so the user gets one message
    // however many cabinets lack theirs.
    bool missing = false;
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        FSpeakers.Get(i)->Set_DrawElement(draw->Get_LynSpeaker(i));
        if (Get_CabinetSetup(i) == nullptr) missing = true;
    }
    if (missing) TKPSystemNotices::Tell(ResStr(SysStr::SSetupMissing));
}

bool TKPSystemLynArrayBase::IsStacked() const { return FProtoType != nullptr && FProtoType->IsArrayStacked(); }
bool TKPSystemLynArrayBase::IsFlown() const { return FProtoType != nullptr && FProtoType->IsArrayFlown(); }

// ================================================================ cabinets

int32_t TKPSystemLynArrayBase::Get_SpeakerIndex(const TKPSystemLynSpeaker* aSpeaker) const
{
    return FSpeakers.IndexOf(aSpeaker);
}

TKPSystemLynSpeaker* TKPSystemLynArrayBase::Get_ArraySpeaker(int32_t aIndex) const
{
    // Out-of-range indices give null instead of failing; the Get_Cabinet methods further down
    // build their fallback values on that.
    return aIndex >= 0 && aIndex < FSpeakers.Count() ? FSpeakers.Get(aIndex) : nullptr;
}

TKPSystemLynSpeaker* TKPSystemLynArrayBase::Get_ArraySpeaker(TLynArraySpeakerTypes aArraySpeakerType) const
{
    // The search starts at list index 0, so it finds the topmost cabinet of the role in a flown
    // array and the lowest in a stacked one.
    for (int32_t i = 0; i < FSpeakers.Count(); ++i)
        if (FSpeakers.Get(i)->Get_ArraySpeakerType() == aArraySpeakerType) return FSpeakers.Get(i);
    return nullptr;
}

void TKPSystemLynArrayBase::Relink()
{
    // Rewrites both pointers of every cabinet from its list position, so it repairs the chain
    // after any kind of edit. With three cabinets the middle one points to 0 and 2, and the outer
    // ends are null.
    const int32_t n = FSpeakers.Count();
    for (int32_t i = 0; i < n; ++i) {
        TKPSystemLynSpeaker* s = FSpeakers.Get(i);
        s->FPrev = i > 0 ? FSpeakers.Get(i - 1) : nullptr;
        s->FNext = i + 1 < n ? FSpeakers.Get(i + 1) : nullptr;
    }
}

int32_t TKPSystemLynArrayBase::DisplayToListIndex(int32_t aIndex) const
{
    // Display indices count from the top. In a stacked array of 5, display index 0 is list index 4
    // and the reverse, so the same formula converts both ways.
    return IsStacked() ? FSpeakers.Count() - aIndex - 1 : aIndex;
}

void TKPSystemLynArrayBase::Increment_ArraySpeakers(TLynArraySpeakerTypes aArraySpeakerType, int32_t aDeltaNum,
                                                    int32_t aAtIndex)
{
    CheckSystemChangeAllowed();
    // A negative number removes cabinets, a positive one inserts them. All checks that can throw
    // come before the first insert, so a refused addition leaves the list as it was.
    if (aDeltaNum == 0 || FProtoType == nullptr) return;
    const int32_t count = FSpeakers.Count();

    if (aDeltaNum < 0) {
        if (count == 0) return;
        if (aDeltaNum == -1 && aAtIndex >= 0 && aAtIndex < count) {
            FSpeakers.FreeObject(aAtIndex);
        } else {
            // Each pass removes the cabinet of the role that is nearest the end of the list, and
            // the loop ends early when none is left: asking for 5 with 3 present removes 3.
            for (int32_t k = 0; k < -aDeltaNum; ++k) {
                int32_t last = -1;
                for (int32_t i = FSpeakers.Count() - 1; i >= 0 && last < 0; --i)
                    if (FSpeakers.Get(i)->Get_ArraySpeakerType() == aArraySpeakerType) last = i;
                if (last < 0) break;
                FSpeakers.FreeObject(last);
            }
        }
        Relink();
        return;
    }

    const int32_t n = aDeltaNum;
    TKPProtoLynArrayItem* item = FProtoType->Get_ProtoTypeItem_Speaker(aArraySpeakerType);
    if (item == nullptr) throw EKTSystem(678);
    const TLynAllowedPosTypes allowed = item->FAllowedPosType;
    const TLynCreatePosTypes createPos = item->FCreatePosType;
    const bool stacked = IsStacked();

    int32_t p = aAtIndex;
    // An index outside the array means that no position was asked for. Otherwise a stacked array
    // turns the display index into a list index: with 6 cabinets, 1 becomes 4.
    if (p >= count || p < 0) p = -1;
    else if (stacked) p = count - p - 1;

    // The limits of the product (for flown arrays unless the program allows
    // any number) and, for every array, the positions it holds.
    {
        // The limits are tested with the counts the array would have after the addition, hence the
        // new cabinets are added to their role first.
        int32_t nMain = 0, nDown = 0, nBass = 0, nSub = 0;
        Get_NumSpeakerPrototypes(nMain, nDown, nBass, nSub);
        // Capping the number keeps the sums below from overflowing on a huge request; the true
        // number is tested separately in 64 bits.
        const int32_t nAdd = std::min(n, LynArrayMaxCabinets + 1);   // more fails below anyway
        switch (aArraySpeakerType) {
        case kpa_Main: nMain += nAdd; break;
        case kpa_Down: nDown += nAdd; break;
        case kpa_Bass: nBass += nAdd; break;
        case kpa_Sub: nSub += nAdd; break;
        }
        const TKPMaxUnitTypes unitType = Get_MechStatus();
        const double extra = SpeakerOfPrototype(item->FPrototypeObj) != nullptr ? nAdd * item->Get_UnitFactor() : 0.0;
        const bool mixed = MechIsMixedArray(unitType, nMain, nBass, nSub);
        TKPMaxUnitsErrSet errs;
        // The cabinet maximum holds for every array, since the fixed-size arrays elsewhere rely on
        // it. The product's own limits are asked only for arrays that are not stacked, and only
        // while unlimited numbers are off.
        if (int64_t(count) + n > LynArrayMaxCabinets)
            errs.Include(mue_NArray);
        else if (!AllowLynUnlimitedSpeakers && !stacked)
            errs = FProtoType->CheckArrayTotalLength(nMain, nDown, nBass, nSub, unitType, mixed, extra);
        if (!errs.IsEmpty())
            throw Exception(ResStr(SysStr::SMaxUnitsExceeded) + QStringLiteral("\r\n") +
                            Get_ErrorString_ArraySizeOverflow(unitType, true, errs));
    }

    // The cabinets tied to the bottom or the top form a block at each end; their counts mark where
    // the space between them begins and ends.
    int32_t nBottom = 0, nTop = 0;
    for (int32_t i = 0; i < count; ++i) {
        const TLynAllowedPosTypes a = FSpeakers.Get(i)->AllowedPosType();
        if (a == hwal_Bottom) ++nBottom;
        else if (a == hwal_Top) ++nTop;
    }
    // Chooses between the stacked and the flown index for one physical place, as the two lists run
    // in opposite directions.
    auto pick = [stacked](int32_t s, int32_t f) { return stacked ? s : f; };
    auto sameRoleAt = [&](int32_t i) {
        return i >= 0 && i < count && FSpeakers.Get(i)->Get_ArraySpeakerType() == aArraySpeakerType;
    };
    auto isBassSub = [](TLynArraySpeakerTypes t) { return t == kpa_Bass || t == kpa_Sub; };

    if (allowed == hwal_Bottom) {
        // The lowest place is the front of a stacked list and the end of a flown one.
        p = pick(0, count);
    } else if (allowed == hwal_Top) {
        p = pick(count, 0);
    } else if (createPos == hwap_Bottom) {
        // Beside a chosen cabinet of the same role the new ones go directly below it, which is
        // index p when stacked and p + 1 when flown. Otherwise they go just above the bottom
        // block: flown with 8 cabinets, 2 of them tied to the bottom, gives index 6.
        p = p >= 0 && sameRoleAt(p) ? pick(p, p + 1) : pick(nBottom, count - nBottom);
    } else if (createPos == hwap_Top) {
        // The same rule for a chosen cabinet, but the fallback is directly under the top block:
        // flown with one cabinet tied to the top gives index 1.
        p = p >= 0 && sameRoleAt(p) ? pick(p, p + 1) : pick(count - nTop, nTop);
    } else {
        if (p >= 0) {
            const TKPSystemLynSpeaker* at = FSpeakers.Get(p);
            // A chosen place is given up when a cabinet that is neither bass nor sub would be put
            // next to a bass or sub that may not stand freely. The search below then finds
            // another.
            const bool keep = isBassSub(aArraySpeakerType) || !isBassSub(at->Get_ArraySpeakerType()) ||
                              at->AllowedPosType() == hwal_Free;
            p = keep ? p + 1 : -1;
        }
        if (p < 0) {
            for (int32_t g = count - nBottom - 1; g >= nTop && p < 0; --g)
                if (sameRoleAt(g)) p = pick(g - 1, g + 1);
            for (int32_t l = count - nBottom - 1; l >= nTop && p < 0; --l)
                if (FSpeakers.Get(l)->AllowedPosType() == hwal_Free) p = pick(l - 1, l + 1);
            if (p < 0) p = pick(nTop, count - nBottom);
        }
    }
    // Insert needs an index from 0 to count; p equal to count appends.
    p = std::clamp(p, 0, count);

    // The neighbours are looked up before inserting, because the indices shift afterwards. New
    // cabinets take the XPR index of the one before them, else of the one after, and 0 in an empty
    // array.
    TKPSystemLynSpeaker* prev = p >= 1 ? FSpeakers.Get(p - 1) : nullptr;
    TKPSystemLynSpeaker* next = p < count ? FSpeakers.Get(p) : nullptr;
    const int32_t xpr = prev != nullptr ? prev->Get_XPRIndex() : next != nullptr ? next->Get_XPRIndex() : 0;
    // Counting k up along with the position keeps the new cabinets together as one block starting
    // at p.
    for (int32_t k = 0; k < n; ++k)
        FSpeakers.Insert(p + k, std::make_unique<TKPSystemLynSpeaker>(FProtoType, item, xpr));
    Relink();
}

bool TKPSystemLynArrayBase::CanMove_ArraySpeaker(int32_t aSpeakerIndex) const
{
    if (aSpeakerIndex < 0 || aSpeakerIndex >= FSpeakers.Count() || FProtoType == nullptr) return false;
    // Both must agree: the product has to allow rearranging at all, and the single cabinet has to
    // be movable.
    if (FProtoType->Get_ArrangementType() != hwar_Movable) return false;
    return FSpeakers.Get(DisplayToListIndex(aSpeakerIndex))->AllowedToMove();
}

bool TKPSystemLynArrayBase::Move_ArraySpeakers(int32_t aFromIndex, int32_t aToIndex)
{
    CheckSystemChangeAllowed();
    // The target is tested like the source, so a cabinet cannot be dropped onto the place of one
    // that has to stay put.
    if (!CanMove_ArraySpeaker(aFromIndex) || !CanMove_ArraySpeaker(aToIndex)) return false;
    FSpeakers.Move(DisplayToListIndex(aFromIndex), DisplayToListIndex(aToIndex));
    Relink();
    return true;
}

void TKPSystemLynArrayBase::Move_ArraySpeakers(TKPSystemLynSpeaker* aSpeakerFrom, TKPSystemLynSpeaker* aSpeakerTo)
{
    CheckSystemChangeAllowed();
    // These are list indices already, so no display conversion is made. A cabinet that is not in
    // this array gives a negative index and nothing moves.
    const int32_t from = Get_SpeakerIndex(aSpeakerFrom), to = Get_SpeakerIndex(aSpeakerTo);
    if (from < 0 || to < 0) return;
    FSpeakers.Move(from, to);
    Relink();
}

void TKPSystemLynArrayBase::Clear_SpeakerSelections()
{
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Clear_SpeakerSelection();
}

void TKPSystemLynArrayBase::Set_SetupIDStr(TLynArraySpeakerTypes aArraySpeakerType, const QString& aSetupIDStr)
{
    CheckSystemChangeAllowed();
    // The ID belongs to the role, so it changes the setup that Get_CabinetSetup finds for every
    // cabinet of that role at once.
    FSetupIDStrs[size_t(aArraySpeakerType)] = aSetupIDStr;
}

const QString& TKPSystemLynArrayBase::Get_SetupIDStr(TLynArraySpeakerTypes aArraySpeakerType) const
{
    return FSetupIDStrs[size_t(aArraySpeakerType)];
}

void TKPSystemLynArrayBase::Build_FromPrototypeDefaults()
{
    // Needs a prototype, and leaves the neighbour pointers to the caller: Build_Default relinks
    // afterwards.
    FSpeakers.Clear();
    // the members in the product's order, each where it may stand, as
    // adding them one by one places them: a member allowed only at the
    // bottom (or the top) of the array stands there, the others between
    std::vector<TKPProtoLynArrayItem*> bottom, free, top;
    int32_t count = 0;
    for (int32_t i = 0; i < FProtoType->Get_NumItems(); ++i) {
        TKPProtoLynArrayItem* item = FProtoType->Get_Item(i);
        if (item->Get_Speaker() == nullptr || !item->Get_Speaker()->IsLynArraySpeaker()) continue;
        auto& place = item->FAllowedPosType == hwal_Bottom ? bottom : item->FAllowedPosType == hwal_Top ? top : free;
        // The maximum is counted across all items in product order, so when the defaults exceed it
        // the later items are cut short.
        for (int32_t k = 0; k < item->FNumDefault && count < LynArrayMaxCabinets; ++k, ++count) place.push_back(item);
    }
    // list index 0 is the top cabinet of a flown array, the bottom one of a stacked array
    const bool stacked = IsStacked();
    // Joins the three groups from list index 0 on. With 2 bottom and 3 free cabinets, a stacked
    // array has the bottom ones at 0 and 1, a flown array at 3 and 4.
    for (const auto* part : stacked ? std::array{&bottom, &free, &top} : std::array{&top, &free, &bottom})
        for (TKPProtoLynArrayItem* item : *part) FSpeakers.Add(std::make_unique<TKPSystemLynSpeaker>(FProtoType, item, 0));
}

void TKPSystemLynArrayBase::Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                                          const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
    if (FProtoType == nullptr) return;
    int32_t numPairs = 0;
    TLynArraySpeakerTypeArr roles{};
    TLynRigAngleArr angles{};
    bool fromSetting = false;
    if (aDefSpeakerSetting != nullptr && aDefSpeakerSetting->Get_LynAngles(numPairs, roles, angles)) {
        numPairs = std::clamp(numPairs, 0, LynArrayMaxCabinets);
        FSpeakers.Clear();
        fromSetting = true;
        for (int32_t i = 0; i < numPairs; ++i) {
            TKPProtoLynArrayItem* item = FProtoType->Get_ProtoTypeItem_Speaker(roles[size_t(i)]);
            // One role that this product cannot supply discards the whole setting, not just that
            // cabinet; the partly filled list is cleared again by Build_FromPrototypeDefaults.
            if (item == nullptr || item->Get_Speaker() == nullptr || !item->Get_Speaker()->IsLynArraySpeaker()) {
                fromSetting = false;
                break;
            }
            FSpeakers.Add(std::make_unique<TKPSystemLynSpeaker>(FProtoType, item, 0));
        }
    }
    if (!fromSetting) {
        // Zero also tells the loop below that the angles do not belong to these cabinets, so each
        // rig starts at angle index 0.
        numPairs = 0;
        Build_FromPrototypeDefaults();
    }
    // Has to come before the loop, which asks each cabinet for its rig to the previous one.
    Relink();
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        TKPSystemLynSpeaker* s = FSpeakers.Get(i);
        const TKPProtoLynRig* rig = s->Get_RigToPrev();
        if (rig == nullptr) continue;
        // angles[i] belongs to the joint between cabinet i and the one before it. A rig without
        // angles gets index 0 instead of a lookup.
        s->Set_RigAngleIndex(numPairs == 0 || rig->Get_NumAngles() <= 0 ? 0 : rig->AngleToNextIndex(angles[size_t(i)]));
    }
}

// ================================================================ the cabinets block

void TKPSystemLynArrayBase::StreamWriter_Speakers(TWStreamer& S) const
{
    // Count, cabinets, then setup IDs: StreamReader_Speakers depends on this order, and a new
    // field needs a higher version that the reader tests for.
    S.WriteBegin(LynArraySpeakersVersion);
    S.WriteInt(FSpeakers.Count());
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->StreamWriter(S);
    for (TLynArraySpeakerTypes r : LynArrayRoles) S.WriteString(FSetupIDStrs[size_t(r)]);
    S.WriteEnd();
}

void TKPSystemLynArrayBase::StreamReader_Speakers(TWStreamer& S)
{
    FSpeakers.Clear();
    try {
        const int32_t v = S.ReadBegin(LynArraySpeakersVersion);
        int32_t n = 0;
        S.ReadInt(n);
        // a cabinet block takes more than a byte; an array holds at most
        // LynArrayMaxCabinets (a larger count is a broken stream)
        S.CheckReadCount(n > LynArrayMaxCabinets ? -1 : n, 1);
        for (int32_t i = 0; i < n; ++i) {
            // The cabinet starts without an item and is filled from the stream. It joins the list
            // only after its block was read completely, so a failure never leaves a half-read
            // cabinet behind.
            auto s = std::make_unique<TKPSystemLynSpeaker>(FProtoType, nullptr, 0);
            s->StreamReader(S);
            FSpeakers.Add(std::move(s));
        }
        // Blocks before version 3 hold no IDs, and the present ones then stay.
        if (v >= 3)
            for (TLynArraySpeakerTypes r : LynArrayRoles) FSetupIDStrs[size_t(r)] = S.ReadString();
        S.ReadEnd();
        // The retired list lies behind the block, not in it, and so is skipped only after ReadEnd.
        // Leaving it unread would put all later reads out of step.
        if (v < 2) SkipRetiredArrayList(S);   // the retired list of older files
    } catch (...) {
        // The cabinets read before the failure remain in the list, so they need valid neighbour
        // pointers before the exception travels on.
        Relink();
        throw;
    }
    if (FProtoType != nullptr) FProtoType->Get_DefaultSetups(FSetupIDStrs, false);
    Relink();
}

// ================================================================ queries

TKPPrototype* TKPSystemLynArrayBase::Get_Prototype_Base() const { return FProtoType; }

QString TKPSystemLynArrayBase::Get_ProtoType_IDStr() const
{
    return FProtoType != nullptr ? FProtoType->Get_IDStr() : QString();
}

void TKPSystemLynArrayBase::Get_NumSpeakerPrototypes(int32_t& aNmain, int32_t& aNDown, int32_t& aNBass,
                                                     int32_t& aNSub) const
{
    // Clears the outputs first, which lets callers pass uninitialised variables, as the queries
    // below do.
    aNmain = aNDown = aNBass = aNSub = 0;
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        switch (FSpeakers.Get(i)->Get_ArraySpeakerType()) {
        case kpa_Main: ++aNmain; break;
        case kpa_Down: ++aNDown; break;
        case kpa_Bass: ++aNBass; break;
        case kpa_Sub: ++aNSub; break;
        }
    }
}

bool TKPSystemLynArrayBase::IsDownOnly() const
{
    int32_t m, d, b, s;
    Get_NumSpeakerPrototypes(m, d, b, s);
    // Asking for at least one down cabinet makes an empty array answer false; IsSubOnly does the
    // same for subs.
    return d > 0 && m == 0 && b == 0 && s == 0;
}

bool TKPSystemLynArrayBase::IsSubOnly() const
{
    int32_t m, d, b, s;
    Get_NumSpeakerPrototypes(m, d, b, s);
    return s > 0 && m == 0 && d == 0 && b == 0;
}

bool TKPSystemLynArrayBase::Get_IsStackedMixed() const
{
    int32_t m, d, b, s;
    Get_NumSpeakerPrototypes(m, d, b, s);
    // Mixed here means main and down cabinets together; bass and sub cabinets do not matter.
    return IsStacked() && m > 0 && d > 0;
}

bool TKPSystemLynArrayBase::Get_HasStackedDowns() const
{
    int32_t m, d, b, s;
    Get_NumSpeakerPrototypes(m, d, b, s);
    return IsStacked() && d > 0;
}

TKPMaxUnitsErrSet TKPSystemLynArrayBase::CheckArrayLength(TKPMaxUnitTypes aMaxUnitType) const
{
    // Without a product there are no limits to exceed, so the empty set means no error.
    if (FProtoType == nullptr) return {};
    int32_t m, d, b, s;
    Get_NumSpeakerPrototypes(m, d, b, s);
    const bool mixed = MechIsMixedArray(aMaxUnitType, m, b, s);
    // The extra amount is 0 because the array is tested as it stands, whereas
    // Increment_ArraySpeakers passes the share of the cabinets about to be added.
    return FProtoType->CheckArrayTotalLength(m, d, b, s, aMaxUnitType, mixed, 0);
}

QString TKPSystemLynArrayBase::Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes aMaxUnitType, bool aWithMix,
                                                                 TKPMaxUnitsErrSet aErrSet) const
{
    if (FProtoType == nullptr) return QString();
    int32_t m, d, b, s;
    Get_NumSpeakerPrototypes(m, d, b, s);
    const bool mixed = aWithMix && MechIsMixedArray(aMaxUnitType, m, b, s);
    return FProtoType->Get_ErrorString_ArraySizeOverflow(aMaxUnitType, mixed, aErrSet);
}

void TKPSystemLynArrayBase::Get_ArrayTypes(TLynArraySpeakerTypeArr& aArr) const
{
    // Entries beyond the last cabinet read as kpa_Main, so the count is needed to tell them from
    // real main cabinets.
    aArr.fill(kpa_Main);
    for (int32_t i = 0; i < FSpeakers.Count() && i < LynArrayMaxCabinets; ++i)
        aArr[size_t(i)] = FSpeakers.Get(i)->Get_ArraySpeakerType();
}

void TKPSystemLynArrayBase::Get_RigAngles(TLynRigAngleArr& aArr) const
{
    aArr.fill(0);
    // The angles come from the drawn array, not from the cabinets, so without one they are all 0.
    if (const TKPDrawGL_LynArray* draw = Get_DrawLynArray()) draw->Get_RigAngles(aArr);
}

bool TKPSystemLynArrayBase::Get_ArraySpeakerInfos(TLynArraySpeakerTypes aArraySpeakerType, bool aUseShortName,
                                                  QString& aNameStr, int32_t& aNumItems) const
{
    aNumItems = 0;
    if (FProtoType == nullptr || !FProtoType->Get_ArraySpeakerSet().Contains(aArraySpeakerType)) return false;
    const TKPProtoLynArrayItem* item = FProtoType->Get_ProtoTypeItem_Speaker(aArraySpeakerType);
    if (item == nullptr || item->Get_Speaker() == nullptr) return false;
    const TKPProtoSpeaker* sp = item->Get_Speaker();
    aNameStr = aUseShortName ? sp->Get_ShortNameStr() : sp->Get_NameStr();
    // Counts by speaker object, not by role. The result is false when the product offers the role
    // but the array has no such cabinet, although the name has been set by then.
    for (int32_t i = 0; i < FSpeakers.Count(); ++i)
        if (FSpeakers.Get(i)->Get_ProtoTypeSpeaker() == sp) ++aNumItems;
    return aNumItems > 0;
}

void TKPSystemLynArrayBase::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        TKPProtoSpeaker* sp = FSpeakers.Get(i)->Get_ProtoTypeSpeaker();
        if (sp == nullptr) continue;
        if (!aList.Contains(sp)) aList.Add(sp);
        // The list takes each speaker once while its tag counts the cabinets: 6 of one and 2 of
        // another give two entries, with tags raised by 6 and 2. The tags are not reset here, so
        // earlier counts carry on.
        sp->Set_Tag(sp->Get_Tag() + 1);
    }
}

void TKPSystemLynArrayBase::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Get_ListOfEquipmentItems(aList);
}

void TKPSystemLynArrayBase::Get_SetupsForPrinting(QStringList& aStrings) const
{
    TList speakers;
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        TKPProtoSpeaker* sp = FSpeakers.Get(i)->Get_ProtoTypeSpeaker();
        // Each speaker is printed once, however many cabinets use it.
        if (sp == nullptr || speakers.Contains(sp)) continue;
        speakers.Add(sp);
        const QString& id = FSetupIDStrs[size_t(sp->FLynArraySpeakerType)];
        if (id.isEmpty()) continue;
        const TKPSetup* setup = sp->Get_Setup(id);
        // The ID is compared again, ignoring case, so that a setup found under a different ID is
        // not printed as the chosen one.
        if (setup != nullptr && setup->FSetupIdentifierStr.compare(id, Qt::CaseInsensitive) == 0)
            aStrings.append(sp->Get_NameStr() + QLatin1Char('=') + setup->Get_ListLegend_Verbose());
    }
}

bool TKPSystemLynArrayBase::HasActivePassive() const
{
    for (int32_t i = 0; i < FSpeakers.Count(); ++i)
        if (FSpeakers.Get(i)->HasActivePassive()) return true;
    return false;
}

bool TKPSystemLynArrayBase::Has_RadSide() const
{
    for (int32_t i = 0; i < FSpeakers.Count(); ++i)
        if (const TKPProtoSpeaker* sp = FSpeakers.Get(i)->Get_ProtoTypeSpeaker(); sp != nullptr && sp->Has_RadSide())
            return true;
    return false;
}

void TKPSystemLynArrayBase::Reset_RadBeamParams()
{
    if (TKPDrawGL_LynArray* draw = Get_DrawLynArray()) draw->Reset_RadBeamParams();
}

void TKPSystemLynArrayBase::Debug_Output_Prototypes(QStringList& aStrings) const
{
    if (FProtoType != nullptr) FProtoType->Debug_Output_Prototypes(aStrings);
}

void TKPSystemLynArrayBase::Assign_Prototypes(const TKPSystemBase& Source, bool KeepID)
{
    TKPSystemBase::Assign_Prototypes(Source, KeepID);
    // Copies only between two line arrays that have different product objects; if both share one
    // object there is nothing to copy.
    if (const auto* src = dynamic_cast<const TKPSystemLynArrayBase*>(&Source);
        src != nullptr && src->FProtoType != nullptr && FProtoType != nullptr && src->FProtoType != FProtoType)
        FProtoType->Assign_Prototypes(*src->FProtoType, KeepID);
}

// ================================================================ what the drawn array reads

bool TKPSystemLynArrayBase::IsLynArrayFlown() const
{
    return FProtoType != nullptr && FProtoType->IsLynArrayFlownVert();
}

TLynClusterTypes TKPSystemLynArrayBase::Get_ClusterType() const
{
    return FProtoType != nullptr ? FProtoType->Get_ClusterType() : hwc_FlownVert;
}

TKPProtoSpeaker* TKPSystemLynArrayBase::Get_CabinetPrototype(int32_t aIndex) const
{
    const TKPSystemLynSpeaker* s = Get_ArraySpeaker(aIndex);
    return s != nullptr ? s->Get_ProtoTypeSpeaker() : nullptr;
}

TKPLynRigJointRec TKPSystemLynArrayBase::Get_CabinetJoint(int32_t aIndex) const
{
    TKPLynRigJointRec r;
    const TKPSystemLynSpeaker* s = Get_ArraySpeaker(aIndex);
    if (s == nullptr) return r;
    r.HasRig = s->Get_RigAngleValue(r.Angle, r.Offset);
    // The mode is -1 for a cabinet without a rig, and an index outside the array returns the
    // record with its initial values.
    r.AngleMode = r.HasRig ? s->Get_AngleMode() : -1;
    return r;
}

int32_t TKPSystemLynArrayBase::Get_CabinetXPRIndex(int32_t aIndex) const
{
    const TKPSystemLynSpeaker* s = Get_ArraySpeaker(aIndex);
    return s != nullptr ? s->Get_XPRIndex() : 0;
}

bool TKPSystemLynArrayBase::Get_CabinetIsMute(int32_t aIndex) const
{
    const TKPSystemLynSpeaker* s = Get_ArraySpeaker(aIndex);
    return s != nullptr && s->Get_IsItemMute();
}

TKPIndividualCardioTypes TKPSystemLynArrayBase::Get_CabinetIndividualCardio(int32_t aIndex) const
{
    const TKPSystemLynSpeaker* s = Get_ArraySpeaker(aIndex);
    return s != nullptr ? s->Get_IndividualCardioType() : inc_FR;
}

TKPSetup* TKPSystemLynArrayBase::Get_CabinetSetup(int32_t aIndex) const
{
    const TKPSystemLynSpeaker* s = Get_ArraySpeaker(aIndex);
    const TKPProtoSpeaker* sp = s != nullptr ? s->Get_ProtoTypeSpeaker() : nullptr;
    // The ID is chosen by the cabinet's role and then looked up in its own speaker. Null means no
    // cabinet, no speaker or no setup found, which Setup reports to the user.
    return sp != nullptr ? sp->Get_Setup(FSetupIDStrs[size_t(s->Get_ArraySpeakerType())]) : nullptr;
}

// ================================================================ the pressure sum

bool TKPSystemLynArrayBase::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                          TList* aEdgeList, const void* aCurContourHandle, int32_t /*aBand*/,
                                          TLynSPTypes aSPType, TLynVenueInterSectionVert* aVIS,
                                          TList* aInterSections, Complex& ap) const
{
    ap = Complex{0, 0};
    // aIgnoreMute lifts only the mute of the whole array; muted cabinets are still left out in the
    // loop.
    if (!aIgnoreMute && FElectronics.Mute) return false;

    // Everything from here to the loop depends only on the frequency, the level type and the
    // electronics, so it is worked out once for all cabinets.
    const TSPLWeightingTypes w = FrequWeightingType(aSPType);
    const double g = AttenuationToAmpl(FElectronics.Attenuation);
    const bool usePassive = !FElectronics.IsActiveXOver;
    const double k = GetWaveNumber(af);
    const double phi = ElecDelayPhase(af, FElectronics);
    const double a = GetSPLWeighting(w, af);
    const double scale = PressureScaleBase;   // the map's headroom is the map's to apply
    const double airCoeff = AirAbsCoeff(af);
    // The lists arrive untyped and are cast without a test, so the caller must pass lists of
    // exactly these element types.
    const auto* tris = static_cast<const TObjListOf<TKPGroundTriObj>*>(aTriList);
    const auto* edges = static_cast<const TObjListOf<TKPEdgeObj>*>(aEdgeList);
    const auto* ownMesh = static_cast<const TVenueContours*>(aCurContourHandle);

    bool contributed = false;
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        const TKPSystemLynSpeaker* cab = FSpeakers.Get(i);
        const TKPDrawGL_LynArray_Speaker* D = cab->Get_DrawSpeaker();
        if (cab->Get_IsItemMute() || D == nullptr) continue;
        // The passive response needs both: the electronics are not set to an active crossover, and
        // the cabinet can be run either way.
        const bool passive = usePassive && cab->HasActivePassive();
        const T3Vector B = D->Get_RadPointBase();
        const double x = D->Get_XPR_Ampl(af);
        const Complex C = IndividualCardioFactor(af, D->Get_IndividualCardio_Distance());
        const double m = D->Get_Speaker_MaxAmplOnAxis1m();
        const double r0 = D->Get_OnAxisFrequResponse(af, false, passive);
        const double dir = D->Get_Directivity_LynArray(af, aP1);
        bool visible = true;
        const double o = ObstructionFactor(tris, edges, ownMesh, k, B, aP1, visible);
        // The real amplitude common to all radiating points of the cabinet. Distance, air
        // absorption and phase differ from point to point and follow in the inner loop.
        const double A = o * g * dir * r0 * x * m * a * scale;
        // A cabinet judged not visible from its base point is dropped with all its points, before
        // any of them is tried.
        if (!visible) continue;
        const int32_t n = D->Get_NumRadPoints();
        Complex s{0, 0};
        // Each point adds a spherical wave that falls with 1/r and loses a little more to the air:
        // a coefficient of 0.1 over r = 20 gives 10^-0.1, about 0.79.
        for (int32_t j = 0; j < n; ++j) {
            const T3Vector R = D->Get_RadPoint(j);
            // The frequency is tested first, so the costly intersection test is skipped at or
            // below the limit. A blocked point is left out, but it still counts in n.
            if (af > LineOfSightFrequLimit && IsLineOfSightBlocked(aInterSections, R, aP1, aVIS)) continue;
            contributed = true;
            double r = LengthToSI(Distance3Vector(R, aP1));
            // Must come before the division by r below, which would blow up for a listening point
            // on top of a radiating point.
            LimitMinDistance(r);
            // absorption does not depend on the level shown: every level type takes it
            const double air = std::pow(10.0, -0.05 * airCoeff * r);
            // Travel time and electronic delay both turn the phase backwards, hence the two minus
            // signs; the cardioid factor C is then multiplied in as a complex number.
            const double th = -k * r - phi;
            const Complex u = ComplexMul(Complex{std::cos(th) / r, std::sin(th) / r}, C);
            s.x += u.x * (A * air);
            s.y += u.y * (A * air);
        }
        // Averaging keeps a cabinet's level independent of how many points represent it. With 4
        // points and one blocked, three waves are still divided by 4, so the cabinet gets quieter.
        // The test avoids a division by zero.
        if (n > 0) {
            ap.x += s.x / n;
            ap.y += s.y / n;
        }
    }
    // Reversed polarity is the same sign for all cabinets, so it is applied once to the finished
    // sum.
    if (FElectronics.Invert) ap = Complex{-ap.x, -ap.y};
    // False means that no point reached aP1, and ap is then zero.
    return contributed;
}
