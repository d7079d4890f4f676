#pragma once
#include "data/lottery.h"
#include "data/money.h"
#include "results/results_statistics.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class PageSink;
class PrintPictures;
class QPainter;
class TForm_Dados;

// The text listings drawn straight on the printer's pages in a monospaced font: the checking
// report of a pool, the results listing and the results statistics. Coordinates are dots of a
// 600-dpi page.

// A checking result of four hits or more of one bet in one draw (a row of TAB_250).
struct CheckingEntry
{
    int bet = 0;
    int contest = 0;
    int draw = 0;
    int hits = 0;
    Money prize;

    // "000012  0123     04        1.234,56": draw blank for Mega-Sena (60).
    QString text() const;
};

// A stored draw as the results listing prints it.
struct ResultLine
{
    int contest = 0;
    int draw = 0;
    QDate date;
    std::array<int, 6> numbers{};
    int sixWinners = 0;
    int fiveWinners = 0;
    int fourWinners = 0;
    Money sixPrize;

    // Draw "-" for Mega-Sena (60).
    QString text() const;
};

// The contests and draws chosen in the printing window for the results listing and the
// statistics: first and last contest as typed (0 when empty), the lottery and, for Dupla
// Sena, the draws (0 both, 1 the first, 2 the second).
struct ResultsSelection
{
    bool megaSena = false;
    int draws = 0;
    int first = 0;
    int last = 0;

    Lottery lottery() const { return Lottery(megaSena ? Lottery::MegaSena : Lottery::DuplaSena); }
    QString lotteryText() const;
    QString drawsText() const;
    int drawCode1() const;
    int drawCode2() const;
    // The same choice as the results statistics window makes it.
    StatisticsDraws statisticsDraws() const;
};

// The statistics ranking: numbers ordered by how often they were drawn, ties by number,
// least drawn first. Counts are compared as numbers, so 1000 or more order correctly.
QList<int> rankNumbers(const ResultsCounts& counts, int highest);

namespace Listings {
// Rows of the listings, read through the data module's SQQ_Aux. Empty after a database
// failure, shown in the error box.
std::optional<QList<CheckingEntry>> checkingEntries(TForm_Dados& dados, int pool);
std::optional<QList<ResultLine>> resultLines(TForm_Dados& dados, const ResultsSelection& selection);
std::optional<ResultsCounts> countDraws(TForm_Dados& dados, const ResultsSelection& selection);
// The draws of the statistics, ordered by contest, for its chart page.
std::optional<QList<ContestDraw>> statisticsDraws(TForm_Dados& dados,
                                                  const ResultsSelection& selection);
} // namespace Listings

class ListingPrinter
{
public:
    static constexpr int Left = 500;
    static constexpr int FirstLine = 1580;
    static constexpr int LineStep = 120;
    static constexpr int LastLine = 6499;

    // The pictures of the page header.
    static QStringList pictureNames();

    explicit ListingPrinter(const PrintPictures& pictures);

    void printChecking(PageSink& sink, int pool, const QList<CheckingEntry>& entries) const;
    void printResults(PageSink& sink, const ResultsSelection& selection,
                      const QList<ResultLine>& lines) const;
    void printStatistics(PageSink& sink, const ResultsSelection& selection,
                         const ResultsCounts& counts) const;
    // The header of the statistics' page of charts.
    void chartsHeader(QPainter& painter, const ResultsSelection& selection) const;

private:
    enum class Kind
    {
        Checking = 1,
        Results = 2,
        Statistics = 3,
        Charts = 4
    };
    void header(QPainter& painter, Kind kind, const QString& detail) const;
    // Moves y one line down; past the last line of a page, closes the page with its footer
    // and starts the next one.
    void nextLine(PageSink& sink, int& y, int& page, Kind kind, const QString& detail) const;

    const PrintPictures& m_pictures;
};
