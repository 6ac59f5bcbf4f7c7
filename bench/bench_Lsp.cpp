// Loading a large product database: 1,000, 2,000 and 4,000 loudspeaker
// products, each with its own directivity file and cabinet edges (every
// twentieth also with a balloon), a line array per ten products and a
// combination per twenty, from a folder of section files in a temporary
// program folder. Measures the whole load of the document root (XML, setups,
// data files) and the XML reading alone; "per_product" side by side shows
// whether the load grows in proportion to the product count, and
// BM_LoadDatabaseRatio, the two largest sizes loaded in turn, gives the ratio
// of their times directly.

#include "Platform/FileSystem.h"
#include "KP_Database.h"
#include "KP_DirData.h"
#include "KP_Prototype_Items.h"
#include "Platform/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include <time.h>

namespace {


void WriteFile(const QString& aPath, const QByteArray& aData)
{
    QDir().mkpath(aPath.left(aPath.lastIndexOf(QLatin1Char('/'))));
    QFile f(aPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(aData) != aData.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(aPath));
        std::abort();
    }
}

/// Levels of a horn of nominal coverage aCoverage (degrees) over 36 angles
/// and 31 third-octave frequencies, in the keyed import format.
QByteArray DirectivityText(int aCoverage)
{
    QByteArray s = "STARTSTRING_DATA=[DATA]\r\nENDSTRING_DATA=[END]\r\nDATA_FORMAT=LEVELDB\r\n"
                   "DATA_DOMAIN=FREQUENCY\r\nDATA_LEVELTYPE=PEAK\r\nPARAM_COORD_TYPE=SPHERICAL\r\nPARAM_COORD_X2=";
    for (int a = 0; a < 36; ++a) s += (a ? ", " : "") + QByteArray::number(a * 10);
    s += "\r\n[DATA]\r\n";
    for (int i = 0; i < 31; ++i) {
        const double f = 20.0 * std::pow(2.0, i / 3.0);
        s += QByteArray::number(f, 'f', 1);
        const double width = std::max(double(aCoverage), 360.0 * 200.0 / (f + 200.0));
        for (int a = 0; a < 36; ++a) {
            const double off = std::min(a * 10, 360 - a * 10);
            s += ", " + QByteArray::number(-6.0 * std::pow(off / (width / 2), 2) / (1 + off / 90), 'f', 2);
        }
        s += "\r\n";
    }
    return s + "[END]\r\n";
}

QByteArray EdgesText(double w, double h, double d)
{
    QByteArray s = "FileType,Edges\r\nFormat,3\r\nLengthUnit,m\r\n";
    const double x[2] = {0, -d}, y[2] = {-w / 2, w / 2}, z[2] = {0, h};
    auto p = [&](int i, int j, int k) {
        s += QByteArray::number(x[i], 'f', 4) + "," + QByteArray::number(y[j], 'f', 4) + "," +
             QByteArray::number(z[k], 'f', 4) + "\r\n";
    };
    for (int i = 0; i < 2; ++i) {   // two faces of four edges, then the four depth edges
        p(i, 0, 0), p(i, 1, 0), p(i, 1, 0), p(i, 1, 1), p(i, 1, 1), p(i, 0, 1), p(i, 0, 1), p(i, 0, 0);
    }
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) p(0, j, k), p(1, j, k);
    return s;
}

/// An EASE balloon of three frequencies on the 5-degree grid.
QByteArray BalloonText(int aCoverage)
{
    QByteArray s = "\"FileType\",\"Speaker Types\"\r\nFormat,3\r\nSpeakerName,\"Bench\"\r\n";
    for (int f : {500, 1000, 2000}) {
        s += "Frequency," + QByteArray::number(f) + ",Hz\r\nSensitivity,98,dB\r\nDataGood,1\r\n";
        for (int r = 0; r < 72; ++r) {
            s += QByteArray::number(r * 5);
            for (int c = 0; c < 37; ++c)
                s += "," + QByteArray::number(std::min(40.0, 6.0 * std::pow(c * 5.0 / (aCoverage / 2.0), 2)), 'f', 2);
            s += "\r\n";
        }
        s += "End\r\n";
    }
    return s;
}

