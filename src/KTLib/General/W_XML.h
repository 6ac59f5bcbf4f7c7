#pragma once

// Reading XML documents (the product database, the update information):
// finding the root and child elements (items) and reading texts, numbers,
// Booleans and comma lists from items and attributes, either optional with
// a default or essential with a fixed error text. The document is parsed and
// held by pugixml; these helpers only walk its nodes.
//
// An item is a child element; its text is the value of its first child
// node. Every text read is trimmed of blanks and control characters.
// Names compare exactly. Errors are Exceptions with the library's texts;
// number texts that do not convert raise EConvertError.

#include "W_Utils.h"

#include <pugixml.hpp>

#include <QString>

bool XmlIsElement(const pugi::xml_node& node);
bool XmlIsElementNamed(const pugi::xml_node& node, const QString& name);
/// The first element of that name among the node and its following siblings.
pugi::xml_node XmlFindRoot(const pugi::xml_node& node, const QString& rootName);
/// The first child element of that name; a null node, or an error when required.
pugi::xml_node XmlGetChild(const pugi::xml_node& node, const QString& name, bool required);
pugi::xml_node XmlFindChild(const pugi::xml_node& node, const QString& name);
/// The trimmed value of the node's first child, or the default without one.
QString XmlGetText(const pugi::xml_node& node, const QString& def);
QString XmlGetItemStr(const pugi::xml_node& node, const QString& itemName, const QString& def, bool required);
int32_t XmlGetItemInt(const pugi::xml_node& node, const QString& itemName, int32_t def, bool required);
/// "." is the decimal separator whatever the locale (the locale is not touched).
double XmlGetItemFloat(const pugi::xml_node& node, const QString& itemName, double def, bool required);
/// False for an empty or missing item, else StrToBoolean of the text.
bool XmlGetItemBool(const pugi::xml_node& node, const QString& itemName, bool required);
QString XmlGetAttrStr(const pugi::xml_node& node, const QString& attrName, const QString& def, bool required);
int32_t XmlGetAttrInt(const pugi::xml_node& node, const QString& attrName, int32_t def, bool required);
/// Reads up to n comma-separated numbers of the item into v (sized to n and
/// filled with fill first); returns how many were read. See the unit's
/// source for the rules on empty, short and broken lists.
int XmlGetItemZahlList(const pugi::xml_node& node, const QString& itemName, int n, double fill, bool required,
                       bool strict, TZahlVector& v);
int XmlGetItemIntList(const pugi::xml_node& node, const QString& itemName, int n, int32_t fill, bool required,
                      bool strict, TIntegerVector& v);
