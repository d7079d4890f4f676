/*
 * Runs the printing window. A radio group picks the output kind, RDG_ImpressaoClick enables just
 * the fields that kind reads, and BIB_ProcessaClick validates and dispatches to one print routine
 * per kind. Each routine gathers its data first, then hands a drawing lambda to printJob, which
 * loads the pictures, shows the print dialog and draws the chosen pages. The pool-number field and
 * the pool being worked on steer the bet-type and layout lists through followPool and
 * followLottery. A focus flag and an event filter let a click into the quick-game box keep its
 * text selected.
 */
#include "printing/Unid_Impressao.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "gui/widget_kit.h"
#include "pools/jogo_atual.h"
#include "pools/jogos.h"
#include "printing/Unid_Preview.h"
#include "printing/listings.h"
#include "printing/pool_reports.h"
#include "printing/print_dialogs.h"
#include "printing/print_resources.h"
#include "printing/recorded_pages.h"
#include "printing/slips.h"
#include "results/results_charts.h"
#include "statistics/chart_drawing.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds a combo box owned by parent, with an object name for lookup and an accessible name for
// screen readers.
QComboBox* dropDown(QWidget* parent, const char* name, const QStringList& items,
                    const QString& accessibleName)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    combo->setAccessibleName(accessibleName);
    return combo;
}

// Reads each literal as UTF-8, so the accented texts of the lists and labels come out intact.
QStringList utf8(std::initializer_list<const char*> texts)
{
    QStringList result;
    for (const char* text : texts)
        result << QString::fromUtf8(text);
    return result;
}

// "0" followed by the trimmed text, read as an integer: an empty field reads as 0.
int fieldNumber(const QLineEdit* edit)
{
    // Example: "" reads "0" as 0, and " 12 " reads "012" as 12. Text that is not a number also
    // gives 0, because toInt returns 0 when it fails.
    return (QStringLiteral("0") + edit->text().trimmed()).toInt();
}

} // namespace

QString TForm_Impressao::instructionText()
{
    // The trailing empty item makes the joined text end in a newline.
    return utf8({"Para gerar as cartelas observe o seguinte:", "1. Informe uma aposta por linha;",
                 "2. Informe as dezenas em ordem crescente;",
                 "3. Informe as dezenas com dois dígitos (00)",
                 "4. Separe uma dezena da outra com um traço (-);",
                 "5. Número máximo de apostas = 12 (doze);",
                 "6. Dezenas válidas para Dupla Sena: 01 a 50;",
                 "7. Dezenas válidas para Mega Sena: 01 a 60;",
                 "8. Apague este texto para iniciar as apostas;",
                 "9. Se houver alguma dezena inválida no texto, o ", "processo será cancelado.",
                 ""})
        .join(QLatin1Char('\n'));
}

