#pragma once

// What a system writes to a project file, for the editor windows' tests that
// check that a refused entry or a cancelled window changes nothing.

#include "KP_System_Base.h"
#include "StreamTestUtils.h"
#include "W_Stream.h"

#include <QByteArray>

/// The bytes the system writes to a project file.
inline QByteArray SystemBytes(TKPSystemBase& aSystem)
{
    auto S = TWStreamer::Create_Memory();
    aSystem.StreamWriter(*S, false);
    return BytesOf(*S);
}
