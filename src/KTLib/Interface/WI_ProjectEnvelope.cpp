/*
 * Wraps a caller's section in a versioned block and finds that section again on reading. The
 * reader tries the stream's first block, then a second stream behind it, and falls back to the
 * older layout only when no principal header is found. The callback runs only after a version
 * check has passed, between the begin and end of its block.
 */
#include "WI_ProjectEnvelope.h"

#include "WI_ResStr.h"
#include "W_Strings.h"

namespace {

[[noreturn]] void RaiseFileVersion() { throw EFileVersion(ResStr(WIStr::SFileVersionError)); }

/// The program-version string of the block: the program's own, or the
/// former one when given.
bool ReadOwnPrgVersion(TWStreamer& S, const QString& aPrgVersionStr, const QString& aFormer, TFileVersionRec& aVersion)
{
    const int64_t start = S.Position();
    if (S.ReadPrgVersion(aPrgVersionStr, aVersion)) return true;
    if (aFormer.isEmpty()) return false;
    // The failed attempt has already consumed input, so the second name must start from the same
    // position and with a cleared record.
    S.Set_Position(start);
    aVersion = TFileVersionRec();
    return S.ReadPrgVersion(aFormer, aVersion);
}

} // namespace

void WriteProjectEnvelope(TWStreamer& S, const QString& aPrgVersionStr, const std::function<void(TWStreamer&)>& aWriter)
{
    S.WritePrincipalFileVersion();
    S.WriteBegin(1);
    S.WritePrgVersion(aPrgVersionStr);
    // The section must be written here, between WriteBegin and WriteEnd, to lie inside the block.
    aWriter(S);
    S.WriteEnd();
}

void ReadProjectEnvelope(TWStreamer& S, const QString& aPrgVersionStr, const QString& aPrgVersionStrOld,
                         const std::function<void(TWStreamer&, const TFileVersionRec&)>& aReader,
                         const QString& aPrgVersionStrFormer)
{
    TFileVersionRec version;
    if (S.ReadPrincipalFileVersion(true)) {
        S.ReadBegin(1);
        if (ReadOwnPrgVersion(S, aPrgVersionStr, aPrgVersionStrFormer, version)) {
            aReader(S, version);
            S.ReadEnd();
            return;
        }
        // A stream of another program comes first; ours may follow it.
        S.ReadEnd();
        S.Setup_SecondStream();
        if (S.Eof() || !S.ReadPrincipalFileVersion(false)) RaiseFileVersion();
        S.ReadBegin(1);
        // Clears whatever the first stream's failed check may have left behind.
        version = TFileVersionRec();
        if (!ReadOwnPrgVersion(S, aPrgVersionStr, aPrgVersionStrFormer, version)) RaiseFileVersion();
        aReader(S, version);
        S.ReadEnd();
        return;
    }
    // The older layout begins with the program-version string itself.
    if (!S.ReadFileVersion(aPrgVersionStrOld, true)) RaiseFileVersion();
    S.ReadBegin(2);
    // Nothing from this read is passed on; the callback gets a fresh record instead.
    S.ReadPrgVersion(QString(), 2, 0);
    aReader(S, TFileVersionRec());
    S.ReadEnd();
}
