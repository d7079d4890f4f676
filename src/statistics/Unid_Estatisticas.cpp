/*
 * Runs one statistics service for one chosen table size and lottery: it builds or resets a
 * frequency table, or it counts the stored contests into it. It also charts the 30 combinations
 * drawn most often. The three radio groups drive ValidaOpcoes, which decides which buttons may be
 * pressed. BIB_ProcessaClick runs the service under a RunCancel: for the length of the run it
 * points m_execucao at it and swaps its keep-alive into m_keepAlive, then puts both back. reject
 * reads m_execucao to choose between cancelling a run and closing. For the numbers table, each
 * chart bar can open a number history through the window openers' numberHistory hook.
 */
#include "statistics/Unid_Estatisticas.h"

#include "common/message_area.h"
#include "common/message_service.h"
#include "common/run_cancelled.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "gui/accessibility.h"
#include "gui/keep_alive.h"
#include "gui/widget_kit.h"
#include "gui/window_openers.h"
#include "statistics/chart_drawing.h"
#include "statistics/combination_ranking.h"
#include "statistics/frequency_tables.h"
#include "statistics/frequency_update.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The service group's ids, in the order its radio buttons are listed, compared with checkedId().
enum Servico
{
    MontarTabela = 0,
    AtualizarEstatistica = 1
};
// The lottery group's ids, which the code maps to Lottery:: values rather than passing them on as
// they are.
enum Loteria
{
    DuplaSena = 0,
    MegaSena = 1
};

} // namespace

// Outside a run, m_keepAlive is the plain window keep-alive, so throttled progress still lets the
// windows repaint.
TForm_Estatisticas::TForm_Estatisticas(QWidget* parent)
    : QDialog(parent), m_keepAlive(keepWindowsAlive())
{
    setObjectName(QStringLiteral("TForm_Estatisticas"));
    setWindowTitle(QString::fromUtf8(".: Estatística de Resultados :."));

    // The table group's ids 0 to 3 become combination sizes 1 to 4 further down (id + 1).
    RDG_Tabelas = WidgetKit::radioGroup(
        this, QStringLiteral("RDG_Tabelas"), QStringLiteral(" Opção de &Tabelas: "),
        {QStringLiteral("Tabela de Dezenas"), QStringLiteral("Tabela de Duques"),
         QStringLiteral("Tabela de Ternos"), QStringLiteral("Tabela de Quadras")},
        m_tabelas, 2);
    RDG_Loteria = WidgetKit::radioGroup(
        this, QStringLiteral("RDG_Loteria"), QStringLiteral(" Tipo &Loteria: "),
        {QStringLiteral("Dupla Sena"), QStringLiteral("Mega Sena")}, m_loteria, 1);
    RDG_Servico = WidgetKit::radioGroup(
        this, QStringLiteral("RDG_Servico"), QString::fromUtf8(" Opção de &Serviços: "),
        {QStringLiteral("Montar Tabela"), QString::fromUtf8("Atualizar Estatística")}, m_servico,
        2);
    // Toggled, not clicked: a choice by keyboard or by an accessibility action counts too.
    for (QButtonGroup* group : {m_tabelas, m_loteria, m_servico})
        connect(group, &QButtonGroup::idToggled, this, &TForm_Estatisticas::ValidaOpcoes);

    // The progress panel: showProgress writes each step of a run here.
    PAN_Processa = new QLabel(QString::fromUtf8("Estatística de Resultados"), this);
    PAN_Processa->setObjectName(QStringLiteral("PAN_Processa"));
    PAN_Processa->setAlignment(Qt::AlignCenter);
    PAN_Processa->setFrameShape(QFrame::Panel);
    PAN_Processa->setFrameShadow(QFrame::Sunken);
    // A dark red: plain red on the window's grey reads too faintly.
    PAN_Processa->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
    // The changing text is what a reader hears (and is told of), its meaning the description.
    Accessibility::showsData(PAN_Processa, QStringLiteral("Andamento do processamento"));

    CKB_Recria = new QCheckBox(QStringLiteral("&Recriar tabela."), this);
    CKB_Recria->setObjectName(QStringLiteral("CKB_Recria"));
    // Dark green and bold while it can be ticked; disabled, it greys as every control does.
    QPalette green = CKB_Recria->palette();
    // Only the Active and Inactive groups get the green, so the Disabled group keeps the style's
    // grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        green.setColor(group, QPalette::WindowText, QColor(0x00, 0x64, 0x00));
    CKB_Recria->setPalette(green);
    QFont bold = CKB_Recria->font();
    bold.setBold(true);
    CKB_Recria->setFont(bold);
    // ValidaOpcoes enables it only while "Montar Tabela" is chosen, the only service that reads
    // it.
    CKB_Recria->setEnabled(false);

    WidgetKit::addButtons(
        this, {{&BIB_Cancela, "BIB_Cancela", QStringLiteral("Cancelar"), {}, [this] { reject(); }},
               {&BIB_Processa,
                "BIB_Processa",
                QStringLiteral("Processa"),
                {},
                [this] { BIB_ProcessaClick(); }},
               {&BIB_Grafico, "BIB_Grafico", QString::fromUtf8("&Gráfico"), {}, [this] {
                    BIB_GraficoClick();
                }}});
    // Both stay disabled until ValidaOpcoes sees the choices each one needs.
    BIB_Processa->setEnabled(false);
    // Enter runs the service once the three choices are made; until then it does nothing (it
    // never closes the window: that is Esc or "Cancelar").
    BIB_Processa->setDefault(true);
    BIB_Grafico->setToolTip(
        QString::fromUtf8("As 30 combinações da tabela escolhida que mais saíram"));
    BIB_Grafico->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CKB_Recria);
    buttons->addStretch();
    buttons->addWidget(BIB_Grafico);
    buttons->addWidget(BIB_Processa);
    buttons->addWidget(BIB_Cancela);
    // Tab goes left to right, as the buttons are laid out.
    Accessibility::tabOrder({CKB_Recria, BIB_Grafico, BIB_Processa, BIB_Cancela});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RDG_Tabelas);
    layout->addWidget(RDG_Loteria);
    layout->addWidget(RDG_Servico);
    layout->addWidget(PAN_Processa);
    layout->addLayout(buttons);
}

