/*
 * Feeds lists of text lines to ImportCtrl_Read and checks the settings record, the abscissas and
 * the value matrix it fills, or the message of the exception it throws. TImport bundles these
 * outputs and initialises the record before the read, WithRows wraps data rows in a minimal valid
 * header, and ErrorOf turns a failed read into its message. The cases cover keys and markers, item
 * splitting, line numbers in errors, and blocks whose rows do not fit together.
 */
#include "KP_ImportCtrl.h"
#include "Speakers_ResStr.h"

#include <gtest/gtest.h>

namespace {

// KeyLinesAfterTheStartAreNoSettings inserts a line by index, so the order matters: [DATA] is
// index 8, the rows are 9 and 10, and [END] is 11.
const QStringList ExampleLines = {
    "; any comment",
    "STARTSTRING_DATA=[DATA]",
    "ENDSTRING_DATA=[END]",
    "DATA_FORMAT=LEVELDB",
    "DATA_DOMAIN=FREQUENCY",
    "DATA_LEVELTYPE=SOUNDPRESSURE",
    "PARAM_COORD_TYPE=SPHERICAL",
    "PARAM_COORD_X2=0, 10, 20",
    "[DATA]",
    "100, 90.1, 89.7, 88.0",
    "125, 90.4, 89.9, 88.2",
    "[END]",
};

struct TImport
{
    TImportCtrlSetRec Rec;
    TDoubleVector X;
    TDoubleMatrix Values;
    TImport() { ImportCtrl_Init(Rec); }
    void Read(const QStringList& lines) { ImportCtrl_Read(lines, Rec, X, Values); }
};

/// The header of the example with a data block of the given rows.
QStringList WithRows(const QStringList& rows, const QString& format = "LEVELDB")
{
    QStringList l = {"STARTSTRING_DATA=[DATA]", "ENDSTRING_DATA=[END]", "DATA_FORMAT=" + format,
                     "DATA_DOMAIN=FREQUENCY", "[DATA]"};
    l << rows << "[END]";
    return l;
}

// Returns an empty string when the read succeeds, so comparing with a message also fails if no
// error came.
QString ErrorOf(const QStringList& lines)
{
    TImport imp;
    try {
        imp.Read(lines);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(KP_ImportCtrl, ExampleFileGivesAbscissasRowsAndTypes)
{
    TImport imp;
    imp.Read(ExampleLines);
    // The first item of each row becomes the abscissa and the rest form that row of the matrix:
    // "100, 90.1, 89.7, 88.0" gives X = 100 and three values.
    EXPECT_EQ(imp.X, (TDoubleVector{100, 125}));
    ASSERT_EQ(imp.Values.size(), 2u);
    EXPECT_EQ(imp.Values[0], (TDoubleVector{90.1, 89.7, 88.0}));
    EXPECT_EQ(imp.Values[1], (TDoubleVector{90.4, 89.9, 88.2}));
    EXPECT_EQ(imp.Rec.Data_Format, ddft_LeveldB);
    EXPECT_EQ(imp.Rec.Data_Domain, ddom_Freq);
    EXPECT_EQ(imp.Rec.Data_LevelType, ddbl_Sound_Pressure);
    EXPECT_EQ(imp.Rec.Param_CoordType, dgcs_Spherical);
    EXPECT_EQ(imp.Rec.Param_x2, (TDoubleVector{0, 10, 20}));
    // A parameter key that does not occur leaves its list empty, whereas a key with nothing after
    // the equals sign gives a single 0, see ParameterValues.
    EXPECT_TRUE(imp.Rec.Param_x1.empty());
    EXPECT_EQ(imp.Rec.StartStringData, "[DATA]");
    EXPECT_EQ(imp.Rec.EndStringData, "[END]");
}

TEST(KP_ImportCtrl, KeysAndMarkersIgnoreLetterCase)
{
    TImport imp;
    imp.Read({"startstring_data=[Data]", "Endstring_Data=[end]", "data_format=real_rms", "data_domain=time",
              "Data_Legend=Measured Front", "[DATA]", "1 2", "[End]"});
    EXPECT_EQ(imp.Rec.Data_Format, ddft_Rms);
    EXPECT_EQ(imp.Rec.Data_Domain, ddom_Time);
    // The legend keeps the whole line, key included, in its original letter case.
    EXPECT_EQ(imp.Rec.Data_Legend, "Data_Legend=Measured Front");
    EXPECT_EQ(imp.X, (TDoubleVector{1}));
}

TEST(KP_ImportCtrl, FileWithoutKeysIsRefused)
{
    EXPECT_EQ(ErrorOf({"100, 90", "125, 91"}), SpkStr::SImportMissingStartEnd);
    // The start marker alone is not enough: without the key for the end marker the file is refused
    // with the same message as one without any keys.
    EXPECT_EQ(ErrorOf({"STARTSTRING_DATA=[DATA]", "[DATA]", "1, 2"}), SpkStr::SImportMissingStartEnd);
}

TEST(KP_ImportCtrl, SettingErrorsGiveTheirMessages)
{
    struct Case
    {
        QStringList lines;
        const char* message;
    };
    // Apart from the one fault it tests, each entry is complete, so the message can be traced to
    // that fault. Rows with an abscissa but no value count as missing values, while rows of
    // unequal length are a format error, whether the later row is longer or shorter.
    const Case cases[] = {
        {{"STARTSTRING_DATA=[DATA]", "ENDSTRING_DATA=[END]", "DATA_DOMAIN=FREQUENCY", "[DATA]", "1, 2"},
         SpkStr::SImportMissingSettings},
        {{"STARTSTRING_DATA=[DATA]", "ENDSTRING_DATA=[END]", "DATA_FORMAT=REAL", "[DATA]", "1, 2"},
         SpkStr::SImportMissingSettings},
        {WithRows({"1, 2"}, "DB"), SpkStr::SImportErrorFormat},
        {{"STARTSTRING_DATA=[DATA]", "ENDSTRING_DATA=[END]", "DATA_FORMAT=REAL", "DATA_DOMAIN=SPACE", "[DATA]", "1, 2"},
         SpkStr::SImportErrorDomain},
        {{"STARTSTRING_DATA=[DATA]", "ENDSTRING_DATA=[END]", "DATA_FORMAT=REAL", "DATA_DOMAIN=OTHER",
          "DATA_LEVELTYPE=VOLTAGE", "[DATA]", "1, 2"},
         SpkStr::SImportErrorLevelType},
        {{"STARTSTRING_DATA=[DATA]", "ENDSTRING_DATA=[END]", "DATA_FORMAT=REAL", "DATA_DOMAIN=OTHER",
          "PARAM_COORD_TYPE=POLAR", "[DATA]", "1, 2"},
         SpkStr::SImportErrorCoordType},
        {WithRows({}), SpkStr::SImportMissingValues},
        {WithRows({"100", "125"}), SpkStr::SImportMissingValues},
        {WithRows({"100, 1, 2", "125, 1, 2, 3"}), SpkStr::SImportFormatValues},
        {WithRows({"100, 1, 2", "125, 1"}), SpkStr::SImportFormatValues},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.lines), c.message) << c.lines.join(" | ").toStdString();
}

TEST(KP_ImportCtrl, EmptyFormatIsUnknown)
{
    TImport imp;
    imp.Read(WithRows({"1, 2"}, ""));
    // An empty format name is accepted as unknown, while an unrecognised one such as DB is an
    // error.
    EXPECT_EQ(imp.Rec.Data_Format, ddft_Unknown);
}

TEST(KP_ImportCtrl, BlockWithoutEndLineRunsToTheEndOfTheFile)
{
    TImport imp;
    imp.Read({"STARTSTRING_DATA=[DATA]", "ENDSTRING_DATA=[END]", "DATA_FORMAT=REAL", "DATA_DOMAIN=OTHER", "[DATA]",
              "1, 2", "", "; a comment inside", "3, 4"});
    // The blank line and the comment inside the block are skipped and add no rows, so "3, 4" is
    // the second row.
    EXPECT_EQ(imp.X, (TDoubleVector{1, 3}));
    EXPECT_EQ(imp.Values[1], (TDoubleVector{4}));
}

TEST(KP_ImportCtrl, BlanksAndTabsSeparateLikeCommas)
{
    TImport a, b;
    // A run of blanks and tabs counts as one separator. Commas differ: two in a row enclose an
    // empty item, which MalformedNumberNamesItsLine expects to fail.
    a.Read(WithRows({"100 90.1\t89.7  \t 88"}));
    b.Read(WithRows({"100, 90.1, 89.7, 88"}));
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Values, b.Values);
}

TEST(KP_ImportCtrl, RowsSplitLikeCommaTextWithQuotesOrNot)
{
    struct Case
    {
        const char* name;
        QStringList rows;
        TDoubleVector x;
        TDoubleMatrix values;
    };
    const Case cases[] = {
        {"quoted items", {"100, \"90.5\", 3", "\"125\" \"1\"\"\" 2"}, {}, {}},
        {"a no-break space inside an item", {QString("100, \u00A090.5 ,3")}, {100}, {{90.5, 3}}},
        {"blanks before and after", {" \t100,2 , 3\t"}, {100}, {{2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TImport imp;
        // An empty x marks the case whose rows must fail together. Its first row is then read
        // alone to show that quotes around a number are removed.
        if (c.x.empty()) {
            // the second row's item 1"" is no number: the quoted row reads as before
            EXPECT_TRUE(ErrorOf(WithRows(c.rows)).contains("(line 7)")) << ErrorOf(WithRows(c.rows)).toStdString();
            imp.Read(WithRows({c.rows.front()}));
            EXPECT_EQ(imp.X, (TDoubleVector{100}));
            EXPECT_EQ(imp.Values, (TDoubleMatrix{{90.5, 3}}));
            continue;
        }
        imp.Read(WithRows(c.rows));
        EXPECT_EQ(imp.X, c.x);
        EXPECT_EQ(imp.Values, c.values);
    }
    // a trailing comma holds one more, empty item
    EXPECT_EQ(ErrorOf(WithRows({"100, 1, 2", "125, 1, 2,"})), SpkStr::SImportFormatValues);
    // markers of letters beyond ASCII match in any case
    TImport imp;
    // Had the end marker not matched its other letter case, the lines after it would have been
    // taken as data; X without 5 shows that the block ended there.
    imp.Read({QString("STARTSTRING_DATA=[D\u00C4TEN]"), QString("ENDSTRING_DATA=[\u00C9nde]"), "DATA_FORMAT=REAL",
              "DATA_DOMAIN=OTHER", QString("[d\u00E4ten]"), "1, 2", "3, 4", QString("[\u00E9NDE]"), "5, 6"});
    EXPECT_EQ(imp.X, (TDoubleVector{1, 3}));
}

TEST(KP_ImportCtrl, MalformedNumberNamesItsLine)
{
    // lines from 1: the data rows are lines 6 and 7
    try {
        TImport imp;
        imp.Read(WithRows({"100, 1", "125, 9x"}));
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The message quotes the item without the blank before it and counts lines over the whole
        // input, not within the data block.
        EXPECT_EQ(e.Message(), "'9x' is not a valid floating point value (line 7)");
    }
    // two commas in a row hold an empty item
    try {
        TImport imp;
        imp.Read(WithRows({"100,, 2"}));
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message().contains("(line 6)")) << e.Message().toStdString();
    }
    // a parameter list
    try {
        TImport imp;
        QStringList lines = WithRows({"1, 2"});
        lines.insert(0, "PARAM_COORD_X2=0, ten");
        imp.Read(lines);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message().contains("(line 1)")) << e.Message().toStdString();
    }
}

TEST(KP_ImportCtrl, ParameterValues)
{
    TImport imp;
    QStringList lines = WithRows({"1, 2, 3"});
    lines.insert(0, "PARAM_COORD_X1=");
    // The quotes enclose the whole list, and its commas still separate the three numbers. The row
    // has just two value columns, so the reader does not compare the number of columns with the
    // length of the parameter list.
    lines.insert(0, "PARAM_COORD_X3=\"-90, 0, 90\"");
    imp.Read(lines);
    EXPECT_EQ(imp.Rec.Param_x1, (TDoubleVector{0}));
    EXPECT_EQ(imp.Rec.Param_x3, (TDoubleVector{-90, 0, 90}));
}

TEST(KP_ImportCtrl, KeyLinesAfterTheStartAreNoSettings)
{
    QStringList lines = ExampleLines;
    // The setting must still be the sound pressure type of the header; a reader that went on
    // looking for keys after the block would change it.
    lines.append("DATA_LEVELTYPE=RMS");        // after the end line: neither setting nor data
    TImport imp;
    imp.Read(lines);
    EXPECT_EQ(imp.Rec.Data_LevelType, ddbl_Sound_Pressure);
    // Index 10 lies between the two data rows. The line is a single item where the first row has
    // four, so the item count refuses it before any attempt to read it as a number.
    lines.insert(10, "PARAM_COORD_TYPE=CARTESIAN"); // inside the block: a data row
    EXPECT_EQ(ErrorOf(lines), SpkStr::SImportFormatValues);
}

TEST(KP_ImportCtrl, WideFirstRowOfAShortBlockIsRefusedBeforeAllocating)
{
    // one row claims 200,000 value columns, the other 100,000 rows hold one
    // item each: the matrix would take 160 GB
    QStringList rows;
    // This row has 200,001 items, the abscissa and 200,000 values of 8 bytes each. The item counts
    // must be compared before the matrix is sized by the first row, or the test would run out of
    // memory instead of getting the message.
    rows << "1" + QString(",0").repeated(200000);
    for (int i = 0; i < 100000; ++i) rows << "1";
    EXPECT_EQ(ErrorOf(WithRows(rows)), SpkStr::SImportFormatValues);
}

TEST(KP_ImportCtrl, VectorFormatsAndLevelTests)
{
    // Vector formats carry two numbers per value, either real and imaginary part or magnitude and
    // phase; the formats in the second loop are not of this kind.
    const TDatFormatTypes vectors[] = {ddft_Peak_Complex, ddft_Rms_Complex, ddft_Peak_Phase, ddft_Rms_Phase,
                                       ddft_LeveldB_Phase};
    for (TDatFormatTypes f : vectors) EXPECT_TRUE(IsDatFormatVector(f));
    for (TDatFormatTypes f : {ddft_Unknown, ddft_Peak, ddft_Rms, ddft_LeveldB}) EXPECT_FALSE(IsDatFormatVector(f));
    EXPECT_TRUE(IsDatLevelSPL(ddbl_Sound_Pressure));
    EXPECT_FALSE(IsDatLevelSPL(ddbl_Sound_Power));
}
