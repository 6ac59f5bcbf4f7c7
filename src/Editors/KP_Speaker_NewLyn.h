#pragma once

// What "Create a New System" offers for a speaker product: six buttons,
// which of them show for the kinds the database allows, their captions and
// the kind each one creates.

#include "HW_Utils.h"

#include <QString>

#include <array>
#include <cstdint>

/// The chooser's buttons, in the order of its selection panel.
enum TKPNewLynButtons : uint32_t { nlb_SingleUnit, nlb_StackedVert, nlb_FlownVert, nlb_FlownHoriz, nlb_StackedHoriz,
                                   nlb_CardioSub };
inline constexpr int32_t NewLynButtonCount = 6;

class TKPNewLynChoice
{
public:
    /// The buttons for the allowed kinds of aSet.
    explicit TKPNewLynChoice(TLynCreateNewSet aSet);

    bool Get_IsCluster() const { return FIsCluster; }
    bool Get_IsSub() const { return FIsSub; }
    bool Get_IsCombi() const { return FIsCombi; }
    bool IsVisible(TKPNewLynButtons aButton) const { return FVisible[aButton]; }
    QString Get_Caption(TKPNewLynButtons aButton) const { return FCaptions[aButton]; }
    /// The kind the button creates.
    TLynCreateNewTypes KindOf(TKPNewLynButtons aButton) const;

private:
    bool FIsCluster = false, FIsSub = false, FIsCombi = false;
    std::array<bool, NewLynButtonCount> FVisible{};
    std::array<QString, NewLynButtonCount> FCaptions;
};
