#pragma once

// "Duplicate Speaker-System": mirror copies of the selected systems across
// the x or y axis, or copies each shifted and turned one step further than
// the one before; and "Restore Speaker", the stored earlier versions of a
// system to bring back.

#include "KP_DuplicateCopies.h"
#include "Platform/List.h"
#include "W_ProcsWidgets.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class TKPSystemAlt;
class TKPSystemBase;
class TKPSystemsAltBase;
class TKTEdit;
class TKTNEdit;

class TForm_SpeakerDuplicate : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_SpeakerDuplicate(QWidget* owner);
    ~TForm_SpeakerDuplicate() override;

    /// Nothing when no system is selected; else the name proposed from the
    /// first selected system and the number of all systems.
    void Set_Param(const TList& aSelSystems, const TList& aAllSystems);
    /// Places and names aCopy (a fresh duplicate of a selected system) as
    /// copy number aCopyIndex; aNumCopies the number of copies (1 unless the
    /// offset page is active). Remembers the inputs for the program run.
    void Get_Param(TKPSystemBase& aCopy, int32_t aCopyIndex, int32_t& aNumCopies);

    QTabWidget* Pages() const { return FPages; }
    TKTEdit* NameEdit() const { return FName; }
    TKTNEdit* OffsetEdit(int32_t aAxis) const { return FOffset[aAxis]; }
    TKTNEdit* AngleEdit() const { return NEd_Rot; }
    TKTNEdit* NumCopiesEdit() const { return NEd_NumCopies; }
    QCheckBox* SpeakerAngleBox() const { return Check_SpeakerAngle; }
    QPushButton* ClearButton() const { return FClear; }
    QPushButton* OkButton() const { return FOk; }
    QLabel* PictureOfPage(int32_t aPage) const { return FPictures[aPage]; }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    TKPDuplicateInputs Read_Inputs();
    bool Check_NewPlace();
    void Button_OK_Click();
    void StoreInputs();

    TList FAllSystems, FSelSystems;   ///< not owned
    QTabWidget* FPages;
    TKTEdit* FName;
    QLabel* FProduct;
    QLabel* FPictures[2];
    TKTNEdit* FOffset[3];
    TKTNEdit* NEd_Rot;
    TKTNEdit* NEd_NumCopies;
    QCheckBox* Check_SpeakerAngle;
    QPushButton* FClear;
    QPushButton* FOk;
};

class TForm_SpeakerRestore : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_SpeakerRestore(QWidget* owner);
    /// The alternatives' legends, newest first, the first selected.
    void Set_Param(const TKPSystemsAltBase& aSystemsAltBase);
    /// The selected alternative; false when none is.
    bool Get_Param(TKPSystemAlt*& aAlternative) const;
    QListWidget* List() const { return FList; }
    QLabel* LimitLabel() const { return FLimit; }

private:
    QListWidget* FList;
    QLabel* FLimit;
    std::vector<TKPSystemAlt*> FAlternatives;
};
