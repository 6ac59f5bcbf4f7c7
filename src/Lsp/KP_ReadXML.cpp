/*
 * Turns the parsed product XML into prototype objects: a section reader walks the element children
 * of its section, adds an object per accepted row to the list it is given and fills it from the
 * row's items and attributes. Rows name one another by text, and the Resolve functions turn that
 * text into pointers by searching lists filled earlier, so documents go before series, both before
 * speakers, speakers and accessories before line arrays and combinations, and line arrays before
 * clusters. Missing required data and unknown references raise an Exception; the rows added until
 * then stay in the lists. Line arrays and combinations also record values per member in a shared
 * map, because one rig prototype can serve in several arrays. Inside WithReadLookups, document and
 * member references are found through hash tables instead of walks.
 */
#include "KP_ReadXML.h"

#include "HW_Utils.h"
#include "KP_DataFile_Utils.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Prototype_WxmArray.h"
#include "Lsp_ResStr.h"
#include "Platform/StringListText.h"
#include "Platform/SysUtils.h"
#include "W_ResStr.h"
#include "W_Strings.h"
#include "W_XML.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Being noreturn, it can end a function that returns a value: Resolve_Doc and Read_ElementKind
// finish with a call to it and need no return after it.
[[noreturn]] void Fail(const char* aPattern, std::initializer_list<TFmtArg> aArgs)
{
    throw Exception(Format(ResStr(aPattern), aArgs));
}

/// A broken reader rule, named like an assertion of this unit.
[[noreturn]] void FailAssertion(const char* aText, int aLine)
{
    // The callers pass __LINE__, so the number in the message moves with edits to this source. The
    // unit name is a literal and does not follow a rename.
    Fail(LspStr::SReaderAssertion, {ResStr(aText), QStringLiteral("KP_ReadXML"), aLine});
}

QString NodeName(const pugi::xml_node& aNode) { return QString::fromUtf8(aNode.name()); }

// Compares case-sensitively. pugixml gives an empty name for a null node, so a null handle matches
// none of the names looked for here.
bool NameIs(const pugi::xml_node& aNode, const char* aName) { return std::strcmp(aNode.name(), aName) == 0; }

/// Every element child of the node, in document order.
template <typename F>
void ForEachElement(const pugi::xml_node& aNode, F aFunc)
{
    // Text, comments and processing instructions between the elements are passed over. A null node
    // has no first child, so the loop runs zero times; Read_CombiArrays relies on that when a row
    // has no "Combinations".
    for (pugi::xml_node c = aNode.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) aFunc(c);
}

/// The index of the text in the table, compared exactly; -1 when absent.
template <size_t N>
int ExactIndex(const std::array<const char*, N>& aTable, const QString& aText)
{
    // The result is a table position that callers cast straight to an enumerator. A table must
    // therefore list its words in the order of its enum; inserting a word in the middle shifts the
    // meaning of those after it.
    for (size_t i = 0; i < N; ++i)
        if (aText == QLatin1String(aTable[i])) return static_cast<int>(i);
    return -1;
}

/// The item text as one of the table's enumerators, compared exactly: empty
/// or missing gives aDefault when aEmptyAllowed, else raises; any other
/// text raises. The error names aElementName.
template <typename E, size_t N>
E ReadExactEnum(const pugi::xml_node& aItem, const char* aItemName, const std::array<const char*, N>& aTable,
                bool aEmptyAllowed, E aDefault, const QString& aElementName, const char* aMessage)
{
    // The default is an empty text and the item is not required here, so a missing item and an
    // empty one look the same from now on.
    const QString s = XmlGetItemStr(aItem, ResStr(aItemName), QString(), false);
    if (s.isEmpty()) {
        if (aEmptyAllowed) return aDefault;
        // With aEmptyAllowed false the aDefault argument has no effect. Read_LynArraySection
        // passes hwc_FlownVert for "Type", yet a row without a type raises rather than becoming a
        // flown vertical array.
        Fail(aMessage, {aElementName});
    }
    const int i = ExactIndex(aTable, s);
    if (i < 0) Fail(aMessage, {aElementName});
    return static_cast<E>(i);
}

/// A set from a comma text of table words (exact; others ignored); a
/// non-empty text of which no word is in the table raises naming aHolderName.
template <typename TSet, typename E, size_t N>
TSet ReadSet(const pugi::xml_node& aNode, const char* aItemName, const std::array<const char*, N>& aTable,
             const QString& aHolderName)
{
    // The set is built from nothing and returned by value. A caller that assigns it to an
    // inherited field therefore empties that field when the item is missing.
    TSet result;
    const QString s = XmlGetItemStr(aNode, ResStr(aItemName), QString(), false);
    if (s.isEmpty()) return result;
    for (const QString& word : CommaTextToList(s)) {
        // Words are trimmed before the exact comparison. With a table holding A and B, "A, x"
        // gives {A}, while "x" alone leaves the set empty and raises below.
        const int i = ExactIndex(aTable, word.trimmed());
        if (i >= 0) result.Include(static_cast<E>(i));
    }
    if (result.IsEmpty()) Fail(LspStr::STypeUnknown, {aHolderName});
    return result;
}

/// A number item; non-finite values count as not a number.
double ReadFloat(const pugi::xml_node& aNode, const char* aItemName, double aDefault)
{
    // What a missing item does depends on the caller's aDefault: passing the field's current value
    // keeps what a base row supplied, as with "Mass"; passing a constant resets it, as with a
    // rig's "Offset".
    const double v = XmlGetItemFloat(aNode, ResStr(aItemName), aDefault, false);
    return std::isfinite(v) ? v : aDefault;
}

// The same rule for defaults as in ReadFloat applies. With aRequired set, a missing item is left
// to the XML helper to reject.
int32_t ReadInt(const pugi::xml_node& aNode, const char* aItemName, int32_t aDefault, bool aRequired = false)
{
    return XmlGetItemInt(aNode, ResStr(aItemName), aDefault, aRequired);
}

/// A number list of the XML helpers whose values must all be finite: a
/// list holding "NAN" or "INF" is unreadable (a required one raises the
/// comma-list error, an optional one gives no value).
int ReadZahlList(const pugi::xml_node& aNode, const char* aItemName, int n, double aFill, bool aRequired,
                 bool aExact, TZahlVector& v)
{
    const QString name = ResStr(aItemName);
    // a required list that is missing altogether lacks its values, like an empty one
    if (aRequired && !XmlFindChild(aNode, name)) Fail(WStr::SXmlMissingListValues, {n, name});
    // k is the number of values found, and v is the list itself, padded with aFill. Callers take k
    // > 0 as the sign that the item was given and may then index up to n - 1.
    const int k = XmlGetItemZahlList(aNode, name, n, aFill, aRequired, aExact, v);
    for (int i = 0; i < k; ++i) {
        if (!std::isfinite(v[size_t(i)])) {
            if (aRequired) Fail(WStr::SXmlCommaListFormat, {name});
            // The list is refilled so that a caller which ignores the count sees fill values
            // instead of the NAN that was rejected. The test of n keeps a negative count from
            // turning into a huge size_t.
            v.assign(size_t(n < 0 ? 0 : n), aFill);
            return 0;
        }
    }
    return k;
}

/// The items of a comma text (trimmed).
QStringList ReadCommaText(const pugi::xml_node& aNode, const char* aItemName)
{
    const QString s = XmlGetItemStr(aNode, ResStr(aItemName), QString(), false);
    // An empty list stands for "not given"; Read_Accessoirs uses that to leave a rig's present
    // labels and codes in place.
    if (s.isEmpty()) return {};
    QStringList items = CommaTextToList(s);
    for (QString& item : items) item = item.trimmed();
    return items;
}

/// "Formatting error of zRot=..." naming the document element.
[[noreturn]] void FailScaling(const QString& aDocElement) { Fail(LspStr::SScalingFormat, {aDocElement}); }

// Strict, unlike ReadFloat: a text that is no number, or is not finite, raises instead of falling
// back to a default. A wrong scaling would otherwise distort the data of a speaker unnoticed.
double ScalingNumber(const QString& aText, const QString& aDocElement)
{
    double v = 0;
    if (!TryStrToZahl(aText, v) || !std::isfinite(v)) FailScaling(aDocElement);
    return v;
}

/// Exactly three numbers separated by ",".
T3Vector ScalingVector(const QString& aText, const QString& aDocElement)
{
    // QString::split keeps empty parts, so "1,2,3," has four parts and raises, and "0,90" has two
    // and raises as well. Spaces around the commas are passed on to the number parser.
    const QStringList parts = aText.split(QLatin1Char(','));
    if (parts.size() != 3) FailScaling(aDocElement);
    T3Vector r;
    r.x = ScalingNumber(parts[0], aDocElement);
    r.y = ScalingNumber(parts[1], aDocElement);
    r.z = ScalingNumber(parts[2], aDocElement);
    return r;
}

// The position in this table is cast to TOrderAxisRotTypes, so the sequence must stay that of the
// enumerators and must not be sorted.
constexpr std::array<const char*, 6> RotOrderStrs = {"zyx", "yxz", "xyz", "zxy", "yzx", "xzy"};

