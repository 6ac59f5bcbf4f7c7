/*
 * Turns speaker positions into tab-separated text and back, and runs the save and open dialogs
 * around it. The two writers share one loop that filters, shifts and numbers the systems, and
 * differ in the line they build: the plain text quotes names and keeps the project's units and
 * axes, while the PVX one converts lengths to SI and turns the axes. Finished lines become UTF-8
 * bytes in one place, for files and clipboard alike. The reader only fills a TKPSpeakerPositions
 * list; making systems from it is left to the caller.
 */
#include "KP_SpeakerPos.h"

#include "App_ResStr.h"
#include "KP_Common.h"
#include "KP_Filer.h"
#include "KP_Groups.h"
#include "KP_System_Base.h"
#include "Platform/Exception.h"
#include "Platform/Stream.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_ProcsForms.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// Fields of an entry: product, name, x, y, z, horizontal and vertical angle.
constexpr qsizetype PosFieldsPlain = 7;
/// With attenuation, delay time and delay distance.
constexpr qsizetype PosFieldsElectronics = 10;
/// With the mute flag.
constexpr qsizetype PosFieldsMute = 11;

/// The text without blanks and control characters at both ends.
QString PosTrimLine(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlankOrControl(s.at(b))) ++b;
    while (e > b && IsBlankOrControl(s.at(e - 1))) --e;
    return s.mid(b, e - b);
}

QString PosTrimTail(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && IsBlankOrControl(s.at(e - 1))) --e;
    return s.left(e);
}

/// A number of the line: finite, "." as decimal separator.
double PosNumber(const QString& aField, int32_t aLine)
{
    // A field that is no number raises with the line and the text, so the import fails as a whole
    // instead of placing a speaker at 0.
    double v = 0;
    if (!TryStrToFloat(aField, v))
        throw EConvertError(Format(ResStr(AppStr::SPositionsNumber), {aLine, aField}));
    return v;
}

/// The entry number before the first "-": a positive integer; 0 otherwise.
int32_t PosEntryNumber(const QString& aLine, qsizetype& aDash)
{
    aDash = aLine.indexOf(QLatin1Char('-'));
    // A dash in front, or none at all, gives 0, and the reader skips the line as being no entry.
    // Only the first dash counts, so a product name may contain others.
    if (aDash <= 0) return 0;
    int32_t n = 0;
    for (qsizetype i = 0; i < aDash; ++i) {
        const QChar c = aLine.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
        const int32_t d = c.unicode() - '0';
        // Tests for overflow before it can happen: at n = 214748364 a further 7 gives 2147483647
        // and passes, while an 8 lowers the limit to 214748363 and the line counts as unnumbered.
        if (n > (std::numeric_limits<int32_t>::max() - d) / 10) return 0;
        n = n * 10 + d;
    }
    return n;
}

