#pragma once

// The editor of a combination array: the configuration pickers of the
// series (each configuration shown by its product drawing), the page of
// the eTq and HP series (configuration, angle of the HF unit, directivity
// of the subs, swap, coverage, setups) and the page of the VP series
// (vertical and horizontal coverage of the K210 cabinets, three setups),
// each with a 3D preview. The pages edit the working system at once.

#include "KP_CombiPickers_Utils.h"
#include "KP_SpeakerAcouBase_Form.h"

#include <functional>

class QCheckBox;
class QVBoxLayout;
class QPushButton;
class TKPProtoCombiArray;
class TKPSystemCombiArray;

class TForm_Combi_Config : public TForm_HelpBase
{
public:
    TForm_Combi_Config(QWidget* aOwner, TCombiPickerKinds aKind);
    /// Each configuration's drawing from the prototype's document.
    void Load_Pictures(const TKPSystemCombiArray& aSystem);
    void Get_Param(int32_t& aType) const { aType = FConfigType; }
    /// The button of a configuration; nil for one the picker does not offer.
    QPushButton* Get_Button(int32_t aCode) const;
    QLabel* Get_Picture(int32_t aCode) const;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Choose(int32_t aCode);

    TCombiPickerKinds FKind;
    int32_t FConfigType = 0;
};

/// Opens the picker of aKind over aOwner; true and aType the choice after
/// OK, otherwise aType kept.
bool Select_CombiConfig(QWidget* aOwner, TCombiPickerKinds aKind, const TKPSystemCombiArray& aSystem, int32_t& aType);
/// The picker the pages open; tests put their own in its place (empty: the window).
using TCombiConfigPickerFunc = std::function<bool(QWidget*, TCombiPickerKinds, int32_t&)>;
void SetCombiConfigPicker(TCombiConfigPickerFunc aFunc);

/// What both combination pages share: the drawing and label of the
/// configuration, the picker button, the setups lists of the roles.
class TForm_CombiAcouBase : public TForm_SpeakerAcouBaseGL
{
public:
    explicit TForm_CombiAcouBase(QWidget* aParent);
    void DialogStreamWriter(TWStreamer& S) override;
    void DialogStreamReader(TWStreamer& S) override;
    void Electronics_Changed() override;

    QPushButton* Get_Button_Config() const { return Button_Config; }
    QLabel* Get_Label_Speaker() const { return Label_Speaker; }
    QComboBox* Get_Combo_Setups(TCombiSpeakerTypes aRole) const { return FSetupCombos[size_t(aRole)]; }

protected:
    std::unique_ptr<TKPSystemBase> Create_PreviewSystem() const override;
    TKPSystemCombiArray* Combi() const;
    /// The preview copied from the working system again, at aPos, set up.
    void Renew_Preview(const TKPPosRec& aPos);
    virtual TKPPosRec Preview_Position() const;
    void Show_Drawing();
    void Fill_SetupLists();
    void Show_Setups();
    void showEvent(QShowEvent* e) override;
    /// The layout's left column for the page's own groups.
    QVBoxLayout* FColumn = nullptr;
    /// Tells the window that the configuration changed (its product picture).
    void Notify_ConfigChanged();

    QLabel* Image_Drawing = nullptr;
    QLabel* Label_Speaker = nullptr;
    QPushButton* Button_Config = nullptr;
    QLabel* Label_Xover = nullptr;
    std::array<QComboBox*, 3> FSetupCombos{};
    std::array<QLabel*, 3> FSetupLabels{};
    std::array<TKPSetupListItems, 3> FSetupItems;
    double FPreviewScale = 2;
};

class TForm_CombiSpeakerAcou : public TForm_CombiAcouBase
{
public:
    explicit TForm_CombiSpeakerAcou(QWidget* aParent);
    void Get_PrintParameter(QString& aConfigStr, QString& aAngleStr, QString& aCoverageStr, QImage* aPicture) override;

    QComboBox* Get_Combo_Angle() const { return Combo_Angle; }
    QComboBox* Get_Combo_IndivCardio() const { return Combo_IndivCardio; }
    QCheckBox* Get_Check_SwapRadSide() const { return Check_SwapRadSide; }
    TSpeakerRadioGroup* Get_Radio_Coverage() const { return Radio_Coverage; }

protected:
    void Setup_Lists() override;
    void Show_Values() override;

private:
    void Apply_Coverage();
    void Apply_Config(int32_t aConfigIndex, int32_t aCoverageIndex);
    void Button_Config_Click();

    QComboBox* Combo_Angle = nullptr;
    QComboBox* Combo_IndivCardio = nullptr;
    QCheckBox* Check_SwapRadSide = nullptr;
    QLabel* Label_CovInfo = nullptr;
    TSpeakerRadioGroup* Radio_Coverage = nullptr;
};

class TForm_CombiVPSpeakerAcou : public TForm_CombiAcouBase
{
public:
    explicit TForm_CombiVPSpeakerAcou(QWidget* aParent);
    void Get_PrintParameter(QString& aConfigStr, QString& aAngleStr, QString& aCoverageStr, QImage* aPicture) override;

    TSpeakerRadioGroup* Get_Radio_CovVert() const { return Radio_CovVert; }
    TSpeakerRadioGroup* Get_Radio_CovHoriz() const { return Radio_CovHoriz; }

protected:
    void Setup_Lists() override;
    void Show_Values() override;
    TKPPosRec Preview_Position() const override;

private:
    void Setup_CoverageRadios();
    void Get_CoverageIndices(int32_t& c1, int32_t& c2);
    void Apply_Config(int32_t aConfigIndex, int32_t c1, int32_t c2);
    void Button_Config_Click();
    void Radio_Coverage_Click();

    TSpeakerRadioGroup* Radio_CovVert = nullptr;
    TSpeakerRadioGroup* Radio_CovHoriz = nullptr;
};

class TForm_SpeakerCombiMain : public TForm_SpeakerPageMain
{
public:
    TForm_SpeakerCombiMain(QWidget* aOwner, TKPProtoCombiArray* aProtoType, bool aIsForPrinter);
    TForm_CombiAcouBase* Get_Acou() const { return static_cast<TForm_CombiAcouBase*>(FAcouForm); }

protected:
    void Setup_GPS(bool aFlag) override;

public:
    /// The page's texts; aPicture takes the product picture when there is one.
    void Get_PrintParameter(QString& aConfigStr, QString& aAngleStr, QString& aCoverageStr,
                            QImage* aPicture) override;
};
