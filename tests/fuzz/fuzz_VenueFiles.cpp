// Fuzz target of the venue geometry files: the first byte picks the reader
// (ASCII STL, binary STL, Collada; INI planes, mesh text, EASE into a
// venue; 'D' the DXF readers; 'R' a file opened into a venue with its
// triangles recombined, the second byte picking STL 'S', DXF 'D' or
// anything else Collada), the rest is the file. Counts and sizes
// are bounded before anything is allocated; external Collada references
// stay inside the process's folder.

#include "FuzzUtils.h"
#include "KP_Venue.h"
#include "KP_Venue_Filer.h"
#include "KP_Venue_Filer_DXF.h"
#include "KP_Venue_Filer_Collada.h"
#include "KP_Venue_Filer_STL.h"
#include "KP_Venue_Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    if (data[0] == 'D') {
        const QString path = fuzz::File(QStringLiteral("f.dxf"), bytes);
        TKPVenue venue;
        fuzz::Read([&] { ReadDXFFile(path, venue); });
        TTriangles faces(1000);
        fuzz::Read([&] { ReadDXFTriangles(path, faces); });
        return 0;
    }
    if (data[0] == 'R') {
        if (size < 2) return 0;
        const char* ext = data[1] == 'S' ? "f.stl" : data[1] == 'D' ? "f.dxf" : "f.dae";
        const QString path = fuzz::File(QString::fromLatin1(ext), fuzz::Bytes(data + 2, size - 2));
        // the question whether to open what could be read is answered yes
        struct TYes : TKPVenueFileMessages
        {
            void Tell_Error(const QString&) override {}
            void Tell_Notice(const QString&) override {}
            void Tell_Warning(const QString&) override {}
            bool Ask_YesNo(const QString&) override { return true; }
        } yes;
        TKPVenue venue;
        fuzz::Read([&] { venue.Import_OpenFile(true, false, path, &yes); });
        return 0;
    }
    TTriangles mesh(1000);
    TKPVenue venue;
    fuzz::Read([&] {
        switch (data[0] % 8) {
        case 0: STL_ReadAscii(fuzz::File(QStringLiteral("f.stl"), bytes), mesh); break;
        case 1: STL_ReadBinary(fuzz::File(QStringLiteral("f.stl"), bytes), mesh); break;
        case 4: ImportPlanesIni(fuzz::File(QStringLiteral("f.txt"), bytes), venue); break;
        case 5: ImportMeshText(fuzz::File(QStringLiteral("f.mesh"), bytes), venue); break;
        case 6: ImportEaseFile(fuzz::File(QStringLiteral("f.xfc"), bytes), venue); break;
        default: Load_ColladaTriangles(fuzz::File(QStringLiteral("f.dae"), bytes), mesh); break;
        }
    });
    for (int32_t i = 0; i < venue.Get_VenueItems().Count(); ++i) {
        T3VectorVector v;
        venue.Get_VenueItems().Get(i)->Get_Vertices(v);
    }
    // Read back what was added, as the import does.
    mesh.SortByGroup();
    for (int32_t i = 0; i < mesh.Get_NumTriangles(); ++i) {
        TTriRec t;
        int32_t g = 0, idx = 0;
        QString tag;
        mesh.Get_TriCoord(i, t, g, idx, tag);
    }
    return 0;
}
