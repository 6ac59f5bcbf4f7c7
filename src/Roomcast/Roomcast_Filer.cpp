/*
 * Keeps the program settings in an INI file and the project in a stream of nested, versioned
 * blocks. Each record has a writer and a reader that must handle the same fields in the same
 * order, since the stream is read purely by position. WriteRoomcastProject and ReadRoomcastProject
 * string these blocks together, with later additions placed at the end. IsMainProgramProjectFile
 * reads only the beginning of a file and relies on the block versions written here.
 */
#include "Roomcast_Filer.h"

#include "Roomcast_ResStr.h"

#include "KP_Common.h"
#include "Platform/IniFile.h"
#include "W_Files.h"
#include "W_IniFiles.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <QFileInfo>

namespace Roomcast {

// Held apart from the current unit UnitType. The starting values here also serve as defaults when
// the INI file lacks the entries.
TKPUnitTypes RoomcastUnitSetting = kpu_Meter;
bool RoomcastLoadDefaultFile = true;

// ---------------------------------------------------------------- settings

void Write_ProgramSettings(TIniFile& aIni)
{
    aIni.WriteInteger(ResStr(RoomcastStr::SIniProgram), ResStr(RoomcastStr::SIniUnitType),
                      static_cast<int32_t>(RoomcastUnitSetting));
}

void Read_ProgramSettings(TIniFile& aIni)
{
    const QString section = ResStr(RoomcastStr::SIniProgram);
    const QFileInfo iniInfo(aIni.FileName());
    QString installer;
    const bool hasInstaller = InstallerDefaultsFilename(installer);
    // The installer's unit counts on a first start, or when its defaults file is newer than the
    // INI file. Once the INI file is the newer one, its own entry decides again.
    const bool apply = !iniInfo.exists() ||
                       (hasInstaller && QFileInfo(installer).lastModified() > iniInfo.lastModified());
    bool fromInstaller = false;
    if (apply) {
        // the installer's unit goes into the setting, not into the current unit
        const TKPUnitTypes current = UnitType;
        if (ReadInstallerDefaultUnits()) {
            RoomcastUnitSetting = UnitType;
            fromInstaller = true;
        }
        UnitType = current;
    }
    // Also reached when the installer's defaults should apply but could not be read. A stored
    // number that is neither metre nor feet leaves the setting as it was.
    if (!fromInstaller) {
        const int32_t v = aIni.ReadInteger(section, ResStr(RoomcastStr::SIniUnitType),
                                           static_cast<int32_t>(RoomcastUnitSetting));
        if (v == kpu_Meter || v == kpu_Feet) RoomcastUnitSetting = static_cast<TKPUnitTypes>(v);
    }
    RoomcastLoadDefaultFile =
        aIni.ReadBool(section, ResStr(RoomcastStr::SIniLoadDefaultFile), RoomcastLoadDefaultFile);
}

QString Get_RoomcastSpeakerDir()
{
    QString def;
    // Two separate try blocks: if the default folder cannot be determined the result is empty, but
    // if only the INI file fails the default folder is still returned. That default is the
    // speakers folder beside the program if it exists, else the documents folder.
    try {
        const QString speakers = GetExeFolder() + ResStr(RoomcastStr::SSpeakersFolder);
        def = QFileInfo(speakers).isDir() ? speakers : GetMyDocumentsFolder();
    } catch (const Exception&) {
        return QString();
    }
    try {
        const auto ini = CreatePrgIniFile();
        return ini->ReadString(ResStr(RoomcastStr::SIniProgram), ResStr(RoomcastStr::SIniSpeakerDir), def);
    } catch (const Exception&) {
        return def;
    }
}

void Write_RoomcastSpeakerDir(const QString& aFolder)
{
    WritePrgIniSettings([&aFolder](TIniFile& aIni) {
        aIni.WriteString(ResStr(RoomcastStr::SIniProgram), ResStr(RoomcastStr::SIniSpeakerDir), aFolder);
    });
}

// ---------------------------------------------------------------- record blocks

void WriteVenueDimRec(TWStreamer& S, const TRoomcastVenueDimRec& R)
{
    S.WriteBegin(1);
    // The order of this list is the file layout and must match the pointer list in
    // ReadVenueDimRec; swapping two entries in one of them would exchange their values without any
    // error.
    for (double v : {R.Length, R.Width, R.Height, R.Stage_Width, R.Stage_Floor, R.Stage_Height, R.Stage_Depth,
                     R.Aisle_Front, R.Aisle_Sides, R.Aisle_Rear})
        S.WriteZahl(v);
    S.WriteType(R.AudienceType);
    S.WriteEnd();
}

void ReadVenueDimRec(TWStreamer& S, TRoomcastVenueDimRec& R)
{
    S.ReadBegin(1);
    for (double* p : {&R.Length, &R.Width, &R.Height, &R.Stage_Width, &R.Stage_Floor, &R.Stage_Height,
                      &R.Stage_Depth, &R.Aisle_Front, &R.Aisle_Sides, &R.Aisle_Rear})
        S.ReadZahl(*p, 1);
    S.ReadEnum(R.AudienceType, 2, 1);
    S.ReadEnd();
}

void WriteSpeakerRec(TWStreamer& S, const TRoomcastSpeakerRec& R)
{
    S.WriteBegin(1);
    for (double v : {R.FOH_hcov, R.FOH_vcov, R.SR_hcov, R.SR_vcov, R.Top_f2r_cov, R.Top_s2s_cov}) S.WriteZahl(v);
    S.WriteEnd();
}

void ReadSpeakerRec(TWStreamer& S, TRoomcastSpeakerRec& R)
{
    S.ReadBegin(1);
    for (double* p : {&R.FOH_hcov, &R.FOH_vcov, &R.SR_hcov, &R.SR_vcov, &R.Top_f2r_cov, &R.Top_s2s_cov})
        S.ReadZahl(*p, 1);
    S.ReadEnd();
}

void WriteFOHRec(TWStreamer& S, const TRoomcastFOHRec& R)
{
    S.WriteBegin(1);
    S.WriteInt(R.Qty);
    S.WriteZahl(R.Step);
    S.WriteZahl(R.Height);
    S.WriteBoolean(R.IsVisible);
    S.WriteEnd();
}

void ReadFOHRec(TWStreamer& S, TRoomcastFOHRec& R)
{
    S.ReadBegin(1);
    S.ReadInt(R.Qty, 1);
    S.ReadZahl(R.Step, 1);
    S.ReadZahl(R.Height, 1);
    S.ReadBoolean(R.IsVisible, 1);
    S.ReadEnd();
}

void WriteSRRec(TWStreamer& S, const TRoomcastSRRec& R)
{
    S.WriteBegin(2);
    S.WriteInt(R.FrontQty);
    S.WriteInt(R.SideQty);
    S.WriteInt(R.RearQty);
    S.WriteZahl(R.FrontStep);
    S.WriteZahl(R.SideStep);
    S.WriteZahl(R.RearStep);
    S.WriteZahl(R.Height);
    S.WriteBoolean(R.IsVisible);
    S.WriteBoolean(R.NoFronts);
    S.WriteEnd();
}

void ReadSRRec(TWStreamer& S, TRoomcastSRRec& R)
{
    S.ReadBegin(2);
    S.ReadInt(R.FrontQty, 1);
    S.ReadInt(R.SideQty, 1);
    S.ReadInt(R.RearQty, 1);
    S.ReadZahl(R.FrontStep, 1);
    S.ReadZahl(R.SideStep, 1);
    S.ReadZahl(R.RearStep, 1);
    S.ReadZahl(R.Height, 1);
    S.ReadBoolean(R.IsVisible, 1);
    // The field belongs to version 2 of the block, the others to version 1. A further field goes
    // after it with a higher number, and the versions in WriteBegin and ReadBegin rise together.
    S.ReadBoolean(R.NoFronts, 2);
    S.ReadEnd();
}

void WriteTopRec(TWStreamer& S, const TRoomcastTopRec& R)
{
    S.WriteBegin(1);
    S.WriteInt(R.TotalQty);
    S.WriteZahl(R.F2RStep);
    S.WriteZahl(R.S2SStep);
    S.WriteZahl(R.Height);
    S.WriteBoolean(R.IsVisible);
    S.WriteEnd();
}

void ReadTopRec(TWStreamer& S, TRoomcastTopRec& R)
{
    S.ReadBegin(1);
    S.ReadInt(R.TotalQty, 1);
    S.ReadZahl(R.F2RStep, 1);
    S.ReadZahl(R.S2SStep, 1);
    S.ReadZahl(R.Height, 1);
    S.ReadBoolean(R.IsVisible, 1);
    S.ReadEnd();
}

void WriteRoomcastExportRec(TWStreamer& S, const TRoomcastExportSpeakerRec& R)
{
    S.WriteBegin(1);
    S.WriteType(R.OutputType);
    S.WriteZahl(R.Origin.x);
    S.WriteZahl(R.Origin.y);
    S.WriteZahl(R.Origin.z);
    S.WriteType(R.BreakStyle);
    S.WriteZahl(R.Rot);
    S.WriteEnd();
}

void ReadRoomcastExportRec(TWStreamer& S, TRoomcastExportSpeakerRec& R)
{
    S.ReadBegin(1);
    S.ReadEnum(R.OutputType, 3, 1);
    S.ReadZahl(R.Origin.x, 1);
    S.ReadZahl(R.Origin.y, 1);
    S.ReadZahl(R.Origin.z, 1);
    S.ReadEnum(R.BreakStyle, 3, 1);
    S.ReadZahl(R.Rot, 1);
    S.ReadEnd();
    // The stored break style is read only to keep the stream in step for Rot; whatever the file
    // says, the result is CRLF.
    R.BreakStyle = tlbs_CRLF;
}

void WriteRoomcastShowSet(TWStreamer& S, TRoomcastShowSet aSet)
{
    S.WriteBegin(1);
    S.WriteInt(4);
    for (TRoomcastShowTypes t : {ast_Speaker, ast_Room, ast_Stage, ast_Audience}) S.WriteBoolean(aSet.Contains(t));
    S.WriteEnd();
}

void ReadRoomcastShowSet(TWStreamer& S, TRoomcastShowSet& aSet)
{
    // Starts from an empty set, since the loop only adds members. With a count other than 4 the
    // set therefore stays empty.
    aSet = TRoomcastShowSet();
    S.ReadBegin(1);
    int32_t n = 0;
    S.ReadInt(n, 1);
    if (n == 4) {
        for (TRoomcastShowTypes t : {ast_Speaker, ast_Room, ast_Stage, ast_Audience}) {
            bool b = false;
            S.ReadBoolean(b, 1);
            if (b) aSet.Include(t);
        }
    } else {
        // a count of another layout: its bytes are skipped
        S.CheckReadCount(n, 1);
        S.Set_Position(S.Position() + n);
    }
    S.ReadEnd();
}

void WriteRoomcastViewState(TWStreamer& S, const TRoomcastViewState& aView)
{
    // IsMainProgramProjectFile recognises a project of this program by these two blocks both
    // having version 1. Raising either number means changing that test too.
    S.WriteBegin(1);   // the view window
    S.WriteBegin(1);   // its control
    S.WriteZahl(aView.EulerAngles.x);
    S.WriteZahl(aView.EulerAngles.y);
    S.WriteZahl(aView.EulerAngles.z);
    WriteRoomcastShowSet(S, aView.ShowSet);
    S.WriteEnd();
    S.WriteEnd();
}

void ReadRoomcastViewState(TWStreamer& S, TRoomcastViewState& aView)
{
    S.ReadBegin(1);
    S.ReadBegin(1);
    S.ReadZahl(aView.EulerAngles.x, 1);
    S.ReadZahl(aView.EulerAngles.y, 1);
    S.ReadZahl(aView.EulerAngles.z, 1);
    if (S.InVersionWindow(1, 0)) ReadRoomcastShowSet(S, aView.ShowSet);
    S.ReadEnd();
    S.ReadEnd();
}

// ---------------------------------------------------------------- project section

void WriteRoomcastProject(TWStreamer& S, const TRoomcastProjectRec& P)
{
    // SR2 and the export record follow the unit instead of standing beside their relatives,
    // because they belong to version 3 and the notes to version 4. Moving them would make older
    // sections unreadable.
    S.WriteBegin(4);
    WriteRoomcastViewState(S, P.View);
    WriteVenueDimRec(S, P.Design.VenueDim);
    WriteSpeakerRec(S, P.Design.Speaker);
    WriteFOHRec(S, P.Design.FOH);
    WriteSRRec(S, P.Design.SR);
    WriteTopRec(S, P.Design.Top);
    S.WriteType(P.Unit);
    WriteSRRec(S, P.Design.SR2);
    WriteRoomcastExportRec(S, P.Export);
    S.WriteString(P.Notes.trimmed());
    S.WriteEnd();
}

void ReadRoomcastProject(TWStreamer& S, TRoomcastProjectRec& P)
{
    const int32_t v = S.ReadBegin(4);
    ReadRoomcastViewState(S, P.View);
    ReadVenueDimRec(S, P.Design.VenueDim);
    ReadSpeakerRec(S, P.Design.Speaker);
    ReadFOHRec(S, P.Design.FOH);
    ReadSRRec(S, P.Design.SR);
    ReadTopRec(S, P.Design.Top);
    // Version 1 has no unit and is set to metres explicitly. Later parts that are absent keep what
    // the caller had in P: a version 2 section yields a unit but leaves SR2, Export and Notes
    // untouched.
    if (S.InVersionWindow(2, 0))
        S.ReadEnum(P.Unit, 2, 2);
    else
        P.Unit = kpu_Meter;
    if (S.InVersionWindow(3, 0)) {
        ReadSRRec(S, P.Design.SR2);
        ReadRoomcastExportRec(S, P.Export);
    }
    if (S.InVersionWindow(4, 0)) {
        QString notes;
        S.ReadString(notes, 4);
        P.Notes = notes;
    }
    P.SectionVersion = v;
    S.ReadEnd();
}

// True means that the file has a known project header but its section does not look like one of
// this program. False covers the rest: a project of this program, an unknown header, or a file
// that cannot be read, so it does not prove that the file can be loaded.
bool IsMainProgramProjectFile(const QString& aFileName)
{
    try {
        std::unique_ptr<TWStreamer> S = TWStreamer::Create_OpenFile(aFileName, true);
        const QString own = ResStr(RoomcastStr::SPrincipalVersion), former = ResStr(RoomcastStr::SPrincipalVersionFormer);
        TFileVersionRec version;
        if (S->ReadPrincipalFileVersion(true)) {
            S->ReadBegin(1);
            const int64_t start = S->Position();
            if (S->ReadPrgVersion(own, version)) return false;
            // The failed attempt has already read from the stream, so the second name must be
            // tried from the same start.
            S->Set_Position(start);
            if (!S->ReadPrgVersion(former, version)) return false;
        } else {
            // the older layout begins with the project string itself
            if (!S->ReadFileVersion(former, true)) return false;
            S->ReadBegin(2);
            S->ReadPrgVersion(QString(), 2, 0);
        }
        const int32_t section = S->ReadBegin(4);
        // Section version 7 gives true at once. Version 3 followed by blocks of version 1 and 1
        // gives false, while 3 followed by 2 gives true without reading the inner block.
        if (section < 1 || section > 4) return true;
        // the room view's block holds the block of its control, both version 1
        return S->ReadBegin(1) != 1 || S->ReadBegin(1) != 1;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace Roomcast
