#include "Platform/SysColors.h"

#include "Platform/Application.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

struct TSysColorEntry
{
    int Role;          ///< QPalette::ColorRole, or -1 when the palette has no match
    bool Disabled;     ///< take the colour of the disabled group
    uint32_t Fallback; ///< 0x00BBGGRR
};

// Indexes 0..30 of the desktop's system colours.
constexpr TSysColorEntry SysColors[] = {
    {-1, false, 0xC8C8C8},                            //  0 scroll bar
    {-1, false, 0x000000},                            //  1 desktop background
    {-1, false, 0xD1B499},                            //  2 active caption
    {-1, false, 0xDBCDBF},                            //  3 inactive caption
    {QPalette::Window, false, 0xF0F0F0},              //  4 menu
    {QPalette::Base, false, 0xFFFFFF},                //  5 window
    {-1, false, 0x646464},                            //  6 window frame
    {QPalette::WindowText, false, 0x000000},          //  7 menu text
    {QPalette::Text, false, 0x000000},                //  8 window text
    {-1, false, 0x000000},                            //  9 caption text
    {-1, false, 0xB4B4B4},                            // 10 active border
    {-1, false, 0xFCF7F4},                            // 11 inactive border
    {-1, false, 0xABABAB},                            // 12 application workspace
    {QPalette::Highlight, false, 0xD77800},           // 13 highlight
    {QPalette::HighlightedText, false, 0xFFFFFF},     // 14 highlighted text
    {QPalette::Button, false, 0xF0F0F0},              // 15 button face
    {QPalette::Dark, false, 0xA0A0A0},                // 16 button shadow
    {QPalette::Text, true, 0x6D6D6D},                 // 17 grey text
    {QPalette::ButtonText, false, 0x000000},          // 18 button text
    {-1, false, 0x000000},                            // 19 inactive caption text
    {QPalette::Light, false, 0xFFFFFF},               // 20 button highlight
    {QPalette::Shadow, false, 0x696969},              // 21 3D dark shadow
    {QPalette::Midlight, false, 0xE3E3E3},            // 22 3D light
    {QPalette::ToolTipText, false, 0x000000},         // 23 info text
    {QPalette::ToolTipBase, false, 0xE1FFFF},         // 24 info background
    {-1, false, 0x000000},                            // 25 (unused)
    {QPalette::Link, false, 0xCC6600},                // 26 hot light
    {-1, false, 0xEAD1B9},                            // 27 gradient active caption
    {-1, false, 0xF2E4D7},                            // 28 gradient inactive caption
    {QPalette::Highlight, false, 0xFF9933},           // 29 menu highlight
    {QPalette::Window, false, 0xF0F0F0},              // 30 menu bar
};

} // namespace

uint32_t ColorToRGB(uint32_t c)
{
    if (!IsSystemColor(c)) return c;
    const uint32_t index = c & 0xFFu;
    if (index >= std::size(SysColors)) return 0x000000;
    const TSysColorEntry& e = SysColors[index];
    if (e.Role >= 0 && HasGuiApplication()) {
        const QColor q = QGuiApplication::palette().color(e.Disabled ? QPalette::Disabled : QPalette::Active,
                                                          QPalette::ColorRole(e.Role));
        return QColorToColor(q);
    }
    return e.Fallback;
}

QColor ColorToQColor(uint32_t c)
{
    const uint32_t rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

uint32_t QColorToColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return RGBToColor(uint8_t(rgb.red()), uint8_t(rgb.green()), uint8_t(rgb.blue()));
}
