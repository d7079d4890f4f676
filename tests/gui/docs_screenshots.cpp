// Pictures of the real windows for the README and the user's guide, on a temporary program
// folder holding the real result history, a few players and a pool with bets:
//   docs_screenshots <output folder>
// scripts/screenshots.sh runs it under Xvfb, so the windows are drawn as on a desktop. Each
// window is opened the way a user opens it (the main window's actions, the buttons of the
// pools windows), pictured once it shows, and closed.
#include "data/Unid_Dados.h"
#include "pools_fixture.h"
#include "support/results_history.h"

#include "common/config_file.h"
#include "gui/window_openers.h"
#include "pools/jogos.h"
#include "results/Unid_Resultado_Estat.h"
#include "results/Unid_Resultado_Matriz.h"
#include "shell/Unid_Principal.h"
#include "shell/localizacao.h"
#include "shell/startup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {
QString outputFolder;
QStringList failures;

void save(QWidget& window, const QString& name)
{
    QTest::qWait(300);
    const QString path = QDir(outputFolder).filePath(name + QStringLiteral(".png"));
    if (window.grab().save(path))
        std::printf("%s\n", qPrintable(path));
    else
        failures << path;
}

// Pictures the next modal window as `name`; `inside` may open further windows from it
// before it is closed. `open` opens it.
void pictureModal(const QString& name, const std::function<void()>& open,
                  const std::function<void(QWidget*)>& inside = {})
{
    bool shown = false;
    QWidget* const below = QApplication::activeModalWidget();
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window == below || shown)
            return;
        shown = true;
        poll.stop();
        save(*window, name);
        if (inside)
            inside(window);
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    });
    poll.start();
    open();
    if (!shown)
        failures << name + QStringLiteral(" (não abriu)");
}

// Triggers the action or presses the button of that name inside a window.
void press(QWidget* window, const char* name)
{
    const QString objectName = QString::fromLatin1(name);
    if (auto* action = window->findChild<QAction*>(objectName); action && action->isEnabled())
        action->trigger();
    else if (auto* button = window->findChild<QAbstractButton*>(objectName);
             button && button->isEnabled())
        button->click();
    else
        failures << objectName + QStringLiteral(" (indisponível)");
}

void copyPictures(const QString& programFolder)
{
    // The program's own pictures, as the lay-out puts them beside the programs.
    const QDir assets(ResultsHistory::fixturesFolder() +
                      QStringLiteral("/../../../assets/imagens"));
    QDirIterator pictures(assets.path(), QDir::Files, QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        const QString source = pictures.next();
        const QString target =
            QDir(programFolder)
                .filePath(QStringLiteral("imagens/") + assets.relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
}

void addPool(PoolsDatabase& database)
{
    const char* const players[] = {"ANA MARIA DE SOUZA", "BRUNO COSTA", "CARLOS EDUARDO LIMA",
                                   "DENISE FERREIRA", "EDUARDO MARTINS"};
    const int pool = database.addPool(26, QStringLiteral("BOLAO DA FIRMA"));
    int shares = 0;
    for (const char* name : players) {
        ++shares;
        database.addParticipant(pool, database.addPlayer(QString::fromLatin1(name)), shares,
                                shares % 2 == 1);
    }
    const int bets[][6] = {{3, 11, 17, 24, 38, 45}, {5, 9, 22, 31, 40, 48},
                           {1, 14, 19, 27, 33, 50}, {7, 12, 21, 29, 36, 44},
                           {2, 8, 16, 25, 39, 47},  {4, 13, 20, 28, 35, 49},
                           {6, 10, 18, 26, 34, 41}, {15, 23, 30, 37, 42, 46}};
    for (const auto& bet : bets)
        database.addBet(pool, {bet[0], bet[1], bet[2], bet[3], bet[4], bet[5]}, 250);
    Jogos::atualizaTotais(*TForm_Dados::instance(), pool);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zephano 2010"));
    useBrazilianPortuguese();
    if (argc != 2) {
        std::fprintf(stderr, "uso: docs_screenshots <pasta de saída>\n");
        return 2;
    }
    outputFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(outputFolder);
    registerWindowOpeners();

    PoolsDatabase database;
    copyPictures(database.folder().path());
    // The results as an automatic update leaves them: the options show the last contest
    // updated and its date.
    Startup::setProcessValues(database.folder().path(), LoginSettings{});
    ConfigFile config(Startup::configPath());
    for (const int lottery : {26, 60}) {
        const std::vector<HistoryDraw> history = ResultsHistory::load(lottery);
        ResultsHistory::insert(history);
        const QString prefix = lottery == 60 ? QStringLiteral("MS_") : QStringLiteral("DS_");
        config.writeString(QStringLiteral("UPDATES"), prefix + QStringLiteral("Ultimo_Concurso"),
                           QString::number(history.back().contest));
        config.writeString(QStringLiteral("UPDATES"), prefix + QStringLiteral("Data_Concurso"),
                           history.back().date.toString(QStringLiteral("yyyyMMdd")));
    }
    addPool(database);

    TForm_Principal principal(database.folder().path());
    principal.show();
    save(principal, QStringLiteral("principal"));
    TForm_Resultado_Matriz matrix(&principal);
    matrix.show();
    save(matrix, QStringLiteral("resultados"));
    matrix.hide();
    TForm_Resultado_Estat statistics(&principal);
    statistics.setLoteria(1);
    statistics.BIB_Consultar->click();
    statistics.TAB_Visao->setCurrentIndex(1);
    statistics.show();
    save(statistics, QStringLiteral("grafico"));
    statistics.hide();

    const auto action = [&principal](const char* name) {
        return [&principal, name] { principal.action(QString::fromLatin1(name))->trigger(); };
    };
    pictureModal(QStringLiteral("jogos"), action("ACT_Jogos"), [](QWidget* pools) {
        pictureModal(QStringLiteral("participantes"),
                     [pools] { press(pools, "ACT_Participantes"); });
        pictureModal(
            QStringLiteral("apostas"), [pools] { press(pools, "ACT_Apostas"); },
            [](QWidget* bets) {
                pictureModal(QStringLiteral("gerador"), [bets] { press(bets, "BIB_Incluir"); });
            });
    });
    pictureModal(QStringLiteral("jogadores"), action("ACT_Jogadores"));
    pictureModal(QStringLiteral("estatisticas"), action("ACT_Estatisticas"));
    pictureModal(QStringLiteral("filtros"), action("ACT_Filtros"));
    pictureModal(QStringLiteral("impressao"), action("ACT_Impressao"));
    pictureModal(QStringLiteral("opcoes"), action("ACT_Opcoes"));

    for (const QString& failure : failures)
        std::fprintf(stderr, "sem figura: %s\n", qPrintable(failure));
    return failures.isEmpty() ? 0 : 1;
}
