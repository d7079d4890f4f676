#pragma once
#include "data/Unid_Dados.h"
#include "support/results_history.h"
#include "support/test_support.h"

#include <QStringList>

#include <memory>
#include <vector>

// A program folder with a new database, the data module connected to it and every message
// recorded; the browser state starts on Dupla Sena without bounds.
class ResultsDatabase : public TestDatabase
{
public:
    ResultsDatabase();

    // The six numbers a fixture stores for a draw: distinct, ascending, from its contest and
    // draw code (numbers up to 50, so valid for both lotteries).
    static std::array<int, 6> numbersOf(int contest, int drawCode);
    // Stores whole contests (both draws for 26, one for 60), one day apart from 2000-01-01.
    void addContests(int lottery, const std::vector<int>& contests);
    void add(const std::vector<HistoryDraw>& draws);

    // The rows of TAB_100 as "contest|draw|date|D1 .. D6|QTD 16 26 25 24|VAL 16 26 25 24|OBSERV".
    QStringList rows(const QString& where = QString());
};
