// The quadrangle, wall and sphere editors driven as a user drives them: the
// values written into the plane, the origin's "Update xyz", the audience
// types a kind offers and the Close button of a new plane.
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemSphere.h"
#include "KP_VenueItemWall.h"
#include "KP_ColorEdit.h"
#include "KP_VenuePlane_Params_Form.h"

#include "Screenshot.h"
#include "GlobalGuard.h"
#include "TestApp.h"
#include "WI_CtrlsWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

// The plain mean of the four corners, summed a quarter at a time. It weighs corners and not area,
// so for a trapezoid it differs from the centroid of the surface.
T3Vector Centre(const TQuadRec& q)
{
    T3Vector c;
    for (int i = 0; i < 4; ++i) c = {c.x + q[i].x / 4, c.y + q[i].y / 4, c.z + q[i].z / 4};
    return c;
}

// Reads the edit through its own parser, so text the control would refuse fails the test here and
// shows up in the log. After such a failure the number returned means nothing.
double Num(TKTNEdit* e)
{
    double v = 0;
    EXPECT_TRUE(e->GetNumber(v, true)) << e->text().toStdString();
    return v;
}

} // namespace

TEST(VenuePlaneParamsForm, QuadrangleWritesItsParametersAndFindsItsOrigins)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    TKPVenueQuadParamsRec p;
    // A trapezoid, 10 wide in front and 14 at the back. IsAnIso is what lets the two widths
    // differ, and the test later switches it off.
    p.W1 = 10, p.W2 = 14, p.D = 20, p.dH = 2, p.Rot = 30, p.IsAnIso = true;
    p.Pos = {1, 2, 0.5};
    TKPVenueItemQuad quad(p, kpa_Seated, 0, QStringLiteral("Stalls"));
    quad.Setup(false);
    TForm_VenuePlane_Quad form(nullptr);
    // The second argument marks the plane as new, which gives the Esc caption and keeps Get_IsNew
    // true until something is applied. The list of planes contains the edited one too.
    form.Set_Param(quad, true, {&quad});
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), "Venue-Plane as Quadrangle");
    EXPECT_EQ(form.Button("Button_Close")->text(), "Esc");
    EXPECT_EQ(form.Combo_Audience()->count(), 5);
    EXPECT_EQ(form.Combo_Anchor()->itemText(0), "Vertex P1 ");
    EXPECT_TRUE(form.NEd_W2()->isEnabled());
    EXPECT_FALSE(form.Button("Button_UpdateXYZ")->isEnabled());
    EXPECT_FALSE(form.ColorEdit()->isVisible()) << "an audience plane has no solid colour";
    Screenshot(&form, QStringLiteral("venue_quadrangle"));

    // the origin moved to the point of gravity: X, Y, Z of the stored plane's centre
    form.Combo_Anchor()->setCurrentIndex(vat_PG);
    // Setting the index from code does not emit activated, which Qt sends only for a choice by the
    // user, so the test sends it itself.
    Q_EMIT form.Combo_Anchor()->activated(vat_PG);
    ASSERT_TRUE(form.Button("Button_UpdateXYZ")->isEnabled());
    form.Button("Button_UpdateXYZ")->click();
    // Nothing has been applied yet, so these are still the corners of the plane as it was built,
    // and the edits must show their mean.
    const T3Vector c = Centre(quad.Get_Quad());
    EXPECT_NEAR(Num(form.NEd_Pos(0)), c.x, 1e-3);
    EXPECT_NEAR(Num(form.NEd_Pos(1)), c.y, 1e-3);
    EXPECT_NEAR(Num(form.NEd_Pos(2)), c.z, 1e-3);

    // not trapezoidal: the back width is the front width
    form.Check_IsAnIso()->click();
    EXPECT_FALSE(form.NEd_W2()->isEnabled());
    form.NEd_W1()->setText(QStringLiteral("12"));
    form.Button("Button_Apply")->click();
    EXPECT_FALSE(form.Get_IsNew());
    EXPECT_EQ(form.Button("Button_Close")->text(), "Close");
    // The test has no command object, so it makes the call that moves the values from the edits
    // into the plane. Reading the parameters before this would not test the transfer.
    form.Get_Param();   // as the command object answers Apply
    const TKPVenueQuadParamsRec got = quad.Get_QuadParams();
    EXPECT_FALSE(got.IsAnIso);
    EXPECT_DOUBLE_EQ(got.W1, 12);
    // Had the disabled edit still been used, this would be the 14 the plane was built with.
    EXPECT_DOUBLE_EQ(got.W2, 12);
    EXPECT_EQ(got.Pos_AnchorType, vat_PG);
    EXPECT_NEAR(Centre(quad.Get_Quad()).x, Centre(TQuadRec{}).x + Num(form.NEd_Pos(0)), 0.5)
        << "the plane stays about where it was";

    // a length out of range applies nothing and says why
    form.NEd_D()->setText(QStringLiteral("0"));
    form.Button("Button_OK")->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Label_Error()->text().isEmpty());
}