/// The data-scaling attributes of a data-file element into aRec, in their
/// fixed order; true when one of those that attach a scaling is given.
bool ReadDataScaleAttrs(const pugi::xml_node& aFileNode, const QString& aDocElement, TKPDataScaleRec& aRec)
{
    auto attr = [&](const char* aName) { return XmlGetAttrStr(aFileNode, ResStr(aName), QString(), false); };
    bool any = false;

    // The rotation order does not set "any": a file that gives RotOrder and nothing else gets no
    // scaling, since an order without a rotation changes nothing. A missing or unknown order
    // quietly becomes oar_xyz.
    const int order = ExactIndex(RotOrderStrs, attr("RotOrder"));
    aRec.RotOrder = order >= 0 ? static_cast<TOrderAxisRotTypes>(order) : oar_xyz;

    // The sequence decides between overlapping attributes. "zRot" sets the z part alone and "Rot"
    // then replaces the whole vector, so zRot="30" with Rot="0,0,90" ends with z = 90.
    QString s = attr("zRot");
    if (!s.isEmpty()) { aRec.Rot.z = ScalingNumber(s, aDocElement); any = true; }
    s = attr("Rot");
    if (!s.isEmpty()) { aRec.Rot = ScalingVector(s, aDocElement); any = true; }
    s = attr("Scale");
    if (!s.isEmpty()) { aRec.ScaleFactor = ScalingNumber(s, aDocElement); any = true; }
    // "Offset" moves along x alone, and "Shift" further down overwrites all three parts.
    // Offset="0.5" together with Shift="1,2,3" ends as (1, 2, 3).
    s = attr("Offset");
    if (!s.isEmpty()) { aRec.Offset.x = ScalingNumber(s, aDocElement); any = true; }
    s = attr("RadSide");
    if (!s.isEmpty()) {
        const int side = ExactIndex(RadSideTypeStrs, s);
        // An unknown side word falls back to symmetric without an error, but the attribute still
        // counts as given, so a scaling gets attached.
        aRec.RadSideType = side >= 0 ? static_cast<TKPRadSideTypes>(side) : brs_Symmetric;
        any = true;
    }
    s = attr("Shift");
    if (!s.isEmpty()) { aRec.Offset = ScalingVector(s, aDocElement); any = true; }
    s = attr("AmpldB");
    // Converts decibels to a linear amplitude factor: "-20" gives 10^(-1) = 0.1, "0" gives 1 and
    // "6" gives about 1.995.
    if (!s.isEmpty()) { aRec.Amplification = std::pow(10.0, ScalingNumber(s, aDocElement) / 20.0); any = true; }
    s = attr("Angles");
    if (!s.isEmpty()) {
        if (!ParseCoverageAngles(s, aRec.CoverageAngles)) Fail(LspStr::SAnglesFormat, {aDocElement});
        any = true;
    }
    // The result tells Read_Documents whether a measured-data file needs a scaling object; for the
    // case file it is ignored, as that record is part of the document.
    return any;
}

/// Numbered file items "<aBase>1", "<aBase>2", ... up to the first missing
/// or empty one; aAdd appends one (true when appended).
template <typename FAdd>
void ReadNumberedItems(const pugi::xml_node& aDoc, const char* aBase, FAdd aAdd)
{
    // Numbering starts at 1 and must have no gap: with items 1, 2 and 4 present, the search for 3
    // finds nothing and item 4 is not read.
    for (int i = 1;; ++i) {
        const QString name = ResStr(aBase) + QString::number(i);
        const pugi::xml_node node = XmlFindChild(aDoc, name);
        if (!node) return;
        // The text is handed on even when it is empty. The loop makes no test of its own and stops
        // when aAdd answers false.
        if (!aAdd(node, XmlGetText(node, QString()))) return;
    }
}

/// The two-or-four rule of a T4Vector list: (a, b) gives Left = Right = a
/// and Top = Bottom = b; four values give Left, Right, Top, Bottom.
void ReadTwoOrFour(const pugi::xml_node& aNode, const char* aItemName, T4Vector& aTarget)
{
    // For example "30,10" gives Left = Right = 30 and Top = Bottom = 10. With a missing item, or
    // with one or three values, neither branch runs and the target keeps what it held, such as a
    // base row's angles.
    TZahlVector v;
    const int k = ReadZahlList(aNode, aItemName, 4, 0, false, false, v);
    if (k == 2) {
        aTarget.Left = aTarget.Right = v[0];
        aTarget.Top = aTarget.Bottom = v[1];
    } else if (k == 4) {
        aTarget.Left = v[0];
        aTarget.Right = v[1];
        aTarget.Top = v[2];
        aTarget.Bottom = v[3];
    }
}

} // namespace

// ================================================================ shared readers

bool Read_ListShowType(const pugi::xml_node& aItem, TKPSpeakerListShowTypes& aShowType)
{
    // The position in this table is cast to TKPSpeakerListShowTypes, so its order has to match the
    // enumerators.
    static constexpr std::array<const char*, 5> Names = {"ORVA1", "ORVA2", "TESMAR1", "TESMAR2", "DEV"};
    // The default text differs in case from the table's "ORVA1". The comparison below ignores
    // case, so a row without the attribute still lands on slst_Orva1.
    const QString s = XmlGetAttrStr(aItem, QStringLiteral("ListShowType"), QStringLiteral("Orva1"), false);
    // Set before the search so that a word outside the table also ends as slst_Orva1 instead of
    // raising.
    aShowType = slst_Orva1;
    for (size_t i = 0; i < Names.size(); ++i)
        if (s.compare(QLatin1String(Names[i]), Qt::CaseInsensitive) == 0)
            aShowType = static_cast<TKPSpeakerListShowTypes>(i);
    // False tells the section readers to skip the row. A skipped row is not in its list, so a row
    // that is read and refers to it raises the error for an unknown reference.
    return aShowType != slst_Dev || ShowDevPage;
}

// The answer is the position of the element's name in aAllowedNames, so the order of the list in
// the call matters where the result is used, as in Read_Speakers. Callers with a single name
// ignore the result and call it for the error raised on a foreign element.
int Read_ElementKind(const pugi::xml_node& aItem, std::initializer_list<const char*> aAllowedNames)
{
    int i = 0;
    for (const char* name : aAllowedNames) {
        if (NameIs(aItem, name)) return i;
        ++i;
    }
    Fail(LspStr::SElementUnknown, {NodeName(aItem)});
}

// Works on a copy of the prototype's settings, replaces what the row gives and stores the copy
// back. Inherited values survive in this way, provided that Resolve_Inherited ran first.
// aWithCardio is false for line arrays, column arrays and combinations, whose cardioid items are
// then not looked at.
void Read_Electronics(const pugi::xml_node& aItem, bool aWithCardio, TKPPrototype& aPT)
{
    const pugi::xml_node e = XmlFindChild(aItem, QStringLiteral("Electronics"));
    if (!e) return;
    TElectronicSettingsRec rec = aPT.Get_ElecSettings();
    TZahlVector v;
    if (ReadZahlList(e, "Attenuation", 2, 0, false, true, v) > 0) rec.Attenuation = MakeRange(v[0], v[1]);
    if (ReadZahlList(e, "DelayLimit", 2, 0, false, true, v) > 0) rec.DelayTime = MakeRange(v[0], v[1]);
    if (aWithCardio) {
        // Each cardioid list is used when it gives a value; a missing one
        // keeps what the row holds (so that the sub delays read last do not
        // wipe the delays of "CardioDelayTime" when they are not given).
        if (ReadZahlList(e, "CardioDelayDistances", 3, 0, false, false, v) > 0) {
            rec.CardioDistance.SideBySide1 = v[0];
            rec.CardioDistance.SideBySide2 = v[1];
            rec.CardioDistance.BackToBack = v[2];
        }
        // The listed times are scaled by 0.001 on the way in: 2.5 is stored as 0.0025.
        if (ReadZahlList(e, "CardioDelayTime", 3, 0, false, false, v) > 0) {
            rec.CardioTime.SideBySide1 = v[0] * 0.001;
            rec.CardioTime.SideBySide2 = v[1] * 0.001;
            rec.CardioTime.BackToBack = v[2] * 0.001;
        }
        // Four entries are expected and the first is not stored: "0,2,4,6" gives SBSL 0.002, SBSR
        // 0.004 and SBS3 0.006. The helper is asked for four entries with fill 0, which the
        // indexing up to v[3] relies on.
        if (ReadZahlList(e, "CardioSubDelayTime", 4, 0, false, false, v) > 0) {
            rec.CardioTime.SBSL = v[1] * 0.001;
            rec.CardioTime.SBSR = v[2] * 0.001;
            rec.CardioTime.SBS3 = v[3] * 0.001;
        }
        // Laid out like the delays above, with the first entry unused. Levels in decibels become
        // factors: -6 gives about 0.501, and a fill value of 0 gives a factor of 1, not silence.
        if (ReadZahlList(e, "CardioSubGain", 4, 0, false, false, v) > 0) {
            rec.CardioAmpl.SBSL = std::pow(10.0, v[1] / 20.0);
            rec.CardioAmpl.SBSR = std::pow(10.0, v[2] / 20.0);
            rec.CardioAmpl.SBS3 = std::pow(10.0, v[3] / 20.0);
        }
    }
    // Unlike the lists above, this flag does not keep its former value: an "Electronics" element
    // without it sets it to false, even when the base row had it true.
    rec.HasActivePassive = XmlGetItemBool(e, QStringLiteral("HasActivePassive"), false);
    aPT.Set_ElecSettings(rec);
}

// Follows the pattern of Read_Electronics: copy, replace what is given, store back. Without a
// "Display" element nothing is touched, so an inherited range and step remain.
void Read_Display(const pugi::xml_node& aItem, TKPPrototype& aPT)
{
    const pugi::xml_node d = XmlFindChild(aItem, QStringLiteral("Display"));
    if (!d) return;
    TKPDisplayRec rec = aPT.Get_Display();
    TZahlVector v;
    if (ReadZahlList(d, "Lp_Range", 2, 0, false, true, v) > 0) {
        rec.Lp_Range = MakeRange(v[0], v[1]);
        // Sorting lets the row give its limits in either order: "120,60" is stored as the range
        // from 60 to 120.
        SortRange(rec.Lp_Range);
    }
    rec.Lp_Step = ReadFloat(d, "Lp_Step", rec.Lp_Step);
    aPT.Set_Display(rec);
}

// ================================================================ references

