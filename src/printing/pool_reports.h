#pragma once
#include "printing/report_document.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TForm_Dados;

// A report of a pool laid out as a table in a monospaced font: a page header with the title
// and the pool's heading data, the column titles on every page, one line per row, closing
// lines after the last row, and a footer with the page number on every page.
class TableReport
{
public:
    struct Column
    {
        QString title;
        int width = 0; // characters
        bool alignRight = false;
    };

    explicit TableReport(QString title);

    // A "label: value" pair of the heading data, two to a line; one too long for half a line
    // takes a whole line, wrapped when longer, so that no text runs into another.
    void addHeading(const QString& label, const QString& value);
    // Columns are laid out left to right, two blanks apart.
    void addColumn(const QString& title, int width, bool alignRight = false);
    // One cell per column.
    void addRow(const QStringList& cells);
    void addClosingLine(const QString& text);

    ReportDocument render() const;

private:
    QStringList headingLines() const;
    QString rowText(const QStringList& cells) const;

    QString m_title;
    QList<QPair<QString, QString>> m_headings;
    QList<Column> m_columns;
    QList<QStringList> m_rows;
    QStringList m_closingLines;
};

namespace PoolReports {
// Report titles, which are also the preview's caption.
QString betsTitle();
QString participantsTitle();

// "REP_Apostas": each bet of the pool with its numbers, value and checking result.
// "REP_Participantes": each participant with name, shares, paid flag and part of the prize,
// then the remainder of the prize and the totals paid and unpaid. Read through the
// data module (SDS_Jogos, SDS_Apostas, SDS_Particip); empty after a database failure.
std::optional<ReportDocument> bets(TForm_Dados& dados, int pool);
std::optional<ReportDocument> participants(TForm_Dados& dados, int pool);
} // namespace PoolReports
