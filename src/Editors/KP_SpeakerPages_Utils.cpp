/*
 * Turns speaker settings into what the editor pages show: list entries, enabled buttons, label
 * texts and picture numbers. The functions keep no state and do not call one another, so they can
 * be used in any order. RunPreviewStep stands apart: it runs a caller's step and turns the
 * expected failures into false.
 */
#include "KP_SpeakerPages_Utils.h"

#include "Editors_ResStr.h"
#include "HW_Utils.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "Platform/List.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"

#include <new>

int32_t HorizAngleIndexOf(const TZahlVector& aAngles, double aAngle)
{
    // With 30, 60, 90 and an angle of 45 the loop stops at 60 and returns 1; 120 passes all three
    // and falls through to 0.
    for (size_t i = 0; i < aAngles.size(); ++i)
        if (aAngles[i] >= aAngle) return static_cast<int32_t>(i);
    return 0;
}

TAxialRotationControls AxialRotationControls(TKPAxialRotationTypes aType)
{
    TAxialRotationControls c;
    c.Edit = aType == axr_Continuous;
    c.UpUpside = aType != axr_None;
    // An inverse-only speaker keeps Up and Upside but loses the quarter turns.
    c.LeftRight = aType != axr_None && aType != axr_Inverse;
    return c;
}

QString AxialRotationInfoStr(TKPAxialRotationTypes aType)
{
    switch (aType) {
    case axr_None: return ResStr(SpeakerPageStr::SNoAxialRotation);
    case axr_Cross: return ResStr(SpeakerPageStr::SAxialRotationCross);
    case axr_Continuous: return ResStr(SpeakerPageStr::SAxialRotationContinuous);
    case axr_Inverse: return ResStr(SpeakerPageStr::SAxialRotationInverse);
    }
    return QString();
}

int32_t AsymHornPictureIndex(TKPAsymHornTypes aType)
{
    switch (aType) {
    case ash_NarrowBottom: return 2;
    case ash_NarrowLeft: return 1;
    case ash_NarrowRight: return 3;
    default: return 0;
    }
}

void FillCardioTypeCombo(TChoiceItems& aCombo)
{
    TChoiceUpdateGuard guard(aCombo);
    aCombo.Clear();
    aCombo.AddObject(ResStr(EditorStr::SOmni), cst_Omni1);
    aCombo.AddObject(ResStr(SpeakerPageStr::SCardioSBSR), cst_Cardio2_SBSR);
    aCombo.AddObject(ResStr(SpeakerPageStr::SCardioSBSL), cst_Cardio2_SBSL);
    aCombo.AddObject(ResStr(SpeakerPageStr::SCardioSBSRL), cst_Cardio3);
}

QString WedgeMaxStr(int32_t aMax) { return Format(ResStr(SpeakerPageStr::SWedgeMax), {aMax}); }

bool RunPreviewStep(const std::function<void()>& aStep)
{
    // Handlers are tried in order, so the four rethrown kinds must stand before Exception, which
    // would otherwise turn those derived from it into false.
    try {
        aStep();
        return true;
    } catch (const EListError&) {
        throw;
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const ERangeError&) {
        throw;
    } catch (const EInvalidCast&) {
        throw;
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
