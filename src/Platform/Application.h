#pragma once

// The application object as the platform layer sees it. Screens, the
// clipboard, cursor pictures, the desktop palette and OpenGL need a GUI
// application; a program or test without one (a plain QCoreApplication, or
// none at all) gets the fallbacks that each caller documents.

/// Whether a GUI application object (QGuiApplication or QApplication) exists.
bool HasGuiApplication();
