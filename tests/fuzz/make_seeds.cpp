// Writes the seed inputs of the fuzz targets into <folder>/<target>/, each
// file named by the SHA-1 of its bytes: small inputs made by the project's
// own writers, and data files of data/ and tests/data cut to a small size.
// Run by hand when a format changes: fuzz_seeds tests/fuzz/corpus

#include "../KTLib/Graph/CurveTestGraph.h"
#include "../Venue/LegacyVenueBlocks.h"
#include "FuzzStream.h"
#include "HW_Filer.h"
#include "KP_DrawGL.h"
#include "KP_Groups.h"
#include "KP_Main.h"
#include "KP_SpeakerPos.h"
#include "Platform/FileSystem.h"
#include "KP_Database.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_Base.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_SingleSpeaker.h"
#include "KP_System_WedgeCluster.h"
#include "KP_Systems_AltBase.h"
#include "KP_Prototype_Items.h"
#include "KP_System_LynArray_Horiz.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_System_WxmArray.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_System_CombiArray.h"
#include "KP_System_KdArray.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_KdArray.h"
#include "KP_System_CardioSubs.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Filer.h"
#include "KP_NFB_Obj.h"
#include "KP_SimBaseItem.h"
#include "KP_Venue.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_VenueItemWall.h"
#include "KP_Venue_Filer.h"
#include "Platform/codecs/BmpImage.h"
#include "Platform/codecs/ZipArchive.h"
#include "XG_Annot_Item.h"
#include "XG_Filer.h"
#include "XG_GraphItems_Clipboard.h"
#include "XG_Curves_Clip_Copy.h"
#include "XG_Graph_Contour.h"
#include "XG_CurveDataGraph.h"
#include "XG_Graph_Curves.h"
#include "XG_GraphStyles_Text.h"
#include "XG_Marker_Items.h"
#include "XG_GraphStyles.h"
#include "LynSoft2Blocks.h"
#include "KP_SpeakerClipboard.h"
#include "KP_Views.h"
#include "WI_ProjectEnvelope.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

// Folder that receives the corpus. main sets it once from the command line before the first seed
// function runs, and Seed is its only reader, so nothing may be seeded before that assignment.
QString gRoot;

// Stores one input of a fuzz target. The name is the SHA-1 of the bytes, so equal bytes seeded
// twice for one target share a file and a second run rewrites it in place. When a format changes,
// the new bytes get a new name and the old file stays in the folder until someone deletes it.
void Seed(const char* target, const QByteArray& bytes)
{
    const QString dir = gRoot + QLatin1Char('/') + QLatin1String(target);
    // mkpath also creates missing parents and succeeds when the folder is already there. Its
    // result is not tested here, since a folder that could not be made shows up in the open just
    // below.
    QDir().mkpath(dir);
    const QString name = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    QFile f(dir + QLatin1Char('/') + name);
    // A file that does not open or takes fewer bytes than given ends the whole run with status 1.
    // Seeds written up to then remain on disk.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

// Reads a data file of the source tree. SP_SOURCE_DIR is a string literal joined to the slash at
// compile time, so the program has to be built with that macro set. An unreadable file ends the
// run, so callers use the result without a test of their own.
QByteArray SourceFile(const char* relPath)
{
    QFile f(QStringLiteral(SP_SOURCE_DIR "/") + QLatin1String(relPath));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    return f.readAll();
}

/// The text up to (not including) the n-th line that starts with the marker.
QByteArray CutBefore(const QByteArray& text, const QByteArray& marker, int n)
{
    // The search text starts with a line feed, so a marker on the very first line of the text is
    // not counted. With "[A]\nx\n[B]\ny\n[C]\n", marker "[" and n = 2, the hits are [B] at offset
    // 5 and [C] at offset 11, and the result is the first 12 bytes, up to and with the line end
    // before [C].
    qsizetype pos = 0;
    for (int seen = 0;; ++seen) {
        pos = text.indexOf("\n" + marker, pos);
        // Fewer than n hits give the whole text back, as does an n below 1, which the count can
        // never equal.
        if (pos < 0) return text;
        if (seen + 1 == n) return text.left(pos + 1);
        // Steps past the line feed just found; without it the next search would return the same
        // hit again.
        ++pos;
    }
}

/// What a writer puts into a memory streamer.
QByteArray Written(const std::function<void(TWStreamer&)>& write)
{
    // One memory streamer is first written and then read. Its size is taken after the writer has
    // returned, so the array covers all that was written, and the writer may capture locals by
    // reference because it is run here and not kept.
    auto S = TWStreamer::Create_Memory();
    write(*S);
    S->Reset();
    QByteArray b(static_cast<qsizetype>(S->Size()), '\0');
    S->Get_Stream().ReadBuffer(b.data(), b.size());
    return b;
}

/// The same with a lead byte.
QByteArray Written(char lead, const std::function<void(TWStreamer&)>& write) { return lead + Written(write); }

/// A new project of the shipped catalogue; the program ends when the
/// catalogue does not load.
void NewCatalogueProject(TKPMain& doc)
{
    // The override is in force just for the loading of the catalogue and is replaced before
    // NewProject runs. Code added between the two calls would still see the source tree as the
    // program folder.
    SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
    if (!doc.Setup_Database()) {
        std::fprintf(stderr, "cannot load the catalogue\n");
        std::exit(1);
    }
    SetProgramFilePathOverride(QString());
    doc.NewProject();
}

/// A single speaker (P12) and a line array (LynK12) added to the project;
/// the program ends when the catalogue lacks one.
void AddSpeakerAndArray(TKPMain& doc, TKPSystemBase*& speaker, TKPSystemBase*& array)
{
    // Both systems are requested before the one check, and both pointers are non-null on return.
    // The callers rely on this and use them without a test.
    speaker = doc.Add_System(doc.Get_Database().Get_ProtoType(QStringLiteral("P12")));
    array = doc.Add_System(doc.Get_Database().Get_ProtoType(QStringLiteral("LynK12")));
    if (speaker == nullptr || array == nullptr) {
        std::fprintf(stderr, "no P12 or LynK12 in the catalogue\n");
        std::exit(1);
    }
}

// Makes a small picture whose pixels follow from their place alone, so each run yields the same
// colours. qRgb keeps the low 8 bits of a part: in the picture 9 pixels wide, x = 7 gives 280,
// which is stored as a red of 24.
QImage Picture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(40 * x, 90 * y, 200));
    return img;
}

// Returns the picture as the bytes of an image file. The format is the name by which Qt picks its
// image writer, and the buffer writes straight into b, so the array is complete once save returns.
QByteArray Encoded(const QImage& img, const char* format)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return b;
}

// Reads back a file that a writer has just made. Other than SourceFile it does not end the
// program: a file that cannot be opened comes back as an empty array.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Seeds three targets: BmpImage gets BMP files only, Picture the same small picture in three
// encodings, and VenuePicture the project's own picture blocks with a lead byte.
void Pictures()
{
    // The sizes are small and odd on purpose of row padding: BMP fills rows up to 4 bytes, so at 8
    // bits a row of 5 pixels takes 5 + 3 bytes, and at 1 bit a row of 9 pixels takes 2 + 2.
    const QImage rgb = Picture(3, 2);
    for (const QImage& img : {rgb, Picture(5, 4).convertToFormat(QImage::Format_Indexed8),
                              Picture(9, 3).convertToFormat(QImage::Format_Mono),
                              Picture(2, 2).convertToFormat(QImage::Format_ARGB32)})
        Seed("BmpImage", SaveBmpImage(img));
    Seed("BmpImage", SourceFile("tests/data/Platform/imagemagick_rle8.bmp"));
    // 4-bit run-length: a run, an absolute run, a delta, the end escapes
    QByteArray rle4("BM\0\0\0\0\0\0\0\0\x46\0\0\0", 14);
    const unsigned char info[] = {40, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 1, 0, 4, 0, 2, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                                  0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0};
    const unsigned char code[] = {5, 0x10, 0, 0, 0, 3, 0x10, 0x10, 0, 2, 1, 1, 2, 0x11, 0, 1};
    // Both tables contain zero bytes, so they are appended with their explicit sizes; taken as C
    // strings they would end at the first zero. The order of file head, info and code is the order
    // in the file.
    rle4 += QByteArray(reinterpret_cast<const char*>(info), sizeof(info));
    rle4 += QByteArray(reinterpret_cast<const char*>(code), sizeof(code));
    Seed("BmpImage", rle4);

    Seed("Picture", SaveBmpImage(rgb));
    Seed("Picture", Encoded(rgb, "PNG"));
    Seed("Picture", Encoded(rgb, "JPG"));

    TKPVenuePicCtrlRec rec;
    rec.PicSize = 512;
    rec.Alpha = 0.5;
    // Lead byte 0 goes with a picture stored in the block, lead byte 1 with a null picture
    // pointer, where the file name is all there is of the picture.
    Seed("VenuePicture", Written(0, [&](TWStreamer& S) { WriteVenuePicture(rec, &rgb, QStringLiteral("hall.png"), S); }));
    Seed("VenuePicture", Written(1, [&](TWStreamer& S) { WriteVenuePicture(rec, nullptr, QStringLiteral("x.bmp"), S); }));
    // a small block that inflates to a picture of 3 MB
    QImage black(1024, 1024, QImage::Format_RGB32);
    // A QImage made from a size has undefined pixels. Filling it gives the one even colour that
    // packs into a small block, and it keeps the bytes, and with them the file name, the same from
    // run to run.
    black.fill(Qt::black);
    Seed("VenuePicture", Written(0, [&](TWStreamer& S) { WriteVenuePicture(rec, &black, QString(), S); }));
}

