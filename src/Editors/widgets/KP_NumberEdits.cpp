/*
 * Turns the text of a numeric field into a system value or puts the old value back. Both
 * TakeEditNumber overloads run one template, which passes a failed read to RefuseEditNumber.
 * EditRangeRefusal changes nothing; it only words the message for a caller whose own range is
 * narrower than the field's.
 */
#include "KP_NumberEdits.h"

#include "W_Strings.h"
#include "WI_Ctrls.h"
#include "WI_CtrlsWidgets.h"

#include <utility>

namespace {

template <class T>
bool TakeEditNumberT(TKTNEdit& aEdit, T& aValue, T aHeld, bool aFinal)
{
    T v = aValue;   // an ambiguous edit leaves it
    if (aEdit.GetNumber(v, true)) {
        aValue = v;
        return true;
    }
    // While the user is still typing, a blank field must return here: a refusal would write the
    // held number into the field being edited.
    if (!aFinal && aEdit.Get_Error() == if_Blank) return false;
    RefuseEditNumber(aEdit, aEdit.Get_ErrorStr(), double(aHeld));
    return false;
}

} // namespace

bool TakeEditNumber(TKTNEdit& aEdit, double& aValue, double aHeld, bool aFinal)
{
    return TakeEditNumberT(aEdit, aValue, aHeld, aFinal);
}

bool TakeEditNumber(TKTNEdit& aEdit, int32_t& aValue, int32_t aHeld, bool aFinal)
{
    return TakeEditNumberT(aEdit, aValue, aHeld, aFinal);
}

QString EditRangeRefusal(const TKTNEdit& aEdit, const TMinMaxRec& aRange)
{
    TWNPropRec prop = aEdit.NumProp();
    // The narrower range goes into a local copy, so the edit keeps its own limits.
    prop.MM = aRange;
    // worded as the edit words a number beyond its own limits
    const QString info = aEdit.Get_IsInteger()
                             ? EditPropertyLines(QString(), QString(), QString(), kte_Integer, prop).value(1)
                             : RangeToStr(prop.MM, prop.Deci, prop.UnitType, true, false);
    return EditErrorText(if_OverflowMin, info);
}

void RefuseEditNumber(TKTNEdit& aEdit, const QString& aMessage, double aHeld)
{
    if (aEdit.isVisible() && aEdit.isEnabled()) aEdit.setFocus();
    aEdit.ShowPropertyForm(aMessage, -1, -1);
    // the field shows what the system holds; nobody is told of a change
    auto onChange = std::exchange(aEdit.AA_OnChangeEx, {});
    aEdit.SetNumber(aHeld);
    aEdit.AA_OnChangeEx = std::move(onChange);
}