namespace {

// Index for one reading run, keyed by the address of a list. It holds plain pointers to the
// entries, so the lists must outlive it and their entries must not be freed or reordered while it
// is in use.
struct TReadLookupTables
{
    /// One list's entries by key: the first entry of each key among the
    /// first Taken entries. A table of case-blind keys is unusable once an
    /// ID is not plain ASCII (its folding is left to the walk).
    struct TTable
    {
        // Number of list entries already looked at. Rows are appended while a section is read, so
        // a table is brought up to date at its next lookup instead of being built once.
        int32_t Taken = 0;
        // Once false, the table stays off and lookups in this list go through WalkForRef, until
        // LookupTable sees the list shrink and starts a new table.
        bool Usable = true;
        QHash<QString, TObject*> ByKey;
    };
    // Kept apart because the keys differ: document IDs are stored as written, reference IDs in
    // lower case.
    std::unordered_map<const TObjList*, TTable> Docs, Refs;
};

// Null outside WithReadLookups, which makes the Resolve functions walk the lists. It points at a
// local variable of that function and owns nothing. Being thread_local, it leaves readers on other
// threads to their own tables.
thread_local TReadLookupTables* CurrentLookups = nullptr;

// For such text toLower is a complete case folding, so equal lower-case keys mean equal IDs
// without regard to case. An empty text counts as plain.
bool IsPlainAscii(const QString& aText)
{
    return std::all_of(aText.cbegin(), aText.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

/// The table of aList brought up to the list's end; aKey gives an entry's
/// key, false when the table cannot hold it.
template <typename FKey>
TReadLookupTables::TTable& LookupTable(std::unordered_map<const TObjList*, TReadLookupTables::TTable>& aTables,
                                       const TObjList& aList, FKey aKey)
{
    // The first request for a list creates an empty table here. References into an unordered_map
    // stay valid when other tables are added, so handing out a reference is fine.
    auto& t = aTables[&aList];
    // Fewer entries than were already indexed means that the list was cleared, so its pointers are
    // stale and the table starts over. A list refilled to the same length or beyond would not be
    // noticed; while tables exist, lists may only grow.
    if (t.Taken > aList.Count()) t = {};
    // sized once for the whole list, not grown key by key
    if (t.Usable && t.Taken < aList.Count()) t.ByKey.reserve(aList.Count());
    // Taken carries on from the previous call, so an entry is indexed once. Reading many rows that
    // refer to one growing list then costs one pass in total.
    for (; t.Usable && t.Taken < aList.Count(); ++t.Taken) {
        TObject* entry = aList.Get(t.Taken);
        QString key;
        if (!aKey(entry, key)) {
            // A single unsuitable entry switches off the whole table. A table holding just the
            // suitable ones could miss that entry, or answer with a later one where the walk finds
            // an earlier one.
            t.Usable = false;
            t.ByKey.clear();
            break;
        }
        // With duplicate IDs the first entry wins, as it does in the walk. Inserting without the
        // test would let the last one win and make the result depend on whether tables are in use.
        if (!t.ByKey.contains(key)) t.ByKey.insert(key, entry);
    }
    return t;
}

/// The first entry of aList whose ID equals aRefID without regard to case, by walking it.
TKPPrototype* WalkForRef(const QString& aRefID, const TObjList& aList)
{
    // CompareID does the comparison here, including text beyond ASCII that the tables do not
    // handle.
    for (int32_t i = 0; i < aList.Count(); ++i) {
        TKPPrototype* pt = aList.Get<TKPPrototype>(i);
        if (pt->CompareID(aRefID)) return pt;
    }
    return nullptr;
}

} // namespace

void WithReadLookups(const std::function<void()>& aRead)
{
    // The tables live for the length of this call, so nothing indexed here reaches a later load in
    // which the objects are new.
    TReadLookupTables tables;
    // Puts the previous pointer back when the function is left, also when aRead raises. As it is
    // declared after the tables, it is destroyed before them, so CurrentLookups does not point at
    // dead tables. A nested call works on tables of its own and then gives the outer ones back.
    struct TRestore
    {
        TReadLookupTables* Outer;
        ~TRestore() { CurrentLookups = Outer; }
    } restore{CurrentLookups};
    CurrentLookups = &tables;
    aRead();
}

// A row without "Doc" yields null, which is a valid answer; a name that matches no document
// raises. The comparison is exact, so case matters here, unlike in Resolve_ItemRef.
TKPDocument* Resolve_Doc(const pugi::xml_node& aItem, const TObjList& aDocuments)
{
    const QString s = XmlGetItemStr(aItem, QStringLiteral("Doc"), QString(), false);
    if (s.isEmpty()) return nullptr;
    if (CurrentLookups != nullptr) {
        // The key function accepts any ID, so this table cannot become unusable. A miss is
        // therefore final and raises without a walk.
        const auto& table = LookupTable(CurrentLookups->Docs, aDocuments, [](TObject* aEntry, QString& aKey) {
            aKey = static_cast<TKPDocument*>(aEntry)->FIDStr;
            return true;
        });
        const auto it = table.ByKey.constFind(s);
        if (it != table.ByKey.cend()) return static_cast<TKPDocument*>(it.value());
        Fail(LspStr::SDocNotFound, {s});
    }
    for (int32_t i = 0; i < aDocuments.Count(); ++i) {
        TKPDocument* doc = aDocuments.Get<TKPDocument>(i);
        if (doc->FIDStr == s) return doc;
    }
    Fail(LspStr::SDocNotFound, {s});
}

// Null when the row names no series, an error when it names an unknown one. It walks the list in
// either mode, with an exact comparison.
TKPSeries* Resolve_Series(const pugi::xml_node& aItem, const TObjList& aSeries)
{
    const QString s = XmlGetItemStr(aItem, QStringLiteral("Series"), QString(), false);
    if (s.isEmpty()) return nullptr;
    for (int32_t i = 0; i < aSeries.Count(); ++i) {
        TKPSeries* series = aSeries.Get<TKPSeries>(i);
        if (series->FSeriesNameStr == s) return series;
    }
    Fail(LspStr::SSeriesNotFound, {s});
}

// Copies the base row into aPT and returns it, or null when the row has no "Inherited". The base
// has to stand earlier in the same list, since later rows are not there yet. Callers run this
// before they read the items a row may override, because the copy would otherwise overwrite the
// row's own values.
TKPPrototype* Resolve_Inherited(const pugi::xml_node& aItem, TKPPrototype& aPT, const TObjList& aList)
{
    const QString s = XmlGetItemStr(aItem, QStringLiteral("Inherited"), QString(), false);
    if (s.isEmpty()) return nullptr;
    for (int32_t i = 0; i < aList.Count(); ++i) {
        TKPPrototype* base = aList.Get<TKPPrototype>(i);
        // Compared exactly, with case, unlike member references.
        if (base->Get_IDStr() != s) continue;
        // The new row is already in aList when this runs, so a row that names its own ID can find
        // itself. Copying an object onto itself is left out; the reference is still recorded.
        if (base != &aPT) aPT.Assign_Prototypes(*base, true);
        // Set after the copy, so that the reference names this row's base whatever the copy
        // brought along.
        aPT.Set_RefIDStr(s);
        return base;
    }
    Fail(LspStr::SInheritedNotFound, {s});
}

// Searches aFirst completely and then aSecond, so an ID present in both resolves to the entry of
// aFirst; line arrays pass accessories before speakers. aSecond may be null. Case is ignored. A
// miss raises with both the wanted ID and the ID of the row that asked.
TKPPrototype* Resolve_ItemRef(const QString& aRefID, const QString& aOwnerID, const TObjList& aFirst,
                              const TObjList* aSecond)
{
    // An ID with characters beyond ASCII is not looked up by its lower-case key; it takes the walk
    // in both lists, even when tables exist.
    const bool indexed = CurrentLookups != nullptr && IsPlainAscii(aRefID);
    const QString key = indexed ? aRefID.toLower() : QString();
    for (const TObjList* list : {&aFirst, aSecond}) {
        if (list == nullptr) continue;
        if (indexed) {
            const auto& table = LookupTable(CurrentLookups->Refs, *list, [](TObject* aEntry, QString& aKey) {
                const QString& id = static_cast<TKPPrototype*>(aEntry)->Get_IDStr();
                if (!IsPlainAscii(id)) return false;
                aKey = id.toLower();
                return true;
            });
            if (table.Usable) {
                const auto it = table.ByKey.constFind(key);
                if (it != table.ByKey.cend()) return static_cast<TKPPrototype*>(it.value());
                // A usable table covers the whole list, so a miss here is final for this list and
                // the search moves to the next one without a walk.
                continue;
            }
        }
        if (TKPPrototype* pt = WalkForRef(aRefID, *list)) return pt;
    }
    Fail(LspStr::SRefIDNotFound, {aRefID, aOwnerID});
}

// ================================================================ documents and series

void Read_Documents(TObjListOf<TKPDocument>& aDocuments, const pugi::xml_node& aRoot)
{
    // A database without the "Documents" section is rejected here, while an empty section gives an
    // empty list. The other section readers treat their sections in the same way.
    const pugi::xml_node section = XmlGetChild(aRoot, QStringLiteral("Documents"), true);
    ForEachElement(section, [&](const pugi::xml_node& node) {
        auto* doc = aDocuments.AddNew();
        const QString element = NodeName(node);
        // The ID is set before the other items. The error texts for scaling name the element
        // instead, since several elements can carry attributes in the same format.
        doc->FIDStr = XmlGetAttrStr(node, QStringLiteral("ID"), QString(), true);

        auto item = [&](const char* aName) { return XmlGetItemStr(node, ResStr(aName), QString(), false); };
        const pugi::xml_node icon = XmlFindChild(node, QStringLiteral("Icon_Speaker_Listbox_Filename"));
        if (icon) {
            doc->FIcon_Speaker_Listbox_Filename = XmlGetText(icon, QString());
            const QString scale = XmlGetAttrStr(icon, QStringLiteral("Scale"), QString(), false);
            // An empty or missing Scale leaves the document's own factor alone; a malformed one
            // raises.
            if (!scale.isEmpty()) doc->FThumb_ScaleFactor = ScalingNumber(scale, element);
        }
        doc->FManual_Filename = item("Manual");
        doc->FMechReport_Filename = item("Mech");
        doc->FTUVReport_Filename = item("TUV");
        doc->FFilePath_MechPics = item("Pic_Mech");
        const pugi::xml_node caseNode = XmlFindChild(node, QStringLiteral("Case_Filename"));
        if (caseNode) {
            doc->FCase_Filename = XmlGetText(caseNode, QString());
            // The record belongs to the document and is filled in place, so the answer whether a
            // scaling was given is not needed.
            ReadDataScaleAttrs(caseNode, element, doc->FCase_Scaling);
            // Read inside this branch, because Culling is an attribute of "Case_Filename" and has
            // no place without that element.
            doc->FCulling = XmlGetAttrInt(caseNode, QStringLiteral("Culling"), 0, false);
        }
        doc->FSetupsIDStr = item("SetupsID");

        ReadNumberedItems(node, "Icon_Product_Filename", [&](const pugi::xml_node&, const QString& name) {
            return doc->Set_Pic_Product_Filename(name);
        });
        ReadNumberedItems(node, "Drawing_Filename", [&](const pugi::xml_node&, const QString& name) {
            return doc->Set_Drawing_Filename(name);
        });
        // A data file with scaling attributes gets a scaling object of its own.
        auto dataFile = [&](bool (TKPDocument::*aSetName)(const QString&),
                            void (TKPDocument::*aSetScaling)(const TKPDataScaleRec&)) {
            // The two member pointers are captured by value because they are parameters of the
            // enclosing lambda and are gone by the time the returned one runs. The document and
            // element name are captured by reference and outlive the call.
            return [&, aSetName, aSetScaling](const pugi::xml_node& fileNode, const QString& name) {
                // The file name goes first. When the document refuses it, the numbered run ends
                // and no scaling is attached for it.
                if (!(doc->*aSetName)(name)) return false;
                TKPDataScaleRec rec;
                // The attributes overwrite just the parts they name, so the record needs its
                // starting values before they are read.
                InitDataScaleRec(rec);
                // Without scaling attributes no scaling is set, so a plain file name leaves the
                // document without a scaling for that file.
                if (ReadDataScaleAttrs(fileNode, element, rec)) (doc->*aSetScaling)(rec);
                return true;
            };
        };
        ReadNumberedItems(node, "Directivity_Filename",
                          dataFile(&TKPDocument::Set_DirectivityFilename, &TKPDocument::Set_DirectivityScaling));
        ReadNumberedItems(node, "Balloon_Filename",
                          dataFile(&TKPDocument::Set_BallonFilename, &TKPDocument::Set_BallonScaling));
        ReadNumberedItems(node, "NFB_Filename",
                          dataFile(&TKPDocument::Set_NFBFilename, &TKPDocument::Set_NFBScaling));
    });
}

void Read_Series(TObjListOf<TKPSeries>& aSeries, const TObjList& aDocuments, const pugi::xml_node& aRoot)
{
    const pugi::xml_node section = XmlGetChild(aRoot, QStringLiteral("Series"), true);
    ForEachElement(section, [&](const pugi::xml_node& node) {
        // A series has no ID attribute; its element name is what the constructor receives.
        // Renaming an element in the XML therefore breaks the rows that refer to it.
        auto* series = aSeries.AddNew(NodeName(node));
        series->Set_Document(Resolve_Doc(node, aDocuments));
    });
}

// ================================================================ speakers

namespace {

/// The five type values of a speaker row as the row gives them, so that an
/// inheriting row can take its own values back after the copy of its base.
struct TSpeakerTypesRead
{
    // These flags record whether the row had a non-empty text for a type, not whether the text was
    // understood. An unknown word that is tolerated counts as given and so replaces the base's
    // value with the default.
    bool HasLynArrayType = false, HasKdArrayType = false, HasSingleType = false;
    bool HasAxialRotationType = false, HasSubDialogType = false;
    TLynArraySpeakerTypes LynArrayType = kpa_Main;
    TKdArraySpeakerTypes KdArrayType = kda_Main;
    TKPSingleSpeakerTypes SingleType = csp_Standard;
    TKPAxialRotationTypes AxialRotationType = axr_None;
    TKPSubDialogTypes SubDialogType = sdt_NoSpec;

    // Read_Speakers applies the values twice. The first call writes all five, defaults included,
    // so a row without a base is complete. After a copy from a base the second call writes those
    // the row gave: a row with just "SingleType" takes that one back and leaves the other four as
    // the base has them.
    void ApplyTo(TKPProtoSpeaker& aSpeaker, bool aOnlyGiven) const
    {
        if (!aOnlyGiven || HasLynArrayType) aSpeaker.FLynArraySpeakerType = LynArrayType;
        if (!aOnlyGiven || HasKdArrayType) aSpeaker.FKdArraySpeakerType = KdArrayType;
        if (!aOnlyGiven || HasSingleType) aSpeaker.FSingleSpeakerType = SingleType;
        if (!aOnlyGiven || HasAxialRotationType) aSpeaker.FAxialRotationType = AxialRotationType;
        if (!aOnlyGiven || HasSubDialogType) aSpeaker.FSubDialogType = SubDialogType;
    }
};

// Collects the types without touching the speaker. The type that belongs to aKind must be
// understood, or the row is rejected; for the other kinds an unreadable text falls back to the
// default. For example, a FixedSpeaker may lack a usable "KdArrayType" but not a usable
// "SingleType".
TSpeakerTypesRead ReadSpeakerTypes(const pugi::xml_node& aItem, TKPSpeakerTypes aKind)
{
    const QString element = NodeName(aItem);
    TSpeakerTypesRead r;
    auto text = [&](const char* aName) { return XmlGetItemStr(aItem, ResStr(aName), QString(), false); };

    QString s = text("LynArrayType");
    r.HasLynArrayType = !s.isEmpty();
    if (!ArrayPartFromStr(s, r.LynArrayType)) {
        // Set again after the failed conversion, so that the result does not depend on what the
        // converter left in it.
        r.LynArrayType = kpa_Main;
        if (aKind == kpd_LynArraySpeaker) Fail(LspStr::STypeUnknown, {element});
    }
    s = text("KdArrayType");
    r.HasKdArrayType = !s.isEmpty();
    if (!KdArraySpeakerTypeFromStr(s, r.KdArrayType)) {
        r.KdArrayType = kda_Main;
        if (aKind == kpd_KdArraySpeaker) Fail(LspStr::STypeUnknown, {element});
    }
    s = text("SingleType");
    r.HasSingleType = !s.isEmpty();
    if (!SpeakerKindFromStr(s, r.SingleType)) {
        r.SingleType = csp_Standard;
        if (aKind == kpd_SingleSpeaker) Fail(LspStr::STypeUnknown, {element});
    }
    s = text("AxialRotationType");
    r.HasAxialRotationType = !s.isEmpty();
    // Stricter than the types above: an unknown word raises for all kinds of speaker, and just an
    // empty or missing item gives axr_None.
    r.AxialRotationType = ReadExactEnum(aItem, "AxialRotationType", AxialRotationTypeStrs, true, axr_None, element,
                                        LspStr::STypeUnknown);
    s = text("SubDialogType");
    r.HasSubDialogType = !s.isEmpty();
    const int dialog = ExactIndex(SubDialogTypeStrs, s);
    // The lenient case: an unknown word becomes sdt_NoSpec without an error.
    r.SubDialogType = dialog >= 0 ? static_cast<TKPSubDialogTypes>(dialog) : sdt_NoSpec;
    return r;
}

void ReadCabinet(const pugi::xml_node& aItem, TKPCabinetRec& aCabinet)
{
    // A row without "Cabinet" keeps the whole cabinet it inherited. With the element present, size
    // and angles are kept unless given.
    const pugi::xml_node c = XmlFindChild(aItem, QStringLiteral("Cabinet"));
    if (!c) return;
    TZahlVector v;
    if (ReadZahlList(c, "WHD", 3, 0, false, true, v) > 0) {
        aCabinet.Dim.W = v[0];
        aCabinet.Dim.H = v[1];
        aCabinet.Dim.D = v[2];
    }
    ReadTwoOrFour(c, "Angles", aCabinet.Angles);
    // Unlike the size and angles above, both mounting values return to 0 when the element does not
    // give them, so an inheriting row with its own "Cabinet" must repeat them.
    aCabinet.MountingAngle = ReadFloat(c, "MountingAngle", 0);
    aCabinet.ReverseMountingDistance = ReadFloat(c, "ReverseMountingDistance", 0);
}

void ReadDispersion(const pugi::xml_node& aRad, TKPRadiationRec& aRec)
{
    const QString s = XmlGetItemStr(aRad, QStringLiteral("Dispersion"), QString(), false);
    if (s.isEmpty()) return;
    // The item has two forms, words for column-array variants or a pair of numbers. The set is
    // emptied first, so that inherited variants do not mix with this row's.
    aRec.KdRadTypes = TKPKdArrayRadSet();
    for (const QString& word : CommaTextToList(s)) {
        int32_t variant = 0;
        if (KD84VariantFromStr(word.trimmed(), variant)) aRec.KdRadTypes.Include(static_cast<TKPKdArrayRadTypes>(variant));
    }
    // At least one word named a variant, so the text is not a pair of numbers and the dispersion
    // angles stay as they are.
    if (!aRec.KdRadTypes.IsEmpty()) return;
    TZahlVector v;
    // Reads the same item again as exactly two numbers: "90,40" gives Phi = 90 and Theta = 40.
    if (ReadZahlList(aRad, "Dispersion", 2, 0, false, true, v) > 0) {
        aRec.Dispersion.Phi = v[0];
        aRec.Dispersion.Theta = v[1];
    }
}

void ReadMonitor(const pugi::xml_node& aRad, TKPMonitorPosRec& aPos)
{
    const pugi::xml_node m = XmlFindChild(aRad, QStringLiteral("Monitor"));
    if (!m) return;
    // The presence of the element is enough to make the speaker a monitor; an empty one leaves the
    // positions as they are.
    aPos.IsMonitor = true;
    const QString s = XmlGetText(m, QString());
    if (s.isEmpty()) return;
    for (const QString& entry : CommaTextToList(s)) {
        QString name, value;
        // An entry that does not split at "=" or has a name other than Near and Far is passed
        // over. Near and Far are independent, and one that is not given keeps its values.
        if (!SplitAtSeparator(entry, QStringLiteral("="), false, name, value)) continue;
        const bool isNear = SameTextStr(name, QStringLiteral("Near"));
        const bool isFar = SameTextStr(name, QStringLiteral("Far"));
        if (!isNear && !isFar) continue;
        // The value is itself a list of angle, axial rotation and height: "30,0,1.5" for Near sets
        // Angle_Near = 30, AxialRot_Near = 0 and Height_Near = 1.5. Another number of parts
        // raises.
        const QStringList parts = CommaTextToList(value);
        if (parts.size() != 3) FailAssertion(LspStr::SMonitorFormat, __LINE__);
        const double angle = StrToZahl(parts[0]), rot = StrToZahl(parts[1]), height = StrToZahl(parts[2]);
        if (isNear) {
            aPos.Angle_Near = angle;
            aPos.AxialRot_Near = rot;
            aPos.Height_Near = height;
        } else {
            aPos.Angle_Far = angle;
            aPos.AxialRot_Far = rot;
            aPos.Height_Far = height;
        }
    }
}

// Builds a fresh record instead of editing the speaker's. A missing or empty "Coverages" returns
// it with no angles and default parameters.
TKPCoveragesRec ReadCoverages(const pugi::xml_node& aRad)
{
    TKPCoveragesRec rec;
    const pugi::xml_node c = XmlFindChild(aRad, QStringLiteral("Coverages"));
    const QString s = c ? XmlGetText(c, QString()) : QString();
    if (s.isEmpty()) return rec;
    rec.Param.DefaultIndex = XmlGetAttrInt(c, QStringLiteral("Default"), 0, false);
    const QString draw = XmlGetAttrStr(c, QStringLiteral("DrawType"), QString(), false);
    // Everything other than "Cone", a missing attribute included, is drawn as cov_Coverage.
    rec.Param.DrawType = SameTextStr(draw, QStringLiteral("Cone")) ? cov_Cone : cov_Coverage;
    rec.Param.HasSlit = XmlGetAttrInt(c, QStringLiteral("Slit"), 0, false) == 1;
    rec.Param.HasFlange = XmlGetAttrInt(c, QStringLiteral("Flange"), 0, false) == 1;
    rec.Param.Angle = XmlGetAttrInt(c, QStringLiteral("Angle"), 0, false);
    const QStringList items = CommaTextToList(s);
    rec.Angles.reserve(size_t(items.size()));
    for (const QString& item : items) {
        TKPCoverageAngleRec a;
        if (!ParseCoverageAngles(item.trimmed(), a)) Fail(LspStr::STypeUnknown, {NodeName(aRad)});
        // The index is the position in the list, counted from 0, taken before the entry is
        // appended: three items get 0, 1 and 2. A single unreadable item rejects the row, so the
        // numbering has no holes.
        a.Index = static_cast<int32_t>(rec.Angles.size());
        rec.Angles.push_back(a);
    }
    return rec;
}

void ReadRadiation(const pugi::xml_node& aItem, TKPProtoSpeaker& aSpeaker)
{
    const pugi::xml_node r = XmlFindChild(aItem, QStringLiteral("Radiation"));
    if (!r) return;
    const QString element = NodeName(aItem);
    const QString holder = NodeName(r);
    // Edited in place through the reference, so the lists below that are not given keep inherited
    // values. The flag, the sets and the defaults further down do not.
    TKPRadiationRec& rad = aSpeaker.FRadiation;
    TZahlVector v;
    if (ReadZahlList(r, "Aperture", 2, 0, false, true, v) > 0) {
        rad.Aperture.W = v[0];
        rad.Aperture.H = v[1];
    }
    ReadTwoOrFour(r, "Clearance", rad.Clearance);
    ReadDispersion(r, rad);
    if (ReadZahlList(r, "SphereOrigin", 3, 0, false, true, v) > 0) rad.SphereOrigin = T3Vector(v[0], v[1], v[2]);
    if (ReadZahlList(r, "SphereHornPos", 3, 0, false, true, v) > 0) rad.SphereHornPos = T3Vector(v[0], v[1], v[2]);
    if (ReadZahlList(r, "XPR", 2, 0, false, true, v) > 0) {
        rad.XPR = v[0];
        rad.XPR_f0 = v[1];
    }
    TIntegerVector iv;
    // Up to ten integers, read as up to five pairs of left and right: "60,60,50,70" fills entry 0
    // with 60 and 60, entry 1 with 50 and 70.
    const int n = XmlGetItemIntList(r, QStringLiteral("CoverageHoriz"), 10, 0, false, false, iv);
    if (n > 0) {
        // Cleared first, as a row with fewer pairs than its base would otherwise keep the base's
        // remaining ones.
        rad.CoverageHorizArr = TKPCoverageHorizArr{};
        // The bound i + 1 < n leaves out a last value that has no partner.
        for (int i = 0; i + 1 < n; i += 2) {
            rad.CoverageHorizArr[size_t(i / 2)].L = iv[size_t(i)];
            rad.CoverageHorizArr[size_t(i / 2)].R = iv[size_t(i + 1)];
        }
        const pugi::xml_node ch = XmlFindChild(r, QStringLiteral("CoverageHoriz"));
        // The element is looked up again for its attribute; it exists, since values were just read
        // from it.
        rad.CoverageHorizDefault = XmlGetAttrInt(ch, QStringLiteral("DefaultIndex"), 0, false);
    }
    if (ReadZahlList(r, "SimulDirRearLevel", 2, 0, false, true, v) > 0) {
        rad.SimulDirRearLevel.dB = v[0];
        rad.SimulDirRearLevel.f0 = v[1];
    }
    if (ReadZahlList(r, "RadPointOffset", 2, 0, false, true, v) > 0) {
        rad.RadPosOffset.x = v[0];
        rad.RadPosOffset.y = v[1];
    }
    rad.IsInfiniteBaffle = ReadInt(r, "IsInfiniteBaffle", 0) == 1;
    // Each of the four sets is assigned even when its item is missing, which empties it. An
    // inheriting row that has its own "Radiation" must therefore list its sets again.
    rad.RadiationSet = ReadSet<TKPRadiationSet, TKPRadiationTypes>(r, "RadiationTypes", RadiationTypeStrs, holder);
    rad.ArrayRadSet = ReadSet<TKPArrayRadSet, TKPArrayRadTypes>(r, "ArrayRadTypes", ArrayRadTypeStrs, holder);
    rad.IndividualCardioSet = ReadSet<TKPIndividualCardioSet, TKPIndividualCardioTypes>(
        r, "IndividualCardioSet", IndividualCardioTypeStrs, holder);
    rad.AsymHornSet = ReadSet<TKPAsymHornSet, TKPAsymHornTypes>(r, "AsmHornTypes", AsymHornTypeStrs, holder);
    rad.AsymHornDefault = ReadExactEnum(r, "AsmHornType_Default", AsymHornTypeStrs, true, ash_Sym, element,
                                        LspStr::STypeUnknown);
    ReadMonitor(r, rad.MonitorPos);
    // Called also when the row has no "Coverages", with a record that holds no angles.
    aSpeaker.Assign_Coverages(ReadCoverages(r));
    rad.SamplingFactor = ReadFloat(r, "SamplingFactor", 1.0);
}

void ReadAdjustments(const pugi::xml_node& aItem, TKPAdjustmentsRec& aRec)
{
    const pugi::xml_node a = XmlFindChild(aItem, QStringLiteral("Adjustments"));
    if (!a) return;
    // An "Adjustments" element replaces the inherited rows as a whole; without one they are kept.
    aRec.NumLevels_Eq = 0;
    aRec.Levels_Eq = TKPFrequMat{};
    TZahlVector v;
    // Appends one row if the item is present with exactly KPFrequCount values, and tells whether
    // it did. The count is raised after the row is filled, so it is also the index of the next
    // free row.
    auto take = [&](const char* aName) {
        if (ReadZahlList(a, aName, KPFrequCount, 0, false, true, v) <= 0) return false;
        TKPFrequRow& row = aRec.Levels_Eq[size_t(aRec.NumLevels_Eq)];
        for (int i = 0; i < KPFrequCount; ++i) row[size_t(i)] = v[size_t(i)];
        ++aRec.NumLevels_Eq;
        return true;
    };
    // "Levels_Eq" and "Levels_Eq1" are two names for the first row, and the second is tried when
    // the first gives nothing. Rows are packed: with "Levels_Eq" and "Levels_Eq3" alone, the
    // latter lands in row 1 and the count is 2. At most three rows are taken.
    if (!take("Levels_Eq")) take("Levels_Eq1");
    take("Levels_Eq2");
    take("Levels_Eq3");
}

} // namespace

void Read_Speakers(TObjListOf<TKPProtoSpeaker>& aSpeakers, const TObjList& aDocuments, const TObjList& aSeries,
                   const pugi::xml_node& aRoot)
{
    // Runs parallel to the element names in the call of Read_ElementKind below: "KdSpeaker" is
    // name 2 and picks kpd_KdArraySpeaker. Both lists must be changed together.
    static constexpr std::array<TKPSpeakerTypes, 4> Kinds = {kpd_LynArraySpeaker, kpd_SingleSpeaker,
                                                             kpd_KdArraySpeaker, kpd_WxmArraySpeaker};
    const pugi::xml_node section = XmlGetChild(aRoot, QStringLiteral("Speakers"), true);
    ForEachElement(section, [&](const pugi::xml_node& node) {
        TKPSpeakerListShowTypes showType = slst_Orva1;
        // Skipped before the other checks, so a development row that is hidden cannot stop the
        // load with an error.
        if (!Read_ListShowType(node, showType)) return;
        const TKPSpeakerTypes kind =
            Kinds[size_t(Read_ElementKind(node, {"LynSpeaker", "FixedSpeaker", "KdSpeaker", "WxmSpeaker"}))];
        const QString id = XmlGetAttrStr(node, QStringLiteral("ID"), QString(), true);
        const QString name = XmlGetItemStr(node, QStringLiteral("Name"), QString(), true);
        const QString shortName = XmlGetItemStr(node, QStringLiteral("ShortName"), QString(), true);
        auto* speaker = aSpeakers.AddNew(kind, id, name, shortName, showType);

        // Read ahead of the inheritance and kept aside, because the copy of the base overwrites
        // the speaker's types.
        const TSpeakerTypesRead types = ReadSpeakerTypes(node, kind);
        types.ApplyTo(*speaker, false);
        speaker->FSpeakerTypeParam = ReadInt(node, "SpeakerTypeParam", 0);
        // The copy of a base takes its five types too; the row's own types
        // (those it gives) win over the base's.
        if (Resolve_Inherited(node, *speaker, aSpeakers) != nullptr) types.ApplyTo(*speaker, true);
        speaker->Set_Document(Resolve_Doc(node, aDocuments));
        // Assigned even when the row names no series, which then sets it to null; the series is
        // not taken over from the base.
        speaker->FSeries = Resolve_Series(node, aSeries);
        // Both flags depend on the presence of the element, not on its text: an element containing
        // "0" still sets the flag. Its absence clears it, also for an inheriting row.
        speaker->FHideFromSpeakerList = XmlFindChild(node, QStringLiteral("HideFromSpeakerList"));
        speaker->FNotSingleSpeaker = XmlFindChild(node, QStringLiteral("NotSingleSpeaker"));
        ReadCabinet(node, speaker->FCabinet);
        ReadRadiation(node, *speaker);
        ReadAdjustments(node, speaker->FAdjustments);
        const pugi::xml_node perf = XmlFindChild(node, QStringLiteral("Performance"));
        if (perf) speaker->FPerformance.SPL_OnAxis_1m = ReadFloat(perf, "SPL_OnAxis_1m", speaker->FPerformance.SPL_OnAxis_1m);
        Read_Electronics(node, true, *speaker);
    });
}

// ================================================================ rigging accessories

void Read_Accessoirs(TObjListOf<TKPProtoLynAccessoir>& aAccessoirs,
                     const TObjList& aDocuments, const pugi::xml_node& aRoot)
{
    const pugi::xml_node section = XmlGetChild(aRoot, QStringLiteral("Accessoirs"), true);
    ForEachElement(section, [&](const pugi::xml_node& node) {
        const bool isRig = Read_ElementKind(node, {"LynRig", "LynBumper"}) == 0;
        const QString element = NodeName(node);
        const QString id = XmlGetAttrStr(node, QStringLiteral("ID"), QString(), true);
        const QString name = XmlGetItemStr(node, QStringLiteral("Name"), QString(), true);
        TKPProtoLynAccessoir* acc = nullptr;
        // Rigs and bumpers share one list, so an ID can be resolved without knowing which of the
        // two it names. LinkRigMembers tells them apart later with a dynamic_cast.
        if (isRig)
            acc = aAccessoirs.AddNew<TKPProtoLynRig>(id, name);
        else
            acc = aAccessoirs.AddNew<TKPProtoLynBumper>(id, name);
        Resolve_Inherited(node, *acc, aAccessoirs);
        acc->Set_Document(Resolve_Doc(node, aDocuments));
        acc->FMass = ReadFloat(node, "Mass", acc->FMass);

        if (!isRig) {
            auto* bumper = static_cast<TKPProtoLynBumper*>(acc);
            // Required even when the row inherits, as is a rig's type: the base's type does not
            // stand in for a missing one.
            bumper->FBumperType = ReadExactEnum(node, "Type", BumperTypeStrs, false, hwb_Top, element, LspStr::STypeUnknown);
            TZahlVector v;
            if (ReadZahlList(node, "WHD", 3, 0, false, true, v) > 0) {
                bumper->FDim.W = v[0];
                bumper->FDim.H = v[1];
                bumper->FDim.D = v[2];
            }
            // One or two values are accepted. "0.5" sets the side separation and leaves the rear
            // one as it was.
            const int k = ReadZahlList(node, "Separation", 2, 0, false, false, v);
            if (k >= 1) bumper->FSeparation_Side = v[0];
            if (k >= 2) bumper->FSeparation_Rear = v[1];
            return;
        }

        auto* rig = static_cast<TKPProtoLynRig*>(acc);
        rig->FRigType = ReadExactEnum(node, "Type", RigTypeStrs, false, hwr_Self, element, LspStr::STypeUnknown);
        // The default is the present count, so an inheriting rig keeps the base's number of angles
        // unless it gives its own.
        const int32_t numAngles = ReadInt(node, "NumAngles", rig->FNumAngles);
        // Checked before the rig is told the count, because the list sizes below follow from it.
        // Zero is allowed and describes a rig without selectable angles.
        if (numAngles < 0 || numAngles > LynArrayMaxCabinets)
            Fail(LspStr::SValueOutOfRange, {QStringLiteral("NumAngles"), LynArrayMaxCabinets, element});
        rig->SetNumAngles(numAngles);
        rig->FOffset = ReadFloat(node, "Offset", 0);
        rig->FIsReverseOrder = ReadInt(node, "IsReverseOrder", 0) == 1;
        if (rig->FNumAngles <= 0) return;
        const int n = rig->FNumAngles;
        TZahlVector v;
        // With a count above zero the angles are required and must number exactly n, so an
        // inheriting rig has to list them even if the count came from the base.
        ReadZahlList(node, "Angles", n, 0, true, true, v);
        rig->Assign_Angles(v);
        TIntegerVector iv;
        if (XmlGetItemIntList(node, QStringLiteral("AngleMode"), n, -1, false, true, iv) > 0) rig->Assign_AngleMode(iv);
        const QStringList labels = ReadCommaText(node, "AngleLabels");
        if (!labels.isEmpty()) rig->FAngleLabels = labels;
        const QStringList codes = ReadCommaText(node, "AngleCodes");
        if (!codes.isEmpty()) rig->FAngleCodes = codes;
        // Tests what the rig holds now, not just what this row gave, so labels or codes kept from
        // before must fit the new count too. Either list may be empty; otherwise it needs one
        // entry per angle, so that an angle's index can also pick its label and code.
        if ((!rig->FAngleLabels.isEmpty() && rig->FAngleLabels.size() != n) ||
            (!rig->FAngleCodes.isEmpty() && rig->FAngleCodes.size() != n))
            FailAssertion(LspStr::SNumAnglesMismatch, __LINE__);
        // Two numbers per angle: a rig with 4 angles needs 8.
        if (ReadZahlList(node, "PointOfRot", 2 * n, 0, false, true, v) > 0) rig->Assign_PointOfRotArr(v);
        if (XmlGetItemIntList(node, QStringLiteral("IsAxiallySwapped"), n, -1, false, true, iv) > 0)
            rig->Assign_IsAxiallySwapped(iv);
    });
}

// ================================================================ line arrays and clusters

namespace {

/// The MaxUnits group of a line array or of one of its members (all zero
/// to begin with; "Standard" is required).
TKPArrayMaxUnitsRec ReadMaxUnitsGroup(const pugi::xml_node& aMaxUnits)
{
    TKPArrayMaxUnitsRec rec;
    rec.Standard = ReadInt(aMaxUnits, "Standard", 0, true);
    rec.SingleMotor = ReadInt(aMaxUnits, "SingleMotor", 0);
    rec.FixedInstallation = ReadInt(aMaxUnits, "FixedInstallation", 0);
    rec.FlexaBumper = ReadInt(aMaxUnits, "FlexaBumper", 0);
    rec.Mixed = ReadInt(aMaxUnits, "Mixed", 0);
    // The one value of the group that falls back to 1 instead of 0, so that a missing factor does
    // not turn a product with it into zero.
    rec.UnitFactor = ReadFloat(aMaxUnits, "UnitFactor", 1.0);
    return rec;
}

/// "MaxAngle" of a Safety group: the sorted pair, when a value was read.
void ReadMaxAngle(const pugi::xml_node& aSafety, TKPPrototype& aPT)
{
    TZahlVector v;
    if (ReadZahlList(aSafety, "MaxAngle", 2, 0, false, true, v) > 0) aPT.Set_MaxAngle_Vert(MakeRange(v[0], v[1]));
}

// Selects the array types whose members carry "AllowedPosition" and "ConnectionIDs". It shares no
// type with IsSubArrayType, so the order of the two tests in the reader does not matter.
bool IsVerticalArrayType(TLynClusterTypes aType)
{
    return aType == hwc_FlownVert || aType == hwc_FlownVertSide || aType == hwc_StackedVert ||
           aType == hwc_StackedSide;
}

// Selects the array types whose line-array speakers must name a steering group.
bool IsSubArrayType(TLynClusterTypes aType)
{
    return aType == hwc_FlownVertSubs || aType == hwc_StackedSubs || aType == hwc_StackedSubsHoriz;
}

/// "ConnectionIDs" of a member: always two entries when read (a value not
/// given stays -1).
TIntegerVector ReadConnectionIDs(const pugi::xml_node& aItem)
{
    TIntegerVector ids;
    XmlGetItemIntList(aItem, QStringLiteral("ConnectionIDs"), 2, -1, false, true, ids);
    return ids;
}

/// The member values of an inheriting row's copied members: those of the
/// base's members they are copies of (the copies come first, in order).
template <typename TOwner>
void InheritMemberValues(const TKPPrototype* aBase, const TOwner& aOwner, TKPMemberValueMap& aValues)
{
    // Runs after the copy of the base and gives a copied member the entry of its original, matched
    // by position. Without this the map would know nothing of the copies, and LinkRigMembers would
    // link their rigs by default IDs.
    const auto* base = dynamic_cast<const TOwner*>(aBase);
    // Nothing to do when the row has no base, or when it names itself, as no members were copied
    // then.
    if (base == nullptr || base == &aOwner) return;
    const int32_t n = std::min(base->Get_NumItems(), aOwner.Get_NumItems());
    for (int32_t i = 0; i < n; ++i) {
        const auto it = aValues.constFind(base->Get_Item(i));
        if (it != aValues.constEnd()) aValues.insert(aOwner.Get_Item(i), *it);
    }
}

/// The values of a rig member: its connections, checked by the rig's own
/// rule (one or two IDs, none negative).
TKPMemberValues RigMemberValues(TKPProtoLynRig& aRig, const TIntegerVector& aConnectionIDs)
{
    // Uses the shared rig as a workbench: it checks and stores the IDs, which are then read back
    // for the map. The next member with the same rig overwrites them, so after reading, the map
    // and not the rig is the reliable source.
    aRig.SetConnectionIDs(aConnectionIDs);
    TKPMemberValues v;
    v.ConnectionID1 = aRig.FConnectionID1;
    v.ConnectionID2 = aRig.FConnectionID2;
    return v;
}

/// Links every rig member to the cabinets its own connections name. The
/// rig prototypes are shared, so the owner's fix-up runs once per rig
/// member, each time with every rig prototype of the owner holding the
/// connections of one of its members here (that member's for the rig whose
/// turn it is); the links of the runs add up, and no rig links by
/// connections of another array.
template <typename TOwner>
void LinkRigMembers(TOwner& aOwner, const TKPMemberValueMap& aValues)
{
    std::vector<std::pair<TKPProtoLynRig*, TKPMemberValues>> rigs;
    for (int32_t i = 0; i < aOwner.Get_NumItems(); ++i) {
        auto* item = aOwner.Get_Item(i);
        // One entry per rig member in member order, so a rig used twice appears twice with
        // different values. A member without a map entry gets default values.
        if (auto* rig = dynamic_cast<TKPProtoLynRig*>(item->FPrototypeObj)) rigs.emplace_back(rig, aValues.value(item));
    }
    auto give = [](TKPProtoLynRig* aRig, const TKPMemberValues& v) {
        aRig->FConnectionID1 = v.ConnectionID1;
        aRig->FConnectionID2 = v.ConnectionID2;
    };
    // Rids all rigs of this array of IDs left by other arrays before the first fix-up runs. For a
    // rig with several members the last one's values stand for now.
    for (const auto& [rig, v] : rigs) give(rig, v);
    // Without rigs the loop below would not run, yet the owner's fix-up is still due once.
    if (rigs.empty()) aOwner.Fixup_RigConnections();
    for (const auto& [rig, v] : rigs) {
        // Example: one rig serves two members with connections (1, 2) and (2, 3). The first pass
        // leaves it holding (2, 3); here it gets (1, 2) and is linked, then (2, 3) and is linked
        // again, so both members end up connected.
        give(rig, v);
        aOwner.Fixup_RigConnections();
    }
}

} // namespace

void Read_LynArraySection(TObjListOf<TKPProtoLynArray>& aLynArrays,
                          const TObjList& aSpeakers, const TObjList& aAccessoirs,
                          const TObjList& aDocuments, bool aSafetyRequired, const pugi::xml_node& aSection,
                          TKPMemberValueMap& aMemberValues)
{
    ForEachElement(aSection, [&](const pugi::xml_node& node) {
        TKPSpeakerListShowTypes showType = slst_Orva1;
        if (!Read_ListShowType(node, showType)) return;
        Read_ElementKind(node, {"LynArray"});
        const QString element = NodeName(node);
        const QString id = XmlGetAttrStr(node, QStringLiteral("ID"), QString(), true);
        const QString name = XmlGetItemStr(node, QStringLiteral("Name"), QString(), true);
        const QString mechID = XmlGetItemStr(node, QStringLiteral("MechID"), QString(), false);
        const auto type = ReadExactEnum(node, "Type", ClusterTypeStrs, false, hwc_FlownVert, element, LspStr::STypeUnknown);
        auto* array = aLynArrays.AddNew(id, name, mechID, type, showType);
        // The order inside this line matters: Resolve_Inherited copies the base's members first,
        // and their map entries can be carried over only once the copies exist. The row's own
        // members are appended after them further down.
        InheritMemberValues(Resolve_Inherited(node, *array, aLynArrays), *array, aMemberValues);
        array->Set_Document(Resolve_Doc(node, aDocuments));
        array->FArrangementType =
            ReadExactEnum(node, "Arrangement", ArrangementTypeStrs, false, hwar_Fixed, element, LspStr::SArrangementUnknown);
        Read_Display(node, *array);
        const pugi::xml_node safety = XmlFindChild(node, QStringLiteral("Safety"));
        if (safety) {
            ReadMaxAngle(safety, *array);
            const pugi::xml_node maxUnits = XmlFindChild(safety, QStringLiteral("MaxUnits"));
            // A Safety group without MaxUnits is rejected even in a section where Safety itself is
            // optional.
            if (!maxUnits) Fail(LspStr::SArrayMaxUnitsMissing, {id});
            array->FMaxUnits = ReadMaxUnitsGroup(maxUnits);
        } else if (aSafetyRequired) {
            Fail(LspStr::SSafetyMissing, {id});
        }
        Read_Electronics(node, false, *array);

        const pugi::xml_node items = XmlGetChild(node, QStringLiteral("ArrayItems"), true);
        ForEachElement(items, [&](const pugi::xml_node& itemNode) {
            // Other elements among the members are ignored here, whereas a foreign element at the
            // level of the rows raises.
            if (!NameIs(itemNode, "Item")) return;
            const QString itemElement = NodeName(itemNode);
            // every value of a member starts fresh
            const int32_t itemID = XmlGetAttrInt(itemNode, QStringLiteral("ID"), 0, true);
            const QString refID = XmlGetItemStr(itemNode, QStringLiteral("RefID"), QString(), true);
            TKPPrototype* pt = Resolve_ItemRef(refID, id, aAccessoirs, &aSpeakers);
            const int32_t numDefault = ReadInt(itemNode, "NumDefault", 1);
            const auto createPos = ReadExactEnum(itemNode, "CreatePosition", CreatePosTypeStrs, true, hwap_Unknown,
                                                 itemElement, LspStr::SCreatePositionUnknown);
            // Stays at its default values when the member has no "MaxUnits"; with the element
            // present, its "Standard" is required.
            TKPArrayMaxUnitsRec maxUnits;
            const pugi::xml_node maxNode = XmlFindChild(itemNode, QStringLiteral("MaxUnits"));
            if (maxNode) maxUnits = ReadMaxUnitsGroup(maxNode);
            const auto cardio = ReadSet<TKPIndivCardioClusterSet, TKPIndivCardioClusterTypes>(
                itemNode, "IndividualCardio", IndivCardioClusterTypeNames, itemElement);
            TLynAllowedPosTypes allowedPos = hwal_Free;
            TIntegerVector connections;
            TLynSteeringGroupTypes steering = hwsg_By1;
            TZahlVector horizAngles;
            // The array's type decides which further items are looked at. Items that do not belong
            // to the type are not read, and the defaults above are passed on instead.
            if (IsVerticalArrayType(type)) {
                allowedPos = ReadExactEnum(itemNode, "AllowedPosition", AllowedPosTypeStrs, true, hwal_Free,
                                           itemElement, LspStr::SAllowedPositionUnknown);
                connections = ReadConnectionIDs(itemNode);
            } else if (IsSubArrayType(type)) {
                // Asked of line-array speakers alone, and required there; a rig or bumper among
                // the subs keeps hwsg_By1.
                if (pt->Get_SpeakerType() == kpd_LynArraySpeaker)
                    steering = ReadExactEnum(itemNode, "SteeringGroupType", SteeringGroupTypeStrs, false, hwsg_By1,
                                             itemElement, LspStr::STypeUnknown);
            } else if (type == hwc_FlownHorizArray) {
                const int k = ReadZahlList(itemNode, "HorizAngles", LynArrayMaxCabinets, 0, true, false, horizAngles);
                // The helper pads the list to LynArrayMaxCabinets, so it is cut back to the values
                // given: with three angles in the row the member receives a list of length 3.
                horizAngles.resize(size_t(k));
            }
            TKPProtoLynArrayItem* item = array->Add_ProtoLynItem(itemID, pt, numDefault, horizAngles, maxUnits,
                                                                 steering, createPos, allowedPos, cardio);
            // Just rig members get an entry; for the others this map has nothing to remember in a
            // line array.
            if (auto* rig = dynamic_cast<TKPProtoLynRig*>(pt)) aMemberValues.insert(item, RigMemberValues(*rig, connections));
        });
        // Done after the last member, since a connection may name a member that stands further
        // down in the row.
        LinkRigMembers(*array, aMemberValues);
    });
}

void Read_LynArrays(TObjListOf<TKPProtoLynArray>& aLynArrays, const TObjList& aSpeakers, const TObjList& aAccessoirs,
                    const TObjList& aDocuments, const pugi::xml_node& aRoot, TKPMemberValueMap& aMemberValues)
{
    // All three sections go into the same list, in this order, so a row can inherit from a row of
    // an earlier section. They differ in whether a row without "Safety" is rejected; the sections
    // themselves are all required.
    for (const auto& [name, safetyRequired] :
         {std::pair{"LynArrays", true}, std::pair{"LynSubVerts", true}, std::pair{"LynSubHoriz", false}}) {
        const pugi::xml_node section = XmlGetChild(aRoot, ResStr(name), true);
        Read_LynArraySection(aLynArrays, aSpeakers, aAccessoirs, aDocuments, safetyRequired, section, aMemberValues);
    }
    // the subs of a family's flown sub column that may hang beside its arrays (and in it)
    for (int32_t c = 0; c < aLynArrays.Count(); ++c) {
        const TKPProtoLynArray* column = aLynArrays.Get(c);
        // A column without a MechID belongs to no family. Without this test its empty ID would
        // equal that of each array that lacks one.
        if (column->Get_ClusterType() != hwc_FlownVertSubs || column->Get_MechIDStr().isEmpty()) continue;
        const int32_t most = column->Get_MaxSubUnits();
        for (int32_t a = 0; a < aLynArrays.Count(); ++a) {
            TKPProtoLynArray* array = aLynArrays.Get(a);
            // Passes the column's limit to the column itself and to the flown vertical arrays with
            // the same MechID, ignoring case. It needs the finished list, because the arrays and
            // the sub columns can come from different sections.
            if ((array == column || array->Get_ClusterType() == hwc_FlownVert) &&
                array->Get_MechIDStr().compare(column->Get_MechIDStr(), Qt::CaseInsensitive) == 0)
                array->Set_MechSubsBeside(most);
        }
    }
}

void Read_LynClusters(TObjListOf<TKPProtoLynCluster>& aLynClusters,
                      const TObjList& aLynArrays, const TObjList& aAccessoirs,
                      const TObjList& aDocuments, const pugi::xml_node& aRoot)
{
    const pugi::xml_node section = XmlGetChild(aRoot, QStringLiteral("LynClusters"), true);
    ForEachElement(section, [&](const pugi::xml_node& node) {
        TKPSpeakerListShowTypes showType = slst_Orva1;
        if (!Read_ListShowType(node, showType)) return;
        Read_ElementKind(node, {"LynCluster"});
        const QString element = NodeName(node);
        const QString id = XmlGetAttrStr(node, QStringLiteral("ID"), QString(), true);
        const QString name = XmlGetItemStr(node, QStringLiteral("Name"), QString(), true);
        const QString mechID = XmlGetItemStr(node, QStringLiteral("MechID"), QString(), false);
        const auto type = ReadExactEnum(node, "Type", ClusterTypeStrs, false, hwc_FlownCluster, element, LspStr::STypeUnknown);
        auto* cluster = aLynClusters.AddNew(id, name, mechID, type, showType);
        Resolve_Inherited(node, *cluster, aLynClusters);
        cluster->Set_Document(Resolve_Doc(node, aDocuments));
        Read_Display(node, *cluster);
        const pugi::xml_node safety = XmlFindChild(node, QStringLiteral("Safety"));
        // A cluster needs its Safety group and the MaxUnits within it in all cases, even when it
        // inherits; just the "Standard" number may come from the base.
        if (!safety) Fail(LspStr::SSafetyMissing, {id});
        ReadMaxAngle(safety, *cluster);
        const pugi::xml_node maxUnits = XmlFindChild(safety, QStringLiteral("MaxUnits"));
        if (!maxUnits) Fail(LspStr::SClusterMaxUnitsMissing, {id});
        cluster->FMaxUnits = ReadInt(maxUnits, "Standard", cluster->FMaxUnits);
        Read_Electronics(node, true, *cluster);

        const pugi::xml_node items = XmlGetChild(node, QStringLiteral("ClusterItems"), true);
        ForEachElement(items, [&](const pugi::xml_node& itemNode) {
            if (!NameIs(itemNode, "Item")) return;
            const int32_t itemID = XmlGetAttrInt(itemNode, QStringLiteral("ID"), 0, true);
            const QString refID = XmlGetItemStr(itemNode, QStringLiteral("RefID"), QString(), true);
            // The members of a cluster are accessories or whole line arrays, not single speakers,
            // which is why the line arrays must have been read by now.
            TKPPrototype* pt = Resolve_ItemRef(refID, id, aAccessoirs, &aLynArrays);
            const int32_t numDefault = ReadInt(itemNode, "NumDefault", 1);
            const auto hangSet = ReadSet<TQRTClusterHangSet, TQRTClusterHangTypes>(itemNode, "HangTypes",
                                                                                  QRTClusterHangTypeStrs, NodeName(itemNode));
            // A member without "MaxUnits" may be used once. If the element is there, its
            // "Standard" must be too.
            int32_t itemMaxUnits = 1;
            const pugi::xml_node maxNode = XmlFindChild(itemNode, QStringLiteral("MaxUnits"));
            if (maxNode) itemMaxUnits = ReadInt(maxNode, "Standard", 0, true);
            cluster->Add_ProtoLynItem(itemID, pt, numDefault, itemMaxUnits, hangSet);
        });
    });
}

// ================================================================ column arrays, combinations, cardioid subs

namespace {

/// The start of a column-array row: everything before its members.
template <typename TArray>
TArray* ReadColumnArrayHead(TObjListOf<TArray>& aList, const TObjList& aDocuments, const pugi::xml_node& aNode,
                            TKPSpeakerListShowTypes aShowType)
{
    // Shared by the two column-array readers. Column arrays have no "Inherited" item, so the
    // values read here build on the defaults of a new object.
    const QString id = XmlGetAttrStr(aNode, QStringLiteral("ID"), QString(), true);
    const QString name = XmlGetItemStr(aNode, QStringLiteral("Name"), QString(), true);
    auto* array = aList.AddNew(id, name, aShowType);
    array->Set_Document(Resolve_Doc(aNode, aDocuments));
    Read_Display(aNode, *array);
    Read_Electronics(aNode, false, *array);
    return array;
}

/// The members of a column array: speakers only.
template <typename TArray>
void ReadColumnArrayItems(TArray& aArray, const TObjList& aSpeakers, const pugi::xml_node& aNode)
{
    const pugi::xml_node items = XmlGetChild(aNode, QStringLiteral("ArrayItems"), true);
    ForEachElement(items, [&](const pugi::xml_node& itemNode) {
        if (!NameIs(itemNode, "Item")) return;
        const int32_t itemID = XmlGetAttrInt(itemNode, QStringLiteral("ID"), 0, true);
        const QString refID = XmlGetItemStr(itemNode, QStringLiteral("RefID"), QString(), true);
        // No second list is given, so an accessory ID in a column array raises as not found.
        aArray.Add_ProtoKdItem(itemID, Resolve_ItemRef(refID, aArray.Get_IDStr(), aSpeakers, nullptr));
    });
}

} // namespace

void Read_KdArrays(TObjListOf<TKPProtoKdArray>& aKdArrays, const TObjList& aSpeakers, const TObjList& aDocuments,
                   const pugi::xml_node& aRoot)
{
    const pugi::xml_node section = XmlGetChild(aRoot, QStringLiteral("KdArrays"), true);
    ForEachElement(section, [&](const pugi::xml_node& node) {
        TKPSpeakerListShowTypes showType = slst_Orva1;
        if (!Read_ListShowType(node, showType)) return;
        Read_ElementKind(node, {"KdArray"});
        auto* array = ReadColumnArrayHead<TKPProtoKdArray>(aKdArrays, aDocuments, node, showType);
        const pugi::xml_node adjust = XmlFindChild(node, QStringLiteral("Adjustments"));
        TZahlVector v;
        // A flat list of KdArrayConfigCount times KPFrequCount numbers that must be complete; when
        // it is missing, the array is not given any adjustments.
        if (adjust && ReadZahlList(adjust, "Levels_Eq", KdArrayConfigCount * KPFrequCount, 0, false, true, v) > 0)
            array->Set_Adjustments(v);
        const pugi::xml_node perf = XmlFindChild(node, QStringLiteral("Performance"));
        if (perf) {
            // Once "Performance" is present, its levels are required, one per configuration, so
            // the vector passed on is complete.
            ReadZahlList(perf, "SPL_OnAxis_1m", KdArrayConfigCount, 0, true, true, v);
            array->Set_SPL_OnAxis_1m(v);
        }
        ReadColumnArrayItems(*array, aSpeakers, node);
    });
}

void Read_WxmArrays(TObjListOf<TKPProtoWxmArray>& aWxmArrays, const TObjList& aSpeakers, const TObjList& aDocuments,
                    const pugi::xml_node& aRoot)
{
    const pugi::xml_node section = XmlGetChild(aRoot, QStringLiteral("WxmArrays"), true);
    ForEachElement(section, [&](const pugi::xml_node& node) {
        TKPSpeakerListShowTypes showType = slst_Orva1;
        if (!Read_ListShowType(node, showType)) return;
        Read_ElementKind(node, {"WxmArray"});
        auto* array = ReadColumnArrayHead<TKPProtoWxmArray>(aWxmArrays, aDocuments, node, showType);
        // Nothing but the common head and the members is read: a Wxm row has no adjustments or
        // performance levels of its own.
        ReadColumnArrayItems(*array, aSpeakers, node);
    });
}

void Read_CombiArrays(TObjListOf<TKPProtoCombiArray>& aCombiArrays,
                      const TObjList& aSpeakers, const TObjList& aAccessoirs,
                      const TObjList& aDocuments, const pugi::xml_node& aRoot, TKPMemberValueMap& aMemberValues)
{
    const pugi::xml_node section = XmlGetChild(aRoot, QStringLiteral("CombiArrays"), true);
    ForEachElement(section, [&](const pugi::xml_node& node) {
        TKPSpeakerListShowTypes showType = slst_Orva1;
        if (!Read_ListShowType(node, showType)) return;
        Read_ElementKind(node, {"CombiArray"});
        const QString element = NodeName(node);
        const QString id = XmlGetAttrStr(node, QStringLiteral("ID"), QString(), true);
        const QString name = XmlGetItemStr(node, QStringLiteral("Name"), QString(), true);
        const auto type = ReadExactEnum(node, "Type", ClusterTypeStrs, false, hwc_FlownCombi, element, LspStr::STypeUnknown);
        auto* combi = aCombiArrays.AddNew(id, name, type, showType);
        // As with line arrays, the base's members are copied before their map entries are carried
        // over.
        InheritMemberValues(Resolve_Inherited(node, *combi, aCombiArrays), *combi, aMemberValues);
        combi->Set_Document(Resolve_Doc(node, aDocuments));
        Read_Display(node, *combi);
        Read_Electronics(node, false, *combi);

        const pugi::xml_node items = XmlGetChild(node, QStringLiteral("ArrayItems"), true);
        ForEachElement(items, [&](const pugi::xml_node& itemNode) {
            if (!NameIs(itemNode, "Item")) return;
            const int32_t itemID = XmlGetAttrInt(itemNode, QStringLiteral("ID"), 0, true);
            const QString refID = XmlGetItemStr(itemNode, QStringLiteral("RefID"), QString(), true);
            TKPPrototype* pt = Resolve_ItemRef(refID, id, aAccessoirs, &aSpeakers);
            const int32_t numDefault = ReadInt(itemNode, "NumDefault", 1);
            const int32_t coverageDefault = ReadInt(itemNode, "Coverage_Default", 1);
            // A combination member without "MaxUnits" gets 0, where a cluster member gets 1.
            int32_t maxUnits = 0;
            const pugi::xml_node maxNode = XmlFindChild(itemNode, QStringLiteral("MaxUnits"));
            if (maxNode) maxUnits = ReadInt(maxNode, "Standard", 0, true);
            const auto cardio = ReadSet<TKPIndivCardioClusterSet, TKPIndivCardioClusterTypes>(
                itemNode, "IndividualCardio", IndivCardioClusterTypeNames, NodeName(itemNode));
            // the default coverage choice belongs to this member, not to the
            // speaker prototype that every other row shares
            const int32_t speakerDefault = pt->Get_DefaultCoverageAngleIndex();
            TKPProtoCombiArrayItem* item =
                combi->Add_ProtoCombiItem(itemID, pt, coverageDefault, numDefault, maxUnits, hwsg_By1, cardio);
            pt->Set_DefaultCoverageAngleIndex(speakerDefault);
            TKPMemberValues values;
            // Replaces the whole record, so the coverage default has to be written afterwards or
            // it would be lost for rigs.
            if (auto* rig = dynamic_cast<TKPProtoLynRig*>(pt)) values = RigMemberValues(*rig, ReadConnectionIDs(itemNode));
            values.CoverageDefault = coverageDefault;
            // Here all members get an entry, rigs or not, because each one has a coverage default
            // to remember.
            aMemberValues.insert(item, values);
        });
        const pugi::xml_node configs = XmlFindChild(node, QStringLiteral("Combinations"));
        // "Combinations" is optional: without it the node is null and the loop does nothing.
        // Elements other than "Combi" are passed over.
        ForEachElement(configs, [&](const pugi::xml_node& c) {
            if (!NameIs(c, "Combi")) return;
            const QString configID = XmlGetAttrStr(c, QStringLiteral("ID"), QString(), true);
            combi->Add_CombiItem(configID, XmlGetText(c, QString()));
        });
        LinkRigMembers(*combi, aMemberValues);
    });
}

void Read_CardioSubs(TObjListOf<TKPProtoCardioSub>& aCardioSubs, const TObjList& aSpeakers, const TObjList& aDocuments,
                     const pugi::xml_node& aRoot)
{
    const pugi::xml_node section = XmlGetChild(aRoot, QStringLiteral("CardioSubs"), true);
    ForEachElement(section, [&](const pugi::xml_node& node) {
        TKPSpeakerListShowTypes showType = slst_Orva1;
        if (!Read_ListShowType(node, showType)) return;
        Read_ElementKind(node, {"CardioSub"});
        const QString id = XmlGetAttrStr(node, QStringLiteral("ID"), QString(), true);
        const QString name = XmlGetItemStr(node, QStringLiteral("Name"), QString(), true);
        auto* cardio = aCardioSubs.AddNew(id, name, showType);
        Resolve_Inherited(node, *cardio, aCardioSubs);
        cardio->Set_Document(Resolve_Doc(node, aDocuments));
        Read_Display(node, *cardio);
        Read_Electronics(node, true, *cardio);
        const QString refID = XmlGetItemStr(node, QStringLiteral("RefID"), QString(), false);
        // Without a RefID the row keeps the speaker it already has, such as its base's. The cast
        // relies on aSpeakers holding nothing but speaker prototypes.
        if (!refID.isEmpty())
            cardio->FProtoSpeaker = static_cast<TKPProtoSpeaker*>(Resolve_ItemRef(refID, id, aSpeakers, nullptr));
        // Assigned in any case, so a row without "Configurations" ends with an empty set, even if
        // its base had some.
        cardio->FCardioSubSet = ReadSet<TCardioSubSet, TCardioSubTypes>(node, "Configurations", CardioSubTypeStrs,
                                                                        NodeName(node));
    });
}