// Writes one default or near-default record of each kind for the Records target, then one block of
// a plain item for SimBaseItem.
void Records()
{
    // The place in this list becomes the lead byte of the seed: the first writer gets 0, the
    // contour levels 3, the cluster flags 15. Inserting or moving an entry therefore renumbers
    // those after it, and new writers belong at the end unless the reading side is renumbered too.
    const std::vector<std::function<void(TWStreamer&)>> writers = {
        [](TWStreamer& S) { WriteAirAbsRec(TKPAirAbsRec{}, S); },
        [](TWStreamer& S) { WriteContourParamExRec(TKPContourParamExRec{}, S); },
        [](TWStreamer& S) { WriteContourParamRec(TKPContourParamRec{}, S); },
        [](TWStreamer& S) {
            // N is set by hand and has to agree with the two lists: two levels with one colour
            // each.
            TContourLevelsRec r{};
            r.N = 2;
            r.Ls = {60, 70};
            r.Cs = {0xFF, 0xFF00};
            WriteContourLevelsRec(r, S);
        },
        [](TWStreamer& S) { WriteContourRangeRec(TGraphRangeRec{}, S); },
        [](TWStreamer& S) { WriteElectronicsRec(TKPElectronicsRec{}, S); },
        [](TWStreamer& S) { WriteHorizSubRec(TKPHorizSubRec{}, S); },
        [](TWStreamer& S) { WritePosRec(TKPPosRec{}, S); },
        [](TWStreamer& S) { WriteExportSpeakerRec(TKPExportSpeakerRec{}, S); },
        [](TWStreamer& S) { WriteDataScaleRec(TKPDataScaleRec{}, S); },
        [](TWStreamer& S) { WriteQuadParamsRec(TKPVenueQuadParamsRec{}, S); },
        [](TWStreamer& S) { WriteWallParamsRec(TKPVenueWallParamsRec{}, S); },
        [](TWStreamer& S) { WriteSphereParamsRec(TKPVenueSphereParamsRec{}, S); },
        [](TWStreamer& S) { WriteDrawViewRec(TKPDrawViewRec{}, S); },
        [](TWStreamer& S) { WriteShowSet(TKPShowSet{kps_LaserBeams}, S); },
        [](TWStreamer& S) { WriteQRTClusterFlags(TQRTClusterHangSet{qrth_Main}, S); },
    };
    for (size_t i = 0; i < writers.size(); ++i) Seed("Records", Written(char(i), writers[i]));

    // A local class that adds nothing but the constructor with its item type, so the block written
    // below holds what the base class alone stores.
    class TItem : public TKPSimBaseItem
    {
    public:
        TItem() : TKPSimBaseItem(it_Venue) {}
    } item;
    item.Set_NameStr(QStringLiteral("Wall"));
    Seed("SimBaseItem", Written(0, [&](TWStreamer& S) { item.StreamWriter(S, false); }));
}

// Covers graphs at three depths: whole graph files, single blocks of curves, axes and styles, and
// the streams of the curve and colour-map graph classes.
void Graphs()
{
    TCurveTestGraph g;
    g.AddCurve(g.Left(), {{20, 1}, {200, 4}, {2000, 2}}, QStringLiteral("left"));
    g.AddCurve(g.Right(), {{50, 0.5}, {500, 0.25}}, QStringLiteral("right"));
    g.Set_InfoStr(QStringLiteral("hall"));
    TCurveTestGraph map(gt_Contour);
    map.AddCurve(map.Left(), {{1, 1}, {2, 2}}, QStringLiteral("map"));
    for (TCurveTestGraph* graph : {&g, &map}) {
        // Both graphs go through the same temporary file. Each is read back and seeded before the
        // next turn writes over it.
        const QString path = fuzz::Folder().filePath(QStringLiteral("seed.grf"));
        WriteGraphFile(*graph, path);
        Seed("GraphFile", FileBytes(path));
    }

    // Points to the curve added first to the left side. It is used while g is alive and is not
    // deleted here.
    TCurveDataGraph* c = g.Left().Get_Curve(0);
    // The low digit of the lead byte names the kind of block, 0 to 5. The blocks written from
    // curves and their holders carry 0x40 on top (0x40, 0x41, 0x43), while the x axis, the layout
    // and the picture style go without it.
    Seed("CurveBlocks", Written(0x40, [&](TWStreamer& S) { c->StreamWriter(S); }));
    Seed("CurveBlocks", Written(0x41, [&](TWStreamer& S) { g.Left().StreamWriter(S); }));
    Seed("CurveBlocks", Written(0x02, [&](TWStreamer& S) { g.Get_XAxis()->StreamWriter(S); }));
    Seed("CurveBlocks", Written(0x43, [&](TWStreamer& S) {
        // Both calls write to one streamer, so the seed holds the two parts back to back. The
        // order is part of the layout and the reader meets the curve data last.
        g.ZLR->StreamWriter(S);
        g.ZLR->StreamWriter_CurveData(S);
    }));
    Seed("CurveBlocks", Written(0x04, [&](TWStreamer& S) { g.Get_LayoutStyle().StreamWriter(S); }));
    // a layout style with a PNG and a BMP icon, and the picture style
    TGraphStyle_Layout icons;
    // Init_Base runs before the icon fields are filled, so the values set below are the ones that
    // stand when the style is written.
    icons.Init_Base();
    icons.FUserIcons.Show = true;
    // The format value and the bytes of an icon must describe the same encoding: uif_Png beside
    // PNG bytes here, uif_Bmp beside BMP bytes for the second icon.
    icons.FUserIcons.IconFormat1 = uif_Png;
    icons.FUserIcons.Stream1->LoadFromBytes(Encoded(Picture(6, 4), "PNG"));
    icons.FUserIcons.Name1 = QStringLiteral("logo.png");
    icons.FUserIcons.IconFormat2 = uif_Bmp;
    icons.FUserIcons.Stream2->LoadFromBytes(Encoded(Picture(3, 5), "BMP"));
    icons.FUserIcons.Name2 = QStringLiteral("mark.bmp");
    Seed("CurveBlocks", Written(0x04, [&](TWStreamer& S) { icons.StreamWriter(S); }));
    TGraphStyle_Picture picture;
    picture.Init_Base();
    Seed("CurveBlocks", Written(0x05, [&](TWStreamer& S) { picture.StreamWriter(S); }));

    // a curve graph with a vector curve on the left and a real one on the right
    TWGraph_Curves cg;
    // The ordinate type is chosen before any curve is added, so the curves join a graph that
    // already has its final type.
    cg.Set_zLBodeType(btLevelPhase);
    TCurveDataGraph* l = cg.AddLeftCurve(3, true, QStringLiteral("main"), false);
    // The number given to AddLeftCurve matches the three points added here. The values are 0.05,
    // 0.005 and 0.0005 with a second part of -0.5; the real curve on the right passes 0 for that
    // part.
    for (double f : {20.0, 200.0, 2000.0}) l->Point_Add(f, 1 / f, -0.5);
    TCurveDataGraph* r = cg.AddRightCurve(2, false, QStringLiteral("sub"), false);
    r->Point_Add(50, 2, 0);
    r->Point_Add(100, 3, 0);
    // Lead byte 0 is the whole curve graph, 1 only its properties, and 2, further down, the whole
    // colour-map graph.
    Seed("XG_Graph_Curves", Written(0x00, [&](TWStreamer& S) { cg.StreamWriter(S); }));
    Seed("XG_Graph_Curves", Written(0x01, [&](TWStreamer& S) { cg.StreamWriter_GraphProperties(S); }));
    // a colour-map graph of three rows with a user block and a marker
    TWGraph_Contour kg;
    // Asks for three curves of four points, and the loop below fills exactly that many. Change the
    // two numbers together with the loop bound and the list of x values.
    TCurveDataListGraph* rows = kg.CreateCurves(4, 3, TDataPropRec{}, false);
    for (int32_t k = 0; k < 3; ++k) {
        TCurveDataGraph* row = rows->Get_Curve(k);
        // The rows get the y values -45, 0 and 45. The value is set before CopyYAxisToParam is
        // called, so the copy works on the new one.
        row->Set_yAxisOrgValue(-45.0 + 45 * k);
        row->CopyYAxisToParam();
        // The row number enters the value, so no two rows are equal: at x = 2 the rows hold 1/2,
        // 1/3 and 1/4.
        for (double x : {1.0, 2.0, 4.0, 8.0}) row->Point_Add(x, 1 / (x + k), 0);
    }
    // The check comes after all rows have their points and y values, and before the graph is
    // written.
    rows->Check_Curves();
    kg.Alloc_UserParam(QStringLiteral("host"), 4);
    kg.Add_Marker(mt_LevelLegend, {-10, 0}, nullptr);
    Seed("XG_Graph_Curves", Written(0x02, [&](TWStreamer& S) { kg.StreamWriter(S); }));
}

