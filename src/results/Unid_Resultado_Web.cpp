/*
 * Shows the web-service results window and runs the start-up check. The constructor reads the
 * service address from the configuration once, builds a grid of stored and published contest
 * labels for the two lotteries, and fills the stored counts from the database. "Verificar" and
 * "Buscar" both go through runService, which builds WebResults::Options from the ticked boxes and
 * routes its log, status, progress, storing and cancel callbacks back into the window before it
 * calls WebResults::run. m_execucao is non-null only during that call, and both "Cancelar" and
 * reject use it to ask the run to stop. checkWebResultsAtStart uses the same service in look-up
 * mode with a short time-out and can open the window with a fetch queued.
 */
#include "results/Unid_Resultado_Web.h"

#include "common/message_area.h"
#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "gui/accessibility.h"
#include "gui/keep_alive.h"
#include "gui/widget_kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Builds a sunken, at least 150-pixel-wide panel label whose accessible meaning is set through
// Accessibility::showsData.
QLabel* statusLabel(QWidget* parent, const char* name, const QString& meaning)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(150);
    Accessibility::showsData(label, meaning);
    return label;
}

QString contestText(int contest)
{
    // Zero or a negative number means no contest is known and shows as a dash; any other value is
    // padded to four places by ZerosEsquerda.
    return contest > 0 ? ZerosEsquerda(contest, 4) : QString::fromUtf8("—");
}

} // namespace