// Widgets are built before the signals that touch them are connected. RDG_ImpressaoClick runs
// last, once every control it enables or disables exists.
TForm_Impressao::TForm_Impressao(QWidget* parent)
    : QDialog(parent), m_pageSetup(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("TForm_Impressao"));
    setWindowTitle(QString::fromUtf8(".: Impressão de Cartelas e Outros Relatórios :."));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_pageSetup.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter,
                                          QMarginsF(0, 0, 0, 0)));

    // kind() compares the checked button's id with Kind, and setKind checks by id, so these texts
    // stay in Kind order.
    RDG_Impressao = WidgetKit::radioGroup(
        this, QStringLiteral("RDG_Impressao"), QString::fromUtf8(" Tipo de Impressão "),
        utf8({"Jogo Rápido", "Cartelas de Um Jogo", "Apostas de Um Jogo",
              "Participantes de Um Jogo", "Conferência de Um Jogo", "Listagem de Resultados",
              "Estatística de Resultados", "Configura Impressão"}),
        m_kinds, 1);
    m_kinds->button(JogoRapido)->setChecked(true);
    // idToggled also fires for the button being switched off. Only the one switched on re-runs
    // RDG_ImpressaoClick, so it runs once per change.
    connect(m_kinds, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RDG_ImpressaoClick();
    });

    auto* form = new QFormLayout;
    // SlipOptions gets the list index, not the number shown. In Teimosinha, index 3 is the entry
    // "8 - Sorteios".
    CBX_Surpresinha = dropDown(this, "CBX_Surpresinha",
                               utf8({"0 - Não marca", "1 - Aposta", "2 - Apostas", "3 - Apostas",
                                     "4 - Apostas", "5 - Apostas", "6 - Apostas", "7 - Apostas"}),
                               QStringLiteral("Surpresinha"));
    CBX_Teimosinha =
        dropDown(this, "CBX_Teimosinha",
                 utf8({"0 - Não marca", "2 - Sorteios", "4 - Sorteios", "8 - Sorteios"}),
                 QStringLiteral("Teimosinha"));
    LAB_Surpresinha = new QLabel(QStringLiteral("Surpresinha:"), this);
    LAB_Teimosinha = new QLabel(QStringLiteral("Teimosinha:"), this);
    form->addRow(LAB_Surpresinha, CBX_Surpresinha);
    form->addRow(LAB_Teimosinha, CBX_Teimosinha);
    LED_Numero_Jogo = WidgetKit::labelledEdit(this, form, QStringLiteral("LED_Numero_Jogo"),
                                              QStringLiteral("Jogo #:"), 4);
    LED_Aposta = WidgetKit::labelledEdit(this, form, QStringLiteral("LED_Aposta"),
                                         QStringLiteral("Aposta #:"), 6);
    // labelledEdit made these labels inside the form. They are fetched back so RDG_ImpressaoClick
    // can retitle them for the contest range.
    LAB_Numero_Jogo = qobject_cast<QLabel*>(form->labelForField(LED_Numero_Jogo));
    LAB_Aposta = qobject_cast<QLabel*>(form->labelForField(LED_Aposta));
    for (QLineEdit* edit : {LED_Numero_Jogo, LED_Aposta})
        WidgetKit::soNumero(edit);
    CBX_Tipo_Aposta = dropDown(this, "CBX_Tipo_Aposta", utf8({"Dupla Sena", "Mega Sena"}),
                               QStringLiteral("Tipo de Aposta"));
    CBX_Tipo_Sorteio = dropDown(this, "CBX_Tipo_Sorteio", utf8({"Ambos", "Sorteio 1", "Sorteio 2"}),
                                QStringLiteral("Tipo Sorteio"));
    CBX_Layout =
        dropDown(this, "CBX_Layout", utf8({"Dupla Sena", "Mega Sena", "Mega Sena da Virada"}),
                 QString::fromUtf8("Layout de Impressão"));
    LAB_Tipo_Aposta = new QLabel(QStringLiteral("Tipo de Aposta:"), this);
    LAB_Tipo_Sorteio = new QLabel(QStringLiteral("Tipo Sorteio:"), this);
    LAB_Layout = new QLabel(QString::fromUtf8("Layout de Impressão:"), this);
    form->addRow(LAB_Tipo_Aposta, CBX_Tipo_Aposta);
    form->addRow(LAB_Tipo_Sorteio, CBX_Tipo_Sorteio);
    form->addRow(LAB_Layout, CBX_Layout);
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{LAB_Surpresinha, CBX_Surpresinha},
                                {LAB_Teimosinha, CBX_Teimosinha},
                                {LAB_Tipo_Aposta, CBX_Tipo_Aposta},
                                {LAB_Tipo_Sorteio, CBX_Tipo_Sorteio},
                                {LAB_Layout, CBX_Layout}})
        label->setBuddy(field);
    CBX_Tipo_Sorteio->setEnabled(false);
    LAB_Tipo_Sorteio->setEnabled(false);
    // Every change of bet type passes through ValidaTipoSorteio, which acts only for the results
    // kinds.
    connect(CBX_Tipo_Aposta, &QComboBox::currentIndexChanged, this,
            &TForm_Impressao::ValidaTipoSorteio);

    LAB_Jogo_Rapido = new QLabel(QString::fromUtf8("Apostas do Jogo Rápido:"), this);
    MEM_Jogo_Rapido = new QPlainTextEdit(this);
    MEM_Jogo_Rapido->setObjectName(QStringLiteral("MEM_Jogo_Rapido"));
    MEM_Jogo_Rapido->setAccessibleName(QString::fromUtf8("Apostas do Jogo Rápido"));
    MEM_Jogo_Rapido->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    MEM_Jogo_Rapido->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MEM_Jogo_Rapido->setTabChangesFocus(true);
    MEM_Jogo_Rapido->setPlainText(instructionText());
    // Focus events reach the box itself, but mouse presses reach its viewport, so both are
    // filtered.
    MEM_Jogo_Rapido->installEventFilter(this);
    MEM_Jogo_Rapido->viewport()->installEventFilter(this);
    LAB_Jogo_Rapido->setBuddy(MEM_Jogo_Rapido);
    // The instruction text is set before this connection, so the Ok button stays off for the quick
    // game until the box is edited.
    connect(MEM_Jogo_Rapido, &QPlainTextEdit::textChanged, this,
            &TForm_Impressao::HabilitaProcessa);

    BIB_Cancela =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Cancela"), QStringLiteral("Cancela"));
    BIB_Processa = new QPushButton(QStringLiteral("Ok"), this);
    BIB_Processa->setObjectName(QStringLiteral("BIB_Processa"));
    BIB_Processa->setDefault(true);
    // RDG_ImpressaoClick enables it for the kinds that list it. HabilitaProcessa enables it for
    // the quick game while the box holds text.
    BIB_Processa->setEnabled(false);
    connect(BIB_Cancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(BIB_Processa, &QPushButton::clicked, this, &TForm_Impressao::BIB_ProcessaClick);

    auto* top = new QHBoxLayout;
    top->addWidget(RDG_Impressao);
    top->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BIB_Cancela);
    buttons->addWidget(BIB_Processa);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(LAB_Jogo_Rapido);
    // The text box takes the room under the choices; hidden, the room stays empty below them
    // rather than spreading them apart.
    layout->addWidget(MEM_Jogo_Rapido, 1);
    layout->addStretch();
    layout->addLayout(buttons);
    // The size is fixed: the layout's size hint, grown to at least 620 by 480.
    setFixedSize(sizeHint().expandedTo(QSize(620, 480)));

    // The lottery of the pool being worked on, and of the pool whose number is typed.
    if (JogoAtual::numero() > 0)
        followLottery(JogoAtual::tipoJogo());
    // This is connected after the current pool's lottery was applied, so a number typed later
    // overrides it. Filling the field in RDG_ImpressaoClick also goes through followPool.
    connect(LED_Numero_Jogo, &QLineEdit::textChanged, this, &TForm_Impressao::followPool);
    // The first run enables the quick-game controls, which are checked above, and hides nothing it
    // needs.
    RDG_ImpressaoClick();
}

