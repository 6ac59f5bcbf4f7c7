/*
 * Checks that the binary blocks of the KP_Filer writers come back unchanged through the matching
 * readers, and that older or damaged blocks are brought up to date, repaired or refused. A test
 * fills a memory streamer, either with the real writers or by hand with WriteBegin, single values
 * and WriteEnd, then rewinds it and reads it in the same order. Blocks carry no name, so that
 * order is all that pairs a reader with its data. Target records are often preset with odd values,
 * which shows whether a reader stored, kept or reset a field. The picture tests add zlib and Qt as
 * decoders independent of the reader.
 */
#include "KP_Filer.h"

#include "Platform/codecs/BmpImage.h"
#include "Platform/codecs/ZlibCodec.h"
#include "KP_ResStr.h"
#include "W_Physics.h"
#include "W_Stream.h"
#include "XG_Filer.h"

#include "GlobalGuard.h"
#include "StreamTestUtils.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <functional>
#include <vector>
#include <zlib.h>

namespace {

/// A memory streamer into which `write` writes; rewound for reading.
std::unique_ptr<TWStreamer> Written(const std::function<void(TWStreamer&)>& write)
{
    // The callback runs before this function returns, so lambdas that capture a test's locals by
    // reference are fine here. The caller owns the streamer.
    auto s = TWStreamer::Create_Memory();
    write(*s);
    s->Reset();
    return s;
}

// Builds a test image whose three channels follow different rules, so swapped channels, flipped
// rows or a shifted line change some pixel. For example x=7, y=5 gives red 259 & 0xFF = 3, green
// 265 & 0xFF = 9 and blue 35.
QImage Picture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, (x * y) & 0xFF));
    return img;
}

::testing::AssertionResult SamePixels(const QImage& a, const QImage& b)
{
    // The sizes must match before the loop, as it uses a's bounds to index b. Going through
    // pixel() compares colour values, so the two images may differ in their internal format.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return ::testing::AssertionFailure() << "pixel " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// The control record shared by the picture tests. OldPictureBlockWithUncompressedBitmap also uses
// it as the former content of the target and expects 512, the mirroring and the solid colour to
// survive, so changing a value here means changing the numbers there.
TKPVenuePicCtrlRec SamplePicCtrl()
{
    TKPVenuePicCtrlRec r;
    r.PicSize = 512;
    r.Mirrored = true;
    r.Sides = vps_Rear;
    r.Blend = true;
    r.HasSolidColor = true;
    r.SolidColor = 0x123456;
    r.Alpha = 0.4;
    return r;
}

// Compares with plain ==, also for Alpha, because a double stored as its 8 bytes must return bit
// for bit. A field added to the record has to be added here too, or the picture round trip will
// not notice its loss.
bool SamePicCtrl(const TKPVenuePicCtrlRec& a, const TKPVenuePicCtrlRec& b)
{
    return a.PicSize == b.PicSize && a.Mirrored == b.Mirrored && a.Sides == b.Sides && a.Blend == b.Blend &&
           a.HasSolidColor == b.HasSolidColor && a.SolidColor == b.SolidColor && a.Alpha == b.Alpha;
}

class KP_FilerStreaming : public ::testing::Test
{
protected:
    // Googletest builds a new fixture object for each test, so this guard is set up before every
    // test body and destroyed after it. The tests therefore start with the global UnitType at
    // kpu_Meter, whatever ran before them.
    TGlobalGuard<TKPUnitTypes> FUnit{UnitType, kpu_Meter};
};

} // namespace

// ---------------------------------------------------------------- round trips

