#include "W_XML.h"

#include "Platform/SysUtils.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <QByteArray>

namespace {

/// Trimmed of blanks and control characters (codes up to 32) at both ends.
QString TrimText(const QString& s)
{
    int b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32) ++b;
    while (e > b && s.at(e - 1).unicode() <= 32) --e;
    return s.mid(b, e - b);
}

bool NameIs(const pugi::xml_node& node, const QString& name)
{
    return QString::fromUtf8(node.name()) == name;
}

/// A list error inside the guard of the list readers.
struct TListError : Exception
{
    TListError() : Exception(QString()) {}
};

/// The list readers' shared rules: read(text) reads into the array and
/// returns the count; it raises on a number that cannot be read.
template <typename Read>
int ReadList(const pugi::xml_node& node, const QString& itemName, int n, bool required, bool strict, Read read)
{
    const QString text = XmlGetItemStr(node, itemName, QString(), required);
    if (text.isEmpty()) {
        if (required) throw Exception(Format(ResStr(WStr::SXmlMissingListValues), {n, itemName}));
        return 0;
    }
    int k = 0;
    try {
        k = read(text);
        if (k > 0) {
            if (strict && k < n) throw TListError();
            return k;
        }
        if (required) throw TListError();
        return 0;
    } catch (const Exception&) {
        if (required) throw Exception(Format(ResStr(WStr::SXmlCommaListFormat), {itemName}));
        return strict && k > 0 ? k : 0;
    }
}

} // namespace

bool XmlIsElement(const pugi::xml_node& node)
{
    return node && node.type() == pugi::node_element;
}

bool XmlIsElementNamed(const pugi::xml_node& node, const QString& name)
{
    return XmlIsElement(node) && NameIs(node, name);
}

pugi::xml_node XmlFindRoot(const pugi::xml_node& node, const QString& rootName)
{
    if (!node) throw Exception(ResStr(WStr::SXmlMissingRoot));
    for (pugi::xml_node n = node; n; n = n.next_sibling())
        if (XmlIsElementNamed(n, rootName)) return n;
    throw Exception(ResStr(WStr::SXmlUnknownRoot));
}

pugi::xml_node XmlFindChild(const pugi::xml_node& node, const QString& name)
{
    if (!node) return {};
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (XmlIsElementNamed(c, name)) return c;
    return {};
}

pugi::xml_node XmlGetChild(const pugi::xml_node& node, const QString& name, bool required)
{
    const pugi::xml_node c = XmlFindChild(node, name);
    if (!c && required) throw Exception(Format(ResStr(WStr::SXmlItemsNotFound), {name}));
    return c;
}

QString XmlGetText(const pugi::xml_node& node, const QString& def)
{
    const pugi::xml_node c = node ? node.first_child() : pugi::xml_node();
    if (!c) return def;
    return TrimText(QString::fromUtf8(c.value()));
}

QString XmlGetItemStr(const pugi::xml_node& node, const QString& itemName, const QString& def, bool required)
{
    const pugi::xml_node item = XmlFindChild(node, itemName);
    if (!item) {
        if (required) throw Exception(Format(ResStr(WStr::SXmlEssentialItem), {itemName}));
        return def;
    }
    return XmlGetText(item, def);
}

int32_t XmlGetItemInt(const pugi::xml_node& node, const QString& itemName, int32_t def, bool required)
{
    const QString s = XmlGetItemStr(node, itemName, QString(), required);
    if (s.isEmpty()) return def;
    if (required) return StrToInt(s);
    int32_t v = 0;
    return TryStrToInt(s, v) ? v : def;
}

double XmlGetItemFloat(const pugi::xml_node& node, const QString& itemName, double def, bool required)
{
    // StrToZahl reads "." whatever the locale, so the process-wide number
    // format is left alone: changing it here would race with threads that
    // format numbers while a document is read (the update check reads on
    // its own thread).
    const QString s = XmlGetItemStr(node, itemName, QString(), required);
    if (s.isEmpty()) return def;
    if (required) return StrToZahl(s);
    double v = 0;
    return TryStrToZahl(s, v) ? v : def;
}

bool XmlGetItemBool(const pugi::xml_node& node, const QString& itemName, bool required)
{
    const QString s = XmlGetItemStr(node, itemName, QString(), required);
    if (s.isEmpty()) return false;
    return StrToBoolean(s, required);
}

QString XmlGetAttrStr(const pugi::xml_node& node, const QString& attrName, const QString& def, bool required)
{
    const QByteArray name = attrName.toUtf8();
    const pugi::xml_attribute a = node ? node.attribute(name.constData()) : pugi::xml_attribute();
    if (!a) {
        if (required) throw Exception(Format(ResStr(WStr::SXmlEssentialAttribute), {attrName, QString::fromUtf8(node.name())}));
        return def;
    }
    return TrimText(QString::fromUtf8(a.value()));
}

int32_t XmlGetAttrInt(const pugi::xml_node& node, const QString& attrName, int32_t def, bool required)
{
    const QByteArray name = attrName.toUtf8();
    const pugi::xml_attribute a = node ? node.attribute(name.constData()) : pugi::xml_attribute();
    if (!a) {
        if (required) throw Exception(Format(ResStr(WStr::SXmlEssentialAttribute), {attrName, QString::fromUtf8(node.name())}));
        return def;
    }
    int32_t v = 0;
    if (TryStrToInt(TrimText(QString::fromUtf8(a.value())), v)) return v;
    if (required) throw Exception(Format(ResStr(WStr::SXmlEssentialAttributeInt), {QString::fromUtf8(node.name())}));
    return def;
}

// List readers:
// 1. The array gets n elements, each the fill value.
// 2. The item text is read (a missing essential item raises its own error).
// 3. An empty text: an essential list raises the missing-values error, an
//    optional one gives 0.
// 4. Up to n numbers are read from the start of the array. k > 0 numbers
//    read give k, except that a strict list with fewer than n is an error.
//    No number read is an error of an essential list, else 0.
// 5. Every error of step 4 (also a number that cannot be read) reaches the
//    caller of an essential list as the comma-list format error; an optional
//    list drops it and gives k when strict and k > 0 numbers were read, else
//    0 (the numbers read before a broken one stay in the array).

int XmlGetItemZahlList(const pugi::xml_node& node, const QString& itemName, int n, double fill, bool required,
                       bool strict, TZahlVector& v)
{
    if (n < 0) n = 0;
    v.assign(static_cast<size_t>(n), fill);
    return ReadList(node, itemName, n, required, strict, [&](const QString& text) {
        QString t = text;
        t.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).remove(QLatin1Char(' '));
        return StrToZahlArray(t, n, v.data(), QStringLiteral(","));
    });
}

int XmlGetItemIntList(const pugi::xml_node& node, const QString& itemName, int n, int32_t fill, bool required,
                      bool strict, TIntegerVector& v)
{
    if (n < 0) n = 0;
    v.assign(static_cast<size_t>(n), fill);
    return ReadList(node, itemName, n, required, strict, [&](const QString& text) {
        return StrToIntArray(text, n, v.data(), QStringLiteral(","));
    });
}