// Lottery::MegaSena picks bet type 1, and any other lottery picks 0. The layout changes only when
// its family differs. Example: Mega Sena with layout Mega Sena da Virada (index 2) is kept, while
// Dupla Sena with that layout becomes Dupla Sena.
void TForm_Impressao::followLottery(int lottery)
{
    const bool megaSena = lottery == Lottery::MegaSena;
    CBX_Tipo_Aposta->setCurrentIndex(megaSena ? 1 : 0);
    if (megaSena != (CBX_Layout->currentIndex() != int(SlipLayout::DuplaSena)))
        CBX_Layout->setCurrentIndex(int(megaSena ? SlipLayout::MegaSena : SlipLayout::DuplaSena));
}

// The kinds from CartelasJogo to ConferenciaJogo (ids 1 to 4) read LED_Numero_Jogo as a pool
// number.
bool TForm_Impressao::namesPool() const
{
    return kind() >= CartelasJogo && kind() <= ConferenciaJogo;
}

// Runs on every edit of the number field and loads the typed pool through Jogos. Nothing changes
// when there is no data form, the kind names no pool, the number is 0, or loading fails.
void TForm_Impressao::followPool()
{
    TForm_Dados* dados = TForm_Dados::instance();
    if (dados && namesPool() && poolNumber() > 0 && Jogos::carregaJogo(*dados, poolNumber()))
        followLottery(Jogos::jogoCarregado(*dados).tipoJogo);
}

