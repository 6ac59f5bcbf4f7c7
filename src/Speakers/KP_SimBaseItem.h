#pragma once

// The base of every item a project places in the venue: loudspeaker systems,
// venue planes, the planes of older project versions and venue groups. It
// holds what all of them share (identifier, kind, name, info, colour,
// selection and hidden flags, draw element, the editor window's settings
// stream) and answers neutrally for everything only some kinds have.
//
// Also: the position snapshot of undo records and move dialogs, one line of
// the equipment list, and the helpers over lists of items.

#include "KP_Common.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TKPDrawElement;
class TList;
class TWStreamer;

/// What an item needs of its draw element: the drawing library, which lies
/// above this one, makes the element (TKPDrawElement derives from this), the
/// item owns and frees it, empties it when its set-up changes and asks it for
/// its main element. So the item names its element without depending on the
/// drawing library.
class TKPHostedDrawElement : public TObject
{
public:
    /// Empties what the element derived from its host's last set-up.
    virtual void Clear() = 0;
    /// The element that stands for the whole item.
    virtual TKPDrawElement* Get_MainDrawElement() = 0;
};

class TKPSimBaseItem : public TObject
{
public:
    /// No colour, a new identifier, the given kind, an empty editor stream.
    explicit TKPSimBaseItem(TKPItemTypes aItemType);
    /// Frees the draw element and the editor stream.
    ~TKPSimBaseItem() override;

    // ------------------------------------------------------------ virtual operations
    virtual void Set_IsSelected(bool aIsSelected);
    virtual void Set_Color(uint32_t aColor);
    virtual void Set_DataScale(const TKPDataScaleRec& aScale);
    /// The identity data scale here.
    virtual TKPDataScaleRec Get_DataScale() const;
    virtual void Set_IsHidden(bool aValue);
    virtual bool Get_IsHidden() const;
    virtual void Set_IsSystemMute(bool aValue);
    virtual bool Get_IsSystemMute() const;
    virtual void Set_DelaySpecType(TKPDelaySpecTypes aValue);
    virtual TKPDelaySpecTypes Get_DelaySpecType() const;
    /// All zero here.
    virtual TKPPosRec Get_Position() const;
    virtual void Set_Position(const TKPPosRec& aValue);
    /// The position an undo record keeps; Get_Position here.
    virtual TKPPosRec Get_Position_Undo() const;
    /// Restores an undo position; Set_Position here.
    virtual void Set_Position_Undo(const TKPPosRec& aValue);
    virtual void Set_Electronics(const TKPElectronicsRec& aValue);
    /// The reset electronics record here.
    virtual TKPElectronicsRec Get_Electronics() const;
    virtual bool Get_HasCoverage() const;
    virtual bool Get_ShowCoverage() const;
    virtual TKPVenueItemTypes Get_VenueItemType() const;
    /// Takes ID, kind, name, info, selection, data scale and editor settings of
    /// an item of an older project version; anything but an item is ignored.
    virtual void Assign_Old(TObject* aVIO);
    /// The base block (version 3); aIncludeContours is for the kinds.
    virtual void StreamWriter(TWStreamer& S, bool aIncludeContours);
    /// Reads the base block; the stored identifier raises the program's
    /// identifier counter, so that new items never take it.
    virtual void StreamReader(TWStreamer& S);
    /// Setup(true) once the whole project is read.
    virtual void AfterLoadProject();
    /// Clears the draw element.
    virtual void Setup(bool aIsLoading);
    /// Passes Get_Position to Set_Position.
    virtual void UpdatePos();
    virtual void Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits);
    /// The name here.
    virtual QString Get_LabelStr() const;
    virtual QString Get_LabelDetailsStr() const;
    virtual QString Get_DrawGLAnnotation() const;
    virtual void Set_AxialRotation(double aRotCabinet, int32_t aCoverageIndex);
    virtual void Get_AxialRotation(double& aRotCabinet, double& aRotHorn, bool& aOnlyCab, bool& aOnlyHorn) const;
    virtual TKPAsymHornSet Get_AsymHornSet() const;
    virtual bool IsStacked() const;
    virtual bool IsFlown() const;
    virtual void DXF_Polygon(QStringList& aSL);
    virtual void Calc_Beamwidth(TZahlVector& aBeamwidthAngles);

    // ------------------------------------------------------------ operations
    /// The next identifier of the program.
    void Set_NewID();
    /// This item becomes a copy of aSource (of the same kind) through its
    /// stream block; with aSaveID it keeps its own identifier.
    void AssignItem(TKPSimBaseItem& aSource, bool aSaveID);
    bool IsSpeaker() const { return FItemType == it_System; }
    bool IsVenueItem() const { return FItemType == it_Venue; }
    /// The cabinet's axial rotation is 180 degrees within less than one degree.
    bool IsMountedUpsideDown() const;
    /// The draw element's main element; nil without a draw element.
    TKPDrawElement* Get_MainDrawElement() const;
    /// The name with every run of blanks and control characters as one blank, trimmed.
    QString Get_DXFLayernameStr() const;

    // ------------------------------------------------------------ properties
    int64_t Get_ID() const { return FID; }
    TKPItemTypes Get_ItemType() const { return FItemType; }
    TKPDrawElement* Get_DrawElement() const { return FDrawElement; }
    /// The settings an editing window keeps with the item; made on first use
    /// (most items of an imported model never have any).
    TWStreamer& Get_DialogStreamer() const;
    const QString& Get_NameStr() const { return FNameStr; }
    void Set_NameStr(const QString& aValue) { FNameStr = aValue; }
    const QString& Get_InfoStr() const { return FInfoStr; }
    void Set_InfoStr(const QString& aValue) { FInfoStr = aValue; }
    uint32_t Get_Color() const { return FColor; }
    bool Get_IsSelected() const { return FIsSelected; }
    int32_t Get_Tag() const { return FTag; }
    void Set_Tag(int32_t aValue) { FTag = aValue; }