TForm_Resultado_Web::TForm_Resultado_Web(const QString& configPath, QWidget* parent)
    : QDialog(parent), m_baseAddress(WebResults::Settings::read(configPath).baseAddress)
{
    setObjectName(QStringLiteral("TForm_Resultado_Web"));
    setWindowTitle(QString::fromUtf8(".: Resultados pela Internet (Caixa) :."));

    CKB_DuplaSena = new QCheckBox(QStringLiteral("&Dupla Sena"), this);
    CKB_DuplaSena->setObjectName(QStringLiteral("CKB_DuplaSena"));
    CKB_DuplaSena->setChecked(true);
    CKB_MegaSena = new QCheckBox(QStringLiteral("&Mega-Sena"), this);
    CKB_MegaSena->setObjectName(QStringLiteral("CKB_MegaSena"));
    CKB_MegaSena->setChecked(true);
    LAB_DS_Gravado = statusLabel(this, "LAB_DS_Gravado",
                                 QString::fromUtf8("Dupla Sena, último concurso gravado"));
    LAB_DS_Publicado = statusLabel(this, "LAB_DS_Publicado",
                                   QString::fromUtf8("Dupla Sena, último concurso publicado"));
    LAB_MS_Gravado = statusLabel(this, "LAB_MS_Gravado",
                                 QString::fromUtf8("Mega-Sena, último concurso gravado"));
    LAB_MS_Publicado = statusLabel(this, "LAB_MS_Publicado",
                                   QString::fromUtf8("Mega-Sena, último concurso publicado"));
    CKB_Estatistica = new QCheckBox(QString::fromUtf8("Atualiza &Estatística"), this);
    CKB_Estatistica->setObjectName(QStringLiteral("CKB_Estatistica"));
    CKB_Estatistica->setChecked(true);

    PGB_Busca = new QProgressBar(this);
    PGB_Busca->setObjectName(QStringLiteral("PGB_Busca"));
    // The bar reads "done de total", and before any run its range of 0 to 1 at value 0 shows "0 de
    // 1".
    PGB_Busca->setFormat(QStringLiteral("%v de %m"));
    PGB_Busca->setRange(0, 1);
    PGB_Busca->setValue(0);
    PGB_Busca->setAccessibleName(QStringLiteral("Andamento da busca"));

    MEM_Registro = new QPlainTextEdit(this);
    MEM_Registro->setObjectName(QStringLiteral("MEM_Registro"));
    MEM_Registro->setReadOnly(true);
    MEM_Registro->setAccessibleName(QStringLiteral("Registro da busca"));
    // Tab moves the focus out of the log instead of typing a tab into it.
    MEM_Registro->setTabChangesFocus(true);
    MEM_Registro->setMinimumHeight(160);

    BIB_Verificar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Verificar"), QStringLiteral("&Verificar"));
    BIB_Verificar->setToolTip(
        QString::fromUtf8("Consulta o último concurso publicado, sem gravar"));
    // Enter away from the buttons only looks: "Buscar" writes, so it is never the default.
    BIB_Verificar->setDefault(true);
    BIB_Buscar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Buscar"), QStringLiteral("&Buscar"));
    BIB_Buscar->setToolTip(QString::fromUtf8("Busca e grava os concursos que faltam"));
    BIB_Cancelar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Cancelar"), QStringLiteral("&Cancelar"));
    BIB_Cancelar->setToolTip(QString::fromUtf8("Interrompe a busca sem gravar nada"));
    BIB_Cancelar->setEnabled(false);
    BIB_Fechar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Fechar"), QStringLiteral("&Fechar"));
    for (QPushButton* button : {BIB_Verificar, BIB_Buscar, BIB_Cancelar, BIB_Fechar})
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
    connect(BIB_Verificar, &QPushButton::clicked, this, &TForm_Resultado_Web::BIB_VerificarClick);
    connect(BIB_Buscar, &QPushButton::clicked, this, &TForm_Resultado_Web::BIB_BuscarClick);
    connect(BIB_Cancelar, &QPushButton::clicked, this, &TForm_Resultado_Web::BIB_CancelarClick);
    connect(BIB_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing to fetch without a lottery.
    for (QCheckBox* box : {CKB_DuplaSena, CKB_MegaSena})
        connect(box, &QCheckBox::toggled, this, [this] {
            // Both boxes share this handler, so unticking the second box disables the two buttons
            // and ticking either one enables them again.
            const bool any = CKB_DuplaSena->isChecked() || CKB_MegaSena->isChecked();
            BIB_Verificar->setEnabled(any);
            BIB_Buscar->setEnabled(any);
        });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf8("Último gravado"), this), 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Último publicado"), this), 0, 2);
    grid->addWidget(CKB_DuplaSena, 1, 0);
    grid->addWidget(LAB_DS_Gravado, 1, 1);
    grid->addWidget(LAB_DS_Publicado, 1, 2);
    grid->addWidget(CKB_MegaSena, 2, 0);
    grid->addWidget(LAB_MS_Gravado, 2, 1);
    grid->addWidget(LAB_MS_Publicado, 2, 2);
    grid->addWidget(CKB_Estatistica, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BIB_Verificar);
    buttons->addStretch();
    buttons->addWidget(BIB_Buscar);
    buttons->addWidget(BIB_Cancelar);
    buttons->addWidget(BIB_Fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(PGB_Busca);
    layout->addWidget(MEM_Registro, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    // The service address goes into the log before the stored counts are read.
    log(QString::fromUtf8("Serviço: %1").arg(m_baseAddress));
    showStored();
}

// The stored counts are read again from the database on each call. A published label is set to the
// dash only while it is still empty, so numbers from an earlier run stay.
void TForm_Resultado_Web::showStored()
{
    const std::pair<int, QLabel*> lotteries[] = {{Lottery::DuplaSena, LAB_DS_Gravado},
                                                 {Lottery::MegaSena, LAB_MS_Gravado}};
    for (const auto& [lottery, label] : lotteries)
        label->setText(
            contestText(ResultImport::highestStoredContest(*TForm_Dados::instance(), lottery)));
    for (QLabel* label : {LAB_DS_Publicado, LAB_MS_Publicado})
        if (label->text().isEmpty())
            label->setText(contestText(0));
}

void TForm_Resultado_Web::showStatus(const WebResults::LotteryStatus& status)
{
    // A status for Mega-Sena goes to the Mega-Sena labels, and a status for any other lottery goes
    // to the Dupla Sena labels.
    const bool mega = status.lottery == Lottery::MegaSena;
    (mega ? LAB_MS_Gravado : LAB_DS_Gravado)->setText(contestText(status.lastStored));
    (mega ? LAB_MS_Publicado : LAB_DS_Publicado)->setText(contestText(status.latestPublished));
}

void TForm_Resultado_Web::log(const QString& line)
{
    MEM_Registro->appendPlainText(line);
    // Scrolls to the end after each line, so the newest line stays in view.
    MEM_Registro->verticalScrollBar()->setValue(MEM_Registro->verticalScrollBar()->maximum());
}

void TForm_Resultado_Web::BIB_VerificarClick()
{
    runService(false);
}

void TForm_Resultado_Web::BIB_BuscarClick()
{
    runService(true);
}

void TForm_Resultado_Web::BIB_CancelarClick()
{
    // This only records the request; the run sees it when it polls options.cancelled.
    if (m_execucao)
        m_execucao->request();
}

void TForm_Resultado_Web::runService(bool fetch)
{
    // A second click while a run is going on, which can reach here as events are processed during
    // the run, returns at once, as does a click with no lottery ticked.
    if (m_execucao || !(CKB_DuplaSena->isChecked() || CKB_MegaSena->isChecked()))
        return;
    WebResults::Options options;
    options.baseAddress = m_baseAddress;
    // The default list is emptied so that only the ticked lotteries are run, in the order Dupla
    // Sena, then Mega-Sena.
    options.lotteries.clear();
    if (CKB_DuplaSena->isChecked())
        options.lotteries.push_back(Lottery::DuplaSena);
    if (CKB_MegaSena->isChecked())
        options.lotteries.push_back(Lottery::MegaSena);
    options.statistics = CKB_Estatistica->isChecked();
    options.timeoutSeconds = timeoutSeconds;
    options.log = [this](const QString& line) { log(line); };
    options.status = [this](const WebResults::LotteryStatus& status) { showStatus(status); };
    options.progress = [this](int done, int total) {
        PGB_Busca->setRange(0, total);
        PGB_Busca->setValue(done);
    };
    // Once the run reports that it is storing, "Cancelar" is disabled, so a stop can only be asked
    // before the write begins.
    options.storing = [this] { BIB_Cancelar->setEnabled(false); };
    options.keepAlive = keepWindowsAlive();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    {
        const WindowsBusy busy(this, BIB_Cancelar);
        RunCancel execucao(BIB_Cancelar);
        // m_execucao points at this stack object only inside the block and is reset before the
        // object goes out of scope.
        m_execucao = &execucao;
        // The run polls this repeatedly; the mutable flag makes "Cancelando..." appear in the log
        // only once, while every poll after the request still returns true.
        options.cancelled = [this, &execucao, told = false]() mutable {
            const bool stop = execucao.stopAsked();
            if (stop && !told) {
                told = true;
                log(QString::fromUtf8("Cancelando..."));
            }
            return stop;
        };
        // The run blocks until it finishes; its result is kept so lastRun can report it.
        m_lastRun = WebResults::run(*TForm_Dados::instance(), options, fetch);
        m_execucao = nullptr;
    }
    QApplication::restoreOverrideCursor();
    // The counts first: a box that says what was stored shows over the window as it is now.
    if (m_lastRun.outcome == WebResults::Run::Outcome::Stored)
        showStored();
    // A failure gives a warning. A fetch that stored at least one contest reports the total,
    // padded to six places. A look-up, or a fetch that stored nothing, shows no box.
    if (m_lastRun.outcome == WebResults::Run::Outcome::Failed)
        MessageService::warning(QString::fromUtf8("Resultados pela Internet"), m_lastRun.failure);
    else if (fetch && m_lastRun.outcome == WebResults::Run::Outcome::Stored && m_lastRun.stored > 0)
        MessageService::plain(QString::fromUtf8("Total de concursos gravados: %1")
                                  .arg(ZerosEsquerda(m_lastRun.stored, 6)));
}

void TForm_Resultado_Web::reject()
{
    // Esc or closing the window while a search runs cancels it.
    if (m_execucao)
        m_execucao->request();
    else
        QDialog::reject();
}

// The window lives on the stack and is freed when exec returns.
void openResultadoWeb(const QString& configPath, QWidget* parent, bool fetchNow)
{
    TForm_Resultado_Web window(configPath, parent);
    if (fetchNow)
        QMetaObject::invokeMethod(&window, &TForm_Resultado_Web::BIB_BuscarClick,
                                  Qt::QueuedConnection);
    window.exec();
}

void checkWebResultsAtStart(const QString& configPath, QWidget* parent)
{
    const WebResults::Settings settings = WebResults::Settings::read(configPath);
    if (!settings.checkAtStart)
        return;
    MessageArea::set(QString::fromUtf8("Verificando concursos novos no serviço da Caixa..."));
    // The lotteries and the other options keep their defaults; only the address and the time-out
    // are set.
    WebResults::Options options;
    options.baseAddress = settings.baseAddress;
    // The program waits for the answer: a short time-out keeps a slow start short.
    options.timeoutSeconds = 5;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // With fetch false the run only looks up the latest contests and stores nothing.
    const WebResults::Run check = WebResults::run(*TForm_Dados::instance(), options, false);
    QApplication::restoreOverrideCursor();
    // A look-up that succeeds also comes back as Stored, so any other outcome ends the check with
    // its failure text in the message area and no dialog.
    if (check.outcome != WebResults::Run::Outcome::Stored) {
        MessageArea::set(
            QString::fromUtf8("Verificação de concursos novos: %1").arg(check.failure));
        return;
    }
    int waiting = 0;
    QStringList perLottery;
    for (const WebResults::LotteryStatus& status : check.lotteries) {
        // A store ahead of the service counts as nothing missing: published 2700 and stored 2695
        // give 5, but stored 2701 gives 0, not -1.
        const int missing = std::max(0, status.latestPublished - status.lastStored);
        waiting += missing;
        perLottery
            << QStringLiteral("%1: %2").arg(WebResults::lotteryName(status.lottery)).arg(missing);
    }
    if (waiting == 0) {
        MessageArea::set(QString::fromUtf8("Resultados em dia com o serviço da Caixa."));
        return;
    }
    MessageArea::set(
        QString::fromUtf8("%1 concursos novos esperando no serviço da Caixa.").arg(waiting));
    // Only "Yes" opens the window, with the fetch started at once.
    if (MessageService::instance().show(
            QString::fromUtf8("Concursos Novos"), MessageService::Icon::Question,
            QString::fromUtf8("Há %1 concursos novos no serviço da Caixa (%2).\rBuscar agora?")
                .arg(waiting)
                .arg(perLottery.join(QStringLiteral(", "))),
            {MessageService::Answer::Yes, MessageService::Answer::No}) ==
        MessageService::Answer::Yes)
        openResultadoWeb(configPath, parent, true);
}
