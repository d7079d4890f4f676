#pragma once
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

// A bar chart described without widgets: what the chart windows draw, the data table a screen
// reader reads and what the printed listing shows.
struct BarChart
{
    enum class Mark
    {
        None,
        High, // the most drawn, or the longest absent
        Low   // the least drawn
    };

    QString title;
    QString categoryTitle;
    QString valueTitle;
    // What one unit of a value is called when a bar is read aloud ("vezes", "concursos").
    QString unit;
    QStringList labels;
    QList<int> values;
    QList<Mark> marks;
    // What the marked bars are ("mais sorteada", "menos sorteada"): legend and spoken text.
    QString highName;
    QString lowName;
    // Bars from left to right, or from the top down.
    bool horizontal = false;
    // A reference value drawn across the bars, with its name (the expected frequency).
    std::optional<double> reference;
    QString referenceName;
    // The data as a table: its column titles and one row per bar.
    QStringList tableHeader;
    QList<QStringList> tableRows;

    int size() const { return int(values.size()); }
    // "Dezena 05: 312 vezes, mais sorteada".
    QString barText(int index) const;
    // The title as the name of a file, without its suffix: lower case, without accents, words
    // joined by "_" ("frequencia_das_dezenas_mega_sena_concursos_1_a_2700").
    QString fileName() const;

    // A value with one decimal, as Brazilian Portuguese writes it ("359,8").
    static QString decimal(double value);
};

// A line chart of one number over the contests of a selection.
struct NumberHistoryChart
{
    QString title;
    // x the contest, y the count up to and including it.
    QList<QPointF> cumulative;
    // x the contest, y what an even share of the draws would give by then.
    QList<QPointF> expected;

    // "Concurso 1234: 45 vezes, esperada 44,8".
    QString pointText(int index) const;
};
