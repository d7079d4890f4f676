/*
 * A dialog that adds bets to the current pool in one of nine ways, enabling only the controls the
 * chosen way needs and then running the generation. Choosing an option runs RDG_OpcoesClick, which
 * resets the form; leaving a field goes through eventFilter to the exit handlers, which bound
 * values and enable "Novo" or "Processa". "Novo" opens the number card for a count of marks set by
 * abreSelecao and counted by MarcarDezena, and "Processa" dispatches to a processa method that
 * hands gera a lambda producing bets through the Grava callback. While gera runs, m_execucao
 * points at the run's cancel object, so "Cancelar", Esc and closing stop the run instead of doing
 * their usual work. progresso and mostraAndamento share an Andamento to show the bet being
 * generated.
 */
#include "bets/Unid_Apostas_Cad.h"

#include "bets/Unid_Apostas_Texto.h"
#include "bets/estatistica.h"
#include "bets/number_grid.h"
#include "bets/texto_apostas.h"
#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "gui/hints.h"
#include "gui/keep_alive.h"
#include "gui/widget_kit.h"
#include "pools/jogo_atual.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The dialog treats the checked button's id as an Opcao, so the labels are listed in Opcao order,
// from FacaVoceMesmo (0) to Quadras (8).
const char* const Opcoes[] = {
    "Faça Você Mesmo",         "Números Aleatórios",  "Análise Combinatória",
    "Aposta Baseada em Texto", "Matriz LCD: 09 x 12", "Matriz LCD: 27 x 09 x 12",
    "Estatística: DUQUES",     "Estatística: TERNOS", "Estatística: QUADRAS",
};

// The items of "Geração de Matriz:".
enum GeracaoMatriz
{
    // These values are used as CBX_Geracao indexes, so they follow the order of the items the
    // constructor adds.
    Manual = 0,
    Analitica = 1,
    Randomica = 2
};

// digitos is 4 for counts of bets and 6 for the number of combinations shown by LED_DezenasExit.
QString previstas(qint64 quantidade, int digitos = 4)
{
    return QStringLiteral("Apostas Previstas: ") + ZerosEsquerda(quantidade, digitos);
}

// The busy cursor while a run lasts.
class Ocupado
{
public:
    // The cursor is pushed on construction and popped on destruction, so every return path of gera
    // restores it; copying is deleted so that one push cannot be popped twice.
    Ocupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ocupado() { QApplication::restoreOverrideCursor(); }
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;
};

} // namespace