int TForm_Impressao::kind() const
{
    return m_kinds->checkedId();
}

void TForm_Impressao::setKind(int kind)
{
    // When the button was not checked yet, idToggled fires and RDG_ImpressaoClick runs as it would
    // for a click.
    m_kinds->button(kind)->setChecked(true);
}

bool TForm_Impressao::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MEM_Jogo_Rapido && event->type() == QEvent::FocusIn) {
        // All the text is selected on each focus-in, so typing replaces the instructions at once.
        SelecionaTexto();
        // A click gives the focus before the box sees it; the click itself would then place
        // the cursor and drop the selection, so the box does not get it.
        m_clickGaveFocus = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    } else if (watched == MEM_Jogo_Rapido->viewport() &&
               event->type() == QEvent::MouseButtonPress && m_clickGaveFocus) {
        m_clickGaveFocus = false;
        // Swallowing this one press keeps the selection. The flag is cleared, so later clicks
        // place the cursor as usual.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Resets, then enables. The listed controls are disabled and the quick-game box hidden, then the
// chosen kind's controls are switched back on. At the end, the number field is filled for pool
// kinds or cleared for the results kinds.
void TForm_Impressao::RDG_ImpressaoClick()
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             CBX_Surpresinha, CBX_Teimosinha, LED_Numero_Jogo, LED_Aposta, CBX_Tipo_Aposta,
             CBX_Tipo_Sorteio, CBX_Layout, LAB_Layout, LAB_Tipo_Aposta, LAB_Tipo_Sorteio,
             LAB_Surpresinha, LAB_Teimosinha})
        control->setEnabled(false);
    MEM_Jogo_Rapido->setVisible(false);
    LAB_Jogo_Rapido->setVisible(false);
    // The results kinds reuse the two number fields as the first and last contest of a range.
    const bool range = kind() == ListagemResultados || kind() == EstatisticaResultados;
    LAB_Numero_Jogo->setText(range ? QStringLiteral("Inicial:") : QStringLiteral("Jogo #:"));
    LAB_Aposta->setText(range ? QStringLiteral("Final:") : QStringLiteral("Aposta #:"));
    LED_Numero_Jogo->setAccessibleName(range ? QStringLiteral("Inicial")
                                             : QStringLiteral("Jogo #"));
    LED_Aposta->setAccessibleName(range ? QStringLiteral("Final") : QStringLiteral("Aposta #"));
    const auto enable = [](std::initializer_list<QWidget*> controls) {
        for (QWidget* control : controls)
            control->setEnabled(true);
    };
    // Filling the number field below fires textChanged, so followPool also sets the lottery of
    // that pool.
    switch (kind()) {
    case JogoRapido:
        enable({CBX_Surpresinha, CBX_Teimosinha, CBX_Tipo_Aposta, CBX_Layout, LAB_Layout,
                LAB_Surpresinha, LAB_Teimosinha});
        LAB_Jogo_Rapido->setVisible(true);
        MEM_Jogo_Rapido->setVisible(true);
        break;
    case CartelasJogo:
        enable({CBX_Surpresinha, CBX_Teimosinha, LED_Numero_Jogo, LED_Aposta, CBX_Tipo_Aposta,
                CBX_Layout, LAB_Tipo_Aposta, LAB_Layout, LAB_Surpresinha, LAB_Teimosinha,
                BIB_Processa});
        break;
    case ApostasJogo:
    case ParticipantesJogo:
    case ConferenciaJogo:
        enable({LED_Numero_Jogo, BIB_Processa});
        break;
    case ListagemResultados:
    case EstatisticaResultados:
        enable({LED_Numero_Jogo, LED_Aposta, LAB_Tipo_Sorteio, LAB_Tipo_Aposta, CBX_Tipo_Aposta,
                CBX_Tipo_Sorteio, BIB_Processa});
        break;
    case ConfiguraImpressao:
        enable({BIB_Processa});
        break;
    }
    // A pool's outputs start on the pool being worked on; the results' contests on nothing.
    if (namesPool() && LED_Numero_Jogo->text().isEmpty() && JogoAtual::numero() > 0)
        LED_Numero_Jogo->setText(QString::number(JogoAtual::numero()));
    else if (range && LED_Numero_Jogo->text() == QString::number(JogoAtual::numero()))
        LED_Numero_Jogo->clear();
}

