#pragma once

// The About box of a module: its name, the program's version, the system
// and its memory, and the maker's texts.

#include <QDialog>

class QLabel;

class TForm_About : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_About(QWidget* owner);
    /// Fills the labels for the module (the program title when empty); a
    /// failure leaves them empty.
    void Setup(const QString& aModuleName);

    QLabel* ModuleLabel() const { return FModule; }
    QLabel* VersionLabel() const { return FVersion; }
    QLabel* OSLabel() const { return FOS; }
    QLabel* MemoryLabel() const { return FMemory; }

private:
    QLabel* FModule;
    QLabel* FVersion;
    QLabel* FOS;
    QLabel* FMemory;
};

void ShowAboutForm(const QString& aModuleName);
