/*
 * Runs one of three tasks on the database (backup to a file, restore from a backup, or an online
 * check with an optional repair) in a single dialog shaped by Task. The constructor picks the
 * texts and controls according to the task and to whether DatabaseCare's target is local or on a
 * server. Executar dispatches to copia, restaura or verifica. Each of these validates its input,
 * asks before replacing anything, and hands the work to run(). run() sets the progress bar to busy
 * mode, keeps windows responding while the work reports progress, turns cancellation and Fb::Error
 * into messages, and returns whether the work finished. Free functions open the dialog for each
 * task once the data module is connected; cuidaDadosAoIniciar shows DatabaseCare's start-up steps
 * in a bare label.
 */
#include "shell/Unid_Seguranca.h"

#include "common/config_file.h"
#include "common/message_service.h"
#include "common/run_cancelled.h"
#include "data/Unid_Dados.h"
#include "data/database_care.h"
#include "data/firebird_client.h"
#include "gui/keep_alive.h"
#include "gui/widget_kit.h"
#include "gui/window_size.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// Used for the window title and for the titles of every message box and file dialog of the task.
QString caption(TForm_Seguranca::Task task)
{
    switch (task) {
    case TForm_Seguranca::Task::Backup:
        return QString::fromUtf8("Cópia de Segurança");
    case TForm_Seguranca::Task::Restore:
        return QString::fromUtf8("Restaurar Cópia");
    case TForm_Seguranca::Task::Check:
        // Check breaks to the return after the switch, so every path returns a text.
        break;
    }
    return QString::fromUtf8("Verificar Base de Dados");
}

QString backupFilter()
{
    // The .fbk filter comes first, so it is the default in both the save and the open dialogs.
    return QString::fromUtf8("Cópias de segurança (*.fbk);;Todos os arquivos (*)");
}

} // namespace

