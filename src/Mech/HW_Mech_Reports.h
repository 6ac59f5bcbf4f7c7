#pragma once

// What the report writers of every rigging family share: the rule that
// colours a line of the cluster and working-load lists by the status of the
// calculation, the heading block of the cluster list, the angle sequence of
// the rig-angle list and the status messages that close the working-load
// list.

#include "HW_Utils.h"
#include "Platform/ChoiceItems.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class THWMechSystemQuery;

/// Adds the lines of a result list by the status of a calculation: nothing
/// while the status is empty (the calculation was never judged); a line whose
/// mask meets the status in the error colours (100), or in the warning colours
/// (50) when every bit it meets is one of the warning bits; else plain (0). A
/// rule flag negates the code, a plain line with a rule is -2. Each line is
/// coloured by its own mask only: a warning elsewhere never softens an error.
template <typename TSet>
class THWMechLineWriter
{
public:
    /// aWarnings: the bits drawn as warnings; empty for a list that shows only errors.
    THWMechLineWriter(TChoiceItems& aList, TSet aStatus, TSet aWarnings = {})
        : FList(aList), FStatus(aStatus), FWarnings(aWarnings)
    {
    }

    void Line(const QString& aText, bool aRule = false, TSet aMask = {})
    {
        if (FStatus.IsEmpty()) return;
        const TSet hit = aMask * FStatus;
        int32_t code = 0;
        if (!hit.IsEmpty()) code = (hit - FWarnings).IsEmpty() ? 50 : 100;
        else if (aRule) code = 2;
        FList.AddObject(aText, aRule ? -code : code);
    }

    /// A line that does not apply to the configuration: grey (3, -3 with the
    /// rule flag), whatever the status holds.
    void Greyed(const QString& aText, bool aRule = false)
    {
        if (FStatus.IsEmpty()) return;
        FList.AddObject(aText, aRule ? -3 : 3);
    }

private:
    TChoiceItems& FList;
    TSet FStatus;
    TSet FWarnings;
};

/// Name and count of the cabinets of a role; false when the system holds none.
using THWMechSpeakerInfos = std::function<bool(TLynArraySpeakerTypes aRole, QString& aName, int32_t& aCount)>;

/// The head of a cluster list: "//CLUSTER", the cluster type (the system's
/// name), one quantity line per role the system holds (a rule under the last)
/// and, for a system without mechanics, the red line that ends the list.
/// True when the list goes on.
bool AddMechClusterHead(TChoiceItems& aList, const QString& aSystemName, const THWMechSpeakerInfos& aInfos,
                        bool aHasMechanics);

/// The head of a classic family's cluster list from the system: heading,
/// type, the quantity of each cabinet role and, for a system that is not
/// flown, the red line that ends the list. True when the list goes on.
bool AddClassicClusterHead(TChoiceItems& aList, const THWMechSystemQuery& aSystem);

/// The rig-angle list: empty without cabinets; else its heading, the column
/// header and one line per cabinet with the rig angle and the total tilt in
/// degrees (the first cabinet labelled aFirstLabel, the others by index).
void FillMechAngleSequence(TChoiceItems& aList, int32_t aCount, const QString& aFirstLabel,
                           const std::function<double(int32_t)>& aRigAngle,
                           const std::function<double(int32_t)>& aTotalAngle);

/// The close of a working-load list when the status is not exactly OK: a
/// blank line, "!!! UNDEFINED ERROR OCCURRED !!!" for an empty status, then
/// the text of every message whose condition holds, in the order given (all
/// red).
void AddMechStatusMessages(TChoiceItems& aList, bool aIsOK, bool aIsEmpty,
                           std::initializer_list<std::pair<bool, const char*>> aMessages);