void TForm_Estatisticas::ValidaOpcoes()
{
    // checkedId() is -1 while no button of a group is checked. Processa therefore needs all three
    // choices, and Gráfico only the table and the lottery, because the chart does not depend on
    // the service.
    BIB_Processa->setEnabled(m_tabelas->checkedId() >= 0 && m_loteria->checkedId() >= 0 &&
                             m_servico->checkedId() >= 0);
    CKB_Recria->setEnabled(m_servico->checkedId() == MontarTabela);
    BIB_Grafico->setEnabled(m_tabelas->checkedId() >= 0 && m_loteria->checkedId() >= 0);
}

void TForm_Estatisticas::BIB_GraficoClick()
{
    // For example, "Tabela de Ternos" has id 2, which gives size 3.
    const int size = m_tabelas->checkedId() + 1;
    const bool megaSena = m_loteria->checkedId() == MegaSena;
    const int lottery = megaSena ? Lottery::MegaSena : Lottery::DuplaSena;
    // An empty result, here or for the last counted contest below, ends the click without a chart.
    const auto ranking =
        CombinationRanking::topCombinations(*TForm_Dados::instance(), size, lottery, 30);
    if (!ranking)
        return;
    const auto last =
        CombinationRanking::lastCountedContest(*TForm_Dados::instance(), size, lottery);
    if (!last)
        return;
    // The chart is built from the ranking and the last contest counted into that table.
    const BarChart chart = CombinationRanking::combinationsChart(size, lottery, *last, *ranking);
    ChartDialog dialog(chart.title, this);
    dialog.PAN_Grafico->setChart(chart);
    // Only in the numbers table is each bar one number, so only there can a bar open a history.
    // The lambda takes ranking and dialog by reference, which holds because exec() below blocks
    // inside this scope.
    if (size == 1) {
        // A bar is a number: choosing it shows its cumulative frequency over every contest.
        connect(dialog.PAN_Grafico, &ChartPanel::barChosen, &dialog, [&](int index) {
            // When no numberHistory opener is registered, choosing a bar does nothing.
            if (const auto& open = WindowOpeners::opened().numberHistory)
                open(&dialog, ranking->at(index).numbers.first(), megaSena);
        });
    }
    dialog.exec();
}

void TForm_Estatisticas::showProgress(const QString& text, Repaint repaint)
{
    // Now repaints the panel at once; Throttled leaves painting to m_keepAlive, which during a run
    // is the RunCancel's keep-alive.
    PAN_Processa->setText(text);
    if (repaint == Repaint::Now)
        PAN_Processa->repaint();
    else
        m_keepAlive();
}