void TForm_Impressao::HabilitaProcessa()
{
    // Only the quick game depends on the text. Other kinds keep the state RDG_ImpressaoClick gave
    // the button.
    if (kind() == JogoRapido)
        BIB_Processa->setEnabled(!MEM_Jogo_Rapido->toPlainText().isEmpty());
}

void TForm_Impressao::SelecionaTexto()
{
    MEM_Jogo_Rapido->selectAll();
}

void TForm_Impressao::ValidaTipoSorteio()
{
    // Outside the results kinds, Tipo Sorteio stays as RDG_ImpressaoClick left it.
    if (kind() != ListagemResultados && kind() != EstatisticaResultados)
        return;
    const bool duplaSena = CBX_Tipo_Aposta->currentIndex() == 0;
    LAB_Tipo_Sorteio->setEnabled(duplaSena);
    CBX_Tipo_Sorteio->setEnabled(duplaSena);
    // Choosing Mega Sena resets Tipo Sorteio to its first entry, Ambos. It also sets the Mega Sena
    // layout, which passes the layout check in ValidaImpressao.
    if (!duplaSena) {
        CBX_Tipo_Sorteio->setCurrentIndex(0);
        CBX_Layout->setCurrentIndex(int(SlipLayout::MegaSena));
    }
}

// Pool kinds are refused for pool 0 or when SDS_Apostas returns no rows for the pool. A failed
// open returns false with no message here. Every kind is refused for a Mega Sena bet type with the
// Dupla Sena layout.
bool TForm_Impressao::ValidaImpressao(int kind)
{
    const int pool = poolNumber();
    if (kind >= CartelasJogo && kind <= ConferenciaJogo) {
        // A pool without bets counts as not registered.
        const QString notRegistered = QString::fromUtf8("Número do Jogo não cadastrado!");
        if (pool == 0) {
            MessageService::plain(notRegistered);
            return false;
        }
        RowSet& apostas = *TForm_Dados::instance()->SDS_Apostas;
        apostas.close();
        apostas.setParam(QStringLiteral("P_NR_JOGO"), pool);
        apostas.setParam(QStringLiteral("P_NR_APOSTA"), 0);
        if (!apostas.open())
            return false;
        if (apostas.rowCount() == 0) {
            MessageService::plain(notRegistered);
            return false;
        }
    }
    if (CBX_Tipo_Aposta->currentIndex() == 1 && CBX_Layout->currentIndex() == 0) {
        MessageService::plain(
            QString::fromUtf8("Layout de Impressão incompatível com Tipo de Aposta!"));
        return false;
    }
    return true;
}

void TForm_Impressao::BIB_ProcessaClick()
{
    // Only a refused quick-game text returns before accept, so the window stays open to mend it. A
    // failed check or a cancelled dialog still closes the window.
    switch (kind()) {
    case JogoRapido:
        if (!printQuickGame())
            return;
        break;
    case CartelasJogo:
        if (ValidaImpressao(CartelasJogo))
            printPoolSlips();
        break;
    case ApostasJogo:
    case ParticipantesJogo:
        // The pool reports are checked as CartelasJogo so they get the same pool checks. The
        // layout check still applies.
        if (ValidaImpressao(CartelasJogo))
            showPoolReport(kind() == ParticipantesJogo);
        break;
    case ConferenciaJogo:
        if (ValidaImpressao(CartelasJogo))
            printChecking();
        break;
    case ListagemResultados:
    case EstatisticaResultados:
        if (ValidaImpressao(kind()))
            printResults(kind() == EstatisticaResultados);
        break;
    case ConfiguraImpressao:
        PrintDialogs::pageSetup(m_pageSetup, this);
        break;
    }
    accept();
}

