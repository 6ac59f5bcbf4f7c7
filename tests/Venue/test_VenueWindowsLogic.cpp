// The logic behind the venue windows: rangefinder sentences, the vertex
// table of the polygon editor, the map parameters of "Venue Contours" and
// the histogram of a map.
#include "GlobalGuard.h"
#include "KP_RangeFinder.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueContours_Params.h"
#include "KP_VenueHistogram.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VertexTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The example of the device's manual, with the checksum it prints.
const char* const Sentence = "$PLTIT,HV,10.01,M,45.0,D,5.0,D,10.05,M*3A";

QString Measurement(const QString& aAzimuth, const QString& aInclination, const QString& aSlope,
                    const QString& aUnit = QStringLiteral("M"))
{
    return QStringLiteral("$PLTIT,HV,1.00,M,%1,D,%2,D,%3,%4*00").arg(aAzimuth, aInclination, aSlope, aUnit);
}

} // namespace

// ---------------------------------------------------------------- rangefinder

TEST(RangeFinder, ParsesAMeasurementWhateverItsChecksumAndLogsIt)
{
    // the checksum after "*" is the device's business: any one, or none
    for (const char* s : {Sentence, "$PLTIT,HV,10.01,M,45.0,D,5.0,D,10.05,M*57", "$PLTIT,HV,10.01,M,45.0,D,5.0,D,10.05,M*"}) {
        SCOPED_TRACE(s);
        TRangeFinderMeasurement m;
        ASSERT_TRUE(ParseRangeFinderMeasurement(QString::fromLatin1(s), m));
        EXPECT_DOUBLE_EQ(m.Distance, 10.05);
        // The sentence carries two distances, and the slope distance 10.05 is the one taken, not
        // the horizontal 10.01. The inclination is turned into an angle from the zenith: 90 - 5.0
        // = 85.0.
        EXPECT_DOUBLE_EQ(m.Polar, 85.0);
        EXPECT_DOUBLE_EQ(m.Azimuth, 45.0);
        EXPECT_EQ(RangeFinderLogLine(m), QString::fromUtf8(" 10.05m    85.0°  135.0°  West"));
    }
    TRangeFinderMeasurement m;
    // The logged direction is the gap between the azimuth and 180 degrees, with its side: 180 - 45
    // = 135 gives West, and 180 - 200 = -20 gives 20 East.
    m.Azimuth = 200;
    EXPECT_TRUE(RangeFinderLogLine(m).endsWith(QString::fromUtf8(" 20.0°  East")));
    {
        // The stored distance stays in metres and only the printed text follows UnitType: 10 /
        // 0.3048 = 32.81 ft.
        TGlobalGuard<TKPUnitTypes> feet(UnitType, kpu_Feet);
        m.Distance = 10;
        EXPECT_TRUE(RangeFinderLogLine(m).startsWith(QStringLiteral("  32.81ft")));
    }

    // The unit letter of the sentence is resolved while parsing, so Distance is in metres whatever
    // the device sent: 10.05 F becomes 10.05 * 0.3048 = 3.06324 m.
    struct Case { const char* unit; double factor; };
    for (const Case& c : {Case{"F", 0.3048}, Case{"Y", 0.9144}, Case{"M", 1.0}}) {
        SCOPED_TRACE(c.unit);
        const QString s = Measurement(QStringLiteral("45.0"), QStringLiteral("5.0"), QStringLiteral("10.05"),
                                      QString::fromLatin1(c.unit));
        ASSERT_TRUE(ParseRangeFinderMeasurement(s, m));
        EXPECT_DOUBLE_EQ(m.Distance, 10.05 * c.factor);
    }
}

