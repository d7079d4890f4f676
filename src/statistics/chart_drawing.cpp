/*
 * Turns BarChart and NumberHistoryChart data into Qt Charts and wraps them in views that can be
 * used from the keyboard, each beside a data table. barChart stacks three bar sets (plain, high,
 * low) so that each bar shows in its mark's colour; it hides the axis labels and lets BarLabels
 * draw the names and the marked values. BarLabels places them again on every plotAreaChanged.
 * BarChartView keeps a current bar: it outlines the bar, publishes its text as the accessible
 * description and emits currentBarChanged and barChosen. ChartPanel and NumberHistoryDialog keep
 * the table's row and the chart's current item in step in both directions. image and save draw a
 * new chart offscreen through draw, which forces the second layout the labels need.
 */
#include "statistics/chart_drawing.h"

#include "common/atomic_file.h"
#include "common/message_service.h"
#include "gui/accessibility.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The marked bars stand out at 3:1 at least against the white background and against the
// plain bars, and carry their value as a second cue besides the colour.
const QColor BarColour(0x5a, 0x93, 0xd6);
const QColor HighColour(0x80, 0x00, 0x00);
const QColor LowColour(0x4b, 0x00, 0x82);
const QColor OutlineColour(Qt::black);
// Also the dashed "expected" line of the history chart.
const QColor ReferenceColour(0x33, 0x33, 0x33);
// Room between the plot and the labels under it, and around the labels.
constexpr double Spacing = 6;

// Horizontal charts list the first bar at the top: the axis runs from the bottom.
int positionOf(const BarChart& chart, int index)
{
    // With 5 bars, index 0 sits at axis position 4, drawn at the top. The mapping is its own
    // inverse, so it converts indices to positions and positions back to indices.
    return chart.horizontal ? chart.size() - 1 - index : index;
}

// The bar a key moves to from `current` among `count` bars (-1: the key does not move).
int barAfterKey(int key, int current, int count, bool horizontal)
{
    // In a horizontal chart the first bar is at the top, so Down moves forward. Moves clamp at
    // both ends: forward from the last bar stays on it. With no bars the result may be 0, which
    // setCurrentBar's range check discards.
    const int forward = horizontal ? Qt::Key_Down : Qt::Key_Right;
    const int backward = horizontal ? Qt::Key_Up : Qt::Key_Left;
    if (key == forward)
        return std::min(current + 1, count - 1);
    if (key == backward)
        return std::max(current - 1, 0);
    if (key == Qt::Key_Home)
        return 0;
    if (key == Qt::Key_End)
        return count - 1;
    // Any other key returns -1, and the caller hands it to the base view.
    return -1;
}