TEST_F(KP_FilerStreaming, EveryRecordReadsBackWhatWasWritten)
{
    // The sample values within a record mostly differ from each other, so a reader that swaps two
    // neighbouring fields is caught. The quad further down uses 20, 24, 30, 5 and 15 for that
    // reason.
    TKPAirAbsRec air{99000, 12.5, 61, true};
    TKPContourParamExRec ex{cfb_MeanOct3, cad_Complex, 40, 4000, 250, 315, 1000, 0.75};
    TKPContourParamRec cp;
    InitContourParamRec(cp);
    cp.AnalysisType = cat_ArrivalTime_Subs;
    cp.IncludeType = cit_All;
    cp.Shadowing = true;
    cp.EdgeLength = 1.25;
    cp.DirectSoundSPLStepType = cdsss_2;
    cp.DirectSoundSignalType = cdsst_PinkNoise;
    cp.Alpha = 0.6;
    cp.Doc_BroadBandRange = {50, 5000};
    cp.Doc_ContourFrequRes_High = oct_12;
    TKPElectronicsRec el{3.5, 0.012, 4.1, true, true, dsp_Distance, true};
    TKPHorizSubRec hs;
    InitHorizSubRec(hs);
    hs.ArrayLength = 12;
    hs.SamplingDistance = 1.5;
    hs.CabDistance = 0.3;
    hs.BeamFormingType = hsbf_DSP;
    hs.RadiationType = kprad_CardioRight;
    hs.NumStacked = 3;
    hs.IndividualCardioType = incc_AltColByColBA;
    hs.SizeInputType = hssi_CabDistance;
    TKPPosRec pos;
    pos.P = T3Vector(1, -2, 3.5);
    pos.A = TAnglesRec(10, 20, 30);
    TKPExportSpeakerRec exp;
    exp.FormatType = sep_TPVX;
    exp.OutputType = dst_Clipboard;
    exp.Origin = T3Vector(4, 5, 6);
    exp.OnlySelected = exp.InclMuted = exp.IsSpeakersRot = true;
    exp.Rot = 45;
    TKPDataScaleRec ds;
    ds.Rot = T3Vector(0, 0, 90);
    ds.Offset = T3Vector(1, 2, 3);
    ds.ScaleFactor = 0.5;
    ds.RadSideType = brs_Left;
    TKPVenueQuadParamsRec q{20, 24, 30, 5, 15, gcs_Spherical, vat_P34, vrm_Gravity, T3Vector(1, 2, 3), true};
    TKPVenueWallParamsRec wall{8, 4, 30, T3Vector(7, 8, 9), vawt_Left};
    TKPVenueSphereParamsRec sph{10, 5, T3Vector(-1, -2, -3)};
    TKPDrawViewRec dv{dvt_MoveVertex, T3Vector(10, 20, 30), 2.5, T2Vector(-3, 4)};
    TKPShowSet show{kps_Contours, kps_Labels_Venue, kps_RadBeams};
    TQRTClusterHangSet hang{qrth_Main, qrth_Right};
    TContourLevelsRec lv;
    lv.BkColor = 0xABCDEF;
    lv.N = 3;
    lv.Ls = {80, 90, 100};
    lv.Cs = {1, 2, 3};
    TGraphRangeRec gr;
    gr.AxisType = dat_log;
    gr.BodeType = btLevel;
    gr.R = {20, 20000};
    gr.RR = {1, 2};
    gr.Step.Lin = 5;
    gr.Step.Ratio = 2;
    gr.Step.Log = gsl_Dec0125;
    gr.Step.Oct = gsl_oct3;
    gr.Step.RoundingMode = rmt_Exact;
    gr.DeciUnits = {3, ut_Level};
    gr.IsEng = true;

    // All records go into one stream without separators. A reader that takes too few or too many
    // bytes therefore also upsets the records behind it, and the reads below must keep exactly
    // this order.
    auto s = Written([&](TWStreamer& w) {
        WriteAirAbsRec(air, w);
        WriteContourParamExRec(ex, w);
        WriteContourParamRec(cp, w);
        WriteElectronicsRec(el, w);
        WriteHorizSubRec(hs, w);
        WritePosRec(pos, w);
        WriteExportSpeakerRec(exp, w);
        WriteDataScaleRec(ds, w);
        WriteQuadParamsRec(q, w);
        WriteWallParamsRec(wall, w);
        WriteSphereParamsRec(sph, w);
        WriteDrawViewRec(dv, w);
        WriteShowSet(show, w);
        WriteQRTClusterFlags(hang, w);
        WriteContourLevelsRec(lv, w);
        WriteContourRangeRec(gr, w);
    });

    TKPAirAbsRec air2;
    ReadAirAbsRec(*s, air2);
    EXPECT_EQ(air2, air);
    TKPContourParamExRec ex2;
    ReadContourParamExRec(*s, ex2);
    EXPECT_EQ(ex2.FrequBandType, ex.FrequBandType);
    EXPECT_EQ(ex2.AddingType, ex.AddingType);
    EXPECT_EQ(ex2.f_oct3, 315);
    EXPECT_EQ(ex2.EdgeLength, 0.75);
    TKPContourParamRec cp2;
    cp2.AddingType = cad_Complex;   // not stored: stays
    ReadContourParamRec(*s, cp2);
    EXPECT_EQ(cp2.AnalysisType, cat_ArrivalTime_Subs);
    EXPECT_EQ(cp2.AddingType, cad_Complex);
    EXPECT_EQ(cp2.IncludeType, cit_All);
    EXPECT_TRUE(cp2.Shadowing);
    EXPECT_EQ(cp2.EdgeLength, 1.25);
    EXPECT_EQ(cp2.DirectSoundSPLStepType, cdsss_2);   // current blocks keep the 2 dB step
    EXPECT_EQ(cp2.DirectSoundSignalType, cdsst_PinkNoise);
    EXPECT_EQ(cp2.Alpha, 0.6);
    EXPECT_EQ(cp2.Doc_BroadBandRange.max, 5000);
    EXPECT_EQ(cp2.Doc_ContourFrequRes_High, oct_12);
    // These two fields were not set by hand above: the expected values are those
    // InitContourParamRec gave to cp before it was written.
    EXPECT_EQ(cp2.DirectSoundBroadBandType, cdsbb_MIF);
    EXPECT_EQ(cp2.DirectSoundSPLRangeType, cdssr_50);
    TKPElectronicsRec el2;
    ReadElectronicsRec(*s, el2);
    EXPECT_EQ(el2.Attenuation, 3.5);
    EXPECT_EQ(el2.DelayTime, 0.012);
    EXPECT_EQ(el2.DelayDistance, 4.1);
    EXPECT_TRUE(el2.Mute && el2.Invert && el2.IsActiveXOver);
    EXPECT_EQ(el2.DelaySpecType, dsp_Distance);
    TKPHorizSubRec hs2;
    hs2.CabSize = 0.9;   // not stored: stays
    ReadHorizSubRec(*s, hs2);
    EXPECT_EQ(hs2.ArrayLength, 12);
    EXPECT_EQ(hs2.SamplingDistance, 1.5);
    EXPECT_EQ(hs2.CabDistance, 0.3);
    EXPECT_EQ(hs2.SizeInput, hs.SizeInput);
    // The 60 likewise comes from InitHorizSubRec, as the test never sets the beam width itself.
    EXPECT_EQ(hs2.BeamWidthAngle, 60);
    EXPECT_EQ(hs2.BeamFormingType, hsbf_DSP);
    EXPECT_EQ(hs2.RadiationType, kprad_CardioRight);
    EXPECT_EQ(hs2.SizeInputType, hssi_CabDistance);
    EXPECT_EQ(hs2.NumStacked, 3);
    EXPECT_EQ(hs2.IndividualCardioType, incc_AltColByColBA);
    EXPECT_EQ(hs2.CabSize, 0.9);
    TKPPosRec pos2;
    // The tag is not part of the block. Presetting 7 shows that the reader leaves it alone instead
    // of clearing the whole record.
    pos2.Tag = 7;
    ReadPosRec(*s, pos2);
    EXPECT_EQ(pos2.P, pos.P);
    EXPECT_EQ(pos2.A.Theta, 10);
    EXPECT_EQ(pos2.A.Phi, 20);
    // The record was written with an axial angle of 30, so the 0 shows that only Theta and Phi
    // travel through the stream.
    EXPECT_EQ(pos2.A.Axial, 0);   // not stored
    EXPECT_EQ(pos2.Tag, 7);
    TKPExportSpeakerRec exp2;
    ReadExportSpeakerRec(*s, exp2);
    EXPECT_EQ(exp2.FormatType, sep_TPVX);
    EXPECT_EQ(exp2.OutputType, dst_Clipboard);
    EXPECT_EQ(exp2.Origin, exp.Origin);
    EXPECT_TRUE(exp2.OnlySelected && exp2.InclMuted && exp2.IsSpeakersRot);
    EXPECT_EQ(exp2.Rot, 45);
    TKPDataScaleRec ds2;
    ds2.Amplification = 2;   // not stored: stays
    ReadDataScaleRec(*s, ds2);
    EXPECT_EQ(ds2.Rot, ds.Rot);
    EXPECT_EQ(ds2.Offset, ds.Offset);
    EXPECT_EQ(ds2.ScaleFactor, 0.5);
    EXPECT_EQ(ds2.RadSideType, brs_Left);
    EXPECT_EQ(ds2.Amplification, 2);
    TKPVenueQuadParamsRec q2;
    ReadQuadParamsRec(*s, q2);
    EXPECT_EQ(q2.W1, 20);
    EXPECT_EQ(q2.W2, 24);
    EXPECT_EQ(q2.D, 30);
    EXPECT_EQ(q2.dH, 5);
    EXPECT_EQ(q2.Rot, 15);
    EXPECT_EQ(q2.Pos_CoordSystem, gcs_Spherical);
    EXPECT_EQ(q2.Pos_AnchorType, vat_P34);
    EXPECT_EQ(q2.RotModeType, vrm_Gravity);
    EXPECT_EQ(q2.Pos, q.Pos);
    EXPECT_TRUE(q2.IsAnIso);
    TKPVenueWallParamsRec wall2;
    ReadWallParamsRec(*s, wall2);
    EXPECT_EQ(wall2.W, 8);
    EXPECT_EQ(wall2.H, 4);
    EXPECT_EQ(wall2.Rot, 30);
    EXPECT_EQ(wall2.Pos, wall.Pos);
    EXPECT_EQ(wall2.Pos_AnchorType, vawt_Left);
    TKPVenueSphereParamsRec sph2;
    ReadSphereParamsRec(*s, sph2);
    EXPECT_EQ(sph2.R, 10);
    EXPECT_EQ(sph2.Delta, 5);
    EXPECT_EQ(sph2.Pos, sph.Pos);
    TKPDrawViewRec dv2;
    ReadDrawViewRec(*s, dv2);
    EXPECT_EQ(dv2.DrawViewType, dvt_MoveVertex);
    EXPECT_EQ(dv2.EulerRotAngles, dv.EulerRotAngles);
    EXPECT_EQ(dv2.ViewPort_Zoom, 2.5);
    EXPECT_EQ(dv2.ViewPort_Shift, dv.ViewPort_Shift);
    // Starts with a member that is not in the written set, so the test fails if the reader adds to
    // the old set instead of replacing it. The hang set below is preset in the same way.
    TKPShowSet show2{kps_LaserBeams};
    ReadShowSet(*s, show2);
    EXPECT_EQ(show2, show);
    TQRTClusterHangSet hang2{qrth_Left};
    ReadQRTClusterFlags(*s, hang2);
    EXPECT_EQ(hang2, hang);
    TContourLevelsRec lv2;
    ReadContourLevelsRec(*s, lv2);
    EXPECT_EQ(lv2.BkColor, 0xABCDEFu);
    EXPECT_EQ(lv2.N, 3);
    EXPECT_EQ(lv2.Ls, lv.Ls);
    EXPECT_EQ(lv2.Cs, lv.Cs);
    TGraphRangeRec gr2;
    gr2.LigShift = 9;   // not stored: stays
    ReadContourRangeRec(*s, gr2);
    EXPECT_EQ(gr2.AxisType, dat_log);
    EXPECT_EQ(gr2.BodeType, btLevel);
    EXPECT_EQ(gr2.R.min, 20);
    EXPECT_EQ(gr2.R.max, 20000);
    EXPECT_EQ(gr2.RR.max, 2);
    EXPECT_EQ(gr2.Step.Lin, 5);
    EXPECT_EQ(gr2.Step.Ratio, 2);
    EXPECT_EQ(gr2.Step.Log, gsl_Dec0125);
    EXPECT_EQ(gr2.Step.Oct, gsl_oct3);
    EXPECT_EQ(gr2.Step.RoundingMode, rmt_Exact);
    EXPECT_EQ(gr2.DeciUnits.D, 3);
    EXPECT_EQ(gr2.DeciUnits.U, ut_Level);
    EXPECT_TRUE(gr2.IsEng);
    EXPECT_EQ(gr2.LigShift, 9);
    // Reaching the end exactly shows that the readers together consumed every byte the writers
    // produced.
    EXPECT_TRUE(s->Eof());
    EXPECT_FALSE(s->Get_IsNewerStream());
}