QString PosQuoted(const QString& s)
{
    // A quote inside is doubled, so 12" Sub becomes "12"" Sub"; otherwise it would end the field
    // early when the line is split.
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

/// What one line of either text carries, after shift and turn.
struct TPosLineData
{
    int32_t Number = 0;
    QString Product, Name, Zone;
    TKPPosRec Pos;
    TKPElectronicsRec Elec;
};

/// The systems to write with their numbers (1-based in the list) and their
/// positions shifted and turned as the settings say.
template <class TEmit>
void PosForEachWritten(const TList& aSystems, const TKPGroupSpeakersList& aZones, const TKPExportSpeakerRec& aParams,
                       TEmit aEmit)
{
    for (int32_t i = 0; i < aSystems.Count(); ++i) {
        const auto* sys = aSystems.Get<TKPSystemBase>(i);
        if (sys == nullptr) continue;
        TPosLineData d;
        d.Elec = sys->Get_Electronics();
        // A skipped system still uses up its number: with the second of three muted, the lines are
        // numbered 1 and 3.
        if (d.Elec.Mute && !aParams.InclMuted) continue;
        TKPSpeakerPos p;
        p.FPos = sys->Get_Position();
        p.ShiftRot(aParams.Origin, aParams.Rot);
        d.Number = i + 1;
        d.Product = sys->Get_ProtypeName_Short();
        d.Name = sys->Get_NameStr();
        d.Zone = aZones.SpeakerToGroupStr(sys);
        d.Pos = p.FPos;
        aEmit(d);
    }
}

/// Fixed with n decimals, trailing zeros removed; what rounds to zero is "0", never "-0".
QString PosFix(double v, int n)
{
    // With n = 3 the limit is 0.0005, so -0.0004 becomes 0 before formatting and no minus sign is
    // left.
    if (std::fabs(v) < 0.5 * std::pow(10.0, -n)) v = 0;
    return ZahlToStrDigits(v, n, false);
}

/// The twelve fields, each followed by a tab, the line's end trimmed.
QString PosLine(const QString& aFirst, const QString& aName, const T3Vector& aP, double aHoriz, double aVert,
                const TPosLineData& d, double aDelayDistance)
{
    // The delay distance is a parameter of its own because the PVX writer passes it converted,
    // while the delay time is scaled by 1000 here for both formats; ReadSpeakerPositionsText
    // divides by 1000 again.
    const QString tab = QStringLiteral("\t");
    const QStringList fields{aFirst,
                             aName,
                             PosFix(aP.x, 3),
                             PosFix(aP.y, 3),
                             PosFix(aP.z, 3),
                             PosFix(aHoriz, 2),
                             PosFix(aVert, 2),
                             PosFix(d.Elec.Attenuation, 2),
                             PosFix(d.Elec.DelayTime * 1000.0, 2),
                             PosFix(aDelayDistance, 2),
                             d.Elec.Mute ? QStringLiteral("1") : QStringLiteral("0"),
                             d.Zone};
    // With an empty zone the closing tabs go and eleven fields remain, a count the reader accepts.
    return PosTrimTail(fields.join(tab) + tab);
}

bool PosSaveLines(const QStringList& aLines, const QString& aFilter, const QString& aExt, bool aVenueFolder)
{
    TKPFileDialogRequest r;
    r.Kind = kfd_SaveFile;
    r.Filter = aFilter;
    r.DefaultExt = aExt;
    r.InitialDir = aVenueFolder ? Read_VenueDir() : Read_SpeakerDir();
    if (!RunKPFileDialog(r)) return false;
    QString name = r.FileName;
    // The chosen name may lack an extension: "hall" becomes "hall.txt" when aExt is txt, while
    // "hall.v2" already has a suffix and stays.
    if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + aExt;
    // The folder is stored before the write, so it is remembered even if the write fails.
    const QString folder = QFileInfo(name).absolutePath() + QLatin1Char('/');
    if (aVenueFolder)
        Write_VenueDir(folder);
    else
        Write_SpeakerDir(folder);
    try {
        TMemoryStream m;
        m.LoadFromBytes(SpeakerPositionsTextBytes(aLines, tlbs_CRLF));
        m.SaveToFile(name);
    } catch (const Exception& E) {
        throw Exception(ResStr(WStr::SUnableToSaveFile) + QStringLiteral("\r\n") + name + QStringLiteral("\r\n") +
                        E.Message());
    }
    return true;
}

} // namespace

// ================================================================ positions

void TKPSpeakerPos::ShiftRot(const T3Vector& aOffset, double aRot)
{
    // The shift comes before the turn, and the turn is about the origin. A point at (1, 0) moved
    // by (1, 0) and turned by 90 degrees ends 2 from the origin; the other order would leave it
    // about 1.41 away.
    const T3Vector v = Add3Vector(FPos.P, aOffset);
    if (aRot != 0) {
        FPos.P = RotateZ3Vector(v, aRot * WConst::DegToRad);
        // The horizontal angle turns along, so the speaker keeps its aim relative to the others;
        // the vertical angle is untouched.
        FPos.A.b = ReduceAngle360(FPos.A.b + aRot, 0);
    } else {
        FPos.P = v;
    }
}

TKPSpeakerPos* TKPSpeakerPositions::Add_Item() { return FItems.AddNew(); }

