/*
 * Checks the XML readers of W_XML.h against small documents written as strings. Each test first
 * calls Load, which parses the text into the fixture's document and finds the root that the
 * readers then start from. The tests mostly come in pairs around the essential flag: a missing or
 * malformed optional value yields the default, while an essential one raises an exception. ErrorOf
 * turns that exception into its text, so messages are compared exactly. One test switches the C
 * and Qt locales and restores both.
 */
#include "W_XML.h"

#include "Platform/Exception.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>

namespace {

class XmlTest : public ::testing::Test
{
protected:
    pugi::xml_document doc;
    // Only a handle into doc: it stays usable as long as doc lives and is not loaded again.
    pugi::xml_node root;

    void Load(const char* text)
    {
        // pugixml drops comments and the declaration by default. The extra flags keep them as
        // nodes, so the root search has something to step over.
        ASSERT_TRUE(doc.load_string(text, pugi::parse_default | pugi::parse_comments | pugi::parse_declaration));
        root = XmlFindRoot(doc.first_child(), "Database");
    }
};

// Runs f and gives the message of the Exception it throws. The fixed text for no exception makes a
// missing throw show up as an ordinary mismatch; exceptions of other types pass through to
// GoogleTest.
template <typename F>
QString ErrorOf(F f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no error)";
}

} // namespace

TEST_F(XmlTest, FindsTheRootBehindDeclarationsAndComments)
{
    Load("<?xml version=\"1.0\"?><!-- made by hand --><Database Version=\"500\"><Series/></Database>");
    EXPECT_TRUE(XmlIsElementNamed(root, "Database"));
    EXPECT_FALSE(XmlIsElementNamed(root, "database")); // names compare exactly
    // An empty start node and a root of another name are told apart by their messages.
    EXPECT_EQ(ErrorOf([&] { XmlFindRoot(pugi::xml_node(), "Database"); }), "Missing root node");
    EXPECT_EQ(ErrorOf([&] { XmlFindRoot(doc.first_child(), "LastVersionInfo"); }), "Unknown root name");
    EXPECT_FALSE(XmlIsElement(pugi::xml_node()));
}

TEST_F(XmlTest, ItemsAndAttributesOptionalOrEssential)
{
    // The padding in the attributes and in Name is there to be trimmed, Count appears twice, and
    // Bad and BadInt begin with digits but are no integers.
    Load("<Database Version=\" 500 \" Name=\"  KP \" Bad=\"12a\">"
         "<Name>\r\n   Line Array  \t\r\n</Name><Empty/><Count>42</Count><Count>7</Count>"
         "<Gain>0.25</Gain><BadInt>4x</BadInt><On>TRUE</On><Off>0</Off><Maybe>yes</Maybe>"
         "<Speakers><Speaker/></Speakers></Database>");
    EXPECT_EQ(XmlGetItemStr(root, "Name", "def", true), "Line Array");
    // An element that is present but empty satisfies the essential flag, so the default comes back
    // without an error.
    EXPECT_EQ(XmlGetItemStr(root, "Empty", "def", true), "def");
    EXPECT_EQ(XmlGetItemStr(root, "Missing", "def", false), "def");
    EXPECT_EQ(ErrorOf([&] { XmlGetItemStr(root, "Missing", "", true); }), "aEssential item \"Missing\" not found");
    EXPECT_EQ(XmlGetItemInt(root, "Count", 0, true), 42); // the first of equal items
    EXPECT_EQ(XmlGetItemInt(root, "BadInt", -1, false), -1);
    EXPECT_THROW(XmlGetItemInt(root, "BadInt", -1, true), EConvertError);
    EXPECT_EQ(XmlGetItemInt(root, "Empty", 9, true), 9);
    EXPECT_EQ(XmlGetItemFloat(root, "Gain", 0, true), 0.25);
    EXPECT_EQ(XmlGetItemFloat(root, "Name", 1.5, false), 1.5);
    EXPECT_THROW(XmlGetItemFloat(root, "Name", 1.5, true), EConvertError);
    // The last argument is the essential flag, not a default: a missing or unreadable optional
    // item reads as false.
    EXPECT_TRUE(XmlGetItemBool(root, "On", true));
    EXPECT_FALSE(XmlGetItemBool(root, "Off", true));
    EXPECT_FALSE(XmlGetItemBool(root, "Missing", false));
    EXPECT_FALSE(XmlGetItemBool(root, "Maybe", false));
    EXPECT_THROW(XmlGetItemBool(root, "Maybe", true), Exception);

    EXPECT_EQ(XmlGetAttrStr(root, "Name", "", true), "KP");
    EXPECT_EQ(XmlGetAttrInt(root, "Version", 0, true), 500);
    EXPECT_EQ(XmlGetAttrInt(root, "Missing", 3, false), 3);
    EXPECT_EQ(XmlGetAttrInt(root, "Bad", 3, false), 3);
    EXPECT_EQ(ErrorOf([&] { XmlGetAttrInt(root, "Bad", 3, true); }),
              "aEssential attribute, format error in integer number in \"Database\"");
    EXPECT_EQ(ErrorOf([&] { XmlGetAttrStr(root, "Id", "", true); }),
              "aEssential attribute \"Id\" not found in item Database");

    EXPECT_TRUE(XmlIsElementNamed(XmlGetChild(root, "Speakers", true), "Speakers"));
    // A child that isn't found comes back as an empty node, which converts to false.
    EXPECT_FALSE(XmlGetChild(root, "Arrays", false));
    EXPECT_EQ(ErrorOf([&] { XmlGetChild(root, "Arrays", true); }), "Items under \"Arrays\" not found");
    EXPECT_EQ(XmlGetText(XmlFindChild(root, "Empty"), "none"), "none");
}

