#pragma once

#include "Platform/Exception.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/// A settings file could not be read or written.
class EIniFileError : public Exception
{
public:
    explicit EIniFileError(const QString& message) : Exception(message) {}
};

/// A Windows-style ini file: "[Section]" lines and "Key=Value" lines.
///
/// Sections and keys are found ignoring letter case, through an index of
/// their case-folded names; the first of several equal sections (or keys of
/// a section) is the one read and written. The file's order, comments and
/// spelling are kept; new keys go to the end of their section, new sections
/// to the end of the file. Values are stored as they are (no escaping); a
/// value enclosed in matching quotes reads without them, and line breaks
/// inside a written key or value become blanks so that a value can never
/// break the file apart.
///
/// Changes are kept in memory until UpdateFile (or the destructor) writes
/// them. Writing reads the file afresh, applies this object's changes to it
/// in the order they were made (so that keys written meanwhile by another
/// program survive) and replaces the file through a temporary file and a
/// rename: a failed write leaves the old file whole.
class TIniFile
{
public:
    explicit TIniFile(const QString& fileName);
    /// Writes pending changes; a failure is reported through the failure
    /// handler (see SetIniWriteFailureHandler), as a destructor cannot raise.
    ~TIniFile();
    /// The settings of an ini text that is no file (an answer of a server),
    /// for reading: there is no file to write changes to.
    static std::unique_ptr<TIniFile> FromText(const QString& text);
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QString& FileName() const { return FFileName; }

    /// The text of the key; the default when the section or key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    /// Decimal, "$1F" or "0x1F"; a text that is no 32-bit integer gives the default.
    int32_t ReadInteger(const QString& section, const QString& key, int32_t def) const;
    void WriteInteger(const QString& section, const QString& key, int32_t value);
    /// An integer other than 0 is true, 0 is false; a text that is no integer gives the default.
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    /// Writes "1" or "0".
    void WriteBool(const QString& section, const QString& key, bool value);
    /// A number with "." as decimal separator; anything else gives the default.
    double ReadFloat(const QString& section, const QString& key, double def) const;
    /// Writes the shortest text that reads back as the same double.
    void WriteFloat(const QString& section, const QString& key, double value);

    /// Clears the list and fills it with the keys of the section in file order.
    void ReadSection(const QString& section, QStringList& keys) const;
    /// Clears the list and fills it with the section names in file order.
    void ReadSections(QStringList& sections) const;
    /// Clears the list and fills it with "Key=Value" of every key of the section.
    void ReadSectionValues(const QString& section, QStringList& lines) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    /// Removes every section of that name with all its lines.
    void EraseSection(const QString& section);
    /// Removes the key (every line of it) from the section.
    void DeleteKey(const QString& section, const QString& key);

    /// Writes the pending changes; raises EIniFileError when the file cannot
    /// be written, or when it existed but could not be read (it is then left
    /// as it is rather than replaced by this object's partial view).
    void UpdateFile();
    /// Writes the changes as UpdateFile does, but tells a failure (through
    /// TellIniWriteFailure) instead of raising it, and drops the changes so
    /// that it is told once. True when written.
    bool UpdateFileOrTell();
    bool HasPendingChanges() const { return !FJournal.empty(); }
    /// Empty when the file was read (or did not exist), else why it was not.
    const QString& LoadError() const { return FLoadError; }

    /// Files above this size are not read (a settings file is never that
    /// big); a section, key and value written together may not be longer.
    static constexpr int64_t MaxFileSize = 32 * 1024 * 1024;

    struct TContent;

private:
    TIniFile();

    enum TOp : uint8_t { op_Write, op_EraseSection, op_DeleteKey };
    struct TJournalEntry
    {
        TOp Op;
        QString Section, Key, Value;
    };

    static void Apply(TContent& c, const TJournalEntry& j);
    void Record(TOp op, const QString& section, const QString& key, const QString& value);

    QString FFileName;
    std::unique_ptr<TContent> FContent;
    QString FLoadError;
    std::vector<TJournalEntry> FJournal;
};

/// What is done with a settings write that failed (UpdateFileOrTell, the
/// destructor of TIniFile): the handler receives the message. The windows
/// layer installs one that shows it in an error box; without one the
/// message goes to the warning log.
using TIniWriteFailureHandler = std::function<void(const QString& message)>;
void SetIniWriteFailureHandler(TIniWriteFailureHandler handler);
/// Hands the message of a failed settings write to the handler.
void TellIniWriteFailure(const QString& message);
