/*
 * Shows one pool at a time from the data module, read-only, with buttons to move between pools,
 * open its participants and bets, and add, change or delete pools. Every display goes through
 * mostra: it records the number in m_atual, loads the pool with Jogos::carregaJogo, and MostraJogo
 * copies the loaded pool into the fields. releLimites reads m_menor and m_maior, which bound the
 * navigation; when m_menor is 0 there is no pool, and HabilitaAcoes then leaves only Incluir and
 * Fechar enabled. FormShow runs once on the first show. Each sub-window has its row set opened
 * before it runs and closed after it; then the totals are recomputed and the pool is shown again.
 */
#include "pools/Unid_Jogos.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "gui/widget_kit.h"
#include "pools/Unid_Apostas.h"
#include "pools/Unid_Jogos_Altera.h"
#include "pools/Unid_Jogos_Cad.h"
#include "pools/Unid_Participantes.h"
#include "pools/jogo_atual.h"
#include "pools/jogos.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString countText(const QVariant& value)
{
    // A null count shows an empty field rather than 0, so an unset value is told apart from a
    // zero.
    return value.isNull() ? QString() : value.toString();
}

QString moneyText(const QVariant& value)
{
    // The same rule applies to money: null stays empty, and any other value is formatted by Money
    // for display.
    return value.isNull() ? QString() : Money::fromVariant(value).toDisplayText();
}

