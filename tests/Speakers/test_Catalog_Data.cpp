// The built-in product catalogue in data/: every shipped data file loads
// through the program's own readers and behaves like the product the database
// describes (coverage of the full-range cabinets, omni and cardioid subwoofers,
// boundary-element radiation, cabinet boxes, controller setups); the database
// text refers only to files that exist and to items it has already defined.
#include "KP_BallonData.h"
#include "KP_CaseData.h"
#include "KP_DirData.h"
#include "KP_NFBData.h"
#include "KP_Setups.h"
#include "Platform/IniFile.h"
#include "W_Math0.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// Parses the single-file database once into a tree of Node objects, which the tests of the
// CatalogData fixture share and only read. Several tests go from a speaker to the document its Doc
// child names, from there to the numbered file names, and check what a reader returns for each
// path. Others stay within the text and compare names and references, or list a folder directly.
// Counters with lower bounds close many of the loops, since a loop over an empty section would
// otherwise pass without checking anything.
const QString DataDir = QStringLiteral(SP_SOURCE_DIR "/data");

QString DataPath(const QString& aName) { return DataDir + QLatin1Char('/') + aName; }

// ------------------------------------------------------------------ a small element tree of the database text

struct Node
{
    QString Name;
    std::map<QString, QString> Attrs;
    // Holds the character data directly inside this element, untrimmed; text of nested elements
    // stays with them.
    QString Text;
    // Children are kept in document order, which the inheritance test depends on.
    std::vector<std::unique_ptr<Node>> Children;

    // Returns the first direct child of that name, or null. Later children of the same name are
    // not reached this way, and the pointer stays owned by the tree.
    const Node* Child(const QString& aName) const
    {
        for (const auto& c : Children)
            if (c->Name == aName) return c.get();
        return nullptr;
    }
    // An absent child and one without text both give an empty string, so callers use isEmpty() to
    // mean "not stated".
    QString ChildText(const QString& aName) const
    {
        const Node* c = Child(aName);
        return c ? c->Text.trimmed() : QString();
    }
    QString Attr(const QString& aName) const
    {
        auto it = Attrs.find(aName);
        return it == Attrs.end() ? QString() : it->second;
    }
};

// Builds the tree with a stack of open elements: a start tag adds a node to the element on top and
// pushes it, an end tag pops it. On malformed text the part read so far is still returned, so
// callers must look at aError, which is left untouched on success.
std::unique_ptr<Node> ParseXml(const QByteArray& aText, QString& aError)
{
    QXmlStreamReader r(aText);
    auto root = std::make_unique<Node>();
    root->Name = QStringLiteral("#document");
    // The synthetic document node lies at the bottom, so the top-level element has a parent to be
    // attached to.
    std::vector<Node*> stack{root.get()};
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            auto n = std::make_unique<Node>();
            n->Name = r.name().toString();
            for (const auto& a : r.attributes()) n->Attrs[a.name().toString()] = a.value().toString();
            // The plain pointer is taken before the move empties n. It stays valid while Children
            // grows, because the vector relocates the unique_ptr and not the node itself.
            Node* raw = n.get();
            stack.back()->Children.push_back(std::move(n));
            stack.push_back(raw);
        } else if (r.isEndElement()) {
            stack.pop_back();
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // Appends, because the reader may deliver an element's text in several runs, for
            // instance around a child element. Runs of pure white space, such as the indentation
            // between tags, are dropped.
            stack.back()->Text += r.text().toString();
        }
    }
    if (r.hasError()) aError = r.errorString();
    return root;
}

/// The database as the program assembles it from the folder form.
QByteArray FolderDatabaseText()
{
    QDir dir(DataPath(QStringLiteral("KP_Lsp")));
    // The files of the folder are fragments placed inside this one Database element. They must not
    // carry an XML declaration of their own, since that is only allowed at the very start of a
    // document.
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n\r\n<Database Version=\"500\">\r\n\r\n\r\n";
    for (const QString& f : dir.entryList({QStringLiteral("*.xml")}, QDir::Files))
        text += ReadFile(dir.filePath(f)) + "\r\n\r\n\r\n";
    return text + "</Database>";
}

