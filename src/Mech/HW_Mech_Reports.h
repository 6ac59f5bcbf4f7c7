#pragma once

// What the report writers of every rigging family share: the rule that
// colours a line of the cluster and working-load lists by the status of the
// calculation, the heading block of the cluster list, the angle sequence of
// the rig-angle list and the status messages that close the working-load
// list; the "min / max" text of a force range.

#include "HW_Utils.h"
#include "Platform/ChoiceItems.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class THWMechSystemQuery;
struct TLynClassicMechRec;

/// A force range as the result lists show it, "<min> / <max>" in kN.
QString ForcePair(double aMin, double aMax);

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

/// The geometry and weight lines of a classic cluster list, from the bumper
/// angle to the forces heading: angles in degrees, lengths in metres, masses
/// in kilograms.
struct THWMechGeometryLines
{
    const char* AngleLabel = nullptr;   ///< the first line's label; the bumper angle when null
    double Angle = 0, LowerAngle = 0;
    bool Bridle = false;                ///< one motor on a bridle: its three angles follow the lower angle
    double BridleFront = 0, BridleRear = 0, BridleLegs = 0;
    double Height = 0, Width = 0, Depth = 0;
    bool OnePoint = false;              ///< one rigging point: its height, the two clearances from it and the weight
    double RigPointHeight = 0;
    double RearHeight = 0, FrontHeight = 0, LowerHeight = 0;
    double Distance = 0, GCToFront = 0, GCToRear = 0;
    double FrontClearance = 0, RearClearance = 0;
    QString FrontClearanceText;         ///< replaces the front clearance of two points when given
    double Mass = 0;
    bool Shares = true;                 ///< the weight on each of two rigging points
    double FrontShare = 0, RearShare = 0;
};

/// Which rigging point a geometry line speaks of, for its status mask.
enum THWMechLinePoint : uint32_t { hmlp_None, hmlp_Front, hmlp_Rear };
/// Writes a line through the family's line writer: text, rule flag, and the point whose mask applies.
using THWMechGeometryLineSink = std::function<void(const QString& aText, bool aRule, THWMechLinePoint aPoint)>;

/// Adds the geometry lines through the sink.
void AddMechGeometryLines(const THWMechGeometryLines& g, const THWMechGeometryLineSink& aSink);

/// A sink for a line writer with the masks of the front and the rear rigging point.
template <typename TWriter, typename TSet>
THWMechGeometryLineSink MechGeometrySink(TWriter& w, TSet aFront, TSet aRear)
{
    return [&w, aFront, aRear](const QString& aText, bool aRule, THWMechLinePoint aPoint) {
        w.Line(aText, aRule, aPoint == hmlp_Front ? aFront : (aPoint == hmlp_Rear ? aRear : TSet{}));
    };
}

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

/// The head of a classic working-load list: with the calculation error only
/// its line; for a system with results the heading, the cluster's name (none
/// when null), the load lines and a blank line; then the caution block with
/// the line on identical angle settings, and when there are results the line
/// that tells whether the check includes the wind. False when the list ends
/// there.
bool AddClassicWorkingLoadHead(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aCalcError,
                               bool aShowResults, const char* aClusterName, bool aTwoMotors,
                               const std::function<void()>& aLoadLines);

/// The close of a working-load list when the status is not exactly OK: a
/// blank line, "!!! UNDEFINED ERROR OCCURRED !!!" for an empty status, then
/// the text of every message whose condition holds, in the order given (all
/// red).
void AddMechStatusMessages(TChoiceItems& aList, bool aIsOK, bool aIsEmpty,
                           std::initializer_list<std::pair<bool, const char*>> aMessages);
void AddMechStatusMessages(TChoiceItems& aList, bool aIsOK, bool aIsEmpty,
                           const std::vector<std::pair<bool, const char*>>& aMessages);