QAbstractBarSeries* barSeries(QChart* chart)
{
    // Returns the first bar series, so the reference line series, when present, is never taken.
    for (QAbstractSeries* series : chart->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            return bars;
    return nullptr;
}

// Where a bar is drawn, in the chart's coordinates (empty before the chart is laid out).
QRectF barRect(QChart* chart, const BarChart& bars, int index)
{
    QAbstractBarSeries* series = barSeries(chart);
    if (!series || index < 0 || index >= bars.size())
        return {};
    // A bar is 0.8 wide and centred on its integer position: position 2 spans 1.6 to 2.4, and its
    // length runs from 0 to the value. normalized() orders the corners, since chart y grows
    // downwards.
    const double position = positionOf(bars, index);
    const double half = series->barWidth() / 2;
    const double value = bars.values[index];
    const QPointF from = chart->mapToPosition(
        bars.horizontal ? QPointF(0, position - half) : QPointF(position - half, 0), series);
    const QPointF to = chart->mapToPosition(bars.horizontal ? QPointF(value, position + half)
                                                            : QPointF(position + half, value),
                                            series);
    return QRectF(from, to).normalized();
}

// The strip of the plot a bar stands in, from its base to the far side of the plot: where a
// pointer is on that bar, however short it is.
QRectF barStrip(QChart* chart, const BarChart& bars, int index)
{
    // Tooltips hit-test this strip, so even a zero-length bar has room under the pointer.
    const QRectF bar = barRect(chart, bars, index);
    const QRectF plot = chart->plotArea();
    return bars.horizontal ? QRectF(plot.left(), bar.top(), plot.width(), bar.height())
                           : QRectF(bar.left(), plot.top(), bar.width(), plot.height());
}

// The labels a chart draws itself, in the application's font, upright: the name of every bar
// (under a vertical bar, in as many staggered rows as they need to stand apart; left of a
// horizontal one), the category title under the vertical names and the value of every marked
// bar beside its end. They follow the plot wherever the chart is laid out.
class BarLabels : public QObject
{
public:
    // Parented to the chart, and its text items are graphics children of the chart, so both go
    // when the chart is deleted.
    BarLabels(QChart* chart, const BarChart& bars) : QObject(chart), m_chart(chart), m_bars(bars)
    {
        const auto text = [chart](const QString& shown) {
            auto* item = new QGraphicsSimpleTextItem(shown, chart);
            // The application's default font, not the chart theme's, matched by the metrics in
            // place().
            item->setFont(QFont());
            item->setBrush(Qt::black);
            return item;
        };
        for (int index = 0; index < bars.size(); ++index) {
            m_names << text(bars.labels.value(index));
            // Only marked bars get a value label, kept with their bar index.
            if (bars.marks.value(index) != BarChart::Mark::None)
                m_values.append({index, text(QString::number(bars.values[index]))});
        }
        // A horizontal chart has no title under its names, since they stand at its left.
        if (!bars.horizontal)
            m_title = text(bars.categoryTitle);
        // place() runs on every layout, so the labels follow resizing.
        connect(chart, &QChart::plotAreaChanged, this, &BarLabels::place);
    }

private:
    void place(const QRectF& plot)
    {
        const QFontMetricsF metrics{QFont()};
        const double line = metrics.height();
        double widest = 0;
        for (const QGraphicsSimpleTextItem* name : std::as_const(m_names))
            widest = std::max(widest, name->boundingRect().width());
        // At least 1, so an empty chart does not divide by zero.
        const int count = std::max(1, m_bars.size());
        QMargins margins = m_chart->margins();
        int rows = 1;
        if (m_bars.horizontal) {
            // The left margin takes the widest name plus Spacing on both sides.
            margins.setLeft(int(std::ceil(widest + 2 * Spacing)));
        } else {
            const double pitch = plot.width() / count;
            // Names that do not fit one bar's width are staggered over rows. For example, widest
            // 40, Spacing 6 and pitch 20 give ceil(46 / 20) = 3 rows, capped at 4. The bottom
            // margin holds those rows plus one line for the title.
            rows = std::clamp(int(std::ceil((widest + Spacing) / std::max(1.0, pitch))), 1, 4);
            margins.setBottom(int(std::ceil(Spacing + (rows + 1) * line)));
        }
        // New margins lay the chart out again, and the labels are placed then.
        if (margins != m_chart->margins()) {
            // Changing the margins lays the chart out again and fires plotAreaChanged, so place()
            // comes back with the new plot. Returning here avoids placing labels against the old
            // plot.
            m_chart->setMargins(margins);
            return;
        }
        // With 3 rows, positions 0, 1, 2 and 3 fall on rows 0, 1, 2 and 0, so neighbouring names
        // never share a row.
        for (int index = 0; index < m_names.size(); ++index) {
            QGraphicsSimpleTextItem* name = m_names[index];
            const QRectF bar = barRect(m_chart, m_bars, index);
            const QSizeF size = name->boundingRect().size();
            if (m_bars.horizontal)
                name->setPos(plot.left() - Spacing - size.width(),
                             bar.center().y() - size.height() / 2);
            else
                name->setPos(bar.center().x() - size.width() / 2,
                             plot.bottom() + Spacing + (positionOf(m_bars, index) % rows) * line);
        }
        // The title goes one line below the lowest row of names.
        if (m_title)
            m_title->setPos(plot.center().x() - m_title->boundingRect().width() / 2,
                            plot.bottom() + Spacing + rows * line);
        // Values go past a horizontal bar's end, or above a vertical bar, into the room the value
        // axis leaves over the longest bar.
        for (const auto& [index, value] : std::as_const(m_values)) {
            const QRectF bar = barRect(m_chart, m_bars, index);
            const QSizeF size = value->boundingRect().size();
            if (m_bars.horizontal)
                value->setPos(bar.right() + Spacing / 2, bar.center().y() - size.height() / 2);
            else
                value->setPos(bar.center().x() - size.width() / 2, bar.top() - size.height());
        }
    }

    QChart* m_chart;
    // A copy, so the labels do not depend on the caller's chart data staying alive.
    BarChart m_bars;
    QList<QGraphicsSimpleTextItem*> m_names;
    QList<std::pair<int, QGraphicsSimpleTextItem*>> m_values;
    QGraphicsSimpleTextItem* m_title = nullptr;
};

void fillTable(QTableWidget* table, const QStringList& header, const QList<QStringList>& rows)
{
    // Short rows leave their missing cells empty (value()); every column after the first is
    // right-aligned for numbers.
    table->clearContents();
    table->setColumnCount(int(header.size()));
    table->setHorizontalHeaderLabels(header);
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < header.size(); ++column) {
            auto* item = new QTableWidgetItem(rows[row].value(column));
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    table->resizeColumnsToContents();
}

// A read-only table of a chart's data, row by row, for the keyboard and a screen reader.
QTableWidget* dataTable(QWidget* parent, const QString& name, const QStringList& header,
                        const QList<QStringList>& rows)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    // Read-only, with one whole row selected at a time, so each row reads as one bar or point.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    // The arrow keys move inside the table; Tab goes on to the next control.
    table->setTabKeyNavigation(false);
    fillTable(table, header, rows);
    return table;
}

} // namespace