TForm_Apostas_Cad::TForm_Apostas_Cad(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Apostas_Cad"));
    setWindowTitle(QStringLiteral(".: Incluir Apostas de Um Jogo :."));

    QStringList opcoes;
    for (const char* opcao : Opcoes)
        opcoes << QString::fromUtf8(opcao);
    RDG_Opcoes =
        WidgetKit::radioGroup(this, QStringLiteral("RDG_Opcoes"),
                              QString::fromUtf8(" Opções de Apostas "), opcoes, m_opcoes, 1);
    // The first option is checked before the signal is connected, so this initial check does not
    // run RDG_OpcoesClick and the fields stay disabled as the end of the constructor sets them.
    m_opcoes->button(FacaVoceMesmo)->setChecked(true);
    // idToggled fires both for the button turned off and for the one turned on; reacting only to
    // the checked one runs RDG_OpcoesClick once per change.
    connect(m_opcoes, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RDG_OpcoesClick();
    });

    auto* form = new QFormLayout;
    LED_Apostas = WidgetKit::labelledEdit(this, form, QStringLiteral("LED_Apostas"),
                                          QStringLiteral("Apostas:"), 6);
    Hints::set(LED_Apostas, QStringLiteral("Quantidade de Apostas"));
    WidgetKit::soNumero(LED_Apostas);
    LED_Dezenas = WidgetKit::labelledEdit(this, form, QStringLiteral("LED_Dezenas"),
                                          QStringLiteral("Dezenas:"), 2);
    Hints::set(LED_Dezenas, QStringLiteral("Dezenas a Combinar"));
    WidgetKit::soNumero(LED_Dezenas);
    CBX_Geracao = new QComboBox(this);
    CBX_Geracao->setObjectName(QStringLiteral("CBX_Geracao"));
    CBX_Geracao->addItems(
        {QStringLiteral("Manual"), QString::fromUtf8("Analítica"), QString::fromUtf8("Randômica")});
    LAB_Geracao = new QLabel(QStringLiteral("Geração de Matriz:"), this);
    LAB_Geracao->setObjectName(QStringLiteral("LAB_Geracao"));
    LAB_Geracao->setBuddy(CBX_Geracao);
    form->addRow(LAB_Geracao, CBX_Geracao);
    connect(CBX_Geracao, &QComboBox::currentIndexChanged, this,
            &TForm_Apostas_Cad::CBX_GeracaoChange);
    CBX_Metodo = new QComboBox(this);
    CBX_Metodo->setObjectName(QStringLiteral("CBX_Metodo"));
    CBX_Metodo->addItems({QString::fromUtf8("Ausência"), QString::fromUtf8("Média"),
                          QString::fromUtf8("Frequência")});
    LAB_Metodo = new QLabel(QString::fromUtf8("Método de Análise:"), this);
    LAB_Metodo->setObjectName(QStringLiteral("LAB_Metodo"));
    LAB_Metodo->setBuddy(CBX_Metodo);
    form->addRow(LAB_Metodo, CBX_Metodo);
    LED_Valor = WidgetKit::labelledEdit(this, form, QStringLiteral("LED_Valor"),
                                        QStringLiteral("Valor Aposta:"), 6);
    Hints::set(LED_Valor, QString::fromUtf8("Valor Unitário da Aposta"));
    WidgetKit::soValores(LED_Valor);
    // The default unit value; openApostasCad replaces it for Mega-Sena.
    LED_Valor->setText(QStringLiteral("1,00"));
    CKB_Filtro = new QCheckBox(QStringLiteral("Aplicar Filtro"), this);
    CKB_Filtro->setObjectName(QStringLiteral("CKB_Filtro"));
    CKB_Sorteio2 = new QCheckBox(QStringLiteral("Sorteio 2"), this);
    CKB_Sorteio2->setObjectName(QStringLiteral("CKB_Sorteio2"));
    Hints::set(CKB_Sorteio2, QString::fromUtf8("Sorteio 2|Usar Estatísticas do Sorteio 2 (Dupla "
                                               "Sena)"));
    form->addRow(CKB_Filtro);
    form->addRow(CKB_Sorteio2);
    // These fields get on-exit handling through eventFilter; CBX_Geracao is not watched, it reacts
    // at once through currentIndexChanged.
    for (QWidget* watched :
         std::initializer_list<QWidget*>{LED_Apostas, LED_Dezenas, LED_Valor, CBX_Metodo})
        watched->installEventFilter(this);

    PAN_Cartela = new CartelaDezenas(this);
    connect(PAN_Cartela, &CartelaDezenas::clicada, this, &TForm_Apostas_Cad::MarcarDezena);
    auto* cartelaLabel = new QLabel(QStringLiteral("Cartela de Apostas:"), this);
    // The label's buddy is the card's first cell, so its shortcut moves the focus to number 1.
    cartelaLabel->setBuddy(PAN_Cartela->celula(1));

    // Hidden until an option that shows a forecast of bets is chosen.
    LAB_Mensagem = new QLabel(QStringLiteral("Apostas Previstas: 0000."), this);
    LAB_Mensagem->setObjectName(QStringLiteral("LAB_Mensagem"));
    QFont bold = LAB_Mensagem->font();
    bold.setBold(true);
    LAB_Mensagem->setFont(bold);
    LAB_Mensagem->hide();
    EDT_Garantia = new QLineEdit(this);
    EDT_Garantia->setObjectName(QStringLiteral("EDT_Garantia"));
    EDT_Garantia->setAccessibleName(QStringLiteral("Garantia da matriz"));
    EDT_Garantia->setReadOnly(true);
    EDT_Garantia->hide();

    BIB_Novo = WidgetKit::pushButton(this, QStringLiteral("BIB_Novo"), QStringLiteral("Novo"));
    BIB_Cancelar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Cancelar"), QStringLiteral("Cancelar"));
    BIB_Processa =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Processa"), QStringLiteral("Processa"));
    BIB_Sair = WidgetKit::pushButton(this, QStringLiteral("BIB_Sair"), QStringLiteral("Sair"));
    connect(BIB_Novo, &QPushButton::clicked, this, &TForm_Apostas_Cad::BIB_NovoClick);
    connect(BIB_Cancelar, &QPushButton::clicked, this, &TForm_Apostas_Cad::BIB_CancelarClick);
    connect(BIB_Processa, &QPushButton::clicked, this, &TForm_Apostas_Cad::BIB_ProcessaClick);
    connect(BIB_Sair, &QPushButton::clicked, this, &QDialog::reject);

    auto* direita = new QVBoxLayout;
    direita->addLayout(form);
    direita->addWidget(cartelaLabel);
    direita->addWidget(PAN_Cartela);
    direita->addWidget(LAB_Mensagem);
    direita->addWidget(EDT_Garantia);
    direita->addStretch();
    auto* topo = new QHBoxLayout;
    topo->addWidget(RDG_Opcoes);
    topo->addLayout(direita);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* button : {BIB_Novo, BIB_Cancelar, BIB_Processa, BIB_Sair})
        botoes->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(botoes);
    // A fixed size makes the dialog resize itself as LAB_Mensagem and EDT_Garantia are shown and
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // At start only the options, "Novo" and "Sair" take input.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             LAB_Geracao, LAB_Metodo, LED_Apostas, LED_Dezenas, LED_Valor, CBX_Geracao, CBX_Metodo,
             CKB_Filtro, CKB_Sorteio2, BIB_Cancelar, BIB_Processa})
        widget->setEnabled(false);
}