TForm_Seguranca::TForm_Seguranca(Task task, TForm_Dados& dados, QWidget* parent)
    : QDialog(parent), m_task(task), m_dados(dados)
{
    setObjectName(QStringLiteral("TForm_Seguranca"));
    setWindowTitle(caption(task));
    // Read once here to pick the texts, the default file and whether Executar is enabled. copia
    // and verifica read it again when they run.
    const Fb::ServiceTarget target = DatabaseCare::targetFor(dados);
    const QString database = QDir::toNativeSeparators(dados.location().connectString);

    LAB_Explicacao = new QLabel(this);
    LAB_Explicacao->setObjectName(QStringLiteral("LAB_Explicacao"));
    LAB_Explicacao->setWordWrap(true);
    LAB_Explicacao->setTextFormat(Qt::PlainText);
    LAB_Explicacao->setMinimumWidth(460);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LAB_Explicacao);

    QString executeCaption;
    QString explanation;
    switch (task) {
    case Task::Backup:
        executeCaption = QStringLiteral("&Copiar");
        explanation =
            QString::fromUtf8("Grava uma cópia de segurança da base de dados %1 no arquivo "
                              "abaixo, com o programa aberto.")
                .arg(database);
        // On a server, the backup path is a path on the server's machine, which the server writes
        // itself.
        if (!target.local)
            explanation += QString::fromUtf8(
                "\n\nA base está num servidor: quem grava a cópia é o servidor, na máquina dele. "
                "Informe um caminho daquela máquina onde o servidor possa gravar. Pelo servidor, "
                "só o dono da base pode copiá-la; sem esse direito, peça ao administrador.");
        break;
    case Task::Restore:
        executeCaption = QStringLiteral("&Restaurar");
        explanation =
            QString::fromUtf8("Substitui todos os dados da base %1 pelos da cópia de segurança "
                              "escolhida. Antes, uma cópia do estado atual é guardada nas cópias "
                              "automáticas.")
                .arg(database);
        // For a database on a server, restore and check replace the whole explanation with the
        // owner-rights text. Executar stays disabled for them.
        if (!target.local)
            explanation =
                DatabaseCare::ownerRightsNeeded(database, QString::fromUtf8("restaurar uma cópia"));
        break;
    case Task::Check:
        executeCaption = QStringLiteral("&Verificar");
        explanation =
            QString::fromUtf8("Verifica a base de dados %1 com a validação do Firebird, com o "
                              "programa aberto, e diz o que encontrou.")
                .arg(database);
        if (!target.local)
            explanation =
                DatabaseCare::ownerRightsNeeded(database, QString::fromUtf8("verificá-la"));
        break;
    }
    LAB_Explicacao->setText(explanation);

    // Check works on the open database and needs no file, so its dialog gets no file row and no
    // browse button.
    if (task != Task::Check) {
        QLabel* label = nullptr;
        LED_Arquivo = WidgetKit::captionedEdit(this, QStringLiteral("LED_Arquivo"),
                                               QString::fromUtf8("&Arquivo da cópia:"), label);
        BIB_Procurar = WidgetKit::pushButton(this, QStringLiteral("BIB_Procurar"),
                                             QString::fromUtf8("&Procurar..."));
        BIB_Procurar->setAccessibleName(QString::fromUtf8("Procurar arquivo da cópia"));
        connect(BIB_Procurar, &QPushButton::clicked, this, &TForm_Seguranca::procurar);
        // Only Backup gets a default file, named for today. When local, it is DatabaseCare's
        // default path. On a server, it sits in the database's own folder on that machine. Restore
        // starts empty.
        if (task == Task::Backup)
            LED_Arquivo->setText(QDir::toNativeSeparators(
                target.local ? DatabaseCare::defaultBackupPath(QDate::currentDate())
                             : QFileInfo(target.databasePath)
                                   .dir()
                                   .filePath(DatabaseCare::backupFileName(QDate::currentDate()))));
        auto* row = new QHBoxLayout;
        row->addWidget(LED_Arquivo, 1);
        row->addWidget(BIB_Procurar);
        layout->addWidget(label);
        layout->addLayout(row);
    }

    LAB_Andamento = new QLabel(this);
    LAB_Andamento->setObjectName(QStringLiteral("LAB_Andamento"));
    LAB_Andamento->setTextFormat(Qt::PlainText);
    LAB_Andamento->setWordWrap(true);
    LAB_Andamento->setAccessibleName(QStringLiteral("Andamento"));
    PGB_Andamento = new QProgressBar(this);
    PGB_Andamento->setObjectName(QStringLiteral("PGB_Andamento"));
    PGB_Andamento->setAccessibleName(QStringLiteral("Andamento"));
    // A range of 0..1 at value 0 shows an empty bar while idle. run() switches to 0..0, the busy
    // indicator, and back.
    PGB_Andamento->setRange(0, 1);
    PGB_Andamento->setValue(0);
    PGB_Andamento->setTextVisible(false);
    layout->addWidget(LAB_Andamento);
    layout->addWidget(PGB_Andamento);

    BIB_Executar = WidgetKit::pushButton(this, QStringLiteral("BIB_Executar"), executeCaption);
    BIB_Executar->setDefault(true);
    // Disabled only for restore and check on a server.
    BIB_Executar->setEnabled(target.local || task == Task::Backup);
    BIB_Cancelar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Cancelar"), QStringLiteral("Cancelar"));
    connect(BIB_Executar, &QPushButton::clicked, this, &TForm_Seguranca::executar);
    // Goes through the reject override, so during a run Cancelar requests a stop instead of
    // closing.
    connect(BIB_Cancelar, &QPushButton::clicked, this, &TForm_Seguranca::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BIB_Executar);
    buttons->addWidget(BIB_Cancelar);
    layout->addLayout(buttons);
    WindowSize::fit(this);
}

void TForm_Seguranca::reject()
{
    // During a stoppable run, a cancel is requested. During a run that cannot be stopped, nothing
    // happens, so Esc or the close button cannot close the dialog mid-restore or mid-repair.
    // Otherwise the dialog closes.
    if (m_execucao)
        m_execucao->request();
    else if (!m_running)
        QDialog::reject();
}

void TForm_Seguranca::procurar()
{
    // The open dialog starts in the folder of the current text. The save dialog gets the full
    // current name, so the suggested file name stays.
    const QString folder = QFileInfo(LED_Arquivo->text()).absolutePath();
    MessageService& messages = MessageService::instance();
    const QString chosen =
        m_task == Task::Backup
            ? messages.saveFileName(caption(m_task), LED_Arquivo->text(), backupFilter())
            : messages.openFileName(caption(m_task), folder, backupFilter());
    // An empty answer means the dialog was cancelled, and the field keeps its text.
    if (!chosen.isEmpty())
        LED_Arquivo->setText(QDir::toNativeSeparators(chosen));
}

