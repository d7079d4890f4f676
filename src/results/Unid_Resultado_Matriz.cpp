/*
 * Browses the stored results of Dupla Sena and Mega-Sena on a 60-cell grid, marking in red the
 * numbers of the shown draw and showing its date. Position and bounds live in a ResultsNavigator
 * bound to TForm_Dados. Every move, typed contest or draw, and draw choice goes to the navigator,
 * and showPosition then repaints from it. TipoResultado switches the lottery, resets the draw
 * choice and calls applyBounds, which enables the browsing controls only when the lottery has
 * results. Actions open the other result windows through WindowOpeners; after an import,
 * showNewestAfter moves to the lottery whose last contest grew. The window is kept in a QPointer
 * and reused by showResultsMatrix.
 */
#include "results/Unid_Resultado_Matriz.h"

#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "gui/accessibility.h"
#include "gui/hints.h"
#include "gui/widget_kit.h"
#include "gui/window_openers.h"
#include "gui/window_shortcuts.h"
#include "results/Unid_Resultado_DSCad.h"
#include "results/Unid_Resultado_Estat.h"
#include "results/Unid_Resultado_MSCad.h"
#include "results/Unid_Resultado_Web.h"
#include "results/number_cell.h"
#include "results/results_browser.h"
#include "results/results_navigation.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const CaptionDuplaSena = ".: Matriz de Resultados - DUPLA SENA :.";
const char* const CaptionMegaSena = ".: Matriz de Resultados - MEGA SENA :.";
// Shown while no draw is at the current position.
const char* const NoDate = "Data: 00.00.0000";

// Takes at most `maxTyped` digits from the keyboard; the window may put a longer text there
// (the hidden draw edit holds 60 for Mega-Sena).
QLineEdit* digitsEdit(const char* name, const QString& text, int maxTyped, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    // For example, maxTyped 4 gives [0-9]{0,4}, so an empty text is also accepted while typing.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxTyped)), edit));
    // The width fits six zeros plus a margin, whatever maxTyped is.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return edit;
}

QRadioButton* radio(const char* name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    Hints::set(button, hint);
    return button;
}

} // namespace