int TForm_Apostas_Cad::opcao() const
{
    return m_opcoes->checkedId();
}

void TForm_Apostas_Cad::escolheOpcao(int item)
{
    if (m_opcoes->button(item)->isChecked())
        RDG_OpcoesClick();
    else
        m_opcoes->button(item)->setChecked(true);
}

int TForm_Apostas_Cad::tipoJogo() const
{
    return JogoAtual::tipoJogo();
}

int TForm_Apostas_Cad::maiorDezena() const
{
    return JogoAtual::maiorDezena();
}

// The "0" prefix makes an empty field read as 0: "" becomes "0" and gives 0, " 12 " becomes "012"
// and gives 12; text that is still not a number also gives 0.
int TForm_Apostas_Cad::valorInteiro(const QLineEdit* edit) const
{
    return (QStringLiteral("0") + edit->text().trimmed()).toInt();
}

void TForm_Apostas_Cad::mostraMensagem(const QString& texto)
{
    LAB_Mensagem->setText(texto);
    // repaint draws at once, so the text appears during a long run before the event loop gets
    // control back.
    LAB_Mensagem->repaint();
}

bool TForm_Apostas_Cad::eventFilter(QObject* watched, QEvent* event)
{
    // OnExit: the focus leaves for another control of the window.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus because another window became active or a popup opened (such as a combo's
        // list) does not count as leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == LED_Apostas)
                LED_ApostasExit();
            else if (watched == LED_Dezenas)
                LED_DezenasExit();
            else if (watched == LED_Valor || watched == CBX_Metodo)
                ValidaOpcao();
        }
    }
    // The event is always passed on, so the field still gets its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void TForm_Apostas_Cad::RDG_OpcoesClick()
{
    // Going back to Manual triggers CBX_GeracaoChange when the index changes, which disables the
    // method combo; the statistics case below sets Analitica again.
    CBX_Geracao->setCurrentIndex(Manual);
    LED_Apostas->clear();
    LED_Dezenas->clear();
    LAB_Mensagem->setText(QStringLiteral("Apostas Previstas: 0000."));
    LAB_Mensagem->hide();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             LAB_Geracao, LAB_Metodo, LED_Apostas, LED_Dezenas, LED_Valor, CBX_Geracao, CBX_Metodo,
             CKB_Filtro, CKB_Sorteio2, PAN_Cartela, BIB_Novo, BIB_Cancelar, BIB_Processa})
        widget->setEnabled(false);
    CKB_Sorteio2->setChecked(false);

    // The unit value is the only field enabled for every option.
    LED_Valor->setEnabled(true);
    // The guarantee text is filled and shown only for the two LCD wheels and hidden for every
    // other option.
    const bool matriz = opcao() == Matriz09 || opcao() == Matriz27;
    if (matriz)
        EDT_Garantia->setText(
            Geracao::resumoGarantia(Geracao::garantiaMatrizLCD(opcao() == Matriz27 ? 27 : 9)));
    EDT_Garantia->setVisible(matriz);
    switch (opcao()) {
    case FacaVoceMesmo:
        BIB_Novo->setEnabled(true);
        break;
    case Aleatorios:
        CKB_Filtro->setEnabled(true);
        LED_Apostas->setEnabled(true);
        LAB_Mensagem->show();
        break;
    case Combinatoria:
        CKB_Filtro->setEnabled(true);
        LED_Dezenas->setEnabled(true);
        LAB_Mensagem->show();
        break;
    case Texto:
        CKB_Filtro->setEnabled(true);
        BIB_Novo->setEnabled(true);
        break;
    case Matriz09:
        BIB_Novo->setEnabled(true);
        // The wheels have fixed forecasts: 12 bets for 9 numbers and 144 for 27.
        LAB_Mensagem->setText(previstas(12));
        LAB_Mensagem->show();
        break;
    case Matriz27:
        CBX_Geracao->setEnabled(true);
        LAB_Geracao->setEnabled(true);
        BIB_Novo->setEnabled(true);
        LAB_Mensagem->setText(previstas(144));
        LAB_Mensagem->show();
        break;
    // Duques, Ternos and Quadras land here; "Sorteio 2" can be ticked only for Dupla Sena, and
    // setting Analitica keeps the method combo enabled through CBX_GeracaoChange.
    default: // the statistics
        CKB_Filtro->setEnabled(true);
        LED_Apostas->setEnabled(true);
        CBX_Metodo->setEnabled(true);
        LAB_Metodo->setEnabled(true);
        CKB_Sorteio2->setEnabled(tipoJogo() == Lottery::DuplaSena);
        CBX_Geracao->setCurrentIndex(Analitica);
        LAB_Mensagem->show();
        break;
    }
}

