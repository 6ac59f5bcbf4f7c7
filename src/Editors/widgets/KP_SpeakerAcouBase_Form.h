#pragma once

// The bases of the "Speaker" pages of the simple editor windows (single
// speakers, cardioid subs, wedges, horizontal arrays, combinations) and
// the window that holds one such page.
//
// TForm_SpeakerAcouBase keeps the working system and an optional setups
// combo; TForm_SpeakerAcouBaseGL adds a 3D preview of a private copy of
// the system placed at the origin. TForm_SpeakerPageMain is the editor
// window without a "Mechanics" tab whose "Speaker" tab is one page: it
// hands the system to the page after the base and reads the page back on
// OK before the working system goes back to the live one.

#include "KP_SpeakerBase_Form.h"

#include "KP_Setups.h"
#include "Platform/ChoiceItems.h"
#include "W_ProcsWidgets.h"

#include <QGroupBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QImage;
class QLabel;
class QPainter;
class QRadioButton;
class QTimer;
class TForm_DrawGL;
class TWStreamer;

class TForm_SpeakerAcouBase : public TForm_HelpBaseT<QWidget>
{
public:
    explicit TForm_SpeakerAcouBase(QWidget* aParent);
    ~TForm_SpeakerAcouBase() override;

    virtual void DialogStreamWriter(TWStreamer&) {}
    virtual void DialogStreamReader(TWStreamer&) {}
    /// Keeps the system, fills the setups combo with the setups of its
    /// speaker and selects the system's setup.
    virtual void Set_Param(TKPSystemBase* aSpeakerSystem, TKPVenue* aVenue);
    /// After OK: the page's values into the working system.
    virtual void Get_Param() {}
    virtual bool CanClose_Edits() { return true; }
    /// The "GPS" tab's electronics were applied.
    virtual void Electronics_Changed() {}
    /// The "GPS" tab's position was applied.
    virtual void Position_Changed() {}
    /// The page's part of a printed report; nothing in the base.
    virtual void Print(const QRect&, int32_t&, QPainter&) {}
    /// The texts of the report: the configuration, the angle and the coverage.
    virtual void Get_PrintParameter(QString&, QString&, QString&, QImage*) {}

    QComboBox* Get_Combo_Setups() const { return FCombo_Setups; }
    TKPSystemBase* Get_SpeakerSystem() const { return FSpeakerSystem; }

protected:
    /// The setups of the system's speaker into the combo (single speakers
    /// and cardioid subs; other kinds leave it empty).
    virtual void Setup_SetupsCombo();
    /// Fills the combo from a list of setups.
    void Fill_SetupsCombo(const TList* aSetups);
    /// The entry of the setup, else the last default, else the first.
    void Show_Setup(const QString& aSetupIDStr);
    void Update_SetupHint();
    /// The identifier of the selected setup; empty when none.
    QString SelectedSetupIDStr() const;
    /// A group with a caption on the left of a control.
    static QLabel* CaptionFor(QWidget* aControl, const QString& aCaption);

    TForm_SpeakerBase* FMainForm = nullptr;
    TKPSystemBase* FSpeakerSystem = nullptr;
    bool FIsStacked = false;
    TKPVenue* FVenue = nullptr;
    bool FIsInternal = false;
    QComboBox* FCombo_Setups = nullptr;
    TKPSetupListItems FSetupItems;
};

class TForm_SpeakerAcouBaseGL : public TForm_SpeakerAcouBase
{
public:
    explicit TForm_SpeakerAcouBaseGL(QWidget* aParent);
    ~TForm_SpeakerAcouBaseGL() override;

    /// The base, then the choice lists and the system's values.
    void Set_Param(TKPSystemBase* aSpeakerSystem, TKPVenue* aVenue) override;
    /// The system's detail label as the configuration text.
    void Get_PrintParameter(QString& aConfigStr, QString& aAngleStr, QString& aCoverageStr, QImage* aPicture) override;

    TForm_DrawGL* Get_DrawGL() const { return FForm_DrawGL.get(); }
    TKPSystemBase* Get_SystemForDrawing() const { return FSystemForDrawing.get(); }
    QWidget* Get_Panel_DrawGL() const { return Panel_DrawGL; }

protected:
    virtual void Setup_Lists() {}
    virtual void Show_Values() {}
    /// An empty system of the page's kind on the working system's prototype.
    virtual std::unique_ptr<TKPSystemBase> Create_PreviewSystem() const = 0;
    /// A new copy of the working system at the origin, set up; nil (and the
    /// preview empty) when it cannot be built.
    void Build_PreviewSystem();
    /// The view into the preview panel with the preview's element alone.
    void Embed_Preview(double aScaleFactor);
    /// The preview set up again and handed to the view alone.
    void Update_Preview();

