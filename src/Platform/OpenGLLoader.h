#pragma once

// Whether this process can use OpenGL. The OpenGL and GLU libraries are
// linked into the programs; what can still be missing at run time is a
// display and a driver that give the program an OpenGL context.

/// Checks once that an OpenGL context with the compatibility profile can be
/// created, and records the answer. Needs the GUI application object; called
/// before it exists it answers false without recording anything.
bool LoadOpenGL();

/// The recorded answer of LoadOpenGL (which it runs when nothing is recorded yet).
bool IsOpenGLLoaded();
