#pragma once

// The "Mechanics" tab of the Kd and Wxm column arrays: no rigging
// calculation, only the series' rigging cautions for the configuration's
// number of cabinets and the array's tilt, and the tab's traffic light.

#include "W_ProcsWidgets.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QListWidget;
class QTabWidget;
class TChoiceItems;
class TKPSystemBase;
class TWStreamer;

class TForm_ColumnArrayMech : public TForm_HelpBaseT<QWidget>
{
public:
    explicit TForm_ColumnArrayMech(QWidget* aOwner);

    /// Binds the working system and fills the list.
    void Set_Param(TKPSystemBase* aSystem);
    void Get_Param() {}
    bool CanClose_Edits() { return true; }
    void DialogStreamWriter(TWStreamer& S);
    void DialogStreamReader(TWStreamer& S);
    /// The cautions and the light for the system as it is now; any failure
    /// shows the no-result light.
    void Setup_Mech();
    /// A position edit waits: the no-result light, the list kept.
    void PositionHasChanged() { Set_TabSheet_Mech_LED(-1); }
    void Set_TabSheet(QTabWidget* aPages, int aIndex);
    /// 0 for status 1 (ok), 1 for 0 (error), 3 for 2 (check), 2 otherwise.
    void Set_TabSheet_Mech_LED(int32_t aStatus);
    int32_t Get_TabImage() const { return FTabImage; }
    QListWidget* Get_Listbox() const { return Listbox; }
    /// The list's lines with their codes, for the printed report.
    void Print_Mech(QStringList& aLines, std::vector<int32_t>* aCodes) const;

protected:
    /// The number of cabinets of the system's configuration.
    virtual int32_t NumCabinets() const = 0;
    /// The series' cautions; true when the mounting is acceptable.
    virtual bool FillCautions(TChoiceItems& aList, int32_t aNumCabinets, double aAngle) const = 0;
    virtual bool Accepts(const TKPSystemBase* aSystem) const = 0;

    TKPSystemBase* FSystem = nullptr;
    bool FIsInternal = false;

private:
    QListWidget* Listbox = nullptr;
    QTabWidget* FPages = nullptr;
    int FTabIndex = -1;
    int32_t FTabImage = 2;
};

class TForm_KdArrayMech : public TForm_ColumnArrayMech
{
public:
    using TForm_ColumnArrayMech::TForm_ColumnArrayMech;

protected:
    int32_t NumCabinets() const override;
    bool FillCautions(TChoiceItems& aList, int32_t aNumCabinets, double aAngle) const override;
    bool Accepts(const TKPSystemBase* aSystem) const override;
};

class TForm_WxmMech : public TForm_ColumnArrayMech
{
public:
    using TForm_ColumnArrayMech::TForm_ColumnArrayMech;

protected:
    int32_t NumCabinets() const override;
    bool FillCautions(TChoiceItems& aList, int32_t aNumCabinets, double aAngle) const override;
    bool Accepts(const TKPSystemBase* aSystem) const override;
};

