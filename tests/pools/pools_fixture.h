#pragma once
#include "data/Unid_Dados.h"
#include "support/results_history.h"
#include "support/test_support.h"

#include <QApplication>
#include <QTimer>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// A program folder with a new database and the data module connected to it, and the few rows
// the tests of players, pools, participants and bets start from.
class PoolsDatabase : public TestDatabase
{
public:
    int addPlayer(const QString& name);
    // A pool of the lottery (26 or 60); returns its number.
    int addPool(int lottery, const QString& description = QStringLiteral("BOLAO"));
    int addParticipant(int pool, int player, int shares, bool paid);
    void addBet(int pool, const std::array<int, 6>& numbers, qint64 cents = 100,
                std::optional<int> hits = std::nullopt);
    // `count` bets of every combination in turn, each worth a different amount (1,00 up),
    // stored together.
    void addBets(int pool, int count);
    // Pools numbered 1 to `highest` of which only `kept` remain.
    void keepPools(int highest, const QList<int>& kept);

    // The rows of a statement, columns joined by "|".
    QStringList rows(const QString& sql);
};

// A result row for ResultsHistory::insert, with the prize of four, five and six hits in cents.
HistoryDraw resultDraw(int contest, int drawCode, const std::array<int, 6>& numbers,
                       qint64 four = 0, qint64 five = 0, qint64 six = 0);

// Runs `act` on the next modal dialog of type T once it is shown (the caller then opens it).
template <typename T> void whenModal(std::function<void(T*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}