TEST(RangeFinder, RejectsWhatIsNotAMeasurementOrMakesNoSense)
{
    // Reason is a fragment that must occur somewhere in the reported text, so the wording around
    // it may change without breaking a case.
    struct TCase
    {
        const char* Name;
        QString Text;
        const char* Reason;
    };
    // The range messages quote the number as it stood in the sentence, hence "-5.0" and "1e-320"
    // in the expected texts. The lower limit of 1 mm is applied after conversion to metres: 0.003
    // F is 0.0009144 m and is refused, although 0.003 M would be above the limit. Values that are
    // not above 0 get a message of their own, and "nan" and "inf" count as unreadable rather than
    // out of range.
    const TCase bad[] = {
        {"empty", QString(), "empty"},
        {"no *", QStringLiteral("$PLTIT,HV,10.01,M,45.0,D,5.0,D,10.05,M"), "*"},
        {"9 fields", QStringLiteral("$PLTIT,HV,10.01,M,45.0,D,5.0,D,10.05*3A"), "not a measurement"},
        {"11 fields", QStringLiteral("$PLTIT,HV,10.01,M,45.0,D,5.0,D,10.05,M,X*3A"), "not a measurement"},
        {"other sentence", QStringLiteral("$PLTIT,HX,10.01,M,45.0,D,5.0,D,10.05,M*3A"), "not a measurement"},
        {"letters", Measurement(QStringLiteral("4x5.0"), QStringLiteral("5"), QStringLiteral("10")), "unreadable"},
        {"nan", Measurement(QStringLiteral("45"), QStringLiteral("5"), QStringLiteral("nan")), "unreadable"},
        {"inf", Measurement(QStringLiteral("45"), QStringLiteral("5"), QStringLiteral("inf")), "unreadable"},
        {"negative distance", Measurement(QStringLiteral("45"), QStringLiteral("5"), QStringLiteral("-5.0")),
         "slope distance -5.0 is not above 0"},
        {"zero distance", Measurement(QStringLiteral("45"), QStringLiteral("5"), QStringLiteral("0")),
         "slope distance 0 is not above 0"},
        {"a denormal distance", Measurement(QStringLiteral("45"), QStringLiteral("5"), QStringLiteral("1e-320")),
         "slope distance 1e-320 is below the device's 1 mm"},
        {"under a millimetre", Measurement(QStringLiteral("45"), QStringLiteral("5"), QStringLiteral("0.0009")),
         "below the device's 1 mm"},
        {"under a millimetre in feet",
         Measurement(QStringLiteral("45"), QStringLiteral("5"), QStringLiteral("0.003"), QStringLiteral("F")),
         "below the device's 1 mm"},
        {"azimuth above a turn", Measurement(QStringLiteral("361"), QStringLiteral("5"), QStringLiteral("10")),
         "azimuth 361 outside 0 to 360 degrees"},
        {"azimuth below 0", Measurement(QStringLiteral("-0.5"), QStringLiteral("5"), QStringLiteral("10")), "azimuth -0.5"},
        {"inclination beyond the zenith", Measurement(QStringLiteral("45"), QStringLiteral("90.5"), QStringLiteral("10")),
         "inclination 90.5 outside -90 to 90 degrees"},
        {"inclination below the nadir", Measurement(QStringLiteral("45"), QStringLiteral("-91"), QStringLiteral("10")),
         "inclination -91"},
    };
    for (const TCase& c : bad) {
        SCOPED_TRACE(c.Name);
        // A fresh measurement and reason for each case keep a text left by the previous case from
        // satisfying the next one.
        TRangeFinderMeasurement m;
        QString reason;
        EXPECT_FALSE(ParseRangeFinderMeasurement(c.Text, m, &reason));
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.Reason))) << reason.toStdString();
    }
    // The lower limit is inclusive: exactly 0.001 m passes, while 0.0009 m in the table above does
    // not.
    TRangeFinderMeasurement mm;
    EXPECT_TRUE(ParseRangeFinderMeasurement(Measurement(QStringLiteral("45"), QStringLiteral("5"), QStringLiteral("0.001")), mm))
        << "a millimetre is measured";
    // The reply is recognised even behind stray characters, here "xx", as can happen when reading
    // starts in the middle of a transmission.
    EXPECT_TRUE(IsRangeFinderIdentReply(QStringLiteral("xx$ID,TP360B")));
    EXPECT_FALSE(IsRangeFinderIdentReply(QStringLiteral("$PLTIT,RQ")));
    // Wrapping both sides in QByteArray compares the bytes, including the closing CR LF; two plain
    // char pointers would be compared by address.
    EXPECT_EQ(QByteArray(RangeFinderIdentRequest), QByteArray("$PLTIT,RQ,ID\r\n"));
}

