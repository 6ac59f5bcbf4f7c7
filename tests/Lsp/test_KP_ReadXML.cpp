// The reader of the product XML: root and sections, element kinds and list
// types, references and inheritance, and the rows of every section.
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Prototype_WxmArray.h"
#include "LspTestUtils.h"

#include <cmath>

namespace {

/// The message of the read's error; empty when it read.
QString ReadError(TKPDataBase& aDb, const QString& aText)
{
    // Success and failure share one return value: a plain return gives an empty string, a thrown
    // Exception gives its message. Tests compare with QString() to say that a read must succeed.
    // An exception of another type is not caught here and fails the test by itself.
    try {
        aDb.ReadFromXML(aText);
        return QString();
    } catch (const Exception& E) {
        return E.Message();
    }
}

// T cannot be deduced and must be named by the caller. The result is null both for an ID without a
// row and for a row of another class, so tests first make sure that the read succeeded and then
// dereference.
template <typename T>
T* Proto(const TKPDataBase& aDb, const char* aID)
{
    return dynamic_cast<T*>(aDb.Get_ProtoType(QString::fromLatin1(aID)));
}

// The %1 must be filled through arg(), with an empty string when nothing is to be added. arg()
// returns a new string, so the shared constant stays as it is. NumAngles and the nine entries of
// Angles have to be changed together.
const QString Rig9 = QStringLiteral("<LynRig ID=\"R\"><Name>Rig</Name><Type>Self</Type><NumAngles>9</NumAngles>"
                                    "<Angles>0,1,2,3,4,5,6,7,8</Angles>%1</LynRig>");

/// A bumper, a rig and a cabinet, the members of the arrays below.
QString Rigging()
{
    // Gives the accessory rows BU and R for the section "Accessoirs". The cabinet K1 that
    // VertArray refers to comes from LynSpeakerRow in the section "Speakers", so a text with
    // VertArray needs both.
    return QStringLiteral("<LynBumper ID=\"BU\"><Name>Bumper</Name><Type>Top</Type></LynBumper>") + Rig9.arg(QString());
}

QString MaxUnits(int n) { return QStringLiteral("<MaxUnits><Standard>%1</Standard></MaxUnits>").arg(n); }

/// A vertical array of bumper 1, rig 2 (joining cabinet item 3 to itself) and cabinet 3.
QString VertArray(const QString& aID, const QString& aType = "FlownVert", const QString& aConn = "3,3")
{
    // ConnectionIDs name the ID attributes of items, not their positions. The rig is referenced as
    // "r" although its row has the ID "R", so each successful read of this array also relies on
    // RefID ignoring case. The arg() with several arguments fills all places in one pass, and %1
    // serves as both ID and name.
    return QStringLiteral("<LynArray ID=\"%1\"><Name>%1</Name><Type>%2</Type><Arrangement>Fixed</Arrangement>"
                          "<Safety>%3</Safety><ArrayItems>"
                          "<Item ID=\"1\"><RefID>BU</RefID></Item>"
                          "<Item ID=\"2\"><RefID>r</RefID><ConnectionIDs>%4</ConnectionIDs></Item>"
                          "<Item ID=\"3\"><RefID>K1</RefID>%5</Item>"
                          "</ArrayItems></LynArray>")
        .arg(aID, aType, MaxUnits(12), aConn, MaxUnits(12));
}

} // namespace

// ---------------------------------------------------------------- root and sections

class ReadXMLRoot : public TLspTest
{
};

TEST_F(ReadXMLRoot, RootIsFoundAfterACommentAndTextAfterItsEndIsIgnored)
{
    TKPDataBase db;
    QString text = DbText({{"Speakers", LynSpeakerRow("K1")}});
    // The comment comes before the root, so the reader has to pass over it to reach the first
    // element.
    text.replace("<Database", "<!-- the catalogue --><Database");
    // The appended second root is malformed. A reader that went on after the end of the first root
    // would stumble over it and return an error.
    EXPECT_EQ(ReadError(db, text + "<Database><broken"), QString());
    EXPECT_EQ(db.Get_Speakers().Count(), 1);
    EXPECT_EQ(db.Get_VersionStr(), QStringLiteral("500"));
}

// One database object takes all these reads, each after a failed one. A failed read must therefore
// leave the object able to read again, and its message must depend on the new text alone.
TEST_F(ReadXMLRoot, FailuresOfRootAndSections)
{
    TKPDataBase db;
    EXPECT_EQ(ReadError(db, "<Catalog><Documents/></Catalog>"), QStringLiteral("Unknown root name"));
    EXPECT_EQ(ReadError(db, ""), QStringLiteral("Missing root node"));
    QString noCardio = DbText({});
    // The replacement works only while DbText writes an empty section as an opening and a closing
    // tag. Written as a single empty tag, nothing would be removed and the expected error would
    // not come. A section has to be present even when it has no rows.
    noCardio.replace("<CardioSubs></CardioSubs>", "");
    EXPECT_EQ(ReadError(db, noCardio), QStringLiteral("Items under \"CardioSubs\" not found"));
    // a broken element names its line, counted in the text as read (CRLF
    // line ends and text between the lines before it)
    const QString broken = QStringLiteral("<Database Version=\"500\">\r\n<Documents>text\r\n more\r\n</Documents>\r\n"
                                          "<Speakers>\r\n\r\n<LynSpeaker ID=\"K1\"</Speakers></Database>");
    // The count runs: 1 Database, 2 Documents with "text", 3 "more", 4 the end of Documents, 5
    // Speakers, 6 the empty line, 7 the broken LynSpeaker. Counting CR and LF separately, or
    // dropping the lines inside the text, would give another number.
    const QString error = ReadError(db, broken);
    // Only the start and the end of the message are fixed; the text between them may change
    // without breaking this test.
    EXPECT_TRUE(error.startsWith(QStringLiteral("XML error in the speaker database: "))) << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("(line 7)"))) << error.toStdString();
}

TEST_F(ReadXMLRoot, ForeignItemElementFailsUnlessItIsADevRowOutsideDeveloperMode)
{
    TKPDataBase db;
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", "<Horn ID=\"H\"><Name>n</Name></Horn>"}})),
              QStringLiteral("Element \"Horn\" unknown."));
    // Two dev rows, one spelled "DEV" and one "dev". Horn is no known element, so the row must be
    // skipped before its element name is judged, otherwise this read would fail like the one
    // above.
    const QString dev = QStringLiteral("<Horn ID=\"H\" ListShowType=\"DEV\"/>") +
                        LynSpeakerRow("D").replace("<LynSpeaker ", "<LynSpeaker ListShowType=\"dev\" ");
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", dev + LynSpeakerRow("K1")}})), QString());
    EXPECT_EQ(db.Get_Speakers().Count(), 1);
    EXPECT_EQ(db.Get_ProtoType("D"), nullptr);

    // This is a global switch, not a setting of db. With it on, dev rows go through the normal
    // path: Horn is judged by its name and fails, while D is read and marked slst_Dev.
    ShowDevPage = true;
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", dev}})), QStringLiteral("Element \"Horn\" unknown."));
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("D").replace("<LynSpeaker ", "<LynSpeaker ListShowType=\"dev\" ")}})),
              QString());
    EXPECT_EQ(db.Get_ProtoType("D")->Get_SpeakerListShowType(), slst_Dev);
}

TEST_F(ReadXMLRoot, ListShowTypeIgnoresCaseAndFallsBackToTheFirst)
{
    TKPDataBase db;
    // The search text ends in a blank so that the attribute lands right behind the element name.
    // This relies on LynSpeakerRow writing the element in exactly that form.
    const QString rows = LynSpeakerRow("A").replace("<LynSpeaker ", "<LynSpeaker ListShowType=\"tesmar2\" ") +
                         LynSpeakerRow("B").replace("<LynSpeaker ", "<LynSpeaker ListShowType=\"Other\" ");
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", rows}})), QString());
    EXPECT_EQ(db.Get_ProtoType("A")->Get_SpeakerListShowType(), slst_Tesmar2);
    // An unknown value is no error here; it gives slst_Orva1. Compare RequiredTypesAndCaseRules,
    // where an unknown AxialRotationType makes the whole read fail.
    EXPECT_EQ(db.Get_ProtoType("B")->Get_SpeakerListShowType(), slst_Orva1);
}

// ---------------------------------------------------------------- documents and series

class ReadXMLDocuments : public TLspTest
{
};