TEST_F(KP_FilerStreaming, BlockLayoutOfTheAirConditions)
{
    auto s = Written([](TWStreamer& w) { WriteAirAbsRec(TKPAirAbsRec{101325, 20, 35, true}, w); });
    // Pins the bytes themselves, which a round trip cannot do, since a writer and reader changed
    // together would still agree. The payload is three 8-byte doubles and one boolean byte, 25 in
    // all, behind a 12-byte header. The length handed to begin is 12 + 25 = 37 and leaves out the
    // closing 4-byte tag, which is the version plus 100, here 101.
    const QByteArray expected = TBytes().begin(1, 12 + 25).f64(101325).f64(20).f64(35).u8(1).i32(101).data();
    EXPECT_EQ(BytesOf(*s), expected);
}

// ---------------------------------------------------------------- older blocks and repairs

TEST_F(KP_FilerStreaming, ContourParamsOfVersion7AreBroughtUpToDate)
{
    auto s = Written([](TWStreamer& w) {
        // WriteContourParamRec takes no version, so an old block has to be put together by hand.
        // The order of these calls is the layout, and the numbers in brackets tell the version
        // that brought the field in.
        w.WriteBegin(7);
        w.WriteType(cat_ArrivalTime_Tops);
        w.WriteType(cfb_MeanOct1);
        w.WriteZahl(250);
        w.WriteType(spl_dBA);              // SPLType (2)
        w.WriteType(cit_LynCluster);       // IncludeType (3)
        w.WriteType(cfr_SingleTone);       // ContourFrequResType (4)
        w.WriteRange(TMinMaxRec{63, 8000}); // Doc_BroadBandRange (4)
        w.WriteType(oct_3);
        w.WriteType(oct_6);
        w.WriteZahl(0.8);                  // EdgeLength (5)
        w.WriteBoolean(true);              // Shadowing (6), inverted meaning then
        w.WriteZahl(112);                  // DisplayMaxSPL (7)
        w.WriteEnd();
    });
    TKPContourParamRec r;
    InitContourParamRec(r);
    ReadContourParamRec(*s, r);
    EXPECT_EQ(r.AnalysisType, cat_ArrivalTime_Tops);
    EXPECT_EQ(r.FrequBandType, cfb_MeanOct1);
    EXPECT_EQ(r.Frequ, 250);
    EXPECT_EQ(r.SPLType, spl_dBA);
    EXPECT_EQ(r.IncludeType, cit_LynCluster);
    EXPECT_EQ(r.ContourFrequResType, cfr_SingleTone);
    EXPECT_EQ(r.Doc_BroadBandRange.min, 63);
    EXPECT_EQ(r.Doc_BroadBandRange.max, 8000);
    EXPECT_EQ(r.Doc_ContourFrequRes_Low, oct_3);
    EXPECT_EQ(r.Doc_ContourFrequRes_High, oct_6);
    EXPECT_EQ(r.EdgeLength, 0.8);
    EXPECT_FALSE(r.Shadowing);   // inverted
    EXPECT_EQ(r.DisplayMaxSPL, 112);
    // Nothing from here to the step type was written above. The values come from the initialised
    // record or are set by the reader for blocks of this age.
    EXPECT_EQ(r.Alpha, 1);
    EXPECT_EQ(r.DirectSoundSignalType, cdsst_PinkNoise);
    EXPECT_EQ(r.DirectSoundSPLRangeType, cdssr_50);
    EXPECT_EQ(r.DirectSoundFrequBandIntType, cdsi_SingleFrequ);
    EXPECT_EQ(r.DirectSoundBroadbandOctType, cdsbo_Oct1);
    EXPECT_EQ(r.DirectSoundSPLStepType, cdsss_3);   // not stored, from the initialised record
    EXPECT_TRUE(s->Eof());
}

