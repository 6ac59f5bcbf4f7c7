#pragma once

// "Duplicate Speaker-System" and "Duplicate Venue Item": mirror copies of
// the selected systems or venue planes across the x or y axis, or copies
// each shifted and turned one step further than the one before; and
// "Restore Speaker", the stored earlier versions of a system to bring back.

#include "KP_DuplicateCopies.h"
#include "KP_MoveFields.h"
#include "Platform/List.h"
#include "W_ProcsWidgets.h"

#include <cstdint>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class TKPSystemAlt;
class TKPSystemBase;
class TKPSystemsAltBase;
class TKPVenueItemBase;
class TKTCustomComboBox;
class TKTEdit;
class TKTNEdit;

/// What both duplicate dialogs have: the name, the three pages (the page
/// is the duplicate mode), the offset fields with the number of copies,
/// Clear, OK, Cancel and Help.
class TForm_DuplicateBase : public TForm_HelpBase
{
    Q_OBJECT

public:
    QTabWidget* Pages() const { return FPages; }
    TKTEdit* NameEdit() const { return FName; }
    TKTNEdit* OffsetEdit(int32_t aAxis) const { return FFields.Offset[aAxis]; }
    TKTNEdit* AngleEdit() const { return FFields.Angle; }
    TKTNEdit* NumCopiesEdit() const { return NEd_NumCopies; }
    QPushButton* ClearButton() const { return FClear; }
    QPushButton* OkButton() const { return FOk; }
    QLabel* PictureOfPage(int32_t aPage) const { return FPictures[aPage]; }

protected:
    /// aVenue: the texts and pictures of the venue dialog.
    TForm_DuplicateBase(QWidget* owner, bool aVenue);
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    /// The page and the offset fields as the copies take them.
    TKPDuplicateInputs Read_Inputs();
    /// On the offset page: all five edits read (an invalid one shows its error).
    bool OffsetFieldsValid();
    /// The page and the offset texts of the last use, and storing them.
    void Restore_Inputs(int32_t aPage, const QString (&aTexts)[4]);
    void Store_Inputs(int32_t& aPage, QString (&aTexts)[4]) const;
    virtual bool Check_NewPlace() = 0;
    void Button_OK_Click();

    QHBoxLayout* FTopRow;       ///< name edit and what follows it
    QHBoxLayout* FOffsetRow;    ///< below the offset fields, before "Clear"
    TKTEdit* FName;
    TKPShiftTurnFields FFields;

private:
    QTabWidget* FPages;
    QLabel* FPictures[2];
    TKTNEdit* NEd_NumCopies;
    QPushButton* FClear;
    QPushButton* FOk;
};

class TForm_SpeakerDuplicate : public TForm_DuplicateBase
{
    Q_OBJECT

public:
    explicit TForm_SpeakerDuplicate(QWidget* owner);
    ~TForm_SpeakerDuplicate() override;

    /// Nothing when no system is selected; else the name proposed from the
    /// first selected system and the number of all systems (the next one the
    /// project does not hold yet).
    void Set_Param(const TList& aSelSystems, const TList& aAllSystems);
    /// Places and names aCopy (a fresh duplicate of a selected system) as
    /// copy number aCopyIndex; aNumCopies the number of copies (1 unless the
    /// offset page is active). Several copies number on from the name given,
    /// each taking the next name the project does not hold. Remembers the
    /// inputs for the program run.
    void Get_Param(TKPSystemBase& aCopy, int32_t aCopyIndex, int32_t& aNumCopies);

    QCheckBox* SpeakerAngleBox() const { return Check_SpeakerAngle; }

protected:
    bool Check_NewPlace() override;

private:
    TKPDuplicateInputs Read_SpeakerInputs();
    void StoreInputs();

    TList FAllSystems, FSelSystems;   ///< not owned
    QStringList FTakenNames;          ///< of the project's systems and the copies named so far
    QLabel* FProduct;
    QCheckBox* Check_SpeakerAngle;
};

class TForm_VenueDuplicate : public TForm_DuplicateBase
{
    Q_OBJECT

public:
    explicit TForm_VenueDuplicate(QWidget* owner);
    /// Keeps the window's place for the next opening in this program run.
    ~TForm_VenueDuplicate() override;

    /// The name proposed from the first selected plane and the number of all
    /// planes, its audience selected; name and audience only for a single
    /// selection.
    void Set_Param(const TList& aSelVenueItems, const TList& aAllVenueItems);
    /// Places aCopy (a fresh duplicate of a selected plane) as copy number
    /// aCopyIndex, with a single selection named and given the audience of
    /// the dialog; aNumCopies as for systems. Remembers the inputs.
    void Get_Param(TKPVenueItemBase& aCopy, int32_t aCopyIndex, int32_t& aNumCopies);

    TKTCustomComboBox* AudienceCombo() const { return FAudience; }

protected:
    bool Check_NewPlace() override;

private:
    void StoreInputs();

    TList FAllVenueItems, FSelVenueItems;   ///< not owned
    bool FHasMultiSelection = false;
    TKTCustomComboBox* FAudience;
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