TEST_F(ReadXMLDocuments, NumberedFilesScalingsAndCabinetFile)
{
    TKPDataBase db;
    // The files are numbered by element name. Balloon number 2 is left out on purpose, and the
    // three directivity files carry no attribute, RotOrder alone, and real scaling attributes.
    const QString doc = QStringLiteral(
        "<Doc_A ID=\"A\"><Icon_Speaker_Listbox_Filename Scale=\"0.5\">?/a.png</Icon_Speaker_Listbox_Filename>"
        "<Balloon_Filename1>b1.xhn</Balloon_Filename1><Balloon_Filename3>b3.xhn</Balloon_Filename3>"
        "<Directivity_Filename1>d1.txt</Directivity_Filename1>"
        "<Directivity_Filename2 RotOrder=\"zyx\">d2.txt</Directivity_Filename2>"
        "<Directivity_Filename3 zRot=\"90\" RadSide=\"Left\">d3.txt</Directivity_Filename3>"
        "<NFB_Filename1 Shift=\"1,2,3\" Angles=\"60-90x40\">n1.nfb</NFB_Filename1>"
        "<Case_Filename AmpldB=\"20\" Culling=\"2\" Rot=\"1,2,3\">c.xfc</Case_Filename>"
        "<SetupsID>K</SetupsID><Manual>m.pdf</Manual></Doc_A>");
    ASSERT_EQ(ReadError(db, DbText({{"Documents", doc}})), QString());
    auto* d = db.Get_Documents().Get<TKPDocument>(0);
    EXPECT_EQ(d->FIDStr, QStringLiteral("A"));
    // Scale on the listbox icon goes to a field of the document itself, not to a scaling object of
    // a file list.
    EXPECT_EQ(d->FThumb_ScaleFactor, 0.5);
    // b1 and b3 are given but one file is counted: the numbering ends at the first gap, so a file
    // after a missing number is not taken.
    EXPECT_EQ(d->Get_Ballon_Filenames().Count(), 1);
    ASSERT_EQ(d->Get_Directivity_Filenames().Count(), 3);
    // A file without scaling attributes has a null scaling object, so code that uses Get_Scaling
    // must test for null first.
    EXPECT_EQ(d->Get_Directivity_Filenames().Get_Scaling(0), nullptr);
    EXPECT_EQ(d->Get_Directivity_Filenames().Get_Scaling(1), nullptr);   // RotOrder alone attaches nothing
    const TKPDataScaleObj* s3 = d->Get_Directivity_Filenames().Get_Scaling(2);
    ASSERT_NE(s3, nullptr);
    // zRot is a short form of Rot that sets the third component and leaves the other two at 0.
    EXPECT_EQ(s3->P.Rot, T3Vector(0, 0, 90));
    EXPECT_EQ(s3->P.RadSideType, brs_Left);
    // The third file gives no RotOrder, so it must have oar_xyz. The "zyx" of the second file must
    // not carry over.
    EXPECT_EQ(s3->P.RotOrder, oar_xyz);
    const TKPDataScaleObj* n1 = d->Get_NFB_Filenames().Get_Scaling(0);
    ASSERT_NE(n1, nullptr);
    EXPECT_EQ(n1->P.Offset, T3Vector(1, 2, 3));
    // "60-90x40" splits at the x. The first part is a range and gives 60 and 90; the second is a
    // single number and fills both of its limits, 40 and 40.
    EXPECT_EQ(n1->P.CoverageAngles, (TKPCoverageAngleRec{60, 90, 40, 40, 0}));
    // AmpldB is in decibels and is stored as a linear factor: 20 dB gives 10^(20/20) = 10.
    EXPECT_DOUBLE_EQ(d->FCase_Scaling.Amplification, 10.0);
    EXPECT_EQ(d->FCase_Scaling.Rot, T3Vector(1, 2, 3));
    EXPECT_EQ(d->FCulling, 2);
    // The text gives no row with the ID K, yet the read passes. The value is kept as text and is
    // not resolved like Doc or Series.
    EXPECT_EQ(d->FSetupsIDStr, QStringLiteral("K"));
}

TEST_F(ReadXMLDocuments, MalformedScalingNamesTheDocumentElement)
{
    TKPDataBase db;
    // Rot needs three numbers and gets two. The message names the document element Doc_B, neither
    // its ID "B" nor the file element that holds the faulty attribute.
    EXPECT_EQ(ReadError(db, DbText({{"Documents", "<Doc_B ID=\"B\"><Balloon_Filename1 Rot=\"1,2\">b.xhn</Balloon_Filename1></Doc_B>"}})),
              QStringLiteral("Formatting error of zRot=Value   or  Rot=\"x,y,z\"  or  Scale=Value  in \"Doc_B\"."));
    // Angles needs two parts joined by an x, as in "60-90x40" above. A lone "90" is an error and
    // is not taken as a symmetric angle.
    EXPECT_EQ(ReadError(db, DbText({{"Documents", "<Doc_C ID=\"C\"><NFB_Filename1 Angles=\"90\">n</NFB_Filename1></Doc_C>"}})),
              QStringLiteral("Formatting error of Angles=Value  in \"Doc_C\"."));
    EXPECT_EQ(ReadError(db, DbText({{"Documents", "<Doc_D><Manual>m</Manual></Doc_D>"}})),
              QStringLiteral("aEssential attribute \"ID\" not found in item Doc_D"));
}

TEST_F(ReadXMLDocuments, DocAndSeriesReferencesMatchWithCase)
{
    TKPDataBase db;
    // The reference "doc" does not find the document "Doc". This differs from RefID of array
    // members, which ignores case, so the two lookups must not be merged.
    EXPECT_EQ(ReadError(db, DbText({{"Documents", "<D ID=\"Doc\"/>"}, {"Speakers", LynSpeakerRow("K1", "<Doc>doc</Doc>")}})),
              QStringLiteral("Cannot find document with ID = doc for item \"Doc\""));
    // A series has no ID attribute; its element name KSeries is the ID that rows refer to.
    EXPECT_EQ(ReadError(db, DbText({{"Series", "<KSeries/>"}, {"Speakers", LynSpeakerRow("K1", "<Series>kseries</Series>")}})),
              QStringLiteral("Cannot find series with ID = kseries for item \"Series\""));
    ASSERT_EQ(ReadError(db, DbText({{"Documents", "<D ID=\"Doc\"/>"}, {"Series", "<KSeries><Doc>Doc</Doc></KSeries>"},
                                    {"Speakers", LynSpeakerRow("K1", "<Doc>Doc</Doc><Series>KSeries</Series>")}})),
              QString());
    auto* k1 = Proto<TKPProtoSpeaker>(db, "K1");
    // Pointers are compared, not contents: the speaker and its series refer to the objects held by
    // the database and own no copies of them.
    EXPECT_EQ(k1->FSeries, db.Get_SeriesDatabase().Get<TKPSeries>(0));
    EXPECT_EQ(k1->Get_Document(), db.Get_Documents().Get<TKPDocument>(0));
    EXPECT_EQ(k1->FSeries->Get_Document(), k1->Get_Document());
}

// ---------------------------------------------------------------- speakers

class ReadXMLSpeakers : public TLspTest
{
};

TEST_F(ReadXMLSpeakers, RequiredTypesAndCaseRules)
{
    TKPDataBase db;
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", "<FixedSpeaker ID=\"F\"><Name>n</Name><ShortName>s</ShortName></FixedSpeaker>"}})),
              QStringLiteral("Type unknown in element \"FixedSpeaker\"."));
    // This row gives no Type either; the missing ShortName is what gets reported.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", "<LynSpeaker ID=\"L\"><Name>n</Name></LynSpeaker>"}})),
              QStringLiteral("aEssential item \"ShortName\" not found"));
    // "cross" fails while "Cross" in the next row passes, so AxialRotationType is compared with
    // case.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("L", "<AxialRotationType>cross</AxialRotationType>")}})),
              QStringLiteral("Type unknown in element \"LynSpeaker\"."));
    // Three rules meet in these rows. Type and SingleType match in any case ("bass", "sUB",
    // "wedge"), AxialRotationType needs its exact spelling, and the unknown SubDialogType "x"
    // passes without an error and gives sdt_NoSpec.
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("L", "<SingleType>wedge</SingleType><SubDialogType>x</SubDialogType>"
                                                                     "<AxialRotationType>Cross</AxialRotationType>", "bass") +
                                                     FixedSpeakerRow("F", {}, "sUB")}})),
              QString());
    auto* l = Proto<TKPProtoSpeaker>(db, "L");
    EXPECT_EQ(l->FLynArraySpeakerType, kpa_Bass);
    EXPECT_EQ(l->FSingleSpeakerType, csp_Wedge);
    EXPECT_EQ(l->FSubDialogType, sdt_NoSpec);
    EXPECT_EQ(l->FAxialRotationType, axr_Cross);
    EXPECT_EQ(Proto<TKPProtoSpeaker>(db, "F")->FSingleSpeakerType, csp_Sub);
}

