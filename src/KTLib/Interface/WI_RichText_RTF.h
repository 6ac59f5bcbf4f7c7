#pragma once

// A small writer of the Rich Text Format, for offering a document to other
// programs through the clipboard: paragraphs with their alignment, runs with
// font, size, bold, italic, underline and colour. Pictures are left out;
// a run may be replaced by the caller's own RTF (curve links drawn as their
// legend picture).

#include <QByteArray>
#include <QString>

#include <functional>

class QTextDocument;

/// Writes the RTF of a run whose anchor is aTag into aRTF; false: the run
/// is written as its text.
using TRTFAnchorWriter = std::function<bool(const QString& aTag, QByteArray& aRTF)>;

/// The whole document as RTF (ASCII; other characters as \uN escapes).
QByteArray RichTextToRTF(const QTextDocument& aDocument, const TRTFAnchorWriter& aAnchorWriter = {});
/// A text escaped for RTF output.
QByteArray RTFEscape(const QString& aText);
