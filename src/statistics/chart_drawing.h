#pragma once
#include "statistics/bar_chart.h"

#include <QChartView>
#include <QDialog>
#include <QWidget>

class QChart;
class QGraphicsEllipseItem;
class QGraphicsRectItem;
class QImage;
class QLabel;
class QPushButton;
class QTableWidget;

// Qt Charts pictures of the chart descriptions.
namespace ChartDrawing {
// A new chart of the bars: the marked bars in their own colours (named in the legend), the
// reference as a dashed line across them.
QChart* barChart(const BarChart& chart);
QChart* historyChart(const NumberHistoryChart& chart);
// The chart laid out at a size in pixels and drawn `scale` times larger (a printed page wants
// more dots than a screen). Takes the chart over and deletes it.
QImage image(QChart* chart, const QSize& size, double scale = 1);
// Writes a copy of the chart as PNG or SVG, by the name's suffix; false when the file was not
// written, with *error saying why.
bool save(const BarChart& chart, const QSize& size, const QString& path, QString* error);
} // namespace ChartDrawing

// The bars: the arrow keys (Home, End) move between them, reading number and value, and the
// chosen bar is outlined; Enter (or a click on a bar) chooses one. The pointer resting on a bar
// shows what it reads.
class BarChartView : public QChartView
{
    Q_OBJECT
public:
    explicit BarChartView(QWidget* parent = nullptr);

    void setBars(const BarChart& chart);
    const BarChart& bars() const { return m_bars; }
    int currentBar() const { return m_current; }
    void setCurrentBar(int index);
    // Where a bar is drawn, in the scene's coordinates.
    QRectF barArea(int index) const;

signals:
    void currentBarChanged(int index);
    void barChosen(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Puts the outline around the current bar.
    void outline();

    BarChart m_bars;
    int m_current = -1;
    QGraphicsRectItem* m_outline = nullptr;
};

// A chart with its data as a table a screen reader reads, the bar in focus spoken in a
// line under it, and the buttons that save it as PNG or SVG.
class ChartPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPanel(QWidget* parent = nullptr);

    void setChart(const BarChart& chart);
    const BarChart& chart() const { return VIEW_Grafico->bars(); }

    BarChartView* VIEW_Grafico;
    QTableWidget* TAB_Dados;
    QLabel* LAB_Barra;
    QPushButton* BIB_Salvar;

    // Asks for a file (PNG or SVG) and writes the chart there.
    void BIB_SalvarClick();

signals:
    void barChosen(int index);

private:
    void showBar(int index);
};

// A chart of its own window: the statistics window's ranking and the history of a number.
class ChartDialog : public QDialog
{
    Q_OBJECT
public:
    ChartDialog(const QString& title, QWidget* parent = nullptr);

    ChartPanel* PAN_Grafico;
};

// The cumulative frequency of a number: the arrow keys (Home, End) move from contest to
// contest, marking the point and reading its count against the expected one.
class NumberHistoryView : public QChartView
{
    Q_OBJECT
public:
    NumberHistoryView(const NumberHistoryChart& chart, QWidget* parent = nullptr);

    int currentPoint() const { return m_current; }
    void setCurrentPoint(int index);

signals:
    void currentPointChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts the mark on the current point.
    void mark();

    NumberHistoryChart m_history;
    int m_current = -1;
    QGraphicsEllipseItem* m_mark = nullptr;
};

// The cumulative frequency of a number against the expected line, with its data as a table.
class NumberHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    NumberHistoryDialog(const NumberHistoryChart& chart, QWidget* parent = nullptr);

    NumberHistoryView* VIEW_Historico;
    QTableWidget* TAB_Historico;
    QLabel* LAB_Ponto;
};
