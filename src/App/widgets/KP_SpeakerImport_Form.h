#pragma once

// "Importing Speaker": before speakers come in from a file, whether they
// replace the project's systems or are added to them, and by how much their
// positions are shifted and turned about the origin; a second, moving form
// asks for a further shift when added speakers land on existing ones. The
// dialog reads no file and makes no system.

#include "KP_MoveFields.h"
#include "W_ProcsWidgets.h"
#include "W_Utils.h"

#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TForm_SpeakerImport : public TForm_HelpBase
{
public:
    explicit TForm_SpeakerImport(QWidget* aOwner);
    /// The form before an import: the mode (0 "Create new", 1 "Add to
    /// existing") selected, no overlay hint.
    void Set_Param(int32_t aMode);
    /// The moving form: no mode, the overlay hint shown.
    void Set_ParamMove();
    /// The mode, the shift (display units) and the turn in degrees.
    void Get_Param(int32_t& aMode, T3Vector& aOffset, double& aAngle) const;
    void Get_Param(T3Vector& aOffset, double& aAngle) const;

    QGroupBox* ModeGroup() const { return FModeGroup; }
    QLabel* OverlayHint() const { return FHint; }
    const TKPShiftTurnFields& Fields() const { return FFields; }
    QPushButton* OkButton() const { return FOk; }

    void accept() override;

private:
    QGroupBox* FModeGroup = nullptr;
    QRadioButton* FModes[2] = {nullptr, nullptr};
    QLabel* FHint = nullptr;
    TKPShiftTurnFields FFields;
    QPushButton* FOk = nullptr;
};

/// The form before an import, the mode preset; true for OK with the
/// answers, false with a zero shift and turn.
bool ShowSpeakerImportDialog(QWidget* aOwner, int32_t& aMode, T3Vector& aOffset, double& aAngle);
/// The moving form; true for OK with the further shift and turn.
bool ShowSpeakerMoveDialog(QWidget* aOwner, T3Vector& aOffset, double& aAngle);