void TForm_Seguranca::mostra(const QString& text)
{
    LAB_Andamento->setText(text);
}

bool TForm_Seguranca::run(const std::function<void(const DatabaseCare::Progress&)>& work,
                          bool stoppable)
{
    // A range of 0..0 makes the bar a busy indicator, since the work reports text rather than a
    // fraction.
    PGB_Andamento->setRange(0, 0);
    m_running = true;
    bool done = false;
    bool stopped = false;
    QString failure;
    {
        const WindowsBusy busy(this, stoppable ? BIB_Cancelar : nullptr);
        std::optional<RunCancel> execucao;
        // m_execucao points into this block's optional and is cleared before the block ends, so
        // reject() never reaches a RunCancel that no longer exists.
        if (stoppable)
            m_execucao = &execucao.emplace(BIB_Cancelar);
        const std::function<bool()> alive = keepWindowsAlive();
        const DatabaseCare::Progress progress = [&](const QString& text) {
            // A stoppable run goes through RunCancel::keepAlive, otherwise through
            // keepWindowsAlive. The text shows only when that call returns true.
            if (execucao ? execucao->keepAlive() : alive())
                mostra(text);
        };
        // Only RunCancelled and Fb::Error are handled here; any other exception leaves run()
        // without resetting the bar or m_running.
        try {
            work(progress);
            done = true;
        } catch (const RunCancelled&) {
            stopped = true;
        } catch (const Fb::Error& error) {
            failure = error.message();
        }
        m_execucao = nullptr;
    }
    m_running = false;
    PGB_Andamento->setRange(0, 1);
    // The bar is shown full only when the work finished.
    PGB_Andamento->setValue(done ? 1 : 0);
    if (stopped)
        mostra(QString::fromUtf8("Cancelado: nada foi alterado."));
    if (!failure.isEmpty()) {
        mostra(QString::fromUtf8("Não concluído."));
        MessageService::error(failure);
    }
    return done;
}

void TForm_Seguranca::executar()
{
    switch (m_task) {
    case Task::Backup:
        copia();
        break;
    case Task::Restore:
        restaura();
        break;
    case Task::Check:
        verifica();
        break;
    }
}

void TForm_Seguranca::copia()
{
    // Trimmed, so a name of only spaces counts as empty.
    const QString file = LED_Arquivo->text().trimmed();
    if (file.isEmpty()) {
        MessageService::warning(caption(m_task), QString::fromUtf8("Informe o arquivo da cópia."));
        LED_Arquivo->setFocus();
        return;
    }
    const Fb::ServiceTarget target = DatabaseCare::targetFor(m_dados);
    // Asks before overwriting only for a local database. On a server, the path is on the server's
    // machine, where QFileInfo cannot look.
    if (target.local && QFileInfo::exists(file) &&
        !MessageService::askYesNo(caption(m_task),
                                  QString::fromUtf8("O arquivo %1 já existe. Substituí-lo pela "
                                                    "nova cópia?")
                                      .arg(file)))
        return;
    const bool done = run(
        [&](const DatabaseCare::Progress& progress) {
            DatabaseCare::backup(target, file, progress);
        },
        true);
    if (!done)
        return;
    const QString where =
        target.local ? QString::fromUtf8("%1 (%2 KB)").arg(file).arg(QFileInfo(file).size() / 1024)
                     : QString::fromUtf8("%1, na máquina do servidor").arg(file);
    mostra(QString::fromUtf8("Cópia de segurança gravada: ") + where);
    MessageService::instance().show(
        caption(m_task), MessageService::Icon::Information,
        QString::fromUtf8("Cópia de segurança gravada em %1.").arg(where),
        {MessageService::Answer::Ok});
}

