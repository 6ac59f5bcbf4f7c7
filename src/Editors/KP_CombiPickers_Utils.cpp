/*
 * Builds fixed lists of code, group caption and button caption for the pickers, and maps a series
 * and its mounting to one of them. CombiPickerOf yields the kind that CombiPickerEntries and
 * CombiPickerCaption take. A configuration is identified by the code in its entry, not by its
 * position in the list, since the two can differ.
 */
#include "KP_CombiPickers_Utils.h"

#include "Editors_ResStr.h"
#include "Systems_ResStr.h"
#include "W_Strings.h"

#include <QStringList>

#include <initializer_list>
#include <span>

namespace {

/// The entries of the given codes, their captions taken from tables indexed
/// by the code; without a table of buttons every button reads "Select".
std::vector<TCombiPickerEntry> PickerEntries(std::initializer_list<int32_t> aCodes,
                                             std::span<const char* const> aGroups,
                                             std::span<const char* const> aButtons = {})
{
    // Each code must be a valid index into the group table, and into the button table if there is
    // one, as the range is not checked. The entries keep the tables' pointers, not copies of the
    // text, so the tables must outlive them.
    std::vector<TCombiPickerEntry> l;
    for (int32_t c : aCodes)
        l.push_back({c, aGroups[size_t(c)], aButtons.empty() ? CombiPickerStr::SSelect : aButtons[size_t(c)]});
    return l;
}

} // namespace

const std::vector<TCombiPickerEntry>& CombiPickerEntries(TCombiPickerKinds aKind)
{
    using namespace CombiPickerStr;
    // the buttons of the H+ pickers and the groups of the stacked Vorta+ one
    // read as the configurations' labels
    static const std::vector<TCombiPickerEntry> etq = PickerEntries({0, 1, 2, 3, 4, 5}, SGroups_eTq, SButtons_eTq);
    static const std::vector<TCombiPickerEntry> hpf =
        PickerEntries({0, 1, 2, 3, 4, 5, 6, 7}, SGroups_HP, SysStr::SCombiLabels_HP);
    // Copies the first four entries, codes 0 to 3, so hpf has to be built before this line.
    static const std::vector<TCombiPickerEntry> hps(hpf.begin(), hpf.begin() + 4);
    static const std::vector<TCombiPickerEntry> vpf = PickerEntries({0, 1, 2, 3}, SGroups_VPF);
    // Code 1 is left out, so position and code part ways here: the entry at position 1 has code 2.
    static const std::vector<TCombiPickerEntry> vps = PickerEntries({0, 2, 3, 4, 5}, SysStr::SCombiLabels_VPS);
    switch (aKind) {
    case cpk_eTq: return etq;
    case cpk_HPF: return hpf;
    case cpk_HPS: return hps;
    case cpk_VPF: return vpf;
    case cpk_VPS: return vps;
    }
    return etq;
}

QString CombiPickerCaption(TCombiPickerKinds aKind)
{
    switch (aKind) {
    case cpk_eTq: return ResStr(CombiPickerStr::SCaption_eTq);
    case cpk_HPF: return ResStr(CombiPickerStr::SCaption_HPF);
    case cpk_HPS: return ResStr(CombiPickerStr::SCaption_HPS);
    case cpk_VPF: return ResStr(CombiPickerStr::SCaption_VPF);
    case cpk_VPS: return ResStr(CombiPickerStr::SCaption_VPS);
    }
    return QString();
}

// Mounting matters only for the H+ and Vorta+ series. When the result is false, aKind keeps the
// caller's value.
bool CombiPickerOf(TKPCombiSeriesTypes aSeries, bool aIsStacked, TCombiPickerKinds& aKind)
{
    switch (aSeries) {
    case cst_eTq: aKind = cpk_eTq; return true;
    case cst_HP: aKind = aIsStacked ? cpk_HPS : cpk_HPF; return true;
    case cst_VP: aKind = aIsStacked ? cpk_VPS : cpk_VPF; return true;
    default: return false;
    }
}

QStringList CombiCardioEntries(bool aCanCardio)
{
    QStringList l{ResStr(EditorStr::SOmni)};
    if (aCanCardio) l << ResStr(CombiPickerStr::SCardioTopReversed) << ResStr(CombiPickerStr::SCardioBottomReversed);
    return l;
}
