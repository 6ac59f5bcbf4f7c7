#pragma once

// "Printing": the companion's report in the print window of both programs
// (the preview alone, at 33 %). It prints on the program's printer, whose
// printer, page size and orientation "Printer Settings" of the settings
// file keep between runs: read when the window opens, written after a
// confirmed set-up.

#include "WI_Print_Preview_Form.h"

#include <QString>
#include <QStringList>

namespace Roomcast {

class TForm_DrawGL;

class TForm_Print : public TForm_PrintPreviewBase
{
    Q_OBJECT

public:
    explicit TForm_Print(QWidget* owner);

    void Set_Params(const QString& aFilename, const QStringList& aVenueDim, const QStringList& aSpeaker,
                    const QStringList& aOutput, TForm_DrawGL* aDrawGLForm);

    /// The document's title: "%s - %s" with the program title and the file.
    QString Get_DocTitle() const;

protected:
    QString Get_PrintFilename() const override { return FFilename; }

private:
    void Add_VenuePrintJob(const QStringList& aVenueDim, const QStringList& aSpeaker, const QStringList& aOutput,
                           TForm_DrawGL* aDrawGLForm);

    QString FFilename;
};

} // namespace Roomcast