class CatalogData : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. Db points into the tree that Doc owns, so it
    // may be used only while Doc is alive.
    static void SetUpTestSuite()
    {
        QString err;
        Doc = ParseXml(ReadFile(DataPath(QStringLiteral("KP_Lsp.xml"))), err);
        ASSERT_TRUE(err.isEmpty()) << err.toStdString();
        Db = Doc->Child(QStringLiteral("Database"));
        ASSERT_NE(Db, nullptr);
    }
    static void TearDownTestSuite() { Doc.reset(); }

    // A missing section fails the running test but does not stop it: the caller receives an empty
    // node and its loop over Children runs zero times.
    static const Node& Section(const QString& aName)
    {
        const Node* s = Db->Child(aName);
        EXPECT_NE(s, nullptr) << aName.toStdString();
        // Static, because the function returns a reference that must outlive the call.
        static Node empty;
        return s ? *s : empty;
    }
    // Searches linearly for an exact, case-sensitive ID and returns null if there is none; the
    // loops over speakers skip those without a document.
    static const Node* Document(const QString& aID)
    {
        for (const auto& d : Section(QStringLiteral("Documents")).Children)
            if (d->Attr(QStringLiteral("ID")) == aID) return d.get();
        return nullptr;
    }
    /// Numbered file names of a document ("Balloon_Filename1", 2, ...).
    static QStringList Files(const Node& aDoc, const QString& aStem)
    {
        // Counts up from 1 and stops at the first number that is missing or empty. With entries 1,
        // 2 and 4 the result holds two names, so the numbering in the database must have no gaps.
        QStringList out;
        for (int i = 1;; ++i) {
            const QString t = aDoc.ChildText(aStem + QString::number(i));
            if (t.isEmpty()) return out;
            out << t;
        }
    }
    static std::vector<const Node*> Speakers()
    {
        std::vector<const Node*> out;
        for (const auto& s : Section(QStringLiteral("Speakers")).Children) out.push_back(s.get());
        return out;
    }
    // Splits a comma list and drops empty fields, so "1,,2" gives two values. Text that is not a
    // number becomes 0 rather than an error.
    static std::vector<double> Numbers(const QString& aText)
    {
        std::vector<double> out;
        for (const QString& p : aText.split(QLatin1Char(','), Qt::SkipEmptyParts)) out.push_back(p.trimmed().toDouble());
        return out;
    }

    static std::unique_ptr<Node> Doc;
    static const Node* Db;
};

std::unique_ptr<Node> CatalogData::Doc;
const Node* CatalogData::Db = nullptr;

// ------------------------------------------------------------------ the database text

TEST_F(CatalogData, FolderAndSingleFileHoldTheSameSections)
{
    QString err;
    auto folder = ParseXml(FolderDatabaseText(), err);
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    const Node* fdb = folder->Child(QStringLiteral("Database"));
    ASSERT_NE(fdb, nullptr);
    EXPECT_EQ(fdb->Attr(QStringLiteral("Version")), QStringLiteral("500"));
    // The folder form gets its version from the header FolderDatabaseText writes; this line checks
    // the one stored in the shipped single file.
    EXPECT_EQ(Db->Attr(QStringLiteral("Version")), QStringLiteral("500"));
    // Each key joins section, ID and element name. As these are sets, the comparison ignores the
    // order of items and repeated ones, and it says nothing about the contents of an item.
    std::set<QString> a, b;
    for (const auto& s : fdb->Children)
        for (const auto& i : s->Children) a.insert(s->Name + QLatin1Char('/') + i->Attr(QStringLiteral("ID")) + i->Name);
    for (const auto& s : Db->Children)
        for (const auto& i : s->Children) b.insert(s->Name + QLatin1Char('/') + i->Attr(QStringLiteral("ID")) + i->Name);
    EXPECT_EQ(a, b);
    for (const char* name : {"Documents", "Series", "Speakers", "Accessoirs", "LynArrays", "LynSubVerts", "LynSubHoriz",
                             "LynClusters", "KdArrays", "WxmArrays", "CombiArrays", "CardioSubs"}) {
        // The sets above would merge a section that occurs twice, while Child() would find only
        // the first of the two. Hence each named section has to occur exactly once.
        int n = 0;
        for (const auto& s : fdb->Children) n += s->Name == QLatin1String(name);
        EXPECT_EQ(n, 1) << name;
    }
    const QByteArray qrc = ReadFile(DataPath(QStringLiteral("KP_LSP.qrc")));
    EXPECT_TRUE(qrc.contains("alias=\"KP_LSP\">KP_Lsp.xml<")) << qrc.toStdString();
}