void TForm_Apostas_Cad::CBX_GeracaoChange()
{
    const bool analitica = CBX_Geracao->currentIndex() == Analitica;
    CBX_Metodo->setEnabled(analitica);
    LAB_Metodo->setEnabled(analitica);
}

// Bounds the typed count per option, e.g. with Aleatorios 5 becomes 12 and 7000 becomes 6000;
// Duques is capped by the lottery, Ternos and Quadras at 9999. For other options the field stays
// as typed and the forecast is not touched.
void TForm_Apostas_Cad::LED_ApostasExit()
{
    int valor = valorInteiro(LED_Apostas);
    switch (opcao()) {
    case Aleatorios:
        valor = std::clamp(valor, 12, 6000);
        // Only the random option enables "Processa" on leaving the count; the statistics get it
        // from ValidaOpcao.
        BIB_Processa->setEnabled(true);
        break;
    case Duques:
        valor = std::min(valor, tipoJogo() == Lottery::DuplaSena ? 1225 : 1770);
        break;
    case Ternos:
    case Quadras:
        valor = std::min(valor, 9999);
        break;
    default:
        return;
    }
    LED_Apostas->setText(QString::number(valor));
    LAB_Mensagem->setText(previstas(valor));
}

// Only the statistics options (Duques and later) react; the forecast uses the count as it stands,
// so an empty field shows 0000.
void TForm_Apostas_Cad::ValidaOpcao()
{
    if (opcao() < Duques)
        return;
    LAB_Mensagem->setText(previstas(valorInteiro(LED_Apostas)));
    BIB_Processa->setEnabled(true);
}

// Only Combinatoria reacts; a count outside 7..30 is replaced by "09", e.g. 5 becomes 9, and the
// forecast is then computed from the field read again.
void TForm_Apostas_Cad::LED_DezenasExit()
{
    if (opcao() != Combinatoria)
        return;
    const int valor = valorInteiro(LED_Dezenas);
    if (valor < 7 || valor > 30)
        LED_Dezenas->setText(QStringLiteral("09"));
    LAB_Mensagem->setText(previstas(Geracao::combinacoes(valorInteiro(LED_Dezenas)), 6));
    BIB_Novo->setEnabled(true);
}

void TForm_Apostas_Cad::LimpaCartela()
{
    PAN_Cartela->limpa();
}

// A click toggles a number; a new mark is made only while fewer than m_requeridas are marked, so
// the count never goes above it, and "Processa" is enabled exactly when the count matches.
void TForm_Apostas_Cad::MarcarDezena(int numero)
{
    CelulaDezena* celula = PAN_Cartela->celula(numero);
    if (celula->marcada()) {
        celula->setMarcada(false);
        --m_marcadas;
    } else if (m_marcadas < m_requeridas) {
        celula->setMarcada(true);
        ++m_marcadas;
    }
    BIB_Processa->setEnabled(m_marcadas == m_requeridas);
}

