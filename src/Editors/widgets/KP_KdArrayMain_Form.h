#pragma once

// The editor of a Kd column array: the configuration picker "KD84
// Configurations", the "Speaker" page (configuration picture, mirrored
// while the array hangs upside down, the coverage of each cabinet, the
// setups, the mounting, and the side view over the venue with the level
// along it) and the cautions on the "Mechanics" tab. Every choice edits
// the working system at once; the cautions follow each change.

#include "KP_ColumnSideView_Form.h"
#include "KP_SpeakerPages_Form.h"

#include "HW_Utils.h"
#include "KP_Setups.h"
#include "Platform/ChoiceItems.h"
#include "Platform/List.h"
#include "W_ProcsWidgets.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TForm_KdArrayMech;
class TKPProtoKdArray;
class TKPSystemKdArray;
class TLynSideView_Contour;
class TLynVenueInterSectionVert;
class TWGraph_BaseWidget;
class TWGraph_Curves;

/// The picture of a configuration: its cabinets stacked top to bottom,
/// upside down mirrored top to bottom (the sub stack is never mirrored).
QPixmap KdConfigPicture(TKPKdArrayConfigTypes aConfig, bool aUpsideDown, const QSize& aSize);

/// "KD84 Configurations": one picture, text and "..." button per configuration.
class TForm_KdArrayItem : public TForm_HelpBase
{
public:
    explicit TForm_KdArrayItem(QWidget* aOwner);
    void Get_Param(TKPKdArrayConfigTypes& aType) const { aType = FConfigType; }
    /// The "..." button of a configuration; nil for one not offered.
    QPushButton* Get_Button(TKPKdArrayConfigTypes aConfig) const;
    /// Chooses as a double click on the configuration's picture does.
    void Choose(TKPKdArrayConfigTypes aConfig);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    TKPKdArrayConfigTypes FConfigType = kdc_KD84;
    std::array<QPushButton*, 9> FButtons{};
};

/// Opens the picker; true and aType the choice after OK, else aType kept.
bool Select_KdArrayConfig(QWidget* aOwner, TKPKdArrayConfigTypes& aType);
/// The picker the page opens; tests put their own in its place (empty: the window).
using TKdConfigPickerFunc = std::function<bool(QWidget*, TKPKdArrayConfigTypes&)>;
void SetKdConfigPicker(TKdConfigPickerFunc aFunc);

class TForm_KdArrayAcou : public TForm_ColumnArrayAcouBase
{
public:
    explicit TForm_KdArrayAcou(QWidget* aOwner);
    ~TForm_KdArrayAcou() override;

    void Set_Param(TKPSystemKdArray* aSystem, TKPVenue* aVenue);
    void Get_Param() {}
    bool CanClose_Edits() { return true; }
    void Electronics_Changed();
    void Position_Changed();
    void Execute_Config() override;

    /// After every change of the working system.
    std::function<void()> OnSystemChanged;

    QComboBox* Get_Combo_RadType(int aList) const { return aList == 1 ? Combo_RadType1 : Combo_RadType2; }
    QComboBox* Get_Combo_CrossOver() const { return Combo_CrossOver; }
    QComboBox* Get_Combo_CrossOverSub() const { return Combo_CrossOverSub; }
    QComboBox* Get_Combo_MountingPoint() const { return Combo_MountingPoint; }
    QCheckBox* Get_Check_UpsideDown() const { return Check_UpsideDown; }
    QPushButton* Get_Button_Config() const { return Button_Config; }
    /// The header and coverage labels of cabinet row aRow (0-based).
    QLabel* Get_RowHeader(int aRow) const { return FRowHeaders[size_t(aRow)]; }
    QLabel* Get_RowCoverage(int aRow) const { return FRowCoverages[size_t(aRow)]; }
    QLabel* Get_Image_Config() const { return Image_Config; }
    bool Get_PictureMirrored() const { return FPictureMirrored; }
    QComboBox* Get_Combo_SPType() const;

private:
    void Setup_RadTypeCombos();
    void Show_Config();
    void Show_CabinetRadTypes();
    void Update_Calculation(bool aSetup, bool aNotify);
    void Fill_Setups(QComboBox* aCombo, TKPSetupListItems& aItems, const TList* aSetups, const QString& aID);

    TKPSystemKdArray* FArraySystem = nullptr;
    TKPVenue* FVenue = nullptr;
    bool FIsInternal = false;
    bool FPictureMirrored = false;
    TChoiceItems FRad1, FRad2;
    TKPSetupListItems FSetups, FSubSetups;
    std::array<QLabel*, 4> FRowHeaders{};
    std::array<QLabel*, 4> FRowCoverages{};
    QPushButton* Button_Config = nullptr;
    QComboBox *Combo_RadType1 = nullptr, *Combo_RadType2 = nullptr;
    QLabel* Label_RadType2 = nullptr;
    QComboBox *Combo_CrossOver = nullptr, *Combo_CrossOverSub = nullptr;
    QLabel* Label_CrossOverSub = nullptr;
    QComboBox* Combo_MountingPoint = nullptr;
    QCheckBox* Check_UpsideDown = nullptr;
};

class TForm_KdArrayMain : public TForm_SpeakerPagesBase<TForm_KdArrayAcou, TForm_KdArrayMech>
{
public:
    TForm_KdArrayMain(QWidget* aOwner, TKPProtoKdArray* aProtoType, bool aIsForPrinter);

    void Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups, TKPVenue* aVenue,
                   const QString& aFilePath_MechPics) override;
    void Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups) override;
    bool CanClose_Edits() override;

protected:
    void DialogStreamReader(TWStreamer& S) override;
    void DialogStreamWriter(TWStreamer& S) override;
};
