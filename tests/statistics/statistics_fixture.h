#pragma once
#include "data/Unid_Dados.h"
#include "statistics/combinations.h"
#include "support/test_support.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// A program folder with a new database and the data module connected to it, plus the few
// writes and reads the frequency tests need. Rows of a frequency table read as text
// "02 05|1|3|1234|2013-01-05|001234" (numbers|draw|QUANT|ULT_CONC|DTA_ULT|OBSERV).
class StatisticsDatabase : public TestDatabase
{
public:
    void addDraw(int contest, int drawCode, const QDate& date, const std::array<int, 6>& numbers);
    struct Row
    {
        Combinations::Tuple numbers;
        int drawCode;
        int quant;
        int lastContest;
        QDate lastDate;
        QString observ;
    };
    void addRows(int size, const std::vector<Row>& rows);
    // Every row of the table in key order of numbers and draw code, optionally filtered.
    QStringList rows(int size, const QString& where = QString());

    static QString rowText(const QList<int>& numbers, int drawCode, int quant, int lastContest,
                           const QDate& lastDate, const QString& observ);
};

// Records what long tasks write into the message area while it lives.
class RecordedMessageArea
{
public:
    RecordedMessageArea();
    ~RecordedMessageArea();
    QStringList texts;
};
