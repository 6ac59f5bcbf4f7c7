/*
 * Manages the contour settings of one graph style: it sets the defaults, copies, merges and
 * compares styles, and moves them to and from a stream. The style owns its colour maps, so lists
 * are always rebuilt as new objects, and the map in use is a separate copy that stays valid when a
 * list is replaced. New lists are completed in a local variable before they are moved into the
 * style, which keeps the old content if a step fails. Writer and reader must handle the same
 * fields in the same order.
 */
#include "XG_Style_Contours.h"

#include "W_Files.h"
#include "W_Stream.h"
#include "XG_ContourColors.h"

namespace {

// Fills a local list first and moves it at the end, so an exception while copying leaves the
// target as it was, and source and target may even be the same list.
void CopyMaps(const TContourColorList& aSource, TContourColorList& aTarget)
{
    TContourColorList l;
    for (const auto& c : aSource) l.push_back(std::make_unique<TContourColor>(c.get()));
    aTarget = std::move(l);
}

} // namespace

TStyleContours::TStyleContours()
{
    // Has to run before the next line, which takes the first entry and needs a list that is not
    // empty.
    Add_BuildInContourColors(FColors_BuildIn);
    FColorSelected = std::make_unique<TContourColor>(FColors_BuildIn.front().get());
}

void TStyleContours::Init(const QString& aFolder)
{
    FContourType = con_ColorsOnly;
    for (TContourOutlineHSLRec& o : FOutlineHSLs) o = MakeContourOutlineHSL(1, coup_Opaque, 0, 0, 0);
    // Emptied before the file is read, so that a failed load cannot leave maps of an earlier file
    // under the name set next.
    FColors_Extra.clear();
    FColors_Extra_Name = ContourColorsFileName;
    try {
        Load_ContourColorsFile(JoinPath(aFolder.isEmpty() ? GetExeFolder() : aFolder, FColors_Extra_Name),
                               FColors_Extra);
    } catch (const std::exception&) {
        // an unreadable maps file leaves the maps read so far
    }
}

void TStyleContours::Assign(const TStyleContours& Source)
{
    // Copying a style onto itself would have the selected map assign from itself, so it ends here.
    if (&Source == this) return;
    FContourType = Source.FContourType;
    FContourOutlineBW = Source.FContourOutlineBW;
    FShowLevelNumbers = Source.FShowLevelNumbers;
    FOutlineHSLs = Source.FOutlineHSLs;
    CopyMaps(Source.FColors_BuildIn, FColors_BuildIn);
    CopyMaps(Source.FColors_Extra, FColors_Extra);
    FColors_Extra_Name = Source.FColors_Extra_Name;
    // Fills the existing object instead of replacing it, so pointers to the map in use stay valid;
    // FColorSelected must not be null here.
    FColorSelected->Assign(Source.FColorSelected.get());
}

void TStyleContours::Assign_Colors_Extra(const QString& aName, const std::vector<const TContourColor*>& aContourColors)
{
    // The copies are made before the old list is released, so the pointers passed in may refer to
    // entries of FColors_Extra itself. Null pointers are skipped.
    TContourColorList l;
    for (const TContourColor* c : aContourColors)
        if (c) l.push_back(std::make_unique<TContourColor>(c));
    FColors_Extra_Name = aName;
    FColors_Extra = std::move(l);
}

void TStyleContours::Assign_Compare(const TStyleContours& aNew, const TStyleContours& aRef, bool /*ForStyleManager*/)
{
    // For a flag that is false here and in aRef, true in aNew is taken over; if aRef has true, the
    // false here counts as a change and stays.
    if (FContourType == aRef.FContourType) FContourType = aNew.FContourType;
    if (FShowLevelNumbers == aRef.FShowLevelNumbers) FShowLevelNumbers = aNew.FShowLevelNumbers;
    if (FContourOutlineBW == aRef.FContourOutlineBW) FContourOutlineBW = aNew.FContourOutlineBW;
    // Each outline record is merged as a whole: one changed component keeps the entire record.
    for (size_t i = 0; i < FOutlineHSLs.size(); ++i)
        if (SameContourOutlineHSL(FOutlineHSLs[i], aRef.FOutlineHSLs[i])) FOutlineHSLs[i] = aNew.FOutlineHSLs[i];

    // The map in use counts as unchanged when its name equals that of aRef, whatever its content.
    // If one of the three maps is absent, aNew's map is taken when there is one.
    if (FColorSelected && aNew.FColorSelected && aRef.FColorSelected) {
        if (FColorSelected->Get_MapName() == aRef.FColorSelected->Get_MapName())
            FColorSelected->Assign(aNew.FColorSelected.get());
    } else if (aNew.FColorSelected) {
        FColorSelected = std::make_unique<TContourColor>(aNew.FColorSelected.get());
    }

    CopyMaps(aNew.FColors_BuildIn, FColors_BuildIn);

    // With three filled lists the file name decides whether the list is unchanged. Otherwise
    // aNew's list wins if it has maps, so an empty list never replaces a filled one.
    const bool replace = (!FColors_Extra.empty() && !aNew.FColors_Extra.empty() && !aRef.FColors_Extra.empty())
                             ? FColors_Extra_Name == aRef.FColors_Extra_Name
                             : !aNew.FColors_Extra.empty();
    if (replace) {
        CopyMaps(aNew.FColors_Extra, FColors_Extra);
        FColors_Extra_Name = aNew.FColors_Extra_Name;
    }
}

