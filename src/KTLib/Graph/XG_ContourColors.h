#pragma once

// A colour map of the colour-map graphs: three piecewise-linear channel
// curves (red, green, blue) given by breakpoints (abscissa, value), its name
// and a table of colours spread evenly over the map, with its stream block.
// Also the four built-in maps, the extra maps of the maps file ("CCC.ccc",
// INI form: one section per map, keys R, G and B), and the item list and the
// painting of a map chooser.

#include "Platform/Object.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class TWStreamer;

/// One breakpoint: x the abscissa, y the channel value (a fraction of full
/// intensity, normally 0 .. 1).
using TContourColorPoints = std::vector<Complex>;

class TContourColor : public TObject
{
public:
    /// An empty map (no breakpoints, no name, no colours); with a source, a
    /// copy of it with at least 10 colours.
    explicit TContourColor(const TContourColor* Source = nullptr);
    /// Parses the three channel texts (see Parse_Channels); 10 colours.
    TContourColor(const QString& aMapName, const QString& Sr, const QString& Sg, const QString& Sb);
    /// "Rainbow (build-in)", not flagged internal.
    static std::unique_ptr<TContourColor> Create_Rainbow();

    /// Copies breakpoints, name and colour count and rebuilds the table
    /// (nothing for nil). The internal and selection flags are not copied.
    void Assign(const TContourColor* Source);

    /// Reads the channel texts: any characters that cannot belong to a number
    /// separate the numbers, which are taken as (abscissa, value) pairs and
    /// sorted by abscissa. An empty text is a channel that is 0 throughout.
    /// An odd count, a bad number or a repeated abscissa raises an Exception
    /// that names the map; the map is then unchanged.
    void Parse_Channels(const QString& aMapName, const QString& Sr, const QString& Sg, const QString& Sb);

    const QString& Get_MapName() const { return FMapName; }
    void Set_MapName(const QString& aName) { FMapName = aName; }
    int32_t Get_NumColors() const { return FNumColors; }
    /// Nothing for a positive count equal to the current one; otherwise the
    /// count becomes |Value| and the table is rebuilt (so a negative value
    /// forces a rebuild).
    void Set_NumColors(int32_t Value);
    /// Entry i is the colour at t = i / (count - 1); a single entry is the
    /// colour at t = 0.
    const TColorVector& Get_Colors() const { return FColors; }
    bool Get_IsInternal() const { return FIsInternal; }

    /// The breakpoints of channel 0 (red), 1 (green) or 2 (blue).
    const TContourColorPoints& Get_Channel(int aChannel) const { return FChannels.at(static_cast<size_t>(aChannel)); }
    /// Replaces the breakpoints of a channel, sorted by abscissa; a repeated
    /// abscissa raises (channel unchanged).
    void Set_Channel(int aChannel, const TContourColorPoints& aPoints);

    /// The channel byte at t: the value interpolated between the
    /// breakpoints around t (the first or last value beyond them), then
    /// floor(v x 255) limited to 0 .. 255; 0 for an empty channel.
    int32_t Get_ChannelValue(int aChannel, double t) const;
    /// The colour (red + 256 green + 65536 blue) of x within Range: t is the
    /// relative position limited to 0 .. 1, and 0 for a range of no width.
    uint32_t Get_Color(const TMinMaxRec& Range, double x) const;
    uint32_t Get_Color(const TMinMaxRec& Range, double x, int32_t& r, int32_t& g, int32_t& b) const;

    /// Block of version 2: the name (from 2), a reserved byte, then per
    /// channel the count and the (abscissa, value) pairs. The reader sorts
    /// and checks the breakpoints as parsed ones and sets 10 colours; a count
    /// beyond the block or a value that is not finite is the broken-stream
    /// error, and a failed read leaves the map as it was.
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);

    /// Transient mark of a chooser; neither streamed nor copied.
    bool Tmp_IsSelected = false;

private:
    friend void Add_BuildInContourColors(std::vector<std::unique_ptr<TContourColor>>& aList);
    void Update_Colors();

    std::array<TContourColorPoints, 3> FChannels;
    TColorVector FColors;
    int32_t FNumColors = 0;
    QString FMapName;
    bool FIsInternal = false;
};

using TContourColorList = std::vector<std::unique_ptr<TContourColor>>;

/// Appends the four built-in maps (Rainbow, Nordpol, Corla, Gray), flagged
/// internal.
void Add_BuildInContourColors(TContourColorList& aList);
/// False, list untouched, for an empty name or a missing file; otherwise
/// appends one map per section of the INI file (section name = map name,
/// keys R, G and B; a missing key is a channel of 0) and returns true. A
/// section that does not parse is skipped, its message added to aErrors
/// when given, and the rest are read.
bool Load_ContourColorsFile(const QString& aFileName, TContourColorList& aList, QStringList* aErrors = nullptr);

/// A block of version 2 holding colour maps: the count (1 written), then the
/// maps. The reader reads the first into aMap and drops the others; a count
/// beyond the block or a negative one is the broken-stream error, and a
/// failed read leaves aMap as it was. The contour bitmap stores its map so.
void WriteContourColorsBlock(TWStreamer& S, const TContourColor& aMap);
void ReadContourColorsBlock(TWStreamer& S, TContourColor& aMap);

/// One line of a map chooser: a header or separator (no map) or a map.
struct TContourColorItem
{
    QString Text;
    const TContourColor* Map = nullptr;
};
using TContourColorItems = std::vector<TContourColorItem>;

/// Refills the chooser's lines: "Current selection" and the selected map (when
/// given), the separator " " and the built-in maps (when given), "From file: "
/// with the file name and the extra maps (when given).
void Fill_ContourColorItems(const TContourColor* aSelected, const TContourColorList* aBuildIn,
                            const TContourColorList* aExtra, const QString& aExtraName, TContourColorItems& aItems);
/// Paints one chooser line into aRect: white; a header's text; for a map a
/// dot when selected (bit 0 of aState), the colour bar of its table and the
/// map name and note (aText, "(internal)" added for built-in maps) written
/// as the inverse of the bar's colours.
void Draw_ContourColorItem(QPainter& aCanvas, const TIntRect& aRect, uint32_t aState, const QString& aText,
                           const TContourColor* aColor);
