#pragma once

// The contour part of a graph's layout style: how contours are drawn, the
// two outline pens (iso-lines and level markers), the built-in colour maps,
// the extra colour maps of the maps file and the colour map in use, with its
// stream block, its three-way merge and its comparison.

#include "Platform/Object.h"
#include "XG_ContourColors.h"
#include "XG_HSL_Utils.h"
#include "XG_Utils.h"

#include <memory>
#include <vector>

class TWStreamer;

class TStyleContours : public TObject
{
public:
    /// The four built-in maps and a copy of the first (Rainbow) in use;
    /// contours in colours only, outlines zero, no extra maps.
    TStyleContours();

    /// The reset of the layout style: colours only, both outlines black of
    /// width 1 and opaque, maps file "CCC.ccc", whose maps (from aFolder, the
    /// program's folder when empty) become the extra maps; a missing or
    /// broken file is no error. The flags, the built-in maps and the map in
    /// use stay.
    void Init(const QString& aFolder = QString());
    /// Copies every field (the maps as copies).
    void Assign(const TStyleContours& Source);
    /// The file name and copies of the maps as the extra maps.
    void Assign_Colors_Extra(const QString& aName, const std::vector<const TContourColor*>& aContourColors);
    /// Three-way merge: what this style still shares with aRef (the style it
    /// was made from) takes aNew's value; what it changed stays. The built-in
    /// maps always become copies of aNew's.
    void Assign_Compare(const TStyleContours& aNew, const TStyleContours& aRef, bool ForStyleManager);
    /// Same contour type, flags and outline records, selected maps of the same
    /// name (or both absent), extra file names equal ignoring case and as
    /// many extra maps; built-in maps and breakpoints are not compared.
    bool HasSameValues(const TStyleContours& aOther) const;

    /// Block of version 2: contour type, level numbers, black-and-white
    /// outlines (taken from 2), 12 reserved bytes, the outline records, the
    /// maps file name, the extra maps, the map in use. A block that fails to
    /// read leaves the style as it was.
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);

    TContourTypes FContourType = con_ColorsOnly;
    bool FContourOutlineBW = false;
    bool FShowLevelNumbers = false;
    TContourOutlineHSLArr FOutlineHSLs{};
    TContourColorList FColors_BuildIn;
    TContourColorList FColors_Extra;
    QString FColors_Extra_Name;
    /// Always a copy, never one of the list entries.
    std::unique_ptr<TContourColor> FColorSelected;
};

/// The name of the extra colour-map file in the program folder.
inline const QString ContourColorsFileName = QStringLiteral("CCC.ccc");
