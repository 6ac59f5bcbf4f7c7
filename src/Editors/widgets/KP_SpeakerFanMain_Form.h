#pragma once

// The editors of the two fans without a prediction on their "Speaker"
// tab: the horizontal line array (identical cabinets at one splay angle
// of the product's, optionally with a horizontal-coverage setting) and
// the wedge fan (monitors side by side, as many as close a circle). The
// pages write nothing while the user edits: OK takes every value over.

#include "KP_SpeakerAcouBase_Form.h"

#include "W_Utils.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class TFanQuantityField;
class TKPProtoLynArray;
class TKPProtoSpeaker;
class TKPSystemLynArray_Horiz;
class TKPSystemWedgeArray;

class TForm_LynHorizAcou : public TForm_SpeakerAcouBase
{
public:
    explicit TForm_LynHorizAcou(QWidget* aParent);

    void Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue) override;
    void Get_Param() override;
    bool CanClose_Edits() override;
    void Electronics_Changed() override;
    void DialogStreamWriter(TWStreamer& S) override;
    void DialogStreamReader(TWStreamer& S) override;

    QComboBox* Get_Combo_HorizAngles() const { return Combo_HorizAngles; }
    TKTNEdit* Get_NEd_NumSpeaker() const { return NEd_NumSpeaker; }
    QGroupBox* Get_Radio_XPR() const { return Radio_XPR; }
    QLabel* Get_Label_XPR() const { return Label_XPR; }

private:
    void Show_Angle(double aAngle);

    TKPSystemLynArray_Horiz* FLynSystem = nullptr;
    TZahlVector FHorizAngles;
    QComboBox* Combo_HorizAngles = nullptr;
    TKTNEdit* NEd_NumSpeaker = nullptr;
    TFanQuantityField* FQuantity = nullptr;
    QGroupBox* Radio_XPR = nullptr;
    QRadioButton* Radio_XPR0 = nullptr;
    QRadioButton* Radio_XPR1 = nullptr;
    QLabel* Label_XPR = nullptr;
    QLabel* Label_Xover = nullptr;
};

class TForm_WedgeAcou : public TForm_SpeakerAcouBase
{
public:
    explicit TForm_WedgeAcou(QWidget* aParent);

    void Set_Param(TKPSystemBase* aSystem, TKPVenue* aVenue) override;
    void Get_Param() override;
    bool CanClose_Edits() override;
    void Electronics_Changed() override;
    void DialogStreamWriter(TWStreamer& S) override;
    void DialogStreamReader(TWStreamer& S) override;

    TKTNEdit* Get_NEd_NumSpeaker() const { return NEd_NumSpeaker; }
    QLabel* Get_Label_NumSpeaker_Max() const { return Label_NumSpeaker_Max; }

private:
    TKPSystemWedgeArray* FLynSystem = nullptr;
    TKTNEdit* NEd_NumSpeaker = nullptr;
    TFanQuantityField* FQuantity = nullptr;
    QLabel* Label_NumSpeaker_Max = nullptr;
    QLabel* Label_Xover = nullptr;
};

class TForm_SpeakerLynHorizMain : public TForm_SpeakerPageMain
{
public:
    TForm_SpeakerLynHorizMain(QWidget* aOwner, TKPProtoLynArray* aProtoType, bool aIsForPrinter);
    TForm_LynHorizAcou* Get_Acou() const { return static_cast<TForm_LynHorizAcou*>(FAcouForm); }
};

class TForm_SpeakerWedgeMain : public TForm_SpeakerPageMain
{
public:
    TForm_SpeakerWedgeMain(QWidget* aOwner, TKPProtoSpeaker* aProtoType, bool aIsForPrinter);
    TForm_WedgeAcou* Get_Acou() const { return static_cast<TForm_WedgeAcou*>(FAcouForm); }
};
