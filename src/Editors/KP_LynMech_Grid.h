#pragma once

// The rigging settings grid of a classic line array's "Mechanics" page,
// without the control: two columns (captions, values), the colour of each
// value cell, which cells may be edited and with which editor, the texts
// written from a mechanical settings record and read back into it, the
// results a calculation writes into the grid, and the checks of a typed
// value. The page mirrors this model into its item view.

#include "HW_Mech_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

/// Cell colours of the value column (BGR, as the settings store colours).
inline constexpr uint32_t LynMechColor_Edit = 0xFFFFFF;      ///< an editable value
inline constexpr uint32_t LynMechColor_Grey = 0xF5F5F5;      ///< not editable, or a result
inline constexpr uint32_t LynMechColor_Error = 0x0000FF;     ///< an error result
inline constexpr uint32_t LynMechColor_Warning = 0x4080FF;   ///< a warning result

struct TLynMechGridRow
{
    QString Caption;
    QString Value;
    uint32_t Color = LynMechColor_Grey;
};

struct TLynMechGrid
{
    std::vector<TLynMechGridRow> Rows;
    int32_t RowCount() const { return int32_t(Rows.size()); }
    /// The value of a row; empty outside the rows.
    QString Value(int32_t aRow) const;
    void Set_Value(int32_t aRow, const QString& aText);
    void Set_Caption(int32_t aRow, const QString& aText);
    void Set_Color(int32_t aRow, uint32_t aColor);
};

enum TLynMechEditorKind : uint32_t { lme_Text, lme_Combo, lme_Spin, lme_FloatSpin };

/// The editor a value cell offers: a drop-down list that takes only its
/// entries, or a spin edit within a range.
struct TLynMechEditor
{
    TLynMechEditorKind Kind = lme_Text;
    QStringList Choices;
    double Min = 0, Max = 0, Step = 1;
};

/// The R family's QB12 sub count range.
inline constexpr int32_t LynRQB12Min = 0, LynRQB12Max = 16;

/// Row count, colours and captions of the record's family.
void SetupLynMechSettingsGrid(TLynMechGrid& aGrid, const TLynClassicMechRec& aRec);
/// The value column from the record; the R family first runs SyncLynRConfigWithQB12.
void FillLynMechSettingsGrid(TLynMechGrid& aGrid, TLynClassicMechRec& aRec);
/// The value column back into the record.
void ReadLynMechSettingsGrid(const TLynMechGrid& aGrid, TLynClassicMechRec& aRec);
/// Only column 1, never while a map is calculated, and by family and configuration.
bool LynGridCanEdit(int32_t aRow, int32_t aColumn, const TLynClassicMechRec& aRec);
/// The editor of a row; a plain text editor where the row has none.
TLynMechEditor LynGridEditorChoices(int32_t aRow, const TLynClassicMechRec& aRec);
bool HasLynSingleRigPoint(const TLynClassicMechRec& aRec);

void ShowLynEBridleRows(TLynMechGrid& aGrid, const TLynClassicMechRec& aRec, bool aWriteLength);
void ShowLynR12RigRows(TLynMechGrid& aGrid, const TLynClassicMechRec& aRec);
/// A QB12 count above 0 sets "QB12 link bar", a count of 0 with it "Bumper only".
void SyncLynRConfigWithQB12(TLynMechGrid& aGrid, TLynClassicMechRec& aRec);
void ShowLynR12HoleResult(TLynMechGrid& aGrid, const TLynClassicMechRec& aRec, int32_t aHoleStatus,
                          int32_t aHoleNumber, double aActualAngle, double aAngleError);
void ShowLynR12FixedResult(TLynMechGrid& aGrid, const TLynClassicMechRec& aRec, double aBumperAngle);
void ShowLynKHoleResult(TLynMechGrid& aGrid, const QString& aHoleText, bool aOneRigPoint, double aBumperAngle,
                        double aAngleCorrection, bool aAngleAllowed);

/// The R12 angle step as the grid shows it ("3°") and back.
QString LynR12AngleCellStr(THWLynR12AngleTypes aType);
THWLynR12AngleTypes LynR12AngleFromCellStr(const QString& aText);

/// Checks a value typed into a cell: an empty text when it is taken (and
/// then stored in aRec), else the message that refuses it.
QString ValidateLynMechCell(int32_t aRow, int32_t aColumn, const QString& aText, TLynClassicMechRec& aRec);

/// The tab's traffic light of a calculator status: 1 (ok) image 0, 0
/// (error) image 1, 2 (warnings only) image 3, anything else image 2.
int32_t LynMechTabImage(int32_t aStatus);
