#pragma once

// The companion's About window: its version, the operating system and the
// memory, and how to reach the maker.

#include "W_ProcsWidgets.h"

class QLabel;

// The interface library has an About box of its own under this name.
namespace Roomcast {

class TForm_About : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_About(QWidget* owner);
    QLabel* VersionLabel() const { return FVersion; }
    QLabel* OSLabel() const { return FOS; }
    QLabel* MemoryLabel() const { return FMemory; }

private:
    void FormCreate();

    QLabel* FVersion = nullptr;
    QLabel* FOS = nullptr;
    QLabel* FMemory = nullptr;
};

/// "%s - %d" with the version including the build and 64, or "unknown".
QString RoomcastAboutVersion();
void ShowAboutWindow(QWidget* aOwner);

} // namespace Roomcast
