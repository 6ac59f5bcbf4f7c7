#pragma once

// The single-speaker pages with a horn choice and a live 3D preview: the
// coverage page (Kd, coaxial and exchangeable-horn speakers: rotation or
// horizontal/vertical mounting, the coverage, monitor positions; only
// the preview changes before OK) and the VP page of the two-section K210
// horn (vertical and horizontal coverage, written at each click).

#include "KP_SingleSpeakerMain_Form.h"

class TForm_CoverageSpeakerAcou : public TForm_SpeakerAcouBaseGL
{
public:
    explicit TForm_CoverageSpeakerAcou(QWidget* aParent);

    void Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue) override;
    void Get_Param() override;
    bool CanClose_Edits() override;
    void Electronics_Changed() override;
    void Position_Changed() override;
    void DialogStreamWriter(TWStreamer& S) override;
    void DialogStreamReader(TWStreamer& S) override;

    TKTNEdit* Get_NEd_Rotation() const { return NEd_Rotation; }
    QWidget* Get_Panel_Rotation() const { return Panel_Rotation; }
    QWidget* Get_Panel_Arrangement() const { return Panel_Arrangement; }
    TSpeakerRadioGroup* Get_Radio_Arrangement() const { return Radio_Arrangement; }
    TSpeakerRadioGroup* Get_Radio_Coverage() const { return Radio_Coverage; }
    /// 0 "&Up", 1 "&Left 90deg", 2 "&Right -90deg", 3 "Up&side", 4 "Monitor &Far", 5 "&Monitor Near".
    QPushButton* Get_Button(int aIndex) const { return FButtons[size_t(aIndex)]; }
    QTimer* Get_Timer_Edit() const { return FRotationTimer->Get_Timer(); }

protected:
    void Setup_Lists() override;
    std::unique_ptr<TKPSystemBase> Create_PreviewSystem() const override;
    void showEvent(QShowEvent* e) override;

private:
    void Apply_Rotation();
    void Coverage_Click();
    void Arrangement_Click();
    void Rotation_Click(int aIndex);
    void Monitor_Click(TKPFarNearTypes aType);

    TKPSystemSingleSpeaker* FSystem = nullptr;
    bool FPosModified = false;
    bool FWasMonitorClick = false;
    bool FApplying = false;
    QLabel* Panel_Error = nullptr;
    QWidget* Panel_Rotation = nullptr;
    QWidget* Panel_Arrangement = nullptr;
    TKTNEdit* NEd_Rotation = nullptr;
    std::array<QPushButton*, 6> FButtons{};
    TSpeakerRadioGroup* Radio_Arrangement = nullptr;
    TSpeakerRadioGroup* Radio_Coverage = nullptr;
    QLabel* Label_CoverageSeen = nullptr;
    QLabel* Label_Xover = nullptr;
    std::unique_ptr<TSpeakerRotationTimer> FRotationTimer;
};

class TForm_SingleSpeakerVPAcou : public TForm_SpeakerAcouBaseGL
{
public:
    explicit TForm_SingleSpeakerVPAcou(QWidget* aParent);

    void Get_Param() override;
    void DialogStreamWriter(TWStreamer& S) override;
    void DialogStreamReader(TWStreamer& S) override;
    /// The configuration (the detail label), no angle, and the coverage
    /// "vert x horiz".
    void Get_PrintParameter(QString& aConfigStr, QString& aAngleStr, QString& aCoverageStr, QImage* aPicture) override;

    TSpeakerRadioGroup* Get_Radio_CovHoriz() const { return Radio_CovHoriz; }
    TSpeakerRadioGroup* Get_Radio_CovVert() const { return Radio_CovVert; }

protected:
    void Setup_Lists() override;
    void Show_Values() override;
    std::unique_ptr<TKPSystemBase> Create_PreviewSystem() const override;
    void showEvent(QShowEvent* e) override;

private:
    void Coverage_Click();

    TSpeakerRadioGroup* Radio_CovHoriz = nullptr;
    TSpeakerRadioGroup* Radio_CovVert = nullptr;
};
