#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Modal message boxes. The logic libraries ask through MessageDlg; the
// windows layer installs the function that shows the box (PlatformWidgets:
// InstallWidgetMessageBoxes). Without one, boxes are answered headlessly:
// the request is recorded and a configurable answer is returned, so that
// programs without a display and the tests run the same code paths.

enum TMsgDlgType : uint32_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : uint32_t {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose
};

/// A set of buttons, bit n for TMsgDlgBtn n.
using TMsgDlgButtons = uint32_t;
constexpr TMsgDlgButtons MsgBtn(TMsgDlgBtn b) { return TMsgDlgButtons(1) << b; }
constexpr TMsgDlgButtons mbOKCancel = MsgBtn(mbOK) | MsgBtn(mbCancel);
constexpr TMsgDlgButtons mbYesNo = MsgBtn(mbYes) | MsgBtn(mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = MsgBtn(mbYes) | MsgBtn(mbNo) | MsgBtn(mbCancel);

/// Modal results (the numbers of the classic platform).
enum TModalResult : int32_t {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11
};

/// The modal result of a button.
int32_t ModalResultOfButton(TMsgDlgBtn b);

struct TMessageBoxRequest
{
    QString Text;
    TMsgDlgType Type = mtInformation;
    TMsgDlgButtons Buttons = MsgBtn(mbOK);
    int32_t HelpContext = 0;
};

/// Shows a box and returns the modal result of the button chosen.
using TMessageBoxHook = std::function<int32_t(const TMessageBoxRequest&)>;

/// Installs the function that shows boxes; an empty function returns to
/// headless answering.
void SetMessageBoxHook(TMessageBoxHook hook);
bool HasMessageBoxHook();

/// Shows a modal message box (through the installed function, else headlessly).
int32_t MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int32_t helpContext = 0);

/// Headless answering: a queued answer is used first (one per box), then the
/// standing answer. An answer that is not the result of one of the box's
/// buttons is not used; then the box is answered as safely as its buttons
/// allow: Cancel, else No, else OK, else the first button.
namespace HeadlessMsgBox {
void QueueAnswer(int32_t result);
void SetStandingAnswer(int32_t result); ///< mrNone: no standing answer
/// The boxes answered headlessly since the last Clear.
std::vector<TMessageBoxRequest> Log();
/// Clears the log, the queue and the standing answer.
void Clear();
} // namespace HeadlessMsgBox
