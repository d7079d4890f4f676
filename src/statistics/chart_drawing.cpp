#include "statistics/chart_drawing.h"

#include "common/atomic_file.h"
#include "common/message_service.h"

#include <QAccessible>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor BarColour(0x2e, 0x6d, 0xb4);
const QColor HighColour(0xd6, 0x27, 0x28);
const QColor LowColour(0x17, 0xbe, 0xcf);
const QColor CurrentColour(0xff, 0xa5, 0x00);
const QColor ReferenceColour(0x33, 0x33, 0x33);

// Horizontal charts list the first bar at the top: the axis runs from the bottom.
int positionOf(const BarChart& chart, int index)
{
    return chart.horizontal ? chart.size() - 1 - index : index;
}

void fillTable(QTableWidget* table, const QStringList& header, const QList<QStringList>& rows)
{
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
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    fillTable(table, header, rows);
    return table;
}

} // namespace

namespace ChartDrawing {

QChart* barChart(const BarChart& chart)
{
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
    series->setBarWidth(0.8);
    for (QBarSet* set : {plain, high, low}) {
        set->setPen(Qt::NoPen);
        set->setSelectedColor(CurrentColour);
        if (set == plain ||
            std::any_of(chart.marks.cbegin(), chart.marks.cend(), [&](BarChart::Mark mark) {
                return mark == (set == high ? BarChart::Mark::High : BarChart::Mark::Low);
            }))
            series->append(set);
        else
            delete set;
    }
    result->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setTitleText(chart.categoryTitle);
    auto* values = new QValueAxis;
    values->setTitleText(chart.valueTitle);
    values->setLabelFormat(QStringLiteral("%d"));
    const int largest =
        size > 0 ? *std::max_element(chart.values.cbegin(), chart.values.cend()) : 0;
    values->setRange(0, std::max({1.0, double(largest), chart.reference.value_or(0)}));
    values->applyNiceNumbers();
    QFont small = categories->labelsFont();
    small.setPointSizeF(size > 40 ? 6.5 : 8);
    categories->setLabelsFont(small);
    categories->setTruncateLabels(false);
    if (!chart.horizontal && size > 20)
        categories->setLabelsAngle(-90);
    result->addAxis(categories, chart.horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    result->addAxis(values, chart.horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);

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
    result->legend()->setAlignment(Qt::AlignBottom);
    return result;
}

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
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setBackgroundRoundness(0);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    scene.setSceneRect(chart->geometry());
    scene.render(&painter, QRectF(QPointF(0, 0), size), scene.sceneRect());
}

} // namespace

QImage image(QChart* chart, const QSize& size, double scale)
{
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
    AtomicFile file(path);
    if (!file.open()) {
        *error = file.error();
        return false;
    }
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(chart.title);
        QPainter painter(&generator);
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
    setFocusPolicy(Qt::StrongFocus);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(640, 400);
}

