/*
 * Reads one lottery's CSV result history into HistoryDraw values and stores a list of them as
 * result rows through ResultImport. load picks the file and column layout by lottery. insert
 * carries the first draw's six-hit tier over to the second draw of a contest, so draws must come
 * in file order.
 */
#include "support/results_history.h"
#include "data/Unid_Dados.h"

#include "results/result_import.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <stdexcept>

namespace {

std::optional<HistoryDraw::Tier> tier(const QStringList& fields, int at)
{
    // QStringList::value gives an empty string past the end, so a missing column counts as an
    // absent tier. The prize's decimal point becomes a comma before parsing; an unparseable prize
    // becomes Money().
    if (fields.value(at).isEmpty())
        return std::nullopt;
    const auto prize = Money::fromText(QString(fields.value(at + 1)).replace('.', ','));
    return HistoryDraw::Tier{fields[at].toInt(), prize.value_or(Money())};
}

} // namespace

QString ResultsHistory::fixturesFolder()
{
    return QStringLiteral(APURADOR_TESTS_DIR "/fixtures/results");
}

std::vector<HistoryDraw> ResultsHistory::load(int lottery)
{
    // Only 60 selects Mega-Sena; any other value reads the Dupla Sena file.
    const bool mega = lottery == 60;
    QFile file(QDir(fixturesFolder()).filePath(mega ? "megasena.csv" : "duplasena.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    QTextStream lines(&file);
    lines.readLine();
    std::vector<HistoryDraw> draws;
    draws.reserve(mega ? 3100 : 6000);
    while (!lines.atEnd()) {
        const QStringList f = lines.readLine().split(';');
        if (f.size() < 15)
            continue;
        // Dupla Sena has a draw-code column at 2, which shifts every later column by one. Tiers
        // follow the numbers as winner and prize pairs, then the estimate, which is column 14 for
        // Mega-Sena and column 15 for Dupla Sena and may be absent in a 15-field Dupla Sena row.
        const int numbersAt = mega ? 2 : 3;
        HistoryDraw draw;
        draw.contest = f[0].toInt();
        draw.drawCode = mega ? 60 : f[2].toInt();
        draw.date = QDate::fromString(f[1], Qt::ISODate);
        for (int i = 0; i < 6; ++i)
            draw.numbers[i] = f[numbersAt + i].toInt();
        draw.six = tier(f, numbersAt + 6);
        draw.five = tier(f, numbersAt + 8);
        draw.four = tier(f, numbersAt + 10);
        const QString estimate = f.value(numbersAt + 12);
        if (!estimate.isEmpty())
            draw.estimate = Money::fromText(QString(estimate).replace('.', ','));
        draws.push_back(draw);
    }
    return draws;
}

void ResultsHistory::insert(const std::vector<HistoryDraw>& draws)
{
    std::vector<ResultRow> rows;
    rows.reserve(draws.size());
    HistoryDraw::Tier firstDrawSix;
    for (const HistoryDraw& draw : draws) {
        // Any draw other than 2 resets the carried tier; draw 2 reuses the tier before it.
        // Example: draw 1 with 3 winners, then draw 2 with 0, gives draw 2 winners16 3 and
        // winners26 0.
        if (draw.drawCode != 2)
            firstDrawSix = draw.six.value_or(HistoryDraw::Tier{});
        const auto six = draw.six.value_or(HistoryDraw::Tier{});
        const auto five = draw.five.value_or(HistoryDraw::Tier{});
        const auto four = draw.four.value_or(HistoryDraw::Tier{});
        ResultRow row;
        row.contest = draw.contest;
        row.drawCode = draw.drawCode;
        row.date = draw.date;
        row.numbers = draw.numbers;
        row.winners16 = firstDrawSix.winners;
        row.winners26 = six.winners;
        row.winners25 = five.winners;
        row.winners24 = four.winners;
        row.prize16 = firstDrawSix.prize;
        row.prize26 = six.prize;
        row.prize25 = five.prize;
        row.prize24 = four.prize;
        if (draw.estimate)
            row.observ = "Estimativa: R$ " + draw.estimate->toDisplayText();
        rows.push_back(row);
    }
    // Dereferences the data module instance, so one must exist; a non-empty error becomes an
    // exception.
    const QString error = ResultImport::storeRows(*TForm_Dados::instance(), rows);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}
