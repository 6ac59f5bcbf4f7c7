#pragma once

// The project's documentation dialog "Doc" (title, date, memo, with the
// company and author shown) and the "Author" dialog that stores company and
// author as those of every project saved.

#include "W_ProcsWidgets.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TKPAnnot;
class TKTEdit;

class TForm_KPAnnot : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_KPAnnot(QWidget* owner);
    void Set_Param(const TKPAnnot& aAnnot);
    void Get_Param(TKPAnnot& aAnnot) const;

    /// The memo's text replaced by a text file chosen in the open dialog;
    /// the project is marked modified.
    void Open_MemoText();
    /// The memo written to a file chosen in the save dialog.
    void Save_MemoText();

    TKTEdit* ProjectEdit() const { return FProject; }
    TKTEdit* DateEdit() const { return FDate; }
    QLabel* CompanyLabel() const { return FCompany; }
    QLabel* AuthorLabel() const { return FAuthor; }
    QPlainTextEdit* Memo() const { return FMemo; }
    QPushButton* OkButton() const { return FOk; }
    const QString& Get_InitialDir() const { return FInitialDir; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ShowMemoMenu(const QPoint& aPos);

    QString FInitialDir;   ///< folder for the memo's text files
    TKTEdit* FProject;
    TKTEdit* FDate;
    QLabel* FCompany;
    QLabel* FAuthor;
    QPlainTextEdit* FMemo;
    QPushButton* FOk;
};

/// Shows "Doc" on the annotation; on OK the values go back into it and its
/// documentation folder to the settings (a failed write is ignored).
bool Execute_AnnotDialog(QWidget* aOwner, TKPAnnot& aAnnot);

class TForm_KPAuthor : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_KPAuthor(QWidget* owner);
    TKTEdit* CompanyEdit() const { return FCompany; }
    TKTEdit* AuthorEdit() const { return FAuthor; }
    QPushButton* OkButton() const { return FOk; }

private:
    TKTEdit* FCompany;
    TKTEdit* FAuthor;
    QPushButton* FOk;
};

/// Company and author from the settings; shown unless aShowIfEmpty is set
/// and both are stored. On OK the trimmed texts go to the settings and to
/// the annotation. True when the dialog was shown and confirmed.
bool Execute_AuthorDialog(QWidget* aOwner, TKPAnnot& aAnnot, bool aShowIfEmpty);