TForm_Resultado_Matriz::TForm_Resultado_Matriz(QWidget* parent)
    : QDialog(parent), m_navigator(*TForm_Dados::instance())
{
    setObjectName(QStringLiteral("TForm_Resultado_Matriz"));
    setWindowTitle(QLatin1String(CaptionDuplaSena));

    PAN_Matriz = new QFrame(this);
    PAN_Matriz->setObjectName(QStringLiteral("PAN_Matriz"));
    PAN_Matriz->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(PAN_Matriz);
    grid->setSpacing(10);
    // Numbers fill rows of ten: number 23 goes to row (23-1)/10 = 2, column (23-1)%10 = 2,
    // zero-based.
    for (int number = 1; number <= Lottery::MaxNumber; ++number) {
        auto* cell = new NumberCell(number, QSize(40, 25), PAN_Matriz);
        PAN_Dez[number - 1] = cell;
        grid->addWidget(cell, (number - 1) / 10, (number - 1) % 10);
    }
    // Only the cell of number 60 (index 59) reacts to a double click, which opens the file import.
    connect(PAN_Dez[59], &NumberCell::doubleClicked, this, &TForm_Resultado_Matriz::AtualizaViaCEF);

    auto* concLabel = new QLabel(QStringLiteral("Concurso:"), this);
    LED_Conc = digitsEdit("LED_Conc", QStringLiteral("0000"), 4, this);
    concLabel->setBuddy(LED_Conc);
    LED_Conc->setAccessibleName(QStringLiteral("Concurso"));
    Hints::set(LED_Conc, QString::fromUtf8("Número do Concurso"));
    // An emptied edit stays empty until a digit is typed, so the next contest typed is read
    // as typed.
    connect(LED_Conc, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty())
            return;
        m_navigator.typeContest(text);
        showPosition();
    });
    m_sorteioLabel = new QLabel(QStringLiteral("Sorteio:"), this);
    LED_Sorteio = digitsEdit("LED_Sorteio", QStringLiteral("0"), 1, this);
    m_sorteioLabel->setBuddy(LED_Sorteio);
    LED_Sorteio->setAccessibleName(QStringLiteral("Sorteio"));
    Hints::set(LED_Sorteio, QString::fromUtf8("Número do Sorteio"));
    // Same rule as the contest edit: an emptied draw edit waits for the next digit.
    connect(LED_Sorteio, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty())
            return;
        m_navigator.typeDraw(text);
        showPosition();
    });

    RDB_Sorteio0 = radio("RDB_Sorteio0", QStringLiteral("Ambos"),
                         QStringLiteral("Mostra sorteio 1 e 2"), this);
    RDB_Sorteio1 = radio("RDB_Sorteio1", QStringLiteral("Sorteio 1"),
                         QStringLiteral("Mostra apenas sorteio 1"), this);
    RDB_Sorteio2 = radio("RDB_Sorteio2", QStringLiteral("Sorteio 2"),
                         QStringLiteral("Mostra apenas sorteio 2"), this);
    RDB_Sorteio0->setChecked(true);
    // toggled fires for the button that leaves and for the one that enters; only the one that
    // enters acts.
    connect(RDB_Sorteio0, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen)
            TipoSorteio(ResultsNavigator::DrawChoice::Ambos);
    });
    connect(RDB_Sorteio1, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen)
            TipoSorteio(ResultsNavigator::DrawChoice::Sorteio1);
    });
    connect(RDB_Sorteio2, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen)
            TipoSorteio(ResultsNavigator::DrawChoice::Sorteio2);
    });

    // m_lotteries receives the group's buttons, with ids 0 for D.Sena and 1 for M.Sena, as
    // TipoResultado reads them.
    RDG_TipoLoteria = WidgetKit::radioGroup(
        this, QStringLiteral("RDG_TipoLoteria"), QStringLiteral(" Tipo Loteria "),
        {QStringLiteral("D.Sena"), QStringLiteral("M.Sena")}, m_lotteries, 1);
    // Checked before idToggled is connected below, so this does not call TipoResultado; FormShow
    // does that.
    m_lotteries->button(0)->setChecked(true);
    // Chosen by mouse, keyboard or the accessibility interface alike.
    connect(m_lotteries, &QButtonGroup::idToggled, this, [this](int index, bool chosen) {
        if (chosen)
            TipoResultado(index);
    });

    PAN_Data_Conc = new QLabel(QLatin1String(NoDate), this);
    PAN_Data_Conc->setObjectName(QStringLiteral("PAN_Data_Conc"));
    PAN_Data_Conc->setAlignment(Qt::AlignCenter);
    PAN_Data_Conc->setFrameShape(QFrame::Panel);
    PAN_Data_Conc->setFrameShadow(QFrame::Sunken);
    QFont bold = PAN_Data_Conc->font();
    bold.setBold(true);
    PAN_Data_Conc->setFont(bold);
    Accessibility::showsData(PAN_Data_Conc, QStringLiteral("Data do Sorteio"));
    Hints::set(PAN_Data_Conc, QStringLiteral("Data do Sorteio"));

    // Turns a ResultsNavigator member function into a slot that moves and then repaints; the four
    // navigation actions use it.
    const auto navigate = [this](void (ResultsNavigator::*move)()) {
        return [this, move] {
            (m_navigator.*move)();
            showPosition();
        };
    };
    WidgetKit::addActions(
        this,
        {{&ACT_Primeiro,
          "ACT_Primeiro",
          {},
          QKeySequence(Qt::CTRL | Qt::Key_PageUp),
          QStringLiteral("Primeiro|Posiciona o cursor no primeiro registro."),
          navigate(&ResultsNavigator::primeiro)},
         {&ACT_Anterior,
          "ACT_Anterior",
          {},
          QKeySequence(Qt::Key_PageUp),
          QStringLiteral("Anterior|Posiciona o cursor no registro anterior."),
          navigate(&ResultsNavigator::anterior)},
         {&ACT_Seguinte,
          "ACT_Seguinte",
          {},
          QKeySequence(Qt::Key_PageDown),
          QStringLiteral("Seguinte|Posiciona o cursor no registro seguinte."),
          navigate(&ResultsNavigator::seguinte)},
         {&ACT_Ultimo,
          "ACT_Ultimo",
          {},
          QKeySequence(Qt::CTRL | Qt::Key_PageDown),
          QString::fromUtf8("Último|Posiciona o cursor no último registro."),
          navigate(&ResultsNavigator::ultimo)},
         {&ACT_Incluir,
          "ACT_Incluir",
          {},
          QKeySequence(Qt::CTRL | Qt::Key_Insert),
          QStringLiteral("Incluir|Cadastrar um novo resultado manualmente"),
          [this] { ACT_IncluirExecute(); }},
         {&ACT_Excluir,
          "ACT_Excluir",
          {},
          QKeySequence(Qt::CTRL | Qt::Key_Delete),
          QStringLiteral("Excluir|Permite excluir apenas o último registro."),
          [this] { ACT_ExcluirExecute(); }},
         {&ACT_Tabela,
          "ACT_Tabela",
          {},
          QKeySequence(Qt::Key_F2),
          QStringLiteral("Tabela|Exibe resultados em tabela"),
          [this] {
              // The opener is unset when its window is not registered, and the action then does
              // nothing.
              if (const auto& open = WindowOpeners::opened().resultsTable)
                  open(this);
          }},
         {&ACT_Importa,
          "ACT_Importa",
          {},
          QKeySequence(Qt::Key_F3),
          QStringLiteral("Importa|Importa Resultados"),
          [this] { ACT_ImportaExecute(); }},
         // The operator's results file, also reached by a double click on the cell of number 60.
         {&ACT_ImportaArquivo,
          "ACT_ImportaArquivo",
          {},
          QKeySequence(Qt::CTRL | Qt::Key_I),
          QString::fromUtf8("Importar Arquivo|Importa os resultados do arquivo (página ou ZIP) "
                            "publicado pela Caixa"),
          [this] { AtualizaViaCEF(); }},
         {&ACT_Estatistica,
          "ACT_Estatistica",
          {},
          QKeySequence(Qt::Key_F4),
          QString::fromUtf8("Estatística|Atualiza estatística de resultados"),
          [this] {
              // A fresh statistics window for each press, destroyed when exec returns.
              TForm_Resultado_Estat window(this);
              window.exec();
          }},
         {&ACT_Internet,
          "ACT_Internet",
          {},
          QKeySequence(Qt::Key_F5),
          QString::fromUtf8("Internet|Acessa o sítio de loterias da Caixa"),
          [this] {
              if (const auto& open = WindowOpeners::opened().resultsWebPage)
                  open(this);
          }},
         {&ACT_Servico,
          "ACT_Servico",
          {},
          QKeySequence(Qt::Key_F6),
          QString::fromUtf8("Caixa|Busca os resultados no serviço da Caixa"),
          [this] {
              // Only after the service window has run is the lottery reloaded under the current
              // choice, so new bounds take effect and the draw choice is reset.
              if (const auto& open = WindowOpeners::opened().resultsService) {
                  open(this);
                  // Contests of either lottery may have been stored.
                  TipoResultado(m_lotteries->checkedId());
              }
          }},
         {&ACT_Fechar, "ACT_Fechar", QStringLiteral("&Fechar"), QKeySequence(Qt::Key_Escape),
          QStringLiteral("Fechar|Fecha a janela atual e retornar..."), [this] { reject(); }}});
    // The window's keys work wherever the focus is, also in its read-only fields.
    WindowShortcuts::install();
    // Four ways to fetch results side by side: each tooltip says where from.
    ACT_Importa->setToolTip(QString::fromUtf8(
        "Importa (F3): os arquivos de atualização do servidor FTP configurado nas opções"));
    ACT_ImportaArquivo->setToolTip(QString::fromUtf8(
        "Importar Arquivo (Ctrl+I): a página de resultados da Caixa (HTM ou ZIP) já baixada"));
    ACT_Internet->setToolTip(QString::fromUtf8(
        "Internet (F5): a página de resultados da Caixa, de onde se baixa o arquivo"));
    ACT_Servico->setToolTip(QString::fromUtf8(
        "Caixa (F6): os concursos que faltam, direto do serviço de resultados da Caixa"));

    auto* positionLayout = new QGridLayout;
    positionLayout->addWidget(concLabel, 0, 0);
    positionLayout->addWidget(LED_Conc, 0, 1);
    positionLayout->addWidget(m_sorteioLabel, 1, 0);
    positionLayout->addWidget(LED_Sorteio, 1, 1);
    auto* side = new QVBoxLayout;
    side->addLayout(positionLayout);
    side->addWidget(RDB_Sorteio0);
    side->addWidget(RDB_Sorteio1);
    side->addWidget(RDB_Sorteio2);
    side->addWidget(RDG_TipoLoteria);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(PAN_Matriz);
    top->addLayout(side);

    auto* buttons = new QHBoxLayout;
    for (QAction* act :
         {ACT_Primeiro, ACT_Anterior, ACT_Seguinte, ACT_Ultimo, ACT_Incluir, ACT_Excluir,
          ACT_Tabela, ACT_Importa, ACT_ImportaArquivo, ACT_Estatistica, ACT_Internet, ACT_Servico})
        buttons->addWidget(actionButton(act));
    // Made after the buttons on its left, so that Tab reaches it last.
    BIB_Fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BIB_Fechar->setObjectName(QStringLiteral("BIB_Fechar"));
    BIB_Fechar->setAutoDefault(false);
    Hints::set(BIB_Fechar, ACT_Fechar->toolTip() + QLatin1Char('|') + ACT_Fechar->statusTip());
    connect(BIB_Fechar, &QPushButton::clicked, ACT_Fechar, &QAction::trigger);
    buttons->addStretch();
    buttons->addWidget(BIB_Fechar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PAN_Data_Conc);
    layout->addLayout(buttons);
}