// Cuts shipped speaker data down to small inputs and builds one small NFB file by hand, as there
// is nothing to cut it from here.
void SpeakerData()
{
    // one balloon of each kind, with the file heads
    QByteArray sdn = SourceFile("data/Speakers/Balloon/C6_1.sdn");
    qsizetype second = 0;
    for (int line = 0; line < 3 + 1 + 36 && second >= 0; ++line) second = sdn.indexOf('\n', second) + 1;
    Seed("BallonData", sdn.left(second));
    // Ends before the second line that starts with the marker, so the file head and the first such
    // block remain.
    Seed("BallonData", CutBefore(SourceFile("tests/data/Speakers/TestBox12.xhn"), "Frequency,", 2));
    Seed("DirData", SourceFile("data/Speakers/Directivity/K210_14.txt"));
    Seed("DirData", SourceFile("data/Speakers/Directivity/CS221_cardioid.txt"));
    Seed("CaseData", SourceFile("data/Speakers/Case/NJ18.xed"));
    Seed("CaseData", SourceFile("data/Speakers/Case/KDS.xfc"));

    // a side triangle and two lids at two frequencies
    TNFBObj nfb;
    // The parts have to agree with each other: two frequencies here, nine nodes numbered 0 to 8,
    // and three shapes whose last three numbers are node indices. The first shape uses nodes 0 to
    // 2, the lids nodes 3 to 5 at z = 0.2 and 6 to 8 at z = -0.2.
    nfb.FAbsc->FValues = {100, 1000};
    nfb.FNodes->FCoords = {{0, 0, 0}, {0, 0.1, 0}, {0, 0, 0.1}, {0, 0, 0.2}, {0.1, 0, 0.2},
                           {0, 0.1, 0.2}, {0, 0, -0.2}, {0, 0.1, -0.2}, {0.1, 0, -0.2}};
    nfb.FShapes->FNodeIndices = {{0, 0, 1, 2}, {0, 3, 4, 5}, {0, 6, 7, 8}};
    for (TNFBOrdi* o : {nfb.FOrdiPot.get(), nfb.FOrdiFlow.get()}) {
        // FValues is indexed by shape and then by frequency, so it must hold FNumShapes lists of
        // FNumAbsc numbers: three lists of two.
        o->FNumAbsc = 2;
        o->FNumShapes = 3;
        o->FValues.assign(3, TComplexVector(2, Complex{1, 0.5}));
    }
    // Set for the flow values alone; the other set keeps the type it was constructed with.
    nfb.FOrdiFlow->FType = nfbo_Velocity;
    const QString path = fuzz::Folder().filePath(QStringLiteral("seed.nfb"));
    auto S = TWStreamer::Create_SaveFile(path);
    // The file head is written by hand: the file version, an outer block with the program version,
    // and an inner block with a text before the data. The two WriteEnd calls below close the inner
    // block first, and each WriteBegin needs its own.
    S->WritePrincipalFileVersion();
    S->WriteBegin(1);
    S->WritePrgVersion(QString::fromLatin1(NFBFileVersionStr));
    S->WriteBegin(1);
    S->WriteString(QStringLiteral("fuzz seed"));
    nfb.StreamWriter(*S);
    S->WriteEnd();
    S->WriteEnd();
    // The file is closed before it is read back, so that nothing is still waiting in the streamer
    // when FileBytes opens it.
    S->CloseFile();
    Seed("NFBData", FileBytes(path));
}

void TextFiles()
{
    // The three INI texts differ in what they try: plain LF lines with a comment, CRLF lines with
    // a quoted value and with names that differ only in case ([A] and [a], k and K), and broken
    // lines such as an empty section name, a missing key and an unclosed bracket.
    Seed("IniFile", "; settings\n[Program]\nInitialDir=/home/x\nChildsMaximized=1\n\n[Desktop]\nAutoUpdating = 0\n");
    Seed("IniFile", "[A]\r\nx=1\r\n; note\r\ny = \"quoted\"\r\n\r\n[B]\r\nk=1\r\nK=2\r\n[a]\r\nx=3\r\n");
    Seed("IniFile", "[Graphs]\nNewCurveName=Curve %d\nSelectedWidth=$1F\nfloat=2.5e3\n[]\n=x\n[Open\n");
    // sections of the setups file, cut after the first few
    Seed("Setups", CutBefore(SourceFile("data/Setups.txt"), "[", 6));
    Seed("Setups", "[INFO]\nversion=2.1\nfreq=63 125 250 500 1000 2000 4000 8000\n[Main_1]\nsetnumber=3\n"
                   "FrequRange=60,18000\nConfigName=Flown\n[Top2]\nFrequRange=x\n");

    const char* units[][2] = {{"\x06", "3,5kHz"}, {"\x02", "12 mm"}, {"\x86", "2.2k"}, {"\x13", "-45.5"},
                              {"\x0C", "94 dB"},  {"\x00", "1e-3"},  {"\x05", "1,000"}, {"\x26", "20 C"}};
    // The length 1 is needed for the entry "\x00": as a C string it is empty, and only the
    // explicit length takes its zero byte as the lead byte. The result there is a zero byte
    // followed by "1e-3".
    for (const auto& u : units) Seed("UnitValue", QByteArray(u[0], 1) + u[1]);

    // the database as a string and as one file of the database folder
    const QByteArray wxm = SourceFile("data/KP_Lsp/10_WxmArrays.xml");
    // Lead byte 1 takes the file of the database folder as it is. Lead byte 0, below, takes a
    // complete document, so the same file text is set between the tags of a Database root element.
    Seed("ReadXML", '\x01' + wxm);
    Seed("ReadXML", '\x01' + SourceFile("data/KP_Lsp/08_LynClusters.xml"));
    Seed("ReadXML", '\x00' + QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Database Version=\"500\">\n") +
                        wxm + "</Database>\n");
}

} // namespace

// Seeds the clipboard images of graph items and of curves. The first kind has no lead byte, the
// second has one.
void GraphItems()
{
    TGraphMarkerLine line(nullptr);
    TGraphMarkerLevelLegend level(nullptr);
    TGraphAnnot annot(nullptr, QStringLiteral("Note"));
    TGraphStyle_Annot style(QStringLiteral("A"));
    TGraphStyle_Layout layout(QStringLiteral("L"));
    layout.Init_Base();
    // The lists are given addresses of objects that live on this function's stack, so the lists
    // must not outlast or delete them.
    TGraphItemsClipboardList markers(nullptr);
    markers.Add(&line);
    markers.Add(&level);
    Seed("XG_GraphItems_Clipboard", markers.WriteImage());
    TGraphItemsClipboardList texts(nullptr);
    texts.Add(&annot);
    texts.Add(&style);
    Seed("XG_GraphItems_Clipboard", texts.WriteImage());
    TGraphItemsClipboardList styles(nullptr);
    styles.Add(&layout);
    Seed("XG_GraphItems_Clipboard", styles.WriteImage());
    // Takes the stack objects out of the lists before the lists are destroyed. A list added above
    // needs its own Clear here.
    markers.Clear();
    texts.Clear();
    styles.Clear();

    // curve images: two curves of the left ordinate, a cut of both ordinates
    TWGraph_Curves cg;
    TCurveDataGraph* a = cg.AddLeftCurve(3, false, QStringLiteral("left"), false);
    TCurveDataGraph* b = cg.AddRightCurve(2, false, QStringLiteral("right"), false);
    for (double x : {10.0, 100.0, 1000.0}) a->Point_Add(x, x / 10, 0);
    for (double x : {10.0, 100.0}) b->Point_Add(x, -x, 0);
    // Both curves are checked after their points are complete and before they are copied below.
    a->Check_Curve(), b->Check_Curve();
    for (bool both : {false, true}) {
        // A fresh copy object serves each turn, so the first curve is not carried into the second
        // image. The calls depend on their order: set up, add curves, build the stream, then fetch
        // the image.
        TClipCurvesCopy copy;
        copy.Setup_CopyOperation(&cg, both);
        copy.Add_ExternalCurve(a);
        if (both) copy.Add_ExternalCurve(b);
        copy.CDsToCurveStream(cg);
        // Lead byte 1 marks the image of the left curve alone, 2 the one that also holds the right
        // curve.
        Seed("XG_Curves_Clip", QByteArray(1, char(both ? 2 : 1)) + copy.Get_Image());
    }
}