void TForm_Seguranca::restaura()
{
    const QString file = LED_Arquivo->text().trimmed();
    // isFile is false both for a missing path and for a folder, so either gets the warning.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        MessageService::warning(caption(m_task),
                                QString::fromUtf8("Escolha o arquivo da cópia de segurança."));
        LED_Arquivo->setFocus();
        return;
    }
    const QString database = QDir::toNativeSeparators(m_dados.location().connectString);
    // \r breaks the lines of the question, as in the other message texts here.
    if (!MessageService::askYesNo(
            caption(m_task),
            QString::fromUtf8("Todos os dados atuais da base %1 (resultados, estatísticas, "
                              "jogadores, bolões e apostas) serão substituídos pelos da cópia "
                              "%2.\rAntes, uma cópia do estado atual é guardada nas cópias "
                              "automáticas.\r\rRestaurar a cópia?")
                .arg(database, file)))
        return;
    QString copy;
    const bool done = run(
        [&](const DatabaseCare::Progress& progress) {
            // restore returns the path of the copy of the previous state, which the closing
            // message reports.
            copy = DatabaseCare::restore(m_dados, file, progress);
        },
        false);
    if (!done)
        return;
    mostra(QString::fromUtf8("Cópia restaurada."));
    MessageService::instance().show(
        caption(m_task), MessageService::Icon::Information,
        QString::fromUtf8("A cópia %1 foi restaurada e o programa trabalha agora com os dados "
                          "dela.\rO estado anterior está guardado em %2.")
            .arg(file, QDir::toNativeSeparators(copy)),
        {MessageService::Answer::Ok});
}

void TForm_Seguranca::verifica()
{
    const Fb::ServiceTarget target = DatabaseCare::targetFor(m_dados);
    DatabaseCare::CheckReport found;
    if (!run(
            [&](const DatabaseCare::Progress& progress) {
                // The check can be stopped; the repair below cannot.
                found = DatabaseCare::checkOnline(target, progress);
            },
            true))
        return;
    mostra(found.words());
    // Only the Errors verdict offers a repair. Any other verdict is shown and ends the task.
    if (found.verdict != DatabaseCare::CheckReport::Verdict::Errors) {
        MessageService::instance().show(caption(m_task), MessageService::Icon::Information,
                                        found.words(), {MessageService::Answer::Ok});
        return;
    }
    if (!MessageService::askYesNo(
            caption(m_task),
            found.words() +
                QString::fromUtf8("\r\rReparar a base de dados agora? O programa fecha a base "
                                  "durante o reparo, e antes dele é feita uma cópia de segurança "
                                  "dela.\r\r") +
                found.details.join(QLatin1Char('\r'))))
        return;
    DatabaseCare::Repair repaired;
    const bool done = run(
        [&](const DatabaseCare::Progress& progress) {
            repaired = DatabaseCare::repair(m_dados, progress);
        },
        false);
    if (!done)
        return;
    // The label shows the check after the repair, while the box gives the whole repair report.
    mostra(repaired.after.words());
    MessageService::instance().show(caption(m_task), MessageService::Icon::Information,
                                    repaired.words(), {MessageService::Answer::Ok});
}

namespace {
// Nothing opens when there is no data module or the connection cannot be made. The dialog lives on
// the stack and is modal through exec().
void openTask(TForm_Seguranca::Task task, QWidget* parent)
{
    TForm_Dados* dados = TForm_Dados::instance();
    if (!dados || !dados->ensureConnected())
        return;
    TForm_Seguranca window(task, *dados, parent);
    window.exec();
}
} // namespace

void openCopiaSeguranca(QWidget* parent)
{
    openTask(TForm_Seguranca::Task::Backup, parent);
}

void openRestauraCopia(QWidget* parent)
{
    openTask(TForm_Seguranca::Task::Restore, parent);
}

void openVerificaBase(QWidget* parent)
{
    openTask(TForm_Seguranca::Task::Check, parent);
}

// The label becomes a top-level window only when atStart first reports a step, so nothing shows if
// there is no step. It closes when the function returns and the label is destroyed.
void cuidaDadosAoIniciar(const QString& programFolder)
{
    QLabel andamento;
    andamento.setObjectName(QStringLiteral("LAB_CuidadoInicio"));
    andamento.setWindowTitle(QApplication::applicationName());
    andamento.setMinimumWidth(420);
    andamento.setMargin(20);
    const std::function<bool()> alive = keepWindowsAlive();
    DatabaseCare::atStart(programFolder, [&](const QString& text) {
        andamento.setText(text);
        andamento.show();
        // Lets the label paint and the program respond between steps, since atStart runs before
        // the event loop does.
        alive();
    });
}