TEST_F(KP_FilerStreaming, ContourParamRepairs)
{
    // a version-12 block with the 2 dB step: the step becomes 1 dB; a
    // current block keeps it; a step this program does not know becomes 3 dB;
    // blocks before version 11 stored no transparency: it becomes opaque
    struct Case
    {
        // The version and step patched into the block, then the step and transparency expected
        // after reading. The step is a plain number so that a value outside the enumeration, such
        // as 7, can be stored.
        int32_t version;
        uint32_t step;
        TKPContourDirectSoundSPLStepTypes expected;
        double alpha;
    } cases[] = {{12, cdsss_2, cdsss_1, 0.4}, {14, cdsss_2, cdsss_2, 0.4}, {14, 7, cdsss_3, 0.4},
                 {13, cdsss_6, cdsss_6, 0.4}, {11, cdsss_2, cdsss_3, 0.4}, {10, cdsss_2, cdsss_3, 1}};
    for (const Case& c : cases) {
        // Folds both inputs into one number for the failure message: version 14 with step 7 shows
        // up as 1407.
        SCOPED_TRACE(c.version * 100 + static_cast<int>(c.step));
        TKPContourParamRec w;
        InitContourParamRec(w);
        w.Alpha = 0.4;
        auto full = Written([&](TWStreamer& s) { WriteContourParamRec(w, s); });
        // the same bytes with the block's version and the step patched
        QByteArray bytes = BytesOf(*full);
        // The version is stored plus 100 at both ends of the block, so version 12 is the tag 112
        // in the first and in the last four bytes. Both have to be patched to keep the block
        // consistent.
        const int32_t tag = c.version + 100;
        std::memcpy(bytes.data(), &tag, 4);
        std::memcpy(bytes.data() + bytes.size() - 4, &tag, 4);
        // The step is the 4-byte value that has 12 more payload bytes and the closing tag behind
        // it, so it starts 16 bytes before the end. A field appended to the current block moves
        // it, and this offset must then follow.
        std::memcpy(bytes.data() + bytes.size() - 4 - 12, &c.step, 4);
        auto s = StreamerOf(bytes);
        TKPContourParamRec r;
        InitContourParamRec(r);
        // The presets differ from what is expected, so each outcome can be told apart: an Alpha of
        // 0.4 was read from the block, 0.3 would be the old value left standing, and 1 is the
        // repair for version 10.
        r.DirectSoundSignalType = cdsst_PinkNoise268;
        r.Alpha = 0.3;
        ReadContourParamRec(*s, r);
        EXPECT_EQ(r.DirectSoundSPLStepType, c.expected);
        // Up to version 13 the signal type is expected as cdsst_PinkNoise even though the record
        // held cdsst_PinkNoise268 before. From version 14 on it is no longer forced.
        EXPECT_EQ(r.DirectSoundSignalType, c.version <= 13 ? cdsst_PinkNoise : cdsst_PinkNoise268);
        EXPECT_EQ(r.Alpha, c.alpha);
    }
}