namespace ChartDrawing {

QChart* barChart(const BarChart& chart)
{
    // The caller owns the returned chart, through a view's setChart or draw's scene.
    auto* result = new QChart;
    result->setTitle(chart.title);
    result->setAnimationOptions(QChart::NoAnimation);
    const int size = chart.size();
    // One set per colour; a bar has its value in one set and nothing in the others.
    auto* plain = new QBarSet(chart.valueTitle);
    auto* high = new QBarSet(chart.highName);
    auto* low = new QBarSet(chart.lowName);
    plain->setColor(BarColour);
    high->setColor(HighColour);
    low->setColor(LowColour);
    QStringList labels;
    // The loop runs over axis positions and maps each back to its bar, which reverses the order
    // for horizontal charts.
    for (int position = 0; position < size; ++position) {
        const int index = positionOf(chart, position);
        labels << chart.labels.value(index);
        const BarChart::Mark mark = chart.marks.value(index);
        *plain << (mark == BarChart::Mark::None ? chart.values[index] : 0);
        *high << (mark == BarChart::Mark::High ? chart.values[index] : 0);
        *low << (mark == BarChart::Mark::Low ? chart.values[index] : 0);
    }
    QAbstractBarSeries* series =
        chart.horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                         : static_cast<QAbstractBarSeries*>(new QStackedBarSeries);
    // barRect reads this width back to find each bar.
    series->setBarWidth(0.8);
    for (QBarSet* set : {plain, high, low}) {
        set->setPen(Qt::NoPen);
        // A high or low set is kept only when some bar carries that mark; otherwise it is deleted,
        // so the legend shows no empty entry.
        if (set == plain ||
            std::any_of(chart.marks.cbegin(), chart.marks.cend(), [&](BarChart::Mark mark) {
                return mark == (set == high ? BarChart::Mark::High : BarChart::Mark::Low);
            }))
            series->append(set);
        else
            delete set;
    }
    result->addSeries(series);

    // The chart writes the bars' names itself (BarLabels): the axis only places them.
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    // The category axis still spaces the bars, but BarLabels writes their names.
    categories->setLabelsVisible(false);
    categories->setTitleVisible(false);
    auto* values = new QValueAxis;
    values->setTitleText(chart.valueTitle);
    values->setLabelFormat(QStringLiteral("%d"));
    // Guarded because max_element on an empty list returns end().
    const int largest =
        size > 0 ? *std::max_element(chart.values.cbegin(), chart.values.cend()) : 0;
    // Room over the longest bar for its value.
    values->setRange(0, std::max({1.0, largest * 1.08, chart.reference.value_or(0)}));
    values->applyNiceNumbers();
    result->addAxis(categories, chart.horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    result->addAxis(values, chart.horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);

    // The reference line runs from -0.5 to size - 0.5 on a hidden axis with the same span, so it
    // crosses every bar from edge to edge.
    if (chart.reference) {
        auto* line = new QLineSeries;
        line->setName(chart.referenceName);
        line->setPen(QPen(ReferenceColour, 2, Qt::DashLine));
        line->append(-0.5, *chart.reference);
        line->append(size - 0.5, *chart.reference);
        result->addSeries(line);
        auto* across = new QValueAxis;
        across->setRange(-0.5, size - 0.5);
        across->setVisible(false);
        result->addAxis(across, Qt::AlignTop);
        line->attachAxis(across);
        line->attachAxis(values);
    }
    // The names of vertical bars take the room under the plot.
    result->legend()->setAlignment(chart.horizontal ? Qt::AlignBottom : Qt::AlignTop);
    // Owned by the chart through its QObject parent.
    new BarLabels(result, chart);
    return result;
}

// The count axis starts with a top of 1 so that empty or all-zero data still gives a range.
QChart* historyChart(const NumberHistoryChart& chart)
{
    auto* result = new QChart;
    result->setTitle(chart.title);
    result->setAnimationOptions(QChart::NoAnimation);
    auto* actual = new QLineSeries;
    actual->setName(QString::fromUtf8("Frequência acumulada"));
    actual->append(chart.cumulative);
    actual->setPen(QPen(BarColour, 2));
    auto* expected = new QLineSeries;
    expected->setName(QStringLiteral("Esperada"));
    expected->append(chart.expected);
    expected->setPen(QPen(ReferenceColour, 2, Qt::DashLine));
    result->addSeries(actual);
    result->addSeries(expected);
    auto* contests = new QValueAxis;
    contests->setTitleText(QStringLiteral("Concurso"));
    contests->setLabelFormat(QStringLiteral("%d"));
    auto* counts = new QValueAxis;
    counts->setTitleText(QString::fromUtf8("Vezes"));
    counts->setLabelFormat(QStringLiteral("%d"));
    double top = 1;
    for (const QList<QPointF>* points : {&chart.cumulative, &chart.expected})
        for (const QPointF& point : *points)
            top = std::max(top, point.y());
    counts->setRange(0, top);
    if (!chart.cumulative.isEmpty())
        contests->setRange(chart.cumulative.first().x(),
                           std::max(chart.cumulative.last().x(), chart.cumulative.first().x() + 1));
    counts->applyNiceNumbers();
    result->addAxis(contests, Qt::AlignBottom);
    result->addAxis(counts, Qt::AlignLeft);
    for (QLineSeries* series : {actual, expected}) {
        series->attachAxis(contests);
        series->attachAxis(counts);
    }
    result->legend()->setAlignment(Qt::AlignBottom);
    return result;
}

namespace {

// Lays the chart out at a size and draws it on the painter; the scene deletes the chart.
void draw(QChart* chart, QPainter& painter, const QSizeF& size)
{
    // The scene on the stack takes the chart and deletes it when it goes out of scope.
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setBackgroundRoundness(0);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    // The labels ask for their room once laid out: the chart is laid out again before it is drawn.
    QCoreApplication::sendPostedEvents(chart, QEvent::LayoutRequest);
    scene.setSceneRect(chart->geometry());
    scene.render(&painter, QRectF(QPointF(0, 0), size), scene.sceneRect());
}

} // namespace

QImage image(QChart* chart, const QSize& size, double scale)
{
    // The painter is scaled, so the chart is laid out at the logical size and drawn at scale times
    // the pixels: 1200×700 at scale 2 gives 2400×1400.
    QImage result(size * scale, QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    draw(chart, painter, size);
    return result;
}

bool save(const BarChart& chart, const QSize& size, const QString& path, QString* error)
{
    // AtomicFile gets the data only after commit() succeeds; an open failure returns its error at
    // once.
    AtomicFile file(path);
    if (!file.open()) {
        *error = file.error();
        return false;
    }
    // The suffix picks the format, ignoring case: "svg" writes SVG, and anything else writes PNG.
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(chart.title);
        QPainter painter(&generator);
        // Each format builds its own new chart, which draw's scene then deletes.
        draw(barChart(chart), painter, size);
    } else if (!image(barChart(chart), size).save(&file, "PNG") && !file.failed()) {
        *error = AtomicFile::writeFailure(path, QString::fromUtf8("imagem PNG não gerada"));
        return false;
    }
    // A refused write, which the SVG generator does not report, is remembered by the file.
    if (file.commit())
        return true;
    *error = file.error();
    return false;
}

} // namespace ChartDrawing

BarChartView::BarChartView(QWidget* parent) : QChartView(parent)
{
    // Strong focus lets the arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(640, 400);
}

void BarChartView::setBars(const BarChart& chart)
{
    // m_current goes back to -1 so that setCurrentBar(0) below is not discarded as unchanged; the
    // old chart is deleted once the view shows the new one.
    m_bars = chart;
    m_current = -1;
    QChart* drawn = ChartDrawing::barChart(chart);
    QChart* previous = this->chart();
    setChart(drawn);
    delete previous;
    // The chosen bar is outlined, keeping its own colour.
    m_outline = new QGraphicsRectItem(drawn);
    m_outline->setPen(QPen(OutlineColour, 2));
    m_outline->setBrush(Qt::NoBrush);
    m_outline->setVisible(false);
    // The outline follows every new layout of the plot.
    connect(drawn, &QChart::plotAreaChanged, this, [this] { outline(); });
    setAccessibleName(QString::fromUtf8("Gráfico: ") + chart.title);
    // A click on a bar chooses it, as Enter does.
    for (QAbstractSeries* series : drawn->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            connect(bars, &QAbstractBarSeries::clicked, this, [this](int position, QBarSet*) {
                // A click reports an axis position, which maps back to the bar index.
                const int index = positionOf(m_bars, position);
                setCurrentBar(index);
                emit barChosen(index);
            });
    // Making the first bar current emits currentBarChanged, so the panel's label and table row are
    // filled.
    if (chart.size() > 0)
        setCurrentBar(0);
}

QRectF BarChartView::barArea(int index) const
{
    // In scene coordinates, the form the view's scene uses.
    return chart()->mapRectToScene(barRect(chart(), m_bars, index));
}

void BarChartView::outline()
{
    const QRectF bar = barRect(chart(), m_bars, m_current);
    // Before layout, or with no current bar, the rectangle is empty and the outline stays hidden.
    m_outline->setVisible(bar.width() > 0 || bar.height() > 0);
    // 3 px around the bar, so the outline does not cover the bar's own colour.
    m_outline->setRect(bar.adjusted(-3, -3, 3, 3));
}

void BarChartView::setCurrentBar(int index)
{
    // Ignoring the current index stops the table and the view from echoing selections back and
    // forth.
    if (index < 0 || index >= m_bars.size() || index == m_current)
        return;
    m_current = index;
    outline();
    // A screen reader hears the new bar through the view's description.
    Accessibility::setDescription(this, m_bars.barText(index));
    emit currentBarChanged(index);
}

void BarChartView::keyPressEvent(QKeyEvent* event)
{
    // The keys from barAfterKey move the bar; Enter chooses the current bar, as a click does, but
    // only once some bar is current.
    const int next = barAfterKey(event->key(), m_current, m_bars.size(), m_bars.horizontal);
    if (next >= 0)
        setCurrentBar(next);
    else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_current >= 0)
        emit barChosen(m_current);
    else
        QChartView::keyPressEvent(event);
}

bool BarChartView::viewportEvent(QEvent* event)
{
    // The pointer resting on a bar shows what the bar reads.
    if (event->type() == QEvent::ToolTip) {
        // The pointer goes from viewport to scene to chart coordinates before the strips are
        // tested.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPointF at = chart()->mapFromScene(mapToScene(help->pos()));
        for (int index = 0; index < m_bars.size(); ++index)
            if (barStrip(chart(), m_bars, index).contains(at)) {
                QToolTip::showText(help->globalPos(), m_bars.barText(index), viewport());
                // Consumed here; off the bars, the base view shows its own tooltip, the key help.
                return true;
            }
    }
    return QChartView::viewportEvent(event);
}

ChartPanel::ChartPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PAN_Grafico"));
    VIEW_Grafico = new BarChartView(this);
    VIEW_Grafico->setObjectName(QStringLiteral("VIEW_Grafico"));
    VIEW_Grafico->setToolTip(QString::fromUtf8(
        "Setas: passar de uma barra a outra; Enter ou clique: histórico da dezena"));
    // Empty until setChart fills it.
    TAB_Dados = dataTable(this, QStringLiteral("TAB_Dados"), {}, {});
    TAB_Dados->setAccessibleName(QString::fromUtf8("Dados do gráfico"));
    TAB_Dados->setMinimumWidth(220);
    LAB_Barra = new QLabel(this);
    LAB_Barra->setObjectName(QStringLiteral("LAB_Barra"));
    BIB_Salvar = new QPushButton(QString::fromUtf8("&Salvar Gráfico..."), this);
    BIB_Salvar->setObjectName(QStringLiteral("BIB_Salvar"));
    // Not an auto default, so Enter inside the dialog goes to the chart, not to saving.
    BIB_Salvar->setAutoDefault(false);
    BIB_Salvar->setToolTip(QString::fromUtf8("Salvar o gráfico como imagem PNG ou SVG"));
    connect(BIB_Salvar, &QPushButton::clicked, this, &ChartPanel::BIB_SalvarClick);
    connect(VIEW_Grafico, &BarChartView::currentBarChanged, this, &ChartPanel::showBar);
    // A chosen bar is passed on to whoever handles the panel's barChosen.
    connect(VIEW_Grafico, &BarChartView::barChosen, this, &ChartPanel::barChosen);
    // The table's row and the chart's bar go together.
    connect(TAB_Dados, &QTableWidget::currentCellChanged, this,
            [this](int row) { VIEW_Grafico->setCurrentBar(row); });