TKPSpeakerPos* TKPSpeakerPositions::Add_Speaker(const TKPSystemBase& aSystem)
{
    TKPSpeakerPos* p = Add_Item();
    p->FSpeakerType = aSystem.Get_ProtoTypeIDStr();
    p->FSpeakerName = aSystem.Get_NameStr();
    p->FPos = aSystem.Get_Position();
    p->FHasElectronics = true;
    TKPElectronicsRec e = aSystem.Get_Electronics();
    p->FAttenuation = e.Attenuation;
    SyncElectronicsDelay(e);
    if (e.DelaySpecType == dsp_Time)
        p->FDelayTime = e.DelayTime;
    else
        p->FDelayDistance = e.DelayDistance;
    p->FMute = e.Mute;
    return p;
}

// Overlap is marked in aAnother, not in this list. The loops have no early end, so that each
// overlapping entry gets its flag, and flags from an earlier call stay until ClearOverlayFlag.
bool TKPSpeakerPositions::CheckPos(TKPSpeakerPositions& aAnother) const
{
    bool any = false;
    for (int32_t i = 0; i < Count(); ++i)
        for (int32_t j = 0; j < aAnother.Count(); ++j) {
            TKPSpeakerPos* q = aAnother.Get(j);
            if (Distance3Vector(Get(i)->FPos.P, q->FPos.P) < SpeakerPosOverlayTolerance) {
                q->FIsOverlay = true;
                any = true;
            }
        }
    return any;
}

void TKPSpeakerPositions::ClearOverlayFlag()
{
    for (int32_t i = 0; i < Count(); ++i) Get(i)->FIsOverlay = false;
}

void TKPSpeakerPositions::ShiftRot(const T3Vector& aOffset, double aRot)
{
    for (int32_t i = 0; i < Count(); ++i) Get(i)->ShiftRot(aOffset, aRot);
}

// ================================================================ reading

bool ReadSpeakerPositionsText(const QStringList& aLines, TKPSpeakerPositions& aTarget)
{
    // Blank, comment, header and unnumbered lines are skipped; a line that cannot be split ends
    // the reading with false, and a wrong field count or number raises. In the last two cases
    // entries of earlier lines are still in aTarget, so a caller must go by the result and not by
    // the list.
    for (qsizetype n = 0; n < aLines.size(); ++n) {
        const int32_t lineNo = static_cast<int32_t>(std::min<qsizetype>(n + 1, std::numeric_limits<int32_t>::max()));
        const QString line = PosTrimLine(aLines.at(n));
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.left(6).toUpper() == QLatin1String("INDEX\t")) continue;
        qsizetype dash = 0;
        const int32_t index = PosEntryNumber(line, dash);
        if (index <= 0) continue;
        QStringList f;
        if (!SplitQuotedList(line.mid(dash + 1), &f, QLatin1Char('\t')) || f.isEmpty()) return false;
        // Seven fields, or ten and more, are accepted; eight or nine would leave the electronics
        // values incomplete.
        if (f.size() < PosFieldsPlain || (f.size() > PosFieldsPlain && f.size() < PosFieldsElectronics))
            throw EConvertError(
                Format(ResStr(AppStr::SPositionsFieldCount), {lineNo, static_cast<int32_t>(f.size())}));
        // Every number is read before the entry is made: a bad one adds nothing.
        double v[10] = {};
        const qsizetype numbers = f.size() >= PosFieldsElectronics ? 10 : 7;
        for (qsizetype k = 2; k < numbers; ++k) v[k] = PosNumber(f[k], lineNo);
        TKPSpeakerPos* p = aTarget.Add_Item();
        p->FIndex = index;
        p->FSpeakerType = f[0];   // the split took the quotes off
        p->FSpeakerName = f[1];
        p->FPos.P = {v[2], v[3], v[4]};
        p->FPos.A.b = v[5];
        p->FPos.A.a = v[6];
        if (f.size() >= PosFieldsElectronics) {
            p->FHasElectronics = true;
            p->FAttenuation = v[7];
            // Undoes the factor 1000 that PosLine applies: a written 12.5 becomes 0.0125.
            p->FDelayTime = v[8] / 1000.0;
            p->FDelayDistance = v[9];
        }
        if (f.size() >= PosFieldsMute) p->FMute = StrToBooleanCode(f[10].toLower()) == 1;
    }
    return aTarget.Count() > 0;
}