QToolButton* TForm_Resultado_Matriz::actionButton(QAction* act)
{
    auto* button = new QToolButton(this);
    // The object name follows the action's: ACT_Tabela gives BIB_Tabela.
    button->setObjectName(
        act->objectName().replace(QStringLiteral("ACT_"), QStringLiteral("BIB_")));
    button->setDefaultAction(act);
    button->setAccessibleName(act->text());
    return button;
}

int TForm_Resultado_Matriz::currentLottery() const
{
    // Read from ResultsBrowser's state, not from the radio group.
    return ResultsBrowser::state().lottery;
}

void TForm_Resultado_Matriz::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored; only shows the program asks for, such as exec(), run FormShow again.
    if (!event->spontaneous())
        FormShow();
}

void TForm_Resultado_Matriz::FormShow()
{
    // The windows of the result import and update register themselves when they exist.
    const WindowOpeners::OpenedWindows& openers = WindowOpeners::opened();
    // Each action is enabled only when its opener is registered at the time of showing.
    ACT_Tabela->setEnabled(bool(openers.resultsTable));
    ACT_Importa->setEnabled(bool(openers.resultUpdate));
    ACT_ImportaArquivo->setEnabled(bool(openers.resultImport));
    ACT_Internet->setEnabled(bool(openers.resultsWebPage));
    ACT_Servico->setEnabled(bool(openers.resultsService));
    // Every show starts on Dupla Sena, whatever lottery was chosen before.
    TipoResultado(0);
    // The focus starts where the layout does: on the contest, when there is one to show.
    if (LED_Conc->isEnabled())
        LED_Conc->setFocus();
    else
        RDG_TipoLoteria->setFocus();
}