bool TStyleContours::HasSameValues(const TStyleContours& aOther) const
{
    if (FContourType != aOther.FContourType || FShowLevelNumbers != aOther.FShowLevelNumbers ||
        FContourOutlineBW != aOther.FContourOutlineBW)
        return false;
    for (size_t i = 0; i < FOutlineHSLs.size(); ++i)
        if (!SameContourOutlineHSL(FOutlineHSLs[i], aOther.FOutlineHSLs[i])) return false;
    if (bool(FColorSelected) != bool(aOther.FColorSelected)) return false;
    if (FColorSelected && FColorSelected->Get_MapName() != aOther.FColorSelected->Get_MapName()) return false;
    return FColors_Extra_Name.compare(aOther.FColors_Extra_Name, Qt::CaseInsensitive) == 0 &&
           FColors_Extra.size() == aOther.FColors_Extra.size();
}

void TStyleContours::StreamWriter(TWStreamer& S) const
{
    // The reader expects this sequence, the reserved 8 and 4 bytes included; a field added here
    // has to be read at the same place.
    S.WriteBegin(2);
    S.WriteType(FContourType);
    S.WriteBoolean(FShowLevelNumbers);
    S.WriteBoolean(FContourOutlineBW);
    S.WriteDummyBytes(8);
    S.WriteDummyBytes(4);
    WriteContourOutlineHSLs(S, FOutlineHSLs);
    S.WriteString(FColors_Extra_Name);
    S.WriteInt(static_cast<int32_t>(FColors_Extra.size()));
    for (const auto& c : FColors_Extra) c->StreamWriter(S);
    // The reader always expects a map at this place, so an absent one is written as a default map.
    if (FColorSelected)
        FColorSelected->StreamWriter(S);
    else
        TContourColor().StreamWriter(S);
    S.WriteEnd();
}

void TStyleContours::StreamReader(TWStreamer& S)
{
    // Read into a scratch style first: a broken block changes nothing.
    const int32_t v = S.ReadBegin(2);
    // Read as a plain number, because the stream may hold a value outside the enumeration; it is
    // checked before it becomes a contour type.
    uint32_t t = FContourType;
    S.ReadCardinal(t);
    bool levelNumbers = FShowLevelNumbers;
    S.ReadBoolean(levelNumbers);
    bool bw = FContourOutlineBW;
    S.ReadBoolean(bw);
    S.ReadDummyBytes(8);
    S.ReadDummyBytes(4);
    TContourOutlineHSLArr outlines = FOutlineHSLs;
    ReadContourOutlineHSLs(S, outlines);
    QString name;
    S.ReadString(name);
    int32_t n = 0;
    S.ReadInt(n);
    // every map block takes at least its tags, end position and counts
    S.CheckReadCount(n, 29);
    TContourColorList extra;
    for (int32_t i = 0; i < n; ++i) {
        auto c = std::make_unique<TContourColor>();
        c->StreamReader(S);
        extra.push_back(std::move(c));
    }
    auto selected = std::make_unique<TContourColor>();
    selected->StreamReader(S);
    S.ReadEnd();

    // The number is unsigned, so the upper limit is enough. A larger value keeps the present type
    // while the rest of the block is still taken over.
    if (t <= con_None) FContourType = static_cast<TContourTypes>(t);
    FShowLevelNumbers = levelNumbers;
    // The flag is read in either case to keep the stream position right, but below block version 2
    // its value is dropped and the present one stays.
    if (v >= 2) FContourOutlineBW = bw;
    FOutlineHSLs = outlines;
    FColors_Extra_Name = name;
    FColors_Extra = std::move(extra);
    FColorSelected = std::move(selected);
}
