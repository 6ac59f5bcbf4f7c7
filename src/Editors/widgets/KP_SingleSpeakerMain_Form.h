#pragma once

// The editor of a single speaker. Its "Speaker" tab holds the page of the
// speaker's single-speaker type: standard speakers and subwoofers (axial
// rotation, radiation, horizontal coverage, cardioid setting, horn
// orientation), simulated point sources (rotation with a 3D preview),
// coverage speakers and the two-section VP horn (KP_CoverageSpeakerAcou_Form);
// wedges, column modules and Wxm columns have no page.

#include "KP_SpeakerAcouBase_Form.h"

#include <array>

class QPushButton;
class QRadioButton;
class TKPProtoSpeaker;
class TKPSystemSingleSpeaker;

/// The rotation edit of the single-speaker pages: -180 ... 180 degrees,
/// two decimals, an empty text is no number.
TKTNEdit* SpeakerPageRotationEdit(QWidget* aParent);
/// The orientation picture of an asymmetric horn (0 top, 1 left, 2
/// bottom, 3 right): the cabinet's front with the horn's narrow side.
QPixmap AsymHornPicture(int32_t aIndex, const QSize& aSize);

class TForm_SingleSpeakerAcou : public TForm_SpeakerAcouBase
{
public:
    explicit TForm_SingleSpeakerAcou(QWidget* aParent);

    void Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue) override;
    void Get_Param() override;
    bool CanClose_Edits() override;
    void Electronics_Changed() override;
    void DialogStreamWriter(TWStreamer& S) override;
    void DialogStreamReader(TWStreamer& S) override;

    TKTNEdit* Get_NEd_Rotation() const { return NEd_Rotation; }
    /// 0 "&Up", 1 "&Left 90deg", 2 "&Right -90deg", 3 "Up&side".
    QPushButton* Get_RotationButton(int aIndex) const { return FRotButtons[size_t(aIndex)]; }
    QLabel* Get_Label_RotationInfo() const { return Label_RotationInfo; }
    QComboBox* Get_Combo_RadType() const { return Combo_RadType; }
    QGroupBox* Get_Group_Radiation() const { return Group_Radiation; }
    QGroupBox* Get_Group_AsymHorn() const { return Group_AsymHorn; }
    /// 0 top, 1 right, 2 bottom, 3 left.
    QRadioButton* Get_Radio_Horn(int aIndex) const { return FHornRadios[size_t(aIndex)]; }
    int32_t Get_HornPicture() const { return FHornPicture; }

private:
    void Show_HornPicture();

    TKPSystemSingleSpeaker* FSystem = nullptr;
    bool FHasAxialRotation = false;
    bool FHasCoverageTable = false;
    TChoiceItems FRadTypes;
    int32_t FHornPicture = 0;
    TKTNEdit* NEd_Rotation = nullptr;
    std::array<QPushButton*, 4> FRotButtons{};
    QLabel* Label_RotationInfo = nullptr;
    QGroupBox* Group_Radiation = nullptr;
    QComboBox* Combo_RadType = nullptr;
    QLabel* Label_RadType = nullptr;
    QGroupBox* Radio_XPR = nullptr;
    QLabel* Label_XPR = nullptr;
    QRadioButton *Radio_XPR0 = nullptr, *Radio_XPR1 = nullptr;
    QComboBox* Combo_IndivCardio = nullptr;
    QLabel* Label_IndivCardio = nullptr;
    QGroupBox* Group_AsymHorn = nullptr;
    std::array<QRadioButton*, 4> FHornRadios{};
    QLabel* Image_Horn = nullptr;
    QLabel* Label_Xover = nullptr;
};

/// The delayed application of a typed or spun rotation: 500 ms after a
/// spin, 1000 ms after typing, at once when the edit is left.
class TSpeakerRotationTimer
{
public:
    TSpeakerRotationTimer(TKTNEdit* aEdit, QWidget* aOwner, std::function<void()> aApply);
    void Restart(bool aBySpin);
    void Stop();
    QTimer* Get_Timer() const { return FTimer; }
    bool IsPending() const;

private:
    QTimer* FTimer = nullptr;
};

class TForm_SimSpeakerAcou : public TForm_SpeakerAcouBaseGL
{
public:
    explicit TForm_SimSpeakerAcou(QWidget* aParent);

    void Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue) override;
    void Get_Param() override;
    bool CanClose_Edits() override;
    void DialogStreamWriter(TWStreamer& S) override;
    void DialogStreamReader(TWStreamer& S) override;

    TKTNEdit* Get_NEd_Rotation() const { return NEd_Rotation; }
    QTimer* Get_Timer_Edit() const { return FRotationTimer->Get_Timer(); }

protected:
    std::unique_ptr<TKPSystemBase> Create_PreviewSystem() const override;
    void showEvent(QShowEvent* e) override;

private:
    void Apply_Rotation();

    TKTNEdit* NEd_Rotation = nullptr;
    QLabel* Panel_Error = nullptr;
    std::unique_ptr<TSpeakerRotationTimer> FRotationTimer;
    bool FApplying = false;
};

class TForm_SpeakerSingleSpeakerMain : public TForm_SpeakerPageMain
{
public:
    TForm_SpeakerSingleSpeakerMain(QWidget* aOwner, TKPProtoSpeaker* aProtoType, bool aIsForPrinter);

protected:
    void Setup_GPS(bool aFlag) override;
};
