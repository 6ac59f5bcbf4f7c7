#pragma once

// The small modal dialogs of the zone windows: the zone choosers of the
// positions table ("Speaker Zones") and of the zones tree ("Select"), and
// the values the zones tree applies to every member of a zone (colour,
// attenuation, delay time or distance, mute). They change nothing
// themselves: the caller reads the answer after OK.

#include "KP_Groups.h"
#include "W_ProcsWidgets.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TAnnotColorBox;
class TKTNEdit;
class TKPGroupSpeakers;
class TKPGroupSpeakersList;
class TKPSystemBase;

/// "Speaker Zones": a zone of the project, or none.
class TForm_EditGroups : public TForm_HelpBase
{
public:
    TForm_EditGroups(QWidget* aOwner, const TKPGroupSpeakersList& aZones);
    /// Selects the entry of the zone with the identifier (none when no zone has it).
    void Set_Param(int64_t aZoneID);
    /// The identifier of the chosen zone; 0 for the blank entry or no choice.
    int64_t Get_Param() const;
    QComboBox* Combo() const { return FCombo; }

private:
    const TKPGroupSpeakersList& FZones;
    TKPGroupStrs FStrs;
    QComboBox* FCombo = nullptr;
};

/// "Select": the zone a speaker of the zones tree moves to, or none.
class TForm_SelZone : public TForm_HelpBase
{
public:
    explicit TForm_SelZone(QWidget* aOwner);
    /// The list's zones, the system's zone selected (nothing without one).
    void Set_Param(const TKPGroupSpeakersList& aZones, const TKPSystemBase& aSystem);
    /// The chosen zone; nil for the blank entry or no choice.
    TKPGroupSpeakers* Get_Param() const;
    QListWidget* List() const { return FList; }

private:
    const TKPGroupSpeakersList* FZones = nullptr;
    TKPGroupStrs FStrs;
    QListWidget* FList = nullptr;
};

/// "Color": one colour for every member of a zone.
class TForm_EditColor : public TForm_HelpBase
{
public:
    explicit TForm_EditColor(QWidget* aOwner);
    /// The colour shown first; clNone: no colour.
    void Set_Param(uint32_t aColor);
    uint32_t Get_Param() const;
    TAnnotColorBox* ColorBox() const { return FColorBox; }

private:
    TAnnotColorBox* FColorBox = nullptr;
};

/// A number for every member of a zone: "Apply value to all speakers of
/// this zone.", empty at first (empty reads as 0). When the members'
/// values differ OK asks before it closes.
class TForm_EditZoneValue : public TForm_HelpBase
{
public:
    void SetValuesAreDifferent() { FValuesAreDifferent = true; }
    /// The number entered; 0 while it reads as none.
    double Get_Param() const;
    TKTNEdit* Edit() const { return FEdit; }
    QLabel* EquivLabel() const { return FEquiv; }
    void accept() override;

protected:
    TForm_EditZoneValue(QWidget* aOwner, const QString& aCaption, const QString& aUnit, double aStep,
                        const char* aReplaceQuestion, bool aWithEquiv);
    /// The equivalence text of a valid number.
    virtual QString EquivText(double) const { return QString(); }
    void showEvent(QShowEvent* e) override;

private:
    void UpdateEquiv();

    bool FValuesAreDifferent = false;
    const char* FReplaceQuestion;
    TKTNEdit* FEdit = nullptr;
    QLabel* FEquiv = nullptr;
};

/// "Attenuation" of a zone, 0 to 200 dB.
class TForm_EditGain : public TForm_EditZoneValue
{
public:
    explicit TForm_EditGain(QWidget* aOwner);
};

/// "Delay Time" of a zone in ms, with the distance it corresponds to.
class TForm_EditDelayTime : public TForm_EditZoneValue
{
public:
    explicit TForm_EditDelayTime(QWidget* aOwner);

protected:
    QString EquivText(double aValue) const override;
};

/// "Delay Distance" of a zone in the length unit, with the delay it corresponds to.
class TForm_EditDelayDistance : public TForm_EditZoneValue
{
public:
    explicit TForm_EditDelayDistance(QWidget* aOwner);

protected:
    QString EquivText(double aValue) const override;
};

/// Two choices and Escape: the caption and the texts of the two buttons
/// are the caller's ("Mute": "Mute" and "Active").
class TForm_EditCheckbox : public TForm_HelpBase
{
public:
    explicit TForm_EditCheckbox(QWidget* aOwner);
    void Set_Param(const QString& aCaption, const QString& aCheck, const QString& aUncheck);
    /// True when the first button closed it.
    bool Get_Param() const { return FChecked; }
    QPushButton* CheckButton() const { return FCheck; }
    QPushButton* UncheckButton() const { return FUncheck; }

private:
    bool FChecked = false;
    QPushButton* FCheck = nullptr;
    QPushButton* FUncheck = nullptr;
};