// Must run before any mark, since MarcarDezena compares the count with m_requeridas.
void TForm_Apostas_Cad::abreSelecao(int requeridas)
{
    m_marcadas = 0;
    m_requeridas = requeridas;
}

void TForm_Apostas_Cad::BIB_NovoClick()
{
    // Only the numbers of the current lottery can be clicked on the card.
    PAN_Cartela->habilitaAte(maiorDezena());
    switch (opcao()) {
    case FacaVoceMesmo:
        abreSelecao(6);
        break;
    case Combinatoria:
        abreSelecao(valorInteiro(LED_Dezenas));
        break;
    case Matriz09:
        abreSelecao(9);
        break;
    case Matriz27:
        abreSelecao(27);
        // Random filling draws again while the number is already marked, so 27 distinct numbers
        // get marked.
        if (CBX_Geracao->currentIndex() == Randomica) {
            Geracao::Aleatorio aleatorio;
            for (int i = 0; i < 27; ++i) {
                int numero = 0;
                do
                    numero = aleatorio.entre(1, maiorDezena());
                while (PAN_Cartela->celula(numero)->marcada());
                MarcarDezena(numero);
            }
        } else if (CBX_Geracao->currentIndex() == Analitica) {
            // Analytic filling uses the statistics of the lottery's first draw code; numbers
            // outside 1..maiorDezena are skipped, and MarcarDezena stops marking once 27 are
            // marked.
            const int sorteio = Lottery(tipoJogo()).drawCodes().front();
            if (const auto dezenas = Estatistica::EscolheDezenas(
                    *TForm_Dados::instance(), CBX_Metodo->currentIndex(), sorteio))
                for (int numero : *dezenas)
                    if (numero >= 1 && numero <= maiorDezena())
                        MarcarDezena(numero);
        }
        break;
    // The text dialog lives in its own scope and is destroyed before the buttons change; the card
    // is never opened, so this case returns before the common tail, and "Processa" is enabled only
    // if the dialog was accepted.
    case Texto: {
        bool salvo = false;
        {
            TForm_Apostas_Texto texto(this);
            salvo = texto.exec() == QDialog::Accepted;
        }
        BIB_Processa->setEnabled(salvo);
        BIB_Novo->setEnabled(false);
        RDG_Opcoes->setEnabled(false);
        BIB_Cancelar->setEnabled(true);
        return;
    }
    default:
        return;
    }
    // Common tail for the options that use the card: the options are locked while numbers are
    // chosen.
    BIB_Novo->setEnabled(false);
    RDG_Opcoes->setEnabled(false);
    PAN_Cartela->setAberta(true);
    BIB_Cancelar->setEnabled(true);
    PAN_Cartela->celula(1)->setFocus();
}

// Undoes the tail of BIB_NovoClick: clears the marks, closes the card and unlocks the options.
void TForm_Apostas_Cad::fechaSelecao()
{
    LimpaCartela();
    BIB_Cancelar->setEnabled(false);
    BIB_Processa->setEnabled(false);
    BIB_Novo->setEnabled(true);
    PAN_Cartela->setAberta(false);
    RDG_Opcoes->setEnabled(true);
}

void TForm_Apostas_Cad::BIB_CancelarClick()
{
    // During a run "Cancelar" only asks the run to stop; the form is left as it is.
    if (m_execucao) {
        m_execucao->request();
        return;
    }
    switch (opcao()) {
    // Combinatoria also clears the count, so "Novo" stays off until LED_Dezenas is filled and left
    // again.
    case Combinatoria:
        fechaSelecao();
        LAB_Mensagem->setText(QStringLiteral("Apostas Previstas: 0000"));
        LED_Dezenas->clear();
        BIB_Novo->setEnabled(false);
        break;
    // The text option never opens the card, so there are no marks to clear.
    case Texto:
        BIB_Cancelar->setEnabled(false);
        BIB_Processa->setEnabled(false);
        BIB_Novo->setEnabled(true);
        RDG_Opcoes->setEnabled(true);
        break;
    default:
        fechaSelecao();
        break;
    }
}

// Esc or closing during a run only requests a stop; the window stays open until the run ends.
void TForm_Apostas_Cad::reject()
{
    if (m_execucao)
        m_execucao->request();
    else
        QDialog::reject();
}