TEST_F(XmlTest, FloatsReadWithADecimalPointWhateverTheLocale)
{
    Load("<Database><Gain>0.25</Gain><Level>-1.5e1</Level><Comma>0,25</Comma></Database>");
    // A user locale with a decimal comma, in Qt and, where the system has one, in C.
    struct TCommaLocale
    {
        // A null name only queries the locale. The text is copied because later setlocale calls
        // may overwrite the returned string.
        const std::string SavedC = std::setlocale(LC_NUMERIC, nullptr);
        const QLocale SavedQt;
        TCommaLocale()
        {
            // Takes the first locale the system has installed. If none is, the C locale stays as
            // it was and only the Qt side has a comma.
            for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"})
                if (std::setlocale(LC_NUMERIC, name)) break;
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        }
        // Runs on every way out of the test, including the early return of a failed ASSERT, so
        // later tests don't inherit the comma.
        ~TCommaLocale()
        {
            std::setlocale(LC_NUMERIC, SavedC.c_str());
            QLocale::setDefault(SavedQt);
        }
    } comma;
    // Without this check the reads below could pass merely because the switch to a comma had not
    // taken effect.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(XmlGetItemFloat(root, "Gain", 0, true), 0.25);
    EXPECT_EQ(XmlGetItemFloat(root, "Gain", 0, false), 0.25);
    EXPECT_EQ(XmlGetItemFloat(root, "Level", 0, true), -15);
    EXPECT_EQ(XmlGetItemFloat(root, "Comma", 9, false), 9); // a decimal comma is no number in the file
}

TEST_F(XmlTest, NumberListsOfOptionalAndEssentialItems)
{
    Load("<Database><Two> 1.5,\n 2.5 </Two><Three>1,2,3</Three><Broken>1,x,3</Broken><Blank/>"
         "<Ints> 4 , 5 </Ints><BadInts>4,5.5</BadInts></Database>");
    TZahlVector v;
    // The arguments after the name are the wanted count, the fill value, the essential flag and
    // the strict flag. The result is how many numbers were read, 2 here, and the vector is still
    // filled up to 4 entries.
    EXPECT_EQ(XmlGetItemZahlList(root, "Two", 4, -1, false, false, v), 2);
    EXPECT_EQ(v, TZahlVector({1.5, 2.5, -1, -1}));
    EXPECT_EQ(XmlGetItemZahlList(root, "Two", 4, -1, false, true, v), 2); // strict but optional: no error
    // Too few numbers raise an error only when the item is both strict and essential: 2 were found
    // where 4 are wanted.
    EXPECT_EQ(ErrorOf([&] { XmlGetItemZahlList(root, "Two", 4, -1, true, true, v); }),
              "Format error in comma list.\r\nItem: Two");
    EXPECT_EQ(XmlGetItemZahlList(root, "Three", 2, 0, true, true, v), 2); // extra numbers are not read
    EXPECT_EQ(v, TZahlVector({1, 2}));

    // A broken list reports 0 even though its first number was stored, so the result can't be used
    // to tell which entries were overwritten.
    EXPECT_EQ(XmlGetItemZahlList(root, "Broken", 3, 9, false, false, v), 0);
    EXPECT_EQ(v, TZahlVector({1, 9, 9})); // the number before the broken one stays
    EXPECT_EQ(ErrorOf([&] { XmlGetItemZahlList(root, "Broken", 3, 9, true, false, v); }),
              "Format error in comma list.\r\nItem: Broken");

    EXPECT_EQ(XmlGetItemZahlList(root, "Blank", 3, 0, false, true, v), 0);
    // An essential list without numbers raises an error even when not strict, with a message of
    // its own that gives the expected count.
    EXPECT_EQ(ErrorOf([&] { XmlGetItemZahlList(root, "Blank", 3, 0, true, false, v); }),
              "Missing list values. Expected = 3.\r\nItem: Blank");
    EXPECT_EQ(ErrorOf([&] { XmlGetItemZahlList(root, "Nowhere", 3, 0, true, false, v); }),
              "aEssential item \"Nowhere\" not found");
    EXPECT_EQ(XmlGetItemZahlList(root, "Nowhere", 3, 7, false, false, v), 0);
    // The output is refilled for a missing item too, so nothing from the previous call remains.
    EXPECT_EQ(v, TZahlVector({7, 7, 7}));

    TIntegerVector iv;
    EXPECT_EQ(XmlGetItemIntList(root, "Ints", 3, 0, true, false, iv), 2);
    EXPECT_EQ(iv, TIntegerVector({4, 5, 0}));
    EXPECT_EQ(ErrorOf([&] { XmlGetItemIntList(root, "BadInts", 2, 0, true, false, iv); }),
              "Format error in comma list.\r\nItem: BadInts");
    // 5.5 is no integer, so the whole list counts as broken; being optional, it gives 0 despite
    // the strict flag.
    EXPECT_EQ(XmlGetItemIntList(root, "BadInts", 2, 0, false, true, iv), 0);
}