TEST_F(CatalogData, EveryReferencedFileExists)
{
    int count = 0;
    for (const auto& d : Section(QStringLiteral("Documents")).Children) {
        for (const auto& e : d->Children) {
            const QString t = e->Text.trimmed();
            // This entry names a directory, not a file, so it needs a different test; the DataPath
            // prefix applies to both.
            if (e->Name == QLatin1String("Pic_Mech")) {
                EXPECT_TRUE(QFileInfo(DataPath(t)).isDir()) << t.toStdString();
            } else if (e->Name.contains(QLatin1String("Filename")) && !t.isEmpty()) {
                // A question mark in a file name stands for the thumbnail folder, so both variants
                // must exist. A name without one is simply looked up twice.
                for (const char* folder : {"Thumb_White", "Thumb_Black"}) {
                    QString name = t;
                    name.replace(QLatin1Char('?'), QLatin1String(folder));
                    EXPECT_TRUE(QFileInfo::exists(DataPath(name))) << name.toStdString();
                    ++count;
                }
            }
        }
    }
    // Each name adds two to the count, so this asks for more than 100 file entries.
    EXPECT_GT(count, 200);
}

TEST_F(CatalogData, InheritedAndReferencesResolveToEarlierItems)
{
    // Sections in one inner list share the set of IDs seen so far, in the order written here. An
    // item of LynSubVerts may therefore inherit from LynArrays, but an item of LynArrays may not
    // inherit from LynSubVerts.
    const std::vector<std::vector<const char*>> lists = {
        {"Speakers"}, {"Accessoirs"}, {"LynArrays", "LynSubVerts", "LynSubHoriz"}, {"LynClusters"}, {"CombiArrays"}, {"CardioSubs"}};
    int inherited = 0;
    for (const auto& list : lists) {
        std::set<QString> seen;
        for (const char* sec : list) {
            for (const auto& item : Section(QLatin1String(sec)).Children) {
                const QString base = item->ChildText(QStringLiteral("Inherited"));
                if (!base.isEmpty()) {
                    ++inherited;
                    EXPECT_TRUE(seen.count(base)) << item->Attr(QStringLiteral("ID")).toStdString() << " inherits " << base.toStdString();
                }
                // Inserted only after the check, so an item naming itself as its base fails just
                // like one naming a later item.
                seen.insert(item->Attr(QStringLiteral("ID")));
            }
        }
    }
    EXPECT_GE(inherited, 5);
    std::set<QString> docs, series, members;
    for (const auto& d : Section(QStringLiteral("Documents")).Children) docs.insert(d->Attr(QStringLiteral("ID")));
    // A series is identified by its element name, whereas documents and members are identified by
    // their ID attribute.
    for (const auto& s : Section(QStringLiteral("Series")).Children) series.insert(s->Name);
    for (const char* sec : {"Speakers", "Accessoirs"})
        for (const auto& i : Section(QLatin1String(sec)).Children) members.insert(i->Attr(QStringLiteral("ID")).toLower());
    // Members are compared in lower case on both sides, so a RefID may differ in case from the ID
    // it names. Doc and Series references must match exactly.
    for (const auto& sec : Db->Children)
        for (const auto& item : sec->Children) {
            const QString d = item->ChildText(QStringLiteral("Doc"));
            if (!d.isEmpty()) {
                EXPECT_TRUE(docs.count(d)) << d.toStdString();
            }
            const QString s = sec->Name == QLatin1String("Speakers") ? item->ChildText(QStringLiteral("Series")) : QString();
            if (!s.isEmpty()) {
                EXPECT_TRUE(series.count(s)) << s.toStdString();
            }
        }
    for (const char* sec : {"LynArrays", "LynSubVerts", "LynSubHoriz", "CombiArrays", "KdArrays", "WxmArrays"})
        for (const auto& arr : Section(QLatin1String(sec)).Children)
            if (const Node* items = arr->Child(QStringLiteral("ArrayItems"))) {
                for (const auto& it : items->Children) {
                    EXPECT_TRUE(members.count(it->ChildText(QStringLiteral("RefID")).toLower()))
                        << arr->Attr(QStringLiteral("ID")).toStdString() << ": " << it->ChildText(QStringLiteral("RefID")).toStdString();
                }
            }
}

