#pragma once

// "Assigning Picture": a plane's picture (opened from a file or pasted, drawn
// into a square texture of the chosen size, flipped, turned or greyed), the
// side it shows on, blending and opacity. The plane receives it on Apply or
// OK, back in its own orientation, and becomes a plane without audience.
// Modal; GUI thread only.

#include "KP_Utils.h"
#include "W_ProcsWidgets.h"

#include <QImage>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TKPVenueItemBase;
class TKPColorEdit;

/// The message the dialog posts to the main window after applying.
inline constexpr uint32_t KPMsg_VenuePicturesForm = 0x8033;

class TForm_Venue_Pic : public TForm_HelpBase
{
public:
    explicit TForm_Venue_Pic(QWidget* aOwner);
    void Set_Param(TKPVenueItemBase& aItem);
    /// Hands picture, settings and name to the plane.
    void Apply();

    /// A picture as if opened from the file aFileName (its folder becomes
    /// the venue picture folder); false when it cannot be read.
    bool Open_File(const QString& aFileName);
    /// The clipboard's bitmap; false, and nothing changes, without one.
    bool Paste();
    /// 1 flip vertical, 2 flip horizontal, 3..5 turn by 90, 180, 270 degrees.
    void Transform(int32_t aKind);
    /// Asks, then turns the picture grey (BT.601 weights).
    void Convert_Grey();
    /// Asks, then leaves the plane with its solid colour only.
    void Clear_Picture();

    const QImage& Picture() const { return FPicture; }
    QLabel* Panel_PicName() const { return FPanel_PicName; }
    QLabel* Label_OrgPicSize() const { return FLabel_OrgPicSize; }
    QComboBox* Combo_PicSize() const { return FCombo_PicSize; }
    QComboBox* Combo_Side() const { return FCombo_Side; }
    QCheckBox* CheckBox_Blend() const { return FCheckBox_Blend; }
    QLineEdit* Edit_Alpha() const { return FEdit_Alpha; }
    TKPColorEdit* ColorEdit() const { return FColorEdit; }
    QPushButton* Button_Apply() const { return FButton_Apply; }
    QPushButton* Button_Cancel() const { return FButton_Cancel; }
    QMenu* PopupMenu_Pic() const { return FPopupMenu_Pic; }
    /// The settings Apply hands on.
    TKPVenuePicCtrlRec Get_PicCtrl() const;

private:
    void Take_Source(const QImage& aSource);
    void Show_Picture();
    void Paint_Background();

    TKPVenueItemBase* FVI = nullptr;
    QImage FPicture;
    TKPVenuePicCtrlRec FPicCtrl;
    bool FIsInternal = false;
    QLabel* FPanel_PicName = nullptr;
    QLabel* FImage = nullptr;
    QLabel* FLabel_OrgPicSize = nullptr;
    QComboBox* FCombo_PicSize = nullptr;
    QComboBox* FCombo_Side = nullptr;
    QCheckBox* FCheckBox_Blend = nullptr;
    QLineEdit* FEdit_Alpha = nullptr;
    TKPColorEdit* FColorEdit = nullptr;
    QPushButton* FButton_Apply = nullptr;
    QPushButton* FButton_Cancel = nullptr;
    QMenu* FPopupMenu_Pic = nullptr;
};

/// The texture size entry shown for a stored size: 0 the largest ("2048"),
/// below 512 "256", below 1024 "512", below 2048 "1024", else "2048".
int VenuePicSizeIndex(int32_t aPicSize);
/// The opacity typed in percent ("." as separator) clamped to 0..100 as
/// 0..1; 1 when the text is not a number.
double VenuePicAlphaOfText(const QString& aText);
