#include "HW_Mech_Reports.h"

#include "HW_Mech_SystemQuery.h"
#include "Mech_ResStr.h"
#include "Platform/SysUtils.h"

#include <QStringList>

#include <algorithm>

namespace {
QString Str(const char* s) { return QString::fromUtf8(s); }
} // namespace

bool AddMechClusterHead(TChoiceItems& aList, const QString& aSystemName, const THWMechSpeakerInfos& aInfos,
                        bool aHasMechanics)
{
    aList.AddObject(Str(MechStr::SClusterHeading), 0);
    aList.AddObject(Str(MechStr::SClusterType) + aSystemName, -2);
    QStringList quantities;
    for (TLynArraySpeakerTypes kind : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub}) {
        QString name;
        int32_t count = 0;
        if (aInfos && aInfos(kind, name, count))
            quantities << Format(Str(MechStr::SQuantityLine),
                                 {name, Str(ArraySpeakerTypeStrs[kind]), QStringLiteral("\t"), count});
    }
    for (qsizetype i = 0; i < quantities.size(); ++i)
        aList.AddObject(quantities[i], i + 1 == quantities.size() ? -2 : 0);   // a rule under the last
    if (aHasMechanics) return true;
    aList.AddObject(QStringLiteral(" "), 0);
    aList.AddObject(Str(MechStr::SMechOnlyFlownVert), 100);
    return false;
}

bool AddClassicClusterHead(TChoiceItems& aList, const THWMechSystemQuery& aSystem)
{
    return AddMechClusterHead(
        aList, aSystem.Get_MechSystemName(),
        [&aSystem](TLynArraySpeakerTypes aRole, QString& aName, int32_t& aCount) {
            return aSystem.Get_ArraySpeakerInfos(aRole, true, aName, aCount);
        },
        aSystem.IsFlown());
}

void FillMechAngleSequence(TChoiceItems& aList, int32_t aCount, const QString& aFirstLabel,
                           const std::function<double(int32_t)>& aRigAngle,
                           const std::function<double(int32_t)>& aTotalAngle)
{
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    const int32_t n = std::min(aCount, LynArrayMaxCabinets);
    if (n <= 0) return;
    aList.AddObject(Str(MechStr::SAngleHeading), 0);
    aList.AddObject(Str(MechStr::SAngleColumns), 0);
    const QString tab = QStringLiteral("\t");
    for (int32_t i = 0; i < n; ++i) {
        const QString label = i == 0 ? aFirstLabel : QString::number(i);
        aList.AddObject(Format(Str(MechStr::SAngleLine), {label, tab, aRigAngle(i), tab, aTotalAngle(i)}), 0);
    }
}

void AddMechStatusMessages(TChoiceItems& aList, bool aIsOK, bool aIsEmpty,
                           std::initializer_list<std::pair<bool, const char*>> aMessages)
{
    if (aIsOK) return;
    aList.AddObject(QStringLiteral(" "), 0);
    if (aIsEmpty) aList.AddObject(Str(MechStr::SUndefinedError), 100);
    for (const auto& [on, text] : aMessages)
        if (on) aList.AddObject(Str(text), 100);
}