TEST_F(KP_FilerStreaming, ElectronicsOfVersion2GetTheirDelaySpecification)
{
    // Builds a version-2 block, which has a delay time and a distance but no field saying which of
    // them the user specified. The reader has to work that out from which one is non-zero.
    auto block2 = [](double t, double d) {
        return Written([=](TWStreamer& w) {
            w.WriteBegin(2);
            w.WriteZahl(-1.5);   // attenuation, stored negative by old versions
            w.WriteZahl(t);
            w.WriteBoolean(false);
            w.WriteZahl(d);
            w.WriteEnd();
        });
    };
    const double c = c_Medium;
    {
        SCOPED_TRACE("time only");
        TKPElectronicsRec r;
        r.DelaySpecType = dsp_Distance;
        // The temporary streamer lives until the end of this full statement, so it may be
        // dereferenced directly in the call.
        ReadElectronicsRec(*block2(0.01, 0), r);
        EXPECT_EQ(r.Attenuation, 1.5);
        EXPECT_EQ(r.DelayTime, 0.01);
        // With only a time given, the distance is derived as time times the speed of sound. This
        // check follows c_Medium, while the next one also pins the constant itself to about 343.3,
        // as 0.01 * 343.3 = 3.433.
        EXPECT_NEAR(r.DelayDistance, 0.01 * c, 1e-12);
        EXPECT_NEAR(r.DelayDistance, 3.433, 0.001);
        EXPECT_EQ(r.DelaySpecType, dsp_Time);
    }
    {
        SCOPED_TRACE("distance only");
        TKPElectronicsRec r;
        ReadElectronicsRec(*block2(0, -6.866), r);
        // The sign of the stored distance is dropped, as for the attenuation, and the time follows
        // from it: 6.866 / 343.3 is about 0.02.
        EXPECT_EQ(r.DelayDistance, 6.866);
        EXPECT_NEAR(r.DelayTime, 6.866 / c, 1e-15);
        EXPECT_EQ(r.DelaySpecType, dsp_Distance);
    }
    {
        SCOPED_TRACE("both");
        TKPElectronicsRec r;
        r.DelaySpecType = dsp_Distance;
        ReadElectronicsRec(*block2(0.002, 3.433), r);
        // When both are present they add up to a single time and the distance is cleared, so the
        // delay is not counted twice: 0.002 + 3.433 / 343.3 is about 0.012.
        EXPECT_NEAR(r.DelayTime, 0.002 + 3.433 / c, 1e-15);
        EXPECT_EQ(r.DelayDistance, 0);
        EXPECT_EQ(r.DelaySpecType, dsp_Distance);   // not decided by the block
    }
    {
        SCOPED_TRACE("version 1");
        auto s = Written([](TWStreamer& w) {
            w.WriteBegin(1);
            w.WriteZahl(0);
            w.WriteZahl(0.004);
            w.WriteBoolean(true);
            w.WriteEnd();
        });
        TKPElectronicsRec r;
        r.DelaySpecType = dsp_Distance;
        r.DelayDistance = 9;
        ReadElectronicsRec(*s, r);
        EXPECT_EQ(r.DelayTime, 0.004);
        EXPECT_TRUE(r.Mute);
        // Version 1 has no distance at all. The preset 9 must not survive, and unlike the
        // time-only case of version 2 the distance is not derived from the time but set to 0.
        EXPECT_EQ(r.DelayDistance, 0);
        EXPECT_EQ(r.DelaySpecType, dsp_Time);
    }
}

