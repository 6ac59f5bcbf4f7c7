#pragma once

// The reader of the product XML: one procedure per section of the root
// element <Database>, the shared readers of every prototype row (list
// type, element kind, electronics, display) and the resolvers of the
// references between rows ("Doc", "Series", "Inherited", "RefID").
//
// Each section reader appends its objects to the list it is given (the
// lists own them) and raises an Exception with the first error's text; what
// was read before the error stays in the lists, and the caller clears them.
// The DOM is pugixml's, walked with the helpers of W_XML.

#include "KP_Utils.h"

#include <QHash>
#include <QString>

#include <functional>
#include <initializer_list>

class TKPDocument;
class TKPPrototype;
class TKPSeries;
class TKPProtoSpeaker;
class TKPProtoLynAccessoir;
class TKPProtoLynArray;
class TKPProtoLynCluster;
class TKPProtoKdArray;
class TKPProtoWxmArray;
class TKPProtoCombiArray;
class TKPProtoCardioSub;
class TObjList;
template <typename T>
class TObjListOf;
class TObject;
namespace pugi {
class xml_node;
}

/// What the database keeps of a member of a line array or combination
/// beside the member object, because the member prototype is shared with
/// the whole database: the items a rig member joins, and a combination
/// member's default coverage choice.
struct TKPMemberValues
{
    int32_t ConnectionID1 = -1;
    int32_t ConnectionID2 = -1;
    int32_t CoverageDefault = 1;
};
/// Keyed by the member item (TKPProtoLynArrayItem or TKPProtoCombiArrayItem).
using TKPMemberValueMap = QHash<const TObject*, TKPMemberValues>;

// ---------------------------------------------------------------- shared readers

/// The attribute "ListShowType" of a row ("Orva1" by default; "ORVA1",
/// "ORVA2", "TESMAR1", "TESMAR2", "DEV" without regard to case, anything
/// else slst_Orva1). False when the row is to be skipped: a "DEV" row while
/// the developer switch ShowDevPage is off.
bool Read_ListShowType(const pugi::xml_node& aItem, TKPSpeakerListShowTypes& aShowType);
/// The index of the row's element name among the allowed names (compared
/// exactly); raises "Element "%s" unknown." for any other name.
int Read_ElementKind(const pugi::xml_node& aItem, std::initializer_list<const char*> aAllowedNames);
/// The group "Electronics" of a row into the prototype's electronics;
/// without the group nothing changes. The four cardioid children are read
/// only with aWithCardio.
void Read_Electronics(const pugi::xml_node& aItem, bool aWithCardio, TKPPrototype& aPT);
/// The group "Display" of a row into the prototype's display record.
void Read_Display(const pugi::xml_node& aItem, TKPPrototype& aPT);

// ---------------------------------------------------------------- references

/// The item text "Doc" of the row: nil when empty, else the document whose
/// ID equals it exactly; raises when there is none.
TKPDocument* Resolve_Doc(const pugi::xml_node& aItem, const TObjList& aDocuments);
/// The item text "Series": nil when empty, else the series whose name
/// equals it exactly; raises when there is none.
TKPSeries* Resolve_Series(const pugi::xml_node& aItem, const TObjList& aSeries);
/// The item text "Inherited": when not empty, the first prototype of aList
/// whose ID equals it exactly gives aPT its values (Assign_Prototypes with
/// KeepID; nothing is copied when that is aPT itself) and aPT's reference ID
/// becomes the text. Raises when no such row was read before. Returns the
/// base, nil for an empty text.
TKPPrototype* Resolve_Inherited(const pugi::xml_node& aItem, TKPPrototype& aPT, const TObjList& aList);
/// The prototype a member's "RefID" names: the first of aFirst, else of
/// aSecond (may be nil), whose ID equals it without regard to case. Raises
/// "Cannot find element where Item ..." naming the RefID and aOwnerID.
TKPPrototype* Resolve_ItemRef(const QString& aRefID, const QString& aOwnerID, const TObjList& aFirst,
                              const TObjList* aSecond);

/// Runs aRead with "Doc" and "RefID" found through a table per list, made on
/// first use, instead of a walk of the list, so that a whole database reads
/// in time in proportion to its rows. The lists given meanwhile only grow at
/// their end (a table takes in what was appended); the answers, errors
/// included, stay those of the walk. Calls may nest; the tables belong to
/// the calling thread and go when aRead returns or raises.
void WithReadLookups(const std::function<void()>& aRead);

// ---------------------------------------------------------------- sections

void Read_Documents(TObjListOf<TKPDocument>& aDocuments, const pugi::xml_node& aRoot);
void Read_Series(TObjListOf<TKPSeries>& aSeries, const TObjList& aDocuments, const pugi::xml_node& aRoot);
void Read_Speakers(TObjListOf<TKPProtoSpeaker>& aSpeakers, const TObjList& aDocuments, const TObjList& aSeries,
                   const pugi::xml_node& aRoot);
void Read_Accessoirs(TObjListOf<TKPProtoLynAccessoir>& aAccessoirs,
                     const TObjList& aDocuments, const pugi::xml_node& aRoot);
/// The three line-array sections "LynArrays", "LynSubVerts", "LynSubHoriz",
/// in this order, into one list. Each rig member's own connections link it
/// to the cabinets it joins (also when several members, in one array or in
/// several, share one rig prototype); they are kept in aMemberValues. A
/// flown array (and the column itself) learns from the flown sub column of
/// its mechanics key how many subs may hang beside it.
void Read_LynArrays(TObjListOf<TKPProtoLynArray>& aLynArrays, const TObjList& aSpeakers, const TObjList& aAccessoirs,
                    const TObjList& aDocuments, const pugi::xml_node& aRoot, TKPMemberValueMap& aMemberValues);
/// One line-array section; "Safety" is required in it with aSafetyRequired.
void Read_LynArraySection(TObjListOf<TKPProtoLynArray>& aLynArrays,
                          const TObjList& aSpeakers, const TObjList& aAccessoirs,
                          const TObjList& aDocuments, bool aSafetyRequired, const pugi::xml_node& aSection,
                          TKPMemberValueMap& aMemberValues);
void Read_LynClusters(TObjListOf<TKPProtoLynCluster>& aLynClusters,
                      const TObjList& aLynArrays, const TObjList& aAccessoirs,
                      const TObjList& aDocuments, const pugi::xml_node& aRoot);
void Read_KdArrays(TObjListOf<TKPProtoKdArray>& aKdArrays, const TObjList& aSpeakers, const TObjList& aDocuments,
                   const pugi::xml_node& aRoot);
void Read_WxmArrays(TObjListOf<TKPProtoWxmArray>& aWxmArrays, const TObjList& aSpeakers, const TObjList& aDocuments,
                    const pugi::xml_node& aRoot);
/// The combinations. A member's "Coverage_Default" stays with the member
/// (aMemberValues): the speaker prototype, shared with the whole database,
/// keeps its own default. Rig members as for the line arrays.
void Read_CombiArrays(TObjListOf<TKPProtoCombiArray>& aCombiArrays,
                      const TObjList& aSpeakers, const TObjList& aAccessoirs,
                      const TObjList& aDocuments, const pugi::xml_node& aRoot, TKPMemberValueMap& aMemberValues);
void Read_CardioSubs(TObjListOf<TKPProtoCardioSub>& aCardioSubs, const TObjList& aSpeakers, const TObjList& aDocuments,
                     const pugi::xml_node& aRoot);
