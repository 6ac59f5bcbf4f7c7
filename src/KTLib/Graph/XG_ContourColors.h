#pragma once

// A colour map of the colour-map graphs: three piecewise-linear channel
// curves (red, green, blue) given by breakpoints (abscissa, value), its name
// and the number of colours of its table, with its stream block.

#include "Platform/Object.h"
#include "W_Utils.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TWStreamer;

/// One breakpoint: x the abscissa, y the channel value (0 .. 1).
using TContourColorPoints = std::vector<Complex>;

class TContourColor : public TObject
{
public:
    /// An empty map (no breakpoints, no name, no colours); with a source, a
    /// copy of it with at least 10 colours.
    explicit TContourColor(const TContourColor* Source = nullptr);

    /// Copies breakpoints, name and colour count (nothing for nil).
    void Assign(const TContourColor* Source);

    const QString& Get_MapName() const { return FMapName; }
    int32_t Get_NumColors() const { return FNumColors; }
    /// The colour count is |Value|.
    void Set_NumColors(int32_t Value);
    /// The breakpoints of channel 0 (red), 1 (green) or 2 (blue).
    const TContourColorPoints& Get_Channel(int aChannel) const { return FChannels.at(static_cast<size_t>(aChannel)); }
    /// Replaces the breakpoints of a channel as they are given.
    void Set_Channel(int aChannel, const TContourColorPoints& aPoints);
    void Set_MapName(const QString& aName) { FMapName = aName; }

    /// Block of version 2: the name (from 2), a reserved byte, then per
    /// channel the count and the (abscissa, value) pairs. The reader takes
    /// the breakpoints as stored and sets 10 colours; a count beyond the
    /// block is the broken-stream error.
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);

private:
    std::array<TContourColorPoints, 3> FChannels;
    int32_t FNumColors = 0;
    QString FMapName;
};
