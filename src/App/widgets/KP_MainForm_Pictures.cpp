/*
 * Builds the main window's pictures at run time from short SVG fragments, so that one set of
 * outlines serves both colour schemes and whatever size the image list has. Fill_MainFormPictures
 * walks the picture indices in order, looks up each one's fragment in PicBodies and has RenderPic
 * turn it into a transparent image. MainFormLogo stands apart from that table and paints its arcs
 * and lettering directly with QPainter. Nothing is cached, so another scheme or size needs a new
 * call.
 */
#include "KP_MainForm_Pictures.h"

#include "KP_Database.h"

#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <QSvgRenderer>

#include <utility>

namespace {

// Outlines on a 24 x 24 grid; "FG" is the scheme's drawing colour.
const char* const PicHead =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' fill='none' stroke='FG' stroke-width='1.7' "
    "stroke-linecap='round' stroke-linejoin='round'>";

/// A loudspeaker front: the cabinet with a woofer and a horn.
#define PIC_SPEAKER(x, y) \
    "<rect x='" #x "' y='" #y "' width='9' height='13' rx='1'/><circle cx='" #x "' cy='" #y "' r='0' />"

// Each fragment is placed inside the svg element opened by PicHead and inherits its empty fill and
// FG stroke. Colours written as hex stay the same in both schemes. Later shapes cover earlier
// ones, which is why ContourForm repeats its frame after the coloured bands. The order of entries
// does not matter, because they are looked up by index, but an index must be below MainPic::Count
// to be reached.
const std::pair<int32_t, const char*> PicBodies[] = {
    {MainPic::Duplicate, "<rect x='3' y='3' width='12' height='12' rx='1.5'/>"
                         "<rect x='9' y='9' width='12' height='12' rx='1.5' fill='#8fc1e8'/>"},
    {MainPic::Rename, "<path d='M3 17 L7 7 L11 17 M4.6 13.5 H9.4'/><path d='M15 5 V19 M13 5 H17 M13 19 H17'/>"},
    {MainPic::Help, "<circle cx='12' cy='12' r='9'/><path d='M9.2 9.3 a2.9 2.9 0 1 1 4.2 2.6 c-1 .5-1.4 1.1-1.4 2.1'/>"
                    "<circle cx='12' cy='17' r='0.6' fill='FG'/>"},
    {MainPic::Save, "<path d='M4 4 H17 L20 7 V20 H4 Z'/><rect x='7' y='4' width='9' height='5'/>"
                    "<rect x='7' y='13' width='10' height='7' fill='#8fc1e8'/>"},
    {MainPic::Open, "<path d='M3 7 V19 H19 L21 10 H7 L5 19'/><path d='M3 7 H9 L11 5 H17 V10'/>"},
    {MainPic::OpenFile, "<path d='M3 7 V19 H19 L21 10 H7 L5 19' fill='#f4d37a'/><path d='M3 7 H9 L11 5 H17 V10'/>"},
    {MainPic::OpenFileDisabled, "<path d='M3 7 V19 H19 L21 10 H7 L5 19' stroke='#a0a0a0'/>"
                                "<path d='M3 7 H9 L11 5 H17 V10' stroke='#a0a0a0'/>"},
    {MainPic::Edit, "<path d='M4 20 L5 15 L15 5 L19 9 L9 19 Z'/><path d='M13 7 L17 11'/>"},
    {MainPic::AddSpeaker, "<rect x='3' y='4' width='11' height='16' rx='1.5'/><circle cx='8.5' cy='14.5' r='3'/>"
                          "<circle cx='8.5' cy='8' r='1.4'/><path d='M18 9 V17 M14 13 H22' stroke='#2e9a3e' "
                          "stroke-width='2.2'/>"},
    {MainPic::Delete, "<path d='M6 6 L18 18 M18 6 L6 18' stroke='#c8322d' stroke-width='2.4'/>"},
    {MainPic::ZoomIn, "<circle cx='10' cy='10' r='6'/><path d='M14.5 14.5 L20 20' stroke-width='2.4'/>"
                      "<path d='M7 10 H13 M10 7 V13'/>"},
    {MainPic::ZoomOut, "<circle cx='10' cy='10' r='6'/><path d='M14.5 14.5 L20 20' stroke-width='2.4'/>"
                       "<path d='M7 10 H13'/>"},
    {MainPic::ZoomReset, "<circle cx='10' cy='10' r='6'/><path d='M14.5 14.5 L20 20' stroke-width='2.4'/>"
                         "<path d='M7.5 8.5 H12.5 M7.5 11.5 H12.5'/>"},
    {MainPic::Print, "<rect x='7' y='3' width='10' height='6'/><rect x='3' y='9' width='18' height='8' rx='1.5'/>"
                     "<rect x='7' y='14' width='10' height='7' fill='#ffffff'/>"},
    {MainPic::Lock, "<rect x='5' y='11' width='14' height='10' rx='1.5'/><path d='M8 11 V8 a4 4 0 0 1 8 0 V11'/>"},
    {MainPic::ContourForm, "<rect x='3' y='3' width='18' height='18' rx='1'/>"
                           "<path d='M3 14 C7 10 10 16 21 9 V21 H3 Z' fill='#e05a3a' stroke='none'/>"
                           "<path d='M3 18 C8 14 12 19 21 14 V21 H3 Z' fill='#f2c037' stroke='none'/>"
                           "<path d='M3 10 C7 7 11 12 21 5 V9 C10 16 7 10 3 14 Z' fill='#5aa9e6' stroke='none'/>"
                           "<rect x='3' y='3' width='18' height='18' rx='1'/>"},
    {MainPic::ContourRun, "<rect x='3' y='3' width='18' height='18' rx='1'/>"
                          "<path d='M3 15 C8 11 12 17 21 11 V21 H3 Z' fill='#f2c037' stroke='none'/>"
                          "<path d='M9 7 L17 12 L9 17 Z' fill='#2e9a3e' stroke='#1f6b2b'/>"},
    {MainPic::ContourRunning, "<rect x='3' y='3' width='18' height='18' rx='1'/>"
                              "<rect x='8' y='8' width='8' height='8' fill='#c8322d' stroke='#8f1f1b'/>"},
    {MainPic::View3D, "<path d='M12 3 L20 7.5 V16.5 L12 21 L4 16.5 V7.5 Z'/><path d='M4 7.5 L12 12 L20 7.5 M12 12 V21'/>"},
    {MainPic::MoveSpeaker, "<rect x='8' y='7' width='8' height='10' rx='1'/><circle cx='12' cy='13.5' r='2'/>"
                           "<path d='M12 1.5 V5 M10.5 3 L12 1.5 L13.5 3 M12 22.5 V19 M10.5 21 L12 22.5 L13.5 21 "
                           "M1.5 12 H6 M3 10.5 L1.5 12 L3 13.5 M22.5 12 H18 M21 10.5 L22.5 12 L21 13.5' "
                           "stroke='#2a7fc4'/>"},
    {MainPic::MoveVenue, "<path d='M4 15 L10 10 H20 L14 15 Z' fill='#b8d8a8'/>"
                         "<path d='M12 2 V8 M10.5 3.5 L12 2 L13.5 3.5 M12 17 V22 M10.5 20.5 L12 22 L13.5 20.5 "
                         "M1.5 12.5 L3.5 11 M21 12 L22.5 12.5' stroke='#2a7fc4'/>"},
    {MainPic::MoveVertex, "<path d='M4 17 L9 12 H20 L15 17 Z'/><circle cx='9' cy='12' r='2.2' fill='#e05a3a' "
                          "stroke='#8f1f1b'/><path d='M9 2 V7 M7.5 3.5 L9 2 L10.5 3.5' stroke='#2a7fc4'/>"},
    {MainPic::Groups, "<rect x='3' y='3' width='7' height='5' rx='1'/><path d='M6.5 8 V19 H12 M6.5 13.5 H12'/>"
                      "<rect x='12' y='11' width='9' height='5' rx='1' fill='#8fc1e8'/>"
                      "<rect x='12' y='17' width='9' height='5' rx='1' fill='#8fc1e8'/>"},
    {MainPic::Positions, "<rect x='3' y='4' width='18' height='16' rx='1'/><path d='M3 9 H21 M3 14 H21 M9 4 V20'/>"
                         "<path d='M3 4 H21 V9 H3 Z' fill='#8fc1e8'/>"},
    {MainPic::VenueForm, "<path d='M3 17 L8 13 H21 L16 17 Z' fill='#b8d8a8'/><path d='M3 12 L8 8 H21 L16 12 Z'/>"
                         "<path d='M3 7 L8 3 H21 L16 7 Z'/>"},
};

// Joins head, body and closing tag into a complete SVG document, then paints it on a fresh image
// of the requested size.
QImage RenderPic(const char* aBody, const QColor& aFg, int aWidth, int aHeight)
{
    QByteArray svg = QByteArray(PicHead) + aBody + "</svg>";
    // QColor::name() gives the #rrggbb form, so 0x22, 0x22, 0x22 becomes #222222. The replacement
    // covers every FG in the document, including fills in a body such as Help's dot, so those
    // letters cannot be used there for anything else.
    svg.replace("FG", aFg.name().toLatin1());
    QImage img(aWidth, aHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this fill, stray data would show around the
    // outlines.
    img.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves a margin of 2 pixels on each side. At 28 x 28 the drawing covers 24 x 24 pixels,
    // exactly one per grid unit.
    renderer.render(&p, QRectF(2, 2, aWidth - 4, aHeight - 4));
    return img;
}

} // namespace

void Fill_MainFormPictures(TKPImageList& aList, bool aWhiteOnBlack)
{
    // Pictures are appended below, so old entries must go first or the new ones would not start at
    // index 0.
    aList.Clear();
    const QColor fg = aWhiteOnBlack ? QColor(0xdd, 0xdd, 0xdd) : QColor(0x22, 0x22, 0x22);
    // One blank image serves all the gaps in the numbering, such as 3, 6 and 9.
    QImage empty(aList.Width(), aList.Height(), QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    // Exactly one image is added per index, with or without a body; skipping a gap would shift
    // every later picture away from its MainPic number.
    for (int32_t i = 0; i < MainPic::Count; ++i) {
        const char* body = nullptr;
        for (const auto& [index, b] : PicBodies)
            if (index == i) body = b;
        aList.Add(body ? RenderPic(body, fg, aList.Width(), aList.Height()) : empty);
    }
}

// All measures derive from aHeight in whole pixels. With a height of 40 the image is 120 wide and
// r is 20.
QImage MainFormLogo(bool aWhiteOnBlack, int aHeight)
{
    const int width = aHeight * 3;
    QImage img(width, aHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the lettering follows the scheme; the arcs keep their red on both backgrounds.
    const QColor fg = aWhiteOnBlack ? QColor(0xee, 0xee, 0xee) : QColor(0x1a, 0x1a, 0x1a);
    // three arcs of a radiating source, then the maker's word
    const int r = aHeight / 2;
    // The pen width is a fraction of the height, about 4.4 pixels at 40, so the strokes keep their
    // proportion.
    p.setPen(QPen(QColor(0xd0, 0x3a, 0x2a), aHeight / 9.0, Qt::SolidLine, Qt::RoundCap));
    for (int k = 1; k <= 3; ++k) {
        // The radii grow in steps of half r: 10, 20 and 30 for a height of 40.
        const int d = k * r / 2;
        // All three arcs share the centre (r / 2, r), here (10, 20). Qt counts angles in
        // sixteenths of a degree, anticlockwise from three o'clock, so each arc runs from -50 to
        // +50 degrees and bulges to the right.
        p.drawArc(QRect(r / 2 - d, r - d, 2 * d, 2 * d), -50 * 16, 100 * 16);
    }
    QFont f(QStringLiteral("Sans"));
    f.setBold(true);
    // A size in pixels keeps the lettering in step with the image whatever the screen's
    // resolution: 22 for a height of 40.
    f.setPixelSize(aHeight * 11 / 20);
    f.setLetterSpacing(QFont::PercentageSpacing, 112);
    p.setFont(f);
    p.setPen(fg);
    // The text box starts at x = 34 for a height of 40 and takes the remaining 86 pixels of the
    // width.
    p.drawText(QRect(r + r / 2 + 4, 0, width - r - r / 2 - 4, aHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("ORVA"));
    return img;
}
