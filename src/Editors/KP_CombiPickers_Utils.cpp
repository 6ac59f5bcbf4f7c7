#include "KP_CombiPickers_Utils.h"

#include <QStringList>

const std::vector<TCombiPickerEntry>& CombiPickerEntries(TCombiPickerKinds aKind)
{
    static const std::vector<TCombiPickerEntry> etq{{0, "eTq6", "eTq6 + eNJ400"},   {1, "eTq8", "eTq8 + eNJ400"},
                                                    {2, "eTq8", "eTq8 + eNJ600"},   {3, "eTq10", "eTq&10 + eNJ600"},
                                                    {4, "eTq10", "eTq&10 + eNJ18"}, {5, "eTq12", "eTq12+ eNJ18"}};
    static const std::vector<TCombiPickerEntry> hpf{{0, "H+ 12", "H12 + G15"},   {1, "H+ 15", "H15 + G18"},
                                                    {2, "H+ 18", "H18 + G18"},   {3, "H+ 18", "H18 + G20"},
                                                    {4, "H+ 12", "H12 + 2xG15"}, {5, "H+ 15", "H15 + 2xG18"},
                                                    {6, "H+ 18", "H18 + 2xG18"}, {7, "H+ 18", "H18 + 2xG20"}};
    static const std::vector<TCombiPickerEntry> hps(hpf.begin(), hpf.begin() + 4);
    static const std::vector<TCombiPickerEntry> vpf{
        {0, "K210", "Select"}, {1, "2 x K210", "Select"}, {2, "V218 + K210", "Select"}, {3, "G20 + V218 + K210", "Select"}};
    static const std::vector<TCombiPickerEntry> vps{{0, "2xG20 + V218 + K210", "Select"},
                                                    {2, "4xG20 + 2xV218 + 2xK210 W (left)", "Select"},
                                                    {3, "4xG20 + 2xV218 + 2xK210 W (right)", "Select"},
                                                    {4, "4xG20 + 2xV218 + 2xK210 H (left)", "Select"},
                                                    {5, "4xG20 + 2xV218 + 2xK210 H (right)", "Select"}};
    switch (aKind) {
    case cpk_eTq: return etq;
    case cpk_HPF: return hpf;
    case cpk_HPS: return hps;
    case cpk_VPF: return vpf;
    case cpk_VPS: return vps;
    }
    return etq;
}

QString CombiPickerCaption(TCombiPickerKinds aKind)
{
    switch (aKind) {
    case cpk_eTq: return QStringLiteral("eTq Combi Configurations");
    case cpk_HPF: return QStringLiteral("H+ Combi Flown Configurations");
    case cpk_HPS: return QStringLiteral("H+ Combi Stacked Configurations");
    case cpk_VPF: return QStringLiteral("Vorta+ Flown Configurations");
    case cpk_VPS: return QStringLiteral("Vorta+ Stacked Configurations");
    }
    return QString();
}

bool CombiPickerOf(TKPCombiSeriesTypes aSeries, bool aIsStacked, TCombiPickerKinds& aKind)
{
    switch (aSeries) {
    case cst_eTq: aKind = cpk_eTq; return true;
    case cst_HP: aKind = aIsStacked ? cpk_HPS : cpk_HPF; return true;
    case cst_VP: aKind = aIsStacked ? cpk_VPS : cpk_VPF; return true;
    default: return false;
    }
}

QStringList CombiCardioEntries(bool aCanCardio)
{
    if (!aCanCardio) return {QStringLiteral("Omni")};
    return {QStringLiteral("Omni"), QStringLiteral("Cardio top reversed"), QStringLiteral("Cardio bottom reversed")};
}
