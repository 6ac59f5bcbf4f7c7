#pragma once

// The companion's room scene: the draw elements of the room (its walls, the
// stage opening and the audience area) and of each group of proposed
// speakers, their pick names and selection, and the build of the whole scene
// from a computed layout. Geometry only; the OpenGL drawing is in RoomcastGL.

#include "Roomcast_Utils.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Roomcast {

/// The next pick name: a counter from 0, incremented before use, modulo 1,000,000.
uint32_t NextRoomcastPickName();

struct TRoomcastColor
{
    double r = 0, g = 0, b = 0, a = 1;
};

class TRoomcastDrawElement
{
public:
    explicit TRoomcastDrawElement(TRoomcastElementTypes aType);
    virtual ~TRoomcastDrawElement() = default;
    TRoomcastDrawElement(const TRoomcastDrawElement&) = delete;
    TRoomcastDrawElement& operator=(const TRoomcastDrawElement&) = delete;

    TRoomcastElementTypes Get_ElementType() const { return FElementType; }
    uint32_t Get_Pickname() const { return FPickname; }
    bool Get_IsSelected() const { return FIsSelected || FDoSelect == 1; }
    void Set_IsSelected(bool aValue);
    bool Get_IsVisible() const { return FIsVisible; }
    void Set_IsVisible(bool aValue) { FIsVisible = aValue; }
    const TRoomcastPosRec& Get_Position() const { return FPos; }
    QString Get_LabelStr() const { return {}; }
    int32_t Get_DoSelect() const { return FDoSelect; }

    /// When aName is the element's: marks it for deselection when it reads
    /// selected, else for selection; returns whether it matched.
    virtual bool Set_SelectedOnPickname(uint32_t aName, bool aSubElement);
    virtual bool HasSelectedPickname(uint32_t aName) const { return aName == FPickname; }
    virtual double Get_MaxDistance() const { return 0; }
    virtual double Get_MaxDistance_Horiz() const { return 0; }
    virtual double Get_MaxDistance_Vert() const { return 0; }
    virtual T3Vector Get_CenterPoint() const { return {}; }
    virtual void Position_Shift(const T3Vector& /*aShift*/) {}

private:
    TRoomcastElementTypes FElementType;
    uint32_t FPickname;
    bool FIsSelected = false;
    int32_t FDoSelect = 0;
    TRoomcastPosRec FPos;
    bool FIsVisible = true;
};

/// The room: floor, ceiling, four walls, stage opening and audience area,
/// each wound with its front face into the room.
class TRoomcastDrawRoom : public TRoomcastDrawElement
{
public:
    TRoomcastDrawRoom();
    /// Builds the eight quadrangles of the metric room.
    void Set_VenueDim(const TRoomcastVenueDimRec& aVenueSI);
    const TQuadVector& Get_Quads() const { return FQuads; }
    const std::array<TRoomcastColor, 8>& Get_Colors() const { return FColors; }
    const TRoomcastVenueDimRec& Get_VenueDim() const { return FVenueDim; }

    double Get_MaxDistance() const override;
    double Get_MaxDistance_Horiz() const override;
    double Get_MaxDistance_Vert() const override;
    T3Vector Get_CenterPoint() const override;
    void Position_Shift(const T3Vector& aShift) override;

private:
    TQuadVector FQuads;
    std::array<TRoomcastColor, 8> FColors;
    TRoomcastVenueDimRec FVenueDim;
};

/// One group of speakers of one kind (and wall).
class TRoomcastDrawSpeaker : public TRoomcastDrawElement
{
public:
    explicit TRoomcastDrawSpeaker(TRoomcastSpeakerTypes aKind, TRoomcastSideTypes aSide = sit_Left);

    TRoomcastSpeakerTypes Get_SpeakerType() const { return FSpeakerType; }
    TRoomcastSideTypes Get_Side() const { return FSide; }
    int32_t Get_PositionsCount() const { return static_cast<int32_t>(FPositions.size()); }
    const TRoomcastPosArr& Get_Positions() const { return FPositions; }
    /// The model code named for the kind: "H10" for FOH, "KD24" for the others.
    QString Get_SpeakerPrototypeStr() const;

    void Set_Speaker_Point(const T3Vector& P, double aHorizAngle, double aVertAngle);
    /// n positions evenly from P1 to P2 (n of 2 or more; 0 leaves none).
    void Set_Speaker_Edge(const T3Vector& P1, const T3Vector& P2, double aHorizAngle, double aVertAngle, int32_t n);
    /// n1 rows along P1 .. P2 (and P4 .. P3), n2 positions across each; j-major.
    void Set_Speaker_Quad(const TQuadRec& Q, double aHorizAngle, double aVertAngle, int32_t n1, int32_t n2);

    double Get_MaxDistance() const override;
    double Get_MaxDistance_Horiz() const override;
    double Get_MaxDistance_Vert() const override;
    T3Vector Get_CenterPoint() const override;
    void Position_Shift(const T3Vector& aShift) override;

private:
    TRoomcastSpeakerTypes FSpeakerType;
    TRoomcastSideTypes FSide;
    TRoomcastPosArr FPositions;
};

/// The cabinet box of one position: six faces (front face first) of a box
/// 0.2 wide, 0.32 high and 0.16 deep (twice that for FOH), its back face
/// centred on the position, turned by the position's angles.
std::array<TQuadRec, 6> Build_SpeakerBox(const TRoomcastPosRec& aPos, TRoomcastSpeakerTypes aKind);

/// Body and front-face colours of a speaker kind.
TRoomcastColor RoomcastBodyColor(TRoomcastSpeakerTypes aKind);
TRoomcastColor RoomcastFrontColor(TRoomcastSpeakerTypes aKind);

using TRoomcastDrawElements = std::vector<std::unique_ptr<TRoomcastDrawElement>>;

/// The scene of a calculated design: the room, FOH, the four walls of L1,
/// the top grid and, when the design has the upper layer (HasTop), L2
/// (without its front wall when NoFronts), shifted by -Length/2 in x, with
/// the visibility of Apply_ShowFlags.
TRoomcastDrawElements Build_DrawElements(const TRoomcastDesign& aDesign);
/// Each speaker element's IsVisible from its kind's flag; with NoFronts of
/// L1 every element on the front wall is hidden as well.
void Apply_ShowFlags(const TRoomcastDesign& aDesign, TRoomcastDrawElements& aElements);

} // namespace Roomcast