TEST(RangeFinder, AVertexMustFitTheTable)
{
    struct TCase
    {
        const char* Name;
        double Distance;
        TKPUnitTypes Unit;
        bool Taken;
    };
    // The limit of 1e6 applies to the coordinates in the current unit, not to the measured
    // distance. With polar 85 and azimuth 45 the horizontal coordinates are sin 85 * cos 45 =
    // 0.704 of the distance: 900 km gives about 634,000 m and fits, whereas 500 km is 1,640,420
    // ft, which gives about 1,155,000 ft and does not.
    const TCase cases[] = {
        {"10 m", 10, kpu_Meter, true},
        {"900 km", 9e5, kpu_Meter, true},
        {"1e9 m: 704,000 km across", 1e9, kpu_Meter, false},
        {"1e308 m", 1e308, kpu_Meter, false},
        {"500 km is more than 1e6 ft", 5e5, kpu_Feet, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The guard has to live until the end of the turn, because RangeFinderVertex and the
        // LengthFromSI of the expectation below must both work in the same unit.
        TGlobalGuard<TKPUnitTypes> unit(UnitType, c.Unit);
        TRangeFinderMeasurement m;
        m.Distance = c.Distance;
        m.Polar = 85;
        m.Azimuth = 45;
        // The value -1 marks an untouched vector, so that the refused cases can show that the
        // output was not written.
        T3Vector p{-1, -1, -1};
        QString reason;
        EXPECT_EQ(RangeFinderVertex(m, p, &reason), c.Taken) << reason.toStdString();
        if (c.Taken) {
            // The height is the converted distance times the cosine of the polar angle, for 10 m
            // about 0.87 m. The tolerance grows with the distance, since a fixed one would be too
            // strict for 900 km.
            EXPECT_NEAR(p.z, LengthFromSI(c.Distance) * std::cos(85 * M_PI / 180), 1e-6 * c.Distance);
            EXPECT_TRUE(TKPVertexTable::IsInRange(p));
        } else {
            EXPECT_EQ(p.x, -1) << "nothing written";
            EXPECT_TRUE(reason.contains(QStringLiteral("1e6"))) << reason.toStdString();
        }
    }
}

TEST(RangeFinder, TheReceiverCutsPiecesIntoSentences)
{
    // One receiver serves the whole test on purpose: it keeps the unfinished rest of a sentence
    // between calls, and it remembers what it has reported, so the order of the calls below
    // matters.
    TRangeFinderReceiver r;
    // a measurement in three pieces: complete with the second character after "*"
    EXPECT_TRUE(r.Receive("$PLTIT,HV,10.01,M,45").empty());
    EXPECT_TRUE(r.Receive(".0,D,5.0,D,10.05,M*3").empty());
    // The "A" completes the checksum "3A" and thereby the measurement. The line end that follows
    // must not yield another event, so exactly two come out: the measurement and the reply.
    auto e = r.Receive("A\r\n$ID,TP\r\n");
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].Kind, TRangeFinderReceiver::rfr_Measurement);
    EXPECT_DOUBLE_EQ(e[0].Measurement.Distance, 10.05);
    EXPECT_EQ(e[1].Kind, TRangeFinderReceiver::rfr_IdentReply);
    // a broken one is reported with its reason, a repeated measurement once
    e = r.Receive("$PLTIT,HV,10.01,M,45.0,D,5.0,D,-10.05,M*3A\r\n");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].Kind, TRangeFinderReceiver::rfr_Rejected);
    // The same sentence already gave an event before the rejected one and still counts as new
    // here; its direct repeat within this call gives none.
    e = r.Receive(QByteArray(Sentence) + "\r\n" + Sentence + "\r\n");
    EXPECT_EQ(e.size(), 1u);
    // a sentence ended by its line alone, without the two characters after "*"
    e = r.Receive("$PLTIT,HV,10.01,M,46.0,D,5.0,D,10.05,M*\r\n");
    // The azimuth was changed to 46.0 so that this sentence is not taken for a repeat of the one
    // before.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].Kind, TRangeFinderReceiver::rfr_Measurement);
    // The length 9 must be given, because the second byte is a NUL at which a plain C string would
    // end. Unreadable bytes closed by a line end are reported as rejected, not silently dropped.
    e = r.Receive(QByteArray("\xff\x00garbage", 9) + "\r\n");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].Kind, TRangeFinderReceiver::rfr_Rejected);
}

// ---------------------------------------------------------------- vertex table

namespace {

TKPVertexTable Table(std::initializer_list<T3Vector> aPoints)
{
    TKPVertexTable t;
    t.Fill(T3VectorVector(aPoints), 1e-6);
    return t;
}

// Reads a row back as numbers. The start value -99 makes a row that could not be read stand out in
// the comparison. EXPECT is used because the fatal ASSERT macros cannot stand in a function that
// returns a value.
T3Vector RowPoint(const TKPVertexTable& t, int i)
{
    T3Vector p{-99, -99, -99};
    EXPECT_TRUE(t.Read_Row(i, p));
    return p;
}

} // namespace