// Each call makes a new Andamento; the returned function holds its own shared pointer, so it stays
// valid after gera resets m_andamento.
Geracao::Progresso TForm_Apostas_Cad::progresso()
{
    m_andamento = std::make_shared<Andamento>();
    m_andamento->keepAlive = keepWindowsAlive([this] { mostraAndamento(); });
    return [this, andamento = m_andamento](int i, int n) {
        andamento->i = i;
        andamento->n = n;
        // Cleared at every step, so mostraAndamento shows the newest step exactly once.
        andamento->mostrado = false;
        // A run that can be stopped lets its "Cancelar" through, and throws once it is pressed.
        if (!m_execucao)
            andamento->keepAlive();
        else if (m_execucao->keepAlive())
            mostraAndamento();
    };
}

void TForm_Apostas_Cad::mostraAndamento()
{
    // mostrado starts true, so nothing is shown until the first progress step, and a step already
    // on screen is not redrawn.
    if (!m_andamento || m_andamento->mostrado)
        return;
    m_andamento->mostrado = true;
    mostraMensagem(QStringLiteral("Gerando aposta: ") + ZerosEsquerda(m_andamento->i, 4) +
                   QStringLiteral(" de ") + ZerosEsquerda(m_andamento->n, 4));
}

std::optional<int> TForm_Apostas_Cad::gera(bool usaFiltros, const Run& run)
{
    Ocupado ocupado;
    std::optional<Filtros::FilterSet> filtros;
    // Filters are loaded only when the caller allows them and the box is ticked; if loading fails,
    // no run starts.
    if (usaFiltros && CKB_Filtro->isChecked()) {
        filtros = Filtros::FilterSet::load(*TForm_Dados::instance(), tipoJogo());
        if (!filtros)
            return std::nullopt;
    }
    // A null pointer tells the run to apply no filter.
    const Filtros::FilterSet* aplicados = filtros ? &*filtros : nullptr;
    std::optional<int> gravadas;
    bool cancelada = false;
    {
        // The cancel object lives only in this block, and m_execucao points at it only while
        // executa runs; it is cleared before the block ends, so Cancelar and reject never reach a
        // destroyed object.
        const WindowsBusy busy(this, BIB_Cancelar);
        RunCancel execucao(BIB_Cancelar);
        m_execucao = &execucao;
        gravadas =
            Geracao::executa(*TForm_Dados::instance(), JogoAtual::numero(), LED_Valor->text(),
                             [&](const Geracao::Grava& grava) { run(grava, aplicados); });
        m_execucao = nullptr;
        // A run counts as cancelled only when it stored nothing and a stop was requested; other
        // failures are not reported here.
        cancelada = !gravadas && execucao.requested();
    }
    // The last bet reached, also when the run ended early.
    mostraAndamento();
    // Dropping the handle makes later mostraAndamento calls show nothing.
    m_andamento.reset();
    if (cancelada)
        MessageService::plain(
            QString::fromUtf8("Geração cancelada. Nenhuma aposta desta geração foi gravada."));
    return gravadas;
}

void TForm_Apostas_Cad::BIB_ProcessaClick()
{
    // The card is limited again to the current lottery before the run.
    PAN_Cartela->habilitaAte(maiorDezena());
    switch (opcao()) {
    case Aleatorios:
        processaAleatorias();
        break;
    case Texto:
        processaTexto();
        break;
    case Duques:
    case Ternos:
    case Quadras:
        // The option becomes the size of the group: Duques 6 gives 2, Ternos 7 gives 3, Quadras 8
        // gives 4.
        processaEstatistica(opcao() - Duques + 2);
        break;
    default:
        processaSelecao();
        break;
    }
}

void TForm_Apostas_Cad::processaAleatorias()
{
    RDG_Opcoes->setEnabled(false);
    // "Sair" is off during the run and back on after it; after a failure "Processa" stays on so
    // the run can be repeated.
    BIB_Sair->setEnabled(false);
    const int n = valorInteiro(LED_Apostas);
    const std::optional<int> gravadas =
        gera(true, [&](const Geracao::Grava& grava, const Filtros::FilterSet* filtros) {
            Geracao::Aleatorio aleatorio;
            Geracao::aleatorias(n, maiorDezena(), filtros, aleatorio, grava, progresso());
        });
    BIB_Sair->setEnabled(true);
    if (gravadas)
        BIB_Processa->setEnabled(false);
    RDG_Opcoes->setEnabled(true);
}