void TForm_Resultado_Matriz::TipoResultado(int index)
{
    const bool megaSena = index == 1;
    {
        // Signals are blocked so that checking buttons here does not re-enter TipoResultado or
        // TipoSorteio. RDB_Sorteio1 and RDB_Sorteio2 stay unblocked, but they only emit
        // toggled(false), which their slots ignore.
        const QSignalBlocker lotteries(m_lotteries);
        const QSignalBlocker draws(RDB_Sorteio0);
        m_lotteries->button(index)->setChecked(true);
        RDB_Sorteio0->setChecked(true);
    }
    setWindowTitle(QLatin1String(megaSena ? CaptionMegaSena : CaptionDuplaSena));
    LED_Sorteio->setVisible(!megaSena);
    m_sorteioLabel->setVisible(!megaSena);
    // For Mega-Sena the hidden edit is set to 60, and for Dupla Sena to draw 1; showPosition
    // rewrites it from the navigator when there are results.
    LED_Sorteio->setText(megaSena ? QStringLiteral("60") : QStringLiteral("1"));
    LED_Sorteio->setEnabled(true);
    for (QRadioButton* button : {RDB_Sorteio0, RDB_Sorteio1, RDB_Sorteio2})
        button->setVisible(!megaSena);
    // changeLottery returns whether the lottery has results, and that decides what applyBounds
    // enables.
    applyBounds(m_navigator.changeLottery(megaSena ? Lottery::MegaSena : Lottery::DuplaSena));
}