// Lead bytes 0 to 3 stand for the four kinds of venue item, 4 for the corner list of the polygon
// and 5 for the contours of the quad.
void VenueItems()
{
    TKPVenueItemQuad quad(T3Vector{0, 0, 0}, kpa_Seated, 1, QStringLiteral("Q"));
    // The mesh is set up before the quad is written with its second argument true, and the last
    // seed of this function writes the contours of the same quad.
    quad.Setup_ContourMesh(8);
    Seed("VenueItems", Written(0, [&](TWStreamer& S) { quad.StreamWriter(S, true); }));
    // The fourth corner lies at z = 1 while the other three lie at 0, so the four points are not
    // in one plane.
    TKPVenueItemPoly poly(T3VectorVector{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 1}}, kpa_Standing, 2,
                          QStringLiteral("P"), false);
    Seed("VenueItems", Written(1, [&](TWStreamer& S) { poly.StreamWriter(S, false); }));
    TKPVenueItemWall wall(T3Vector{1, 2, 0}, kpa_Surface, 0, QStringLiteral("W"));
    Seed("VenueItems", Written(2, [&](TWStreamer& S) { wall.StreamWriter(S, false); }));
    TKPVenueItemSphere sphere(T3Vector{0, 0, 5}, kpa_Surface, 0, QStringLiteral("S"));
    Seed("VenueItems", Written(3, [&](TWStreamer& S) { sphere.StreamWriter(S, false); }));
    Seed("VenueItems", Written(4, [&](TWStreamer& S) { poly.Get_OrgVertices().StreamWriter(S); }));
    Seed("VenueItems", Written(5, [&](TWStreamer& S) { quad.Get_VenueContours().StreamWriter(S, true); }));
}

void VenueBlock()
{
    TKPVenue venue;
    // The venue is written once while still empty and again after the items and two groups are
    // added, so the order of these steps decides what the two seeds hold.
    Seed("Venue", Written([&](TWStreamer& S) { venue.StreamWriter(S, false); }));
    venue.Add_NewVenueItem_Quad(nullptr, 1, true);
    venue.Add_NewVenueItem_Poly(nullptr, 1, true);
    venue.Add_NewVenueItem_Wall(nullptr, 2, true);
    venue.Add_NewVenueItem_Sphere(nullptr, 2, true);
    venue.Add_NewVenueItem_Group();
    venue.Add_NewVenueItem_Group();
    Seed("Venue", Written([&](TWStreamer& S) { venue.StreamWriter(S, false); }));
}

// The systems' blocks: the first byte picks the reader as fuzz_Systems
// does.
void SystemBlocks()
{
    // Puts the reader's number before the block. The numbers 0 to 18 do not follow the order of
    // the code, so look through the whole function before giving a new block a number.
    const auto seed = [](char reader, const QByteArray& bytes) { Seed("Systems", reader + bytes); };
    TLynClassicMechRec classic;
    // The record is initialised first and one field is changed afterwards; the other way round the
    // change could be lost.
    InitLynClassicMechRec(classic);
    classic.WindSpeedType = hwws_120;
    seed(0, Written([&](TWStreamer& S) { WriteLynClassicMechRec(classic, S); }));
    TLynQRTMechRec qrt;
    InitLynQRTMechRec(qrt, false);
    seed(1, Written([&](TWStreamer& S) { WriteLynQRTMechRec(qrt, S); }));
    // Written value by value instead of by a class, so the order of the calls is the layout. The
    // first WriteEnd closes the block begun with 10, the second the one begun with 1.
    seed(2, Written([](TWStreamer& S) {
        S.WriteBegin(1);
        S.WriteInt(1);
        S.WriteBegin(10);
        S.WriteInt(0);
        S.WriteString(QStringLiteral("A"));
        S.WriteEnd();
        S.WriteEnd();
    }));
    TKPGroupSpeakersList zones;
    zones.AddNew(grp_Speakers);
    zones.AddNew(grp_Speakers);
    seed(3, Written([&](TWStreamer& S) { zones.StreamWriter(S); }));
    TKPSystemBase system(kps_SingleSpeaker, nullptr);
    // The zone is named by the ID of a group that exists in the list above, so the system's block
    // refers to a real group ID.
    TELIDObj zone(zones.Get_Group(0)->Get_ID(), 0);
    system.Set_GroupID(&zone, false);
    seed(4, Written([&](TWStreamer& S) { system.StreamWriter(S, false); }));
    seed(5, Written([](TWStreamer& S) {
        S.WriteBegin(11);
        S.WriteCardinal(0);
        S.WriteString(QStringLiteral("Cabinet"));
        S.WriteInt(0);
        S.WriteInt(2);
        S.WriteBoolean(false);
        S.WriteCardinal(0);
        S.WriteEnd();
    }));
    // a classic line array of the catalogue's K12 product, three cabinets
    TKPDataBase db;
    // The catalogue is declared before the systems that are built from its products. Locals are
    // destroyed in reverse order, so the products are still there when those systems go.
    db.ReadFromXML(QString::fromUtf8(SourceFile("data/KP_Lsp.xml")));
    // dynamic_cast turns both a null pointer and a product of another class into null, so one
    // check covers a missing and a changed catalogue entry. The lookups below work the same way.
    auto* k12 = dynamic_cast<TKPProtoLynArray*>(db.Get_ProtoType(QStringLiteral("LynK12")));
    if (k12 == nullptr) {
        std::fprintf(stderr, "no LynK12 in the catalogue\n");
        std::exit(1);
    }
    TKPSystemLynArray_Classic array(k12);
    // The cabinets have to exist before one of them can be given an angle index.
    array.Increment_ArraySpeakers(kpa_Main, 3, -1);
    array.Get_ArraySpeaker(1)->Set_RigAngleIndex(2);
    seed(6, Written([&](TWStreamer& S) { array.StreamWriter(S, false); }));
    // single speakers (the second byte picks the product: 1 the coverage
    // unit, 4 the Wxm column) and a fan of three wedges
    for (char product : {1, 4}) {
        auto* sp = dynamic_cast<TKPProtoSpeaker*>(
            db.Get_ProtoType(product == 1 ? QStringLiteral("CV215") : QStringLiteral("Wxm2_16")));
        if (sp == nullptr) {
            std::fprintf(stderr, "no single speaker in the catalogue\n");
            std::exit(1);
        }
        TKPSystemSingleSpeaker speaker(sp);
        speaker.Set_Param(180, 1, QStringLiteral("Std"));
        // product is a char, so adding it puts a single byte before the block. The first seed of
        // this loop starts with the bytes 7 and 1, the second with 7 and 4.
        seed(7, product + Written([&](TWStreamer& S) { speaker.StreamWriter(S, false); }));
    }
    auto* wedge = dynamic_cast<TKPProtoSpeaker*>(db.Get_ProtoType(QStringLiteral("M12W")));
    if (wedge == nullptr) {
        std::fprintf(stderr, "no M12W in the catalogue\n");
        std::exit(1);
    }
    TKPSystemWedgeArray wedges(wedge);
    wedges.Set_Param(3, QString());
    seed(8, Written([&](TWStreamer& S) { wedges.StreamWriter(S, false); }));
    // a horizontal fan of the catalogue's K6 product, four cabinets 5 degrees apart
    auto* k6h = dynamic_cast<TKPProtoLynArray*>(db.Get_ProtoType(QStringLiteral("LynK6_Horiz")));
    if (k6h == nullptr) {
        std::fprintf(stderr, "no LynK6_Horiz in the catalogue\n");
        std::exit(1);
    }
    TKPSystemLynArray_Horiz fan(k6h);
    // The fan's current setup ID is handed back to it, so the call changes the count and the angle
    // and leaves the setup as it was.
    fan.Set_Param(4, 5, 0, fan.Get_SetupIDStr());
    seed(9, Written([&](TWStreamer& S) { fan.StreamWriter(S, false); }));
    // stored alternatives: the line array and the fan above, newest first
    TKPSystemsAltBase alts;
    // Uses the line array and the fan in the state built above, so changes to either of them also
    // change this seed.
    alts.Add_System(&array);
    alts.Add_System(&fan);
    seed(18, Written([&](TWStreamer& S) { alts.StreamWriter(S); }));
    // a flown column of four XQ18 subs steered in pairs, one reversed, and a
    // stacked horizontal row of them with a curved contour
    auto* subsFlown = dynamic_cast<TKPProtoLynArray*>(db.Get_ProtoType(QStringLiteral("LynK12_Subs_Flown")));
    auto* subsHoriz = dynamic_cast<TKPProtoLynArray*>(db.Get_ProtoType(QStringLiteral("LynK12_SubsHoriz")));
    if (subsFlown == nullptr || subsHoriz == nullptr) {
        std::fprintf(stderr, "no sub arrays in the catalogue\n");
        std::exit(1);
    }
    TKPSystemLynArraySubs_Classic column(subsFlown);
    // The number of speakers is set first, because a later call addresses speaker 2 of the column.
    column.Set_NumSpeakersPerRow(4);
    column.Set_SteeringGroupType(hwsg_By2);
    column.Set_SteeringAngle(20);
    column.Set_IndividualCardioSpeaker(2, inc_BA);
    seed(13, Written([&](TWStreamer& S) { column.StreamWriter(S, false); }));
    TKPSystemLynArraySubs_Horiz row(subsHoriz);
    row.Set_NumStacked(2);
    row.Set_IndividualCardioType(incc_AltColByColFR);
    seed(14, Written([&](TWStreamer& S) { row.StreamWriter(S, false); }));
    // a Wxm column array of the catalogue's product: a 24 above a 16
    auto* wxm = dynamic_cast<TKPProtoWxmArray*>(db.Get_ProtoType(QStringLiteral("WxmArray_Wxm1")));
    if (wxm == nullptr) {
        std::fprintf(stderr, "no WxmArray_Wxm1 in the catalogue\n");
        std::exit(1);
    }
    TKPSystemWxmArray wxmColumn(wxm);
    wxmColumn.Set_ConfigType(wxmc_1624sta);
    wxmColumn.Set_MountingType(kdm_Bottom);
    wxmColumn.Set_SetupIDStr(2, QStringLiteral("WXM_3"));
    seed(12, Written([&](TWStreamer& S) { wxmColumn.StreamWriter(S, false); }));
    // combinations (the second byte picks the product: 3 the stacked HP
    // combination with two subs, 5 the stacked VP one in its W arrangement)
    for (char product : {3, 5}) {
        auto* combiProto = dynamic_cast<TKPProtoCombiArray*>(
            db.Get_ProtoType(product == 3 ? QStringLiteral("Combi_HPG_Stacked") : QStringLiteral("Combi_VortaPlus_Stacked")));
        if (combiProto == nullptr) {
            std::fprintf(stderr, "no combination in the catalogue\n");
            std::exit(1);
        }
        TKPSystemCombiArray combi(combiProto, &db);
        // The index depends on the product: 5 for product 3 and 2 for product 5. Both choices are
        // made before Build_Combi, so the combination is built with them.
        combi.Set_ConfigTypeIndex(product == 3 ? 5 : 2);
        combi.Set_CardioType(coc_BA1);
        combi.Build_Combi();
        seed(10, product + Written([&](TWStreamer& S) { combi.StreamWriter(S, false); }));
    }
    // a Kd array of four cabinets, upside down
    auto* kdProto = dynamic_cast<TKPProtoKdArray*>(db.Get_ProtoType(QStringLiteral("KdArray_KD84")));
    if (kdProto == nullptr) {
        std::fprintf(stderr, "no KdArray_KD84 in the catalogue\n");
        std::exit(1);
    }
    TKPSystemKdArray kd(kdProto);
    // Build_Default comes first, so that the configuration and the mounting set after it are what
    // the block holds. The two cluster kinds below keep the same order.
    kd.Build_Default(QStringLiteral("Kd"), nullptr, nullptr);
    kd.Set_ConfigType(kdc_KD84L_2KD84_KD84L);
    kd.Set_MountingUpsideDown(true);
    seed(11, Written([&](TWStreamer& S) { kd.StreamWriter(S, false); }));
    // a cardioid group of three subs, and a QRT cluster hanging both side arrays
    auto* cardio = dynamic_cast<TKPProtoCardioSub*>(db.Get_ProtoType(QStringLiteral("CardioSub_S118")));
    auto* qrtCluster = dynamic_cast<TKPProtoLynCluster*>(db.Get_ProtoType(QStringLiteral("QRT_Cluster_Flown")));
    if (cardio == nullptr || qrtCluster == nullptr) {
        std::fprintf(stderr, "no cardioid sub or QRT cluster in the catalogue\n");
        std::exit(1);
    }
    TKPSystemCardioSub subs(cardio);
    subs.Set_Params(cst_Cardio3, QStringLiteral("Cardio"));
    seed(15, Written([&](TWStreamer& S) { subs.StreamWriter(S, false); }));
    TKPSystemLynCluster_QRT cluster(qrtCluster);
    cluster.Build_Default(QStringLiteral("QRT"), nullptr, nullptr);
    cluster.Set_ClusterHangSet({qrth_Main, qrth_Left, qrth_Right});
    seed(16, Written([&](TWStreamer& S) { cluster.StreamWriter(S, false); }));
    // QRT sub clusters (the second byte picks the product: 0 the flown one
    // with a turned column beside the front one, 1 the stacked one with a
    // turned column and two front ones steered in pairs)
    for (char product : {0, 1}) {
        auto* subsCluster = dynamic_cast<TKPProtoLynCluster*>(db.Get_ProtoType(
            product == 0 ? QStringLiteral("QRT_ClusterSubs_Flown") : QStringLiteral("QRT_ClusterSubs_Stacked")));
        if (subsCluster == nullptr) {
            std::fprintf(stderr, "no QRT sub cluster in the catalogue\n");
            std::exit(1);
        }
        // The cluster is made anew in each turn, so the second product starts without the steering
        // set for the first.
        TKPSystemLynClusterSubs_QRT qrtSubs(subsCluster);
        qrtSubs.Build_Default(QStringLiteral("QRT subs"), nullptr, nullptr);
        qrtSubs.Set_ClusterSubsType(product == 0 ? qrtsr_BAFR : qrtsr_BAFRFR);
        qrtSubs.Set_SteeringGroupType(hwsg_By2);
        qrtSubs.Set_SteeringAngle(10);
        seed(17, product + Written([&](TWStreamer& S) { qrtSubs.StreamWriter(S, false); }));
    }
}

