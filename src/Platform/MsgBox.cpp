#include "Platform/MsgBox.h"

#include <deque>
#include <mutex>

namespace {

struct TMsgBoxState
{
    std::mutex Mutex;
    TMessageBoxHook Hook;
    std::deque<int32_t> Queue;
    int32_t Standing = mrNone;
    std::vector<TMessageBoxRequest> Log;
};

TMsgBoxState& MsgBoxState()
{
    static TMsgBoxState s;
    return s;
}

bool Offers(TMsgDlgButtons buttons, int32_t result)
{
    for (uint32_t b = mbYes; b <= mbClose; ++b)
        if ((buttons & MsgBtn(TMsgDlgBtn(b))) && ModalResultOfButton(TMsgDlgBtn(b)) == result) return true;
    return false;
}

int32_t SafeAnswer(TMsgDlgButtons buttons)
{
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (buttons & MsgBtn(b)) return ModalResultOfButton(b);
    for (uint32_t b = mbYes; b <= mbClose; ++b)
        if (buttons & MsgBtn(TMsgDlgBtn(b))) return ModalResultOfButton(TMsgDlgBtn(b));
    return mrNone;
}

int32_t AnswerHeadless(const TMessageBoxRequest& r)
{
    TMsgBoxState& s = MsgBoxState();
    std::lock_guard<std::mutex> lock(s.Mutex);
    s.Log.push_back(r);
    int32_t answer = mrNone;
    if (!s.Queue.empty()) {
        answer = s.Queue.front();
        s.Queue.pop_front();
    } else {
        answer = s.Standing;
    }
    return Offers(r.Buttons, answer) ? answer : SafeAnswer(r.Buttons);
}

} // namespace

int32_t ModalResultOfButton(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrNone;
    case mbClose: return mrClose;
    }
    return mrNone;
}

void SetMessageBoxHook(TMessageBoxHook hook)
{
    std::lock_guard<std::mutex> lock(MsgBoxState().Mutex);
    MsgBoxState().Hook = std::move(hook);
}

bool HasMessageBoxHook()
{
    std::lock_guard<std::mutex> lock(MsgBoxState().Mutex);
    return static_cast<bool>(MsgBoxState().Hook);
}

int32_t MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int32_t helpContext)
{
    const TMessageBoxRequest r{text, type, buttons, helpContext};
    TMessageBoxHook hook;
    {
        std::lock_guard<std::mutex> lock(MsgBoxState().Mutex);
        hook = MsgBoxState().Hook;
    }
    return hook ? hook(r) : AnswerHeadless(r);
}

namespace HeadlessMsgBox {

void QueueAnswer(int32_t result)
{
    std::lock_guard<std::mutex> lock(MsgBoxState().Mutex);
    MsgBoxState().Queue.push_back(result);
}

void SetStandingAnswer(int32_t result)
{
    std::lock_guard<std::mutex> lock(MsgBoxState().Mutex);
    MsgBoxState().Standing = result;
}

std::vector<TMessageBoxRequest> Log()
{
    std::lock_guard<std::mutex> lock(MsgBoxState().Mutex);
    return MsgBoxState().Log;
}

void Clear()
{
    std::lock_guard<std::mutex> lock(MsgBoxState().Mutex);
    MsgBoxState().Log.clear();
    MsgBoxState().Queue.clear();
    MsgBoxState().Standing = mrNone;
}

} // namespace HeadlessMsgBox
