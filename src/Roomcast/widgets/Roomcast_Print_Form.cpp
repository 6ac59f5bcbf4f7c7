/*
 * Fills the print preview with a single report job made from the texts of the venue, the speaker
 * and the output, plus a picture of the room. Set_Params is the entry point: it stores the file
 * name, titles the job list, adds the job and then refreshes the preview. The job gets its picture
 * through a callback into the room view and its footer through a draw handler.
 */
#include "Roomcast_Print_Form.h"

#include "Roomcast_DrawGL_Form.h"
#include "Roomcast_ResStr.h"
#include "Roomcast_Venue_PrintJob.h"

#include "Platform/widgets/PrintJobWidgets.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include <QFileInfo>

#include <memory>

namespace Roomcast {

TForm_Print::TForm_Print(QWidget* owner) : TForm_PrintPreviewBase(owner, true)
{
    Add_PreviewArea(Create_Preview(this));
    resize(900, 860);
}

QString TForm_Print::Get_DocTitle() const { return Format(ResStr(RoomcastStr::SPrintDocTitle), {PrgTitle, FFilename}); }

void TForm_Print::Set_Params(const QString& aFilename, const QStringList& aVenueDim, const QStringList& aSpeaker,
                             const QStringList& aOutput, TForm_DrawGL* aDrawGLForm)
{
    FIsInternal = true;
    // The bare file name must be set before the title and the job are made, since both put it into
    // their texts.
    FFilename = QFileInfo(aFilename).fileName();
    FMultiPrintJob.Set_Title(Get_DocTitle());
    Add_VenuePrintJob(aVenueDim, aSpeaker, aOutput, aDrawGLForm);
    FIsInternal = false;
    FPreview->Set_ViewScale(33);
    Update_Preview();
}

void TForm_Print::Add_VenuePrintJob(const QStringList& aVenueDim, const QStringList& aSpeaker,
                                    const QStringList& aOutput, TForm_DrawGL* aDrawGLForm)
{
    // The callback keeps the plain pointer, so the room view must outlive the job; with a null
    // pointer it reports that no picture was drawn.
    auto job = std::make_unique<TKPVenuePrintJob>(aVenueDim, aSpeaker, aOutput, [aDrawGLForm](QImage& b) {
        return aDrawGLForm && aDrawGLForm->DrawForPrinting(b);
    });
    // margins of 20 mm left, 10 mm right, 15 mm top and 10 mm bottom, a
    // header of 20 mm and a footer of 15 mm: the layout's defaults
    job->Layout() = TPrintJobLayout();
    const QString left = Format(ResStr(RoomcastStr::SPrintFooterLeft), {PrgMakerName, PrgTitle, FFilename});
    job->Set_OnDraw([left](TCustomPrintJob& j, QPainter& c, int32_t, const QRect& area, TPrintAreaKinds kind) {
        if (kind == pak_Footer) Draw_RoomcastPrintFooter(c, area, left, j.Get_DocPage());
    });
    FMultiPrintJob.Add_Job(&Own_Job(std::move(job)));
}

} // namespace Roomcast
