// Apurador: splash, configuration, login, data module, main window, results matrix.
#include "common/message_service.h"
#include "common/quit_signals.h"
#include "data/Unid_Dados.h"
#include "gui/accessibility.h"
#include "gui/enter_key.h"
#include "gui/widget_message_service.h"
#include "gui/window_openers.h"
#include "shell/Unid_Acesso.h"
#include "shell/Unid_Principal.h"
#include "shell/Unid_Seguranca.h"
#include "shell/Unid_Splash.h"
#include "shell/command_line.h"
#include "shell/first_start_window.h"
#include "shell/localizacao.h"
#include "shell/program_folder.h"
#include "shell/startup.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Writes the ready line once, when an event loop (the main window's or a question's) first
// waits for input: from then on the program answers the user and its signals.
void announceReadyWhenIdle()
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [connection] {
            QObject::disconnect(*connection);
            std::fprintf(stdout, "%s\n", CommandLine::ReadyLine);
            std::fflush(stdout);
        });
}

} // namespace

int main(int argc, char** argv)
{
    const QString executableFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    const ProgramFolder::Choice folder = ProgramFolder::choose(executableFolder);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // --version and --help answer before any window, so they work without a display.
    const QString answer = CommandLine::answer(arguments, folder.folder, folder.perUser);
    if (!answer.isEmpty()) {
        std::fputs(answer.toLocal8Bit().constData(), stdout);
        return 0;
    }

    // Step 1: the application, its title, Brazilian Portuguese conventions and texts.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zephano 2010"));
    useBrazilianPortuguese();
    Accessibility::install();
    EnterKey::install();
    WidgetMessageService messages;
    MessageService::install(&messages);
    registerWindowOpeners();
    // SIGTERM or SIGINT: every event loop (the main one and any modal window's) ends, and the
    // program then ends as below, with exit code 0.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::requested, &app, [] { QApplication::exit(0); });

    const QString programFolder = folder.folder;
    if (folder.perUser) {
        QString error;
        // A new database builds its frequency tables: some seconds, shown step by step.
        FirstStartWindow preparing;
        const auto progress = [&preparing](const Frequencias::BuildProgress& step) {
            preparing.showProgress(step);
        };
        if (!ProgramFolder::preparePerUserFolder(programFolder,
                                                 ProgramFolder::sharedDataFolder(executableFolder),
                                                 &error, progress)) {
            MessageService::error(error);
            return 1;
        }
    }
    std::unique_ptr<TForm_Splash> splash;
    std::unique_ptr<TForm_Dados> dados;
    std::unique_ptr<TForm_Principal> principal;

    Startup::Steps steps;
    steps.showSplash = [&] {
        splash = std::make_unique<TForm_Splash>(programFolder);
        splash->showFor(1000);
    };
    steps.login = [](const LoginSettings& settings) {
        TForm_Acesso dialog(settings);
        return dialog.exec() == QDialog::Accepted;
    };
    steps.createDataModule = [&] {
        // After a run that did not end, the database is checked before it is opened.
        cuidaDadosAoIniciar(programFolder);
        dados = std::make_unique<TForm_Dados>(programFolder);
        const bool created = dados->create() != TForm_Dados::Startup::Fatal;
        // The engine took the signals over when it attached.
        QuitSignals::reinstall();
        if (created && CommandLine::wantsReadyLine(arguments))
            announceReadyWhenIdle();
        return created;
    };
    steps.runAutomaticUpdate = [] {
        WindowOpeners::open(QString::fromLatin1(WindowOpeners::StartupAutomaticUpdate), nullptr);
    };
    steps.createMainWindow = [&] {
        principal = std::make_unique<TForm_Principal>(programFolder);
        QObject::connect(principal.get(), &TForm_Principal::ended, &app, &QApplication::quit,
                         Qt::QueuedConnection);
        principal->suggestFirstSteps();
    };
    steps.createResultsMatrix = [&] {
        WindowOpeners::open(QString::fromLatin1(WindowOpeners::StartupResultsMatrix),
                            principal.get());
    };
    steps.freeSplash = [&] { splash.reset(); };

    // A signal during start-up makes every modal window return at once and ends it too.
    Startup startup(programFolder);
    int result = 1;
    if (startup.run(steps) && !quitSignals.received()) {
        principal->show();
        QTimer::singleShot(0, principal.get(), [&principal] {
            WindowOpeners::open(QString::fromLatin1(WindowOpeners::StartupWebResultsCheck),
                                principal.get());
        });
        result = app.exec();
    }
    if (quitSignals.received())
        result = 0;

    // Windows first; then what is still open is rolled back and the database detached.
    principal.reset();
    if (dados && dados->isConnected())
        dados->database().rollback();
    dados.reset();
    DatabaseCare::RunMarker::markEnd(programFolder);
    return result;
}
