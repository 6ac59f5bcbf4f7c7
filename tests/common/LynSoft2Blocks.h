/*
 * Turns plain structs into a byte stream, so that a test can change one member and get a project
 * that differs only there. WriteLyn2Section is the outermost writer; it calls WriteLyn2System and
 * WriteLyn2Plane for the list entries, and these nest further blocks. The version members decide
 * which fields are written, and the order of the calls is the layout itself. Each WriteBegin has
 * its WriteEnd in the same function. No writer checks the values it is given.
 */
#pragma once
// Hand-built projects of the older rigging program: the content of their
// main-window section, written field by field in the older program's
// layout, for the import tests and the fuzz seeds.

#include "HW_Filer.h"
#include "KP_Filer.h"
#include "KP_Utils.h"
#include "W_Stream.h"
#include "XG_Graph_Curves.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TLyn2Array
{
    QString OldID;         ///< without the "Lyn" of today's catalogue
    int32_t Version = 1;   ///< of the array's block; version 1 with no entries
};

struct TLyn2System
{
    int32_t Version = 7;   ///< of the system element
    // Written one after another without a count, so a list of another length shifts every field
    // behind it.
    QStringList Pos = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0"),
                       QStringLiteral("0")};
    std::vector<TLyn2Array> Arrays = {{QStringLiteral("K12")}};
    // Written as it stands and not looked up in Arrays; a test that replaces the arrays sets this
    // too if the two are to agree.
    QString InUse = QStringLiteral("K12");
    TLynClassicMechRec Mech;
    bool ShowCoverage = true;
    double Attenuation = -3, DelayTime = 0.002;
    bool Mute = true;
    QString Name = QStringLiteral("Left hang");
    int32_t ElementType = 1;
};

struct TLyn2Plane
{
    int32_t Number = 1;
    TKPAudienceTypes Audience = kpa_Standing;
    // The corners lie in one plane: z rises with y, 1 m over 8 m.
    T3Vector Corners[4] = {{0, 0, 0}, {10, 0, 0}, {10, 8, 1}, {0, 8, 1}};   ///< metres
    QString Name = QStringLiteral("Floor");
};

struct TLyn2Project
{
    int32_t SectionVersion = 4;   ///< of the main-window section, 1 to 9
    int32_t Layout = 3;           ///< written only for section versions 1 and 2
    TKPUnitTypes Unit = kpu_Meter;
    TKPVenueEditModeTypes EditMode = edm_2D;
    QString Title = QStringLiteral("Arena"), Company = QStringLiteral("ORVA"), Author = QStringLiteral("J. Doe"),
            Date = QStringLiteral("2001-05-04"), Memo = QStringLiteral("first show");
    std::vector<TLyn2System> Systems = {TLyn2System()};
    int32_t VenueVersion = 2;
    std::vector<TLyn2Plane> Planes = {TLyn2Plane()};
    TKPContourParamExRec ContourParamEx;
    double T0 = 25, Hr = 60;
    bool Ignore = true;
    bool WithGraph = true;   ///< a real curve graph in system elements of version 5 on
};

// A closed block of its own, written before the item's block and not inside it.
inline void WriteLyn2ItemType(TWStreamer& S, int32_t aType)
{
    S.WriteBegin(1);
    S.WriteInt(aType);
    S.WriteEnd();
}

inline void WriteLyn2RetiredBlock(TWStreamer& S)
{
    S.WriteBegin(3);
    for (int i = 0; i < 17; ++i) S.WriteChar(0);
    S.WriteEnd();
}