TEST_F(KP_FilerStreaming, ReadersRepairValuesThatCannotBe)
{
    // The writers store these values as they are, and it is the readers that correct them. Each
    // target below is preset with yet another value, so a repair cannot be mistaken for a field
    // that was merely kept.
    TKPHorizSubRec hs;
    hs.NumStacked = 0;
    TKPExportSpeakerRec exp;
    exp.BreakStyle = tlbs_LF;
    TKPDataScaleRec ds, mirror;
    ds.ScaleFactor = 0;
    mirror.ScaleFactor = -2;   // a venue mirrored through the origin: it is one
    auto s = Written([&](TWStreamer& w) {
        WriteHorizSubRec(hs, w);
        WriteExportSpeakerRec(exp, w);
        WriteDataScaleRec(ds, w);
        WriteDataScaleRec(mirror, w);
        w.WriteBegin(1);   // a draw-view block with a view type this program does not know
        w.WriteCardinal(77);
        w.Write3Vector(T3Vector(1, 1, 1));
        w.WriteZahl(3);
        w.Write2Vector(T2Vector());
        w.WriteEnd();
    });
    TKPHorizSubRec hs2;
    hs2.NumStacked = 5;
    ReadHorizSubRec(*s, hs2);
    EXPECT_EQ(hs2.NumStacked, 1);
    TKPExportSpeakerRec exp2;
    exp2.BreakStyle = tlbs_CR;
    ReadExportSpeakerRec(*s, exp2);
    EXPECT_EQ(exp2.BreakStyle, tlbs_CRLF);
    TKPDataScaleRec ds2;
    ReadDataScaleRec(*s, ds2);
    // A zero scale would collapse the data, so it is read as 1. Only zero is replaced: the next
    // record shows that -2 passes unchanged.
    EXPECT_EQ(ds2.ScaleFactor, 1);
    ReadDataScaleRec(*s, ds2);
    EXPECT_EQ(ds2.ScaleFactor, -2);
    TKPDrawViewRec dv2;
    dv2.DrawViewType = dvt_MoveVenue;
    ReadDrawViewRec(*s, dv2);
    EXPECT_EQ(dv2.DrawViewType, dvt_MoveVenue);   // kept
    // The unknown view type does not end the reading, and the zoom that follows it in the block is
    // still taken over.
    EXPECT_EQ(dv2.ViewPort_Zoom, 3);
}

TEST_F(KP_FilerStreaming, QuadParamsOfVersion2)
{
    auto s = Written([](TWStreamer& w) {
        w.WriteBegin(2);
        // Both widths, the depth, the height difference and the rotation, in that order. 10 and 12
        // are the unequal widths from which the reader derives IsAnIso, since this version has no
        // such flag.
        for (double v : {10.0, 12.0, 20.0, 2.0, 30.0}) w.WriteZahl(v);
        w.WriteType(gcs_Cartesian);
        w.WriteType(vat_P2);
        w.Write3Vector(T3Vector(1, 2, 3));
        w.WriteZahl(99);   // the rotation once more, dropped
        w.WriteEnd();
    });
    TKPVenueQuadParamsRec r;
    r.RotModeType = vrm_Gravity;
    ReadQuadParamsRec(*s, r);
    EXPECT_EQ(r.Rot, 30);
    EXPECT_EQ(r.Pos_AnchorType, vat_P2);
    EXPECT_TRUE(r.IsAnIso);   // widths differ
    // Version 2 does not store the rotation mode, so the preset must stay.
    EXPECT_EQ(r.RotModeType, vrm_Gravity);
    EXPECT_TRUE(s->Eof());
}

TEST_F(KP_FilerStreaming, SetBlocksWithAnotherCountAreSkipped)
{
    auto s = Written([](TWStreamer& w) {
        // The count does not match the set, so its flags cannot be assigned to members. The block
        // is passed over as a whole, and the cluster block behind it shows that the stream then
        // stands in the right place.
        w.WriteBegin(1);
        w.WriteInt(8);
        for (int i = 0; i < 8; ++i) w.WriteBoolean(true);
        w.WriteEnd();
        WriteQRTClusterFlags(TQRTClusterHangSet{qrth_Left}, w);
        w.WriteBegin(1);   // a count beyond the block
        w.WriteInt(1000000);
        w.WriteEnd();
    });
    TKPShowSet show{kps_Coverage};
    ReadShowSet(*s, show);
    // The former content is cleared, not kept, when the count does not fit.
    EXPECT_TRUE(show.IsEmpty());
    TQRTClusterHangSet hang;
    ReadQRTClusterFlags(*s, hang);
    EXPECT_EQ(hang, TQRTClusterHangSet{qrth_Left});
    // A count larger than the block can hold is different from an unfamiliar one: it means damage,
    // so it raises an error instead of being skipped.
    EXPECT_TRUE(RaisesBroken([&] { ReadShowSet(*s, show); }));
}

TEST_F(KP_FilerStreaming, ContourLevelCounts)
{
    TContourLevelsRec none;
    none.BkColor = 5;
    auto s = Written([&](TWStreamer& w) {
        WriteContourLevelsRec(none, w);
        w.WriteBegin(1);   // a count far beyond what the block holds
        w.WriteColor(0);
        w.WriteInt(200000000);
        w.WriteEnd();
    });
    TContourLevelsRec r;
    r.N = 2;
    r.Ls = {1, 2};
    r.Cs = {3, 4};
    ReadContourLevelsRec(*s, r);
    EXPECT_EQ(r.BkColor, 5u);
    // N alone tells how many levels are valid. With a count of 0 the old vectors may keep their
    // entries, so code using the record must go by N and not by the vector size.
    EXPECT_EQ(r.N, 0);
    EXPECT_EQ(r.Ls, (TZahlVector{1, 2}));   // kept
    EXPECT_TRUE(RaisesBroken([&] { ReadContourLevelsRec(*s, r); }));
    EXPECT_EQ(r.Ls.size(), 2u);   // nothing allocated for the damaged count
}

TEST_F(KP_FilerStreaming, LegacyCoverageBlock)
{
    auto s = Written([](TWStreamer& w) {
        w.WriteBegin(1);   // the owner's block
        w.WriteBegin(1);
        w.WriteInt(4);
        w.WriteInt(-7);
        w.WriteDummyBytes(4);
        w.WriteEnd();
        w.WriteInt(42);
        w.WriteEnd();
    });
    int32_t a = 0, b = 0, next = 0;
    // Reads as an owner would, with the legacy block nested inside its own. The 42 arrives only if
    // the helper consumes the whole inner block, including the 4 filler bytes and its end.
    s->ReadBegin(1);
    ReadLegacyCoverageBlock(*s, a, b);
    s->ReadInt(next);
    s->ReadEnd();
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, -7);
    EXPECT_EQ(next, 42);
}

