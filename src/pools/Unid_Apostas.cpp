/*
 * Shows the pool's bets from the data module's SDS_Apostas row set in a fixed-size dialog and
 * drives every change to them. Each button opens a modal dialog or registered opener, then calls
 * atualizaLista with how much of the list to refresh, and a full re-read keeps the current bet
 * selected when it still exists. The guarantee runs in place with a cancel tied to Sair, and its
 * progress bar shows only on long runs. m_execucao links that run to reject(), so closing cancels
 * the run rather than the dialog.
 */
#include "pools/Unid_Apostas.h"

#include "common/message_service.h"
#include "common/run_cancelled.h"
#include "data/Unid_Dados.h"
#include "gui/keep_alive.h"
#include "gui/widget_kit.h"
#include "gui/window_openers.h"
#include "pools/Unid_Apostas_Altera.h"
#include "pools/Unid_Apostas_Importa.h"
#include "pools/Unid_Conferencia.h"
#include "pools/Unid_Garantia.h"
#include "pools/apostas.h"
#include "pools/jogo_atual.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Every access goes through the data module's instance, so the grid and all the actions here work
// on the same row set.
RowSet& apostas()
{
    return *TForm_Dados::instance()->SDS_Apostas;
}
} // namespace

TForm_Apostas::TForm_Apostas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Apostas"));
    setWindowTitle(QString::fromUtf8(".: Apostas do Bolão :."));
    DBG_Apostas = new QTableView(this);
    DBG_Apostas->setObjectName(QStringLiteral("DBG_Apostas"));
    DBG_Apostas->setAccessibleName(QStringLiteral("Apostas"));
    // The widest values the columns show whole: bet numbers and contests as the keys hold
    // them, amounts up to 999.999.999,99.
    std::vector<WidgetKit::Column> columns{{QStringLiteral("PK_TAB_240_NUR"),
                                            QString::fromUtf8("Número"), 60, false,
                                            QStringLiteral("9999999999")}};
    // The six drawn numbers, each centred in a 40-pixel column titled with its own field name.
    for (const char* number : {"D1", "D2", "D3", "D4", "D5", "D6"})
        columns.push_back({QString::fromLatin1(number), QString::fromLatin1(number), 40, true});
    columns.push_back({QStringLiteral("VAL_APOSTA"), QStringLiteral("Valor"), 50, false,
                       QStringLiteral("999999999,99")});
    columns.push_back(
        {QStringLiteral("CONF_CONC"), QStringLiteral("Conc"), 50, false, QStringLiteral("999999")});
    columns.push_back({QStringLiteral("CONF_ACERTO"), QStringLiteral("Acerto"), 56});
    columns.push_back({QStringLiteral("CONF_PREMIO"), QString::fromUtf8("Prêmio"), 60, false,
                       QStringLiteral("999.999.999,99")});
    WidgetKit::showRowSet(DBG_Apostas, &apostas(), columns);
    // The width comes from the columns so that no horizontal scroll bar shows; 400 pixels of
    // height is left for the rows.
    DBG_Apostas->setMinimumSize(WidgetKit::gridWidth(DBG_Apostas), 400);
    connect(DBG_Apostas->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TForm_Apostas::DBG_ApostasTitleClick);
    // The filter sees the grid's key presses before the grid handles them, so eventFilter can
    // count the rows first.
    DBG_Apostas->installEventFilter(this);

    BIB_Incluir =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Incluir"), QStringLiteral("&Incluir"));
    BIB_Excluir =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Excluir"), QStringLiteral("&Excluir"));
    BIB_Alterar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Alterar"), QStringLiteral("&Alterar"));
    BIB_Importar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Importar"), QStringLiteral("Impor&tar"));
    BIB_Conferir =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Conferir"), QStringLiteral("&Conferir"));
    BIB_Garantia =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Garantia"), QStringLiteral("&Garantia"));
    BIB_Garantia->setAccessibleName(QStringLiteral("Garantia"));
    BIB_Reler = WidgetKit::pushButton(this, QStringLiteral("BIB_Reler"), QStringLiteral("&Reler"));
    // F5 reads the list again, with what other users stored.
    BIB_Reler->setShortcut(QKeySequence(Qt::Key_F5));
    BIB_Reler->setToolTip(QString::fromUtf8("Reler (F5)"));
    BIB_Sair = WidgetKit::pushButton(this, QStringLiteral("BIB_Sair"), QStringLiteral("&Sair"));
    // Enter (on the list too) changes the current bet; it never deletes one.
    BIB_Alterar->setDefault(true);
    connect(BIB_Incluir, &QPushButton::clicked, this, &TForm_Apostas::BIB_IncluirClick);
    connect(BIB_Excluir, &QPushButton::clicked, this, &TForm_Apostas::BIB_ExcluirClick);
    connect(BIB_Alterar, &QPushButton::clicked, this, &TForm_Apostas::BIB_AlterarClick);
    connect(BIB_Importar, &QPushButton::clicked, this, &TForm_Apostas::BIB_ImportarClick);
    connect(BIB_Conferir, &QPushButton::clicked, this, &TForm_Apostas::BIB_ConferirClick);
    connect(BIB_Garantia, &QPushButton::clicked, this, &TForm_Apostas::BIB_GarantiaClick);
    // Reler re-reads the whole list, keeping the current bet.
    connect(BIB_Reler, &QPushButton::clicked, this, [this] { atualizaLista(Alteracao::Todas); });
    connect(BIB_Sair, &QPushButton::clicked, this, &TForm_Apostas::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BIB_Incluir, BIB_Excluir, BIB_Alterar, BIB_Importar, BIB_Conferir,
                                BIB_Garantia, BIB_Reler, BIB_Sair})
        buttons->addWidget(button);
    PGB_Garantia = new QProgressBar(this);
    PGB_Garantia->setObjectName(QStringLiteral("PGB_Garantia"));
    PGB_Garantia->setAccessibleName(QStringLiteral("Andamento da garantia"));
    PGB_Garantia->setFormat(QStringLiteral("Calculando a garantia: %p%"));
    PGB_Garantia->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBG_Apostas);
    layout->addWidget(PGB_Garantia);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog follow its layout's size hint, so showing the progress bar
    // grows it and hiding the bar shrinks it back.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TForm_Apostas::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+End and Page Down go by the whole list, also before the background reading has
    // counted it.
    if (watched == DBG_Apostas && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Counting before the grid handles the key lets the jump reach the real last row; the
        // event itself is not consumed here.
        if ((key->key() == Qt::Key_End && key->modifiers().testFlag(Qt::ControlModifier)) ||
            key->key() == Qt::Key_PageDown)
            apostas().countRows();
    }
    return QDialog::eventFilter(watched, event);
}