// The venue geometry files: the first byte picks the reader. Small files
// of our own: tiles as ASCII STL (also in capitals with commas) and as
// binary STL, Collada documents with node transforms, a unit, an up axis,
// a library node and an external reference.
void VenueFiles()
{
    // Puts the reader's byte before the file text. Readers are picked by a number or by the letter
    // D; the letter R is followed by a second letter for the format, S, D or C.
    const auto seed = [](char reader, const QByteArray& bytes) { Seed("VenueFiles", reader + bytes); };
    // The first two triangles share the edge from (0,0,0) to (1,1,0) and together form a unit
    // square, so they can be recombined into one face. The third lies at z = 1, apart from them.
    const T3Vector tiles[3][3] = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                  {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}};
    QByteArray ascii = "solid tiles\n";
    // The head of a binary STL file is exactly 80 bytes: 12 characters and 68 blanks. It starts
    // with "solid" like an ASCII file, so the first word alone does not tell the two apart.
    QByteArray binary = QByteArray("solid binary").leftJustified(80, ' ');
    const uint32_t count = 3;
    // The count is copied as it lies in memory. STL wants the low byte first, so the seed is right
    // on a little-endian machine; the same holds for the floats below.
    binary.append(reinterpret_cast<const char*>(&count), 4);
    for (const auto& t : tiles) {
        ascii += "  facet normal 0 0 1\n    outer loop\n";
        // Twelve floats: the normal in 0 to 2, then the corners, with coordinate a of corner k at
        // 3 + 3k + a, for example 10 for y of the last corner. With the two bytes appended after
        // it a triangle takes 50 bytes, so the file has 84 + 3 * 50 = 234.
        float rec[12] = {0, 0, 1};
        for (int k = 0; k < 3; ++k) {
            ascii += "      vertex " + QByteArray::number(t[k].x) + ' ' + QByteArray::number(t[k].y) + ' ' +
                     QByteArray::number(t[k].z) + '\n';
            for (int a = 0; a < 3; ++a) rec[3 + 3 * k + a] = float(t[k].P[a]);
        }
        ascii += "    endloop\n  endfacet\n";
        binary.append(reinterpret_cast<const char*>(rec), sizeof rec);
        binary.append(2, '\0');
    }
    ascii += "endsolid tiles\n";
    seed(0, ascii);
    // Mixes blanks and commas between the coordinates and has one number with an exponent.
    seed(0, "solid c\nFACET NORMAL 0 0 1\nOUTER LOOP\nVERTEX 0 0 0\nVERTEX 1,0,0\nVERTEX 0 1 1e-3\nENDLOOP\nENDFACET\n"
            "endsolid c\n");
    seed(1, binary);
    // The inner letter is joined first, so the seed starts with R, then S, then the file.
    seed('R', 'S' + ascii);
    seed('R', 'S' + binary);
    // The literal is cut at a fixed width, in the middle of words, and the compiler joins the
    // pieces without a line end; take care to keep the joints when editing. The node refers to
    // "#G" while the geometry has the id "g", and it places the geometry a second time through the
    // library node scaled by 2.
    seed(2, "<COLLADA><asset><unit meter=\"0.0254\"/><up_axis>Y_UP</up_axis></asset><library_geometries><geometry"
            " id=\"g\"><mesh><source id=\"p\"><float_array>0 0 0 1 0 0 1 1 0 0 1 0</float_array></source><vertice"
            "s id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices><polylist count=\"1\"><input seman"
            "tic=\"VERTEX\" source=\"#v\" offset=\"0\"/><vcount>4</vcount><p>0 1 2 3</p></polylist></mesh></geome"
            "try></library_geometries><library_nodes><node id=\"lib\"><scale>2 2 2</scale><instance_geometry url="
            "\"#g\"/></node></library_nodes><library_visual_scenes><visual_scene><node id=\"n\" name=\"Stage\"><t"
            "ranslate>1 0 0</translate><rotate>0 0 1 90</rotate><instance_geometry url=\"#G\"/><instance_node url"
            "=\"#lib\"/></node></visual_scene></library_visual_scenes></COLLADA>");
    // The triangles have two inputs at offsets 0 and 1, so the index list goes in pairs of corner
    // and normal: its 12 numbers are 2 triangles of 3 pairs, with the corners 0 1 2 and 0 2 3. The
    // matrix moves node A by 5 in x, and node B inside it inherits that.
    seed(2, "<?xml version=\"1.0\"?>\n<COLLADA version=\"1.4.1\"><asset><up_axis>Z_UP</up_axis></asset><library_g"
            "eometries><geometry id=\"t\"><mesh><source id=\"t-p\"><float_array>0 0 0 2 0 0 0 2 0 0 0 2</float_ar"
            "ray><technique_common><accessor stride=\"3\"/></technique_common></source><source id=\"t-n\"><float_"
            "array>0 0 1</float_array></source><vertices id=\"t-v\"><input semantic=\"POSITION\" source=\"#t-p\"/"
            "></vertices><triangles count=\"2\"><input semantic=\"VERTEX\" source=\"#t-v\" offset=\"0\"/><input s"
            "emantic=\"NORMAL\" source=\"#t-n\" offset=\"1\"/><p>0 0 1 0 2 0 0 0 2 0 3 0</p></triangles><polygons"
            "><input semantic=\"VERTEX\" source=\"#t-v\" offset=\"0\"/><p>0 1 2 3</p></polygons></mesh></geometry"
            "></library_geometries><library_visual_scenes><visual_scene><node id=\"a\" name=\"A\"><matrix>1 0 0 5"
            " 0 1 0 0 0 0 1 0 0 0 0 1</matrix><node id=\"b\" name=\"B\"><instance_geometry url=\"#t\"/></node></n"
            "ode><node id=\"c\"><instance_node url=\"other.dae#b\"/></node></visual_scene></library_visual_scenes"
            "></COLLADA>\n");
    // The byte 0xFC is a Latin-1 letter and not valid UTF-8 by itself. The escape ends there
    // because h is no hexadecimal digit. Vertex2 has two numbers where the others have three.
    seed(4, "[Control]\nUnitType=1\n[Plane1]\nAudience=surface\nAnnotation=B\xfchne\nGroupIndex=2\nVertex0=0,0,0\n"
            "Vertex1=1,0,0\nVertex2=1,1\n[PlaneB]\nShow=0\nVertex0=5,5,5\n");
    // One line in the regular form, one with blanks between the triples and a CRLF end, and one
    // whose first two triples are too short.
    seed(5, "\"1,0,0\",\"0,1,0\",\"0,0,1\"\n\"0,1,0\" \"1,0,0\" \"0,0,1e-3\"\r\n\"2\",\"0,0\",\"0,0,0\"\n");
    seed(6, ";  EASE 4.0\n\"FileType\",\"Faces\"\n\"Format\",4.0\n\"LengthUnit\",\"ft\"\n;\n\"Material\",\"A\"\n"
            "0,0,1\n4,0,1\n4,3\n\"End\"\nlabel,Floor\n1,1,1\n2,2,2\n\"Label\"\n0,0,0\n1,0,0\n1,1,0\n");
    // DXF: a layer table, outlines (circle, closed polylines, a mesh chain),
    // 3D faces, a polyface mesh and a block placed by INSERT.
    const auto dxf = [](std::initializer_list<std::pair<int, const char*>> aPairs) {
        // A DXF file is a row of pairs, each with the group code on one line and the value on the
        // next: {0, "EOF"} becomes "  0", CRLF, "EOF", CRLF.
        QByteArray s;
        for (const auto& [code, value] : aPairs) s += "  " + QByteArray::number(code) + "\r\n" + value + "\r\n";
        return s;
    };
    // In the MESH, group 93 gives the length of the face list that follows: 5 entries, the corner
    // count 4 and the indices 0 to 3. Several vertices leave out coordinates, so the reader has to
    // fill them in.
    seed('D', dxf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "HALL"}, {0, "ENDTAB"},
                   {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "CIRCLE"}, {8, "HALL"}, {10, "5"}, {20, "5"},
                   {30, "1"}, {40, "2"}, {0, "LWPOLYLINE"}, {8, "HALL"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "4"},
                   {20, "0"}, {10, "4"}, {20, "3"}, {0, "POLYLINE"}, {66, "1"}, {70, "9"}, {0, "VERTEX"}, {10, "0"},
                   {0, "VERTEX"}, {10, "1"}, {0, "VERTEX"}, {20, "1"}, {0, "SEQEND"}, {0, "MESH"}, {92, "4"},
                   {10, "0"}, {20, "0"}, {10, "1"}, {10, "1"}, {20, "1"}, {10, "0"}, {93, "5"}, {90, "4"}, {90, "0"},
                   {90, "1"}, {90, "2"}, {90, "3"}, {94, "1"}, {90, "0"}, {90, "1"}, {0, "ENDSEC"}, {0, "EOF"}}));
    // a drawing in millimetres: a raised outline in its own plane, a polygon
    // mesh of 3 x 2 vertices, a line; opened with its triangles recombined
    const QByteArray mm = dxf({{0, "SECTION"}, {2, "HEADER"}, {9, "$INSUNITS"}, {70, "4"}, {0, "ENDSEC"},
                               {0, "SECTION"}, {2, "ENTITIES"}, {0, "LWPOLYLINE"}, {70, "1"}, {38, "5000"}, {10, "0"},
                               {20, "0"}, {10, "20000"}, {20, "0"}, {10, "20000"}, {20, "12000"}, {10, "0"},
                               {20, "12000"}, {210, "0"}, {220, "0"}, {230, "-1"}, {0, "POLYLINE"}, {66, "1"},
                               {70, "16"}, {71, "3"}, {72, "2"}, {0, "VERTEX"}, {70, "64"}, {0, "VERTEX"}, {10, "1000"},
                               {70, "64"}, {0, "VERTEX"}, {20, "1000"}, {70, "64"}, {0, "VERTEX"}, {10, "1000"},
                               {20, "1000"}, {70, "64"}, {0, "VERTEX"}, {20, "2000"}, {70, "64"}, {0, "VERTEX"},
                               {10, "1000"}, {20, "2000"}, {70, "64"}, {0, "SEQEND"}, {0, "LINE"}, {11, "1"},
                               {0, "ENDSEC"}, {0, "EOF"}});
    // By the DXF rules an outline with the normal (0,0,-1) has its x axis mirrored, so the corner
    // 20000, 12000 at the elevation 5000 stands for -20 m, 12 m, -5 m. The polygon mesh has 3 * 2
    // = 6 vertices and forms two squares of 1 m.
    seed('D', mm);
    seed('R', 'D' + mm);
    // Collada: inputs sharing an offset, a decimal comma, no up axis, a
    // concave polygon and a strip, opened with its triangles recombined
    seed('R', QByteArray("C<COLLADA><asset><unit meter=\"0,01\"/></asset><library_geometries><geometry id=\"g\"><mes"
                         "h><source id=\"p\"><float_array>0 0 0 2 0 0 2 2 0 1 1 0 0 2 0</float_array></source><sour"
                         "ce id=\"n\"><float_array>0 0 1 0 0 1 0 0 1 0 0 1 0 0 1</float_array></source><vertices i"
                         "d=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices><polylist count=\"1\"><"
                         "input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><input semantic=\"NORMAL\" sour"
                         "ce=\"#n\" offset=\"0\"/><vcount>5</vcount><p>0 1 2 3 4</p></polylist><tristrips><input"
                         " semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>0 1 4 2</p></tristrips><lines><p>0"
                         " 1</p></lines></mesh></geometry></library_geometries><library_visual_scenes><visual_scene"
                         "><node id=\"n\"><instance_geometry url=\"#g\"/></node></visual_scene></library_visual_sc"
                         "enes></COLLADA>"));
    // The block's base point is x = 1 and INSERT puts it at x = 2 with the x scale 2 and a turn of
    // 90 degrees. By the DXF rules the block point (0,1) goes to (-1,1), (-2,1), (-1,-2) and last
    // to (1,-2). The face record counts vertices from 1, and the minus sign of -2 marks a hidden
    // edge.
    seed('D', dxf({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "M"}, {10, "1"}, {0, "POLYLINE"}, {66, "1"},
                   {70, "64"}, {0, "VERTEX"}, {10, "0"}, {70, "192"}, {0, "VERTEX"}, {10, "1"}, {70, "192"},
                   {0, "VERTEX"}, {20, "1"}, {70, "192"}, {0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "-2"},
                   {73, "3"}, {0, "SEQEND"}, {0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                   {0, "INSERT"}, {2, "M"}, {10, "2"}, {41, "2"}, {50, "90"}, {0, "3DFACE"}, {8, "WALLS"}, {11, "1"},
                   {12, "1"}, {22, "1"}, {13, "0"}, {23, "1"}, {0, "ENDSEC"}, {0, "EOF"}}));
}