// ---------------------------------------------------------------- picture block

TEST_F(KP_FilerStreaming, PictureBlockRoundTripsRecordAndPixels)
{
    const TKPVenuePicCtrlRec ctrl = SamplePicCtrl();
    const QImage pic = Picture(37, 21);
    auto s = Written([&](TWStreamer& w) { WriteVenuePicture(ctrl, &pic, QStringLiteral("Bühne.jpg"), w); });

    TKPVenuePicCtrlRec back;
    // The target already holds a different picture, so the test also covers replacing an old one.
    // The umlaut in the file name checks that text beyond ASCII survives.
    auto bmp = std::make_unique<QImage>(Picture(2, 2));
    QString name;
    ReadVenuePicture(*s, back, bmp, name);
    EXPECT_TRUE(SamePicCtrl(back, ctrl));
    EXPECT_EQ(name, QStringLiteral("Bühne.jpg"));
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(SamePixels(*bmp, pic));
    EXPECT_TRUE(s->Eof());
}

TEST_F(KP_FilerStreaming, StoredBitmapIsAZlibStreamOfAPlainBmp)
{
    const QImage pic = Picture(64, 48);
    const QString file = QStringLiteral("a.png");
    auto s = Written([&](TWStreamer& w) { WriteVenuePicture(SamplePicCtrl(), &pic, file, w); });
    const QByteArray bytes = BytesOf(*s);

    // outer block header, Blend, both sides, name, has-bitmap, sub-block header
    const int tagPos = 12 + 1 + 1 + 4 + file.toUtf8().size() + 1 + 12;
    int32_t tagLen = 0, n = 0;
    std::memcpy(&tagLen, bytes.constData() + tagPos, 4);
    ASSERT_EQ(tagLen, 9);
    EXPECT_EQ(bytes.mid(tagPos + 4, 9), QByteArray("BMP-ZIP15"));
    std::memcpy(&n, bytes.constData() + tagPos + 13, 4);
    ASSERT_GT(n, 0);
    const QByteArray z = bytes.mid(tagPos + 17, n);
    ASSERT_EQ(z.size(), n);
    EXPECT_EQ(static_cast<uint8_t>(z[0]), 0x78);   // RFC 1950 header, deflate with 32K window

    // plain zlib and an independent BMP decoder
    std::vector<unsigned char> raw(64 * 48 * 4 + 4096);
    uLongf rawLen = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawLen, reinterpret_cast<const Bytef*>(z.constData()), z.size()), Z_OK);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(raw.data(), static_cast<int>(rawLen), "BMP"));
    EXPECT_TRUE(SamePixels(decoded, pic));
}

TEST_F(KP_FilerStreaming, PictureBlockWithoutBitmap)
{
    auto s = Written([](TWStreamer& w) { WriteVenuePicture(SamplePicCtrl(), nullptr, QString(), w); });
    const QByteArray bytes = BytesOf(*s);
    // 45 bytes in all. After the header come the two flags, the 4-byte length of the empty name
    // and the has-bitmap flag. The next 22 bytes hold the remaining control fields, and the
    // closing tag takes the last 4.
    EXPECT_EQ(bytes.size(), 12 + 1 + 1 + 4 + 1 + 4 + 1 + 4 + 1 + 4 + 8 + 4);
    EXPECT_EQ(bytes[12 + 1 + 1 + 4], '\0');   // has-bitmap false, no sub-block
    TKPVenuePicCtrlRec r;
    auto bmp = std::make_unique<QImage>(Picture(3, 3));
    QString name = QStringLiteral("old");
    ReadVenuePicture(*s, r, bmp, name);
    EXPECT_FALSE(bmp);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(SamePicCtrl(r, SamplePicCtrl()));
}

TEST_F(KP_FilerStreaming, OldPictureBlockWithUncompressedBitmap)
{
    const QImage pic = Picture(9, 5);
    const QByteArray bmp = SaveBmpImage(pic);
    auto s = Written([&](TWStreamer& w) {
        w.WriteBegin(1);
        w.WriteBoolean(false);   // Blend
        w.WriteBoolean(true);    // both sides
        w.WriteString(QStringLiteral("old.bmp"));
        w.WriteBoolean(true);
        w.WriteBegin(1);
        // The tag is the same as for compressed data although the bytes here are a plain BMP. What
        // tells the two apart is the version of the sub-block: 1 is stored as is, 2 is a zlib
        // stream.
        w.WriteString(QStringLiteral("BMP-ZIP15"));
        w.WriteInt(static_cast<int32_t>(bmp.size()));
        w.WriteBytes(bmp.constData(), bmp.size());
        w.WriteEnd();
        w.WriteEnd();
    });
    // Starts from the sample values to show which fields an old block changes: Blend, Sides and
    // Alpha are overwritten and the others stay.
    TKPVenuePicCtrlRec r = SamplePicCtrl();
    std::unique_ptr<QImage> img;
    QString name;
    ReadVenuePicture(*s, r, img, name);
    ASSERT_TRUE(img);
    EXPECT_TRUE(SamePixels(*img, pic));
    EXPECT_EQ(name, QStringLiteral("old.bmp"));
    EXPECT_FALSE(r.Blend);
    EXPECT_EQ(r.PicSize, 512);   // not in the block: former values stay
    EXPECT_TRUE(r.Mirrored);
    EXPECT_EQ(r.Sides, vps_Both);   // from the both-sides flag
    EXPECT_TRUE(r.HasSolidColor);
    EXPECT_EQ(r.SolidColor, 0x123456u);
    EXPECT_EQ(r.Alpha, 1);
}