TEST_F(ReadXMLSpeakers, InheritedNeedsAnEarlierRow)
{
    TKPDataBase db;
    // The base B exists but stands after A. Rows are resolved as they are read, so a base has to
    // come first in the text.
    const QString later = LynSpeakerRow("A", "<Inherited>B</Inherited>") + LynSpeakerRow("B");
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", later}})),
              QStringLiteral("Cannot find Element with ID = B for item \"Inherited\""));
    // The order is right this time; only the case of the reference differs. Inherited is matched
    // with case, like Doc and Series.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("B") + LynSpeakerRow("A", "<Inherited>b</Inherited>")}})),
              QStringLiteral("Cannot find Element with ID = b for item \"Inherited\""));
}

TEST_F(ReadXMLSpeakers, InheritedCopiesTheBaseThenTheRowsOwnValuesWin)
{
    TKPDataBase db;
    // The base sets values that DER leaves out as well as values that DER overrides, so a copy
    // done in the wrong order or not at all shows up in the checks below.
    const QString base = LynSpeakerRow("BASE", "<KdArrayType>Sub</KdArrayType><AxialRotationType>Inverse</AxialRotationType>"
                                               "<SubDialogType>Main</SubDialogType>"
                                               "<Cabinet><WHD>1,2,3</WHD><MountingAngle>-90</MountingAngle></Cabinet>"
                                               "<Performance><SPL_OnAxis_1m>140</SPL_OnAxis_1m></Performance>",
                                       "Bass");
    // Inherited stands behind SubDialogType on purpose. The base must be copied before the row's
    // own values are applied, whatever the order of the elements; otherwise the base's Main would
    // replace the Sub already read.
    const QString derived = LynSpeakerRow("DER", "<SubDialogType>Sub</SubDialogType><Inherited>BASE</Inherited>"
                                                 "<Cabinet><WHD>0.5,0.25,0.75</WHD></Cabinet>",
                                          "Down");
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", base + derived}})), QString());
    auto* d = Proto<TKPProtoSpeaker>(db, "DER");
    // The row remembers the ID of its base. LynSpeakerToCreateNewSet finds arrays for a derived
    // speaker through a base ID too.
    EXPECT_EQ(d->Get_RefIDStr(), QStringLiteral("BASE"));
    EXPECT_EQ(d->Get_NameStr(), QStringLiteral("DER name"));
    // the row's own types, not the base's
    EXPECT_EQ(d->FLynArraySpeakerType, kpa_Down);
    EXPECT_EQ(d->FSubDialogType, sdt_Sub);
    // types the row does not give come from the base
    EXPECT_EQ(d->FKdArraySpeakerType, kda_Sub);
    EXPECT_EQ(d->FAxialRotationType, axr_Inverse);
    // its own cabinet values replace the copied ones; a missing default is reset
    EXPECT_EQ(d->FCabinet.Dim.W, 0.5);
    EXPECT_EQ(d->FCabinet.Dim.H, 0.25);
    // DER has a Cabinet group of its own without MountingAngle, so the value goes back to 0 and
    // the base's -90 is lost. The whole Performance group is missing in DER, which is why its 140
    // survives the copy.
    EXPECT_EQ(d->FCabinet.MountingAngle, 0);
    EXPECT_EQ(d->FPerformance.SPL_OnAxis_1m, 140);   // copied, not given by the row
    // the base keeps its own
    auto* b = Proto<TKPProtoSpeaker>(db, "BASE");
    // Reading DER after the copy must not write through to the base, so the two rows may not share
    // these values.
    EXPECT_EQ(b->FLynArraySpeakerType, kpa_Bass);
    EXPECT_EQ(b->FCabinet.Dim.W, 1);
}

TEST_F(ReadXMLSpeakers, CabinetAndRadiationGroups)
{
    TKPDataBase db;
    // Row A gives nearly all groups at once, with surplus, unknown and unsorted entries mixed in
    // to show which of them are tolerated. Row B further down checks the defaults and the special
    // forms.
    const QString rad = QStringLiteral(
        "<Cabinet><Angles>2,3</Angles><ReverseMountingDistance>0.2</ReverseMountingDistance></Cabinet>"
        "<Radiation><Aperture>0.3,0.4</Aperture><Clearance>1,2,3,4</Clearance><Dispersion>90, 40</Dispersion>"
        "<XPR>120,2000</XPR><CoverageHoriz DefaultIndex=\"1\">45,45,60,30,99</CoverageHoriz>"
        "<IsInfiniteBaffle>1</IsInfiniteBaffle><RadiationTypes>Omni, Cardio, Bogus</RadiationTypes>"
        "<AsmHornTypes>NarrowTop</AsmHornTypes><AsmHornType_Default>NarrowTop</AsmHornType_Default>"
        "<Monitor>\"Near=30,0,1.2\", \"Far=20,90,1.5\", \"Other=1,2,3\"</Monitor>"
        "<Coverages Default=\"1\" DrawType=\"cone\" Slit=\"1\">90x40, 60-120x30</Coverages>"
        "<SamplingFactor>2</SamplingFactor></Radiation>"
        "<Adjustments><Levels_Eq2>1,2,3,4,5,6,7,8,9,10</Levels_Eq2></Adjustments>"
        "<Electronics><Attenuation>20,-10</Attenuation><CardioDelayTime>1,2,3</CardioDelayTime>"
        "<CardioSubGain>7,0,-6,20</CardioSubGain><HasActivePassive>TRUE</HasActivePassive></Electronics>");
    const QString kd = QStringLiteral("<Radiation><Dispersion>KD84B</Dispersion><Monitor/></Radiation>");
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", FixedSpeakerRow("A", rad) + FixedSpeakerRow("B", kd)}})), QString());
    auto* a = Proto<TKPProtoSpeaker>(db, "A");
    // Two values stand for three sides: the first, 2, is used for left and right, the second, 3,
    // for the top.
    EXPECT_EQ(a->FCabinet.Angles.Left, 2);
    EXPECT_EQ(a->FCabinet.Angles.Right, 2);
    EXPECT_EQ(a->FCabinet.Angles.Top, 3);
    EXPECT_EQ(a->FCabinet.ReverseMountingDistance, 0.2);
    const TKPRadiationRec& r = a->FRadiation;
    EXPECT_EQ(r.Aperture.H, 0.4);
    EXPECT_EQ(r.Clearance.Left, 1);
    EXPECT_EQ(r.Clearance.Right, 2);
    EXPECT_EQ(r.Clearance.Top, 3);
    EXPECT_EQ(r.Dispersion.Phi, 90);
    EXPECT_EQ(r.Dispersion.Theta, 40);
    // The second number of XPR is the one stored in XPR_f0.
    EXPECT_EQ(r.XPR_f0, 2000);
    // The list is read in pairs: 45,45 and 60,30. The fifth number, 99, has no partner and is
    // dropped without an error, so the third entry stays at 0,0.
    EXPECT_EQ(r.CoverageHorizArr[0], (TKPCoverageHorizRec{45, 45}));
    EXPECT_EQ(r.CoverageHorizArr[1], (TKPCoverageHorizRec{60, 30}));
    EXPECT_EQ(r.CoverageHorizArr[2], (TKPCoverageHorizRec{0, 0}));
    EXPECT_EQ(r.CoverageHorizDefault, 1);
    EXPECT_TRUE(r.IsInfiniteBaffle);
    // The unknown name "Bogus" is passed over because the list also holds known ones. A list with
    // nothing but unknown names fails, as MalformedRadiationValues shows.
    EXPECT_EQ(r.RadiationSet, (TKPRadiationSet{kprad_Omni, kprad_Cardio}));
    EXPECT_EQ(r.AsymHornDefault, ash_NarrowTop);
    EXPECT_TRUE(r.MonitorPos.IsMonitor);
    // Each quoted entry is "angle, axial rotation, height", found by its key. Near gives the angle
    // 30, Far gives the height 1.5, and the unknown key "Other" is ignored.
    EXPECT_EQ(r.MonitorPos.Angle_Near, 30);
    EXPECT_EQ(r.MonitorPos.Height_Far, 1.5);
    ASSERT_EQ(r.Coverages.Angles.size(), 2u);
    // "60-120x30" gives the range 60 to 120, and the single 30 is used for both limits of the
    // second angle.
    EXPECT_EQ(r.Coverages.Angles[1], (TKPCoverageAngleRec{60, 120, 30, 30, 1}));
    EXPECT_EQ(r.Coverages.Param.DrawType, cov_Cone);
    EXPECT_TRUE(r.Coverages.Param.HasSlit);
    EXPECT_EQ(r.Coverages.Param.DefaultIndex, 1);
    EXPECT_EQ(r.SamplingFactor, 2);
    // Levels_Eq2 is the only list given, yet it lands in row 0 and the count is 1. The digit in
    // the element name is not the row index.
    EXPECT_EQ(a->FAdjustments.NumLevels_Eq, 1);
    EXPECT_EQ(a->FAdjustments.Levels_Eq[0][9], 10);
    const TElectronicSettingsRec e = a->Get_ElecSettings();
    // The limits are written as 20,-10 and come out in ascending order, so a range may be entered
    // either way round.
    EXPECT_EQ(e.Attenuation, MakeRange(-10, 20));
    // No delay range is given in this row, so the default of 0 to 180 applies.
    EXPECT_EQ(e.DelayTime, MakeRange(0, 180));
    // CardioDelayTime is entered in milliseconds and stored in seconds: the second entry, 2,
    // becomes 0.002.
    EXPECT_DOUBLE_EQ(e.CardioTime.SideBySide2, 0.002);
    // CardioSubGain is entered in decibels and stored as factors: 0 gives 1, -6 gives 10^(-6/20),
    // about 0.501, and 20 gives 10. The first entry, 7, belongs to none of the three fields
    // checked here.
    EXPECT_DOUBLE_EQ(e.CardioAmpl.SBSL, 1.0);
    EXPECT_NEAR(e.CardioAmpl.SBSR, std::pow(10.0, -6.0 / 20), 1e-12);
    EXPECT_DOUBLE_EQ(e.CardioAmpl.SBS3, 10.0);
    // "TRUE" counts as true here, as does the "1" of IsInfiniteBaffle above.
    EXPECT_TRUE(e.HasActivePassive);

    auto* b = Proto<TKPProtoSpeaker>(db, "B");
    // Dispersion may hold a name instead of numbers. "KD84B" then fills KdRadTypes, and the
    // numeric angles stay at 0.
    EXPECT_EQ(b->FRadiation.KdRadTypes, (TKPKdArrayRadSet{kdr_KD84B}));
    EXPECT_EQ(b->FRadiation.Dispersion.Phi, 0);
    // The mere presence of the Monitor element marks the speaker as a monitor; no positions are
    // needed.
    EXPECT_TRUE(b->FRadiation.MonitorPos.IsMonitor);
    EXPECT_TRUE(b->FRadiation.Coverages.Angles.empty());
    EXPECT_EQ(b->FRadiation.SamplingFactor, 1);
}

