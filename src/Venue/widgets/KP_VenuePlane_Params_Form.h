#pragma once

// The plane editors of the planes defined by parameters: "Venue-Plane as
// Quadrangle", "Venue Wall" and "Venue Sphere". They share the name, the
// audience type offered for the kind, the opacity (quadrangle and wall), the
// position and the Apply/OK/New requests of the plane dialogs; each writes
// its own parameter record. Modal; GUI thread only.

#include "KP_VenuePlane_Form.h"
#include "KP_Utils.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class TKTNEdit;
class TKPColorEdit;

inline constexpr uint32_t KPMsg_VenuePlaneQuadForm = 0x801B;
inline constexpr uint32_t KPMsg_VenuePlaneWallForm = 0x801C;
inline constexpr uint32_t KPMsg_VenuePlaneSphereForm = 0x801D;

class TForm_VenuePlane_Params : public TForm_VenuePlaneBase
{
public:
    void Set_Param(TKPVenueItemBase& aItem, bool aIsNew, const std::vector<TKPVenueItemBase*>& aAllItems) override;
    void Get_Param() override;

    QLineEdit* Edit_Name() const { return FEdit_Name; }
    QComboBox* Combo_Audience() const { return FCombo_Audience; }
    QLineEdit* Edit_Alpha() const { return FEdit_Alpha; }
    TKPColorEdit* ColorEdit() const { return FColorEdit; }
    QComboBox* Combo_Anchor() const { return FCombo_Anchor; }
    TKTNEdit* NEd_Pos(int aAxis) const { return FNEd_Pos[aAxis]; }
    QPushButton* Button(const char* aName) const;
    QLabel* Label_Error() const { return FLabel_Error; }

protected:
    TForm_VenuePlane_Params(QWidget* aOwner, const char* aCaption, uint32_t aMsg, bool aAllAudiences, bool aColor,
                            bool aNew);
    /// The kind's controls below the name row, then the position.
    void Build(const std::vector<const char*>& aAnchors);
    TKTNEdit* AddEdit(QGridLayout* aGrid, int aRow, const char* aCaption, const char* aName, double aMin,
                      double aMax, int aDeci, bool aBlankZero, TUnitTypes aUnit);
    QGroupBox* AddGroup(const char* aCaption);
    double Read(TKTNEdit* aEdit) const;
    T3Vector Read_Pos() const;
    void Show_Pos(const T3Vector& aPos);
    /// Whether every enabled edit reads a number in its range.
    bool Valid();

    virtual void Show_Params() = 0;
    virtual void Write_Params() = 0;
    /// The point of the stored plane that the origin chosen names.
    virtual T3Vector AnchorPoint() const { return {}; }

    QGridLayout* FKindGrid = nullptr;
    std::vector<TKTNEdit*> FEdits;
    /// The one size whose empty text (0) is a plane all the same.
    TKTNEdit* FZeroAllowed = nullptr;

private:
    void Apply_ColorRule();
    TKPAudienceTypes AudienceOfIndex(int aIndex) const;
    int IndexOfAudience(TKPAudienceTypes aType) const;

    uint32_t FMsg;
    bool FAllAudiences, FColor;
    QLineEdit* FEdit_Name = nullptr;
    QComboBox* FCombo_Audience = nullptr;
    QLabel* FLabel_Alpha = nullptr;
    QLineEdit* FEdit_Alpha = nullptr;
    QLabel* FLabel_Color = nullptr;
    TKPColorEdit* FColorEdit = nullptr;
    QComboBox* FCombo_Anchor = nullptr;
    QPushButton* FButton_UpdateXYZ = nullptr;
    QPushButton* FButton_Close = nullptr;
    TKTNEdit* FNEd_Pos[3] = {};
    QLabel* FLabel_Error = nullptr;
    QWidget* FKindArea = nullptr;
};

class TForm_VenuePlane_Quad : public TForm_VenuePlane_Params
{
public:
    explicit TForm_VenuePlane_Quad(QWidget* aOwner);
    QCheckBox* Check_IsAnIso() const { return FCheck_IsAnIso; }
    TKTNEdit* NEd_W1() const { return FW1; }
    TKTNEdit* NEd_W2() const { return FW2; }
    TKTNEdit* NEd_D() const { return FD; }
    QComboBox* Combo_RotMode() const { return FCombo_RotMode; }

protected:
    void Show_Params() override;
    void Write_Params() override;
    T3Vector AnchorPoint() const override;

private:
    QCheckBox* FCheck_IsAnIso = nullptr;
    TKTNEdit *FW1 = nullptr, *FW2 = nullptr, *FD = nullptr, *FdH = nullptr, *FRot = nullptr;
    QComboBox* FCombo_RotMode = nullptr;
};

class TForm_VenuePlane_Wall : public TForm_VenuePlane_Params
{
public:
    explicit TForm_VenuePlane_Wall(QWidget* aOwner);
    TKTNEdit* NEd_W() const { return FW; }
    TKTNEdit* NEd_H() const { return FH; }

protected:
    void Show_Params() override;
    void Write_Params() override;
    T3Vector AnchorPoint() const override;

private:
    TKTNEdit *FW = nullptr, *FH = nullptr, *FRot = nullptr;
};

class TForm_VenuePlane_Sphere : public TForm_VenuePlane_Params
{
public:
    explicit TForm_VenuePlane_Sphere(QWidget* aOwner);
    TKTNEdit* NEd_R() const { return FR; }
    TKTNEdit* NEd_Delta() const { return FDelta; }

protected:
    void Show_Params() override;
    void Write_Params() override;

private:
    TKTNEdit *FR = nullptr, *FDelta = nullptr;
};
