// The controls of the range dialogs on real edits, combos and labels: step
// captions and step kinds, iso-grid modes and parameters, range limits and
// spinning, reading typed ranges with and without shifting (refused ranges
// with their messages), the date and time edits of a date axis, and the
// render level of a value axis.

#include "XG_RangeForm_UtilsWidgets.h"

#include "W_ProcsForms.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "WI_CtrlsWidgets.h"

#include "Platform/SysUtils.h"

#include "TestApp.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Collects the value attached to each item, in item order, so comparing the result with an
// expected list also catches a missing, extra or reordered kind.
std::vector<int32_t> ComboObjects(const TKTCustomComboBox& c)
{
    std::vector<int32_t> r;
    for (int32_t i = 0; i < c.Items().Count(); ++i) r.push_back(c.Items().Object(i));
    return r;
}

// Asks the box for its own count and itemText instead of going through Items(), so a list that was
// filled but never passed on to the box makes the comparison fail.
QStringList ComboTexts(const TKTCustomComboBox& c)
{
    QStringList r;
    for (int i = 0; i < c.count(); ++i) r << c.itemText(i); // what the box shows
    return r;
}

// R and RR get the same values, so an expectation may be computed from either of them. What a test
// needs beyond these four fields, such as Step, xRange or IsoGrid, it sets afterwards on the
// returned record.
TGraphRangeRec RangeRec(TAxisTypes aAxis, TBodeTypes aBode, TMinMaxRec aR)
{
    TGraphRangeRec r;
    r.AxisType = aAxis;
    r.BodeType = aBode;
    r.R = aR;
    r.RR = aR;
    return r;
}

/// The application exists before the first control of a page.
struct TRangePageApp
{
    // Qt needs an application object before any widget is constructed. A base class constructor
    // runs before the members of the derived struct, so putting the call here covers the edits and
    // labels of TRangePage; in the body of TRangePage's own constructor it would come too late.
    TRangePageApp() { EnsureTestApp<QApplication>(); }
};

/// Two range edits with an error pane each, as a range page has them.
struct TRangePage : TRangePageApp
{
    // Each edit gets a pane of its own, so a test can tell at which end of the range a message was
    // put.
    TRangePage()
    {
        Min.Set_ErrMsgPanel(&MinErr);
        Max.Set_ErrMsgPanel(&MaxErr);
    }
    void Type(TKTNEdit& e, const QString& t) { e.setText(t); }
    double Shown(TKTNEdit& e)
    {
        // Starting from NAN makes a failed read visible twice: if GetNumber leaves v alone, the
        // caller's EXPECT_EQ fails as well, because NAN equals nothing.
        double v = NAN;
        EXPECT_TRUE(e.GetNumber(v, true)) << e.text().toStdString();
        return v;
    }
    TKTNEdit Min, Max;
    QLabel MinErr, MaxErr;
};

/// The pane's text begins with the message; an empty message: the pane is empty.
bool PaneShows(const QLabel& aPane, const char* aMessage)
{
    return *aMessage ? aPane.text().startsWith(QString::fromUtf8(aMessage)) : aPane.text().isEmpty();
}