TEST_F(ReadXMLSpeakers, MalformedRadiationValues)
{
    TKPDataBase db;
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", FixedSpeakerRow("A", "<Radiation><RadiationTypes>Bogus</RadiationTypes></Radiation>")}})),
              QStringLiteral("Type unknown in element \"Radiation\"."));
    // One bad entry fails the whole list: "60" has no second angle, although "90x40" before it is
    // correct.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", FixedSpeakerRow("A", "<Radiation><Coverages>90x40, 60</Coverages></Radiation>")}})),
              QStringLiteral("Type unknown in element \"Radiation\"."));
    // The message goes on with a place in the reader's source, so only its fixed start is
    // compared. Comparing all of it would tie the test to that place.
    EXPECT_TRUE(ReadError(db, DbText({{"Speakers", FixedSpeakerRow("A", "<Radiation><Monitor>\"Near=1,2\"</Monitor></Radiation>")}}))
                    .startsWith("Should be \"Angle,AxialRot,Height\" (KP_ReadXML"));
    // a number that is no finite number is no value
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", FixedSpeakerRow("A", "<Cabinet><WHD>NAN,1,1</WHD></Cabinet>")}})), QString());
    // The bad number is replaced by 0 and the read goes on, unlike a wrong count of numbers in a
    // fixed-length list, which throws.
    EXPECT_EQ(Proto<TKPProtoSpeaker>(db, "A")->FCabinet.Dim.W, 0);
}

// ---------------------------------------------------------------- rigging accessories

class ReadXMLAccessoirs : public TLspTest
{
};

TEST_F(ReadXMLAccessoirs, RigAngleTablesAndTheirChecks)
{
    TKPDataBase db;
    // Eight angles are given for NumAngles 9. A list of the wrong length and a list that is
    // missing altogether give different messages, and both are checked.
    const QString eight = QStringLiteral("<LynRig ID=\"R\"><Name>Rig</Name><Type>Self</Type><NumAngles>9</NumAngles>"
                                         "<Angles>0,1,2,3,4,5,6,7</Angles></LynRig>");
    EXPECT_EQ(ReadError(db, DbText({{"Accessoirs", eight}})), QStringLiteral("Format error in comma list.\r\nItem: Angles"));
    // replace() changes the string it is called on, hence the copy made with QString(eight).
    EXPECT_EQ(ReadError(db, DbText({{"Accessoirs", QString(eight).replace("<Angles>0,1,2,3,4,5,6,7</Angles>", "")}})),
              QStringLiteral("Missing list values. Expected = 9.\r\nItem: Angles"));
    EXPECT_TRUE(ReadError(db, DbText({{"Accessoirs", Rig9.arg("<AngleLabels>a,b,c,d,e,f,g,h</AngleLabels>")}}))
                    .startsWith("N<>NumAngles (KP_ReadXML"));
    // The row fails because of the lower case "self", not because NumAngles is missing: row Z
    // below has no NumAngles either and is read. Rig types are compared with case, unlike the
    // types of speakers.
    EXPECT_EQ(ReadError(db, DbText({{"Accessoirs", "<LynRig ID=\"R\"><Name>n</Name><Type>self</Type></LynRig>"}})),
              QStringLiteral("Type unknown in element \"LynRig\"."));
    // No Angles list is given, yet the range error is what comes. The limit must be checked before
    // the list is looked for and before room for so many angles is made.
    EXPECT_EQ(ReadError(db, DbText({{"Accessoirs", "<LynRig ID=\"R\"><Name>n</Name><Type>Self</Type><NumAngles>100000000</NumAngles></LynRig>"}})),
              QStringLiteral("Value of \"NumAngles\" out of range (0 to 100) in element \"LynRig\"."));

    // R2 gives neither NumAngles nor labels and takes them from R, which therefore has to stand
    // before it. Its own nine angles must still fit the inherited count.
    const QString rows = QStringLiteral("<LynRig ID=\"Z\" ListShowType=\"DEV\"><Name>n</Name><Type>Inter</Type></LynRig>") +
                         Rig9.arg("<AngleMode>1,2,3,4</AngleMode><AngleLabels>0,1,2,3,4,5,6,7,8</AngleLabels>"
                                  "<PointOfRot>1,2,3,4</PointOfRot>") +
                         "<LynRig ID=\"R2\"><Name>n</Name><Inherited>R</Inherited><Type>Bumper</Type>"
                         "<Angles>9,8,7,6,5,4,3,2,1</Angles></LynRig>"
                         "<LynBumper ID=\"B\"><Name>b</Name><Type>TopQRT</Type><Separation>0.4</Separation></LynBumper>";
    ASSERT_EQ(ReadError(db, DbText({{"Accessoirs", rows}})), QString());
    EXPECT_EQ(Proto<TKPProtoLynRig>(db, "Z")->Get_NumAngles(), 0);   // DEV rows are accessories like any other
    auto* r = Proto<TKPProtoLynRig>(db, "R");
    // Four modes are given for nine angles and the rest is filled with -1. AngleMode may be
    // shorter than NumAngles, unlike Angles and AngleLabels, where a short list is an error.
    EXPECT_EQ(r->FAngleModes, (TIntegerVector{1, 2, 3, 4, -1, -1, -1, -1, -1}));
    EXPECT_EQ(r->FAngleLabels.size(), 9);
    // PointOfRot is a list of pairs: 1,2 is point 0 and 3,4 is point 1.
    EXPECT_EQ(r->Get_PointOfRot(1), T2Vector(3, 4));
    auto* r2 = Proto<TKPProtoLynRig>(db, "R2");
    EXPECT_EQ(r2->Get_NumAngles(), 9);   // the base's count
    EXPECT_EQ(r2->FRigType, hwr_Bumper);
    // The angles are the row's own, while the labels checked below are those copied from the base.
    EXPECT_EQ(r2->FAngles[0], 9);
    EXPECT_EQ(r2->FAngleLabels.size(), 9);
    auto* b = Proto<TKPProtoLynBumper>(db, "B");
    EXPECT_EQ(b->FBumperType, hwb_TopQRT);
    // A single Separation value goes to the side; the rear stays at 0.
    EXPECT_EQ(b->FSeparation_Side, 0.4);
    EXPECT_EQ(b->FSeparation_Rear, 0);
}

// ---------------------------------------------------------------- line arrays and clusters

class ReadXMLArrays : public TLspTest
{
};

