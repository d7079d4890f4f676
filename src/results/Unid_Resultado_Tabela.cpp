/*
 * Loads a lottery's result page from the "dados" folder under the program folder and shows its
 * table in a read-only table view. The constructor only builds the view, the progress bar and the
 * buttons, and nothing is read until BIB_CarregaClick runs. That method finds the file through
 * pageFile, reads it within a size bound, decodes it as Windows-1252, splits it into lines and
 * hands them to PageTable::read. The resulting table goes into the model, and then the model's
 * cell spans and per-column longest texts are copied onto the view. A table with a failure set is
 * still shown, and the failure is reported after it.
 */
#include "results/Unid_Resultado_Tabela.h"

#include "common/message_service.h"
#include "common/win1252.h"
#include "data/lottery.h"
#include "gui/keep_alive.h"
#include "results/page_table_model.h"
#include "results/result_import.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

TForm_Resultado_Tabela::TForm_Resultado_Tabela(QString programFolder, int lottery, QWidget* parent)
    : QDialog(parent), m_programFolder(std::move(programFolder)), m_lottery(lottery)
{
    setObjectName(QStringLiteral("TForm_Resultado_Tabela"));
    setWindowTitle(QStringLiteral(".: Tabela de Resultados :."));

    // A table view, not a rendered document: cells never break inside a word, and only the
    // rows on screen are laid out, so the whole history opens at once.
    m_model = new PageTableModel(this);
    FRV_Resultado = new QTableView(this);
    FRV_Resultado->setObjectName(QStringLiteral("FRV_Resultado"));
    FRV_Resultado->setAccessibleName(QStringLiteral("Tabela de resultados"));
    FRV_Resultado->setModel(m_model);
    FRV_Resultado->setWordWrap(false);
    FRV_Resultado->setAlternatingRowColors(true);
    FRV_Resultado->setSelectionBehavior(QAbstractItemView::SelectRows);
    FRV_Resultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FRV_Resultado->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    // Every row gets the same fixed height, the font's line height plus 6 pixels of room, so no
    // row is sized to its contents.
    FRV_Resultado->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FRV_Resultado->verticalHeader()->setDefaultSectionSize(FRV_Resultado->fontMetrics().height() +
                                                           6);
    FRV_Resultado->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    BIB_Carrega = new QPushButton(QStringLiteral("Carrega"), this);
    BIB_Carrega->setObjectName(QStringLiteral("BIB_Carrega"));
    BIB_Carrega->setDefault(true);
    PGB_Carga = new QProgressBar(this);
    PGB_Carga->setObjectName(QStringLiteral("PGB_Carga"));
    PGB_Carga->setAccessibleName(QStringLiteral("Andamento da carga"));
    // The bar counts in percent and stays hidden until a load starts.
    PGB_Carga->setRange(0, 100);
    PGB_Carga->hide();
    BIB_Cancela = new QPushButton(QStringLiteral("Cancela"), this);
    BIB_Cancela->setObjectName(QStringLiteral("BIB_Cancela"));
    // Without auto-default, Enter keeps going to "Carrega" even while "Cancela" has the focus.
    BIB_Cancela->setAutoDefault(false);
    connect(BIB_Carrega, &QPushButton::clicked, this, &TForm_Resultado_Tabela::BIB_CarregaClick);
    connect(BIB_Cancela, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PGB_Carga, 1);
    buttons->addStretch();
    buttons->addWidget(BIB_Carrega);
    buttons->addWidget(BIB_Cancela);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FRV_Resultado);
    layout->addLayout(buttons);
    resize(800, 560);
}

// The file name depends on the lottery, and any other lottery gives an empty path, which
// BIB_CarregaClick takes as nothing to load.
QString TForm_Resultado_Tabela::pageFile(const QString& programFolder, int lottery)
{
    QString name;
    if (lottery == Lottery::DuplaSena)
        name = QStringLiteral("d_dplsen.htm");
    else if (lottery == Lottery::MegaSena)
        name = QStringLiteral("d_megasc.htm");
    else
        return {};
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("dados")));
    // The first file whose name equals the expected one, ignoring case, is returned as it is
    // spelled on disk, for example "D_DPLSEN.HTM".
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    // With no match, the lower-case path is still returned, so the caller's read fails and reports
    // the file, unlike the empty path that means another lottery.
    return folder.filePath(name);
}

void TForm_Resultado_Tabela::BIB_CarregaClick()
{
    const QString path = pageFile(m_programFolder, m_lottery);
    if (path.isEmpty())
        return;
    // The bar is painted at once, because the read and the parse below run without returning to
    // the event loop.
    PGB_Carga->setValue(0);
    PGB_Carga->show();
    PGB_Carga->repaint();
    QString failure;
    const std::optional<QByteArray> content =
        ResultImport::readBounded(path, ResultImport::MaxPageBytes, &failure);
    // On a failed read the bar is hidden again and the view keeps whatever table it showed before.
    if (!content) {
        PGB_Carga->hide();
        MessageService::error(QString::fromUtf8("Não foi possível abrir a tabela de resultados:"
                                                "\r%1\rDescompacte o arquivo da CEF na pasta "
                                                "dados.")
                                  .arg(failure));
        return;
    }
    FRV_Resultado->viewport()->setCursor(Qt::BusyCursor);
    const QStringList lines = ResultImport::textLines(Win1252::decode(*content));
    const std::function<bool()> keepAlive = keepWindowsAlive();
    PageTable::Table table;
    {
        const WindowsBusy busy(this);
        table = PageTable::read(lines, [&](int line, int lineCount) {
            // A new value repaints the bar at once: only as often as the window's own events run.
            if (keepAlive())
                PGB_Carga->setValue(static_cast<int>(qint64(line) * 100 / lineCount));
        });
    }
    // Spans from an earlier load would otherwise stay on the cells of the new table.
    FRV_Resultado->clearSpans();
    m_model->setTable(table);
    for (const PageTableModel::Span& span : m_model->spans())
        FRV_Resultado->setSpan(span.row, span.column, span.rows, span.columns);
    // Each column as wide as its longest text: measuring the texts themselves is far cheaper
    // than asking the view for the size of every cell.
    const QFontMetrics cells(FRV_Resultado->font());
    const QFontMetrics header(FRV_Resultado->horizontalHeader()->font());
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString longest = m_model->longestText(column);
        // The width is the wider of the cell and header advances of the longest text, plus twice
        // the header height as margin: 120 pixels of text with a 16-pixel header gives 152.
        FRV_Resultado->setColumnWidth(
            column, std::max(cells.horizontalAdvance(longest), header.horizontalAdvance(longest)) +
                        2 * header.height());
    }
    // The window title is taken from the page's own title.
    setWindowTitle(QStringLiteral(".: ") + table.title + QStringLiteral(" :."));
    PGB_Carga->setValue(100);
    FRV_Resultado->viewport()->setCursor(Qt::ArrowCursor);
    PGB_Carga->hide();
    // The failure comes after the table is in place, so the box shows over the rows that were
    // read.
    if (!table.failure.isEmpty())
        MessageService::error(QString::fromUtf8("A tabela de resultados %1 foi lida só até a "
                                                "linha com erro:\r%2")
                                  .arg(QDir::toNativeSeparators(path), table.failure));
}