    auto* chartAndTable = new QHBoxLayout;
    chartAndTable->addWidget(VIEW_Grafico, 1);
    chartAndTable->addWidget(TAB_Dados);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LAB_Barra, 1);
    bottom->addWidget(BIB_Salvar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(chartAndTable, 1);
    layout->addLayout(bottom);
}

void ChartPanel::setChart(const BarChart& chart)
{
    // The table is filled before setBars, because setBars selects bar 0 and showBar then selects
    // row 0, which must already exist.
    fillTable(TAB_Dados, chart.tableHeader, chart.tableRows);
    TAB_Dados->setAccessibleName(QString::fromUtf8("Dados do gráfico: ") + chart.title);
    LAB_Barra->clear();
    VIEW_Grafico->setBars(chart);
}

void ChartPanel::showBar(int index)
{
    LAB_Barra->setText(chart().barText(index));
    LAB_Barra->setAccessibleName(LAB_Barra->text());
    // Checked so that a row change coming from the table does not set the row again.
    if (TAB_Dados->currentRow() != index)
        TAB_Dados->setCurrentCell(index, 0);
}

void ChartPanel::BIB_SalvarClick()
{
    // Proposes the title's file name with ".png" in the Documents folder; an empty path means the
    // user cancelled.
    const QString path = MessageService::instance().saveFileName(
        QString::fromUtf8("Salvar Gráfico"),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(chart().fileName() + QStringLiteral(".png")),
        QStringLiteral("Imagem PNG (*.png);;Imagem SVG (*.svg)"));
    if (path.isEmpty())
        return;
    QString error;
    // Saved at a fixed 1200×700, whatever the window's size.
    if (!ChartDrawing::save(chart(), QSize(1200, 700), path, &error))
        MessageService::error(error);
}

