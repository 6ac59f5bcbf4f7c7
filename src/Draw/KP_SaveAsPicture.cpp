/*
 * Holds the picture settings behind the indexes of a dialog's choices: an index out of range
 * leaves the earlier choice standing, while the factor is stored unchecked and limited only in
 * PictureFactor.
 */
#include "KP_SaveAsPicture.h"

#include <algorithm>

void TKPSaveAsPictureChoice::Set_Param(const TKPSaveAsPicRec& aParam)
{
    FParam.Factor = aParam.Factor;
    Set_SizeWayIndex(int32_t(aParam.ResType));
    Set_FormatIndex(int32_t(aParam.FormatType));
}

TKPSaveAsPicRec TKPSaveAsPictureChoice::Get_Param(int32_t aEditFactor) const
{
    TKPSaveAsPicRec r = FParam;
    if (Get_FactorEnabled()) r.Factor = aEditFactor;
    return r;
}

void TKPSaveAsPictureChoice::Set_SizeWayIndex(int32_t aIndex)
{
    if (aIndex >= 0 && aIndex < SizeWayCount) FParam.ResType = TKPSaveAsPicResTypes(aIndex);
}

void TKPSaveAsPictureChoice::Set_FormatIndex(int32_t aIndex)
{
    if (aIndex >= 0 && aIndex < FormatCount) FParam.FormatType = TKPSaveAsPicFormatTypes(aIndex);
}

int32_t TKPSaveAsPictureChoice::PictureFactor(const TKPSaveAsPicRec& aParam)
{
    // With sapr_User a factor of 25 gives 10 and 0 gives 1.
    return aParam.ResType == sapr_User ? std::clamp(aParam.Factor, MinFactor, MaxFactor) : 1;
}
