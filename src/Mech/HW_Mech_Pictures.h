#pragma once

// The configuration pictures of the mechanics pages: which picture of the
// picture folder shows the rigging configuration of a classic system (from
// its settings, its cabinet counts and its side) or of a QRT cluster (from
// its configuration number), and the loaders that bring it into the picture
// control without reloading the picture already shown.
//
// The picture files sit in one folder per family below the picture folder
// (TKPDataBase::Get_FilePath_MechPics). The drawings of the R, E and U
// families are PNG files laid out in a fixed portrait box; the others are
// JPEG files shown at their own size.

#include "HW_Mech_Utils.h"
#include "KP_Utils.h"

#include <QImage>
#include <QString>

#include <cstdint>

/// What the picture control of a mechanics page shows and how it lays it out.
struct THWMechPictureCtrl
{
    QImage Picture;            ///< null: no picture
    QString FileName;          ///< the file shown; empty without a picture
    int64_t Tag = 0;           ///< the QRT loader's code of the picture shown
    bool AutoSize = true;      ///< the control takes the picture's size
    bool Center = false;       ///< the picture is centred in the control
    bool Stretch = false;      ///< the picture is stretched to the control
    int32_t Width = 0;         ///< the control's size when it does not take the picture's
    int32_t Height = 0;
};

/// The size of the box in which the drawings of the R, E and U families are shown.
inline constexpr int32_t MechPictureBoxWidth = 220;
inline constexpr int32_t MechPictureBoxHeight = 430;

/// The code of a classic configuration's picture: a family part from the
/// configuration settings, plus m1 x 1e5 + m2 x 1e6 + s1 x 1e7 + s2 x 1e8 for
/// the cabinet counts (two main kinds, two sub kinds) and, for the K
/// families, the side x 1e12. 64 bits wide, so that no count overflows it.
/// -1 for a system without a classic rigging family.
int64_t ClassicMechPictureCode(const TLynClassicMechRec& aRec, int32_t m1, int32_t m2, int32_t s1, int32_t s2,
                               TKPUserRadDirTypes aSide);
/// The picture file of a classic configuration below the picture folder, with
/// "/" separators ("LynR12/LYNR12_NJ18_two motors.jpg"); empty when the
/// configuration has no picture.
QString ClassicMechPictureFile(const TLynClassicMechRec& aRec, int32_t m1, int32_t m2, int32_t s1, int32_t s2,
                               TKPUserRadDirTypes aSide);
/// Shows the picture of the configuration unless it is shown already (its
/// code equals the record's LastPicLoaded). A configuration without picture,
/// a missing file or one that does not load empties the control and forgets
/// the code, so that the next call tries again; nothing is reported.
void LoadClassicMechPicture(int32_t m1, int32_t m2, int32_t s1, int32_t s2, TLynClassicMechRec& aRec,
                            TKPUserRadDirTypes aSide, THWMechPictureCtrl& aCtrl, const QString& aPictureFolder);
/// Empties the control and forgets the code (the page shows no mechanics).
void ClearMechPicture(TLynClassicMechRec& aRec, THWMechPictureCtrl& aCtrl);

/// The picture file of a QRT configuration number below the picture folder
/// ("QRT/Mode 23b.jpg", "QRT_R118/Mode 18a.jpg", "QRT_K28/Mode 13_K28.jpg")
/// and the control tag it stands for; empty for a configuration without
/// picture (a number below 0).
QString QRTModePictureFile(int32_t aConfig, int32_t aNumArrays, bool aDownOnly, bool aSubOnly, int64_t& aTag);
/// Shows the picture of the cluster's configuration. A cluster of K28 cabinets
/// only reloads on every call; the others stop when the control's tag shows
/// the configuration already. A missing file leaves the picture shown, a file
/// that does not load empties it, and a configuration without picture empties
/// the control and resets its tag to -1.
void LoadQRTModePicture(const TLynQRTMechRec& aRec, int32_t aNumArrays, bool aDownOnly, bool aSubOnly,
                        THWMechPictureCtrl& aCtrl, const QString& aPictureFolder);
