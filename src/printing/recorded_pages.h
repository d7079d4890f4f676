#pragma once
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPen>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class RecordingPaintEngine;

// One thing drawn on a page, in device units. A text keeps its left-top corner (baseline
// minus ascent) in `rect` and its baseline in `baseline`; its font carries a pixel size in
// device units, so that it can be drawn again on a device of another resolution.
struct DrawnItem
{
    enum class Kind
    {
        Rect,
        Line,
        Text,
        Image
    };

    Kind kind = Kind::Rect;
    int page = 0;
    QRectF rect;
    QLineF line;
    QPointF baseline;
    QString text;
    QFont font;
    QPen pen;
    QBrush brush;
    QImage image;
};

// A page of a report or listing held in memory: what was drawn on it, in order.
using DrawnPage = QList<DrawnItem>;

// A paint device that keeps what is drawn on it instead of showing it: the page model of the
// reports and the way tests look at printed output. Pages are 600 dots per inch, A4 unless
// told otherwise; newPage() starts the next page.
class RecordingPaintDevice : public QPaintDevice
{
public:
    static constexpr int Resolution = 600;
    // A4 at 600 dots per inch.
    static QSize a4Size();

    explicit RecordingPaintDevice(QSize pageSize = a4Size());
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    void newPage();

    QSize pageSize() const { return m_pageSize; }
    int pageCount() const { return m_pageCount; }
    const QList<DrawnItem>& items() const { return m_items; }
    QList<DrawnPage> pages() const;

    // The texts of one page (every page when page < 0), in drawing order.
    QStringList texts(int page = -1) const;
    // Items of one kind on a page (every page when page < 0).
    QList<DrawnItem> itemsOf(DrawnItem::Kind kind, int page = -1) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class RecordingPaintEngine;
    QSize m_pageSize;
    int m_pageCount = 1;
    QList<DrawnItem> m_items;
    std::unique_ptr<RecordingPaintEngine> m_engine;
};

// Draws a recorded page again on any painter (screen, printer, PDF), in the page's device
// units: the caller scales the painter for another resolution.
void drawPage(QPainter& painter, const DrawnPage& page);

// A run of pages being drawn: on a printer or PDF writer, or on a recording device.
class PageSink
{
public:
    // Starts the job: on a printer, the print job begins here.
    explicit PageSink(QPagedPaintDevice& device);
    explicit PageSink(RecordingPaintDevice& device);
    ~PageSink();

    QPainter& painter() { return *m_painter; }
    // Width and height of the drawing surface in dots.
    int width() const;
    int height() const;
    void newPage();
    // Ends the job (also done by the destructor).
    void finish();

private:
    std::unique_ptr<QPainter> m_painter;
    std::function<void()> m_newPage;
};
