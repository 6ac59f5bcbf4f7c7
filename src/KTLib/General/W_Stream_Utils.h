#pragma once

// Additions to the block stream: the probe that tells whether a file belongs
// to a program, the texts shown after loading, and the stream forms of a few
// small value kinds that several persistent classes share.

#include "W_Utils.h"

#include <QString>

class TWStreamer;

/// True when the file was written by the program `PrgVersionStr` names (the
/// whole identification compared ignoring case), in its first or in a second
/// stream that follows it; a file without the principal header is compared by
/// its per-format version string `FileVersionStr`. Never raises.
bool CheckStreamFileKind(const QString& Filename, const QString& PrgVersionStr, const QString& FileVersionStr);

/// The file was written by a newer version of the program.
QString MsgNewerFileVersion();
/// The file could be read only in part.
QString MsgPartialRead();
/// The project changes the unit configuration of input values.
QString MsgUnitConfigChange();

/// A block of version 1: the number of flags (4), then bold, italic,
/// underline and strike-out as Booleans.
void WriteFontStyleSet(TFontStyleSet Value, TWStreamer& S);
/// A stored flag count other than 4 gives the empty set (the flags are skipped).
void ReadFontStyleSet(TWStreamer& S, TFontStyleSet& Value);

/// A block of version 2: rows, columns, then the values row by row. A matrix
/// whose rows differ in length is written in the older layout (version 1),
/// every row with its own length.
void WriteComplexMatrix(const TComplexMatrix& Value, TWStreamer& S);
void ReadComplexMatrix(TWStreamer& S, TComplexMatrix& Value);

/// A block of version 1: count, then the values.
void WriteIntVectorBlock(const TIntegerVector& Value, TWStreamer& S);
void ReadIntVectorBlock(TWStreamer& S, TIntegerVector& Value);

/// A block of version 1: count, then Prop, Index1, Index2, Index3 of each.
void WriteTriIndexVector(const TTriIndexVector& Value, TWStreamer& S);
void ReadTriIndexVector(TWStreamer& S, TTriIndexVector& Value);
