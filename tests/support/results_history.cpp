#include "support/results_history.h"

#include "data/firebird_client.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <stdexcept>

namespace {

std::optional<HistoryDraw::Tier> tier(const QStringList& fields, int at)
{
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

void ResultsHistory::insert(Fb::Database& database, const std::vector<HistoryDraw>& draws)
{
    Fb::Transaction transaction(database);
    Fb::Statement insert(transaction,
                         "INSERT INTO TAB_100 (CONCURSO, SORTEIO, DTA_SORTEIO, D1, D2, D3, D4, D5, "
                         "D6, QTD_P16, QTD_P26, QTD_P25, QTD_P24, VAL_P16, VAL_P26, VAL_P25, "
                         "VAL_P24, OBSERV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?, ?)");
    HistoryDraw::Tier firstDrawSix;
    for (const HistoryDraw& draw : draws) {
        if (draw.drawCode != 2)
            firstDrawSix = draw.six.value_or(HistoryDraw::Tier{});
        insert.setInt(0, draw.contest);
        insert.setInt(1, draw.drawCode);
        insert.setDate(2, draw.date);
        for (int i = 0; i < 6; ++i)
            insert.setInt(3 + i, draw.numbers[i]);
        const auto six = draw.six.value_or(HistoryDraw::Tier{});
        const auto five = draw.five.value_or(HistoryDraw::Tier{});
        const auto four = draw.four.value_or(HistoryDraw::Tier{});
        insert.setInt(9, firstDrawSix.winners);
        insert.setInt(10, six.winners);
        insert.setInt(11, five.winners);
        insert.setInt(12, four.winners);
        insert.setMoney(13, firstDrawSix.prize);
        insert.setMoney(14, six.prize);
        insert.setMoney(15, five.prize);
        insert.setMoney(16, four.prize);
        insert.setText(17, draw.estimate ? "Estimativa: R$ " + draw.estimate->toDisplayText()
                                         : QString());
        insert.execute();
    }
    transaction.commit();
}