/// The program folder with the database and its data files.
class TBenchFolder
{
public:
    explicit TBenchFolder(int aNumProducts)
    {
        const int NumProducts = aNumProducts, NumArrays = aNumProducts / 10, NumCombis = aNumProducts / 20;
        if (!FDir.isValid()) std::abort();
        const QString root = FDir.path() + QLatin1Char('/');
        QByteArray docs = "<Documents>\r\n", speakers = "<Speakers>\r\n", series = "<Series>\r\n";
        for (int s = 0; s < 20; ++s) series += "  <Series" + QByteArray::number(s) + "/>\r\n";
        for (int i = 0; i < NumProducts; ++i) {
            const QByteArray id = "P" + QByteArray::number(i);
            const int coverage = 40 + (i % 9) * 10;
            WriteFile(root + "Speakers/Directivity/" + QString::fromLatin1(id) + ".txt", DirectivityText(coverage));
            WriteFile(root + "Speakers/Case/" + QString::fromLatin1(id) + ".xed", EdgesText(0.6, 0.35, 0.45));
            docs += "  <Doc ID=\"D" + id + "\"><Directivity_Filename1 zRot=\"0\">Speakers\\Directivity\\" + id +
                    ".txt</Directivity_Filename1><Case_Filename>Speakers\\Case\\" + id + ".xed</Case_Filename>";
            if (i % 20 == 0) {
                WriteFile(root + "Speakers/Balloon/" + QString::fromLatin1(id) + ".xhn", BalloonText(coverage));
                docs += "<Balloon_Filename1>Speakers/Balloon/" + id + ".xhn</Balloon_Filename1>";
            }
            docs += "</Doc>\r\n";
            const bool lyn = i % 2 == 0;
            speakers += QByteArray(lyn ? "  <LynSpeaker" : "  <FixedSpeaker") + " ID=\"" + id + "\"><Name>Product " + id +
                        "</Name><ShortName>" + id + "</ShortName>" +
                        (lyn ? "<LynArrayType>Main</LynArrayType>" : "<SingleType>Standard</SingleType>") +
                        "<Doc>D" + id + "</Doc><Series>Series" + QByteArray::number(i % 20) + "</Series>"
                        "<Cabinet><WHD>0.6,0.35,0.45</WHD><Angles>2,5</Angles></Cabinet>"
                        "<Radiation><Dispersion>" + QByteArray::number(coverage) + ",40</Dispersion>"
                        "<Coverages Default=\"0\">" + QByteArray::number(coverage) + "x40</Coverages></Radiation>"
                        "<Performance><SPL_OnAxis_1m>135</SPL_OnAxis_1m></Performance>"
                        "<Electronics><Attenuation>-40,20</Attenuation></Electronics>" +
                        (lyn ? "</LynSpeaker>\r\n" : "</FixedSpeaker>\r\n");
        }
        QByteArray acc = "<Accessoirs>\r\n  <LynBumper ID=\"BU\"><Name>Bumper</Name><Type>Top</Type><WHD>0.6,0.1,0.5</WHD></LynBumper>\r\n"
                         "  <LynRig ID=\"R\"><Name>Rig</Name><Type>Self</Type><NumAngles>11</NumAngles>"
                         "<Angles>0,1,2,3,4,5,6,7,8,9,10</Angles></LynRig>\r\n</Accessoirs>\r\n";
        const QByteArray maxUnits = "<MaxUnits><Standard>24</Standard></MaxUnits>";
        QByteArray arrays = "<LynArrays>\r\n";
        for (int a = 0; a < NumArrays; ++a) {
            const QByteArray spk = "P" + QByteArray::number((a * 10) % NumProducts);   // a line-array cabinet
            arrays += "  <LynArray ID=\"A" + QByteArray::number(a) + "\"><Name>Array " + QByteArray::number(a) +
                      "</Name><Type>FlownVert</Type><Arrangement>Fixed</Arrangement><Safety>" + maxUnits +
                      "</Safety><ArrayItems><Item ID=\"1\"><RefID>BU</RefID></Item><Item ID=\"2\"><RefID>R</RefID>"
                      "<ConnectionIDs>3,3</ConnectionIDs></Item><Item ID=\"3\"><RefID>" + spk + "</RefID>" + maxUnits +
                      "</Item></ArrayItems></LynArray>\r\n";
        }
        arrays += "</LynArrays>\r\n";
        QByteArray combis = "<CombiArrays>\r\n";
        for (int c = 0; c < NumCombis; ++c)
            combis += "  <CombiArray ID=\"Combi_HPG_" + QByteArray::number(c) + "\"><Name>Combi</Name><Type>FlownCombi</Type>"
                      "<ArrayItems><Item ID=\"1\"><RefID>P" + QByteArray::number(2 * c + 1) + "</RefID></Item>"
                      "<Item ID=\"2\"><RefID>P" + QByteArray::number(2 * c + 3) + "</RefID></Item></ArrayItems>"
                      "<Combinations><Combi ID=\"H12_G15\">HP, \"Combi\", LF=2, HF=1</Combi></Combinations></CombiArray>\r\n";
        combis += "</CombiArrays>\r\n";

        WriteFile(root + "KP_Lsp/01_Documents.xml", docs + "</Documents>\r\n");
        WriteFile(root + "KP_Lsp/02_Series.xml", series + "</Series>\r\n");
        WriteFile(root + "KP_Lsp/03_Speakers.xml", speakers + "</Speakers>\r\n");
        WriteFile(root + "KP_Lsp/04_Accessoirs.xml", acc);
        WriteFile(root + "KP_Lsp/05_LynArrays.xml", arrays);
        WriteFile(root + "KP_Lsp/06_Rest.xml", "<LynSubVerts/><LynSubHoriz/><LynClusters/><KdArrays/><WxmArrays/>" + combis +
                                                   "<CardioSubs/>\r\n");
        FProgram = root + "sonaplan";
    }
    void Use() const { SetProgramFilePathOverride(FProgram); }

private:
    QTemporaryDir FDir;
    QString FProgram;
};