protected:
    /// The kinds hand their draw element over (E is TKPDrawElement or a type
    /// derived from it); the item owns it.
    template <class E>
    void Set_DrawElement(std::unique_ptr<E> aElement)
    {
        TKPDrawElement* element = aElement.get();
        Take_DrawElement(std::move(aElement), element);
    }

    int64_t FID = 0;
    TKPItemTypes FItemType = it_System;
    QString FNameStr;
    QString FInfoStr;
    uint32_t FColor = clNone;
    TKPDrawElement* FDrawElement = nullptr; ///< the element that FDrawElementOwner holds
    /// Empties the editing window's settings.
    void Clear_DialogStreamer();
    mutable std::unique_ptr<TWStreamer> FDialogStreamer;
    bool FIsSelected = false;
    bool FIsHidden = false;
    int32_t FTag = 0;

private:
    void Take_DrawElement(std::unique_ptr<TKPHostedDrawElement> aOwner, TKPDrawElement* aElement);

    std::unique_ptr<TKPHostedDrawElement> FDrawElementOwner;
};

/// A snapshot of one item's position for undo records and move dialogs.
class TKPItemCoord : public TObject
{
public:
    /// The item's kind, its undo position and its ID; all zero for nil.
    TKPItemCoord(const TKPSimBaseItem* aSimBaseItem, bool aHasChanged);

    TKPItemTypes FItemType = it_System;
    TKPPosRec FPos;
    int64_t FID = 0;
    bool FHasChanged = false;
};

/// One line of the equipment list.
class TKPEquipmentItem : public TObject
{
public:
    TKPEquipmentItem(const QString& aPrototypeStr, int32_t aQty);
    /// A new line with the same caption, quantity and parameter text.
    std::unique_ptr<TKPEquipmentItem> CreateCopy() const;
    /// "caption (parameter)", or the caption alone without a parameter text.
    QString Get_CaptionStr() const;

    QString FPrototypeStr;
    QString FParamStr;
    int32_t FQty = 0;
};

// ---------------------------------------------------------------- lists of items
// The lists hold TKPSimBaseItem objects.

/// Gives every item whose identifier an earlier item of the list holds a new
/// one; the first of equal identifiers keeps it. The order stays.
void EnsureUniqueIDs(TList& aList);
/// Sorts by Tag, ascending (not stable); nothing for fewer than two items.
void SortItemsOnTag(TList& aList);
/// Sorts by identifier, ascending (not stable); nothing for fewer than two items.
void SortItemsOnID(TList& aList);
/// The mean of the items' positions; the zero vector for an empty list.
T3Vector MeanPosition(const TList& aList);
