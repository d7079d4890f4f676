/*
 * Fills and reads back the results table TAB_100 for tests. The constructor resets the browser's
 * shared state so every fixture starts from its defaults. addContests builds draws whose numbers
 * depend only on contest and draw code, then hands them to the history insert. rows reads every
 * matching row back as one pipe-joined line per draw, ordered by contest and draw, so a test can
 * compare a whole table as a string list.
 */
#include "results_fixture.h"

#include "data/firebird_client.h"
#include "data/lottery.h"
#include "results/results_browser.h"

ResultsDatabase::ResultsDatabase()
{
    // The browser state is process-wide, so without this reset a value left by an earlier test
    // would carry into this one.
    ResultsBrowser::state() = ResultsBrowser::State{};
}

std::array<int, 6> ResultsDatabase::numbersOf(int contest, int drawCode)
{
    // start always lies in 1..20, so the largest number, start + 29, is at most 49. Example:
    // contest 3, draw code 2 gives (21 + 6) % 20 + 1 = 8, which yields 8 12 17 21 29 37.
    const int start = (contest * 7 + drawCode * 3) % 20 + 1;
    return {start, start + 4, start + 9, start + 13, start + 21, start + 29};
}

void ResultsDatabase::addContests(int lottery, const std::vector<int>& contests)
{
    std::vector<HistoryDraw> draws;
    // Mega-Sena contests get the single draw code 60; any other lottery gets draw codes 1 and 2,
    // so two rows per contest.
    const std::vector<int> drawCodes =
        lottery == Lottery::MegaSena ? std::vector<int>{60} : std::vector<int>{1, 2};
    for (int contest : contests) {
        for (int drawCode : drawCodes) {
            HistoryDraw draw;
            draw.contest = contest;
            draw.drawCode = drawCode;
            // Each contest is dated that many days after a fixed base day, so dates rise with
            // contest numbers and never repeat.
            draw.date = QDate(2000, 1, 1).addDays(contest);
            draw.numbers = numbersOf(contest, drawCode);
            draws.push_back(draw);
        }
    }
    add(draws);
}

void ResultsDatabase::add(const std::vector<HistoryDraw>& draws)
{
    ResultsHistory::insert(draws);
}

QStringList ResultsDatabase::rows(const QString& where)
{
    Fb::Transaction transaction(dados().fastPath());
    // An empty where clause reads the whole table; otherwise the text is prefixed with WHERE and
    // inserted as given, without quoting.
    Fb::Statement select(
        transaction,
        QStringLiteral("SELECT CONCURSO, SORTEIO, DTA_SORTEIO, D1, D2, D3, D4, D5, D6, QTD_P16, "
                       "QTD_P26, QTD_P25, QTD_P24, VAL_P16, VAL_P26, VAL_P25, VAL_P24, OBSERV "
                       "FROM TAB_100 %1 ORDER BY CONCURSO, SORTEIO")
            .arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    select.execute();
    QStringList result;
    while (select.fetch()) {
        QStringList numbers, winners, prizes;
        // Columns 3..8 are D1..D6, 9..12 the winner counts and 13..16 the prize values, in the
        // SELECT's order; OBSERV at 17 is appended as stored.
        for (int i = 3; i < 9; ++i)
            numbers << QString::number(select.intAt(i));
        for (int i = 9; i < 13; ++i)
            winners << QString::number(select.intAt(i));
        for (int i = 13; i < 17; ++i)
            prizes << select.moneyAt(i).toDecimalText();
        result << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(select.intAt(0))
                      .arg(select.intAt(1))
                      .arg(select.dateAt(2).toString(Qt::ISODate), numbers.join(' '),
                           winners.join(' '), prizes.join(' '), select.textAt(17));
    }
    return result;
}
