/*
 * Builds a dialog that plots how the audience area is spread over the values of a venue map. The
 * constructor puts header, graph and text into one panel and the buttons below it. Set_Param
 * stores the parameters and planes and calls Fill, which computes the histogram, sets the axes,
 * adds the curve and writes the text. PanelImage renders that same panel, so the copied picture
 * shows what the window shows.
 */
#include "KP_VenueHistogram_Form.h"

#include "VenueWidgets_ResStr.h"
#include "Venue_ResStr.h"
#include "W_Strings.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int32_t HelpHistogram = 6160;
}

TForm_Histogram::TForm_Histogram(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setObjectName(QStringLiteral("Form_Histogram"));
    setWindowTitle(ResStr(VenueStr::SHistogramCaption));
    Set_HelpContext(HelpHistogram);
    auto* main = new QVBoxLayout(this);
    FPanel = new QWidget(this);
    FPanel->setAutoFillBackground(true);
    auto* lp = new QVBoxLayout(FPanel);
    FLabel_Header = new QLabel(ResStr(VenueStr::SHistogramCaption), FPanel);
    FLabel_Header->setObjectName(QStringLiteral("Label_Header"));
    QFont bold = FLabel_Header->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    FLabel_Header->setFont(bold);
    FLabel_Header->setAlignment(Qt::AlignCenter);
    lp->addWidget(FLabel_Header);
    auto graph = std::make_unique<TWGraph_Curves>();
    // The raw pointer is taken first because std::move hands the graph over to graphWin on the
    // next line; Fill later reaches the graph through FGraph.
    FGraph = graph.get();
    auto* graphWin = new TWGraph_BaseWidget(std::move(graph), FPanel);
    graphWin->setMinimumSize(560, 320);
    lp->addWidget(graphWin, 1);
    FMemo_Parameters = new QPlainTextEdit(FPanel);
    FMemo_Parameters->setObjectName(QStringLiteral("Memo_Parameters"));
    FMemo_Parameters->setReadOnly(true);
    FMemo_Parameters->setFrameShape(QFrame::NoFrame);
    FMemo_Parameters->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FMemo_Parameters->setFixedHeight(80);
    lp->addWidget(FMemo_Parameters);
    main->addWidget(FPanel, 1);

    auto* buttons = new QDialogButtonBox(this);
    FButton_Copy = buttons->addButton(ResStr(VenueWidgetsStr::SHistogramCopy), QDialogButtonBox::ActionRole);
    buttons->addButton(ResStr(VenueWidgetsStr::SPlaneClose), QDialogButtonBox::RejectRole);
    buttons->addButton(QDialogButtonBox::Help);
    main->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
    connect(FButton_Copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setImage(PanelImage()); });
    resize(680, 560);
}

void TForm_Histogram::Set_Param(const TKPContourParamRec& aParam, const std::vector<TKPVenueItemBase*>& aVenueItems)
{
    FContourParam = aParam;
    // Copies the pointers, not the planes, so the planes must still exist when Fill reads them.
    FVenueItems = aVenueItems;
    FLabel_Header->setText(VenueHistogramHeader(aParam.AnalysisType));
    Fill();
}

void TForm_Histogram::Fill()
{
    // Two scales are enough: direct sound is drawn over levels, and every other analysis over the
    // coherency axis.
    const bool direct = FContourParam.AnalysisType == cat_DirectSound;
    FHistogram = CalcVenueHistogram(FContourParam.AnalysisType, FVenueItems);
    if (direct) {
        FGraph->Set_LegendStrUnits(gar_xAxis, ResStr(VenueWidgetsStr::SHistogramSPL), ut_Level);
        FGraph->Set_xRange({70, 133});
    } else {
        FGraph->Set_LegendStrUnits(gar_xAxis, ResStr(VenueWidgetsStr::SHistogramCoherency), ut_SCI);
        // Values from 0 to 1 get a margin of 0.05 on both sides, so points at exactly 0 or 1 do
        // not sit on the frame.
        FGraph->Set_xRange({-0.05, 1.05});
    }
    FGraph->Set_LegendStrUnits(gar_zLAxis, ResStr(VenueWidgetsStr::SHistogramShare), ut_Percent);
    FGraph->Set_zLRange({0, 100});
    const auto shares = FHistogram.Shares();
    // The curve is created with the number of shares, and the loop then adds one point for each
    // pair of class value and share.
    FCurve = FGraph->AddLeftCurve(static_cast<int32_t>(shares.size()), false, ResStr(VenueStr::SHistogramCaption),
                                  false);
    for (const auto& [x, y] : shares) FCurve->Point_Add(x, y, 0);
    FCurve->Check_Curve();
    // the ranges set above, not those of the values
    FGraph->UpdateGraph(TGraphAxisSet{});
    FMemo_Parameters->setPlainText(VenueHistogramText(FContourParam, FHistogram).replace(QStringLiteral("\r\n"),
                                                                                         QStringLiteral("\n")));
}

// Grabs FPanel and its children only; the buttons belong to the outer layout and stay out of the
// picture.
QImage TForm_Histogram::PanelImage() const { return FPanel->grab().toImage(); }
