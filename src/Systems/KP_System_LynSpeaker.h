#pragma once

// One cabinet of a line array: which member of the array product it is, its
// place in the column, the rig angle at its joint to the previous cabinet,
// its device or coverage setting, cardioid arrangement, mute and editor
// selection. The array links it to its drawn cabinet after each set-up; the
// drawn cabinet holds the computed geometry and answers the pressure sum.

#include "HW_Utils.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TKPDrawGL_LynArray_Speaker;
class TKPEquipmentItem;
class TKPProtoLynArray;
class TKPProtoLynArrayItem;
class TKPProtoLynRig;
class TKPProtoSpeaker;
class TWStreamer;
struct TKPCoverageHorizRec;

class TKPSystemLynSpeaker : public TObject
{
public:
    /// With product and member item, a speaker with a table of horizontal
    /// coverages starts at its default entry instead of aXPRIndex.
    TKPSystemLynSpeaker(TKPProtoLynArray* aProtoLynArray, TKPProtoLynArrayItem* aPTI, int32_t aXPRIndex);

    /// The cabinet block (version 11).
    void StreamWriter(TWStreamer& S) const;
    /// Reads the block and links the cabinet to the member item of the
    /// product whose speaker has the stored ID; raises "Cannot link
    /// array-element to prototype (ID=%s)" when the product has none.
    void StreamReader(TWStreamer& S);

    /// The member item's speaker; nil without an item or for a rig member.
    TKPProtoSpeaker* Get_ProtoTypeSpeaker() const;
    TLynArraySpeakerTypes Get_ArraySpeakerType() const;
    TLynAllowedPosTypes AllowedPosType() const;
    bool AllowedToMove() const { return AllowedPosType() == hwal_Free; }

    /// The rig at the joint to the previous cabinet (the bumper rig for the
    /// first); nil when there is none.
    TKPProtoLynRig* Get_RigToPrev() const;
    bool Has_Rig() const { return Get_RigToPrev() != nullptr; }
    /// Empty without a rig.
    QString Get_AngleLabel() const;
    /// -1 without a rig.
    int32_t Get_AngleMode() const;
    /// The rig's angle for the index (limited to its table) and its offset;
    /// both 0 and false without a rig.
    bool Get_RigAngleValue(double& aAngle, double& aOffset) const;
    /// With a rig, the rig's step for the angle.
    void Set_RigAngleValue(double aAngle);
    void Set_RigAngleIndex(int32_t aValue) { FRigAngleIndex = aValue; }
    /// A row of the editor's angle list; a reversed rig counts from its end.
    void Set_RigAngleIndex_Dialog(int32_t aValue);
    int32_t Get_RigAngleIndex() const { return FRigAngleIndex; }

    bool Has_XPR() const;
    /// Stores it and hands it to the drawn cabinet.
    void Set_XPRIndex(int32_t aValue);
    int32_t Get_XPRIndex() const { return FXPRIndex; }
    /// The device angle of the setting (of setting 0 without a device).
    double Get_XPRAngle() const;
    bool Has_CoverageHorizArr() const;
    TKPCoverageHorizRec Get_CoverageHoriz(int32_t aIndex) const;
    QString Get_CoverageHorizStr(int32_t aIndex) const;
    void Get_CoverageHorizStrs(QStringList* aStrs) const;
    bool HasActivePassive() const;

    /// The speaker offers individual cardioid and the member item allows it.
    bool Has_IndividualCardio() const;
    /// Only with Has_IndividualCardio: stores it and hands it to the drawn cabinet.
    void Set_IndividualCardioType(TKPIndividualCardioTypes aValue);
    TKPIndividualCardioTypes Get_IndividualCardioType() const { return FIndividualCardioType; }
    /// Refused (EKTAbort) while a map calculation reads the systems, as are
    /// the device and cardioid settings, which reach the drawn cabinet at once.
    void Set_IsItemMute(bool aValue);
    bool Get_IsItemMute() const { return FIsItemMute; }

    /// Links the drawn cabinet and copies the selection to it.
    void Set_DrawElement(TKPDrawGL_LynArray_Speaker* aDrawElement);
    void Clear_DrawSpeaker() { FDrawSpeaker = nullptr; }
    TKPDrawGL_LynArray_Speaker* Get_DrawSpeaker() const { return FDrawSpeaker; }
    void Set_SpeakerSelection();
    void Clear_SpeakerSelection();
    bool Get_SpeakerSelected() const { return FSpeakerSelected; }
    /// The venue distance between this beam's hit and the previous one's; -1
    /// unless both hit (or before the first set-up).
    double Get_RadBeamVenue_Distance() const;
    /// One line with the speaker's name, quantity 1, and its device setting.
    void Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const;

    TKPProtoLynArray* Get_ProtoLynArray() const { return FProtoLynArray; }
    TKPProtoLynArrayItem* Get_ProtoTypeItem() const { return FProtoTypeItem; }

    TKPSystemLynSpeaker* FPrev = nullptr;   ///< the cabinet before it; nil for the first
    TKPSystemLynSpeaker* FNext = nullptr;   ///< the cabinet after it; nil for the last

private:
    TKPProtoLynArray* FProtoLynArray = nullptr;
    TKPDrawGL_LynArray_Speaker* FDrawSpeaker = nullptr;   ///< not owned
    TKPProtoLynArrayItem* FProtoTypeItem = nullptr;
    bool FSpeakerSelected = false;
    int32_t FXPRIndex = 0;
    TKPIndividualCardioTypes FIndividualCardioType = inc_FR;
    int32_t FRigAngleIndex = 0;
    bool FIsItemMute = false;
};