TEST_F(ReadXMLArrays, SafetyRulesPerSection)
{
    TKPDataBase db;
    // The same row is read in different sections, so what changes between the checks is the rule
    // of the section and not the type of the array.
    const QString noSafety = QStringLiteral("<LynArray ID=\"S\"><Name>s</Name><Type>StackedSubsHoriz</Type>"
                                            "<Arrangement>Movable</Arrangement><ArrayItems/></LynArray>");
    const QString base = Rigging();
    // The section LynSubHoriz accepts an array without Safety; LynSubVerts, in the next check,
    // does not.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("K1")}, {"Accessoirs", base}, {"LynSubHoriz", noSafety}})), QString());
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("K1")}, {"Accessoirs", base}, {"LynSubVerts", noSafety}})),
              QStringLiteral("Section \"Safety\" missing in \"S\""));
    // An empty Safety element is not enough, since MaxUnits is required inside it. The message
    // speaks of an Array-Item, but the quoted ID "S" is that of the array itself.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("K1")}, {"Accessoirs", base},
                                    {"LynArrays", QString(noSafety).replace("<ArrayItems/>", "<Safety/><ArrayItems/>")}})),
              QStringLiteral("Section \"MaxUnits\" missing in Array-Item of Array \"S\""));
    // The row lacks Safety too, but the arrangement is reported: it is checked earlier, and with
    // case.
    EXPECT_EQ(ReadError(db, DbText({{"LynArrays", QString(noSafety).replace("Movable", "movable")}})),
              QStringLiteral("Arrangement unknown in element \"LynArray\"."));
}

TEST_F(ReadXMLArrays, MembersRigConnectionsAndInheritance)
{
    TKPDataBase db;
    // The comment and the element "Other" among the items must not become members. The angle list
    // has blanks and a line break to show that white space around the numbers does no harm. One
    // arg() fills both %1 places with the same units.
    const QString horiz = QStringLiteral("<LynArray ID=\"H\"><Name>h</Name><Type>FlownHorizArray</Type><Arrangement>Fixed</Arrangement>"
                                         "<Safety>%1</Safety><ArrayItems><!-- members --><Item ID=\"1\"><RefID>k1</RefID>"
                                         "<HorizAngles>10, 20,\n30</HorizAngles>%1</Item><Other/></ArrayItems></LynArray>")
                              .arg(MaxUnits(8));
    // V2 stands in another section than its base V, so a base is found across the array sections
    // as long as it was read before.
    const QString inherits = QStringLiteral("<LynArray ID=\"V2\"><Name>v2</Name><Type>FlownVert</Type><Inherited>V</Inherited>"
                                            "<Arrangement>Movable</Arrangement><Safety>%1</Safety><ArrayItems>"
                                            "<Item ID=\"9\"><RefID>K1</RefID>%1</Item></ArrayItems></LynArray>")
                                 .arg(MaxUnits(4));
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("K1")}, {"Accessoirs", Rigging()},
                                    {"LynArrays", VertArray("V") + horiz}, {"LynSubVerts", inherits}})),
              QString());
    auto* v = Proto<TKPProtoLynArray>(db, "V");
    ASSERT_EQ(v->Get_NumItems(), 3);
    EXPECT_EQ(v->Get_Item(0)->FPrototypeObj, db.Get_ProtoType("BU"));
    TKPProtoLynArrayItem* cab = v->Get_Item(2);
    // Both connection IDs are 3, so the rig meets the same cabinet twice but is listed there once.
    ASSERT_EQ(cab->FProtoLynRigs.size(), 1u);
    EXPECT_EQ(cab->FProtoLynRigs[0], db.Get_ProtoType("R"));
    EXPECT_TRUE(cab->FHorizAngles.empty());
    EXPECT_EQ(cab->FMaxUnits.Standard, 12);
    // UnitFactor is not given and is 1.0 by default, so that multiplying by it changes nothing.
    EXPECT_EQ(cab->FMaxUnits.UnitFactor, 1.0);
    EXPECT_EQ(v->FMaxUnits.Standard, 12);
    auto* h = Proto<TKPProtoLynArray>(db, "H");
    ASSERT_EQ(h->Get_NumItems(), 1);
    EXPECT_EQ(h->Get_Item(0)->FHorizAngles, (TZahlVector{10, 20, 30}));
    auto* v2 = Proto<TKPProtoLynArray>(db, "V2");
    ASSERT_EQ(v2->Get_NumItems(), 4);   // copies of the base's members, then its own
    EXPECT_EQ(v2->Get_Item(3)->FID, 9);
    // The copied members are new objects. Sharing them would let a change in V2 reach into V.
    EXPECT_NE(v2->Get_Item(0), v->Get_Item(0));
    EXPECT_EQ(v2->FArrangementType, hwar_Movable);
    // The limit is V2's own 4 and not the 12 of the base, just as its arrangement is its own.
    EXPECT_EQ(v2->FMaxUnits.Standard, 4);
}

TEST_F(ReadXMLArrays, MemberFailures)
{
    TKPDataBase db;
    // Wraps the array under test with the rows it refers to, so that a failure can come from the
    // array alone. S1 is a second speaker, of type Sub, for the subwoofer cases.
    auto read = [&](const QString& aArrays, const char* aSection = "LynArrays") {
        return ReadError(db, DbText({{"Speakers", LynSpeakerRow("K1") + LynSpeakerRow("S1", {}, "Sub")},
                                     {"Accessoirs", Rigging()}, {aSection, aArrays}}));
    };
    EXPECT_EQ(read(VertArray("V", "FlownVert", "")), QStringLiteral("Rig connections to speaker items missing or incorrect (Rig)"));
    // A flown vertical array needs two IDs for each rig; joining a rig to one cabinet is written
    // as "3,3".
    EXPECT_EQ(read(VertArray("V", "FlownVert", "3")), QStringLiteral("Rig connections to speaker items missing or incorrect (Rig)"));
    // The connections are the valid "3,3" again. Only the array type has changed, and with it the
    // rule and the message.
    EXPECT_EQ(read(VertArray("V", "StackedSubs")),
              QStringLiteral("Rig connections to speaker items should be entered as one or two comma separated values (Rig)"));
    // The rig is item 2 itself, so "2,3" would join it to itself.
    EXPECT_EQ(read(VertArray("V", "FlownVert", "2,3")), QStringLiteral("Rig connection ID reference number points to itself (V)"));
    EXPECT_EQ(read(QString(VertArray("V")).replace("<RefID>K1</RefID>", "<RefID>K9</RefID>")),
              QStringLiteral("Cannot find element where Item (ID = K9) is pointing to in (V)."));
    // The search text includes the closing Item tag, so only the member's MaxUnits goes and the
    // equal one in Safety stays. The message here quotes the RefID of the member, not the ID of
    // the array.
    EXPECT_EQ(read(QString(VertArray("V")).replace(MaxUnits(12) + "</Item>", "</Item>")),
              QStringLiteral("Section \"MaxUnits\" missing in Array-Item of Array \"K1\""));
    // arg() replaces the lowest marker first: this call fills both %1, and %2 stays open for the
    // second arg() in the checks below.
    const QString subs = QStringLiteral("<LynArray ID=\"SA\"><Name>s</Name><Type>FlownVertSubs</Type><Arrangement>Fixed</Arrangement>"
                                        "<Safety>%1</Safety><ArrayItems><Item ID=\"1\"><RefID>S1</RefID>%1%2</Item></ArrayItems></LynArray>")
                             .arg(MaxUnits(8));
    // In this array the member must name a SteeringGroupType; leaving it out is an error and does
    // not select a default.
    EXPECT_EQ(read(subs.arg(QString())), QStringLiteral("Type unknown in element \"Item\"."));
    ASSERT_EQ(read(subs.arg("<SteeringGroupType>By2</SteeringGroupType>")), QString());
    EXPECT_EQ(Proto<TKPProtoLynArray>(db, "SA")->Get_Item(0)->FMaxSteeringGroupType, hwsg_By2);
    // The expected text follows the reader's message letter by letter, including its spelling, so
    // the two can only be changed together.
    EXPECT_EQ(read(QString(VertArray("V")).replace("<Item ID=\"3\">", "<Item ID=\"3\"><AllowedPosition>top</AllowedPosition>")),
              QStringLiteral("AllowedPosistion unknown in element \"Item\"."));
    const QString h = QStringLiteral("<LynArray ID=\"H\"><Name>h</Name><Type>FlownHorizArray</Type><Arrangement>Fixed</Arrangement>"
                                     "<Safety>%1</Safety><ArrayItems><Item ID=\"1\"><RefID>K1</RefID>%1</Item></ArrayItems></LynArray>")
                          .arg(MaxUnits(8));
    // The 100 in this message is not a count that must be met: array H in the test above is read
    // with three angles. Leaving the list out in a horizontal array is what fails.
    EXPECT_EQ(read(h), QStringLiteral("Missing list values. Expected = 100.\r\nItem: HorizAngles"));
}