/// The folder of aNumProducts products, made the program folder.
void UseFolder(int aNumProducts)
{
    static std::map<int, std::unique_ptr<TBenchFolder>> folders;
    std::unique_ptr<TBenchFolder>& f = folders[aNumProducts];
    if (!f) f = std::make_unique<TBenchFolder>(aNumProducts);
    f->Use();
}

void SetPerProduct(benchmark::State& state, int aNumProducts)
{
    state.counters["products"] = aNumProducts;
    state.counters["per_product"] = benchmark::Counter(double(state.iterations()) * aNumProducts,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadDatabase(benchmark::State& state)
{
    const int NumProducts = int(state.range(0));
    UseFolder(NumProducts);
    for (auto _ : state) {
        HeadlessMsgBox::Clear();
        TKPDataBase db;
        if (!db.Load_Database() || !db.Get_MsgStrs().isEmpty()) {
            state.SkipWithError(qPrintable(HeadlessMsgBox::Log().empty() ? db.Get_MsgStrs().join("\n")
                                                                         : HeadlessMsgBox::Log().front().Text));
            break;
        }
        benchmark::DoNotOptimize(db.Get_Speakers().Count());
        if (db.Get_Speakers().Count() != NumProducts || db.Get_DirDataList().Count() != NumProducts) {
            state.SkipWithError("incomplete load");
            break;
        }
    }
    SetPerProduct(state, NumProducts);
}
BENCHMARK(BM_LoadDatabase)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The processor time of this thread in milliseconds.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

/// Loads of 2,000 and 4,000 products taken in turn (the order swapped each
/// round), so that both sizes see the same machine: "ratio" is the median
/// processor time of a 4,000-product load over that of a 2,000-product
/// one (2 when the load grows in proportion).
void BM_LoadDatabaseRatio(benchmark::State& state)
{
    std::vector<double> times[2];
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            UseFolder(which == 0 ? 2000 : 4000);
            TKPDataBase db;
            const double t0 = ThreadCpuMs();
            const bool loaded = db.Load_Database();
            times[which].push_back(ThreadCpuMs() - t0);
            if (!loaded || db.Get_Speakers().Count() != (which == 0 ? 2000 : 4000)) {
                state.SkipWithError("incomplete load");
                return;
            }
        }
        ++round;
    }
    state.counters["ms_2000"] = Median(times[0]);
    state.counters["ms_4000"] = Median(times[1]);
    state.counters["ratio"] = Median(times[1]) / Median(times[0]);
}
BENCHMARK(BM_LoadDatabaseRatio)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_ReadXMLOnly(benchmark::State& state)
{
    const int NumProducts = int(state.range(0));
    UseFolder(NumProducts);
    const QString text = Get_DatabaseText();
    for (auto _ : state) {
        TKPDataBase db;
        db.ReadFromXML(text);
        benchmark::DoNotOptimize(db.Get_Speakers().Count());
    }
    SetPerProduct(state, NumProducts);
}
BENCHMARK(BM_ReadXMLOnly)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
