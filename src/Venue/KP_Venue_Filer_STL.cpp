/*
 * Fills a triangle mesh from STL text or from binary records. STL_IsAscii judges only the text it
 * is given and neither reader calls it, so the choice of reader lies with the caller. Both readers
 * add a facet's three vertices before its triangle, because the mesh drops a triangle whose
 * indices it cannot find. Numbering restarts at 1 in each call, so the mesh should hold no group 1
 * vertices beforehand: lookups would return the older ones.
 */
#include "KP_Venue_Filer_STL.h"

#include "KP_Venue_Mesh.h"
#include "Venue_ResStr.h"

#include "W_Files.h"
#include "W_ProcsForms.h"
#include "W_ResStr.h"
#include "W_Strings.h"
#include "Platform/StringListText.h"
#include "Platform/SysUtils.h"

#include <cstring>

namespace {

constexpr int32_t StlGroup = 1;
constexpr qint64 StlHeaderSize = 84;
constexpr qint64 StlRecordSize = 50;

// The fields of a vertex line: split at runs of blanks or control
// characters and at commas.
QStringList VertexFields(const QString& aLine)
{
    QStringList fields;
    qsizetype start = -1;
    // Runs one step past the end so that the last field is closed too; the size test comes first
    // and keeps aLine[i] in range. "vertex 1,2  3" gives four fields, none of them empty.
    for (qsizetype i = 0; i <= aLine.size(); ++i) {
        const bool sep = i == aLine.size() || IsBlankOrControl(aLine[i]) || aLine[i] == QLatin1Char(',');
        if (!sep && start < 0) start = i;
        if (sep && start >= 0) {
            fields.append(aLine.mid(start, i - start));
            start = -1;
        }
    }
    return fields;
}

double StlNumber(const QString& s)
{
    double v = 0;
    if (!TryStrToFloat(s, v)) throw EConvertError(Format(ResStr(WStr::SNotAFloat), {s}));
    return v;
}

float FloatAt(const char* p)
{
    // The records are little-endian, as is every machine this runs on.
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

} // namespace

bool STL_IsAscii(const QString& aText)
{
    const QString t = aText.toLower();
    if (!t.contains(QLatin1String("solid"))) return false;
    const qsizetype facet = t.indexOf(QLatin1String("facet"));
    const qsizetype endfacet = t.indexOf(QLatin1String("endfacet"));
    // "facet" is also found inside "endfacet": in a text with only "endfacet" at 0 it is found at
    // 3, and the order test refuses it.
    return facet >= 0 && endfacet >= 0 && facet < endfacet;
}

bool STL_ReadAscii(const QString& aFileName, TTriangles& aMesh)
{
    const QStringList lines = TextToLines(AnsiBytesToText(ReadFileBytes(aFileName)));
    int32_t v = 1, t = 1, s = 1, c = 0;
    bool facetOpen = false, loopOpen = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n].trimmed().toLower();
        if (line.isEmpty()) continue;
        if (n == 0) {
            const qsizetype p = line.indexOf(QLatin1String("solid"));
            if (p >= 0) line = line.mid(p + 5).trimmed();
        }
        if (line.startsWith(QLatin1String("facet"))) {
            facetOpen = true;
            s = v;
            c = 0;
        } else if (line == QLatin1String("endfacet")) {
            facetOpen = false;
            loopOpen = false;
            // A facet with more or fewer than three vertices gives no triangle and uses up no
            // number, though its vertices stay in the mesh. After one full facet v is 4, so the
            // next triangle takes 4, 5 and 6.
            if (c == 3) aMesh.Add_TriIndices(StlGroup, t++, {0, s, s + 1, s + 2});
        } else {
            if (facetOpen) {
                if (line == QLatin1String("outer loop")) {
                    loopOpen = true;
                    continue;
                }
                if (line == QLatin1String("endloop")) loopOpen = false;
            }
            if (loopOpen) {
                const QStringList f = VertexFields(line);
                if (f.size() == 4 && f[0] == QLatin1String("vertex")) {
                    aMesh.Add_Vertex(StlGroup, v, {StlNumber(f[1]), StlNumber(f[2]), StlNumber(f[3])});
                    ++v;
                    ++c;
                }
            }
            PollEscape(n);
        }
    }
    return true;
}

bool STL_ReadBinary(const QString& aFileName, TTriangles& aMesh)
{
    const QByteArray bytes = ReadFileBytes(aFileName);
    const qint64 size = bytes.size();
    if (size < StlHeaderSize) throw Exception(ResStr(VenueStr::SNotSTLFormat));
    uint32_t n = 0;
    std::memcpy(&n, bytes.constData() + 80, sizeof n);
    // The product is taken in 64 bits, since a large 32-bit count times 50 could wrap and pass the
    // test.
    if (qint64(n) * StlRecordSize > size) throw Exception(ResStr(VenueStr::SNotSTLFormat));
    if (n == 0) return false;
    // The records end at most two short of the file (its header is not
    // counted above); what the file lacks reads as zero.
    QByteArray records = bytes.mid(StlHeaderSize);
    records.resize(qsizetype(n) * StlRecordSize, '\0');
    int32_t j = 1, i = 1;
    for (uint32_t k = 0; k < n; ++k) {
        const char* r = records.constData() + qsizetype(k) * StlRecordSize;
        for (int corner = 0; corner < 3; ++corner) {
            // Corner 2 covers bytes 36 to 47; the 12 bytes before the corners and the last two of
            // the record are not used.
            const char* p = r + 12 + 12 * corner;
            aMesh.Add_Vertex(StlGroup, j++, {FloatAt(p), FloatAt(p + 4), FloatAt(p + 8)});
        }
        aMesh.Add_TriIndices(StlGroup, i++, {0, j - 3, j - 2, j - 1});
        PollEscape(k);
    }
    return aMesh.Get_NumTriangles() > 0;
}