TEST_F(ReadXMLArrays, ClustersAndTheLookupThatPrefersThem)
{
    TKPDataBase db;
    // The cluster's ID "k1" differs from the speaker's "K1" only in case, so one lookup can match
    // both rows. Item 2 has its own MaxUnits and item 3 has none, to tell a given value from the
    // default.
    const QString cluster = QStringLiteral("<LynCluster ID=\"k1\"><Name>Cluster</Name><Type>FlownCluster</Type>"
                                           "<Safety><MaxAngle>10,-20</MaxAngle><MaxUnits><Standard>24</Standard></MaxUnits></Safety>"
                                           "<ClusterItems><Item ID=\"1\"><RefID>bu</RefID></Item>"
                                           "<Item ID=\"2\"><RefID>V</RefID><HangTypes>Left, Right</HangTypes>"
                                           "<MaxUnits><Standard>3</Standard></MaxUnits></Item>"
                                           "<Item ID=\"3\"><RefID>V</RefID></Item></ClusterItems></LynCluster>");
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("K1")}, {"Accessoirs", Rigging()},
                                    {"LynArrays", VertArray("V")}, {"LynClusters", cluster}})),
              QString());
    auto* c = dynamic_cast<TKPProtoLynCluster*>(db.Get_ProtoType("K1"));
    ASSERT_NE(c, nullptr) << "a cluster wins over a speaker of the same ID";
    EXPECT_EQ(c->FMaxUnits, 24);
    // The limits are written as 10,-20 and are sorted to -20 to 10.
    EXPECT_EQ(c->Get_MaxAngle_Vert(), MakeRange(-20, 10));
    ASSERT_EQ(c->Get_NumItems(), 3);
    EXPECT_EQ(c->Get_Item(1)->FHangSet, (TQRTClusterHangSet{qrth_Left, qrth_Right}));
    EXPECT_EQ(c->Get_Item(1)->FMaxUnits, 3);
    // Without a MaxUnits element a cluster member counts as 1.
    EXPECT_EQ(c->Get_Item(2)->FMaxUnits, 1);
    // The lookup by name still reaches the speaker that the cluster hides in the lookup by ID, and
    // it ignores case as well.
    EXPECT_NE(dynamic_cast<TKPProtoSpeaker*>(db.SpeakerNameToProtoType("k1 NAME")), nullptr);

    // MaxUnits may be left out of a member, as item 3 shows, but once it is there it must contain
    // Standard.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("K1")}, {"Accessoirs", Rigging()}, {"LynArrays", VertArray("V")},
                                    {"LynClusters", QString(cluster).replace("<Standard>3</Standard>", "")}})),
              QStringLiteral("aEssential item \"Standard\" not found"));
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("K1")}, {"Accessoirs", Rigging()}, {"LynArrays", VertArray("V")},
                                    {"LynClusters", QString(cluster).replace("<MaxUnits><Standard>24</Standard></MaxUnits>", "")}})),
              QStringLiteral("Section \"MaxUnits\" missing in Cluster-Item of Cluster \"k1\""));
}

// ---------------------------------------------------------------- column arrays, combinations and cardioid subs

class ReadXMLOthers : public TLspTest
{
};

TEST_F(ReadXMLOthers, ColumnArrays)
{
    TKPDataBase db;
    // Two open places: %1 for the levels, %2 for an optional Performance group. Inherited names a
    // row that does not exist, and the read must still pass.
    const QString kd = QStringLiteral("<KdArray ID=\"KD\"><Name>kd</Name><Inherited>nothing</Inherited>"
                                      "<Adjustments><Levels_Eq>%1</Levels_Eq></Adjustments>%2"
                                      "<ArrayItems><Item ID=\"1\"><RefID>kd84</RefID></Item></ArrayItems></KdArray>");
    QStringList v45;
    // The values run from 1 to 45, so each number tells its position in the list.
    for (int i = 0; i < 45; ++i) v45 << QString::number(i + 1);
    const QString speakers = QStringLiteral("<KdSpeaker ID=\"KD84\"><Name>k</Name><ShortName>k</ShortName><KdArrayType>Main</KdArrayType></KdSpeaker>"
                                            "<WxmSpeaker ID=\"W16\"><Name>w</Name><ShortName>w</ShortName><SpeakerTypeParam>16</SpeakerTypeParam></WxmSpeaker>");
    const QString wxm = QStringLiteral("<WxmArray ID=\"WX\"><Name>wx</Name><ArrayItems><Item ID=\"1\"><RefID>W16</RefID></Item></ArrayItems></WxmArray>");
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", speakers}, {"KdArrays", kd.arg(v45.join(","), QString())}, {"WxmArrays", wxm}})),
              QString());
    auto* a = Proto<TKPProtoKdArray>(db, "KD");
    EXPECT_EQ(a->FAdjustments[0][0], 1);
    // The list fills rows of ten: the 45th value has index 44 and lands in row 4, column 4. The
    // next place was not given and stays 0.
    EXPECT_EQ(a->FAdjustments[4][4], 45);
    EXPECT_EQ(a->FAdjustments[4][5], 0);
    EXPECT_EQ(a->Get_RefIDStr(), QString());   // column arrays take nothing from "Inherited"
    EXPECT_EQ(a->Get_Item(0)->FPrototypeObj, db.Get_ProtoType("KD84"));
    // The way back from a speaker to its array goes through the array's members, here KD84 in item
    // 1.
    EXPECT_EQ(db.KdSpeakerToArray(db.Get_ProtoType("kd84")), a);
    EXPECT_EQ(db.WxmSpeakerToArray(db.Get_ProtoType("W16")), db.Get_ProtoType("WX"));
    // W16 is a member of no KdArray. The lookup throws instead of returning null, so callers need
    // not test the result but must be ready for the exception.
    EXPECT_THROW(db.KdSpeakerToArray(db.Get_ProtoType("W16")), Exception);

    // Eight values are given where nine are expected. The first read in this test had no
    // Performance group and passed; once the group is there, as in the next check, its list is
    // required.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", speakers},
                                    {"KdArrays", kd.arg("0", "<Performance><SPL_OnAxis_1m>1,2,3,4,5,6,7,8</SPL_OnAxis_1m></Performance>")}})),
              QStringLiteral("Format error in comma list.\r\nItem: SPL_OnAxis_1m"));
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", speakers}, {"KdArrays", kd.arg("0", "<Performance/>")}})),
              QStringLiteral("Missing list values. Expected = 9.\r\nItem: SPL_OnAxis_1m"));
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", speakers},
                                    {"KdArrays", QString(kd.arg("0", QString())).replace("kd84", "KDX")}})),
              QStringLiteral("Cannot find element where Item (ID = KDX) is pointing to in (KD)."));
}

TEST_F(ReadXMLOthers, CardioSubs)
{
    TKPDataBase db;
    const QString sub = FixedSpeakerRow("S118", {}, "Sub");
    // The second row has neither a speaker nor configurations, to show that both may be left out.
    const QString cardio = QStringLiteral("<CardioSub ID=\"CS\"><Name>c</Name><RefID>s118</RefID>"
                                          "<Electronics><CardioSubDelayTime>0,1,2,3</CardioSubDelayTime></Electronics>"
                                          "<Configurations>Omni1, Cardio3</Configurations></CardioSub>"
                                          "<CardioSub ID=\"NONE\"><Name>n</Name></CardioSub>");
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", sub}, {"CardioSubs", cardio}})), QString());
    auto* c = Proto<TKPProtoCardioSub>(db, "CS");
    EXPECT_EQ(c->FProtoSpeaker, db.Get_ProtoType("S118"));
    EXPECT_EQ(c->FCardioSubSet, (TCardioSubSet{cst_Omni1, cst_Cardio3}));
    double ampl = 0, delay = 0;
    c->Get_CardioSubSettings(cst_Cardio3, ampl, delay);
    // The four delays 0,1,2,3 belong to the configurations in order. Cardio3 takes the last one,
    // and 3 ms are returned as 0.003 s.
    EXPECT_DOUBLE_EQ(delay, 0.003);
    EXPECT_EQ(Proto<TKPProtoCardioSub>(db, "NONE")->FProtoSpeaker, nullptr);
    // A speaker used by a cardioid sub leads to that sub as its stacked system, not to a line
    // array.
    EXPECT_EQ(db.SpeakerToSystemPrototype(db.Get_ProtoType("S118"), hcn_ArrayStacked), c);

    // BU exists, but as a bumper. A cardioid sub accepts a speaker only, so a row of the wrong
    // kind is reported like a missing one.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", sub}, {"Accessoirs", Rigging()},
                                    {"CardioSubs", "<CardioSub ID=\"CS\"><Name>c</Name><RefID>BU</RefID></CardioSub>"}})),
              QStringLiteral("Cannot find element where Item (ID = BU) is pointing to in (CS)."));
    // "Omni" is no complete name, unlike "Omni1", and a configuration list without a known name is
    // an error.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", sub},
                                    {"CardioSubs", "<CardioSub ID=\"CS\"><Name>c</Name><Configurations>Omni</Configurations></CardioSub>"}})),
              QStringLiteral("Type unknown in element \"CardioSub\"."));
}

