// The default projects the program opens on, read as the document reads a
// project file: the flown arrays cast their coverage onto the floor and the
// balcony, in metres and in feet.

#include "AppTestUtils.h"
#include "GlobalGuard.h"

#include "HW_Rad.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_System_Base.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItemQuad.h"
#include "WI_ProjectEnvelope.h"
#include "W_Math2.h"

#include <vector>

namespace {

/// The document of a shipped default project with the systems' projections made.
std::unique_ptr<TKPMain> OpenDefaultProject(const char* aName)
{
    auto doc = NewTestDocument();
    auto S = TWStreamer::Create_OpenFile(QStringLiteral(SP_SOURCE_DIR "/data/") + QLatin1String(aName), false);
    const QString prg = QStringLiteral("Orva Lynsoft 000 2.000");
    // the document's section opens the main window's; the window's fields after it are not needed
    ReadProjectEnvelope(*S, prg, prg, [&doc](TWStreamer& R, const TFileVersionRec&) {
        R.ReadBegin(22);
        doc->StreamReader(R);
        R.ReadEnd();
    });
    doc->AfterLoadProject();
    doc->CalcCoverage_All();
    return doc;
}

TKPVenueItemBase* PlaneNamed(TKPMain& aDoc, const char* aName)
{
    const auto& planes = aDoc.Get_Venue().Get_VenueItems();
    for (int32_t i = 0; i < planes.Count(); ++i)
        if (planes.Get(i)->Get_NameStr() == QLatin1String(aName)) return planes.Get(i);
    return nullptr;
}

/// Whether a patch of the array on the plane holds the point.
bool Covered(const TKPVenueItemBase& aPlane, const TKPDrawElement* aArray, const T3Vector& aPoint)
{
    std::vector<TLynVenueCoverage*> patches;
    aPlane.Coverages_Get(aArray, patches);
    for (const TLynVenueCoverage* c : patches)
        if (c->PointInsidePatch(aPoint)) return true;
    return false;
}

/// Where the cabinet's axis meets the plane of the floor's listeners.
T3Vector AxisOnPlane(const TKPDrawSpeakerBase& aCabinet, const TTriRec& aPlane)
{
    const T3Vector S = aCabinet.Get_RadPointBase(), D = aCabinet.Get_RadPointDir();
    const double t = (aPlane.P1.z - S.z) / D.z;
    return AddScaled3Vector(S, t, D);
}

} // namespace

TEST(KP_DefaultProjects, TheFlownArraysCoverTheFloorAndTheBalcony)
{
    TGlobalGuard<TKPUnitTypes> unitGuard{UnitType};
    for (const char* file : {"Default.orva3", "DefaultImp.orva3"}) {
        SCOPED_TRACE(file);
        auto doc = OpenDefaultProject(file);
        TKPVenueItemBase* floor = PlaneNamed(*doc, "Floor");
        TKPVenueItemBase* balcony = PlaneNamed(*doc, "Balcony");
        ASSERT_TRUE(floor && balcony);
        ASSERT_GT(floor->Get_NumTris(), 0);
        const TTriRec ears = floor->Get_VITri(0).Get_TriAudience();
        int arrays = 0;
        for (int32_t i = 0; i < doc->Get_NumSystems(); ++i) {
            TKPSystemBase* sys = doc->Get_System(i);
            auto* array = dynamic_cast<TKPDrawGL_ArrayBase*>(sys->Get_MainDrawElement());
            if (!array || array->Get_NumDrawSpeakers() < 2 || !sys->Get_ShowCoverage()) continue;
            SCOPED_TRACE(sys->Get_NameStr().toStdString());
            ++arrays;
            std::vector<TLynVenueCoverage*> patches;
            floor->Coverages_Get(array, patches);
            int valid = 0;
            for (const TLynVenueCoverage* c : patches) valid += c->ValidPatch();
            EXPECT_GT(valid, 0) << "the floor gets a patch";
            patches.clear();
            balcony->Coverages_Get(array, patches);
            valid = 0;
            for (const TLynVenueCoverage* c : patches) valid += c->ValidPatch();
            EXPECT_GT(valid, 0) << "the balcony gets a patch";

            // the listeners where the lower cabinets aim are covered, those
            // nearer the stage than the bottom cabinet's aim are not
            const int32_t n = array->Get_NumDrawSpeakers();
            const T3Vector bottom = AxisOnPlane(*array->Get_DrawSpeaker(n - 1), ears);
            const T3Vector lower = AxisOnPlane(*array->Get_DrawSpeaker(n - 2), ears);
            const T3Vector between = Scale3Vector(Add3Vector(bottom, lower), 0.5);
            EXPECT_TRUE(Covered(*floor, array, between)) << between.x << ", " << between.y;
            const T3Vector S = array->Get_DrawSpeaker(n - 1)->Get_RadPointBase();
            const T3Vector nearer = AddScaled3Vector(S, 0.5, Sub3Vector(bottom, S));
            EXPECT_FALSE(Covered(*floor, array, {nearer.x, nearer.y, ears.P1.z})) << nearer.x << ", " << nearer.y;
        }
        EXPECT_EQ(arrays, 2);
    }
}

// A plane whose back is wider than its front opens in the editor as the
// trapezoid it is, so that an Apply (a rename, say) keeps its back width.
TEST(KP_DefaultProjects, TheirTrapezoidsAreMarkedAsTrapezoids)
{
    TGlobalGuard<TKPUnitTypes> unitGuard{UnitType};
    for (const char* file : {"Default.orva3", "DefaultImp.orva3"}) {
        SCOPED_TRACE(file);
        auto doc = OpenDefaultProject(file);
        int trapezoids = 0;
        const auto& planes = doc->Get_Venue().Get_VenueItems();
        for (int32_t i = 0; i < planes.Count(); ++i) {
            const auto* quad = dynamic_cast<const TKPVenueItemQuad*>(planes.Get(i));
            if (!quad) continue;
            SCOPED_TRACE(quad->Get_NameStr().toStdString());
            const TKPVenueQuadParamsRec& p = quad->Get_QuadParams();
            EXPECT_EQ(p.IsAnIso, p.W1 != p.W2) << p.W1 << " / " << p.W2;
            trapezoids += p.IsAnIso;
        }
        EXPECT_EQ(trapezoids, 2) << "the floor and the balcony widen towards the back";
    }
}
