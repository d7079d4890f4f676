/*
 * Checks the current pool's bets against drawn results. The constructor counts the pool's bets and
 * fills the contest fields from the pool's own contests, and a large pool gets a single contest
 * field. BIB_ConferirClick validates the contests and closes SDS_Apostas. It runs
 * Conferencia::confere with a progress callback, reopens SDS_Apostas for the pool, and writes the
 * counts for 3 to 6 hits into the four panels. While confere runs, m_execucao points at a
 * RunCancel on the stack and reject() asks for a stop instead of closing. Verificar appears after
 * a completed run and opens SDS_Confere around a modal view of the checking.
 */
#include "pools/Unid_Conferencia.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "gui/accessibility.h"
#include "gui/keep_alive.h"
#include "gui/widget_kit.h"
#include "pools/Unid_Visualizar_Conferencia.h"
#include "pools/conferencia.h"
#include "pools/jogo_atual.h"
#include "pools/som.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QProgressBar>
#include <QPushButton>
#include <QSoundEffect>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Pools with more bets than this are checked one contest at a time.
constexpr int ApostasPorVariosConcursos = 4999;

// A typed contest: the integer of "0" followed by the trimmed text, so an empty field is 0.
int concursoDigitado(const QLineEdit* edit)
{
    // For example "" becomes "0" and gives 0, and " 123 " becomes "0123" and gives 123. Any text
    // that is not a number makes toInt return 0.
    return (QStringLiteral("0") + edit->text().trimmed()).toInt();
}

// A sunken, centred, read-only counter panel. Its caption is also its accessible name until a
// finished run replaces both.
QLabel* painel(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* panel = new QLabel(caption, parent);
    panel->setObjectName(objectName);
    panel->setAccessibleName(caption);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumSize(110, 28);
    return panel;
}

} // namespace