TEST(VenuePlaneParamsForm, WallAndSphere)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    // The editor adds to this global list, so the guard gives the test a known start of its own.
    TGlobalGuard<QString> colours(CustomColors, QStringLiteral("FF0000,00FF00"));
    TKPVenueItemWall wall({0, 0, 0}, kpa_Seated, 0, QStringLiteral("Back wall"));
    // Takes the current record and changes only some fields, so the rest keep the values the wall
    // was built with.
    TKPVenueWallParamsRec w = wall.Get_WallParams();
    w.W = 8, w.H = 4, w.Rot = 0, w.Pos = {0, 10, 0}, w.Pos_AnchorType = vawt_Center;
    wall.Set_WallParams(w);
    wall.Setup(false);
    TForm_VenuePlane_Wall form(nullptr);
    form.Set_Param(wall, false, {&wall});
    EXPECT_EQ(form.windowTitle(), "Venue Wall");
    // The wall was built as kpa_Seated, which is not among its three types. The combo then shows
    // its first entry, and Get_Param later writes that entry into the plane.
    ASSERT_EQ(form.Combo_Audience()->count(), 3);
    EXPECT_EQ(form.Combo_Audience()->currentText(), "No audience (good for picture)")
        << "a type the wall does not offer shows the first it does";
    EXPECT_EQ(form.Button("Button_New"), nullptr);
    form.show();
    QApplication::processEvents();
    Screenshot(&form, QStringLiteral("venue_wall"));
    form.Combo_Anchor()->setCurrentIndex(vawt_Left);
    Q_EMIT form.Combo_Anchor()->activated(vawt_Left);
    form.Button("Button_UpdateXYZ")->click();
    // With a width of 8 and the anchor at the centre, the left corner lies 4 metres away along the
    // wall. Its height stays at 0, so the anchor sits on the base line and not at half height.
    const T3Vector left = WallAnchorPoint(wall.Get_Quad(), vawt_Left);
    EXPECT_NEAR(Num(form.NEd_Pos(0)), left.x, 1e-3);
    EXPECT_NEAR(Num(form.NEd_Pos(2)), 0, 1e-3) << "a base corner";
    // without audience the wall shows its colour and opacity
    ASSERT_TRUE(form.ColorEdit()->isVisible());
    EXPECT_FALSE(form.ColorEdit()->HasColor()) << "no solid colour yet";
    // The colour holds red in its lowest byte: 0x336699 is red 99, green 66, blue 33. The custom
    // list is written red first, hence 996633 below.
    form.ColorEdit()->Set_Color(true, 0x00336699);
    form.Edit_Alpha()->setText(QStringLiteral("40"));
    form.Get_Param();
    EXPECT_TRUE(wall.Get_VenuePicCtrl().HasSolidColor);
    EXPECT_EQ(wall.Get_SolidColor(), 0x00336699u);
    EXPECT_DOUBLE_EQ(wall.Get_VenuePicCtrl().Alpha, 0.4);
    EXPECT_TRUE(CustomColors.contains(QStringLiteral("996633"))) << "kept among the custom colours";
    EXPECT_EQ(wall.Get_AudienceType(), kpa_NoAudience);
    EXPECT_EQ(wall.Get_WallParams().Pos_AnchorType, vawt_Left);

    TKPVenueItemSphere sphere({0, 0, 5}, kpa_Surface, 0, QStringLiteral("Dome"));
    TForm_VenuePlane_Sphere sform(nullptr);
    sform.Set_Param(sphere, false, {&sphere});
    EXPECT_EQ(sform.windowTitle(), "Venue Sphere");
    EXPECT_NE(sform.Button("Button_New"), nullptr);
    // This form is not shown, so isVisible would be false for its children anyway. Only isHidden
    // can tell a button that was hidden on purpose.
    EXPECT_TRUE(sform.Button("Button_Help")->isHidden());
    EXPECT_EQ(sform.Combo_Audience()->currentText(), "Surface (SPL)");
    sform.NEd_R()->setText(QStringLiteral("3.5"));
    sform.Get_Param();
    EXPECT_DOUBLE_EQ(sphere.Get_SphereParams().R, 3.5);
}