TEST_F(CatalogData, IdsTheProgramNamesExist)
{
    // Three separate name spaces: item IDs, MechID texts, and the IDs of the entries under
    // Combinations. A name found in the wrong one does not satisfy the checks below.
    std::set<QString> ids, mech, configs;
    for (const auto& sec : Db->Children)
        for (const auto& item : sec->Children) {
            ids.insert(item->Attr(QStringLiteral("ID")));
            if (!item->ChildText(QStringLiteral("MechID")).isEmpty()) mech.insert(item->ChildText(QStringLiteral("MechID")));
            if (const Node* c = item->Child(QStringLiteral("Combinations")))
                for (const auto& k : c->Children) configs.insert(k->Attr(QStringLiteral("ID")));
        }
    for (const char* id : {"Sim_PPoint", "FilePaths", "LynCluster_R12_ST_Series_Flown", "LynArray_ESub", "LynK12", "LynK10",
                           "LynK6", "LynR12", "LynE", "LynU", "LynR", "QRT_Main_K46", "QRT_Bass_V112", "QRT_Down_K28",
                           "eTq_eTq6", "eTq_eTq8", "eTq_eTq10", "eTq_eTq12", "eTq_eNJ400", "eTq_eNJ600", "eTq_eNJ18",
                           "H12", "H15", "H18", "G15", "G18", "G20", "K210", "V218", "Combi_HPG_Flown",
                           "Combi_VortaPlus_Stacked", "Combi_eTqeNJ_Flown"})
        EXPECT_TRUE(ids.count(QLatin1String(id))) << id;
    for (const char* m : {"LynR_Flown", "LynE_Flown", "LynU_Flown", "LynR12_Flown", "LynK6_Flown", "LynK10_Flown", "LynK12_Flown"})
        EXPECT_TRUE(mech.count(QLatin1String(m))) << m;
    for (const char* c : {"eTq6_eNJ400", "eTq8_eNJ400", "eTq8_eNJ600", "eTq10_eNJ600", "eTq10_eNJ18", "eTq12_eNJ18",
                          "H12_G15", "H15_G18", "H18_G18", "H18_G20", "H12_2G15", "H15_2G18", "H18_2G18", "H18_2G20",
                          "K", "KK", "VK", "RVK", "2GVK", "2GV2K", "4G2V2KWL", "4G2V2KWR", "4G2V2KHL", "4G2V2KHR"})
        EXPECT_TRUE(configs.count(QLatin1String(c))) << c;
    // the column arrays find their balloons and sets by position
    const Node* kd = Document(QStringLiteral("Doc_KdArray_KD84"));
    ASSERT_NE(kd, nullptr);
    EXPECT_EQ(Files(*kd, QStringLiteral("Balloon_Filename")).size(), 6);
    const Node* k210 = Document(QStringLiteral("Doc_K210"));
    ASSERT_NE(k210, nullptr);
    EXPECT_EQ(Files(*k210, QStringLiteral("Directivity_Filename")).size(), 16);
}

// ------------------------------------------------------------------ measured data through the program's readers

