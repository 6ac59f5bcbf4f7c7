#pragma once
// A paint device that keeps what a painter writes on it: every text with the
// place of its baseline's start in device pixels, nothing else (lines,
// fills and pictures go nowhere). A report drawn on it can be read back line
// by line and column by column, headless and whatever fonts the machine
// has: the texts are exact, the places follow the type only as the report's
// own layout does.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

struct TDrawnText
{
    QString Text;
    double X = 0, Y = 0, Width = 0;
};

class TTextRecorder : public QPaintDevice
{
public:
    /// A page of aWidth x aHeight pixels at aDpi.
    TTextRecorder(int aWidth, int aHeight, int aDpi = 100) : FWidth(aWidth), FHeight(aHeight), FDpi(aDpi) {}
    ~TTextRecorder() override = default;

    QPaintEngine* paintEngine() const override
    {
        if (!FEngine) FEngine = std::make_unique<TEngine>(const_cast<TTextRecorder&>(*this));
        return FEngine.get();
    }

    /// Every text in the order written, pieces of one run joined.
    const std::vector<TDrawnText>& Texts() const { return FTexts; }
    void Clear() { FTexts.clear(); }

    /// The texts by line (one baseline, top to bottom), each line's texts left to right.
    std::vector<std::vector<TDrawnText>> Lines() const
    {
        std::vector<TDrawnText> all = FTexts;
        std::stable_sort(all.begin(), all.end(), [](const TDrawnText& a, const TDrawnText& b) { return a.Y < b.Y; });
        std::vector<std::vector<TDrawnText>> lines;
        for (const TDrawnText& t : all) {
            if (lines.empty() || std::abs(lines.back().front().Y - t.Y) > 1.0) lines.emplace_back();
            lines.back().push_back(t);
        }
        for (auto& l : lines)
            std::stable_sort(l.begin(), l.end(), [](const TDrawnText& a, const TDrawnText& b) { return a.X < b.X; });
        return lines;
    }

    /// Each line's texts joined with " | ", top to bottom: the page as a reader sees it.
    QStringList LineTexts() const
    {
        QStringList out;
        for (const auto& l : Lines()) {
            QStringList parts;
            for (const TDrawnText& t : l) parts << t.Text;
            out << parts.join(QStringLiteral(" | "));
        }
        return out;
    }

    /// The text written right after aLabel on aLabel's line (the aNth one
    /// after it, from 1), empty when there is none; the label is the first
    /// text equal to aLabel.
    QString RightOf(const QString& aLabel, int aNth = 1) const
    {
        for (const auto& l : Lines())
            for (size_t i = 0; i < l.size(); ++i)
                if (l[i].Text == aLabel) return i + size_t(aNth) < l.size() ? l[i + size_t(aNth)].Text : QString();
        return QString();
    }

    /// The place of the first text equal to aText; X < 0 when none.
    TDrawnText Find(const QString& aText) const
    {
        for (const TDrawnText& t : FTexts)
            if (t.Text == aText) return t;
        return {QString(), -1, -1, 0};
    }

protected:
    int metric(PaintDeviceMetric aMetric) const override
    {
        switch (aMetric) {
        case PdmWidth: return FWidth;
        case PdmHeight: return FHeight;
        case PdmWidthMM: return int(std::lround(FWidth * 25.4 / FDpi));
        case PdmHeightMM: return int(std::lround(FHeight * 25.4 / FDpi));
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return FDpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class TEngine : public QPaintEngine
    {
    public:
        explicit TEngine(TTextRecorder& aOwner) : QPaintEngine(QPaintEngine::AllFeatures), FOwner(aOwner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& aPos, const QTextItem& aItem) override
        {
            const QPointF p = painter()->transform().map(aPos);
            const double w = painter()->transform().mapRect(QRectF(0, 0, aItem.width(), 1)).width();
            auto& texts = FOwner.FTexts;
            // a run split by the layout (fallback fonts, scripts) is one text
            if (!texts.empty() && std::abs(texts.back().Y - p.y()) < 0.5 &&
                std::abs(texts.back().X + texts.back().Width - p.x()) < 0.5) {
                texts.back().Text += aItem.text();
                texts.back().Width += w;
                return;
            }
            texts.push_back({aItem.text(), p.x(), p.y(), w});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        TTextRecorder& FOwner;
    };

    int FWidth, FHeight, FDpi;
    mutable std::unique_ptr<TEngine> FEngine;
    std::vector<TDrawnText> FTexts;
};