// The version steps add up: version 5 writes everything up to the retired list and stops there,
// version 7 writes all fields. The system's name is not written here but by WriteLyn2Section,
// after this block has closed.
inline void WriteLyn2System(TWStreamer& S, const TLyn2System& aSys, bool aWithGraph)
{
    WriteLyn2ItemType(S, aSys.ElementType);
    S.WriteBegin(aSys.Version);
    WriteLyn2RetiredBlock(S);
    for (const QString& p : aSys.Pos) S.WriteString(p);
    S.WriteInt(0);
    if (aSys.Version >= 2) S.WriteChar(0);
    // The count comes from the vector itself, so it matches the entries that follow, also when
    // there are none.
    S.WriteInt(int32_t(aSys.Arrays.size()));
    for (const TLyn2Array& a : aSys.Arrays) {
        S.WriteString(a.OldID);
        S.WriteBegin(a.Version);
        S.WriteInt(0);   // no stored entries: the product's defaults
        if (a.Version >= 2) {   // and an empty list of cabinets of its own
            S.WriteBegin(2);
            S.WriteInt(0);
            S.WriteEnd();
        }
        S.WriteEnd();
    }
    S.WriteString(aSys.InUse);
    if (aSys.Version >= 3) WriteLynClassicMechRec(aSys.Mech, S);
    if (aSys.Version >= 4) S.WriteBoolean(aSys.ShowCoverage);
    if (aSys.Version >= 5) {
        S.WriteInt(0);
        // Without the graph nothing is written in its place: the retired list follows the 0
        // directly.
        if (aWithGraph) {
            TWGraph_Curves graph;
            graph.StreamWriter(S);
        }
        S.WriteBegin(3);   // the retired list with one entry
        S.WriteChar(0);
        S.WriteInt(1);
        S.WriteInt(0);
        S.WriteBegin(1);
        S.WriteZahl(1);
        S.WriteZahl(2);
        S.WriteChar(0);
        S.WriteZahl(3);
        S.WriteEnd();
        S.WriteChar(0);
        S.WriteChar(0);
        S.WriteEnd();
    }
    if (aSys.Version >= 6) S.WriteChar(0);
    if (aSys.Version >= 7) {
        S.WriteZahl(aSys.Attenuation);
        S.WriteZahl(aSys.DelayTime);
        S.WriteBoolean(aSys.Mute);
    }
    S.WriteEnd();
}

inline void WriteLyn2Plane(TWStreamer& S, const TLyn2Plane& aPlane)
{
    S.WriteBegin(2);
    S.WriteInt(aPlane.Number);
    S.WriteInt64(0);
    S.WriteType(aPlane.Audience);
    for (const T3Vector& c : aPlane.Corners) S.Write3Vector(c);
    S.WriteString(aPlane.Name);
    S.WriteEnd();
}

/// The section's content inside a block of the project's section version.
inline void WriteLyn2Section(TWStreamer& S, const TLyn2Project& aProject)
{
    const int32_t v = aProject.SectionVersion;
    // From section version 3 on, the Layout member has no effect. Version 2 with Layout 1 leaves
    // out the edit mode, the system names and both later "retired" strings; version 4 with Layout
    // 1 still writes them all.
    const int32_t layout = v <= 2 ? aProject.Layout : 3;
    S.WriteBegin(v);
    if (v == 1) S.WriteString(QStringLiteral("retired"));
    if (v <= 2) S.WriteInt(aProject.Layout);
    S.WriteType(aProject.Unit);
    if (layout >= 3) S.WriteType(aProject.EditMode);
    S.WriteInt(int32_t(aProject.Systems.size()));
    S.WriteInt(0);
    WriteLyn2ItemType(S, 0);
    S.WriteBegin(1);
    for (const QString& t : {aProject.Title, aProject.Company, aProject.Author, aProject.Date, aProject.Memo})
        S.WriteString(t);
    S.WriteEnd();
    if (layout >= 2) S.WriteString(QStringLiteral("retired"));
    for (const TLyn2System& sys : aProject.Systems) {
        // Every system is led by a 1, while the title item before and the venue item after are led
        // by a 0.
        S.WriteInt(1);
        WriteLyn2System(S, sys, aProject.WithGraph);
        if (layout >= 2) S.WriteString(sys.Name);
    }
    S.WriteInt(0);
    WriteLyn2ItemType(S, 2);
    S.WriteBegin(aProject.VenueVersion);
    WriteLyn2RetiredBlock(S);
    S.WriteInt(int32_t(aProject.Planes.size()));
    for (const TLyn2Plane& p : aProject.Planes) WriteLyn2Plane(S, p);
    if (aProject.VenueVersion >= 2) WriteContourParamExRec(aProject.ContourParamEx, S);
    S.WriteEnd();
    if (layout >= 2) S.WriteString(QStringLiteral("retired"));
    // Versions 5 to 9 write the same fields as 4; only the number in the block's start differs.
    if (v >= 4) {
        S.WriteZahl(aProject.T0);
        S.WriteZahl(aProject.Hr);
        S.WriteBoolean(aProject.Ignore);
    }
    S.WriteEnd();
}