/// The nominal horizontal coverage (left and right half-angles) of coverage
/// choice n of a speaker, as the database states it.
bool NominalHalves(const Node& aSpeaker, int aChoice, double& aLeft, double& aRight)
{
    // The coverage is looked for in three places, and the first one filled in decides: Coverages,
    // then CoverageHoriz, then Dispersion with XPR. A false result means that this choice has no
    // single horizontal angle to test, and the caller must not use the two outputs.
    const Node* rad = aSpeaker.Child(QStringLiteral("Radiation"));
    if (!rad) return false;
    const QString cov = rad->ChildText(QStringLiteral("Coverages"));
    if (!cov.isEmpty()) {
        const QStringList items = cov.split(QLatin1Char(','));
        if (aChoice >= items.size()) return false;
        // Takes the part before the x, the horizontal angle: an item "90x60" gives 90 and so 45
        // degrees to each side.
        const QString h = items[aChoice].section(QLatin1Char('x'), 0, 0);
        if (h.contains(QLatin1Char('-'))) return false;   // two-section horns have no single coverage
        aLeft = aRight = h.toDouble() / 2;
        return true;
    }
    const QString horiz = rad->ChildText(QStringLiteral("CoverageHoriz"));
    if (!horiz.isEmpty()) {
        const QStringList v = horiz.split(QLatin1Char(','));
        // The list holds left and right values in pairs. Choice 1 reads entries 2 and 3, so it
        // needs a list of at least four.
        if (2 * aChoice + 1 >= v.size()) return false;
        aLeft = v[2 * aChoice].toDouble();
        aRight = v[2 * aChoice + 1].toDouble();
        return true;
    }
    const QString xpr = rad->ChildText(QStringLiteral("XPR"));
    // Dispersion describes choice 0 and XPR choice 1, each with the horizontal angle first. Any
    // other choice, or choice 1 without XPR, is refused.
    double h = rad->ChildText(QStringLiteral("Dispersion")).section(QLatin1Char(','), 0, 0).toDouble();
    if (aChoice == 1 && !xpr.isEmpty()) h = xpr.section(QLatin1Char(','), 0, 0).toDouble();
    else if (aChoice > 0) return false;
    aLeft = aRight = h / 2;
    // Zero means the angle is missing or unreadable, and 360 means radiation all round; neither
    // has an edge that could be compared with a beamwidth.
    return h > 0 && h < 360;
}

// Level in dB for a direction given as polar angle and azimuth in degrees. The linear factor is
// held at 1e-12 or above, so a zero reads as -240 dB instead of minus infinity.
double BalloonLevel(const TKPBallonData& aB, double aFrequ, double aTheta, double aPhi)
{
    T3Vector sp;
    sp.x = 1;
    sp.y = aTheta;
    sp.z = aPhi;
    return 20 * std::log10(std::max(aB.Get_Directivity(aFrequ, sp, false, kpprd_Left), 1e-12));
}

TEST_F(CatalogData, FullRangeBalloonsHaveTheirNominalCoverage)
{
    TKPBallonDataList list;
    int checked = 0, xhn = 0;
    for (const Node* s : Speakers()) {
        const Node* doc = Document(s->ChildText(QStringLiteral("Doc")));
        if (!doc) continue;
        const QStringList files = Files(*doc, QStringLiteral("Balloon_Filename"));
        // The position of a file in the document is also the coverage choice it belongs to, so
        // reordering the file entries changes which nominal angle each is tested against.
        for (int n = 0; n < files.size(); ++n) {
            SCOPED_TRACE(files[n].toStdString());
            TKPBallonData* b = nullptr;
            ASSERT_NO_THROW(b = list.Add_Ballon(DataPath(files[n]), nullptr));
            ASSERT_EQ(b->Get_NumBallons(), 10);
            EXPECT_EQ(b->FAngleStep, files[n].endsWith(QLatin1String(".xhn")) ? 5 : 10);
            xhn += b->FAngleStep == 5;
            // At polar angle 0 the azimuth must not matter, and the data must be normalised to 0
            // dB on the axis.
            for (double f : {63.0, 1000.0, 8000.0})
                for (double phi : {0.0, 90.0, 215.0}) EXPECT_NEAR(BalloonLevel(*b, f, 0, phi), 0.0, 1e-9);
            double left = 0, right = 0;
            // Loading, grid and axis level have been checked by now; only the comparison with the
            // nominal angle is left out.
            if (!NominalHalves(*s, n, left, right)) continue;
            const auto& bw = b->Get_BeamwidthAngles();
            // One beamwidth per azimuth row: 72 for a 5 degree grid, 36 for a 10 degree grid. The
            // index bw.size() / 2 used below is therefore the row at 180 degrees.
            ASSERT_EQ(int(bw.size()), 360 / b->FAngleStep);
            // rows at azimuth 0 and 180 are the two halves of the horizontal plane
            EXPECT_NEAR(bw[0] + bw[bw.size() / 2], left + right, b->FAngleStep);
            // the pattern widens where the aperture is small against the wavelength
            EXPECT_GT(BalloonLevel(*b, 125, right + 10, 0), BalloonLevel(*b, 4000, right + 10, 0) + 3);
            ++checked;
        }
    }
    EXPECT_GE(checked, 30);
    EXPECT_GE(xhn, 3);
}

