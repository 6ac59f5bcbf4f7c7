#pragma once

// "Rig Angles": the rig angles of one vertical array as text, to read,
// copy ("&Copy" takes everything when nothing is selected) or save as a
// text file.

#include "W_ProcsWidgets.h"

#include <QStringList>

class QAction;
class QPlainTextEdit;
class TKPSystemBase;

class TForm_RigAngles : public TForm_HelpBase
{
public:
    explicit TForm_RigAngles(QWidget* aOwner);

    void Set_Lines(const QStringList& aLines);
    /// The selection, or the whole text when nothing is selected, to the clipboard.
    void Execute_Copy();
    /// Asks where, in the folder of the last save, and writes the list there.
    void Execute_Save();

    QPlainTextEdit* Get_Memo() const { return Memo; }
    QAction* Get_Action_Copy() const { return Action_Copy; }
    QAction* Get_Action_Save() const { return Action_Save; }

private:
    QPlainTextEdit* Memo = nullptr;
    QAction* Action_Copy = nullptr;
    QAction* Action_Save = nullptr;
    QStringList FLines;
};

/// Shows the list of aArray modally over aOwner.
void ShowRigAnglesForm(QWidget* aOwner, const QString& aProjectName, const QString& aClusterType,
                       const QString& aClusterName, const TKPSystemBase& aArray);
