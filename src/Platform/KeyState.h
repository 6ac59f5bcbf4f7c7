#pragma once

#include <cstdint>
#include <functional>

// Asynchronous key state. The desktop offers no query of a key's state at
// any moment, so the state is kept from the key events that the application
// receives (InstallKeyStateTracking) and polled by the logic: long loops ask
// whether Escape was pressed. Ctrl, Shift and Alt are also asked of the
// window system directly.

/// Virtual key numbers of the classic platform.
namespace VK {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12;
constexpr int Escape = 0x1B, Space = 0x20, PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24;
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E;
constexpr int F1 = 0x70; ///< F1 .. F12 are 0x70 .. 0x7B; digits and letters are their ASCII codes
} // namespace VK

/// Watches the application's key events from now on (call once, on the GUI
/// thread, after the application object exists). Leaving the application
/// releases every key.
void InstallKeyStateTracking();

/// Notes a key going down or up (the tracking does this; tests may too).
void NoteKeyState(int vk, bool down);
/// Whether the key is down now.
bool KeyIsDown(int vk);
/// Whether the key is down now or went down since the previous call for it
/// (the call forgets the press).
bool KeyDownOrPressedSinceLastQuery(int vk);
/// Forgets the presses of the key noted so far (its up or down state stays).
void ForgetKeyPresses(int vk);
/// Called with the key each time a task asks KeyDownOrPressedSinceLastQuery,
/// before it answers: tests press keys there, as a user does while the task
/// runs. Empty: none. GUI thread only.
void SetKeyPollHook(std::function<void(int vk)> aHook);
/// Releases every key, forgets every press and removes the poll hook.
void ResetKeyState();
