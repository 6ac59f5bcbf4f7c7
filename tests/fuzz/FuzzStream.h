#pragma once
// The input of a fuzz target as a block stream.

#include "FuzzUtils.h"
#include "Platform/Stream.h"
#include "W_Stream.h"

#include <memory>

namespace fuzz {

/// A block stream over the bytes, rewound.
inline std::unique_ptr<TWStreamer> Stream(const QByteArray& bytes, bool allowPartialReading)
{
    TMemoryStream m;
    m.LoadFromBytes(bytes);
    auto S = TWStreamer::Create_Memory(&m, allowPartialReading);
    S->Reset();
    return S;
}

} // namespace fuzz
