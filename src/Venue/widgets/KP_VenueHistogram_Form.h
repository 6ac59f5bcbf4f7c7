#pragma once

// "Histogram": the share of audience area in each value class of the map
// shown, as a curve in percent, with mean, standard deviation and range as
// text; "&Copy" puts a picture of it on the clipboard. Modal; GUI thread only.

#include "KP_Utils.h"
#include "KP_VenueHistogram.h"
#include "W_ProcsWidgets.h"

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TCurveDataGraph;
class TKPVenueItemBase;
class TWGraph_Curves;

class TForm_Histogram : public TForm_HelpBase
{
public:
    explicit TForm_Histogram(QWidget* aOwner);
    /// The map's parameters (only its analysis and legend are read) and the planes.
    void Set_Param(const TKPContourParamRec& aParam, const std::vector<TKPVenueItemBase*>& aVenueItems);

    const TKPVenueHistogram& Histogram() const { return FHistogram; }
    TWGraph_Curves* Graph() const { return FGraph; }
    TCurveDataGraph* Curve() const { return FCurve; }
    QLabel* Label_Header() const { return FLabel_Header; }
    QPlainTextEdit* Memo_Parameters() const { return FMemo_Parameters; }
    QPushButton* Button_Copy() const { return FButton_Copy; }
    /// The picture "&Copy" puts on the clipboard.
    QImage PanelImage() const;

private:
    void Fill();

    TKPContourParamRec FContourParam;
    std::vector<TKPVenueItemBase*> FVenueItems;
    TKPVenueHistogram FHistogram;
    QWidget* FPanel = nullptr;
    QLabel* FLabel_Header = nullptr;
    TWGraph_Curves* FGraph = nullptr;
    TCurveDataGraph* FCurve = nullptr;
    QPlainTextEdit* FMemo_Parameters = nullptr;
    QPushButton* FButton_Copy = nullptr;
};
