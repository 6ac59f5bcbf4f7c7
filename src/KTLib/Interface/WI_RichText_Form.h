#pragma once

// The library's own storage form of a rich-text document (annotations and
// documentation texts in project files): a format string, then a block of
// version 1 with the document as HTML and the pictures it shows, each as its
// name and PNG bytes. Bytes of another form (an older editor's) give the
// plain text that is stored beside them.

#include <QByteArray>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

QByteArray RichTextToBytes(const QTextDocument& aDocument);
/// Loads a document stored by RichTextToBytes; its pictures come from the
/// bytes only, never from a file they name. Bytes of another form or
/// damaged bytes give the plain text instead; false then.
bool RichTextFromBytes(QTextDocument& aDocument, const QByteArray& aBytes, const QString& aPlainText);

/// Calls f for every run of text (fragment) of the document, in order.
template <typename F>
void ForEachTextFragment(const QTextDocument& aDocument, F f)
{
    for (QTextBlock b = aDocument.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid()) f(it.fragment());
}
