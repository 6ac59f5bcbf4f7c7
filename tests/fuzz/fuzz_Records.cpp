// Fuzz target of the record blocks of the program helpers that projects,
// venue and speaker files, clipboard images and undo copies hold: air
// conditions, map parameters, levels and ranges, electronics, positions,
// export settings, data scaling, plane parameters, views and sets. The first
// byte chooses the record and whether the stream may be read partially.

#include "FuzzStream.h"
#include "KP_Filer.h"
#include "XG_Utils.h"

namespace {

template <class TRec, void (*ReadRec)(TWStreamer&, TRec&)>
void Read(TWStreamer& S)
{
    TRec r{};
    ReadRec(S, r);
}

void ReadLegacy(TWStreamer& S)
{
    int32_t a = 0, b = 0;
    ReadLegacyCoverageBlock(S, a, b);
}

using TReader = void (*)(TWStreamer&);
const TReader kReaders[] = {
    Read<TKPAirAbsRec, ReadAirAbsRec>,
    Read<TKPContourParamExRec, ReadContourParamExRec>,
    Read<TKPContourParamRec, ReadContourParamRec>,
    Read<TContourLevelsRec, ReadContourLevelsRec>,
    Read<TGraphRangeRec, ReadContourRangeRec>,
    Read<TKPElectronicsRec, ReadElectronicsRec>,
    Read<TKPHorizSubRec, ReadHorizSubRec>,
    Read<TKPPosRec, ReadPosRec>,
    Read<TKPExportSpeakerRec, ReadExportSpeakerRec>,
    Read<TKPDataScaleRec, ReadDataScaleRec>,
    Read<TKPVenueQuadParamsRec, ReadQuadParamsRec>,
    Read<TKPVenueWallParamsRec, ReadWallParamsRec>,
    Read<TKPVenueSphereParamsRec, ReadSphereParamsRec>,
    Read<TKPDrawViewRec, ReadDrawViewRec>,
    Read<TKPShowSet, ReadShowSet>,
    Read<TQRTClusterHangSet, ReadQRTClusterFlags>,
    ReadLegacy,
};
constexpr int kCount = int(sizeof(kReaders) / sizeof(kReaders[0]));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    auto S = fuzz::Stream(fuzz::Bytes(data + 1, size - 1), (data[0] & 0x80) != 0);
    fuzz::Read([&] { kReaders[(data[0] & 0x7F) % kCount](*S); });
    return 0;
}
