/*
 * Records drawing into per-page item lists and plays it back. A QPainter on RecordingPaintDevice
 * calls into RecordingPaintEngine, which turns each drawing call into a DrawnItem stamped with the
 * device's current page and the last pen and brush. newPage() only advances the page counter, so
 * items drawn afterwards belong to the next page. pages(), texts() and itemsOf() group or filter
 * the one flat item list afterwards, and drawPage() paints a page's items onto another painter.
 * PageSink puts a painter on either a paged printer device or a recording device, so layout code
 * draws and starts pages the same way on both.
 */
#include "printing/recorded_pages.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

// Keeps every drawing call of a painter as a DrawnItem of its device's current page.
class RecordingPaintEngine : public QPaintEngine
{
public:
    explicit RecordingPaintEngine(RecordingPaintDevice& device)
        : QPaintEngine(QPaintEngine::AllFeatures), m_device(device)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Pen and brush are copied only when the painter marks them dirty, so each item carries the
    // pen and brush in force when it was drawn.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
        if (state.state() & QPaintEngine::DirtyBrush)
            m_brush = state.brush();
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            DrawnItem item = started(DrawnItem::Kind::Rect);
            item.rect = rects[i];
            m_device.m_items << item;
        }
    }
    // Integer rectangles are converted one at a time and passed to the floating-point overload, so
    // both forms record identical Rect items.
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            DrawnItem item = started(DrawnItem::Kind::Line);
            item.line = lines[i];
            m_device.m_items << item;
        }
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }
    // A polygon keeps only its bounding box, as a Rect item: the points (0,0), (10,0) and (5,8)
    // are recorded as the rectangle at 0,0 of size 10 x 8.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        DrawnItem item = started(DrawnItem::Kind::Rect);
        item.rect = polygon.boundingRect();
        m_device.m_items << item;
    }
    void drawPath(const QPainterPath& path) override
    {
        DrawnItem item = started(DrawnItem::Kind::Rect);
        item.rect = path.boundingRect();
        m_device.m_items << item;
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override
    {
        DrawnItem item = started(DrawnItem::Kind::Image);
        item.rect = target;
        // A source covering the whole image keeps the image as it is; otherwise only that part is
        // copied, so playback can draw item.image into item.rect without a source rectangle.
        item.image = source == QRectF(image.rect()) ? image : image.copy(source.toRect());
        m_device.m_items << item;
    }
    void drawTextItem(const QPointF& position, const QTextItem& textItem) override
    {
        DrawnItem item = started(DrawnItem::Kind::Text);
        item.text = textItem.text();
        item.baseline = position;
        item.rect = QRectF(position.x(), position.y() - textItem.ascent(), textItem.width(),
                           textItem.ascent() + textItem.descent());
        // The size in dots of this device, so the text keeps its size wherever it is drawn.
        item.font = textItem.font();
        // A point-sized font gets a pixel size for 600 dpi: 10 points becomes lround(10 * 600 /
        // 72) = 83 dots.
        if (item.font.pixelSize() <= 0)
            item.font.setPixelSize(
                int(std::lround(item.font.pointSizeF() * RecordingPaintDevice::Resolution / 72)));
        m_device.m_items << item;
    }

private:
    DrawnItem started(DrawnItem::Kind kind) const
    {
        DrawnItem item;
        item.kind = kind;
        // m_pageCount starts at 1, so items of the first page get index 0; the index never reaches
        // pageCount(), which pages() relies on.
        item.page = m_device.m_pageCount - 1;
        item.pen = m_pen;
        item.brush = m_brush;
        return item;
    }

    RecordingPaintDevice& m_device;
    QPen m_pen;
    QBrush m_brush;
};

// At 600 dpi: 210 / 25.4 * 600 = 4960.6, rounded to 4961 dots wide, and 297 / 25.4 * 600 = 7015.7,
// rounded to 7016 dots high.
QSize RecordingPaintDevice::a4Size()
{
    // 210 x 297 mm.
    return {int(std::lround(210 / 25.4 * Resolution)), int(std::lround(297 / 25.4 * Resolution))};
}

