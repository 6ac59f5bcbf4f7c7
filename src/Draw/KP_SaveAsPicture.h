#pragma once

// What the save-as-picture dialog decides, without its window: how the
// picture size is given and the format, by the index of their choices, when the
// magnification factor can be edited and within which limits, the settings
// the choices give back, and the factor a picture is then drawn at.

#include "KP_Utils.h"

#include <cstdint>

class TKPSaveAsPictureChoice
{
public:
    /// The limits of the magnification factor: a picture of more than ten
    /// times the view's size no longer fits an OpenGL frame buffer.
    static constexpr int32_t MinFactor = 1;
    static constexpr int32_t MaxFactor = 10;

    /// "As displayed (screenshot)", "As specified".
    static constexpr int32_t SizeWayCount = 2;
    /// "JPG", "PNG", "BMP".
    static constexpr int32_t FormatCount = 3;

    /// Takes the settings: their way, their format and their factor.
    void Set_Param(const TKPSaveAsPicRec& aParam);
    /// The settings with the chosen way and format; the factor is aEditFactor
    /// while it can be edited, otherwise the one taken last.
    TKPSaveAsPicRec Get_Param(int32_t aEditFactor) const;

    int32_t Get_SizeWayIndex() const { return int32_t(FParam.ResType); }
    /// An index outside the choices keeps the choice.
    void Set_SizeWayIndex(int32_t aIndex);
    int32_t Get_FormatIndex() const { return int32_t(FParam.FormatType); }
    /// An index outside the choices keeps the choice.
    void Set_FormatIndex(int32_t aIndex);
    int32_t Get_Factor() const { return FParam.Factor; }

    /// The factor can be edited exactly when the picture is "As specified".
    bool Get_FactorEnabled() const { return FParam.ResType == sapr_User; }

    /// The factor the picture is drawn at: 1 as displayed, the settings'
    /// factor within the limits as specified (a settings file may hold any).
    static int32_t PictureFactor(const TKPSaveAsPicRec& aParam);

private:
    TKPSaveAsPicRec FParam;
};