TForm_Conferencia::TForm_Conferencia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Conferencia"));
    setWindowTitle(QString::fromUtf8(".: Conferência de Apostas :."));

    auto* campos = new QWidget(this);
    m_concursos = new QFormLayout(campos);
    LED_Conc_Inicial =
        WidgetKit::labelledEdit(campos, m_concursos, QStringLiteral("LED_Conc_Inicial"),
                                QStringLiteral("Concurso Inicial:"), 6);
    LED_Conc_Final = WidgetKit::labelledEdit(campos, m_concursos, QStringLiteral("LED_Conc_Final"),
                                             QStringLiteral("Concurso Final:"), 6);
    WidgetKit::soNumero(LED_Conc_Inicial);
    WidgetKit::soNumero(LED_Conc_Final);

    PAN_Terno = painel(this, QStringLiteral("PAN_Terno"), QStringLiteral("# Ternos"));
    PAN_Quadra = painel(this, QStringLiteral("PAN_Quadra"), QStringLiteral("# Quadras"));
    PAN_Quina = painel(this, QStringLiteral("PAN_Quina"), QStringLiteral("# Quinas"));
    // Unlike the other three panels the sena panel is a button, so a click can run PAN_SenaClick.
    PAN_Sena = WidgetKit::pushButton(this, QStringLiteral("PAN_Sena"), QStringLiteral("# Senas"));
    PAN_Sena->setAccessibleName(QStringLiteral("# Senas"));
    PAN_Sena->setMinimumSize(110, 28);
    connect(PAN_Sena, &QPushButton::clicked, this, &TForm_Conferencia::PAN_SenaClick);

    LAB_Progresso = new QLabel(QString::fromUtf8("Aguarde conferência..."), this);
    LAB_Progresso->setObjectName(QStringLiteral("LAB_Progresso"));
    PGB_Conferencia = new QProgressBar(this);
    PGB_Conferencia->setObjectName(QStringLiteral("PGB_Conferencia"));
    PGB_Conferencia->setAccessibleName(QString::fromUtf8("Progresso da conferência"));
    PGB_Conferencia->setValue(0);
    LAB_Progresso->setBuddy(PGB_Conferencia);
    MDP_Audio = new QSoundEffect(this);
    MDP_Audio->setObjectName(QStringLiteral("MDP_Audio"));
    // A load or play error of the prize sound goes to the status bar with the local file of the
    // source, not to a message box.
    connect(MDP_Audio, &QSoundEffect::statusChanged, this, [this] {
        if (MDP_Audio->status() == QSoundEffect::Error)
            STB_Conferencia->showMessage(QString::fromUtf8("Não foi possível tocar o som ") +
                                         MDP_Audio->source().toLocalFile());
    });

    WidgetKit::addButtons(
        this,
        {{&BIB_Cancelar, "BIB_Cancelar", QStringLiteral("Cancelar"), {}, [this] { reject(); }},
         {&BIB_Conferir,
          "BIB_Conferir",
          QStringLiteral("Conferir"),
          {},
          [this] { BIB_ConferirClick(); }},
         {&BIB_Browse, "BIB_Browse", QStringLiteral("Verificar"), {}, [this] {
              BIB_BrowseClick();
          }}});
    BIB_Conferir->setDefault(true);
    // Hidden until a run completes.
    BIB_Browse->hide();

    STB_Conferencia = new QStatusBar(this);
    STB_Conferencia->setObjectName(QStringLiteral("STB_Conferencia"));
    STB_Conferencia->setSizeGripEnabled(false);

    auto* paineis = new QHBoxLayout;
    for (QWidget* panel :
         std::initializer_list<QWidget*>{PAN_Terno, PAN_Quadra, PAN_Quina, PAN_Sena})
        paineis->addWidget(panel);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BIB_Browse);
    botoes->addStretch();
    botoes->addWidget(BIB_Cancelar);
    botoes->addWidget(BIB_Conferir);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campos);
    layout->addLayout(paineis);
    layout->addWidget(LAB_Progresso);
    layout->addWidget(PGB_Conferencia);
    layout->addLayout(botoes);
    layout->addWidget(STB_Conferencia);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Tab goes top to bottom, left to right, as the window is laid out.
    Accessibility::tabOrder(
        {LED_Conc_Inicial, LED_Conc_Final, BIB_Browse, BIB_Cancelar, BIB_Conferir});

    // FormCreate: a large pool is checked against one contest.
    m_apostas = Conferencia::quantidadeApostas(*TForm_Dados::instance(), JogoAtual::numero());
    // Above 4999 bets the final field's row is hidden and the first field is relabelled.
    // BIB_ConferirClick tells the two modes apart by whether LED_Conc_Final is hidden.
    if (m_apostas > ApostasPorVariosConcursos) {
        auto* rotulo = qobject_cast<QLabel*>(m_concursos->labelForField(LED_Conc_Inicial));
        rotulo->setText(QString::fromUtf8("Número Concurso:"));
        LED_Conc_Inicial->setAccessibleName(QString::fromUtf8("Número Concurso"));
        m_concursos->setRowVisible(LED_Conc_Final, false);
    }
    // The contests the pool plays, to be checked as they are or changed.
    const std::array<int, 2> concursos =
        Conferencia::concursosDoJogo(*TForm_Dados::instance(), JogoAtual::numero());
    // Only contests above 0 are written, so a missing contest leaves its field empty. In
    // single-field mode the second contest lands in the hidden field, and the run overwrites it.
    for (int i : {0, 1})
        if (concursos[std::size_t(i)] > 0)
            (i == 0 ? LED_Conc_Inicial : LED_Conc_Final)
                ->setText(QString::number(concursos[std::size_t(i)]));
}

void TForm_Conferencia::showEvent(QShowEvent* event)
{
    // Runs at every showing, before the base handler, so the title follows the lottery type each
    // time. It replaces the title set in the constructor.
    FormShow();
    QDialog::showEvent(event);
}