int TForm_Apostas::apostaAtual() const
{
    // Callers treat a key of 0 as no bet: Excluir then deletes nothing, and a single-bet refresh
    // is skipped.
    return int(apostas().keyAt(WidgetKit::currentRow(DBG_Apostas)));
}

void TForm_Apostas::DBG_ApostasTitleClick(int column)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Apostas::ordem maps the clicked column's field to a sort order of the row set; the wait
    // cursor covers the re-sort.
    apostas().sortBy(Apostas::ordem(WidgetKit::fieldAt(DBG_Apostas, column)));
    QApplication::restoreOverrideCursor();
}

void TForm_Apostas::BIB_IncluirClick()
{
    // With no generator registered, the click only looks for new rows.
    if (const auto& open = WindowOpeners::opened().betGeneration)
        open(this);
    atualizaLista(Alteracao::Novas);
}

void TForm_Apostas::BIB_ExcluirClick()
{
    const int aposta = apostaAtual();
    // The question comes first in the condition, so it shows even when there is no bet; with 0
    // nothing is deleted. The row is refreshed either way.
    if (MessageService::askYesNo(QStringLiteral("Excluir Aposta"),
                                 QString::fromUtf8("Confirma a exclusão deste Registro?\rEsta "
                                                   "opção irá excluir apenas esta aposta.")) &&
        aposta != 0)
        Apostas::exclui(*TForm_Dados::instance(), aposta);
    atualizaLista(Alteracao::Aposta, aposta);
}

void TForm_Apostas::BIB_AlterarClick()
{
    const int aposta = apostaAtual();
    {
        TForm_Apostas_Altera dialog(aposta, this);
        dialog.exec();
    }
    atualizaLista(Alteracao::Aposta, aposta);
}