bool TForm_Estatisticas::buildTable(int size, int lottery)
{
    // The pairs' caption has no final period.
    const QString table = Frequencias::tableName(size);
    showProgress(QStringLiteral("Montanto tabela: ") + table +
                 (size == 2 ? QString() : QStringLiteral(".")));
    // A table without rows of the lottery has nothing to reset: it is built, ticked or not.
    bool recreate = CKB_Recria->isChecked();
    // Unticked, the table's rows decide: a failed query ends the build, a table with no rows of
    // the lottery is recreated, and a table with rows is reset.
    if (!recreate) {
        const std::optional<bool> built =
            Frequencias::hasRows(*TForm_Dados::instance(), size, lottery);
        if (!built)
            return false;
        recreate = !*built;
    }
    // Recreating reports its own progress through the throttled path, so progress updates inside a
    // step do not each force a repaint.
    if (recreate)
        return Frequencias::recreateTable(
            *TForm_Dados::instance(), size, lottery,
            [this](const QString& text) { showProgress(text, Repaint::Throttled); }, m_keepAlive);
    return Frequencias::resetTable(*TForm_Dados::instance(), size, lottery, m_keepAlive);
}

void TForm_Estatisticas::BIB_ProcessaClick()
{
    // Disabled for the length of the run. The service choice is cleared at the end, so
    // ValidaOpcoes keeps the button off until a new service is picked.
    BIB_Processa->setEnabled(false);
    const int lottery =
        m_loteria->checkedId() == DuplaSena ? Lottery::DuplaSena : Lottery::MegaSena;
    const int size = m_tabelas->checkedId() + 1;
    // A negative highest contest means the query failed: done starts false, neither service runs
    // and no success text is shown.
    const int highest = Frequencias::maiorConcurso(*TForm_Dados::instance(), lottery);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = highest >= 0;
    bool cancelled = false;
    {
        const WindowsBusy busy(this, BIB_Cancela);
        RunCancel execucao(BIB_Cancela);
        // m_execucao is non-null only inside this block; reject relies on that to tell a run from
        // an idle window.
        m_execucao = &execucao;
        // The lambda captures the local RunCancel by reference, so it must be replaced before the
        // block ends, which the line after the try does.
        m_keepAlive = [&execucao] { return execucao.keepAlive(); };
        try {
            // The message area says what runs now, not what the last run left there.
            if (done && m_servico->checkedId() == MontarTabela) {
                MessageArea::set(QStringLiteral("AGUARDE! Montando Tabela..."));
                showProgress(QStringLiteral("AGUARDE! Montando Tabela..."));
                done = buildTable(size, lottery);
            } else if (done) {
                MessageArea::set(QString::fromUtf8("AGUARDE! Atualizando Estatísticas..."));
                showProgress(QString::fromUtf8("AGUARDE! Atualizando Estatísticas..."));
                done = recountFrequencies(*TForm_Dados::instance(), size, highest, lottery,
                                          m_keepAlive);
            }
        } catch (const RunCancelled&) {
            // A cancel raised inside either service lands here; the run counts as not done.
            done = false;
            cancelled = true;
        }
        // Put back before execucao is destroyed, since the run's keep-alive refers to it.
        m_keepAlive = keepWindowsAlive();
        m_execucao = nullptr;
    }
    // After a failure the last progress text stays, to show where the run stopped.
    if (done) {
        // The success text replaces the last step, both in the panel and in the message area.
        showProgress(QString::fromUtf8("Processamento Concluído!"));
        MessageArea::set(QString::fromUtf8("Processamento Concluído!"));
    }
    if (cancelled) {
        // A cancel leaves the panel saying so, and the user is also told that the table was left
        // as it was.
        showProgress(QStringLiteral("Processamento cancelado."));
        MessageArea::set(QStringLiteral("Processamento cancelado."));
        MessageService::plain(
            QStringLiteral("Processamento cancelado. A tabela ficou como estava."));
    }
    // A new run needs a new choice of service.
    m_servico->setExclusive(false);
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted around the
    // uncheck and restored after it.
    if (QAbstractButton* chosen = m_servico->checkedButton())
        chosen->setChecked(false);
    m_servico->setExclusive(true);
    CKB_Recria->setChecked(false);
    // With no service chosen, this disables Processa and the checkbox again; Gráfico stays
    // enabled.
    ValidaOpcoes();
    // Pairs with the wait cursor set before the run, and is reached after a failure or a cancel
    // too.
    QApplication::restoreOverrideCursor();
}

void TForm_Estatisticas::reject()
{
    // During a run, Esc, "Cancelar" and closing the window only ask the run to stop; the dialog
    // stays open until the run unwinds.
    if (m_execucao)
        m_execucao->request();
    else
        QDialog::reject();
}

void openEstatisticas(QWidget* parent)
{
    // The window is modal and lives on the stack, so it is freed when exec() returns.
    TForm_Estatisticas window(parent);
    window.exec();
}