// Straight ahead and straight behind the box are single directions: every
// shipped balloon, referenced or not, holds one level there in all azimuth rows.
TEST_F(CatalogData, EveryBalloonHasOneLevelAtEachPole)
{
    const QDir dir(DataPath(QStringLiteral("Speakers/Balloon")));
    const QStringList names = dir.entryList({QStringLiteral("*.xhn"), QStringLiteral("*.sdn")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    TKPBallonDataList list;
    for (const QString& name : names) {
        TKPBallonData* b = nullptr;
        ASSERT_NO_THROW(b = list.Add_Ballon(dir.filePath(name), nullptr)) << name.toStdString();
        for (int i = 0; i < b->Get_NumBallons(); ++i) {
            const TKPBallonDataItem& item = *b->Get_Ballon(i);
            // The first column is theta 0 and the last is theta 180, for example column 36 at 5
            // degrees or 18 at 10 degrees.
            for (int col : {0, item.FNumThetaCols - 1}) {
                double lo = item.Get_Value(0, col), hi = lo;
                for (int row = 1; row < item.FNumPhiRows; ++row) {
                    lo = std::min(lo, item.Get_Value(row, col));
                    hi = std::max(hi, item.Get_Value(row, col));
                }
                // Exact equality is intended: both are stored values picked by min and max, with
                // no arithmetic that could round them.
                EXPECT_EQ(lo, hi) << name.toStdString() << " at " << item.FFrequency << " Hz, theta "
                                  << col * b->FAngleStep;
            }
        }
    }
}

TEST_F(CatalogData, ColumnArrayBalloonsLoad)
{
    TKPBallonDataList list;
    const Node* kd = Document(QStringLiteral("Doc_KdArray_KD84"));
    ASSERT_NE(kd, nullptr);
    // Listed in the order of the numbered balloon entries, as full horizontal angles.
    const std::vector<double> nominal = {60, 90, 90, 60, 90, 90};   // narrow and broad variants and stacks
    const QStringList files = Files(*kd, QStringLiteral("Balloon_Filename"));
    ASSERT_EQ(files.size(), 6);
    for (int i = 0; i < 6; ++i) {
        TKPBallonData* b = list.Add_Ballon(DataPath(files[i]), nullptr);
        ASSERT_EQ(b->Get_BeamwidthAngles().size(), 36u);
        // Only the row at azimuth 0 is read and doubled, which takes the pattern as symmetric. The
        // tolerance is one step of the 10 degree grid that the 36 rows imply.
        EXPECT_NEAR(b->Get_BeamwidthAngles()[0] * 2, nominal[i], 10) << files[i].toStdString();
    }
}

TEST_F(CatalogData, SubwooferDirectivityFiles)
{
    TKPDirDataList list;
    // Files are counted once per speaker that refers to them, so a document shared by two speakers
    // counts twice. This matters for the two exact totals at the end.
    int omni = 0, cardio = 0, others = 0;
    for (const Node* s : Speakers()) {
        const Node* doc = Document(s->ChildText(QStringLiteral("Doc")));
        if (!doc) continue;
        for (const QString& file : Files(*doc, QStringLiteral("Directivity_Filename"))) {
            SCOPED_TRACE(file.toStdString());
            TKPDirData* d = nullptr;
            ASSERT_NO_THROW(d = list.Add_Dir(DataPath(file), nullptr));
            // Level relative to the axis at the same frequency, so the absolute scaling of the
            // file cancels out.
            auto rel = [&](double f, double theta) {
                return 20 * std::log10(d->Get_Directivity(f, theta, kpprd_Left) / d->Get_Directivity(f, 0, kpprd_Left));
            };
            if (file.endsWith(QLatin1String("_omni.txt"))) {
                // a subwoofer radiates all round within 1 dB below 80 Hz
                for (double f : {20.0, 31.5, 45.0, 63.0})
                    for (double theta = 0; theta <= 180; theta += 15) EXPECT_GT(rel(f, theta), -1.0) << f << " Hz, " << theta;
                ++omni;
            } else if (file.endsWith(QLatin1String("_cardioid.txt"))) {
                // Straight behind is approached from both signs of the angle, which must both show
                // the rear cancellation, while the side at 90 degrees may lose no more than 8 dB.
                EXPECT_LT(rel(60, 180), -15.0);
                EXPECT_LT(rel(60, -180), -15.0);
                EXPECT_GT(rel(60, 90), -8.0);
                // The stored rear amplitude is a linear ratio here: 0.18 corresponds to about
                // -14.9 dB, close to the -15 dB limit above.
                EXPECT_NEAR(d->Get_Ampl_Rear(63) / d->Get_Directivity(63, 0, kpprd_Left), 0, 0.18);
                ++cardio;
            } else {
                EXPECT_NEAR(rel(1000, 0), 0, 1e-9);
                EXPECT_LT(rel(8000, 120), -10.0);
                ++others;
            }
        }
    }
    EXPECT_GE(omni, 15);
    EXPECT_EQ(cardio, 1);
    EXPECT_EQ(others, 16);
}

TEST_F(CatalogData, BoundaryElementFilesRadiateForwards)
{
    TKPNFBDataList list;
    int files = 0;
    for (const Node* s : Speakers()) {
        const Node* doc = Document(s->ChildText(QStringLiteral("Doc")));
        if (!doc) continue;
        for (const QString& file : Files(*doc, QStringLiteral("NFB_Filename"))) {
            SCOPED_TRACE(file.toStdString());
            TKPNFBData* n = nullptr;
            ASSERT_NO_THROW(n = list.Add_NFB(DataPath(file), nullptr));
            const TNFBObj& o = *n->FNFB;
            EXPECT_EQ(o.Get_NumAbsc(), 7);
            EXPECT_GT(o.Get_NumShapes(), 100);
            TKPPosRec pos;
            // Level at a point, from the magnitude of the complex pressure. The results are only
            // ever subtracted from each other, so their reference does not matter.
            auto level = [&](double f, double x, double y) {
                T3Vector p;
                p.x = x;
                p.y = y;
                p.z = -0.4;
                const Complex c = o.Get_Pressure(f, pos, 0, p);
                return 20 * std::log10(std::hypot(c.x, c.y));
            };
            for (double f : {500.0, 2000.0, 4000.0}) {
                // All three points lie at the same distance from the origin, so the differences
                // come from direction and not from spreading.
                EXPECT_GT(level(f, 10, 0), level(f, -10, 0) + 6) << f;
                EXPECT_GT(level(f, 10, 0), level(f, 0, 10)) << f;
            }
            // far-field law: 6 dB per doubling of distance on the axis
            EXPECT_NEAR(level(1000, 10, 0) - level(1000, 20, 0), 6.02, 0.3);
            ++files;
        }
    }
    EXPECT_GE(files, 2);
}

TEST_F(CatalogData, CabinetFilesMatchTheCabinetBox)
{
    TKPCaseEdgeDataList edges;
    TKPCaseFaceDataList faces;
    TKPDataScaleRec identity;
    // The boxes must load at their own size, because the dimensions are compared with the database
    // values below.
    InitDataScaleRec(identity);
    int nEdges = 0, nFaces = 0;
    for (const Node* s : Speakers()) {
        const Node* doc = Document(s->ChildText(QStringLiteral("Doc")));
        if (!doc) continue;
        const QString file = doc->ChildText(QStringLiteral("Case_Filename"));
        if (file.isEmpty()) continue;
        SCOPED_TRACE(file.toStdString());
        // Three numbers in the order width, height, depth, as the comparison with FCabinetDim
        // shows.
        const std::vector<double> whd = Numbers(s->Child(QStringLiteral("Cabinet"))->ChildText(QStringLiteral("WHD")));
        ASSERT_EQ(whd.size(), 3u);
        // The suffix .xed selects the edge reader; any other case file goes to the face reader,
        // which also supplies the dimensions to compare.
        if (file.endsWith(QLatin1String(".xed"))) {
            TKPCaseEdgeData* e = edges.Add_Case(DataPath(file), identity);
            EXPECT_EQ(e->Get_NumVertices(), 24);
            ++nEdges;
        } else {
            TKPCaseFaceData* f = faces.Add_Case(DataPath(file), identity, 0);
            EXPECT_EQ(f->Get_NumFaces(), 6);
            EXPECT_NEAR(f->FCabinetDim.W, whd[0], 1e-3);
            EXPECT_NEAR(f->FCabinetDim.H, whd[1], 1e-3);
            EXPECT_NEAR(f->FCabinetDim.D, whd[2], 1e-3);
            ++nFaces;
        }
    }
    EXPECT_GE(nEdges, 10);
    EXPECT_GE(nFaces, 20);
}

TEST_F(CatalogData, SetupsFileGivesEverySpeakerItsSetups)
{
    TIniFile ini(DataPath(QStringLiteral("Setups.txt")));
    QStringList sections;
    ini.ReadSections(sections);
    TKPSetups setups;
    int accepted = 0;
    for (const QString& sec : sections) {
        QStringList values;
        ini.ReadSectionValues(sec, values);
        // This section carries parameters shared by the setups and is not a setup itself, so it is
        // left out of the count.
        if (sec.compare(QLatin1String("INFO"), Qt::CaseInsensitive) == 0) {
            setups.Set_Params_Info(values);
            continue;
        }
        QString err;
        EXPECT_TRUE(setups.Create_Setup(sec, values, err)) << sec.toStdString() << " " << err.toStdString();
        ++accepted;
    }
    // One stored setup is expected per section other than INFO, so a section that was refused or
    // not kept as its own entry shows up here.
    EXPECT_EQ(setups.Count(), accepted);
    EXPECT_EQ(setups.FFrequs.size(), 10u);
    int withSetups = 0;
    for (const auto& d : Section(QStringLiteral("Documents")).Children) {
        // Documents without a SetupsID are passed over; those that state one must find at least
        // one setup under it.
        const QString id = d->ChildText(QStringLiteral("SetupsID"));
        if (id.isEmpty()) continue;
        TList found;
        setups.Get_Setups(id, found);
        EXPECT_GE(found.Count(), 1) << id.toStdString();
        ++withSetups;
    }
    EXPECT_GE(withSetups, 40);
}

TEST_F(CatalogData, PicturesAreReadable)
{
    int n = 0;
    for (const char* folder : {"Thumb_White", "Thumb_Black"}) {
        QDir dir(DataPath(QLatin1String(folder)));
        for (const QString& f : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
            QImage img(dir.filePath(f));
            // QImage reports a file it cannot open or decode as a null image instead of throwing,
            // so this is the actual check.
            EXPECT_FALSE(img.isNull()) << f.toStdString();
            ++n;
        }
    }
    // The total covers both folders together, so it does not show how the pictures are divided
    // between them.
    EXPECT_GT(n, 100);
}

} // namespace