ChartDialog::ChartDialog(const QString& title, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChartDialog"));
    setWindowTitle(title);
    PAN_Grafico = new ChartPanel(this);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("BIB_Fechar"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PAN_Grafico, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(960, 700);
}

// The view keeps its own copy of the data in m_history for the mark and the point texts.
NumberHistoryView::NumberHistoryView(const NumberHistoryChart& chart, QWidget* parent)
    : QChartView(ChartDrawing::historyChart(chart), parent), m_history(chart)
{
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(480, 320);
    setAccessibleName(QString::fromUtf8("Gráfico: ") + chart.title);
    setToolTip(QString::fromUtf8("Setas: passar de um concurso a outro"));
    // The current point's circle, a child of the chart.
    m_mark = new QGraphicsEllipseItem(this->chart());
    m_mark->setPen(QPen(OutlineColour, 2));
    m_mark->setBrush(Qt::NoBrush);
    m_mark->setVisible(false);
    connect(this->chart(), &QChart::plotAreaChanged, this, [this] { mark(); });
    // The first point becomes current when there is any.
    if (!chart.cumulative.isEmpty())
        setCurrentPoint(0);
}

void NumberHistoryView::mark()
{
    const QList<QAbstractSeries*> series = chart()->series();
    // Before layout the plot is empty; plotAreaChanged calls mark() again once it is laid out.
    if (m_current < 0 || series.isEmpty() || chart()->plotArea().isEmpty())
        return;
    // Mapped through the first series, the cumulative line added first, whose axes the expected
    // line shares.
    const QPointF at = chart()->mapToPosition(m_history.cumulative[m_current], series.first());
    // A 12 px circle centred on the point.
    m_mark->setRect(QRectF(at - QPointF(6, 6), QSizeF(12, 12)));
    m_mark->setVisible(true);
}

void NumberHistoryView::setCurrentPoint(int index)
{
    if (index < 0 || index >= m_history.cumulative.size() || index == m_current)
        return;
    m_current = index;
    mark();
    Accessibility::setDescription(this, m_history.pointText(index));
    emit currentPointChanged(index);
}

void NumberHistoryView::keyPressEvent(QKeyEvent* event)
{
    // Contests run along a horizontal x axis, so Left and Right move, clamped at both ends.
    const int next = barAfterKey(event->key(), m_current, int(m_history.cumulative.size()), false);
    if (next >= 0)
        setCurrentPoint(next);
    else
        QChartView::keyPressEvent(event);
}

NumberHistoryDialog::NumberHistoryDialog(const NumberHistoryChart& chart, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NumberHistoryDialog"));
    setWindowTitle(chart.title);
    VIEW_Historico = new NumberHistoryView(chart, this);
    VIEW_Historico->setObjectName(QStringLiteral("VIEW_Historico"));
    QList<QStringList> rows;
    // One row per cumulative point; expected.value() gives 0 when the expected list is shorter.
    for (int i = 0; i < chart.cumulative.size(); ++i)
        rows << QStringList{QString::number(int(chart.cumulative[i].x())),
                            QString::number(int(chart.cumulative[i].y())),
                            BarChart::decimal(chart.expected.value(i).y())};
    TAB_Historico = dataTable(
        this, QStringLiteral("TAB_Historico"),
        {QStringLiteral("Concurso"), QString::fromUtf8("Acumulada"), QStringLiteral("Esperada")},
        rows);
    TAB_Historico->setAccessibleName(QString::fromUtf8("Dados do gráfico: ") + chart.title);
    LAB_Ponto = new QLabel(this);
    LAB_Ponto->setObjectName(QStringLiteral("LAB_Ponto"));
    // Takes the chart by value, so the copy outlives this constructor's argument.
    const auto showPoint = [this, chart](int index) {
        LAB_Ponto->setText(chart.pointText(index));
        LAB_Ponto->setAccessibleName(LAB_Ponto->text());
        if (TAB_Historico->currentRow() != index)
            TAB_Historico->setCurrentCell(index, 0);
    };
    connect(VIEW_Historico, &NumberHistoryView::currentPointChanged, this, showPoint);
    // The table's row and the chart's point go together.
    connect(TAB_Historico, &QTableWidget::currentCellChanged, this,
            [this](int row) { VIEW_Historico->setCurrentPoint(row); });
    // The view chose its first point in its own constructor, before this connection existed, so
    // the label and row are filled here.
    showPoint(VIEW_Historico->currentPoint());
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("BIB_Fechar"));
    // Not an auto default, so Enter in the table or the chart does not close the dialog.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(VIEW_Historico, 1);
    top->addWidget(TAB_Historico);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LAB_Ponto, 1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(900, 550);
}