TEST(VertexTable, CommandsOnTheRows)
{
    TKPVertexTable t = Table({{0, 0, 0}, {10, 0, 0}});
    // Add returns the index of the new row and places it halfway along the closing edge, from the
    // last vertex back to the first: (10,0,0) and (0,0,0) give (5,0,0).
    EXPECT_EQ(t.Add(), 2);
    EXPECT_EQ(RowPoint(t, 2), (T3Vector{5, 0, 0}));

    t = Table({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // Inserting before row 0 also uses the closing edge, as the polygon is a ring: the middle of
    // (10,10,0) and (0,0,0) is (5,5,0).
    ASSERT_TRUE(t.Insert(0));
    EXPECT_EQ(RowPoint(t, 0), (T3Vector{5, 5, 0}));
    EXPECT_EQ(t.Count(), 4);

    t = Table({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    // Moving a block shifts the one row beyond it to its other side. By x, 1 2 3 4 becomes 3 1 2
    // 4; the block of rows 2 to 3 cannot go down because it ends at the last row; moving rows 1 to
    // 2 up restores 1 2 3 4, and Invert then gives 4 3 2 1.
    EXPECT_TRUE(t.Move_Down(0, 1));
    EXPECT_EQ(RowPoint(t, 0).x, 3);
    EXPECT_EQ(RowPoint(t, 1).x, 1);
    EXPECT_FALSE(t.Move_Down(2, 3));
    EXPECT_TRUE(t.Move_Up(1, 2));
    EXPECT_EQ(RowPoint(t, 0).x, 1);
    EXPECT_EQ(RowPoint(t, 2).x, 3);
    t.Invert();
    EXPECT_EQ(RowPoint(t, 0).x, 4);

    // Without any vertex there is no edge to halve, so Add still makes row 0 but leaves its cells
    // blank.
    TKPVertexTable empty;
    EXPECT_EQ(empty.Add(), 0);
    EXPECT_TRUE(empty.Row(0)[0].isEmpty()) << "the only row stays empty";

    // undo needs a snapshot of at least 4 rows
    t = Table({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    t.Take_Snapshot();
    t.Delete({1});
    EXPECT_FALSE(t.Undo());
    t = Table({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Delete takes row indices and leaves two rows here, so the count of four afterwards can come
    // only from the snapshot.
    t.Take_Snapshot();
    t.Delete({0, 2});
    ASSERT_TRUE(t.Undo());
    EXPECT_EQ(t.Count(), 4);
}

TEST(VertexTable, ValidationNeedsThreeCompleteUniqueVerticesAroundAnArea)
{
    TKPVenueItemQuad other(T3VectorVector{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, kpa_Seated, 0,
                           QStringLiteral("Stalls"), false);
    const std::vector<TKPVenueItemBase*> items{&other};
    // Rows are given as the text of their cells, the way a user would type them. An empty error
    // text marks the case that must pass.
    struct Case { const char* name; std::vector<TKPVertexTable::TRow> rows; const char* error; };
    // Only complete rows count towards the three needed, and a wholly empty row is skipped.
    // Messages number the rows from one, so the second is P2. The area test looks at width rather
    // than size: the sliver covers 0.5 * 100 * 0.0005 = 0.025 square units, yet it is refused
    // because it is only 0.0005 high.
    const Case cases[] = {
        {"three rows, one incomplete", {{"0", "0", "0"}, {"1", "", "0"}, {"1", "1", "0"}}, "at least 3"},
        {"two close", {{"0", "0", "0"}, {"0.0005", "0", "0"}, {"1", "1", "0"}}, "Non-unique vertices"},
        {"not a number", {{"0", "0", "0"}, {"x", "0", "0"}, {"1", "1", "0"}}, "P2"},
        {"beyond the table", {{"0", "0", "0"}, {"1e9", "0", "0"}, {"1", "1", "0"}},
         "A coordinate of P2 lies outside the range -1e6 to 1e6."},
        {"on one line", {{"0", "0", "0"}, {"5", "5", "5"}, {"10", "10", "10"}}, "The polygon has no area."},
        {"a sliver narrower than the tolerance", {{"0", "0", "0"}, {"100", "0", "0"}, {"50", "0.0005", "0"}},
         "no area"},
        {"on another plane", {{"0", "0", "0"}, {"4", "0", "0"}, {"4", "4", "0"}, {"0", "4", "0"}},
         "coincide with another item (Stalls)"},
        {"good, an empty row skipped", {{"0", "0", "0"}, {"", "", ""}, {"5", "0", "0"}, {"5", "5", "0"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKPVertexTable t;
        t.Set_Rows(c.rows);
        T3VectorVector pts;
        QString error;
        // The null pointer says that no existing item is being edited, so the Stalls plane counts
        // as a foreign one and a polygon with the same corners is refused.
        const bool ok = t.Validate(items, nullptr, pts, error);
        EXPECT_EQ(ok, *c.error == 0) << error.toStdString();
        if (*c.error) EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
        else EXPECT_EQ(pts.size(), 3u);
    }
    // the edited plane itself does not count as another
    TKPVertexTable t = Table({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    T3VectorVector pts;
    QString error;
    EXPECT_TRUE(t.Validate(items, &other, pts, error));
}

// ---------------------------------------------------------------- contour parameters

TEST(VenueContoursParams, ControlsAndRecord)
{
    // The bands are in third-octave steps, so the index runs from 31.5 Hz at 0 over 1 kHz at 15 to
    // 16 kHz at 27.
    const auto& bands = VenueContoursBands();
    ASSERT_EQ(bands.size(), 28u);
    EXPECT_EQ(bands.front().Text, "31.5 Hz");
    EXPECT_EQ(bands[15].Text, "1 kHz");
    EXPECT_EQ(bands[16].Text, "1.25 kHz");
    EXPECT_EQ(bands.back().Text, "16 kHz");
    // A frequency between two bands goes to the next higher one, even when the lower is nearer:
    // 130 gives 160 Hz, not 125 Hz. Beyond the last band the result falls back to index 0.
    EXPECT_EQ(bands[static_cast<size_t>(VenueContoursBandOfFrequ(130))].Text, "160 Hz");
    EXPECT_EQ(VenueContoursBandOfFrequ(20000), 0);

    TKPContourParamRec project;
    project.Alpha = 0.1;
    project.Frequ = 130;
    project.DirectSoundSPLHeadroom = -6;
    project.DirectSoundSPLStepType = cdsss_2;
    TKPVenueContoursChoice c = VenueContoursChoiceOf(project);
    // Transparency is the complement of Alpha in percent, but it ends at 80: an Alpha of 0.1 would
    // be 90, is held at 80 and therefore returns as 0.2. The headroom is stored negative and shown
    // positive.
    EXPECT_EQ(c.Transparency, 80);
    EXPECT_EQ(c.Headroom, 6);
    TKPContourParamRec out = VenueContoursParamOf(project, c);
    EXPECT_DOUBLE_EQ(out.Alpha, 0.2);
    EXPECT_DOUBLE_EQ(out.Frequ, 160);

    // time coherency: the amplitude step is written, the level step kept
    c.Analysis = cat_ArrivalTime_Tops;
    c.AmplStep = cast_025;
    c.SPLStep = cdsss_6;
    // The result starts from the project's record, so a value whose control does not apply to the
    // chosen analysis keeps what the project holds, here cdsss_2 despite the cdsss_6 in the
    // choice.
    out = VenueContoursParamOf(project, c);
    EXPECT_EQ(out.AmplStepType, cast_025);
    EXPECT_EQ(out.DirectSoundSPLStepType, cdsss_2);
    const TKPVenueContoursEnabling e = VenueContoursEnabling(c.Analysis, c.DirectSoundType);
    EXPECT_FALSE(e.Headroom || e.SPLMax || e.Bands || e.SPLStepVisible);
    EXPECT_TRUE(e.AmplStepVisible);

    // broad band: the band list does not overwrite the frequency
    c = VenueContoursChoiceOf(project);
    c.DirectSoundType = cdst_BroadBand;
    c.Band = 0;
    EXPECT_DOUBLE_EQ(VenueContoursParamOf(project, c).Frequ, 130);

    // The warning depends on both fields together: the same test signal raises it with cdsbb_MIF
    // and not with cdsbb_A.
    c.BroadBandType = cdsbb_MIF;
    c.TestSignal = cdsst_PinkNoise268;
    EXPECT_TRUE(VenueContoursSignalWarning(c));
    c.BroadBandType = cdsbb_A;
    EXPECT_FALSE(VenueContoursSignalWarning(c));
}

// ---------------------------------------------------------------- histogram

namespace {

/// A plane whose every result point holds aValue.
std::unique_ptr<TKPVenueItemBase> Valued(T3VectorVector aVertices, double aValue, double aEdge)
{
    auto item = std::make_unique<TKPVenueItemPoly>(aVertices, kpa_Seated, 0, QStringLiteral("P"), false);
    // The mesh has to be set up first, as the loops below run over its points and elements.
    item->Setup_ContourMesh(aEdge);
    TVenueContours& m = item->Get_VenueContours();
    for (int32_t i = 0; i < m.Get_Points().Count(); ++i) {
        m.Get_Point(i)->FieldValue = aValue;
        m.Get_Point(i)->IsValid = true;
    }
    // Area and mean are computed only now, after every point has its value; done earlier, the
    // element means would not reflect aValue.
    for (int32_t i = 0; i < m.Get_WorkElements().Count(); ++i) m.Get_WorkElement(i)->Calc_AreaAndMean();
    return item;
}

} // namespace

TEST(VenueHistogram, SharesOfAudienceArea)
{
    // 2 m2 at 74.4 dB (the 73 dB class), 1 m2 at 74.5 dB and 1 m2 at 130 dB
    auto a = Valued({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, 74.4, 0.5);
    auto b = Valued({{0, 2, 0}, {1, 2, 0}, {1, 3, 0}, {0, 3, 0}}, 74.5, 0.5);
    auto c = Valued({{0, 5, 0}, {1, 5, 0}, {1, 6, 0}, {0, 6, 0}}, 130, 0.5);
    const TKPVenueHistogram h = CalcVenueHistogram(cat_DirectSound, {a.get(), b.get(), c.get()});
    const auto shares = h.Shares();
    // The 20 classes lie 3 dB apart, from 73 to 73 + 19 * 3 = 130. A value goes to the nearest
    // class, and the border 74.5 belongs to the upper one, so 74.4 and 74.5 part ways. Shares are
    // percentages of the total 4 m2: 2 m2 is 50 and 1 m2 is 25.
    ASSERT_EQ(shares.size(), 20u);
    EXPECT_NEAR(shares[0].second, 50, 1e-6) << "73 dB";
    EXPECT_NEAR(shares[1].second, 25, 1e-6) << "76 dB";
    EXPECT_NEAR(shares[19].second, 25, 1e-6) << "130 dB";
    EXPECT_DOUBLE_EQ(h.Range.min, 74.4);
    EXPECT_DOUBLE_EQ(h.Range.max, 130);
    EXPECT_GT(h.StdDev, 0);
    EXPECT_TRUE(VenueHistogramText(TKPContourParamRec{}, h).startsWith(QStringLiteral("Mean Value Lp = ")));
    EXPECT_EQ(VenueHistogramHeader(cat_DirectSound), "Histogram of SPL Values");
    EXPECT_EQ(VenueHistogramHeader(cat_ArrivalTime_Subs), "Histogram of Time Coherency Values");
}

TEST(VenueHistogram, EmptyAndSingleElement)
{
    // The points are marked valid, but a level of 0 does not count in a direct sound histogram, so
    // nothing is collected.
    auto none = Valued({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0, 5);
    TKPVenueHistogram h = CalcVenueHistogram(cat_DirectSound, {none.get()});
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_TRUE(h.Shares().empty());
    TKPContourParamRec tc;
    // The wording follows the analysis type of the record passed in, not the one the histogram was
    // computed for, so "Lp" is missing here. An empty histogram prints zeros.
    tc.AnalysisType = cat_ArrivalTime_Tops;
    EXPECT_EQ(VenueHistogramText(tc, h),
              "Mean Value =               0.00\r\nStandard deviation =       0.00\r\nMin, Max =                 0.00,    0.00");

    // The edge length 5 exceeds every side of the triangle, so the mesh is a single element. The
    // deviation of one value must be exactly 0, not the result of a division by zero.
    auto one = Valued({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0.5, 5);
    ASSERT_EQ(one->Get_VenueContours().Get_WorkElements().Count(), 1);
    h = CalcVenueHistogram(cat_ArrivalTime_Tops, {one.get()});
    EXPECT_EQ(h.Count, 1);
    EXPECT_EQ(h.StdDev, 0);
    EXPECT_DOUBLE_EQ(h.Mean, 0.5);
}
