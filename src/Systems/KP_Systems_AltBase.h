#pragma once

// The stored alternatives of a system: earlier versions frozen when a new
// system took their place, newest first, at most five.

#include "KP_Utils.h"
#include "Platform/Object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TKPDataBase;
class TKPSystemBase;
class TKPSystemAlt;
class TWStreamer;

/// One line of the restore list: the legend and the alternative it stands for.
struct TKPSystemAltLine
{
    QString Legend;
    TKPSystemAlt* Alt = nullptr;
};

/// One frozen system: its kind, name, prototype and complete stream image.
class TKPSystemAlt : public TObject
{
public:
    /// Copies kind, name, prototype ID and name and writes the whole system
    /// into the image; nil (for reading) leaves everything empty.
    explicit TKPSystemAlt(TKPSystemBase* aSystem);
    ~TKPSystemAlt() override;

    void StreamWriter(TWStreamer& S);
    void StreamReader(TWStreamer& S);
    void AfterLoad() {}

    TKPSystemTypes Get_SystemType() const { return FSystemType; }
    const QString& Get_NameStr() const { return FNameStr; }
    const QString& Get_ProtoTypeIDStr() const { return FProtoTypeIDStr; }
    const QString& Get_ProtoTypeNameStr() const { return FProtoTypeNameStr; }
    /// The system's image as its own writer wrote it.
    TWStreamer& Get_Streamer() const { return *FStreamer; }
    /// "name  [prototype name]".
    QString Get_ListLegend() const;
    /// The stored system brought back: made by the system factory from the
    /// stored kind and prototype, the image read into it from its start,
    /// after-load done. Nil when the image cannot be read back (prototype
    /// gone, data damaged), with the reason in aReason when given; a product
    /// that is gone shows no box and gets no stand-in.
    std::unique_ptr<TKPSystemBase> Create_System(const TKPDataBase& aDataBase, QString* aReason = nullptr) const;

private:
    TKPSystemTypes FSystemType = kps_LynArray;
    QString FNameStr;
    QString FProtoTypeIDStr;
    QString FProtoTypeNameStr;
    std::unique_ptr<TWStreamer> FStreamer;
};

class TKPSystemsAltBase : public TObject
{
public:
    static constexpr int32_t MaxAlternatives = 5;

    int32_t Count() const { return static_cast<int32_t>(FList.size()); }
    bool HasAltSystem() const { return !FList.empty(); }
    TKPSystemAlt* Get_Item(int32_t aIndex) const;
    /// The newest alternative, nil when there is none.
    TKPSystemAlt* GetFirstSystemAlt() const { return FList.empty() ? nullptr : FList.front().get(); }
    /// Appends each alternative's legend, newest first, with the alternative.
    void SystemsAltToStrings(std::vector<TKPSystemAltLine>& aLines) const;
    void Clear() { FList.clear(); }
    /// Freezes the system as the newest alternative; the oldest beyond five are dropped.
    void Add_System(TKPSystemBase* aSystem);
    /// Replaces the own alternatives by copies of aSource's.
    void Assign(TKPSystemsAltBase& aSource);

    /// The alternatives block: the count, then each alternative, newest first.
    void StreamWriter(TWStreamer& S);
    /// Empties the list and reads the block; a block that fails to read
    /// leaves the list empty.
    void StreamReader(TWStreamer& S);
    void AfterLoad();

private:
    std::vector<std::unique_ptr<TKPSystemAlt>> FList;
};
