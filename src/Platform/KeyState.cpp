#include "Platform/KeyState.h"

#include "Platform/Application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <array>
#include <atomic>
#include <mutex>

namespace {

struct TKeyStateTable
{
    std::array<std::atomic<bool>, 256> Down{};
    std::array<std::atomic<bool>, 256> Pressed{};
};

TKeyStateTable& KeyTable()
{
    static TKeyStateTable s;
    return s;
}

bool Valid(int vk) { return vk > 0 && vk < 256; }

int QtKeyToVK(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK::Back;
    case Qt::Key_Tab: return VK::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK::Return;
    case Qt::Key_Shift: return VK::Shift;
    case Qt::Key_Control: return VK::Control;
    case Qt::Key_Alt: return VK::Menu;
    case Qt::Key_Escape: return VK::Escape;
    case Qt::Key_Space: return VK::Space;
    case Qt::Key_PageUp: return VK::PageUp;
    case Qt::Key_PageDown: return VK::PageDown;
    case Qt::Key_End: return VK::End;
    case Qt::Key_Home: return VK::Home;
    case Qt::Key_Left: return VK::Left;
    case Qt::Key_Up: return VK::Up;
    case Qt::Key_Right: return VK::Right;
    case Qt::Key_Down: return VK::Down;
    case Qt::Key_Insert: return VK::Insert;
    case Qt::Key_Delete: return VK::Delete;
    default: return 0;
    }
}

class TKeyTracker : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            const int vk = QtKeyToVK(k->key());
            if (vk && !k->isAutoRepeat()) NoteKeyState(vk, e->type() == QEvent::KeyPress);
            break;
        }
        case QEvent::ApplicationDeactivate:
            for (auto& d : KeyTable().Down) d = false;
            break;
        default: break;
        }
        return false;
    }
};

} // namespace

void InstallKeyStateTracking()
{
    static std::atomic<bool> installed{false};
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed.exchange(true)) return;
    app->installEventFilter(new TKeyTracker);
}

void NoteKeyState(int vk, bool down)
{
    if (!Valid(vk)) return;
    KeyTable().Down[vk] = down;
    if (down) KeyTable().Pressed[vk] = true;
}

bool KeyIsDown(int vk)
{
    if (!Valid(vk)) return false;
    if (HasGuiApplication()) {
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        if (vk == VK::Shift && (m & Qt::ShiftModifier)) return true;
        if (vk == VK::Control && (m & Qt::ControlModifier)) return true;
        if (vk == VK::Menu && (m & Qt::AltModifier)) return true;
    }
    return KeyTable().Down[vk];
}

namespace {

std::function<void(int)>& KeyPollHook()
{
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

void SetKeyPollHook(std::function<void(int vk)> aHook) { KeyPollHook() = std::move(aHook); }

bool KeyDownOrPressedSinceLastQuery(int vk)
{
    if (!Valid(vk)) return false;
    // a copy: the hook may take itself away
    if (const std::function<void(int)> hook = KeyPollHook()) hook(vk);
    const bool pressed = KeyTable().Pressed[vk].exchange(false);
    return KeyIsDown(vk) || pressed;
}

void ForgetKeyPresses(int vk)
{
    if (Valid(vk)) KeyTable().Pressed[vk] = false;
}

void ResetKeyState()
{
    KeyPollHook() = {};
    for (auto& d : KeyTable().Down) d = false;
    for (auto& p : KeyTable().Pressed) p = false;
}