// The engine keeps a reference to this device and is owned by it through the unique_ptr, so it is
// destroyed together with the device.
RecordingPaintDevice::RecordingPaintDevice(QSize pageSize)
    : m_pageSize(pageSize), m_engine(std::make_unique<RecordingPaintEngine>(*this))
{
}

// Defined here, where RecordingPaintEngine is a complete type, because the unique_ptr needs the
// full type to delete the engine.
RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

void RecordingPaintDevice::newPage()
{
    ++m_pageCount;
}

// Sized by pageCount() first, so a page on which nothing was drawn still appears, as an empty
// list.
QList<DrawnPage> RecordingPaintDevice::pages() const
{
    QList<DrawnPage> result(m_pageCount);
    for (const DrawnItem& item : m_items)
        result[item.page] << item;
    return result;
}

QStringList RecordingPaintDevice::texts(int page) const
{
    QStringList result;
    for (const DrawnItem& item : itemsOf(DrawnItem::Kind::Text, page))
        result << item.text;
    return result;
}

QList<DrawnItem> RecordingPaintDevice::itemsOf(DrawnItem::Kind kind, int page) const
{
    QList<DrawnItem> result;
    for (const DrawnItem& item : m_items)
        if (item.kind == kind && (page < 0 || item.page == page))
            result << item;
    return result;
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_pageSize.width();
    case PdmHeight:
        return m_pageSize.height();
    case PdmWidthMM:
        // Millimetres are derived back from the dots: 4961 * 25.4 / 600 = 210.0, which rounds to
        // 210.
        return int(std::lround(m_pageSize.width() * 25.4 / Resolution));
    case PdmHeightMM:
        return int(std::lround(m_pageSize.height() * 25.4 / Resolution));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return Resolution;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

// Each item sets its own pen and brush (and, for text, its font) before it is drawn; save() and
// restore() hand the caller's painter back unchanged.
void drawPage(QPainter& painter, const DrawnPage& page)
{
    painter.save();
    for (const DrawnItem& item : page) {
        painter.setPen(item.pen);
        painter.setBrush(item.brush);
        switch (item.kind) {
        case DrawnItem::Kind::Rect:
            painter.drawRect(item.rect);
            break;
        case DrawnItem::Kind::Line:
            painter.drawLine(item.line);
            break;
        case DrawnItem::Kind::Text:
            painter.setFont(item.font);
            painter.drawText(item.baseline, item.text);
            break;
        case DrawnItem::Kind::Image:
            // The image is scaled into the recorded target rectangle, which may differ in size
            // from the image.
            painter.drawImage(item.rect, item.image);
            break;
        }
    }
    painter.restore();
}

// Opening the painter on the device begins the job. The lambda holds the device by reference, so
// the device must outlive the sink.
PageSink::PageSink(QPagedPaintDevice& device) : m_painter(std::make_unique<QPainter>(&device))
{
    m_newPage = [&device] { device.newPage(); };
}

PageSink::PageSink(RecordingPaintDevice& device) : m_painter(std::make_unique<QPainter>(&device))
{
    // On a recording device this only advances the page counter that later items are stamped with.
    m_newPage = [&device] { device.newPage(); };
}

PageSink::~PageSink()
{
    // Ending the painter here closes the job when the sink goes out of scope; finish() checks
    // isActive(), so calling it earlier as well does not end the painter twice.
    finish();
}

int PageSink::width() const
{
    // In device dots: 4961 on a recording device of the default A4 size.
    return m_painter->device()->width();
}

int PageSink::height() const
{
    return m_painter->device()->height();
}

void PageSink::newPage()
{
    m_newPage();
}

void PageSink::finish()
{
    if (m_painter->isActive())
        m_painter->end();
}
