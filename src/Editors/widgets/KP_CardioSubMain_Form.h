#pragma once

// The editor of a cardioid sub group: the arrangement of its subs (one
// alone, two or three side by side with one turned back) and the setup,
// with a 3D preview of the chosen arrangement. Only the preview follows
// the choices; OK writes them into the system.

#include "KP_SpeakerAcouBase_Form.h"

class TKPProtoCardioSub;

class TForm_CardioSubAcou : public TForm_SpeakerAcouBaseGL
{
public:
    explicit TForm_CardioSubAcou(QWidget* aParent);

    void Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue) override;
    void Get_Param() override;
    void Electronics_Changed() override;
    void DialogStreamWriter(TWStreamer& S) override;
    void DialogStreamReader(TWStreamer& S) override;

    QComboBox* Get_Combo_CardioType() const { return Combo_CardioType; }

protected:
    std::unique_ptr<TKPSystemBase> Create_PreviewSystem() const override;
    void showEvent(QShowEvent* e) override;

private:
    void Combo_CardioType_Change();

    QComboBox* Combo_CardioType = nullptr;
    QLabel* Label_Xover = nullptr;
    QTimer* Timer_Edit = nullptr;
};

class TForm_CardioSubMain : public TForm_SpeakerPageMain
{
public:
    TForm_CardioSubMain(QWidget* aOwner, TKPProtoCardioSub* aProtoType, bool aIsForPrinter);
    TForm_CardioSubAcou* Get_Acou() const { return static_cast<TForm_CardioSubAcou*>(FAcouForm); }
};