// Without results, the draw radios, both edits, the navigation actions and Excluir are disabled
// and the date is hidden. The grid keeps its last marks, because showPosition is not called.
void TForm_Resultado_Matriz::applyBounds(bool withResults)
{
    for (QWidget* control : std::initializer_list<QWidget*>{RDB_Sorteio0, RDB_Sorteio1,
                                                            RDB_Sorteio2, LED_Conc, LED_Sorteio})
        control->setEnabled(withResults);
    // "Sorteio 1" and "Sorteio 2" fix the draw: its edit stays disabled.
    if (withResults && !RDB_Sorteio0->isChecked())
        LED_Sorteio->setEnabled(false);
    for (QAction* act : {ACT_Primeiro, ACT_Anterior, ACT_Seguinte, ACT_Ultimo, ACT_Excluir})
        act->setEnabled(withResults);
    PAN_Data_Conc->setVisible(withResults);
    if (withResults)
        showPosition();
}

void TForm_Resultado_Matriz::TipoSorteio(ResultsNavigator::DrawChoice choice)
{
    // The draw edit can be typed into only under Ambos. After Sorteio 1 or 2 the position is shown
    // anew; under Ambos the grid is not repainted here.
    LED_Sorteio->setEnabled(choice == ResultsNavigator::DrawChoice::Ambos);
    m_navigator.choose(choice);
    if (choice != ResultsNavigator::DrawChoice::Ambos)
        showPosition();
}

void TForm_Resultado_Matriz::showPosition()
{
    LED_Conc->setText(QString::number(m_navigator.contest()));
    LED_Sorteio->setText(QString::number(m_navigator.draw()));
    const std::optional<ResultDraw>& shown = m_navigator.shown();
    // A cell is marked when its number is among the shown draw's numbers; with no draw shown,
    // every cell is unmarked.
    for (NumberCell* cell : PAN_Dez) {
        const bool drawn = shown && std::find(shown->numbers.begin(), shown->numbers.end(),
                                              cell->number()) != shown->numbers.end();
        cell->setMarked(drawn, Qt::red, QStringLiteral("sorteado"));
    }
    // The date is shown in the locale's short format, or the zero placeholder when nothing is
    // shown.
    PAN_Data_Conc->setText(shown ? QStringLiteral("Data: ") +
                                       QLocale().toString(shown->date, QLocale::ShortFormat)
                                 : QLatin1String(NoDate));
}