int TForm_Impressao::poolNumber() const
{
    return fieldNumber(LED_Numero_Jogo);
}

bool TForm_Impressao::printJob(const QString& title, const QStringList& pictureNames,
                               const Drawing& drawing)
{
    PrintPictures pictures;
    // Pictures are loaded before the print dialog, so a missing file stops the job before anything
    // is asked.
    if (!pictures.load(TForm_Dados::instance()->programFolder(), pictureNames)) {
        MessageService::error(pictures.error());
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    PrintDialogs::prepare(printer, title);
    if (!PrintDialogs::print(printer, this))
        return false;
    // The page range is read after the dialog, where the user chose it.
    const int fromPage = PrintDialogs::fromPage(printer);
    const int toPage = PrintDialogs::toPage(printer);
    return PrintDialogs::output(printer, [&](QPagedPaintDevice& device) {
        // The wait cursor covers only the drawing. The inner block destroys the sink before the
        // cursor is restored, so the sink's closing work is covered too.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        {
            PageSink sink(device);
            drawing(sink, pictures, fromPage, toPage);
        }
        QApplication::restoreOverrideCursor();
    });
}

bool TForm_Impressao::printQuickGame()
{
    // The list indexes map straight to SlipLayout and to the two marking options.
    const SlipOptions options{SlipLayout(CBX_Layout->currentIndex()),
                              CBX_Surpresinha->currentIndex(), CBX_Teimosinha->currentIndex()};
    // The text is read against the chosen layout, so valid numbers depend on it. A refusal returns
    // false, which keeps the window open.
    const QuickGameText text = QuickGameText::read(MEM_Jogo_Rapido->toPlainText(), options.layout);
    if (!text.ok()) {
        MessageService::warning(QString::fromUtf8("Jogo Rápido"), text.error);
        return false;
    }
    // The result of printJob is not passed on, so a cancelled dialog still closes the window.
    printJob(QStringLiteral("Zephano_Jogo_Rapido"), SlipPrinter::pictureNames(),
             [&](PageSink& sink, const PrintPictures& pictures, int, int) {
                 SlipPrinter(options, pictures).printQuickGame(sink, text.bets);
             });
    return true;
}

void TForm_Impressao::printPoolSlips()
{
    const SlipOptions options{SlipLayout(CBX_Layout->currentIndex()),
                              CBX_Surpresinha->currentIndex(), CBX_Teimosinha->currentIndex()};
    // An empty bet field reads as 0, which starts at the first bet the query returns.
    const int firstBet = fieldNumber(LED_Aposta);
    const QList<SlipBet> bets = poolSlipBets(*TForm_Dados::instance(), poolNumber(), firstBet);
    if (bets.isEmpty()) {
        MessageService::plain(
            QString::fromUtf8("Não há aposta a partir do número %1 neste jogo!").arg(firstBet));
        return;
    }
    // Only pool slips use the page range chosen in the dialog. The other jobs ignore it.
    printJob(QStringLiteral("Zephano_Cartelas_Jogo"), SlipPrinter::pictureNames(),
             [&](PageSink& sink, const PrintPictures& pictures, int from, int to) {
                 SlipPrinter(options, pictures).printPoolSlips(sink, bets, from, to);
             });
}

void TForm_Impressao::showPoolReport(bool participants)
{
    TForm_Dados& dados = *TForm_Dados::instance();
    const auto report = participants ? PoolReports::participants(dados, poolNumber())
                                     : PoolReports::bets(dados, poolNumber());
    // An empty report returns quietly, and the window then closes in BIB_ProcessaClick.
    if (!report)
        return;
    // The preview is modal, so the report outlives it.
    TForm_Preview preview(*report, this);
    preview.exec();
}

void TForm_Impressao::printChecking()
{
    const int pool = poolNumber();
    // Entries are gathered before the print dialog, so a failed or empty query never shows it.
    const auto entries = Listings::checkingEntries(*TForm_Dados::instance(), pool);
    if (!entries)
        return;
    printJob(QStringLiteral("Zephano_Conferencia_Jogo"), ListingPrinter::pictureNames(),
             [&](PageSink& sink, const PrintPictures& pictures, int, int) {
                 ListingPrinter(pictures).printChecking(sink, pool, *entries);
             });
}

