#pragma once

// "Scaling Venue" shifts, turns about the vertical axis through the origin
// and scales the whole venue by its data-scale transform; it applies itself
// through the main window and stays open. "Exporting venue" asks for the
// format and options of a venue export and remembers them for the run.
// Modal; GUI thread only.

#include "KP_Utils.h"
#include "W_ProcsWidgets.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class TKTNEdit;

/// The message the scale dialog posts to the main window (wParam the dialog).
inline constexpr uint32_t KPMsg_VenueScaleForm = 0x8019;

class TForm_VenueScale : public TForm_HelpBase
{
public:
    explicit TForm_VenueScale(QWidget* aOwner);
    ~TForm_VenueScale() override;

    void Set_Param(const TKPDataScaleRec& aScale);
    /// The identity record with the dialog's offsets, z turn (whole turns
    /// taken off) and factor (1 when its size is below 1e-15).
    TKPDataScaleRec Get_Param() const;

    TKTNEdit* NEd_X() const { return FNEd[0]; }
    TKTNEdit* NEd_Y() const { return FNEd[1]; }
    TKTNEdit* NEd_Z() const { return FNEd[2]; }
    TKTNEdit* NEd_Rot() const { return FNEd[3]; }
    TKTNEdit* NEd_Scale() const { return FNEd[4]; }
    QPushButton* Button_Apply() const { return FButton_Apply; }
    QPushButton* Button_Reset() const { return FButton_Reset; }
    QLabel* Label_Error() const { return FLabel_Error; }

private:
    TKTNEdit* FNEd[5] = {};
    QLabel* FLabel_Units = nullptr;
    QLabel* FLabel_Error = nullptr;
    QPushButton* FButton_Apply = nullptr;
    QPushButton* FButton_Reset = nullptr;
};

struct TKPExportVenueChoice
{
    TKPVenueExportTypes Format = vex_DXFLines;
    bool OnlyActive = false;
    bool IncludeSpeakers = false;
};

class TForm_ExportVenue : public TForm_HelpBase
{
public:
    explicit TForm_ExportVenue(QWidget* aOwner);
    void Set_Param(const TKPExportVenueChoice& aChoice);
    TKPExportVenueChoice Get_Param() const;

    QButtonGroup* Radio_Format() const { return FRadio_Format; }
    QCheckBox* Check_OnlyActive() const { return FCheck_OnlyActive; }
    QCheckBox* Check_IncludeSpeakers() const { return FCheck_IncludeSpeakers; }

private:
    QButtonGroup* FRadio_Format = nullptr;
    QCheckBox* FCheck_OnlyActive = nullptr;
    QCheckBox* FCheck_IncludeSpeakers = nullptr;
    bool FIsInternal = false;
};

/// Shows "Exporting venue" preset with the choices of the last export of the
/// run; true for OK, with the choices (then remembered).
bool RunExportVenueDialog(QWidget* aOwner, TKPExportVenueChoice& aChoice);
