/*
 * Asks for the position of a contour marker, with one set of fields for a cross and one for a
 * level marker. MarkerContourNew and MarkerContourEdit prepare the same form differently: they set
 * units and limits, show or hide the groups, fill the fields and run it. Which groups are hidden
 * is more than looks, since ChosenKind derives the marker kind from it. After OK the values are
 * read back by that kind, and the caller's variables are written only when reading succeeds.
 */
#include "XG_Marker_Contour_Form.h"

#include "WI_CtrlsWidgets.h"
#include "XG_Graph_Marker.h"
#include "XG_Marker_Graph_Form.h"

#include "W_Math0.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

namespace MCStr {
inline constexpr const char* SCaption = "Marker";
inline constexpr const char* SMarkerType = "Marker type";
inline constexpr const char* SCrossItem = "Cross (x-y-plane)   ";
inline constexpr const char* SLevelItem = "Contour level marker (z-plane)";
inline constexpr const char* SCrossGroup = "x-y-plane (Cross)";
inline constexpr const char* SLevelGroup = "z-axis (Level legend)";
inline constexpr const char* SLevelText = "Contour level marker";
inline constexpr const char* SxValue = "&x value";
inline constexpr const char* SyValue = "&y value";
inline constexpr const char* SzValue = "&z value";
} // namespace MCStr

constexpr int32_t ContourMarkerHelpContext = 1430;

/// The marker type chosen last for a new contour marker (0: the cross), for
/// the run of the program.
int32_t& LastContourMarkerType()
{
    // Holds 0 for the cross and 1 for the level marker; MarkerContourNew alone reads and writes
    // it.
    static int32_t type = 0;
    return type;
}

/// Reads a field into aValue; false when it does not read.
bool MarkerFieldValue(TKTNEdit* aEdit, double& aValue) { return aEdit->GetNumber(aValue, true); }

/// Shows aValue, or empties the field.
void ShowMarkerField(TKTNEdit* aEdit, bool aShow, double aValue)
{
    if (aShow)
        aEdit->SetNumber(aValue);
    else
        aEdit->Blank();
}

/// Reads the value of the dialog's kind back: (x, y) of a cross, (z, 0) of a level marker.
bool ReadContourMarker(TForm_MarkerContour& aForm, TMarkerTypes aKind, T2Vector& Value)
{
    // The second number keeps its 0 for a level marker, which gives the (z, 0) form. Both are read
    // into locals first, so a field that fails leaves Value as it was, even if x had already been
    // read.
    double a = 0, b = 0;
    if (aKind == mt_LevelLegend) {
        if (!MarkerFieldValue(aForm.NEd_z, a)) return false;
    } else if (!MarkerFieldValue(aForm.NEd_x, a) || !MarkerFieldValue(aForm.NEd_y, b)) {
        return false;
    }
    Value = T2Vector{a, b};
    return true;
}

} // namespace

