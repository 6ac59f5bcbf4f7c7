#include "KP_NFBData.h"

#include "Speakers_ResStr.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"

TKPNFBData::TKPNFBData(const QString& aFilename, const TKPDataScaleRec* aScaling)
    : FFilename(aFilename), FNFB(std::make_unique<TNFBObj>())
{
    if (aScaling) FScaling = *aScaling;
    else InitDataScaleRec(FScaling);
}

void TKPNFBData::Load()
{
    ReadNFBFile(FFilename, *FNFB);
    FNFB->AfterLoading(FScaling);
}

double TKPNFBData::Calc_RadSide(int32_t aRadSide, double aTheta) const
{
    if ((FScaling.RadSideType == brs_Left && aRadSide == 1) || (FScaling.RadSideType == brs_Right && aRadSide == 0))
        return -aTheta;
    return aTheta;
}

TKPNFBData* TKPNFBDataList::Add_NFB(const QString& aFilename, const TKPDataScaleRec* aScaling)
{
    auto* data = FNFBs.AddNew(aFilename, aScaling);
    try {
        data->Load();
    } catch (const EFileVersion& e) {
        // a foreign or newer file stays recognisable as such
        throw EFileVersion(Format(ResStr(SpkStr::SErrorInFile), {e.Message(), aFilename}));
    } catch (const Exception& e) {
        throw Exception(Format(ResStr(SpkStr::SErrorInFile), {e.Message(), aFilename}));
    }
    return data;
}