TEST_F(ReadXMLOthers, ReferencesTakeTheFirstRowOfTheirIDAndFoldCaseBeyondPlainLetters)
{
    // Two documents of one ID: rows take the first. A member's "RefID"
    // finds its row without regard to case, also where only Unicode case
    // folding makes them equal (the Kelvin sign folds to "k", "Ä" to "ä").
    struct TCase
    {
        const char* What;
        QString SpeakerID, RefID;
        bool Found;
    };
    const TCase cases[] = {
        {"plain letters", "S118", "s118", true},
        {"umlaut", QStringLiteral("\u00C418"), QStringLiteral("\u00E418"), true},
        {"Kelvin sign in the row", QStringLiteral("\u212A18"), "k18", true},
        {"Kelvin sign in the reference", "K18", QStringLiteral("\u212A18"), true},
        {"another row", "S118", "s119", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case gets a fresh database, so that no row of an earlier case can satisfy a
        // reference.
        TKPDataBase db;
        const QString docs = QStringLiteral("<D ID=\"Doc\"><Manual>first</Manual></D><D ID=\"Doc\"><Manual>second</Manual></D>");
        // X is a second row that matches none of the references, so a lookup that simply took some
        // speaker would be noticed.
        const QString speakers = FixedSpeakerRow(c.SpeakerID, "<Doc>Doc</Doc>", "Sub") + FixedSpeakerRow("X", "<Doc>Doc</Doc>", "Sub");
        const QString cardio = QStringLiteral("<CardioSub ID=\"CS\"><Name>c</Name><RefID>%1</RefID>"
                                              "<Configurations>Omni1</Configurations></CardioSub>")
                                   .arg(c.RefID);
        const QString error = ReadError(db, DbText({{"Documents", docs}, {"Speakers", speakers}, {"CardioSubs", cardio}}));
        if (!c.Found) {
            // The message quotes the reference as it was written, without folding its case.
            EXPECT_EQ(error, QStringLiteral("Cannot find element where Item (ID = %1) is pointing to in (CS).").arg(c.RefID));
            continue;
        }
        ASSERT_EQ(error, QString());
        auto* sub = db.Get_ProtoType(c.SpeakerID);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(Proto<TKPProtoCardioSub>(db, "CS")->FProtoSpeaker, sub);
        // Index 0 is the document whose Manual is "first". Both speakers must point to that one
        // object, although a second document has the same ID.
        EXPECT_EQ(sub->Get_Document(), db.Get_Documents().Get<TKPDocument>(0));
        EXPECT_EQ(Proto<TKPProtoSpeaker>(db, "X")->Get_Document(), db.Get_Documents().Get<TKPDocument>(0));
    }
}

TEST_F(ReadXMLOthers, CombinationsWithConfigurationsAndRigs)
{
    TKPDataBase db;
    // LF, HF and Rig refer to item IDs, and those are 1, 4 and 8 so that they differ from the
    // positions 0, 1 and 2. The element "Skip" is there to be passed over.
    const QString combi = QStringLiteral(
        "<CombiArray ID=\"Combi_HPG_Flown\"><Name>hp</Name><Type>FlownCombi</Type><ArrayItems>"
        "<Item ID=\"1\"><RefID>H12</RefID><Coverage_Default>2</Coverage_Default></Item>"
        "<Item ID=\"4\"><RefID>G15</RefID><MaxUnits><Standard>2</Standard></MaxUnits></Item>"
        "<Item ID=\"8\"><RefID>R</RefID><ConnectionIDs>1,4</ConnectionIDs></Item></ArrayItems>"
        "<Combinations><Combi ID=\"H12_G15\">HP, \"H12 + G15\", LF=4, HF=1, Rig=8</Combi><Combi ID=\"E\">VPF, E</Combi><Skip ID=\"x\"/>"
        "</Combinations></CombiArray>");
    const QString speakers = FixedSpeakerRow("H12") + FixedSpeakerRow("G15", {}, "Sub");
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", speakers}, {"Accessoirs", Rigging()}, {"CombiArrays", combi}})), QString());
    auto* c = Proto<TKPProtoCombiArray>(db, "Combi_HPG_Flown");
    EXPECT_EQ(c->FCombiType, cst_HP);
    // Two Combi elements are counted; "Skip" is not.
    ASSERT_EQ(c->Get_NumConfigurations(), 2);
    EXPECT_EQ(c->Get_Configuration(0)->FConfigType_HP, hpc_12_G15);
    // The second field of the text is the name. It may stand in quotes, as in the first Combi, or
    // without them, as here.
    EXPECT_EQ(c->Get_Configuration(1)->FNameStr, QStringLiteral("E"));
    EXPECT_EQ(c->Get_Item(1)->FMaxUnits, 2);
    // A member without MaxUnits gets 0 here, whereas a cluster member gets 1, so the two kinds of
    // member may not share one default.
    EXPECT_EQ(c->Get_Item(0)->FMaxUnits, 0);
    EXPECT_EQ(c->Get_RigPrototype(0), db.Get_ProtoType("R"));
    // The rig joins items 1 and 4, which are at positions 0 and 1, and so it is listed with both.
    ASSERT_EQ(c->Get_Item(0)->FProtoLynRigs.size(), 1u);
    ASSERT_EQ(c->Get_Item(1)->FProtoLynRigs.size(), 1u);
    EXPECT_EQ(db.SpeakerToSystemPrototype(db.Get_ProtoType("G15"), hcn_CombiFlown), c);
    EXPECT_EQ(db.LynSpeakerToCreateNewSet(db.Get_ProtoType("G15")), (TLynCreateNewSet{hcn_CombiFlown, hcn_SingleUnit}));

    EXPECT_EQ(ReadError(db, DbText({{"Speakers", speakers}, {"Accessoirs", Rigging()},
                                    {"CombiArrays", QString(combi).replace("<Combi ID=\"E\">", "<Combi>")}})),
              QStringLiteral("aEssential attribute \"ID\" not found in item Combi"));
    // With the connections removed the rig is rejected, by the same rule and message as in a line
    // array.
    EXPECT_EQ(ReadError(db, DbText({{"Speakers", speakers}, {"Accessoirs", Rigging()},
                                    {"CombiArrays", QString(combi).replace("<ConnectionIDs>1,4</ConnectionIDs>", "")}})),
              QStringLiteral("Rig connections to speaker items missing or incorrect (Rig)"));
}

// ---------------------------------------------------------------- from a speaker to a system

TEST_F(ReadXMLOthers, SpeakerToSystemKindsAndPrototypes)
{
    TKPDataBase db;
    const QString cluster = QStringLiteral("<LynCluster ID=\"C\"><Name>c</Name><Type>FlownCluster</Type>"
                                           "<Safety>%1</Safety><ClusterItems><Item ID=\"1\"><RefID>V</RefID></Item></ClusterItems>"
                                           "</LynCluster>")
                                .arg(MaxUnits(4));
    // "_K1" is a member of no array itself. NotSingleSpeaker takes the single unit from its set.
    const QString speakers = LynSpeakerRow("K1") + LynSpeakerRow("_K1", "<NotSingleSpeaker/>") + LynSpeakerRow("K2");
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", speakers}, {"Accessoirs", Rigging()},
                                    {"LynArrays", VertArray("V") + VertArray("STK", "Stacked")}, {"LynClusters", cluster}})),
              QString());
    TKPPrototype* k1 = db.Get_ProtoType("K1");
    // K1 is in array V, V is in cluster C, and K1 is in STK: this gives the cluster and the
    // stacked array, plus the single unit. The flown array on its own is not offered, although the
    // lookup below can still find V for it.
    EXPECT_EQ(db.LynSpeakerToCreateNewSet(k1), (TLynCreateNewSet{hcn_SingleUnit, hcn_ClusterFlownVert, hcn_ArrayStacked}));
    // the derived row is found through its base ID, and is never a single unit
    EXPECT_EQ(db.LynSpeakerToCreateNewSet(db.Get_ProtoType("_K1")), (TLynCreateNewSet{hcn_ClusterFlownVert, hcn_ArrayStacked}));
    // V is an array and not a speaker, so the set is empty.
    EXPECT_EQ(db.LynSpeakerToCreateNewSet(db.Get_ProtoType("V")), TLynCreateNewSet());
    EXPECT_EQ(db.SpeakerToSystemPrototype(k1, hcn_SingleUnit), k1);
    EXPECT_EQ(db.SpeakerToSystemPrototype(k1, hcn_ClusterFlownVert), db.Get_ProtoType("C"));
    EXPECT_EQ(db.SpeakerToSystemPrototype(k1, hcn_ArrayFlownVert), db.Get_ProtoType("V"));
    EXPECT_EQ(db.SpeakerToSystemPrototype(k1, hcn_ArrayStacked), db.Get_ProtoType("STK"));
    // V is already a system and is returned as it is, although a stacked array was asked for and V
    // is flown.
    EXPECT_EQ(db.SpeakerToSystemPrototype(db.Get_ProtoType("V"), hcn_ArrayStacked), db.Get_ProtoType("V"));
    // K2 is in no array, so the lookup throws. The try block is written out because the message is
    // checked as well; FAIL() reports the case in which nothing is thrown.
    try {
        db.SpeakerToSystemPrototype(db.Get_ProtoType("K2"), hcn_ArrayFlownVert);
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Could not find associated cluster or array."));
    }
}

