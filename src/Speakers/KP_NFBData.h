#pragma once

// The boundary-element result files of the database: one object per file
// with the data scaling it was placed with, and the owning list of them.

#include "KP_NFB_Obj.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"

#include <QString>

#include <memory>

/// One boundary-element result file.
class TKPNFBData : public TObject
{
public:
    /// aScaling: the document's scaling of the file; null gives the identity.
    TKPNFBData(const QString& aFilename, const TKPDataScaleRec* aScaling);
    ~TKPNFBData() override = default;

    /// Reads the file and places the mesh with the scaling.
    void Load();
    /// True when the scaling names a radiating side.
    bool Has_RadSide() const { return FScaling.RadSideType != brs_Symmetric; }
    /// -aTheta for data of the left side looked up for the right (aRadSide 1)
    /// or of the right side looked up for the left (aRadSide 0); else aTheta.
    double Calc_RadSide(int32_t aRadSide, double aTheta) const;

    QString FFilename;               ///< the full path
    std::unique_ptr<TNFBObj> FNFB;   ///< owned
    TKPDataScaleRec FScaling;
};

/// Every boundary-element file loaded for the database.
class TKPNFBDataList : public TObject
{
public:
    TKPNFBDataList() = default;
    ~TKPNFBDataList() override = default;
    void Clear() { FNFBs.Clear(); }

    /// Creates the file object (kept in the list whatever follows) and loads
    /// it; any error is raised again as "%s in %s" with its message and the
    /// full path.
    TKPNFBData* Add_NFB(const QString& aFilename, const TKPDataScaleRec* aScaling);

    int32_t Count() const { return FNFBs.Count(); }
    TKPNFBData* Get(int32_t aIndex) const { return FNFBs.Get<TKPNFBData>(aIndex); }

    TObjListOf<TKPNFBData> FNFBs;
};
