#pragma once

// The small modal dialogs of the zone windows: the zone choosers of the
// positions table ("Speaker Zones") and of the zones tree ("Select"). They
// change nothing themselves: the caller reads the answer after OK.

#include "KP_Groups.h"
#include "W_ProcsWidgets.h"

#include <cstdint>

class QComboBox;
class QListWidget;
class TKPGroupSpeakers;
class TKPGroupSpeakersList;
class TKPSystemBase;

/// "Speaker Zones": a zone of the project, or none.
class TForm_EditGroups : public TForm_HelpBase
{
public:
    TForm_EditGroups(QWidget* aOwner, const TKPGroupSpeakersList& aZones);
    /// Selects the entry of the zone with the identifier (none when no zone has it).
    void Set_Param(int64_t aZoneID);
    /// The identifier of the chosen zone; 0 for the blank entry or no choice.
    int64_t Get_Param() const;
    QComboBox* Combo() const { return FCombo; }

private:
    const TKPGroupSpeakersList& FZones;
    TKPGroupStrs FStrs;
    QComboBox* FCombo = nullptr;
};