// Holds the wait cursor for the life of the object. The destructor restores it even when the
// guarded call leaves by an exception, popping exactly the override this object pushed.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TForm_Jogos::TForm_Jogos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Jogos"));
    setWindowTitle(QString::fromUtf8(".: Cadastro de Jogos (Bolão) :."));

    PAN_Apostas = new QWidget(this);
    PAN_Apostas->setObjectName(QStringLiteral("PAN_Apostas"));
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    using WidgetKit::labelledEdit;
    LED_Numero =
        labelledEdit(PAN_Apostas, left, QStringLiteral("LED_Numero"), QString::fromUtf8("Código:"));
    LED_Descricao = labelledEdit(PAN_Apostas, left, QStringLiteral("LED_Descricao"),
                                 QString::fromUtf8("Descrição do Bolão:"));
    DTP_Data_Bolao = WidgetKit::labelledOptionalDate(
        PAN_Apostas, left, QStringLiteral("DTP_Data_Bolao"), QString::fromUtf8("Data Bolão:"));
    LED_Conc_Inicial = labelledEdit(PAN_Apostas, left, QStringLiteral("LED_Conc_Inicial"),
                                    QStringLiteral("Concurso Inicial:"));
    LED_Conc_Final = labelledEdit(PAN_Apostas, left, QStringLiteral("LED_Conc_Final"),
                                  QStringLiteral("Concurso Final:"));
    LED_Observ = labelledEdit(PAN_Apostas, left, QStringLiteral("LED_Observ"),
                              QString::fromUtf8("Observação:"));
    LED_Quant_Apostas = labelledEdit(PAN_Apostas, right, QStringLiteral("LED_Quant_Apostas"),
                                     QStringLiteral("Quant. Apostas:"));
    LED_Quant_Jogadores = labelledEdit(PAN_Apostas, right, QStringLiteral("LED_Quant_Jogadores"),
                                       QStringLiteral("Quant. Jogadores:"));
    LED_Quant_Cotas = labelledEdit(PAN_Apostas, right, QStringLiteral("LED_Quant_Cotas"),
                                   QStringLiteral("Quant. Cotas:"));
    LED_Valor_Bolao = labelledEdit(PAN_Apostas, right, QStringLiteral("LED_Valor_Bolao"),
                                   QString::fromUtf8("Valor Bolão:"));
    LED_Valor_Cota = labelledEdit(PAN_Apostas, right, QStringLiteral("LED_Valor_Cota"),
                                  QStringLiteral("Valor Cota:"));
    LED_Valor_Premio = labelledEdit(PAN_Apostas, right, QStringLiteral("LED_Valor_Premio"),
                                    QString::fromUtf8("Valor Prêmio:"));
    for (QLineEdit* count : {LED_Quant_Apostas, LED_Quant_Jogadores, LED_Quant_Cotas})
        count->setStyleSheet(QStringLiteral("background-color: #a6caf0;"));
    for (QLineEdit* amount : {LED_Valor_Bolao, LED_Valor_Cota, LED_Valor_Premio}) {
        amount->setStyleSheet(QStringLiteral("background-color: #c0dcc0;"));
        amount->setAlignment(Qt::AlignRight);
    }

    RDG_Tipo_Jogo = WidgetKit::radioGroup(
        PAN_Apostas, QStringLiteral("RDG_Tipo_Jogo"), QStringLiteral(" Tipo de Jogo: "),
        {QStringLiteral("Dupla Sena"), QStringLiteral("Mega Sena")}, m_tipoJogo);
    left->addRow(RDG_Tipo_Jogo);
    auto* panel = new QHBoxLayout(PAN_Apostas);
    panel->addLayout(left);
    panel->addLayout(right);
    // The pool is shown, not edited, here: read-only fields keep their text readable.
    for (QLineEdit* edit : PAN_Apostas->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        edit->setReadOnly(true);
    WidgetKit::showOnly(DTP_Data_Bolao);
    // The lottery shown goes back whatever tries to choose another one.
    connect(m_tipoJogo, &QButtonGroup::idToggled, this, [this](int item, bool checked) {
        // While m_tipoMostrado is below 0 no pool has been shown, so any choice stands; once it is
        // set, a click on the other button checks the shown one back. MostraJogo sets
        // m_tipoMostrado before checking its button, which is why its own change is not undone
        // here.
        if (checked && item != m_tipoMostrado && m_tipoMostrado >= 0)
            m_tipoJogo->button(m_tipoMostrado)->setChecked(true);
    });

    WidgetKit::addActions(
        this, {{&ACT_Primeiro,
                "ACT_Primeiro",
                {},
                QKeySequence(Qt::CTRL | Qt::Key_PageUp),
                QStringLiteral("Primeiro|Posiciona o cursor no primeiro registro."),
                [this] { ACT_PrimeiroExecute(); }},
               {&ACT_Anterior,
                "ACT_Anterior",
                {},
                QKeySequence(Qt::Key_PageUp),
                QStringLiteral("Anterior|Posiciona o cursor no registro anterior."),
                [this] { ACT_AnteriorExecute(); }},
               {&ACT_Seguinte,
                "ACT_Seguinte",
                {},
                QKeySequence(Qt::Key_PageDown),
                QStringLiteral("Seguinte|Posiciona o cursor no registro seguinte."),
                [this] { ACT_SeguinteExecute(); }},
               {&ACT_Ultimo,
                "ACT_Ultimo",
                {},
                QKeySequence(Qt::CTRL | Qt::Key_PageDown),
                QString::fromUtf8("Último|Posiciona o cursor no último registro."),
                [this] { ACT_UltimoExecute(); }},
               {&ACT_Participantes,
                "ACT_Participantes",
                {},
                QKeySequence(Qt::CTRL | Qt::Key_P),
                QString::fromUtf8("Participantes|Relação de participantes do bolão."),
                [this] { ACT_ParticipantesExecute(); }},
               {&ACT_Apostas,
                "ACT_Apostas",
                {},
                QKeySequence(Qt::CTRL | Qt::Key_J),
                QString::fromUtf8("Apostas|Relação de apostas do jogo."),
                [this] { ACT_ApostasExecute(); }},
               {&ACT_Incluir,
                "ACT_Incluir",
                {},
                QKeySequence(Qt::CTRL | Qt::Key_Insert),
                QString::fromUtf8("Incluir|Cadastrar um novo jogo (bolão)"),
                [this] { ACT_IncluirExecute(); }},
               {&ACT_Excluir,
                "ACT_Excluir",
                {},
                QKeySequence(Qt::CTRL | Qt::Key_Delete),
                QString::fromUtf8("Excluir|Permite excluir um jogo (bolão)."),
                [this] { ACT_ExcluirExecute(); }},
               {&ACT_Alterar,
                "ACT_Alterar",
                {},
                QKeySequence(Qt::CTRL | Qt::Key_A),
                QString::fromUtf8("Alterar|Alterar dados do jogo(bolão)"),
                [this] { ACT_AlterarExecute(); }},
               {&ACT_Fechar, "ACT_Fechar", QStringLiteral("&Fechar"), QKeySequence(Qt::Key_Escape),
                QStringLiteral("Fechar|Fecha a janela atual e retorna..."), [this] { reject(); }}});
    // Enter opens the bets of the pool shown: the window's everyday step, and never a change.
    ACT_Apostas->setShortcuts(
        {ACT_Apostas->shortcut(), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});

    auto* buttons = new QHBoxLayout;
    for (QAction* act : {ACT_Primeiro, ACT_Anterior, ACT_Seguinte, ACT_Ultimo, ACT_Participantes,
                         ACT_Apostas, ACT_Incluir, ACT_Excluir, ACT_Alterar, ACT_Fechar})
        buttons->addWidget(WidgetKit::button(this, act));
    // The button made for ACT_Alterar is found by the name BIB_Alterar and renamed BIB_Buscar, so
    // any later lookup must use the new name.
    findChild<QToolButton*>(QStringLiteral("BIB_Alterar"))
        ->setObjectName(QStringLiteral("BIB_Buscar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PAN_Apostas);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // This runs before any pool is read, so the actions reflect the initial bounds until FormShow
    // rereads them.
    HabilitaAcoes();
}

void TForm_Jogos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent fires on every show, so m_shown limits the data reading to the first one.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_Jogos::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Only the first paint after FormShow set the flag posts the warning. Clearing the flag before
    // posting stops later paints from posting it again.
    if (!m_avisoPendente)
        return;
    m_avisoPendente = false;
    // The queued call runs after this paint returns, so the modal box opens over a window already
    // drawn and not from inside the paint.
    QMetaObject::invokeMethod(
        this,
        [] {
            MessageService::warning(
                QStringLiteral("Cadastro de Jogos"),
                QString::fromUtf8("Não existe nenhum bolão cadastrado!\rUse a opção para incluir "
                                  "um novo jogo (bolão)."));
        },
        Qt::QueuedConnection);
}

void TForm_Jogos::mouseDoubleClickEvent(QMouseEvent* event)
{
    QDialog::mouseDoubleClickEvent(event);
    // A double click that reaches the dialog itself asks, after the base handling, to delete the
    // bets marked in the filter for the pool shown.
    EliminaApostas();
}

void TForm_Jogos::releLimites()
{
    // A 0 from menorJogo means there is no pool; FormShow and HabilitaAcoes both read it that way.
    m_menor = Jogos::menorJogo(*TForm_Dados::instance());
    m_maior = Jogos::maiorJogo(*TForm_Dados::instance());
}

void TForm_Jogos::FormShow()
{
    releLimites();
    HabilitaAcoes();
    // When pools exist, the lowest number is shown first.
    if (m_menor != 0) {
        mostra(m_menor);
        return;
    }
    // Nothing to show: the way on is "Incluir". The warning waits until the window is on
    // screen with its size, so that the window is there, ready, once the box is closed.
    findChild<QToolButton*>(QStringLiteral("BIB_Incluir"))->setFocus();
    m_avisoPendente = true;
    // update() schedules the paint that will post the warning.
    update();
}

void TForm_Jogos::HabilitaAcoes()
{
    // Only m_menor is checked: a positive lowest number means at least one pool exists.
    const bool exists = m_menor > 0;
    for (QAction* act : {ACT_Primeiro, ACT_Anterior, ACT_Seguinte, ACT_Ultimo, ACT_Apostas,
                         ACT_Participantes, ACT_Excluir, ACT_Alterar})
        act->setEnabled(exists);
}

void TForm_Jogos::mostra(int numero)
{
    m_atual = numero;
    // MostraJogo reads back what carregaJogo loaded rather than taking numero, so the two calls
    // must run in this order.
    Jogos::carregaJogo(*TForm_Dados::instance(), numero);
    MostraJogo();
}

void TForm_Jogos::MostraJogo()
{
    const Jogos::Jogo jogo = Jogos::jogoCarregado(*TForm_Dados::instance());
    // A pool number of 0 means nothing is loaded and leaves the Código field empty.
    const bool loaded = jogo.numero != 0;
    // Any other game type leaves both the radio buttons and m_tipoMostrado as they were.
    if (jogo.tipoJogo == Lottery::DuplaSena || jogo.tipoJogo == Lottery::MegaSena) {
        m_tipoMostrado = jogo.tipoJogo == Lottery::DuplaSena ? 0 : 1;
        m_tipoJogo->button(m_tipoMostrado)->setChecked(true);
    }
    LED_Numero->setText(loaded ? QString::number(jogo.numero) : QString());
    LED_Descricao->setText(jogo.descricao);
    // Without a date the control is cleared, so a previous pool's date does not stay on screen.
    if (jogo.data.isValid())
        DTP_Data_Bolao->setDate(jogo.data);
    else
        WidgetKit::clearDate(DTP_Data_Bolao);
    LED_Conc_Inicial->setText(countText(jogo.concursoInicial));
    LED_Conc_Final->setText(countText(jogo.concursoFinal));
    LED_Quant_Apostas->setText(countText(jogo.quantApostas));
    LED_Quant_Jogadores->setText(countText(jogo.quantJogadores));
    LED_Quant_Cotas->setText(countText(jogo.quantCotas));
    LED_Valor_Bolao->setText(moneyText(jogo.valorBolao));
    LED_Valor_Cota->setText(moneyText(jogo.valorCota));
    LED_Valor_Premio->setText(moneyText(jogo.valorPremio));
    LED_Observ->setText(jogo.observ);
}

int TForm_Jogos::numeroMostrado() const
{
    // An empty Código field gives 0, the same number a pool that is not loaded shows.
    return LED_Numero->text().toInt();
}

void TForm_Jogos::ACT_PrimeiroExecute()
{
    mostra(m_menor);
}

void TForm_Jogos::ACT_UltimoExecute()
{
    mostra(m_maior);
}

void TForm_Jogos::ACT_SeguinteExecute()
{
    // The loader lets Jogos::seguinte try numbers between m_menor and m_maior against the data.
    // mostra then loads the number it returns once more and shows it.
    const auto carrega = [](int numero) {
        return Jogos::carregaJogo(*TForm_Dados::instance(), numero);
    };
    mostra(Jogos::seguinte(m_atual, m_menor, m_maior, carrega));
}

void TForm_Jogos::ACT_AnteriorExecute()
{
    const auto carrega = [](int numero) {
        return Jogos::carregaJogo(*TForm_Dados::instance(), numero);
    };
    // Works like ACT_SeguinteExecute, walking down instead of up.
    mostra(Jogos::anterior(m_atual, m_menor, m_maior, carrega));
}

void TForm_Jogos::ACT_IncluirExecute()
{
    {
        // The dialog lives in its own block so it is gone before the bounds are reread.
        TForm_Jogos_Cad dialog(this);
        dialog.exec();
    }
    releLimites();
    HabilitaAcoes();
    // Bounds and actions are refreshed first, since the first pool may just have been added.
    // Whatever the dialog did, the pool with the highest number is shown next.
    mostra(m_maior);
}

void TForm_Jogos::ACT_AlterarExecute()
{
    {
        TForm_Jogos_Altera dialog(numeroMostrado(), this);
        // The change dialog starts from the values on screen rather than a new read, and its key
        // comes from numeroMostrado.
        dialog.LED_ADescricao->setText(LED_Descricao->text());
        dialog.DTP_AData_Jogo->setDate(DTP_Data_Bolao->date());
        dialog.LED_AConc_Inicial->setText(LED_Conc_Inicial->text());
        dialog.LED_AConc_Final->setText(LED_Conc_Final->text());
        dialog.LED_AObserv->setText(LED_Observ->text());
        dialog.exec();
    }
    // A change leaves the bounds alone; the same pool is loaded again so the stored values show.
    HabilitaAcoes();
    mostra(m_atual);
}

void TForm_Jogos::ACT_ExcluirExecute()
{
    if (MessageService::askYesNo(
            QStringLiteral("Excluir Jogo"),
            QString::fromUtf8("Confirma a exclusão deste jogo?\rTodos as apostas e participantes "
                              "serão excluídos."))) {
        // The wait cursor covers only the deletion, not the question before it.
        WaitCursor wait;
        Jogos::exclui(*TForm_Dados::instance(), numeroMostrado());
    }
    // Bounds and actions are reread whether or not the user confirmed. The lowest pool is shown
    // next; with none left, m_menor is 0 and HabilitaAcoes has disabled the navigation.
    releLimites();
    HabilitaAcoes();
    mostra(m_menor);
}

void TForm_Jogos::EliminaApostas()
{
    if (MessageService::askYesNo(
            QStringLiteral("Excluir Apostas do Filtro"),
            QString::fromUtf8("Confirma a exclusão das apostas?\rEsta opção irá excluir as "
                              "apostas marcadas no Filtro."))) {
        WaitCursor wait;
        Jogos::eliminaApostasMarcadas(*TForm_Dados::instance(), numeroMostrado());
    }
    // Whether or not bets were removed, the shown pool is loaded again.
    HabilitaAcoes();
    mostra(m_atual);
}

void TForm_Jogos::ACT_ApostasExecute()
{
    const Jogos::Jogo jogo = Jogos::jogoCarregado(*TForm_Dados::instance());
    // JogoAtual carries the pool's number and game type to the bets window, which receives only
    // its parent.
    JogoAtual::set(numeroMostrado(), jogo.tipoJogo);
    RowSet& apostas = *TForm_Dados::instance()->SDS_Apostas;
    // Both parameters are set before open: the pool number, and 1 for P_NR_APOSTA.
    apostas.setParam(QStringLiteral("P_NR_JOGO"), jogo.numero);
    apostas.setParam(QStringLiteral("P_NR_APOSTA"), 1);
    // The statement orders by bet number already; no in-memory order keeps the list lazy.
    apostas.sortBy({});
    apostas.open();
    {
        // The window is destroyed at the end of its block, before the row set closes.
        TForm_Apostas window(this);
        window.exec();
    }
    apostas.close();
    // Bets may have been added or removed, so the pool's totals are recomputed and the pool
    // reloaded to show them.
    Jogos::atualizaTotais(*TForm_Dados::instance(), m_atual);
    mostra(m_atual);
}

void TForm_Jogos::ACT_ParticipantesExecute()
{
    // The number comes from the loaded pool. The window receives it as an argument, and the row
    // set receives it as its parameter.
    const int numero = Jogos::jogoCarregado(*TForm_Dados::instance()).numero;
    RowSet& participantes = *TForm_Dados::instance()->SDS_Particip;
    participantes.setParam(QStringLiteral("P_NR_JOGO"), numero);
    participantes.open();
    {
        TForm_Participantes window(numero, this);
        window.exec();
    }
    participantes.close();
    // Totals are recomputed after the participants window too, then the pool is shown again.
    Jogos::atualizaTotais(*TForm_Dados::instance(), m_atual);
    mostra(m_atual);
}

void openJogos(QWidget* parent)
{
    // Unlike openJogadores, nothing is opened here: the window loads each pool itself, and every
    // sub-window has its own row set opened and closed around it.
    TForm_Jogos window(parent);
    window.exec();
}
