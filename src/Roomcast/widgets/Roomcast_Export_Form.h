#pragma once

// "Export Speaker Positions": where the speaker list goes (a file or the
// clipboard) and the rotation and shift applied to the positions; and the
// export command that runs it.

#include "Roomcast_DrawGL_Utils.h"

#include "W_ProcsWidgets.h"

#include <QStringList>

#include <array>

class QRadioButton;
class TKTNEdit;

namespace Roomcast {

class TForm_Export_Speaker : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_Export_Speaker(QWidget* owner);
    void Set_Param(const TRoomcastExportSpeakerRec& aRec);
    void Get_Param(TRoomcastExportSpeakerRec& aRec) const;
    QRadioButton* OutputButton(int aIndex) const { return FOutput[aIndex]; }
    TKTNEdit* RotEdit() const { return FRot; }
    TKTNEdit* ShiftEdit(int aAxis) const { return FShift[aAxis]; }
    void accept() override;

private:
    std::array<QRadioButton*, 2> FOutput{};
    TKTNEdit* FRot = nullptr;
    std::array<TKTNEdit*, 3> FShift{};
};

/// The save dialog for text files in the speaker folder; the list is saved
/// through a temporary file that replaces the chosen one, and the folder
/// is remembered. False on Cancel.
bool SaveTextListDialog(QWidget* aOwner, const QString& aText);
/// Writes the text to the file through a temporary file beside it; raises
/// "Unable to save file <name>" with the writer's reason on the next line
/// when that fails (an old file stays as it was).
void SaveTextFile(const QString& aFileName, const QString& aText);
/// The export command: nothing for an empty scene; else the dialog, then
/// the list to the file or the clipboard.
void Export_SpeakerLayout(QWidget* aOwner, const TRoomcastDrawElements& aElements, TRoomcastExportSpeakerRec& aRec);

} // namespace Roomcast