void TForm_Resultado_Matriz::ACT_ExcluirExecute()
{
    // The typed contest goes to the navigator with the deletion. After a deletion, a first contest
    // of 0 is read as no results left, which disables the browsing controls.
    if (m_navigator.excluirUltimo(LED_Conc->text()) == ResultsNavigator::Deletion::Deleted)
        applyBounds(ResultsBrowser::state().firstContest != 0);
}

void TForm_Resultado_Matriz::ACT_IncluirExecute()
{
    // The entry window is chosen by the lottery in ResultsBrowser's state. Afterwards the bounds
    // are read again and, when results exist, the last contest is shown.
    if (currentLottery() == Lottery::MegaSena) {
        TForm_Resultado_MSCad window(this);
        window.exec();
    } else {
        TForm_Resultado_DSCad window(this);
        window.exec();
    }
    const bool withResults = m_navigator.refreshBounds();
    applyBounds(withResults);
    if (withResults)
        ACT_Ultimo->trigger();
}

void TForm_Resultado_Matriz::ACT_ImportaExecute()
{
    // Held by reference to the registry entry for the duration of the call.
    const WindowOpeners::UpdateOpener& updater = WindowOpeners::opened().resultUpdate;
    if (!updater)
        return;
    showNewestAfter([this, &updater] { updater(this, currentLottery()); });
}

void TForm_Resultado_Matriz::AtualizaViaCEF()
{
    const auto& open = WindowOpeners::opened().resultImport;
    if (!open)
        return;
    showNewestAfter([this, &open] { open(this); });
}

// Example: Mega-Sena is shown (index 1) and the import adds only Dupla Sena contests, so grew is
// {true, false} and index becomes 0; Dupla Sena is loaded and its last contest shown. When nothing
// grew, the shown lottery is reloaded at the position changeLottery gives, without moving to the
// end.
void TForm_Resultado_Matriz::showNewestAfter(const std::function<void()>& import)
{
    const auto lastContest = [](int item) {
        return readLastContest(*TForm_Dados::instance(),
                               item == 1 ? Lottery::MegaSena : Lottery::DuplaSena)
            .value_or(0);
    };
    // The last contest of each lottery before the import, 0 when it has none; index 0 is Dupla
    // Sena and 1 is Mega-Sena, as in the radio group.
    const std::array<int, 2> before{lastContest(0), lastContest(1)};
    import();
    // The contests just stored are shown: the newest of the lottery that got new ones (the
    // shown lottery when both did); without any, the shown lottery afresh.
    int index = m_lotteries->checkedId();
    const bool grew[] = {lastContest(0) > before[0], lastContest(1) > before[1]};
    if (!grew[index] && grew[1 - index])
        index = 1 - index;
    TipoResultado(index);
    // ACT_Ultimo is enabled only when the lottery just reloaded has results.
    if ((grew[0] || grew[1]) && ACT_Ultimo->isEnabled())
        ACT_Ultimo->trigger();
}

namespace {
QPointer<TForm_Resultado_Matriz>& resultsMatrix()
{
    // A QPointer becomes null when its window is destroyed, for example with its parent, and
    // showResultsMatrix then builds a new one.
    static QPointer<TForm_Resultado_Matriz> matrix;
    return matrix;
}
} // namespace

void createResultsMatrix(QWidget* parent)
{
    // The new window goes into the pointer, with the given widget as its Qt parent.
    resultsMatrix() = new TForm_Resultado_Matriz(parent);
}

void showResultsMatrix(QWidget* parent)
{
    if (!resultsMatrix())
        createResultsMatrix(parent);
    // exec runs FormShow again each time, so a reused window starts over on Dupla Sena.
    resultsMatrix()->exec();
}