void BarChartView::setBars(const BarChart& chart)
{
    m_bars = chart;
    m_current = -1;
    QChart* drawn = ChartDrawing::barChart(chart);
    QChart* previous = this->chart();
    setChart(drawn);
    delete previous;
    setAccessibleName(QString::fromUtf8("Gráfico: ") + chart.title);
    // A click on a bar chooses it, as Enter does.
    for (QAbstractSeries* series : drawn->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            connect(bars, &QAbstractBarSeries::clicked, this, [this](int position, QBarSet*) {
                const int index = positionOf(m_bars, position);
                setCurrentBar(index);
                emit barChosen(index);
            });
    if (chart.size() > 0)
        setCurrentBar(0);
}

void BarChartView::highlight(int index, bool on)
{
    const int position = positionOf(m_bars, index);
    for (QAbstractSeries* series : chart()->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            for (QBarSet* set : bars->barSets())
                if (set->at(position) != 0 || set == bars->barSets().first())
                    set->setBarSelected(position, on);
}

void BarChartView::setCurrentBar(int index)
{
    if (index < 0 || index >= m_bars.size() || index == m_current)
        return;
    if (m_current >= 0)
        highlight(m_current, false);
    m_current = index;
    highlight(m_current, true);
    setAccessibleDescription(m_bars.barText(index));
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    emit currentBarChanged(index);
}

void BarChartView::keyPressEvent(QKeyEvent* event)
{
    const int last = m_bars.size() - 1;
    const int forward = m_bars.horizontal ? Qt::Key_Down : Qt::Key_Right;
    const int backward = m_bars.horizontal ? Qt::Key_Up : Qt::Key_Left;
    if (event->key() == forward)
        setCurrentBar(std::min(m_current + 1, last));
    else if (event->key() == backward)
        setCurrentBar(std::max(m_current - 1, 0));
    else if (event->key() == Qt::Key_Home)
        setCurrentBar(0);
    else if (event->key() == Qt::Key_End)
        setCurrentBar(last);
    else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_current >= 0)
        emit barChosen(m_current);
    else
        QChartView::keyPressEvent(event);
}

ChartPanel::ChartPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PAN_Grafico"));
    VIEW_Grafico = new BarChartView(this);
    VIEW_Grafico->setObjectName(QStringLiteral("VIEW_Grafico"));
    VIEW_Grafico->setToolTip(QString::fromUtf8(
        "Setas: passar de uma barra a outra; Enter ou clique: histórico da dezena"));
    TAB_Dados = dataTable(this, QStringLiteral("TAB_Dados"), {}, {});
    TAB_Dados->setAccessibleName(QString::fromUtf8("Dados do gráfico"));
    TAB_Dados->setMinimumWidth(220);
    LAB_Barra = new QLabel(this);
    LAB_Barra->setObjectName(QStringLiteral("LAB_Barra"));
    BIB_Salvar = new QPushButton(QString::fromUtf8("&Salvar Gráfico..."), this);
    BIB_Salvar->setObjectName(QStringLiteral("BIB_Salvar"));
    BIB_Salvar->setAutoDefault(false);
    BIB_Salvar->setToolTip(QString::fromUtf8("Salvar o gráfico como imagem PNG ou SVG"));
    connect(BIB_Salvar, &QPushButton::clicked, this, &ChartPanel::BIB_SalvarClick);
    connect(VIEW_Grafico, &BarChartView::currentBarChanged, this, &ChartPanel::showBar);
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
    fillTable(TAB_Dados, chart.tableHeader, chart.tableRows);
    TAB_Dados->setAccessibleName(QString::fromUtf8("Dados do gráfico: ") + chart.title);
    LAB_Barra->clear();
    VIEW_Grafico->setBars(chart);
}

void ChartPanel::showBar(int index)
{
    LAB_Barra->setText(chart().barText(index));
    LAB_Barra->setAccessibleName(LAB_Barra->text());
    if (TAB_Dados->currentRow() != index)
        TAB_Dados->setCurrentCell(index, 0);
}

void ChartPanel::BIB_SalvarClick()
{
    const QString path = MessageService::instance().saveFileName(
        QString::fromUtf8("Salvar Gráfico"), QString(),
        QStringLiteral("Imagem PNG (*.png);;Imagem SVG (*.svg)"));
    if (path.isEmpty())
        return;
    QString error;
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
    resize(900, 600);
}

NumberHistoryDialog::NumberHistoryDialog(const NumberHistoryChart& chart, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NumberHistoryDialog"));
    setWindowTitle(chart.title);
    VIEW_Historico = new QChartView(ChartDrawing::historyChart(chart), this);
    VIEW_Historico->setObjectName(QStringLiteral("VIEW_Historico"));
    VIEW_Historico->setAccessibleName(QString::fromUtf8("Gráfico: ") + chart.title);
    VIEW_Historico->setRenderHint(QPainter::Antialiasing);
    VIEW_Historico->setMinimumSize(480, 320);
    QList<QStringList> rows;
    for (int i = 0; i < chart.cumulative.size(); ++i)
        rows << QStringList{QString::number(int(chart.cumulative[i].x())),
                            QString::number(int(chart.cumulative[i].y())),
                            QString::number(chart.expected.value(i).y(), 'f', 1)};
    TAB_Historico = dataTable(
        this, QStringLiteral("TAB_Historico"),
        {QStringLiteral("Concurso"), QString::fromUtf8("Acumulada"), QStringLiteral("Esperada")},
        rows);
    TAB_Historico->setAccessibleName(QString::fromUtf8("Dados do gráfico: ") + chart.title);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("BIB_Fechar"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(VIEW_Historico, 1);
    top->addWidget(TAB_Historico);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(900, 550);
}
