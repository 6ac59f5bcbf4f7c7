/*
 * Decides once, in the constructor, which buttons of the chooser show and how they read; KindOf
 * later turns a button back into the kind to create. The flags for cluster, subs and combi link
 * the two: the constructor derives them from the allowed kinds, and KindOf reads them because one
 * button serves several kinds.
 */
#include "KP_Speaker_NewLyn.h"

#include "Editors_ResStr.h"
#include "W_Strings.h"

#include <initializer_list>

namespace {

bool NewLynAnyOf(TLynCreateNewSet aSet, std::initializer_list<TLynCreateNewTypes> aKinds)
{
    for (TLynCreateNewTypes k : aKinds)
        if (aSet.Contains(k)) return true;
    return false;
}

} // namespace

TKPNewLynChoice::TKPNewLynChoice(TLynCreateNewSet aSet)
{
    FIsCluster = NewLynAnyOf(aSet, {hcn_ClusterFlownVert, hcn_ClusterFlownVertSubs, hcn_ClusterStacked,
                                    hcn_ClusterStackedSubs});
    FIsSub = NewLynAnyOf(aSet, {hcn_ClusterFlownVertSubs, hcn_ArrayFlownVertSubs, hcn_ClusterStackedSubs,
                                hcn_ArrayStackedSubs, hcn_ArrayStackedHorizSubs});
    FIsCombi = NewLynAnyOf(aSet, {hcn_CombiFlown, hcn_CombiStacked});
    // The order must follow TKPNewLynButtons, since captions are looked up by button value.
    FCaptions = {ResStr(NewLynStr::SSingleUnit),   ResStr(NewLynStr::SStackedVert),
                 ResStr(NewLynStr::SFlownVert),    ResStr(NewLynStr::SFlownHoriz),
                 ResStr(NewLynStr::SStackedHoriz), ResStr(NewLynStr::SCardioSub)};
    FVisible[nlb_SingleUnit] = aSet.Contains(hcn_SingleUnit);
    // The families exclude each other and subs come first: a set with hcn_ArrayStackedSubs and
    // hcn_ArrayFlownHoriz shows no flown horizontal button, whose flag stays false.
    if (FIsSub) {
        FVisible[nlb_FlownVert] = NewLynAnyOf(aSet, {hcn_ClusterFlownVertSubs, hcn_ArrayFlownVertSubs});
        FVisible[nlb_StackedVert] = NewLynAnyOf(aSet, {hcn_ClusterStackedSubs, hcn_ArrayStackedSubs});
        FVisible[nlb_StackedHoriz] = aSet.Contains(hcn_ArrayStackedHorizSubs);
    } else if (FIsCombi) {
        FVisible[nlb_FlownVert] = aSet.Contains(hcn_CombiFlown);
        FCaptions[nlb_FlownVert] = ResStr(NewLynStr::SFlownCombi);
        FVisible[nlb_StackedVert] = aSet.Contains(hcn_CombiStacked);
        FCaptions[nlb_StackedVert] = ResStr(NewLynStr::SStackedCombi);
    } else {
        FVisible[nlb_FlownVert] = NewLynAnyOf(aSet, {hcn_ClusterFlownVert, hcn_ArrayFlownVert});
        FVisible[nlb_StackedVert] = NewLynAnyOf(aSet, {hcn_ClusterStacked, hcn_ArrayStacked});
        FVisible[nlb_FlownHoriz] = aSet.Contains(hcn_ArrayFlownHoriz);
        FVisible[nlb_CardioSub] = aSet.Contains(hcn_CardioSub);
    }
}

// Does not check visibility: a hidden button still yields a kind, so IsVisible has to be asked
// first.
TLynCreateNewTypes TKPNewLynChoice::KindOf(TKPNewLynButtons aButton) const
{
    switch (aButton) {
    case nlb_SingleUnit: return hcn_SingleUnit;
    case nlb_FlownVert:
        // Cluster wins over array: if the set allows both flown sub kinds, the one button creates
        // the cluster.
        if (FIsSub) return FIsCluster ? hcn_ClusterFlownVertSubs : hcn_ArrayFlownVertSubs;
        if (FIsCluster) return hcn_ClusterFlownVert;
        return FIsCombi ? hcn_CombiFlown : hcn_ArrayFlownVert;
    case nlb_StackedVert:
        if (FIsSub) return FIsCluster ? hcn_ClusterStackedSubs : hcn_ArrayStackedSubs;
        if (FIsCluster) return hcn_ClusterStacked;
        return FIsCombi ? hcn_CombiStacked : hcn_ArrayStacked;
    case nlb_StackedHoriz: return hcn_ArrayStackedHorizSubs;
    case nlb_CardioSub: return hcn_CardioSub;
    // Leaves the switch for the return below, which also serves a value outside the enum.
    case nlb_FlownHoriz: break;
    }
    return hcn_ArrayFlownHoriz;
}
