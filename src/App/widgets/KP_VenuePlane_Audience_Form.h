#pragma once

// "Assign Audience Type": one audience type for every plane of the
// venue-planes tree ("To &all", optionally leaving pictures and disabled
// planes as they are) or for the selected planes ("To &selected"). The
// two ignore boxes keep their state for the rest of the run.

#include "KP_Utils.h"
#include "W_ProcsWidgets.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TForm_VenuePlane_AudienceType : public TForm_HelpBase
{
public:
    explicit TForm_VenuePlane_AudienceType(QWidget* aOwner);
    /// The type preset and the number of selected rows (none: only "To &all").
    void Set_Params(TKPAudienceTypes aAudienceType, int32_t aSelectedCount);
    /// The type, 1 "To &all" or 2 "To &selected" (0 when cancelled) and the
    /// ignore boxes, which are remembered.
    void Get_Params(TKPAudienceTypes& aAudienceType, int32_t& aSelectionType, bool& aIgnorePictures,
                    bool& aIgnoreDisabled) const;

    QComboBox* Combo() const { return FCombo; }
    QPushButton* ToAllButton() const { return FToAll; }
    QPushButton* ToSelectedButton() const { return FToSelected; }
    QLabel* SelectedLabel() const { return FSelectedLabel; }
    QCheckBox* IgnorePictures() const { return FIgnorePictures; }
    QCheckBox* IgnoreDisabled() const { return FIgnoreDisabled; }

private:
    int32_t FSelectionType = 0;
    QComboBox* FCombo = nullptr;
    QPushButton* FToAll = nullptr;
    QPushButton* FToSelected = nullptr;
    QLabel* FSelectedLabel = nullptr;
    QCheckBox* FIgnorePictures = nullptr;
    QCheckBox* FIgnoreDisabled = nullptr;
};

/// The audience types in the order the pickers offer them, each with its type.
void FillVenueAudienceCombo(QComboBox& aCombo, TKPAudienceTypes aSelected);
/// The type of the chosen entry; seated when nothing is chosen.
TKPAudienceTypes VenueAudienceComboValue(const QComboBox& aCombo);