TEST_F(KP_FilerStreaming, DamagedPictureBlocks)
{
    // Writes a block up to and including its bitmap. The count n is passed apart from the payload
    // so that it can lie about the size. The control fields behind the bitmap are left out,
    // because these cases fail before the reader gets there.
    auto block = [](int32_t subVersion, const QByteArray& payload, int32_t n) {
        return Written([=](TWStreamer& w) {
            w.WriteBegin(4);
            w.WriteBoolean(false);
            w.WriteBoolean(false);
            w.WriteString(QString());
            w.WriteBoolean(true);
            w.WriteBegin(subVersion);
            w.WriteString(QStringLiteral("BMP-ZIP15"));
            w.WriteInt(n);
            w.WriteBytes(payload.constData(), payload.size());
            w.WriteEnd();
            w.WriteEnd();
        });
    };
    TKPVenuePicCtrlRec r;
    QString name;
    {
        SCOPED_TRACE("not a zlib stream");
        const QByteArray junk("this is not compressed at all");
        auto s = block(2, junk, static_cast<int32_t>(junk.size()));
        auto bmp = std::make_unique<QImage>(Picture(2, 2));
        EXPECT_THROW(ReadVenuePicture(*s, r, bmp, name), EZDecompressionError);
        // The picture held before must be gone after a failed read, so the caller is not left with
        // an old image beside a half-read record.
        EXPECT_FALSE(bmp);
    }
    {
        SCOPED_TRACE("cut zlib stream");
        const QByteArray bmp = SaveBmpImage(Picture(20, 20));
        QByteArray z(static_cast<qsizetype>(compressBound(bmp.size())), '\0');
        // Holds the capacity on entry and the real compressed size afterwards. Half of that is
        // kept, so the stream starts out valid and then breaks off.
        uLongf zLen = static_cast<uLongf>(z.size());
        ASSERT_EQ(compress(reinterpret_cast<Bytef*>(z.data()), &zLen, reinterpret_cast<const Bytef*>(bmp.constData()),
                           bmp.size()),
                  Z_OK);
        const QByteArray cut = z.left(static_cast<qsizetype>(zLen) / 2);
        auto s = block(2, cut, static_cast<int32_t>(cut.size()));
        std::unique_ptr<QImage> img;
        EXPECT_THROW(ReadVenuePicture(*s, r, img, name), EZDecompressionError);
        EXPECT_FALSE(img);
    }
    {
        SCOPED_TRACE("a stream that inflates past the size cap");
        // zeros just past the largest bitmap a block may hold: about 260 MB from about 260 KB
        z_stream zs{};
        ASSERT_EQ(deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE), Z_OK); // runs: fast
        std::vector<char> zeros(1 << 20, 0), buf(1 << 16);
        QByteArray z;
        // The cap in whole MiB plus two, so the zeros exceed it by more than 1 MiB even if it is
        // not a whole number of MiB.
        const int chunks = int((MaxBmpImageBytes >> 20) + 2);
        for (int i = 0; i < chunks; ++i) {
            zs.next_in = reinterpret_cast<Bytef*>(zeros.data());
            zs.avail_in = uInt(zeros.size());
            const int flush = i + 1 < chunks ? Z_NO_FLUSH : Z_FINISH;
            do {
                // A full output buffer means deflate may have more to hand out, so the same chunk
                // is continued until some room is left over. With Z_FINISH on the last chunk this
                // also writes the end of the stream.
                zs.next_out = reinterpret_cast<Bytef*>(buf.data());
                zs.avail_out = uInt(buf.size());
                deflate(&zs, flush);
                z.append(buf.data(), qsizetype(buf.size() - zs.avail_out));
            } while (zs.avail_out == 0);
        }
        deflateEnd(&zs);
        // Confirms that the compressed data is small and its byte count honest, so the refusal
        // below can only be due to the inflated size.
        ASSERT_LT(z.size(), 1 << 20);
        auto s = block(2, z, static_cast<int32_t>(z.size()));
        std::unique_ptr<QImage> img;
        EXPECT_THROW(ReadVenuePicture(*s, r, img, name), EZDecompressionError);
        EXPECT_FALSE(img);
    }
    {
        SCOPED_TRACE("a byte count beyond the block: refused before allocation");
        // The count fits into a positive int32_t, so a check of the sign alone would let it
        // through. It has to be compared with the two bytes the block really holds.
        auto s = block(2, QByteArray("xx"), 2000000000);
        std::unique_ptr<QImage> img;
        EXPECT_TRUE(RaisesBroken([&] { ReadVenuePicture(*s, r, img, name); }));
        EXPECT_FALSE(img);
    }
    {
        SCOPED_TRACE("a negative byte count");
        // Turned into an unsigned size, -5 would become a huge length, so the sign has to be
        // tested before the count is used.
        auto s = block(2, QByteArray(), -5);
        std::unique_ptr<QImage> img;
        EXPECT_TRUE(RaisesBroken([&] { ReadVenuePicture(*s, r, img, name); }));
    }
    {
        SCOPED_TRACE("stored bytes that are no bitmap");
        const QByteArray junk("BMnot really a bitmap");
        // Sub-block version 1 skips zlib, so the junk reaches the BMP decoder and the error is
        // EInvalidGraphic instead of a decompression error. The leading "BM" is the usual BMP
        // signature, so the failure has to come from what follows it.
        auto s = block(1, junk, static_cast<int32_t>(junk.size()));
        std::unique_ptr<QImage> img;
        EXPECT_THROW(ReadVenuePicture(*s, r, img, name), EInvalidGraphic);
        EXPECT_FALSE(img);
    }
}