TEST(VenuePlaneParamsForm, OutOfRangeAndDegenerateEntriesAreRefusedWithTheirMessage)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    TKPVenueQuadParamsRec p;
    p.W1 = 10, p.W2 = 10, p.D = 20, p.Pos = {1, 2, 0};
    TKPVenueItemQuad quad(p, kpa_Seated, 0, QStringLiteral("Stalls"));
    quad.Setup(false);
    TKPVenueItemWall wall({0, 0, 0}, kpa_NoAudience, 0, QStringLiteral("Back wall"));
    TKPVenueItemSphere sphere({0, 0, 5}, kpa_Surface, 0, QStringLiteral("Dome"));
    // One refused entry: the plane decides which editor is opened, Edit is the object name of the
    // field and Typed goes into it as text.
    struct TCase
    {
        const char* Name;
        TKPVenueItemBase* Plane;
        const char* Edit;
        const char* Typed;
        const char* Message;   ///< a part of what the editor shows
    };
    // The cases sit on both sides of the limits: 0.0005 is below the smallest length of 1e-3, and
    // 0.1 and 100 lie outside the 0.5 to 90 of the facets. An empty height is reported like a
    // zero, while an empty radius is reported as missing.
    const TCase cases[] = {
        {"a quadrangle of no width", &quad, "NEd_W1", "0", "1e-3"},
        {"a quadrangle narrower than the tolerance", &quad, "NEd_W1", "0.0005", "1e-3"},
        {"a quadrangle longer than the range", &quad, "NEd_D", "1e20", "out of range"},
        {"a slope that is not a number", &quad, "NEd_dH", "1..2", "Formatting error"},
        {"a wall of no height, left empty", &wall, "NEd_H", "", "1e-3"},
        {"a wall of no width", &wall, "NEd_W", "0", "1e-3"},
        {"a sphere of no radius", &sphere, "NEd_R", "0", "1e-3"},
        {"a sphere without a radius", &sphere, "NEd_R", "", "Entry is missing"},
        {"sphere facets finer than the mesh takes", &sphere, "NEd_Delta", "0.1", "0.5"},
        {"sphere facets of more than a quarter turn", &sphere, "NEd_Delta", "100", "90"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TForm_VenuePlane_Params> form;
        if (c.Plane == &quad)
            form = std::make_unique<TForm_VenuePlane_Quad>(nullptr);
        else if (c.Plane == &wall)
            form = std::make_unique<TForm_VenuePlane_Wall>(nullptr);
        else
            form = std::make_unique<TForm_VenuePlane_Sphere>(nullptr);
        // Opened as new, so a button that wrongly applied the entry would show as a cleared
        // Get_IsNew.
        form->Set_Param(*c.Plane, true, {c.Plane});
        form->show();
        QApplication::processEvents();
        // Taken before typing, so that any change to the plane's dimensions by one of the buttons
        // is caught after the loop.
        const QString before = c.Plane->Get_DimensionStr();
        auto* edit = form->findChild<TKTNEdit*>(QString::fromLatin1(c.Edit));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromLatin1(c.Typed));
        // Not each editor has all three buttons, so a missing one is skipped. The others are
        // pressed in turn on the same form, which must refuse the same entry each time.
        for (const char* button : {"Button_Apply", "Button_OK", "Button_New"})
            if (QPushButton* b = form->Button(button)) {
                b->click();
                QApplication::processEvents();
                EXPECT_TRUE(form->isVisible()) << button << " leaves the editor open";
                EXPECT_TRUE(form->Get_IsNew()) << button << " applies nothing";
                EXPECT_TRUE(form->Label_Error()->text().contains(QString::fromLatin1(c.Message)))
                    << button << ": " << form->Label_Error()->text().toStdString();
            }
        EXPECT_EQ(form->Button("Button_Close")->text(), "Esc");
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.Typed)) << "the entry stays to be mended";
        EXPECT_EQ(c.Plane->Get_DimensionStr(), before) << "the plane as it was";
        if (QString::fromLatin1(c.Name) == QLatin1String("a wall of no height, left empty"))
            Screenshot(form.get(), QStringLiteral("venue_wall_refused"));
    }
}