// ================================================================ writing

void WriteSpeakerPositionsText(const TList& aSystems, const TKPGroupSpeakersList& aZones,
                               const TKPExportSpeakerRec& aParams, QStringList& aLines)
{
    aLines.append(ResStr(AppStr::SPositionsHeader));
    PosForEachWritten(aSystems, aZones, aParams, [&](const TPosLineData& d) {
        aLines.append(PosLine(QString::number(d.Number) + QLatin1Char('-') + PosQuoted(d.Product), PosQuoted(d.Name),
                              d.Pos.P, d.Pos.A.b, d.Pos.A.a, d, d.Elec.DelayDistance));
    });
    aLines.append(ResStr(AppStr::SPositionsRule));
    aLines.append(ResStr(IsImperialUnits() ? AppStr::SPositionsFeet : AppStr::SPositionsMeter));
    aLines.append(ResStr(AppStr::SPositionsUnits));
}

void WriteSpeakerPositionsPVX(const TList& aSystems, const TKPGroupSpeakersList& aZones,
                              const TKPExportSpeakerRec& aParams, QStringList& aLines)
{
    aLines.append(ResStr(AppStr::SPositionsHeader));
    PosForEachWritten(aSystems, aZones, aParams, [&](const TPosLineData& d) {
        // The axes turn by 90 degrees: x takes y and y takes minus x, so a speaker at (2, 5) goes
        // out as (5, -2) before the unit conversion. The 90 taken from the horizontal angle below
        // belongs to the same turn; change both or neither.
        const T3Vector editor{LengthToSI(d.Pos.P.y), LengthToSI(-d.Pos.P.x), LengthToSI(d.Pos.P.z)};
        aLines.append(PosLine(QString::number(d.Number) + QLatin1Char('-') + d.Product, d.Name, editor,
                              d.Pos.A.b - 90.0, d.Pos.A.a, d, LengthToSI(d.Elec.DelayDistance)));
    });
}

QByteArray SpeakerPositionsTextBytes(const QStringList& aLines, TKPTextLineBreakStyle aStyle)
{
    const QString brk = LineBreakStr(aStyle);
    QString text;
    // The last line gets a break too, so a non-empty text ends with one.
    for (const QString& line : aLines) text += line + brk;
    return text.toUtf8();
}

// ================================================================ file dialogs

bool Execute_TextSaveDialog(const QStringList& aLines)
{
    return PosSaveLines(aLines, ResStr(AppStr::STextSaveFilter), QStringLiteral("txt"), false);
}

bool Execute_PVXSaveDialog(const QStringList& aLines)
{
    return PosSaveLines(aLines, ResStr(AppStr::SPVXSaveFilter), QStringLiteral("ots"), false);
}

bool Execute_DXFSaveDialog(const QStringList& aLines)
{
    return PosSaveLines(aLines, ResStr(AppStr::SDXFSaveFilter), QStringLiteral("dxf"), true);
}

bool Execute_SpeakerOpenDialog(QString& aFileName, int32_t& aKind)
{
    TKPFileDialogRequest r;
    r.Kind = kfd_OpenFile;
    r.Filter = ResStr(AppStr::SSpeakerOpenFilter);
    r.DefaultExt = QStringLiteral("ovs");
    r.InitialDir = Read_SpeakerDir();
    if (!RunKPFileDialog(r)) return false;
    Write_SpeakerDir(QFileInfo(r.FileName).absolutePath() + QLatin1Char('/'));
    aFileName = r.FileName;
    // The suffix alone decides: 0 for ovs in any letter case, 1 for everything else.
    aKind = QFileInfo(r.FileName).suffix().toLower() == QLatin1String("ovs") ? 0 : 1;
    return true;
}
