#pragma once

// "Export of Speakers": the format of a speaker export (binary speaker file,
// PVX positions file or positions text), the shift and the horizontal turn
// of the positions, file or clipboard, and which systems go out.

#include "KP_Utils.h"
#include "W_ProcsWidgets.h"

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TKTNEdit;

/// Whether the writer of the format moves the positions by the settings'
/// shift and turn; the binary speaker file keeps the systems as they stand.
bool SpeakerExportFormatMoves(TKPSpeakerExportTypes aFormat);

class TForm_Speaker_Export : public TForm_HelpBase
{
public:
    explicit TForm_Speaker_Export(QWidget* aOwner = nullptr);

    /// The controls show the settings and the length unit; without a
    /// selected system "Export only selected" is disabled.
    void Set_Param(const TKPExportSpeakerRec& aValue, bool aHasSel);
    /// The choices, checks and numbers back into the record (blank numbers
    /// read as 0). A disabled "Export only selected" gives false; shift and
    /// turn of a format that does not move the positions keep their values.
    void Get_Param(TKPExportSpeakerRec& aValue) const;

    QGroupBox* Radio_Format;
    QRadioButton* Radio_Format_Ovs;
    QRadioButton* Radio_Format_Ots;
    QRadioButton* Radio_Format_Txt;
    QGroupBox* Group_Shift;
    TKTNEdit* NEd_X;
    TKTNEdit* NEd_Y;
    TKTNEdit* NEd_Z;
    QLabel* Label_UnitX;
    QLabel* Label_UnitY;
    QLabel* Label_UnitZ;
    QGroupBox* Group_Rot;
    TKTNEdit* NEd_Rot;
    QGroupBox* Radio_Output;
    QRadioButton* Radio_Output_File;
    QRadioButton* Radio_Output_Clipboard;
    QCheckBox* Check_OnlySelected;
    QCheckBox* Check_InclMuted;
    QDialogButtonBox* DialogButtons;

private:
    /// Shift and turn only for the formats whose writers apply them.
    void Update_Controls();
    /// OK closes only when every enabled number reads; otherwise the first
    /// edit that does not read says why.
    bool Check_Edits();
    void DialogButtons_ClickOk();

    QButtonGroup* FFormatGroup;
    QButtonGroup* FOutputGroup;
    TKPExportSpeakerRec FParam;
};

/// Runs the dialog over the settings (owned by the main window, else the
/// active window); on OK the settings take the dialog's values and the
/// result is true, on Cancel they stay as they were.
bool Execute_SpeakerExportDialog(TKPExportSpeakerRec& aValue, bool aHasSel);