// Whether the run stored bets or not, the buttons return to the state before "Novo".
void TForm_Apostas_Cad::processaTexto()
{
    RDG_Opcoes->setEnabled(false);
    BIB_Sair->setEnabled(false);
    // The run's progress, then how many bets it stored (the filters may store none).
    LAB_Mensagem->show();
    const std::optional<int> gravadas =
        gera(true, [&](const Geracao::Grava& grava, const Filtros::FilterSet* filtros) {
            Geracao::Aleatorio aleatorio;
            const QString cadeia =
                TextoApostas::cadeiaDeDigitos(TextoApostas::preparado(), maiorDezena(), aleatorio);
            TextoApostas::geraDaCadeia(cadeia, maiorDezena(), filtros, grava, progresso());
        });
    BIB_Sair->setEnabled(true);
    BIB_Novo->setEnabled(true);
    BIB_Cancelar->setEnabled(false);
    BIB_Processa->setEnabled(false);
    RDG_Opcoes->setEnabled(true);
    if (gravadas)
        mostraMensagem(QStringLiteral("Total de Apostas Geradas: ") + ZerosEsquerda(*gravadas, 4));
}

void TForm_Apostas_Cad::processaEstatistica(int tamanho)
{
    // Statistics come from the lottery's first draw code, or from draw 2 when "Sorteio 2" is
    // ticked.
    int sorteio = Lottery(tipoJogo()).drawCodes().front();
    if (CKB_Sorteio2->isChecked())
        sorteio = 2;
    const int pedidas = valorInteiro(LED_Apostas);
    const std::optional<int> gravadas =
        gera(true, [&](const Geracao::Grava& grava, const Filtros::FilterSet* filtros) {
            Estatistica::GeraPorEstatistica(*TForm_Dados::instance(), tamanho,
                                            CBX_Metodo->currentIndex(), sorteio, pedidas, filtros,
                                            grava);
        });
    if (gravadas)
        mostraMensagem(QStringLiteral("Total de Apostas Geradas: ") + ZerosEsquerda(*gravadas, 4));
    RDG_Opcoes->setEnabled(true);
    BIB_Processa->setEnabled(false);
}

// Runs only when exactly the required count is marked and that count is at least 6; filters apply
// only to Combinatoria.
void TForm_Apostas_Cad::processaSelecao()
{
    const std::vector<int> dezenas = PAN_Cartela->marcadas();
    if (int(dezenas.size()) != m_requeridas || m_requeridas < 6)
        return;
    const int item = opcao();
    std::optional<int> gravadas = gera(
        item == Combinatoria, [&](const Geracao::Grava& grava, const Filtros::FilterSet* filtros) {
            if (item == FacaVoceMesmo) {
                // The first six marks make the single bet, always without filters.
                Geracao::entrega(
                    {dezenas[0], dezenas[1], dezenas[2], dezenas[3], dezenas[4], dezenas[5]},
                    nullptr, grava);
            } else if (item == Combinatoria) {
                Geracao::todasCombinacoes(dezenas, filtros, grava, progresso());
            } else if (item == Matriz09) {
                // The guard above matches the marks to the count set by BIB_NovoClick, 9 here and
                // 27 below.
                std::array<int, 9> nove{};
                std::copy_n(dezenas.begin(), 9, nove.begin());
                Geracao::matriz09(nove, grava);
            } else {
                std::array<int, 27> vinteSete{};
                std::copy_n(dezenas.begin(), 27, vinteSete.begin());
                Geracao::matriz27(vinteSete, grava);
            }
        });
    // After a failure the marks stay, so that the run can be repeated (with another value).
    if (!gravadas)
        return;
    // Only Combinatoria reports how many bets it stored.
    if (item == Combinatoria)
        mostraMensagem(QStringLiteral("Total de Apostas Geradas: ") + ZerosEsquerda(*gravadas, 4));
    fechaSelecao();
}

// The dialog lives on the stack and is freed when exec returns; for Mega-Sena its unit value
// becomes 2,00 before it is shown.
void openApostasCad(QWidget* parent)
{
    TForm_Apostas_Cad dialog(parent);
    if (JogoAtual::tipoJogo() == Lottery::MegaSena)
        dialog.LED_Valor->setText(QStringLiteral("2,00"));
    dialog.exec();
}
