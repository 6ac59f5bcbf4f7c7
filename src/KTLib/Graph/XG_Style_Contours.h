#pragma once

// The contour part of a graph's layout style: how contours are drawn, the
// two outline pens (iso-lines and level markers), the extra colour maps of
// the maps file and the colour map in use, with its stream block.

#include "XG_ContourColors.h"
#include "XG_HSL_Utils.h"

#include <memory>
#include <vector>

class TWStreamer;

class TStyleContours : public TObject
{
public:
    /// Contours in colours only, outlines zero, no extra maps, an empty
    /// map in use.
    TStyleContours();

    /// The reset of the layout style: colours only, both outlines black of
    /// width 1 and opaque, no extra maps, maps file "CCC.ccc". The flags and
    /// the map in use stay.
    void Init();
    /// Copies every field (the extra maps and the map in use as copies).
    void Assign(const TStyleContours& Source);

    /// Block of version 2: contour type, level numbers, black-and-white
    /// outlines (taken from 2), 12 reserved bytes, the outline records, the
    /// maps file name, the extra maps, the map in use.
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);

    TContourTypes FContourType = con_ColorsOnly;
    bool FContourOutlineBW = false;
    bool FShowLevelNumbers = false;
    TContourOutlineHSLArr FOutlineHSLs{};
    std::vector<std::unique_ptr<TContourColor>> FColors_Extra;
    QString FColors_Extra_Name;
    std::unique_ptr<TContourColor> FColorSelected;
};

/// The name of the extra colour-map file in the program folder.
inline const QString ContourColorsFileName = QStringLiteral("CCC.ccc");