void TForm_Impressao::printCharts(PageSink& sink, const ListingPrinter& listing,
                                  const ResultsSelection& selection,
                                  const ResultsCharts::NumberSeries& series)
{
    // The charts as pictures: laid out like on the screen, drawn with twice the dots
    // (about 300 per inch on the page), as wide as the page lets two of them stand one above
    // the other under the header.
    constexpr int Left = 500;
    constexpr int Top = 1750;
    constexpr int Gap = 200;
    const QSize chartSize(1000, 640);
    QPainter& painter = sink.painter();
    listing.chartsHeader(painter, selection);
    QFont title = PrintFonts::mono(12);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QPen(Qt::black, 1));
    drawTextAt(painter, Left, 1340, QString::fromUtf8("GRÁFICOS - ") + selection.lotteryText());
    painter.setFont(PrintFonts::mono(10));
    drawTextAt(painter, Left, 1480,
               QString::fromUtf8("Sorteios avaliados: %1 (%2 concursos)")
                   .arg(series.draws)
                   .arg(series.contests));
    // Height takes the smaller of two bounds: the page width less both margins kept at 640 to
    // 1000, and half the room from Top to LastLine after one gap. Example: a 4000-dot-wide page
    // gives (4000 - 1000) * 640 / 1000 = 1920 for the first bound.
    const int height = std::min((sink.width() - 2 * Left) * chartSize.height() / chartSize.width(),
                                (ListingPrinter::LastLine - Top - Gap) / 2);
    // Width keeps the 1000 to 640 ratio of chartSize. Example: height 1600 gives width 2500.
    const int width = height * chartSize.width() / chartSize.height();
    int y = Top;
    for (const BarChart& chart :
         {ResultsCharts::frequencyChart(series), ResultsCharts::delayChart(series)}) {
        // The picture is drawn at chartSize with scale 2, then stretched into the target
        // rectangle.
        const QImage picture = ChartDrawing::image(ChartDrawing::barChart(chart), chartSize, 2);
        const QRect target(Left, y, width, height);
        painter.drawImage(target, picture);
        // QRect::bottom is top + height - 1, so the second chart starts Gap - 1 below the first.
        y = target.bottom() + Gap;
    }
}

void TForm_Impressao::printResults(bool statistics)
{
    // The range fields read empty as 0. Bet type index 1 means Mega Sena.
    const ResultsSelection selection{CBX_Tipo_Aposta->currentIndex() == 1,
                                     CBX_Tipo_Sorteio->currentIndex(), fieldNumber(LED_Numero_Jogo),
                                     fieldNumber(LED_Aposta)};
    TForm_Dados& dados = *TForm_Dados::instance();
    if (statistics) {
        const auto draws = Listings::statisticsDraws(dados, selection);
        if (!draws)
            return;
        // Counts and series are computed before the dialog, so a cancelled print wastes only the
        // query.
        const ResultsCounts counts = countDrawNumbers(*draws);
        const ResultsCharts::NumberSeries series =
            ResultsCharts::numberSeries(*draws, selection.statisticsDraws());
        printJob(QStringLiteral("Zephano_Estatistica_Resultados"), ListingPrinter::pictureNames(),
                 [&](PageSink& sink, const PrintPictures& pictures, int, int) {
                     const ListingPrinter listing(pictures);
                     listing.printStatistics(sink, selection, counts);
                     // The statistics listing and the charts print as one job, with the charts on
                     // a page of their own.
                     sink.newPage();
                     printCharts(sink, listing, selection, series);
                 });
        return;
    }
    const auto lines = Listings::resultLines(dados, selection);
    if (!lines)
        return;
    printJob(QStringLiteral("Zephano_Listagem_Resultados"), ListingPrinter::pictureNames(),
             [&](PageSink& sink, const PrintPictures& pictures, int, int) {
                 ListingPrinter(pictures).printResults(sink, selection, *lines);
             });
}