void NativeVenueFiles()
{
    // The folder and the archive in it are removed when the function returns; what stays is the
    // bytes read back before that.
    QTemporaryDir dir;
    const QString zipPath = dir.filePath(QStringLiteral("seed.ovv"));
    {
        // The inner scope destroys the writer before the archive is read, and Commit has been
        // called by then.
        TZipWriter w(zipPath);
        w.AddDeflated(QStringLiteral("a.txt"), "some text");
        w.Commit();
    }
    Seed("ZipArchive", FileBytes(zipPath));

    TKPVenueItemQuad quad(T3Vector{0, 0, 0}, kpa_Seated, 1, QStringLiteral("Q"));
    TKPVenueItemPoly poly(T3VectorVector{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 1}}, kpa_Standing, 2,
                          QStringLiteral("P"), false);
    TKPVenueItemWall wall(T3Vector{1, 2, 0}, kpa_Surface, 0, QStringLiteral("W"));
    TKPVenueItemStreamList records;
    for (TKPVenueItemBase* p : std::initializer_list<TKPVenueItemBase*>{&quad, &poly, &wall}) {
        // Each record takes its content from an item on the stack and is then moved into the list,
        // which owns it from there on.
        auto r = std::make_unique<TKPVenueItemStreamObj>();
        r->Set_Params(*p);
        records.Add(std::move(r));
    }
    // Replaces the archive at the path used above, whose bytes have already been seeded.
    WriteVenueZip(zipPath, records);
    const QByteArray zip = FileBytes(zipPath);
    const QByteArray plain = Written(1, [&](TWStreamer& S) { WriteVenueBlocks(S, records); });
    // Lead bytes 0 and 2 get the same archive, 1 the same records as plain blocks. The casts to
    // char make the addition put one byte in front.
    Seed("VenueFile", char(0) + zip);
    Seed("VenueFile", plain);
    Seed("VenueFile", char(2) + zip);

    Seed("VenueLegacy", Written(0, [&](TWStreamer& S) { records.Get(1)->StreamWriter(S); }));
    TLegacyVertices quadSet;
    quadSet.Points = {{0, 2, 0}, {0, -2, 0}, {4, -1, 1}, {4, 1, 1}};
    quadSet.Type = vvt_Quadrangle;
    quadSet.EdgeFlags = 4;
    Seed("VenueLegacy", Written(1, [&](TWStreamer& S) { WriteLegacyVertices(S, quadSet); }));
    // A copy, so that lowering the version leaves quadSet as it is for the plane below.
    TLegacyVertices older = quadSet;
    older.Version = 3;
    Seed("VenueLegacy", Written(2, [&](TWStreamer& S) { WriteLegacyVertices(S, older); }));
    TLegacyPlane plane;
    plane.Vertices = quadSet;
    Seed("VenueLegacy", Written(3, [&](TWStreamer& S) { WriteLegacyPlane(S, plane); }));
    Seed("VenueLegacy", Written(4, [&](TWStreamer& S) { WriteRiggingPlane(S, TRiggingPlane{}); }));
}