void TForm_Apostas::BIB_ImportarClick()
{
    {
        TForm_Apostas_Importa dialog(this);
        dialog.exec();
    }
    atualizaLista(Alteracao::Novas);
}

// Aposta re-reads one row by its key, Novas only takes in rows stored since the last read, and
// Todas re-reads everything. The wait cursor covers each case, and the current row is scrolled
// into view afterwards.
void TForm_Apostas::atualizaLista(Alteracao alteracao, int aposta)
{
    RowSet& lista = apostas();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    switch (alteracao) {
    case Alteracao::Aposta:
        if (aposta != 0)
            lista.refreshRow(aposta);
        break;
    case Alteracao::Novas:
        lista.refreshNewRows();
        break;
    case Alteracao::Todas: {
        // A re-read starts the list again: the current bet, or the same place when it is gone.
        const int linha = WidgetKit::currentRow(DBG_Apostas);
        const int atual = apostaAtual();
        lista.refresh();
        // The current bet may lie past the first page.
        lista.countRows();
        // For example, if the current row is 7, its bet was deleted elsewhere and 5 rows remain,
        // achada is -1, so row qBound(0, 7, 4) = 4 becomes current.
        const int achada = lista.rowOfKey(atual);
        const int linhas = DBG_Apostas->model()->rowCount();
        // This is skipped on an empty list, where linhas - 1 would be -1 and the clamp would have
        // no valid range.
        if (linhas > 0)
            DBG_Apostas->setCurrentIndex(DBG_Apostas->model()->index(
                achada >= 0 ? achada : qBound(0, linha, linhas - 1), 0));
        break;
    }
    }
    QApplication::restoreOverrideCursor();
    DBG_Apostas->scrollTo(DBG_Apostas->currentIndex());
}

void TForm_Apostas::BIB_ConferirClick()
{
    {
        TForm_Conferencia dialog(this);
        dialog.exec();
    }
    // Every bet's best result may have changed.
    atualizaLista(Alteracao::Todas);
}

void TForm_Apostas::reject()
{
    // While the guarantee runs, closing asks the run to cancel instead of closing the dialog under
    // the computation.
    if (m_execucao)
        m_execucao->request();
    else
        QDialog::reject();
}

void TForm_Apostas::BIB_GarantiaClick()
{
    const std::optional<std::vector<std::uint64_t>> bets =
        Guarantee::poolBets(*TForm_Dados::instance(), JogoAtual::numero());
    // An empty result ends the click with nothing computed and no progress shown.
    if (!bets)
        return;
    // A short count shows no progress; a long one shows it from half a second on.
    constexpr qint64 ProgressAfterMs = 500;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Guarantee::Table table;
    bool cancelled = false;
    {
        // Both guards end with this block, before the bar hides and any box shows. m_execucao is
        // cleared inside the block, so reject() never reaches a destroyed run.
        const WindowsBusy busy(this, BIB_Sair);
        RunCancel execucao(BIB_Sair, QStringLiteral("Cancelar"));
        m_execucao = &execucao;
        QElapsedTimer running;
        running.start();
        try {
            // Called with the work done out of the total. The bar appears only after half a
            // second; with a total of 1000 and 250 done, it reads "Calculando a garantia: 25%". A
            // cancel surfaces as RunCancelled, which is caught below.
            table = Guarantee::compute(*bets, [this, &running, &execucao](int done, int total) {
                if (PGB_Garantia->isHidden() && running.elapsed() >= ProgressAfterMs)
                    PGB_Garantia->show();
                PGB_Garantia->setMaximum(total);
                PGB_Garantia->setValue(done);
                execucao.keepAlive();
            });
        } catch (const RunCancelled&) {
            cancelled = true;
        }
        m_execucao = nullptr;
    }
    PGB_Garantia->hide();
    QApplication::restoreOverrideCursor();
    if (cancelled) {
        MessageService::plain(QString::fromUtf8("Cálculo da garantia cancelado."));
        return;
    }
    // Only a finished computation reaches the guarantee dialog, which is given the table.
    TForm_Garantia dialog(table, this);
    dialog.exec();
}