// ---------------------------------------------------------------- values of shared prototypes stay with their members

namespace {

QString ArrayOfMembers(const QString& aID, const QString& aItems)
{
    // The items are passed in ready made. MaxUnits is set in Safety here, and CabinetItem gives
    // each cabinet its own, since a line array needs both.
    return QStringLiteral("<LynArray ID=\"%1\"><Name>%1</Name><Type>FlownVert</Type><Arrangement>Fixed</Arrangement>"
                          "<Safety>%2</Safety><ArrayItems>%3</ArrayItems></LynArray>")
        .arg(aID, MaxUnits(12), aItems);
}

QString CabinetItem(int aID, const char* aRef)
{
    // The first arg() fills the ID; the second then puts its two strings into the two remaining
    // places in one step.
    return QStringLiteral("<Item ID=\"%1\"><RefID>%2</RefID>%3</Item>").arg(aID).arg(QLatin1String(aRef), MaxUnits(12));
}

QString RigItem(int aID, const char* aRef, const char* aConn)
{
    // A rig member has connections in place of MaxUnits. The IDs in aConn are those of items in
    // the same array.
    return QStringLiteral("<Item ID=\"%1\"><RefID>%2</RefID><ConnectionIDs>%3</ConnectionIDs></Item>")
        .arg(aID)
        .arg(QLatin1String(aRef), QLatin1String(aConn));
}

} // namespace

TEST_F(ReadXMLArrays, SharedRigKeepsTheConnectionsOfEachMember)
{
    TKPDataBase db;
    // Both rigs are shared: R2 is used in A and in B, and R twice within B. Connections stored
    // with the rig row would be overwritten by whichever member was read last, so they have to be
    // kept for each member.
    const QString rigs = Rigging() + QStringLiteral("<LynRig ID=\"R2\"><Name>Rig2</Name><Type>Inter</Type></LynRig>");
    // A: R2 joins item 1; B: R joins 1 and R2 joins 3, a second R joins 5.
    const QString arrays = ArrayOfMembers("A", CabinetItem(1, "K1") + RigItem(2, "R2", "1,1")) +
                           ArrayOfMembers("B", CabinetItem(1, "K1") + RigItem(2, "R", "1,1") + CabinetItem(3, "K2") +
                                                   RigItem(4, "R2", "3,3") + CabinetItem(5, "K1") + RigItem(6, "R", "5,5")) +
                           QStringLiteral("<LynArray ID=\"C\"><Name>c</Name><Type>FlownVert</Type><Inherited>B</Inherited>"
                                          "<Arrangement>Fixed</Arrangement><Safety>%1</Safety><ArrayItems/></LynArray>")
                               .arg(MaxUnits(12));
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", LynSpeakerRow("K1") + LynSpeakerRow("K2")}, {"Accessoirs", rigs},
                                    {"LynArrays", arrays}})),
              QString());
    auto* r = Proto<TKPProtoLynRig>(db, "R");
    auto* r2 = Proto<TKPProtoLynRig>(db, "R2");
    // The index is a position counted from 0, not an item ID: position 4 in array B is item 5.
    auto rigsOf = [](TKPProtoLynArray* a, int i) { return a->Get_Item(i)->FProtoLynRigs; };
    auto* a = Proto<TKPProtoLynArray>(db, "A");
    auto* b = Proto<TKPProtoLynArray>(db, "B");
    EXPECT_EQ(rigsOf(a, 0), (TKPProtoLynRigList{r2}));
    EXPECT_EQ(rigsOf(b, 0), (TKPProtoLynRigList{r}));    // not R2, whatever A gave it
    EXPECT_EQ(rigsOf(b, 2), (TKPProtoLynRigList{r2}));
    EXPECT_EQ(rigsOf(b, 4), (TKPProtoLynRigList{r}));    // both members of R are linked
    int32_t id1 = 0, id2 = 0;
    // These two members use the same rig R but have the connections 1,1 and 5,5, which one shared
    // prototype could not hold.
    ASSERT_TRUE(db.Get_MemberConnectionIDs(b->Get_Item(1), id1, id2));
    EXPECT_EQ(std::pair(id1, id2), std::pair(1, 1));
    ASSERT_TRUE(db.Get_MemberConnectionIDs(b->Get_Item(5), id1, id2));
    EXPECT_EQ(std::pair(id1, id2), std::pair(5, 5));
    ASSERT_TRUE(db.Get_MemberConnectionIDs(a->Get_Item(1), id1, id2));
    EXPECT_EQ(std::pair(id1, id2), std::pair(1, 1));
    // A cabinet has no connections, and the function says so by returning false. The two IDs are
    // to be used only after it returned true.
    EXPECT_FALSE(db.Get_MemberConnectionIDs(b->Get_Item(0), id1, id2));
    // the inheriting array's copied rig members keep the base's connections
    auto* c = Proto<TKPProtoLynArray>(db, "C");
    // C gives no items of its own, so all six are copies of B's members. Position 3 is the copy of
    // item 4, the rig R2 that joins item 3.
    ASSERT_EQ(c->Get_NumItems(), 6);
    ASSERT_TRUE(db.Get_MemberConnectionIDs(c->Get_Item(3), id1, id2));
    EXPECT_EQ(std::pair(id1, id2), std::pair(3, 3));
    // The links from cabinet to rig must be there for the copied members too, not only the stored
    // connection IDs.
    EXPECT_EQ(rigsOf(c, 2), (TKPProtoLynRigList{r2}));
}

TEST_F(ReadXMLOthers, CombinationMemberKeepsItsDefaultCoverageChoice)
{
    TKPDataBase db;
    // The speaker's own default, 3, differs from both the combination's 2 and the fallback 1, so a
    // mix-up between them shows.
    const QString speaker = FixedSpeakerRow("H12", "<Radiation><Coverages Default=\"3\">90x40,60x40,40x40,120x40</Coverages></Radiation>");
    auto combi = [](const char* aID, const char* aDefault) {
        // An empty aDefault leaves the element out completely, which is not the same as giving it
        // without a value.
        return QStringLiteral("<CombiArray ID=\"%1\"><Name>%1</Name><Type>StackedCombi</Type><ArrayItems>"
                              "<Item ID=\"1\"><RefID>H12</RefID>%2</Item></ArrayItems></CombiArray>")
            .arg(QLatin1String(aID),
                 *aDefault ? QStringLiteral("<Coverage_Default>%1</Coverage_Default>").arg(QLatin1String(aDefault)) : QString());
    };
    const QString inherits = QStringLiteral("<CombiArray ID=\"C3\"><Name>c3</Name><Type>StackedCombi</Type>"
                                            "<Inherited>C1</Inherited><ArrayItems/></CombiArray>");
    ASSERT_EQ(ReadError(db, DbText({{"Speakers", speaker}, {"CombiArrays", combi("C1", "2") + combi("C2", "") + inherits}})),
              QString());
    // the stand-alone speaker keeps its own default, whatever the combination read last
    EXPECT_EQ(db.Get_ProtoType("H12")->Get_DefaultCoverageAngleIndex(), 3);
    auto* c1 = Proto<TKPProtoCombiArray>(db, "C1");
    auto* c2 = Proto<TKPProtoCombiArray>(db, "C2");
    auto* c3 = Proto<TKPProtoCombiArray>(db, "C3");
    EXPECT_EQ(db.Get_MemberCoverageDefault(c1->Get_Item(0)), 2);
    // C2 gives no choice and gets 1. It takes neither the speaker's own 3 nor the 2 that C1 gave
    // for the same speaker.
    EXPECT_EQ(db.Get_MemberCoverageDefault(c2->Get_Item(0)), 1);
    ASSERT_EQ(c3->Get_NumItems(), 1);
    // The choice belongs to the member and goes along when C3 copies C1's members.
    EXPECT_EQ(db.Get_MemberCoverageDefault(c3->Get_Item(0)), 2);
}