/// The 3D view's block: of today (with the rotation block) and of the first version.
void DrawGLViewBlocks()
{
    TKPDrawGLControl view(false);
    view.Get_MouseRot().Set_RotAngles({-120, 180, 30});
    Seed("DrawGLView", Written(0, [&](TWStreamer& S) { view.StreamWriter(S); }));
    // The first layout has no writer of its own here and is put together by hand: the rotation and
    // the show set in a block begun with 1.
    Seed("DrawGLView", Written(0, [&](TWStreamer& S) {
             S.WriteBegin(1);
             S.Write3Vector({-240, 180, 65});
             WriteShowSet(TKPShowSet{}, S);
             S.WriteEnd();
         }));
}

/// The 3D view window's block: of a new window, and of one after a map with
/// its levels, range and captions under a turned view.
void DrawGLWindowBlocks()
{
    TKPDrawGLControl fresh(false);
    const TKPDrawGLWindowRec empty;
    Seed("DrawGLWindow", Written(0, [&](TWStreamer& S) { WriteDrawGLWindowBlock(fresh, empty, S); }));

    TKPDrawGLControl view(false);
    view.Get_MouseRot().Set_RotAngles({-120, 180, 30});
    TKPDrawGLWindowRec rec;
    // The range comes first, because the levels are set up from it; both are then written with the
    // captions.
    Init_ContourRange_SPL(rec.RE, TMinMaxRec{70, 106}, cdsss_6);
    Setup_ContourLevels(rec.RE, rec.ContourLevels);
    rec.LegendCaption = QStringLiteral("Direct Sound");
    rec.ParamsCaption = QStringLiteral("4k Hz\r\nHeadroom = 6.0 dB");
    Seed("DrawGLWindow", Written(0, [&](TWStreamer& S) { WriteDrawGLWindowBlock(view, rec, S); }));
    // Cleared only after the seed is written, as the writer still reads the levels through the
    // reference to rec.
    ClearContourLevels(rec.ContourLevels);
}

/// The document's section: an empty project, and one with a single speaker,
/// a line array, a zone and a floor; the second also as a version-1 section.
void ProjectSections()
{
    TKPMain doc;
    NewCatalogueProject(doc);
    // Written before any system is added, so this seed is the empty project. The same document is
    // filled afterwards.
    Seed("ProjectSection", Written([&](TWStreamer& S) { doc.StreamWriter(S, false); }));
    TKPSystemBase* speaker = nullptr;
    TKPSystemBase* array = nullptr;
    AddSpeakerAndArray(doc, speaker, array);
    // The position is fetched, changed in one part and set again, so its other parts keep their
    // values.
    TKPPosRec pos = array->Get_Position();
    pos.P = {4, 0, 8};
    array->Set_Position(pos);
    TELIDObj zone(doc.Get_SpeakerGroups().AddNew(grp_Speakers)->Get_ID(), 0);
    speaker->Set_GroupID(&zone, false);
    doc.Get_Venue().Add_NewVenueItem_Quad(nullptr, -1, true);
    Seed("ProjectSection", Written([&](TWStreamer& S) { doc.StreamWriter(S, false); }));
    // The old section is written by hand in its own order: version text, systems, venue, contour
    // parameters and a block of six notes. It holds the speaker alone; the line array appears just
    // in the seed before.
    Seed("ProjectSection", Written([&](TWStreamer& S) {
             S.WriteBegin(1);
             S.WriteString(QStringLiteral("1.0"));
             S.WriteInt(1);
             S.WriteString(speaker->Get_ProtoType_IDStr());
             S.WriteType(speaker->Get_SystemType());
             speaker->StreamWriter(S, false);
             doc.Get_Venue().StreamWriter(S, false);
             WriteContourParamExRec(doc.Get_ContourParamEx(), S);
             S.WriteBegin(1);
             for (int i = 0; i < 6; ++i) S.WriteString(QStringLiteral("Note"));
             S.WriteEnd();
             S.WriteEnd();
         }));
}

/// Projects of the older rigging program: the default hand-built one, one
/// of section version 1 in the first layout, and one with three variants.
void LynSoft2Projects()
{
    TLyn2Project p;
    Seed("LynSoft2", Written([&](TWStreamer& S) { WriteLyn2Section(S, p); }));
    TLyn2Project first;
    // The older layout needs all its version fields lowered together: section, layout, system and
    // venue.
    first.SectionVersion = 1;
    first.Layout = 1;
    first.Systems[0].Version = 1;
    first.VenueVersion = 1;
    Seed("LynSoft2", Written([&](TWStreamer& S) { WriteLyn2Section(S, first); }));
    TLyn2Project variants;
    variants.Systems[0].Arrays = {{QStringLiteral("K12")}, {QStringLiteral("K10"), 2}, {QStringLiteral("Sub_Lyn")}};
    // Names one of the three arrays of the line above, so the choice can be resolved. The position
    // text below has a decimal comma.
    variants.Systems[0].InUse = QStringLiteral("K10");
    variants.Systems[0].Pos[0] = QStringLiteral("1,5");
    Seed("LynSoft2", Written([&](TWStreamer& S) { WriteLyn2Section(S, variants); }));
}

