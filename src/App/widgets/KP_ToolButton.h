#pragma once

// The tool button of the main window's tool bar, and the open-file button
// made from it: a flat button bound to an action, whose arrow opens a
// drop-down menu (the recent files) that a right click opens too. A
// drop-down menu that would cross the right edge of the monitor ends at the
// button's right edge instead. GUI thread only.

#include <QToolButton>

#include <cstdint>

class QAction;
class QMenu;
class TKPImageList;

class TKPRzToolButton : public QToolButton
{
public:
    explicit TKPRzToolButton(QWidget* aParent);

    /// The action the button runs: its enabled state and hint, and its
    /// picture unless the action has none (then the picture list's).
    void Set_Action(QAction* aAction);
    QAction* Get_Action() const { return FAction; }
    /// The pictures of the button (not owned) and the one a disabled button
    /// shows, greyed.
    void Set_Images(const TKPImageList* aImages, int32_t aDisabledIndex);
    /// The menu of the arrow and of a right click (not owned).
    void Set_DropDownMenu(QMenu* aMenu);

    /// Where a drop-down menu of the width opens below the button (both in
    /// screen coordinates): at the button's left edge, or ending at its
    /// right edge when it would cross the monitor's right edge.
    static QPoint DropDownMenuPos(const QRect& aButton, int aMenuWidth, const QRect& aMonitor);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Update_FromAction();

    QAction* FAction = nullptr;
    QMenu* FMenu = nullptr;
    const TKPImageList* FImages = nullptr;
    int32_t FDisabledIndex = -1;
    bool FDropDownOpening = false;
};

/// The open-file button of the tool bar in aParent: left 2, top 4, 45 x 32,
/// flat on the parent's colour, no caption, the menu as drop-down and
/// context menu, the pictures with the disabled one, hints shown, and the
/// action.
TKPRzToolButton* Create_DropDownToolButton(QWidget* aParent, QMenu* aPopupMenu, const TKPImageList* aImages,
                                           int32_t aDisabledIndex, QAction* aAction);
