#pragma once

// Loudspeaker systems between projects and running instances of the
// program: the speaker clipboard image (format "VxSpeaker_Items") and the
// binary speaker file ".ovs". Both carry one systems block: the database
// version, the count and per system its product ID, its kind and its own
// block. The image starts with the magic "ORVA Speaker 000 1.000" and a
// block holding the writing instance and the systems block; the file starts
// with the library's principal header and a block holding the magic and a
// block around the systems block.
//
// A read fills fresh systems of this list only when the whole image or
// file read; a damaged one raises and leaves the list empty. Systems of
// products the database does not know are left out. Until Transfer
// hands them to a project, the systems belong to the list.

#include "W_Procs.h"
#include "W_Utils.h"

#include <QString>

#include <cstdint>

class TKPDataBase;
class TKPSystemBase;
class TWStreamer;

class TKPSpeakerClipboardList : public TObject
{
public:
    TKPSpeakerClipboardList();
    ~TKPSpeakerClipboardList() override;

    /// The writers take every system of the list they are given, not only the selected ones.
    void Set_WriteAll() { FWriteAll = true; }
    /// The image read last was written by another running instance.
    bool Get_IsOtherInstance() const { return FIsOtherInstance; }
    /// The systems read, until Transfer.
    const TObjListOf<TKPSystemBase>& Get_Systems() const { return FSystems; }

    /// Puts the image of the systems (TKPSystemBase) on the clipboard under
    /// the speaker format, alone. Raises when there is no clipboard.
    void WriteToClipboard(TKPDataBase& aDatabase, const TList& aSystems) const;
    /// Reads the clipboard's image and renames the systems that clash with
    /// the existing ones; true when it held a system. False without an
    /// image; an image of another kind or a damaged one raises.
    bool ReadFromClipboard(TKPDataBase& aDatabase, const TList& aSystemsExisting);
    /// Writes the speaker file through a temporary file that replaces it
    /// only when complete.
    void WriteToFile(TKPDataBase& aDatabase, const TList& aSystems, const QString& aFilename) const;
    /// Reads the speaker file and renames the systems that clash with the existing ones.
    void ReadFromFile(TKPDataBase& aDatabase, const TList& aSystemsExisting, const QString& aFilename);

    /// The clipboard image at the stream's position, as written by the instance aInstance.
    void WriteImage(TWStreamer& S, TKPDataBase& aDatabase, const TList& aSystems, int64_t aInstance) const;
    /// Reads an image; "Data format of speaker records not compatible." for another magic.
    void ReadImage(TWStreamer& S, TKPDataBase& aDatabase, const TList& aSystemsExisting);
    /// The speaker file's content at the stream's position.
    void WriteFileContent(TWStreamer& S, TKPDataBase& aDatabase, const TList& aSystems) const;
    /// Reads a speaker file's content; EFileVersion without the principal header.
    void ReadFileContent(TWStreamer& S, TKPDataBase& aDatabase, const TList& aSystemsExisting);

    /// An incoming system stands where a different existing one stands.
    bool Check_Collision(const TList& aSystemsExisting) const;
    /// Moves, then turns every incoming system about the origin (degrees).
    void Speakers_ShiftRot(const T3Vector& aOffset, double aRot);
    /// Appends the incoming systems to aSystems in the order they came in,
    /// all selected; this list is empty afterwards.
    void Transfer(TObjList& aSystems);
    /// An incoming system of the kind and (letter case aside) the name of an
    /// existing one gets the next number no system holds: "Left 1" beside
    /// "Left 1" and "Left 2" becomes "Left 3", "Array 1 left" beside "Array 1
    /// left" becomes "Array 2 left", "Array" beside "Array" becomes "Array 2".
    void Rename_Duplicates(const TList& aSystemsExisting);

private:
    int32_t CountWritten(const TList& aSystems) const;
    void Write_SystemsBlock(TWStreamer& S, TKPDataBase& aDatabase, const TList& aSystems) const;
    void Read_SystemsBlock(TWStreamer& S, TKPDataBase& aDatabase);

    TObjListOf<TKPSystemBase> FSystems;
    bool FIsOtherInstance = false;
    bool FWriteAll = false;
};

/// What tells the running instance from the others in a clipboard image.
int64_t SpeakerClipInstance();

/// Asks where to save a speaker file, starting in the speaker folder of the
/// settings; the file need not exist. On OK the chosen folder becomes the
/// speaker folder. False when cancelled.
bool Execute_SpeakerBinSaveDialog(QString& aFileName);