/// Positions texts: one written by the document (entries of every field
/// count, a quoted name, a zone, the trailer) and hand-made lines.
void SpeakerPositionTexts()
{
    TKPMain doc;
    NewCatalogueProject(doc);
    // Two systems of the same product are wanted here, so AddSpeakerAndArray does not serve and
    // the check is made in place.
    TKPSystemBase* left = doc.Add_System(doc.Get_Database().Get_ProtoType(QStringLiteral("P12")));
    TKPSystemBase* right = doc.Add_System(doc.Get_Database().Get_ProtoType(QStringLiteral("P12")));
    if (left == nullptr || right == nullptr) {
        std::fprintf(stderr, "no P12 in the catalogue\n");
        std::exit(1);
    }
    left->Set_NameStr(QStringLiteral("Left \"main\""));
    TKPPosRec pos = right->Get_Position();
    pos.P = {-4.5, 2.125, 6};
    pos.A.b = 45;
    right->Set_Position(pos);
    TELIDObj zone(doc.Get_SpeakerGroups().AddNew(grp_Speakers)->Get_ID(), 0);
    right->Set_GroupID(&zone, false);
    TList systems;
    doc.Get_AllSystems(systems);
    TKPExportSpeakerRec settings;
    settings.InclMuted = true;
    QStringList lines;
    WriteSpeakerPositionsText(systems, doc.Get_SpeakerGroups(), settings, lines);
    Seed("SpeakerPositions", SpeakerPositionsTextBytes(lines, tlbs_CRLF));
    // Hand-made entries: a head line, a note and an empty line, then entries with five and with
    // eight numbers, one with an unquoted product and one with a negative index. The next seeds
    // have six numbers, a letter in place of a number, and an entry that stops after its index.
    Seed("SpeakerPositions", "index\tx\n; note\n\n7-\"P12\"\t\"A\"\t1\t2\t3\t4\t5\n"
                             "120-P12\tB\t1\t2\t3\t4\t5\t6\t7\t8\ttrue\n-3-\"P12\"\t\"C\"\t0\t0\t0\t0\t0\n");
    Seed("SpeakerPositions", "1-\"P12\"\t\"A\"\t1\t2\t3\t4\t5\t6\n");
    Seed("SpeakerPositions", "1-\"P12\"\t\"A\"\t1e3\t-2.5\tx\t4\t5\n2-\n");
}

/// The speaker clipboard image (lead byte 0) and the speaker file (lead
/// byte 1): a single speaker and a line array, and an image of no system.
void SpeakerClipboards()
{
    TKPMain doc;
    NewCatalogueProject(doc);
    TKPSpeakerClipboardList none;
    // A list without Set_WriteAll, written while the document has no system yet, gives the image
    // of no system.
    Seed("SpeakerClipboard", Written(0, [&](TWStreamer& S) { none.WriteImage(S, doc.Get_Database(), doc.Get_Systems(), 1); }));
    TKPSystemBase* speaker = nullptr;
    TKPSystemBase* array = nullptr;
    AddSpeakerAndArray(doc, speaker, array);
    speaker->Set_NameStr(QStringLiteral("Left 1"));
    TKPSpeakerClipboardList all;
    all.Set_WriteAll();
    // The same list is written in two wrappings: as clipboard image with lead byte 0 and as file
    // content with lead byte 1.
    Seed("SpeakerClipboard", Written(0, [&](TWStreamer& S) { all.WriteImage(S, doc.Get_Database(), doc.Get_Systems(), 1); }));
    Seed("SpeakerClipboard", Written(1, [&](TWStreamer& S) { all.WriteFileContent(S, doc.Get_Database(), doc.Get_Systems()); }));
}

/// The named views' block: one fresh view, and three with captions, info,
/// a lock and turned cameras, the second current.
void ViewsBlocks()
{
    TKPViews one;
    one.Add_View();
    Seed("Views", Written(0, [&](TWStreamer& S) { one.StreamWriter(S); }));
    TKPViews three;
    for (int i = 0; i < 3; ++i) {
        TKPView* v = three.Add_View();
        TKPDrawViewRec camera;
        // The three cameras differ in every turn: angles of -120, -90 and -60, zooms of 1.5, 2.5
        // and 3.5, and shifts of 0, 10 and 20.
        camera.EulerRotAngles = {-120.0 + 30 * i, 180, 30};
        camera.ViewPort_Zoom = 1.5 + i;
        camera.ViewPort_Shift = {10.0 * i, -5};
        v->Set_DrawView(camera);
    }
    // Views are counted from 0, so index 1 is the second view, the one that is also made the
    // current one below.
    three.Get_View(1)->Set_Locked(true);
    three.Get_View(1)->Set_InfoStr(QStringLiteral("balcony"));
    three.Get_View(2)->Set_CaptionStr(QStringLiteral("B\u00fchne"));
    three.Set_Selected(1);
    Seed("Views", Written(0, [&](TWStreamer& S) { three.StreamWriter(S); }));
}

/// Project files: the two shipped ones, one the program writes with two
/// systems in a zone, a plane's map switch and two named views, and an older
/// rigging program's project in the envelope.
void ProjectFiles()
{
    Seed("ProjectFile", SourceFile("data/Default.orva3"));
    Seed("ProjectFile", SourceFile("data/DefaultImp.orva3"));
    TKPMain doc;
    NewCatalogueProject(doc);
    TKPSystemBase* speaker = nullptr;
    TKPSystemBase* array = nullptr;
    AddSpeakerAndArray(doc, speaker, array);
    TELIDObj zone(doc.Get_SpeakerGroups().AddNew(grp_Speakers)->Get_ID(), 0);
    speaker->Set_GroupID(&zone, false);
    array->Set_GroupID(&zone, false);
    TKPDrawGLControl view(false);
    TKPViews views;
    views.Add_View();
    views.Add_View()->Set_CaptionStr(QStringLiteral("FOH"));
    const QString prg = QStringLiteral("Orva Lynsoft 000 2.000");
    Seed("ProjectFile", Written([&](TWStreamer& S) {
             // The envelope writer hands its own streamer W to the callback, and the content must
             // go to W and not to S. Inside the block begun with 22 the order is fixed: document,
             // 3D window, named views, a type and a flag.
             WriteProjectEnvelope(S, prg, [&](TWStreamer& W) {
                 W.WriteBegin(22);
                 doc.StreamWriter(W, false);
                 WriteDrawGLWindowBlock(view, TKPDrawGLWindowRec{}, W);
                 views.StreamWriter(W);
                 W.WriteType(slst_Orva2);
                 W.WriteBoolean(true);
                 W.WriteEnd();
             });
         }));
    TLyn2Project older;
    Seed("ProjectFile", Written([&](TWStreamer& S) {
             // The same envelope around the older program's section, which is written directly,
             // without the block begun with 22.
             WriteProjectEnvelope(S, prg, [&](TWStreamer& W) { WriteLyn2Section(W, older); });
         }));
}

/// The imports into a project (lead byte: bit 0 positions text, bit 1
/// adding): a speaker file of a single speaker and a line array, created new
/// and added; a positions text of two entries, created new and added on top
/// of the project's system.
void SpeakerImports()
{
    TKPMain doc;
    NewCatalogueProject(doc);
    TKPSystemBase* speaker = nullptr;
    TKPSystemBase* array = nullptr;
    AddSpeakerAndArray(doc, speaker, array);
    TKPSpeakerClipboardList all;
    all.Set_WriteAll();
    const QString path = fuzz::Folder().filePath(QStringLiteral("seed.ovs"));
    all.WriteToFile(doc.Get_Database(), doc.Get_Systems(), path);
    const QByteArray file = FileBytes(path);
    // The lead byte is made of two bits: 0 is a speaker file created new, 2 the same file added, 1
    // a positions text created new, and 3 = 1 + 2 the text added.
    Seed("SpeakerImport", '\0' + file);
    Seed("SpeakerImport", '\2' + file);
    TList systems;
    doc.Get_AllSystems(systems);
    QStringList lines;
    // The text is made from the two systems of this document, with default export settings, so it
    // describes the same speakers as the file above.
    WriteSpeakerPositionsText(systems, doc.Get_SpeakerGroups(), TKPExportSpeakerRec{}, lines);
    const QByteArray text = SpeakerPositionsTextBytes(lines, tlbs_CRLF);
    Seed("SpeakerImport", '\1' + text);
    Seed("SpeakerImport", '\3' + text);
}

// Runs the seed functions one after the other. Each builds its own documents and objects; within
// this file they share just gRoot and the temporary folder, where they use different file names. A
// new seed function has to be added to the list below to run at all.
int main(int argc, char** argv)
{
    // The corpus folder is the one argument. Anything else ends with status 2, apart from the 1
    // used for failed reads, writes and lookups.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    // The Qt application is created before any seed function, because parts of Qt such as fonts
    // and pixmaps need one to exist.
    fuzz::GuiApp();
    gRoot = QString::fromLocal8Bit(argv[1]);
    Pictures();
    VenueItems();
    NativeVenueFiles();
    Records();
    Graphs();
    SpeakerData();
    TextFiles();
    GraphItems();
    VenueBlock();
    VenueFiles();
    SystemBlocks();
    DrawGLViewBlocks();
    DrawGLWindowBlocks();
    ProjectSections();
    LynSoft2Projects();
    SpeakerPositionTexts();
    SpeakerClipboards();
    ViewsBlocks();
    ProjectFiles();
    SpeakerImports();
    return 0;
}