TForm_MarkerContour::TForm_MarkerContour(QWidget* aParent) : TForm_HelpBase(aParent)
{
    setWindowTitle(ResStr(MCStr::SCaption));
    setWindowFlag(Qt::Tool);
    Set_HelpContext(ContourMarkerHelpContext);
    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);

    Radio_Type = new QGroupBox(ResStr(MCStr::SMarkerType), this);
    auto* typeLayout = new QVBoxLayout(Radio_Type);
    Radio_Cross = new QRadioButton(ResStr(MCStr::SCrossItem), Radio_Type);
    Radio_Level = new QRadioButton(ResStr(MCStr::SLevelItem), Radio_Type);
    typeLayout->addWidget(Radio_Cross);
    typeLayout->addWidget(Radio_Level);
    // This default also matters when the type choice is hidden and no remembered type is applied.
    Radio_Cross->setChecked(true);

    // a group of value fields, each with its caption and unit label
    const auto fields = [](QGroupBox* aGroup, std::initializer_list<std::pair<TKTNEdit**, const char*>> aFields,
                               int aFirstRow) {
        // The cast relies on the group already having a grid layout, so the grid has to be created
        // before this helper is called.
        auto* grid = static_cast<QGridLayout*>(aGroup->layout());
        int row = aFirstRow;
        // The addresses of the member pointers are passed, because the edits are created here and
        // stored into the members through them.
        for (auto [edit, caption] : aFields) {
            auto* label = new QLabel(ResStr(caption), aGroup);
            auto* unit = new QLabel(aGroup);
            unit->setMinimumWidth(28);
            *edit = NewMarkerValueEdit(aGroup, "NEd", unit);
            label->setBuddy(*edit);
            (*edit)->Set_CaptionLabel(label);
            grid->addWidget(label, row, 0);
            grid->addWidget(*edit, row, 1);
            grid->addWidget(unit, row, 2);
            ++row;
        }
        grid->setColumnStretch(1, 1);
    };
    Group_Cross = new QGroupBox(ResStr(MCStr::SCrossGroup), this);
    // A layout constructed with a widget installs itself there, so the pointer need not be kept;
    // the helper finds it through layout().
    new QGridLayout(Group_Cross);
    fields(Group_Cross, {{&NEd_x, MCStr::SxValue}, {&NEd_y, MCStr::SyValue}}, 0);
    Group_LevelLegend = new QGroupBox(ResStr(MCStr::SLevelGroup), this);
    auto* levelGrid = new QGridLayout(Group_LevelLegend);
    levelGrid->addWidget(new QLabel(ResStr(MCStr::SLevelText), Group_LevelLegend), 0, 0, 1, 3);
    // Starts at row 1 because row 0 holds the text that spans the three columns.
    fields(Group_LevelLegend, {{&NEd_z, MCStr::SzValue}}, 1);
    // The helper names its edits alike; these calls give them distinct names.
    NEd_x->setObjectName(QStringLiteral("NEd_x"));
    NEd_y->setObjectName(QStringLiteral("NEd_y"));
    NEd_z->setObjectName(QStringLiteral("NEd_z"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(DialogButtons);
    main->addWidget(Radio_Type);
    main->addWidget(Group_Cross);
    main->addWidget(Group_LevelLegend);
    // The form keeps to the size its layout asks for, so hidden groups leave no gap and the user
    // cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The clicked signal comes from the user and not from setChecked, so code that presets a type
    // must set the enabled state of the groups itself.
    connect(Radio_Cross, &QRadioButton::clicked, this, [this] { Radio_Type_Click(); });
    connect(Radio_Level, &QRadioButton::clicked, this, [this] { Radio_Type_Click(); });
    connect(DialogButtons, &QDialogButtonBox::accepted, this, [this] { Button_OKClick(); });
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
}

void TForm_MarkerContour::SetView(const TGraphViewRec& aGVR)
{
    NEd_x->SetAA_Units(aGVR.xUnits);
    NEd_x->Set_Range(aGVR.xRange.min, aGVR.xRange.max);
    NEd_y->SetAA_Units(aGVR.yUnits);
    NEd_y->Set_Range(aGVR.yRange.min, aGVR.yRange.max);
    NEd_z->SetAA_Units(BodeTypeUnit(aGVR.zBodeType, aGVR.zUnits));
    NEd_z->Set_Range(aGVR.zRange.min, aGVR.zRange.max);
}

TMarkerTypes TForm_MarkerContour::ChosenKind() const
{
    // Tests isHidden rather than isVisible: after exec has returned the whole form is off screen
    // and its children count as not visible, while isHidden still tells which of them were hidden
    // on purpose.
    if (!Radio_Type->isHidden()) return Radio_Level->isChecked() ? mt_LevelLegend : mt_Cross;
    // Without the type choice the groups decide. An edited level marker shows the level group
    // alone; an edited cross, or a new marker without a legend, has that group hidden.
    return !Group_LevelLegend->isHidden() && Group_Cross->isHidden() ? mt_LevelLegend : mt_Cross;
}

void TForm_MarkerContour::Radio_Type_Click()
{
    Group_Cross->setEnabled(Radio_Cross->isChecked());
    Group_LevelLegend->setEnabled(Radio_Level->isChecked());
}

void TForm_MarkerContour::Button_OKClick()
{
    // Checks the fields of the chosen kind only, so an empty field of the other kind does not
    // block OK. A field that refuses keeps the form open.
    if (ChosenKind() == mt_LevelLegend) {
        if (!NEd_z->CanClose(false)) return;
    } else if (!NEd_x->CanClose(false) || !NEd_y->CanClose(false)) {
        return;
    }
    accept();
}

bool MarkerContourNew(TWGraph_Marker& aGraph, const TGraphViewRec& aGVR, int32_t aNumCrosses,
                      int32_t aNumLevelMarkers, TMarkerTypes& Kind, T2Vector& Value)
{
    TForm_MarkerContour form(MarkerFormOwner(aGraph));
    form.SetView(aGVR);
    form.Group_LevelLegend->setVisible(aGVR.HasLegend);
    form.Radio_Type->setVisible(aGVR.HasLegend);
    if (aGVR.HasLegend) (LastContourMarkerType() == 1 ? form.Radio_Level : form.Radio_Cross)->setChecked(true);
    // With no cross and two level markers, for example, x and y show the range centres and z
    // starts empty.
    ShowMarkerField(form.NEd_x, aNumCrosses == 0, RangeCenterAxis(aGVR.xAxisType, aGVR.xRange));
    ShowMarkerField(form.NEd_y, aNumCrosses == 0, RangeCenterAxis(aGVR.yAxisType, aGVR.yRange));
    ShowMarkerField(form.NEd_z, aNumLevelMarkers == 0, RangeCenterAxis(aGVR.zAxisType, aGVR.zRange));
    // the group of the kind not chosen stays visible but disabled
    if (aGVR.HasLegend) {
        form.Group_Cross->setEnabled(form.Radio_Cross->isChecked());
        form.Group_LevelLegend->setEnabled(form.Radio_Level->isChecked());
    }
    if (!ExecMarkerForm(aGraph, form)) return false;
    const TMarkerTypes kind = form.ChosenKind();
    if (!ReadContourMarker(form, kind, Value)) return false;
    // Remembered only after OK and only if the choice was offered, so a graph without a legend
    // does not overwrite the last type with a cross.
    if (!form.Radio_Type->isHidden()) LastContourMarkerType() = form.Radio_Level->isChecked() ? 1 : 0;
    Kind = kind;
    return true;
}

bool MarkerContourEdit(TWGraph_Marker& aGraph, TMarkerTypes aKind, const TGraphViewRec& aGVR, T2Vector& Value)
{
    TForm_MarkerContour form(MarkerFormOwner(aGraph));
    form.SetView(aGVR);
    form.Radio_Type->hide();
    // A kind other than the level marker is edited as a cross.
    const bool level = aKind == mt_LevelLegend;
    form.Group_Cross->setVisible(!level);
    form.Group_LevelLegend->setVisible(level);
    if (level) {
        // A level marker carries its z value in the x component, matching what ReadContourMarker
        // writes back.
        form.NEd_z->SetNumber(Value.x);
    } else {
        form.NEd_x->SetNumber(Value.x);
        form.NEd_y->SetNumber(Value.y);
    }
    if (!ExecMarkerForm(aGraph, form)) return false;
    return ReadContourMarker(form, level ? mt_LevelLegend : mt_Cross, Value);
}