void TForm_Conferencia::FormShow()
{
    // Any type other than Dupla Sena is titled Mega Sena.
    setWindowTitle(JogoAtual::tipoJogo() == Lottery::DuplaSena
                       ? QString::fromUtf8(".: Conferência de Apostas - DUPLA SENA :.")
                       : QString::fromUtf8(".: Conferência de Apostas - MEGA SENA :."));
}

void TForm_Conferencia::BIB_ConferirClick()
{
    const int tipoJogo = JogoAtual::tipoJogo();
    const int inicial = concursoDigitado(LED_Conc_Inicial);
    // The contest must have a result for the current lottery. An empty or non-numeric field gives
    // 0 and is judged like any other number.
    if (!Conferencia::existeResultado(*TForm_Dados::instance(), inicial, tipoJogo)) {
        MessageService::plain(QString::fromUtf8("Concurso Inicial Inválido!"));
        LED_Conc_Inicial->setFocus();
        return;
    }
    int final = inicial;
    // Two-field mode: the final contest must also have a result and must not come before the
    // initial one. Equal contests check a single contest.
    if (!LED_Conc_Final->isHidden()) {
        final = concursoDigitado(LED_Conc_Final);
        if (!Conferencia::existeResultado(*TForm_Dados::instance(), final, tipoJogo)) {
            MessageService::plain(QString::fromUtf8("Concurso Final Inválido!"));
            LED_Conc_Final->setFocus();
            return;
        }
        if (final < inicial) {
            MessageService::plain(
                QString::fromUtf8("Concurso Final deve ser maior que o Concurso Inicial!"));
            LED_Conc_Final->setFocus();
            return;
        }
    } else {
        // Single-field mode copies the contest into the hidden final field so both fields agree.
        LED_Conc_Final->setText(LED_Conc_Inicial->text());
    }

    // The bar counts bet checks: bets times contests times draws per contest.
    const qint64 verificacoes =
        qint64(m_apostas) * (final - inicial + 1) * Conferencia::sorteiosPorConcurso(tipoJogo);
    PGB_Conferencia->setMaximum(int(std::min<qint64>(verificacoes, INT_MAX)));
    PGB_Conferencia->setValue(0);
    BIB_Conferir->setEnabled(false);
    LAB_Progresso->setText(QString::fromUtf8("Conferindo apostas..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);

    RowSet& apostas = *TForm_Dados::instance()->SDS_Apostas;
    // Closed while confere runs. It is reopened below for the pool, with keys read in the
    // background, whether the run finished, failed or was cancelled.
    apostas.close();
    std::optional<Conferencia::Contagem> contagem;
    bool cancelada = false;
    {
        const WindowsBusy busy(this, BIB_Cancelar);
        RunCancel execucao(BIB_Cancelar);
        m_execucao = &execucao;
        contagem = Conferencia::confere(
            *TForm_Dados::instance(), JogoAtual::numero(), tipoJogo, inicial, final,
            [&](qint64 feito, qint64 total) {
                // The bar is updated on every call whatever keepAlive returns. done/total is
                // scaled to the bar's own maximum, so the cap above still ends at full. For
                // example, maximum 10000 with 250 of 1000 done gives 2500.
                execucao.keepAlive();
                if (total > 0)
                    PGB_Conferencia->setValue(int(PGB_Conferencia->maximum() * feito / total));
            });
        m_execucao = nullptr;
        // A cancel counts only when confere returned nothing and a stop was asked. Otherwise an
        // empty result is a run that did not finish.
        cancelada = !contagem && execucao.requested();
    }
    apostas.setParam(QStringLiteral("P_NR_JOGO"), JogoAtual::numero());
    apostas.open(RowSet::KeyReading::InBackground);
    QApplication::restoreOverrideCursor();
    // After a cancel Conferir is enabled for another try. After a failure it stays disabled and
    // only the label changes.
    if (cancelada) {
        PGB_Conferencia->setValue(0);
        BIB_Conferir->setEnabled(true);
        LAB_Progresso->setText(QString::fromUtf8("Conferência cancelada."));
        MessageService::plain(
            QString::fromUtf8("Conferência cancelada. A conferência anterior foi mantida."));
    } else if (!contagem) {
        LAB_Progresso->setText(QString::fromUtf8("Conferência não concluída."));
    }
    if (!contagem)
        return;
    LAB_Progresso->setText(QString::fromUtf8("Conferência concluída."));

    // The bar is reused as a step counter for 3 to 6 hits, so it ends at 6 once all panels are
    // written.
    PGB_Conferencia->setMaximum(6);
    PGB_Conferencia->setValue(0);
    bool premiado = false;
    const std::array<QWidget*, 4> paineis{PAN_Terno, PAN_Quadra, PAN_Quina, PAN_Sena};
    const std::array<const char*, 4> rotulos{"Ternos: ", "Quadras: ", "Quinas: ", "Senas : "};
    // Hits 3 to 6 index the count directly and the panels and captions at hits − 3. Each count is
    // passed through ZerosEsquerda with 4.
    for (int acertos = 3; acertos <= 6; ++acertos) {
        const QString texto =
            QString::fromLatin1(rotulos[acertos - 3]) + ZerosEsquerda((*contagem)[acertos], 4);
        // Labels and the sena's button both show it as their text.
        paineis[acertos - 3]->setProperty("text", texto);
        paineis[acertos - 3]->setAccessibleName(texto);
        PGB_Conferencia->setValue(acertos);
        // Ternos alone never play the sound. Any quadra, quina or sena does.
        premiado = premiado || (acertos > 3 && (*contagem)[acertos] > 0);
    }
    if (premiado)
        tocaPremio();
    // Offered only after a completed run, since the view shows what that run stored.
    BIB_Browse->show();
}

void TForm_Conferencia::reject()
{
    // With no run this closes. During one, the dialog stays open until confere returns and the
    // cancel is reported.
    if (m_execucao)
        m_execucao->request();
    else
        QDialog::reject();
}

void TForm_Conferencia::tocaPremio()
{
    const QString nome = QStringLiteral("Audios/Ganhou.wav");
    // The file is checked in three steps before playing: it opens, Som::tocavel accepts its bytes,
    // and some audio output exists. Each failure writes its own status line and plays nothing.
    const QString arquivo = QDir(TForm_Dados::instance()->programFolder()).filePath(nome);
    // The line names the file within the program's folder, short enough to show whole; the
    // whole path is its tip.
    const auto aviso = [this, &nome, &arquivo](const QString& texto) {
        STB_Conferencia->showMessage(texto + nome);
        STB_Conferencia->setToolTip(arquivo);
    };
    QFile som(arquivo);
    if (!som.open(QIODevice::ReadOnly)) {
        aviso(QString::fromUtf8("Som não encontrado: "));
        return;
    }
    if (!Som::tocavel(som.readAll())) {
        aviso(QString::fromUtf8("Não foi possível tocar o som "));
        return;
    }
    if (QMediaDevices::audioOutputs().isEmpty()) {
        aviso(QString::fromUtf8("Nenhuma saída de som para tocar "));
        return;
    }
    // Errors from here on come back through statusChanged.
    MDP_Audio->setSource(QUrl::fromLocalFile(arquivo));
    MDP_Audio->play();
}

void TForm_Conferencia::BIB_BrowseClick()
{
    RowSet& confere = *TForm_Dados::instance()->SDS_Confere;
    // SDS_Confere is opened for the pool only while the view is shown.
    confere.setParam(QStringLiteral("P_JOGO"), JogoAtual::numero());
    confere.open();
    {
        // The view lives in its own block, so it is destroyed before SDS_Confere is closed.
        TForm_Visualizar_Conferencia view(JogoAtual::numero(), this);
        view.exec();
    }
    confere.close();
}

void TForm_Conferencia::PAN_SenaClick()
{
    // The rows are emptied first, then reject() runs. During a run that call only asks for a stop,
    // so the dialog stays open.
    Conferencia::limpa(*TForm_Dados::instance());
    reject();
}
