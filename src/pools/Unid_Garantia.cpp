/*
 * Builds a read-only dialog that shows a Guarantee::Table as a four-by-four grid. Each row is a
 * count k of numbers drawn and each column a count t of hits, both running from Guarantee::MinSize
 * to Guarantee::MaxSize. textoCelula turns each Guarantee::Cell into its text, and the constructor
 * fills the grid with that text. The constructor then sizes every column from the text so the
 * whole grid fits without scrolling sideways. A single Fechar button closes the dialog with
 * accept.
 */
#include "pools/Unid_Garantia.h"

#include "gui/widget_kit.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

QString TForm_Garantia::textoCelula(const Guarantee::Cell& cell)
{
    // A cell that does not apply wins over every other field, and a guaranteed cell shows no
    // holes; only the remaining case reads the holes and the example.
    if (!cell.applies)
        return QStringLiteral("-");
    if (cell.guaranteed)
        return QStringLiteral("garantido");
    QStringList example;
    // Each example number is padded to two digits, so the numbers 1, 2 and 7 become "01 02 07".
    for (int number : cell.example)
        example << QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    // Brazilian Portuguese groups thousands with a dot, so 1234 holes read "1.234 furos"; exactly
    // 1 hole takes the singular "furo".
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("%1 %2\n(ex.: %3)")
        .arg(br.toString(qint64(cell.holes)),
             cell.holes == 1 ? QStringLiteral("furo") : QStringLiteral("furos"),
             example.join(QLatin1Char(' ')));
}

TForm_Garantia::TForm_Garantia(const Guarantee::Table& table, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Garantia"));
    setWindowTitle(QStringLiteral(".: Garantia das Apostas :."));

    const int n = int(table.numbers.size());
    LAB_Frase = new QLabel(QString::fromUtf8("Se k das suas %1 dezenas forem sorteadas, ao menos "
                                             "uma aposta terá t acertos ou mais.")
                               .arg(n),
                           this);
    LAB_Frase->setObjectName(QStringLiteral("LAB_Frase"));
    LAB_Frase->setWordWrap(true);

    TBL_Garantia = new QTableWidget(4, 4, this);
    TBL_Garantia->setObjectName(QStringLiteral("TBL_Garantia"));
    TBL_Garantia->setAccessibleName(QStringLiteral("Garantia das apostas"));
    TBL_Garantia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the button instead of walking through its sixteen cells.
    TBL_Garantia->setTabKeyNavigation(false);
    QStringList rows;
    QStringList columns;
    for (int i = Guarantee::MinSize; i <= Guarantee::MaxSize; ++i) {
        rows << QStringLiteral("k = %1 sorteadas").arg(i);
        columns << QStringLiteral("t = %1 acertos").arg(i);
    }
    TBL_Garantia->setVerticalHeaderLabels(rows);
    TBL_Garantia->setHorizontalHeaderLabels(columns);
    // Row and column indexes are offsets from Guarantee::MinSize: with MinSize 3, k = 4 and t = 5
    // land in row 1, column 2.
    for (int k = Guarantee::MinSize; k <= Guarantee::MaxSize; ++k)
        for (int t = Guarantee::MinSize; t <= Guarantee::MaxSize; ++t)
            TBL_Garantia->setItem(k - Guarantee::MinSize, t - Guarantee::MinSize,
                                  new QTableWidgetItem(textoCelula(table.cell(k, t))));
    // Each column as wide as its title and the longer line of its cells (the count, or the
    // example under it): the four columns show side by side.
    const QFontMetrics font = TBL_Garantia->fontMetrics();
    // Each side of a cell keeps the style's focus frame margin plus four pixels clear of text.
    const int padding = 2 * (TBL_Garantia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 4);
    // The grid's width starts with everything beside the columns: the row titles, both frame edges
    // and room for a vertical scroll bar.
    int tableWidth = TBL_Garantia->verticalHeader()->sizeHint().width() +
                     2 * TBL_Garantia->frameWidth() +
                     TBL_Garantia->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < TBL_Garantia->columnCount(); ++column) {
        int width = TBL_Garantia->horizontalHeader()->sectionSizeHint(column);
        for (int row = 0; row < TBL_Garantia->rowCount(); ++row)
            for (const QString& line :
                 TBL_Garantia->item(row, column)->text().split(QLatin1Char('\n')))
                width = std::max(width, font.horizontalAdvance(line) + padding);
        TBL_Garantia->setColumnWidth(column, width);
        tableWidth += width;
    }
    // Rows grow only after the widths are set, so two-line cells get their full height.
    TBL_Garantia->resizeRowsToContents();
    TBL_Garantia->setMinimumWidth(std::max(720, tableWidth));
    // A current cell from the start gives keyboard users a place in the grid.
    TBL_Garantia->setCurrentCell(0, 0);

    BIB_Fechar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Fechar"), QStringLiteral("&Fechar"));
    BIB_Fechar->setAccessibleName(QStringLiteral("Fechar"));
    BIB_Fechar->setDefault(true); // the window only shows: Enter closes it
    connect(BIB_Fechar, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LAB_Frase);
    layout->addWidget(TBL_Garantia);
    layout->addWidget(BIB_Fechar, 0, Qt::AlignRight);
}
