/*
 * Checks how a comma text is cut into fields, from one table that pairs each input with the list
 * expected. Every row goes through CommaTextToList, and rows without a quote character go through
 * PlainItems as well. Both ways must therefore agree on blanks, empty fields and a trailing comma.
 */
#include "Platform/StringListText.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList PlainItems(const QString& aText)
{
    QStringList items;
    // The index handed to the callback must equal the number of items gathered so far, so it
    // counts from 0 without gaps; the returned count must match too.
    const int32_t n = ForEachPlainCommaItem(aText, [&](int32_t aIndex, QStringView aItem) {
        EXPECT_EQ(aIndex, items.size());
        items << aItem.toString();
    });
    EXPECT_EQ(n, items.size());
    return items;
}

} // namespace

TEST(CommaText, FieldsOfCommasBlanksAndQuotes)
{
    const struct
    {
        const char* Text;
        QStringList Fields;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"1,2,3", {"1", "2", "3"}},
        {" 1 2\t3 ", {"1", "2", "3"}},
        {"1 , 2,\t3", {"1", "2", "3"}},
        {"1,,3", {"1", "", "3"}},
        {",1", {"", "1"}},
        {"1,", {"1", ""}},
        {"1, ", {"1", ""}},
        {"-6.5,1e-3,+.5", {"-6.5", "1e-3", "+.5"}},
        {"a\x01" "b", {"a", "b"}},
        {"\"A B\",2", {"A B", "2"}},
        {"\"say \"\"hi\"\"\"x,y", {"say \"hi\"x", "y"}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.Text);
        EXPECT_EQ(CommaTextToList(text), c.Fields) << c.Text;
        // a text without quotes splits in place the same way
        if (!text.contains(u'"')) {
            EXPECT_EQ(PlainItems(text), c.Fields) << c.Text;
        }
    }
}
