// Speed of the results statistics charts on the whole Mega-Sena history: the draws read, the
// frequency and delay of every number computed, and both charts built and drawn as on the
// screen. The floor is the same draws read by the query alone, in the same run. Prints one
// name=value line per figure.
#include "bench_support.h"
#include "data/Unid_Dados.h"
#include "results/results_charts.h"
#include "statistics/chart_drawing.h"
#include "support/results_history.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using Bench::require;
using Bench::seconds;

namespace {

constexpr int Runs = 5;

// The middle of several runs: one slow run on a shared machine does not decide the figure.
double median(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run)
        times.push_back(seconds(work));
    std::sort(times.begin(), times.end());
    return times[Runs / 2];
}

} // namespace

int main(int argc, char** argv)
{
    Bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    Bench::ProgramFolder folder;
    const std::vector<HistoryDraw> history = ResultsHistory::load(60);
    ResultsHistory::insert(history);

    int read = 0;
    const double floorSeconds = median([&] {
        const auto draws =
            readResultDraws(*TForm_Dados::instance(), StatisticsDraws::MegaSena, 1, 999999);
        require(draws.has_value(), "leitura dos sorteios");
        read = int(draws->size());
    });
    require(read == int(history.size()), "todos os sorteios");

    int bars = 0;
    const double chartSeconds = median([&] {
        const auto draws =
            readResultDraws(*TForm_Dados::instance(), StatisticsDraws::MegaSena, 1, 999999);
        require(draws.has_value(), "leitura dos sorteios");
        const ResultsCharts::NumberSeries series = ResultsCharts::numberSeries(*draws, 60);
        bars = 0;
        for (const BarChart& chart :
             {ResultsCharts::frequencyChart(series), ResultsCharts::delayChart(series)}) {
            const QImage drawn =
                ChartDrawing::image(ChartDrawing::barChart(chart), QSize(1000, 640));
            require(!drawn.isNull(), "desenho do gráfico");
            bars += chart.size();
        }
    });
    require(bars == 120, "barras dos dois gráficos");

    std::printf("Charts of %d Mega-Sena draws: %.3f s (reading the draws alone: %.3f s)\n", read,
                chartSeconds, floorSeconds);
    std::printf("chart_frequency_ms_all_s=%.3f\n", chartSeconds);
    std::printf("chart_frequency_floor_s=%.3f\n", floorSeconds);
    std::printf("chart_frequency_ratio_vs_floor=%.2f\n", chartSeconds / floorSeconds);
    return 0;
}
