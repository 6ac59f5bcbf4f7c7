#pragma once

// The "Save as Picture" dialog: whether the 3D view is saved as displayed or
// magnified by a factor, and as JPG, PNG or BMP. What its choices decide is
// in KP_SaveAsPicture.

#include "KP_SaveAsPicture.h"
#include "W_ProcsWidgets.h"

class QButtonGroup;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TKTNEdit;

class TForm_SaveAsPicture : public TForm_HelpBase
{
public:
    explicit TForm_SaveAsPicture(QWidget* aOwner = nullptr);

    /// The choices and the factor show the settings.
    void Set_Param(const TKPSaveAsPicRec& aParam);
    /// The chosen way and format; the factor from the edit only while it is
    /// enabled (and reads), otherwise the one set.
    void Get_Param(TKPSaveAsPicRec& aParam) const;

    QGroupBox* Radio_Spec;
    QRadioButton* Radio_SizeScreen;
    QRadioButton* Radio_SizeUser;
    QGroupBox* Radio_Format;
    QRadioButton* Radio_Format_JPG;
    QRadioButton* Radio_Format_PNG;
    QRadioButton* Radio_Format_BMP;
    QLabel* Label_Factor;
    TKTNEdit* NEd_Factor;
    QDialogButtonBox* DialogButtons;

private:
    /// The factor can be edited only "As specified".
    void Update_Controls();
    /// OK: closes only when the factor reads; otherwise the edit shows why.
    void DialogButtons_ClickOk();
    bool Check_Edits();

    TKPSaveAsPictureChoice FChoice;
    QButtonGroup* FSizeWayGroup;
    QButtonGroup* FFormatGroup;
};

/// Runs the dialog over the settings (owned by the main window, else by the
/// active window); on "Save" the settings take the choices and the result
/// is true, on Cancel they stay as they were.
bool SaveAsPictureDialog(TKPSaveAsPicRec& aParam);
