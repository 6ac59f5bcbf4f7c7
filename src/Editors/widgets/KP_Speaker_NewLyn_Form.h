#pragma once

// "Create a New System": the product with its series and product pictures
// and one button per kind of system it can be built into; a button ends the
// dialog with its kind. Cancel and Help, no OK.

#include "KP_Speaker_NewLyn.h"
#include "W_ProcsWidgets.h"

#include <QPushButton>

#include <array>

class TKPImageList;
class TKPPrototype;
class QLabel;

class TForm_Speaker_NewLyn : public TForm_HelpBase
{
public:
    explicit TForm_Speaker_NewLyn(QWidget* aOwner);

    /// The buttons of the set's kinds, the speaker's name and pictures (the
    /// lists may be nil).
    void Set_Param(TLynCreateNewSet aSet, const TKPPrototype& aSpeaker, const TKPImageList* aImageList_SpeakerSeries,
                   const TKPImageList* aImageList_Speakers);
    /// The kind of the button that ended the dialog.
    TLynCreateNewTypes Get_LynCreateNewType() const { return FLynCreateNewType; }
    QPushButton* Get_Button(TKPNewLynButtons aButton) const { return FButtons[aButton]; }

private:
    void Button_Click(TKPNewLynButtons aButton);

    TKPNewLynChoice FChoice{TLynCreateNewSet{}};
    TLynCreateNewTypes FLynCreateNewType = hcn_ArrayFlownVert;
    std::array<QPushButton*, NewLynButtonCount> FButtons{};
    QLabel* FSeriesImage = nullptr;
    QLabel* FSpeakerImage = nullptr;
    QLabel* FSpeakerName = nullptr;
    QWidget* FFrame = nullptr;
};

/// Shows the chooser modally over aOwner; true with the chosen kind.
bool Execute_NewLynDialog(QWidget* aOwner, TLynCreateNewSet aSet, const TKPPrototype& aSpeaker,
                          const TKPImageList* aImageList_SpeakerSeries, const TKPImageList* aImageList_Speakers,
                          TLynCreateNewTypes& aChosen);