TEST(RangeDialogControls, StepCaptionsAndStepKinds)
{
    EnsureTestApp<QApplication>();
    const std::vector<int32_t> decades{gsl_Dec01, gsl_Dec0125, gsl_Dec10};
    const std::vector<int32_t> octaves{gsl_oct1, gsl_oct3, gsl_oct6, gsl_oct12, gsl_oct24};
    struct
    {
        const char* name;
        TAxisTypes axis;
        const char* caption;
        // The kinds in the order the box must list them. An empty list means the axis has no step
        // kinds and the box must end up with no items.
        std::vector<int32_t> kinds;
    } cases[] = {
        {"linear", dat_lin, "Lin step", {}},
        {"date", dat_Date, "Lin step", {}},
        {"decades", dat_log, "Log step", decades},
        {"negative decades", dat_lon, "Log step", decades},
        {"octaves", dat_oct, "Iso band", octaves},
        {"negative octaves", dat_one, "Iso band", octaves},
        {"ratio", dat_rat, "Step ratio", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel label;
        TKTCustomComboBox combo;
        // This leaves five octave kinds in the box. The call below must therefore replace and not
        // append: the linear case has to end with 0 items and the octave case with 5, not 10.
        SetupStepControls(dat_oct, nullptr, &combo); // a previous axis' kinds go
        SetupStepControls(c.axis, &label, &combo);
        EXPECT_EQ(label.text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(ComboObjects(combo), c.kinds);
        EXPECT_EQ(combo.count(), int(c.kinds.size()));
    }
    SetupStepControls(dat_log, nullptr, nullptr); // either control may be missing
}

// The negative axes swap the two texts but not the attached values: on dat_lon the item carrying
// ism_max reads "Min anchored". Code that uses the selection must go by the attached value, since
// the position of a text depends on the axis.
TEST(RangeDialogControls, IsoModesNameTheEndTheyAnchor)
{
    EnsureTestApp<QApplication>();
    struct
    {
        const char* name;
        TAxisTypes axis;
        QStringList texts;
    } cases[] = {
        {"linear", dat_lin, {"Off", "Max anchored", "Min anchored", "Centered"}},
        {"decades", dat_log, {"Off", "Max anchored", "Min anchored", "Centered"}},
        {"negative decades", dat_lon, {"Off", "Min anchored", "Max anchored", "Centered"}},
        {"negative octaves", dat_one, {"Off", "Min anchored", "Max anchored", "Centered"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKTCustomComboBox combo;
        int changes = 0;
        // The handler already installed is saved and called from the counting one. ComboTexts
        // below reads the box itself, so replacing the handler outright would cut the box off from
        // changes of Items().
        auto mirror = combo.Items().OnChange;
        combo.Items().OnChange = [&] {
            ++changes;
            mirror();
        };
        SetupIsoModeCombo(c.axis, combo);
        EXPECT_EQ(changes, 1); // filled inside one update bracket
        EXPECT_EQ(ComboTexts(combo), c.texts);
        EXPECT_EQ(ComboObjects(combo), (std::vector<int32_t>{ism_off, ism_max, ism_min, ism_center}));
    }
}

TEST(RangeDialogControls, RangeEditLimitsAndSpinning)
{
    struct
    {
        const char* name;
        TAxisTypes axis;
        TBodeTypes bode;
        TMinMaxRec r;
        // The limits depend on the axis and, on a linear one, on the kind of value: level types
        // take -800 to 800, the other kinds here -1e15 to 1e15. Logarithmic and ratio axes stay on
        // one side of zero, from 1e-15 up to 1e15, or mirrored to -1e15 up to -1e-15 for negative
        // decades, so neither 0 nor a change of sign can be entered.
        TMinMaxRec limits;
        TSpinTypes spin;
    } cases[] = {
        {"level in dB", dat_lin, btLevel, {-40, 20}, {-800, 800}, sed_lin},
        {"level and phase in dB", dat_lin, btLevelPhase, {-40, 20}, {-800, 800}, sed_lin},
        {"real values", dat_lin, btReal, {-2, 2}, {-1e15, 1e15}, sed_lin},
        {"amplitudes spin logarithmically", dat_lin, btAmpl, {0, 2}, {-1e15, 1e15}, sed_log},
        {"decades", dat_log, btAmpl, {20, 20000}, {1e-15, 1e15}, sed_log},
        {"negative decades", dat_lon, btReal, {-1000, -10}, {-1e15, -1e-15}, sed_log},
        {"ratio", dat_rat, btReal, {1, 100}, {1e-15, 1e15}, sed_log},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRangePage p;
        TKTNEdit other;
        const TGraphRangeRec rec = RangeRec(c.axis, c.bode, c.r);
        // ShowRangeEdits puts in the values and their limits; SetRangeSpins adds how the edits
        // spin. The check after this loop calls the first one alone and the limits already hold
        // there.
        ShowRangeEdits(rec, p.Min, p.Max);
        SetRangeSpins(rec, p.Min, p.Max, &other);
        EXPECT_EQ(p.Shown(p.Min), c.r.min);
        EXPECT_EQ(p.Shown(p.Max), c.r.max);
        for (TKTNEdit* e : {&p.Min, &p.Max}) {
            EXPECT_EQ(e->NumProp().MM.min, c.limits.min);
            EXPECT_EQ(e->NumProp().MM.max, c.limits.max);
            EXPECT_EQ(e->NumProp().SpinType, c.spin);
        }
        // Which step field counts depends on the spin type. A logarithmic spin needs a smallest
        // step, taken from the range's epsilon, or from MinMaxOnePlusEpsilon on a ratio axis; a
        // linear spin uses a fixed step from the range's resolution.
        if (c.spin == sed_log) {
            const double logMin = IsAxisRatio(c.axis) ? MinMaxOnePlusEpsilon(c.r) : MinMaxEpsilon(c.r);
            EXPECT_EQ(p.Max.NumProp().SpinLogMin, logMin);
        } else {
            EXPECT_EQ(p.Max.NumProp().SpinLinStep, MinMaxResolution(c.r));
        }
        // the third edit spins as the maximum does
        EXPECT_EQ(other.NumProp().SpinType, p.Max.NumProp().SpinType);
        EXPECT_EQ(other.NumProp().SpinLogMin, p.Max.NumProp().SpinLogMin);
        EXPECT_EQ(other.NumProp().SpinLinStep, p.Max.NumProp().SpinLinStep);
    }

    // a level value axis refuses a minimum beyond -800 dB
    TRangePage p;
    ShowRangeEdits(RangeRec(dat_lin, btLevel, {-40, 20}), p.Min, p.Max);
    p.Type(p.Min, QStringLiteral("-900"));
    TMinMaxRec r{-40, 20};
    // -900 lies below the limit of -800, so the edit itself refuses it and r.min keeps its -40.
    // That differs from a reversed range, where both ends are readable and are stored although the
    // call returns false.
    EXPECT_FALSE(ReadRangeEdits(dat_lin, false, true, &p.Min, p.Min, p.Max, r));
    EXPECT_TRUE(p.MinErr.text().startsWith(QStringLiteral("Entered values are out of range ")))
        << p.MinErr.text().toStdString();
    EXPECT_EQ(r.min, -40);

    // The list may hold a null entry, which has to be passed over while the other edits still get
    // their unit.
    SetEditsUnits(ut_Frequency, {&p.Min, &p.Max, nullptr});
    EXPECT_EQ(p.Min.NumProp().UnitType, ut_Frequency);
    EXPECT_EQ(p.Max.NumProp().UnitType, ut_Frequency);
}

TEST(RangeDialogControls, StepEditAndStepKind)
{
    EnsureTestApp<QApplication>();
    TKTNEdit step;
    QLabel err;
    step.Set_ErrMsgPanel(&err);

    TGraphRangeRec lin = RangeRec(dat_lin, btReal, {0, 100});
    // The axis type decides which member of Step is shown: Lin here, and Ratio, Log and Oct for
    // the records further down.
    lin.Step.Lin = 12.5;
    ShowStepEdit(lin, step, nullptr);
    double v = 0;
    EXPECT_TRUE(step.GetNumber(v, true));
    EXPECT_EQ(v, 12.5);
    EXPECT_EQ(step.NumProp().SpinType, sed_log);
    EXPECT_EQ(step.NumProp().SpinLogMin, MinMaxEpsilon(lin.RR));
    // The lower limit of a linear step lies above 0, so 0 is refused as a value out of range even
    // though it is a well-formed number.
    step.setText(QStringLiteral("0"));
    EXPECT_FALSE(step.GetNumber(v, true)); // no step of 0

    // a ratio axis' step edit takes no ratio of 1 or below
    TGraphRangeRec ratio = RangeRec(dat_rat, btReal, {1, 1000});
    ratio.Step.Ratio = 2;
    // The same edit is reused, so this call must replace the value, the unit and the limits left
    // from the linear axis.
    ShowStepEdit(ratio, step, nullptr);
    EXPECT_EQ(step.NumProp().UnitType, ut_SCI);
    EXPECT_TRUE(step.GetNumber(v, true));
    EXPECT_EQ(v, 2);
    struct
    {
        const char* typed;
        // Multiplying by 1 never gets from one step to the next, and 0.5 would run backwards. The
        // limit therefore lies above 1, and 1.5 is the one value of the three that reads.
        bool reads;
    } ratios[] = {{"1", false}, {"0.5", false}, {"1.5", true}};
    for (const auto& c : ratios) {
        SCOPED_TRACE(c.typed);
        step.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(step.GetNumber(v, true), c.reads);
        if (!c.reads) {
            EXPECT_TRUE(err.text().startsWith(QStringLiteral("Entered values are out of range ")));
        }
    }

    // decade and octave axes show their step kind in the combo
    TKTCustomComboBox combo;
    TGraphRangeRec dec = RangeRec(dat_log, btLevel, {20, 20000});
    dec.Step.Log = gsl_Dec0125;
    // The box has to be filled before ShowStepEdit, which selects among the entries it finds
    // there. Further down the same two calls run for the octave axis, so the decade kinds must be
    // gone before gsl_oct12 is selected.
    SetupStepControls(dec.AxisType, nullptr, &combo);
    ShowStepEdit(dec, step, &combo);
    EXPECT_EQ(StepLogTypeComboValue(combo.Items()), gsl_Dec0125);
    EXPECT_EQ(combo.currentText(), QStringLiteral("1, 2, 5, ..."));
    TGraphRangeRec oct = RangeRec(dat_oct, btLevel, {20, 20000});
    oct.Step.Oct = gsl_oct12;
    SetupStepControls(oct.AxisType, nullptr, &combo);
    ShowStepEdit(oct, step, &combo);
    EXPECT_EQ(StepLogTypeComboValue(combo.Items()), gsl_oct12);
}

TEST(RangeDialogControls, ReadingTypedRanges)
{
    enum TSender { s_Min, s_Max, s_None };
    struct
    {
        const char* name;
        TAxisTypes axis;
        bool shifting;
        // The sender does two jobs. It picks the pane that shows a range problem, and with
        // shifting on it names the leading end, from which the other one is recomputed. With no
        // sender nothing leads, so both ends are taken as typed even when shifting.
        TSender sender;
        // The range before typing fixes what shifting preserves. On a linear axis that is the
        // width: {0, 10} with 25 typed as maximum gives 25 - 10 = 15 as minimum. On a logarithmic
        // one it is the ratio: {20, 20000} spans 1000, so a maximum of 2000 gives 2; {-1000, -10}
        // spans 100, so -1 gives -100.
        TMinMaxRec old;
        const char* typedMin;
        const char* typedMax;
        bool ok;
        // A refused call may still have changed the range, so a caller must go by the return
        // value. Reversed ends come back as typed, {30, 20}. A follower past its limits is stored
        // too: 1e8 times the old ratio of 1e10 is 1e18, above 1e15, refused here with both panes
        // empty. An unreadable edit leaves the old range as it was.
        TMinMaxRec result;
        const char* minErr; // the error panes afterwards
        const char* maxErr;
    } cases[] = {
        {"a valid range", dat_lin, false, s_Max, {0, 10}, "-5", "25", true, {-5, 25}, "", ""},
        {"min above max is refused at the maximum", dat_lin, false, s_Max, {0, 10}, "30", "20", false, {30, 20},
         "", "Range problem "},
        {"min above max is refused at the minimum", dat_lin, false, s_Min, {0, 10}, "30", "20", false, {30, 20},
         "Range problem ", ""},
        {"equal ends are no range", dat_log, false, s_Min, {20, 20000}, "100", "100", false, {100, 100},
         "Range problem ", ""},
        {"the minimum follows the maximum", dat_lin, true, s_Max, {0, 10}, "0", "25", true, {15, 25}, "", ""},
        {"the maximum follows the minimum", dat_lin, true, s_Min, {0, 10}, "-5", "10", true, {-5, 5}, "", ""},
        {"no edit sent it: both as typed", dat_lin, true, s_None, {0, 10}, "3", "4", true, {3, 4}, "", ""},
        {"decades keep their ratio from the maximum", dat_log, true, s_Max, {20, 20000}, "20", "2000", true,
         {2, 2000}, "", ""},
        {"decades keep their ratio from the minimum", dat_log, true, s_Min, {20, 20000}, "200", "20000", true,
         {200, 200000}, "", ""},
        {"negative decades keep their ratio", dat_lon, true, s_Max, {-1000, -10}, "-1000", "-1", true, {-100, -1},
         "", ""},
        {"a follower beyond its limits is refused", dat_log, true, s_Min, {1, 1e10}, "1e8", "1e10", false,
         {1e8, 1e18}, "", ""},
        {"an unreadable minimum", dat_lin, false, s_Min, {0, 10}, "abc", "20", false, {0, 10}, "Formatting error ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRangePage p;
        ShowRangeEdits(RangeRec(c.axis, btReal, c.old), p.Min, p.Max);
        p.Type(p.Min, QString::fromUtf8(c.typedMin));
        p.Type(p.Max, QString::fromUtf8(c.typedMax));
        const QObject* sender = c.sender == s_Min ? &p.Min : c.sender == s_Max ? &p.Max : nullptr;
        TMinMaxRec r = c.old;
        EXPECT_EQ(ReadRangeEdits(c.axis, c.shifting, true, sender, p.Min, p.Max, r), c.ok);
        // The tolerance scales with the expected value because the ends run from 1 in size up to
        // 1e18. For an expected 0 it is 0 as well, so that end must match exactly.
        EXPECT_NEAR(r.min, c.result.min, std::fabs(c.result.min) * 1e-12);
        EXPECT_NEAR(r.max, c.result.max, std::fabs(c.result.max) * 1e-12);
        EXPECT_TRUE(PaneShows(p.MinErr, c.minErr)) << p.MinErr.text().toStdString();
        EXPECT_TRUE(PaneShows(p.MaxErr, c.maxErr)) << p.MaxErr.text().toStdString();
        // An end is moved, and its edit rewritten, just when shifting is on, a sender leads and
        // the range is accepted. The values here are read back from the edits' text, hence the
        // wider tolerance than for r.
        if (c.ok && c.shifting && sender) {
            // the follower shows its new end
            EXPECT_NEAR(p.Shown(p.Min), c.result.min, std::fabs(c.result.min) * 1e-9);
            EXPECT_NEAR(p.Shown(p.Max), c.result.max, std::fabs(c.result.max) * 1e-9);
        }
    }
}

// Gives a date and time as a double, so the ends of a date axis fit into the same TMinMaxRec as
// numeric ones.
double At(QDate d, QTime t) { return QDateAndTimeToDateTime(d, t); }

TEST(RangeDialogControls, DateAndTimeEditsOfADateAxis)
{
    EnsureTestApp<QApplication>();
    const QDate d5(2024, 3, 5), d7(2024, 3, 7);
    // Both parts of each end matter. Reading the date edits must keep the times 8:00 and 18:00
    // from here, and reading the time edits must keep the days 5 and 7 March.
    const TMinMaxRec old{At(d5, {8, 0}), At(d7, {18, 0})};
    enum TPart { p_Date, p_Time };
    enum TSender { s_Min, s_Max };
    struct
    {
        const char* name;
        TPart part;
        bool shifting;
        TSender sender;
        // Each case fills the pair for its own part. The other pair stays default-constructed and
        // is never put into an edit.
        QDate dateMin, dateMax;
        QTime timeMin, timeMax;
        bool ok;
        // A refused range leaves the old one in place. When shifting, the distance moved carries
        // over: 7 to 10 March is 3 days, so 5 becomes 8 March. From 5 March back to 28 February is
        // 6 days in the leap year 2024, so 7 becomes 1 March. From 8:00 to 10:00 is 2 hours, so
        // 18:00 becomes 20:00.
        TMinMaxRec result;
        QDate shownDateMin, shownDateMax; // what the follower shows (date edits)
    } cases[] = {
        {"an earlier first day keeps its time", p_Date, false, s_Min, {2024, 3, 1}, d7, {}, {}, true,
         {At({2024, 3, 1}, {8, 0}), old.max}, {2024, 3, 1}, d7},
        {"a first day after the last is refused", p_Date, false, s_Min, {2024, 3, 9}, d7, {}, {}, false, old, {}, {}},
        {"the first day follows the last", p_Date, true, s_Max, d5, {2024, 3, 10}, {}, {}, true,
         {At({2024, 3, 8}, {8, 0}), At({2024, 3, 10}, {18, 0})}, {2024, 3, 8}, {2024, 3, 10}},
        {"the last day follows the first", p_Date, true, s_Min, {2024, 2, 28}, d7, {}, {}, true,
         {At({2024, 2, 28}, {8, 0}), At({2024, 3, 1}, {18, 0})}, {2024, 2, 28}, {2024, 3, 1}},
        {"a later first time keeps its day", p_Time, false, s_Min, {}, {}, {9, 30}, {18, 0}, true,
         {At(d5, {9, 30}), old.max}, {}, {}},
        {"times of the same days may be reversed", p_Time, false, s_Max, {}, {}, {20, 0}, {6, 0}, true,
         {At(d5, {20, 0}), At(d7, {6, 0})}, {}, {}},
        {"the last time follows the first", p_Time, true, s_Min, {}, {}, {10, 0}, {18, 0}, true,
         {At(d5, {10, 0}), At(d7, {20, 0})}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel err;
        QDateEdit dMin(d5), dMax(d7);
        QTimeEdit tMin(QTime(8, 0)), tMax(QTime(18, 0));
        // QDateEdit and QTimeEdit are separate classes that share the base QDateTimeEdit. Casting
        // one branch gives the conditional that base as its type, so the reference binds to the
        // edit itself and its address can serve as the sender below.
        QDateTimeEdit& eMin = c.part == p_Date ? static_cast<QDateTimeEdit&>(dMin) : tMin;
        QDateTimeEdit& eMax = c.part == p_Date ? static_cast<QDateTimeEdit&>(dMax) : tMax;
        if (c.part == p_Date) {
            dMin.setDate(c.dateMin), dMax.setDate(c.dateMax);
        } else {
            tMin.setTime(c.timeMin), tMax.setTime(c.timeMax);
        }
        TMinMaxRec r = old;
        const QObject* sender = c.sender == s_Min ? &eMin : &eMax;
        const bool ok = c.part == p_Date ? ReadDateRangeEdits(c.shifting, sender, eMin, eMax, &err, r)
                                         : ReadTimeRangeEdits(c.shifting, sender, eMin, eMax, &err, r);
        EXPECT_EQ(ok, c.ok);
        EXPECT_NEAR(r.min, c.result.min, 1e-8);
        EXPECT_NEAR(r.max, c.result.max, 1e-8);
        // Success must leave the pane empty; a refusal shows this exact text.
        EXPECT_EQ(err.text(), ok ? QString() : QStringLiteral("Please check range"));
        if (c.part == p_Date && ok) {
            EXPECT_EQ(dMin.date(), c.shownDateMin);
            EXPECT_EQ(dMax.date(), c.shownDateMax);
        }
    }

    // a shifted time that lands on the same day before the other end is refused
    QLabel err;
    QTimeEdit tMin(QTime(10, 0)), tMax(QTime(12, 0));
    // Both ends lie on one day. In the table above they are two days apart, which is why 20:00 to
    // 6:00 is accepted there: whole points in time are compared, not times of day.
    const TMinMaxRec sameDay{At(d5, {10, 0}), At(d5, {12, 0})};
    TMinMaxRec r = sameDay;
    // With shifting off the last end stays at 12:00, so a first end of 13:00 would come after it.
    // The range must come back untouched.
    tMin.setTime(QTime(13, 0));
    EXPECT_FALSE(ReadTimeRangeEdits(false, &tMin, tMin, tMax, &err, r));
    EXPECT_EQ(err.text(), QStringLiteral("Please check range"));
    EXPECT_EQ(r.min, sameDay.min);
    EXPECT_EQ(r.max, sameDay.max);
}

TEST(RangeDialogControls, IsoGridLabelEditAndSpin)
{
    EnsureTestApp<QApplication>();
    struct
    {
        const char* name;
        TGraphAxisTypes graphAxis;
        TAxisTypes value, x;
        const char* label;
        // A pointer to member names the one parameter that belongs to this pair of axes, so the
        // same loop body can check all four. Negative decades and octaves count as logarithmic
        // here, as the last case shows.
        double TIsoGridRec::*param;
        TUnitTypes unit;
    } cases[] = {
        {"both linear", gar_yAxis, dat_lin, dat_lin, "y-Range/x-Range", &TIsoGridRec::yLin_xLin, ut_SCI},
        {"linear over decades takes the axis unit", gar_zAxis, dat_lin, dat_log, "z-Range/x-Decades",
         &TIsoGridRec::yLin_xLog, ut_Level},
        {"decades over linear", gar_yAxis, dat_log, dat_lin, "y-Decades/x-Range", &TIsoGridRec::yLog_xLin, ut_SCI},
        {"both logarithmic", gar_zLAxis, dat_lon, dat_oct, "z-Decades/x-Decades", &TIsoGridRec::yLog_xLog, ut_SCI},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel label, err;
        // The abscissa type is passed before the value type, the other way round from the table.
        SetIsoLabel(c.graphAxis, c.x, c.value, label);
        EXPECT_EQ(label.text(), QString::fromUtf8(c.label));

        TGraphRangeRec rec = RangeRec(c.value, btLevel, {});
        rec.xAxisType = c.x;
        rec.DeciUnits.U = ut_Level;
        // Four different numbers, so showing or overwriting the wrong parameter cannot pass
        // unnoticed.
        rec.IsoGrid = {ism_max, 1, 2, 3, 4};
        TKTNEdit edit;
        edit.Set_ErrMsgPanel(&err);
        ShowIsoEdit(rec, edit);
        double v = 0;
        EXPECT_TRUE(edit.GetNumber(v, true));
        EXPECT_EQ(v, rec.IsoGrid.*c.param);
        EXPECT_EQ(edit.NumProp().UnitType, c.unit);

        // what is read lands in the same parameter, the others stay
        edit.setText(QStringLiteral("7.5"));
        TIsoGridRec iso = rec.IsoGrid;
        EXPECT_TRUE(ReadIsoEdit(rec, edit, true, iso));
        TIsoGridRec want = rec.IsoGrid;
        want.*c.param = 7.5;
        EXPECT_EQ(iso.yLin_xLin, want.yLin_xLin);
        EXPECT_EQ(iso.yLin_xLog, want.yLin_xLog);
        EXPECT_EQ(iso.yLog_xLin, want.yLog_xLin);
        EXPECT_EQ(iso.yLog_xLog, want.yLog_xLog);
        edit.setText(QStringLiteral("-1")); // below the limit 0
        // iso holds the 7.5 read above by now, and the refused -1 must not replace it.
        const TIsoGridRec before = iso;
        EXPECT_FALSE(ReadIsoEdit(rec, edit, true, iso));
        EXPECT_EQ(iso.*c.param, before.*c.param);
        EXPECT_FALSE(err.text().isEmpty());
    }

    struct
    {
        const char* name;
        TAxisTypes value, x;
        TMinMaxRec r, xr;
        // The smallest spin step is 1e-9 of the ratio between the two spans, each counted in
        // decades where its axis is logarithmic. 100 over 1000 is 0.1 and gives 1e-10; 60 over 3
        // decades is 20 and gives 2e-8; 2 decades over 4 is 0.5 and gives 5e-10. A logarithmic
        // range starting at 0 or below has no decades to count, and 1e-12 is used.
        double logMin;
    } spins[] = {
        {"linear over linear", dat_lin, dat_lin, {0, 100}, {0, 1000}, 1e-10},
        {"linear over three decades", dat_lin, dat_log, {-50, 10}, {20, 20000}, 2e-8},
        {"two decades over linear", dat_log, dat_lin, {1, 100}, {0, 4}, 5e-10},
        {"an invalid value range", dat_log, dat_lin, {0, 100}, {0, 4}, 1e-12},
        {"an invalid abscissa", dat_lin, dat_log, {0, 100}, {-20, 20000}, 1e-12},
    };
    for (const auto& c : spins) {
        SCOPED_TRACE(c.name);
        TGraphRangeRec rec = RangeRec(c.value, btReal, c.r);
        rec.xAxisType = c.x;
        rec.xRange = c.xr;
        TKTNEdit edit;
        SetIsoEditSpin(rec, edit);
        EXPECT_EQ(edit.NumProp().SpinType, sed_log);
        // The tolerance is relative, because a fixed one could easily be larger than the 1e-12
        // being checked.
        EXPECT_NEAR(edit.NumProp().SpinLogMin, c.logMin, c.logMin * 1e-9);
    }
}

TEST(RangeDialogControls, RenderLevelFollowsTheRangeMaximum)
{
    EnsureTestApp<QApplication>();
    TKTNEdit edit;
    // The record holds an empty range, so the limits follow from the axis and the kind of value
    // and not from the ends. The second call reuses the edit and must widen 800 to 1e15.
    ShowRenderLevelEdit(RangeRec(dat_lin, btLevel, {}), {crl_BelowValue, -12}, edit);
    EXPECT_EQ(edit.NumProp().MM.min, -800);
    EXPECT_EQ(edit.NumProp().MM.max, 800);
    ShowRenderLevelEdit(RangeRec(dat_lin, btReal, {}), {crl_BelowValue, -12}, edit);
    EXPECT_EQ(edit.NumProp().MM.max, 1e15);

    struct
    {
        const char* name;
        TContourRenderLevelTypes type;
        double delta;
        // Whether the level moved, which is also the return value. A level given as a plain value
        // shifts by delta, -12 + 6 = -6 and -12 - 3 = -15. The other two types and a delta of 0
        // leave both the record and the edit alone.
        bool moved;
        double value;
    } cases[] = {
        {"below a value moves", crl_BelowValue, 6, true, -6},
        {"downwards too", crl_BelowValue, -3, true, -15},
        {"no change of the maximum", crl_BelowValue, 0, false, -12},
        {"all levels", crl_All, 6, false, -12},
        {"relative to the maximum: nothing to move", crl_BelowRelValue, 6, false, -12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TContourRenderLevelRec rl{c.type, -12};
        // One edit serves all cases, so it is set back to the starting level; otherwise the -6 of
        // the first case would still be showing in the next.
        edit.SetNumber(-12);
        EXPECT_EQ(ShiftRenderLevel(c.delta, rl, edit), c.moved);
        EXPECT_EQ(rl.Value, c.value);
        double shown = 0;
        EXPECT_TRUE(edit.GetNumber(shown, true));
        EXPECT_EQ(shown, c.value);
    }
}

} // namespace