    std::unique_ptr<TForm_DrawGL> FForm_DrawGL;
    std::unique_ptr<TKPSystemBase> FSystemForDrawing;
    QWidget* Panel_DrawGL = nullptr;

private:
    bool FOldGLColor_WhiteOnBlack = false;
    bool FPreviewPrepared = false;   ///< the view has its panel's colours and the speaker pages' look
};

class TForm_SpeakerPageMain : public TForm_SpeakerBase
{
public:
    TForm_SpeakerPageMain(QWidget* aOwner, std::unique_ptr<TKPSystemBase> aSystem, bool aIsForPrinter);

    void Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups, TKPVenue* aVenue,
                   const QString& aFilePath_MechPics) override;
    void Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups) override;
    bool CanClose_Edits() override;
    TForm_SpeakerAcouBase* Get_AcouForm() const { return FAcouForm; }
    void Print(const QRect& aRect, int32_t& aVoff, QPainter& aCanvas);

protected:
    /// The page on the "Speaker" tab; nil leaves the tab empty.
    void Set_AcouForm(TForm_SpeakerAcouBase* aPage);
    void DialogStreamReader(TWStreamer& S) override;
    void DialogStreamWriter(TWStreamer& S) override;
    /// The page keeps its state in its fields; its dialog state is at most
    /// the preview's camera, which is no change.
    void ChangeStateWriter(TWStreamer&) override {}
    void Reset_GPSModified_Position() override;
    void Reset_GPSModified_Electronics() override;

    TForm_SpeakerAcouBase* FAcouForm = nullptr;
    int32_t FPageBlockVersion = 1;   ///< the version of the block that holds the page's
    bool FInGetParam = false;
};

// ---------------------------------------------------------------- building the pages

/// The bold header line at the top of a page.
QLabel* SpeakerPageHeader(QWidget* aPage, const QString& aText);
/// "&Setup": a drop-down list of 16 visible entries.
QComboBox* SpeakerPageSetupsCombo(QWidget* aParent);
/// A list of setups as wide as its longest entry, whatever the room
/// beside it: no setup's legend is cut.
void SetupsComboFitsItems(QComboBox* aCombo);
/// The group "Setups": the setups combo under its caption, the crossover
/// label below it.
QGroupBox* SpeakerPageSetupsGroup(QWidget* aPage, const QString& aCaption, QComboBox*& aCombo, QLabel*& aXover);
/// "active x-over", "passive x-over" or empty, by the system's electronics.
void SpeakerPageShowXover(QLabel* aLabel, const TKPSystemBase* aSystem);
/// An integer quantity edit, spin step 1.
TKTNEdit* SpeakerPageQuantityEdit(QWidget* aParent, const char* aName, int32_t aMin, int32_t aMax);

/// A radio group mirroring a choice list: one button per item in
/// aColumns columns, the item's enabled state on its button. A click
/// selects the item and calls OnClick; Sync shows the list's state again.
class TSpeakerRadioGroup : public QGroupBox
{
public:
    TSpeakerRadioGroup(const QString& aTitle, int aColumns, QWidget* aParent);

    TChoiceItems& Items() { return FItems; }
    /// Rebuilds the buttons from the list.
    void Rebuild();
    /// The selection and the enabled states from the list.
    void Sync();
    int32_t Get_ItemIndex() const { return FItems.Get_ItemIndex(); }
    void Set_ItemIndex(int32_t aIndex);
    QRadioButton* Button(int32_t aIndex) const;
    int32_t Count() const { return FItems.Count(); }

    std::function<void()> OnClick;

private:
    TChoiceItems FItems;
    std::vector<QRadioButton*> FButtons;
    int FColumns = 1;
    bool FSyncing = false;
};

/// Shows a vertical angle on the "GPS" tab and, unless aSkipHeight, a
/// height, without marking the position modified.
void SpeakerPageSetVerticalAngle(TForm_SpeakerBase* aForm, double aAngle, double aHeight, bool aSkipHeight);
