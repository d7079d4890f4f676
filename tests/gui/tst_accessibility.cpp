// Every window as the desktop's accessibility interface sees it: what a screen reader reads and
// what an automation tool can reach, offscreen on a real embedded database.
#include "bets/Unid_Apostas_Cad.h"
#include "bets/Unid_Apostas_Texto.h"
#include "bets/Unid_Filtros.h"
#include "bets/number_grid.h"
#include "common/config_file.h"
#include "common/message_area.h"
#include "data/lottery.h"
#include "data/row_set.h"
#include "gui/accessibility.h"
#include "gui/widget_kit.h"
#include "gui/widget_message_service.h"
#include "pools/Unid_Apostas.h"
#include "pools/Unid_Apostas_Altera.h"
#include "pools/Unid_Apostas_Importa.h"
#include "pools/Unid_Conferencia.h"
#include "pools/Unid_Garantia.h"
#include "pools/Unid_Jogadores.h"
#include "pools/Unid_Jogadores_Cad.h"
#include "pools/Unid_Jogos.h"
#include "pools/Unid_Jogos_Altera.h"
#include "pools/Unid_Jogos_Cad.h"
#include "pools/Unid_Participantes.h"
#include "pools/Unid_Participantes_Altera.h"
#include "pools/Unid_Participantes_Cad.h"
#include "pools/Unid_Visualizar_Conferencia.h"
#include "pools/guarantee.h"
#include "pools/jogo_atual.h"
#include "pools_fixture.h"
#include "printing/Unid_Impressao.h"
#include "printing/Unid_Preview.h"
#include "printing/Unid_Print.h"
#include "printing/pool_reports.h"
#include "results/Unid_Atualiza_Resultado.h"
#include "results/Unid_Resultado_DSCad.h"
#include "results/Unid_Resultado_Estat.h"
#include "results/Unid_Resultado_Importa.h"
#include "results/Unid_Resultado_Internet.h"
#include "results/Unid_Resultado_MSCad.h"
#include "results/Unid_Resultado_Matriz.h"
#include "results/Unid_Resultado_Tabela.h"
#include "results/Unid_Resultado_Web.h"
#include "results/number_cell.h"
#include "results/results_browser.h"
#include "results_fixture.h"
#include "shell/Unid_Acesso.h"
#include "shell/Unid_Ajuda.h"
#include "shell/Unid_Configura_Opcoes.h"
#include "shell/Unid_Principal.h"
#include "shell/Unid_Seguranca.h"
#include "shell/Unid_Sobre.h"
#include "shell/startup.h"
#include "statistics/Unid_Estatisticas.h"
#include "statistics/chart_drawing.h"
#include "statistics/frequency_tables.h"
#include "statistics/frequency_update.h"
#include "tst_result_import_support.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// What the desktop's accessibility bridge offers as the actions of an interface: Qt's own
// actions and, for an interface with a value, increase and decrease.
namespace QAccessibleBridgeUtils {
// Declared by hand so the tests can ask for the action names the desktop bridge would publish for
// an interface; walk and progressReadsItsTextReadOnly use it to catch a progress bar that offers
// increase or decrease, which Qt's own action list alone would not show.
Q_GUI_EXPORT QStringList effectiveActionNames(QAccessibleInterface* iface);
}

namespace {

using WindowFactory = std::function<std::unique_ptr<QWidget>(PoolsDatabase&)>;

// Builds the smallest pool a pool window can show: one pool of lottery 26, player FULANO taking
// part with 2 shares and the flag set, and one bet of 1 to 6. It then hands the pool's key to
// `make`, whose raw pointer the returned unique_ptr takes over, so the caller owns the window.
std::unique_ptr<QWidget> poolWithBets(PoolsDatabase& db, std::function<QWidget*(int)> make)
{
    // The pool's key comes back from the insert and goes to both the participant and the bet, so
    // all three rows belong to the same pool.
    const int pool = db.addPool(26);
    db.addParticipant(pool, db.addPlayer(QStringLiteral("FULANO")), 2, true);
    db.addBet(pool, {1, 2, 3, 4, 5, 6});
    // `make` runs only after the rows exist, so a window that reads its pool while it is built
    // finds the participant and the bet already there.
    return std::unique_ptr<QWidget>(make(pool));
}

// Every window that can be opened, by its form name.
const std::map<QString, WindowFactory>& windows()
{
    // Built once on the first call and kept for the whole run; only the lambdas run again, once
    // per test row, each on the fresh database of that row. The keys name the data rows of several
    // tests and also index the map of default buttons in dialogsHaveADefaultAndCloseWithEscape, so
    // a renamed key must change there too.
    static const std::map<QString, WindowFactory> all = {
        {"TForm_Principal",
         [](PoolsDatabase& db) { return std::make_unique<TForm_Principal>(db.folder().path()); }},
        {"TForm_Acesso",
         [](PoolsDatabase&) {
             // Apart from the default settings, only loginPrompt is set here before the access
             // window is built from them.
             LoginSettings settings;
             settings.loginPrompt = QStringLiteral("1");
             return std::make_unique<TForm_Acesso>(settings);
         }},
        {"TForm_Configura_Opcoes",
         [](PoolsDatabase& db) {
             // The options window gets a configuration path inside the temporary database folder,
             // the same path the options rows of the other tables use.
             return std::make_unique<TForm_Configura_Opcoes>(
                 db.folder().filePath(QStringLiteral("ZEPHANO.CFG")));
         }},
        {"TForm_Ajuda",
         [](PoolsDatabase& db) { return std::make_unique<TForm_Ajuda>(db.folder().path()); }},
        {"TForm_Sobre",
         [](PoolsDatabase& db) { return std::make_unique<TForm_Sobre>(db.folder().path()); }},
        {"TForm_Seguranca copia",
         [](PoolsDatabase& db) {
             // The same form appears three times, once per task, and the key's second word tells
             // the rows apart so each task runs as a test row of its own.
             return std::make_unique<TForm_Seguranca>(TForm_Seguranca::Task::Backup, db.dados());
         }},
        {"TForm_Seguranca restaura",
         [](PoolsDatabase& db) {
             return std::make_unique<TForm_Seguranca>(TForm_Seguranca::Task::Restore, db.dados());
         }},
        {"TForm_Seguranca verifica",
         [](PoolsDatabase& db) {
             return std::make_unique<TForm_Seguranca>(TForm_Seguranca::Task::Check, db.dados());
         }},
        {"TForm_Resultado_Matriz",
         [](PoolsDatabase&) { return std::make_unique<TForm_Resultado_Matriz>(); }},
        {"TForm_Resultado_DSCad",
         [](PoolsDatabase&) {
             // The shared browser state is assigned through the reference state() returns before
             // the entry window is built; the value stays set after the row, so each entry row
             // sets it again, 26 here and 60 for the Mega-Sena form.
             ResultsBrowser::state() = {26, 1, 1};
             return std::make_unique<TForm_Resultado_DSCad>();
         }},
        {"TForm_Resultado_MSCad",
         [](PoolsDatabase&) {
             ResultsBrowser::state() = {60, 1, 1};
             return std::make_unique<TForm_Resultado_MSCad>();
         }},
        {"TForm_Resultado_Estat",
         [](PoolsDatabase&) { return std::make_unique<TForm_Resultado_Estat>(); }},
        {"TForm_Resultado_Importa",
         [](PoolsDatabase&) { return std::make_unique<TForm_Resultado_Importa>(); }},
        {"TForm_Atualiza_Resultado",
         [](PoolsDatabase& db) {
             // The window is given the database folder and 0 as its second argument.
             return std::make_unique<TForm_Atualiza_Resultado>(db.folder().path(), 0);
         }},
        {"TForm_Estatisticas",
         [](PoolsDatabase&) { return std::make_unique<TForm_Estatisticas>(); }},
        {"TForm_Jogadores",
         [](PoolsDatabase& db) {
             // The player is added and SDS_Pessoas opened before the window exists, so its grid
             // holds one row; playersGrid and the text-contrast cases look for this FULANO row.
             db.addPlayer(QStringLiteral("FULANO"));
             db.dados().SDS_Pessoas->open();
             return std::make_unique<TForm_Jogadores>();
         }},
        {"TForm_Jogadores_Cad",
         [](PoolsDatabase&) { return std::make_unique<TForm_Jogadores_Cad>(0); }},
        {"TForm_Jogos",
         [](PoolsDatabase& db) { return poolWithBets(db, [](int) { return new TForm_Jogos; }); }},
        {"TForm_Jogos_Cad", [](PoolsDatabase&) { return std::make_unique<TForm_Jogos_Cad>(); }},
        {"TForm_Participantes",
         [](PoolsDatabase& db) {
             // The participants row set is parameterised with the new pool's key and opened before
             // the window is built, so the window starts on the pool that poolWithBets just
             // filled.
             return poolWithBets(db, [&db](int pool) {
                 db.dados().SDS_Particip->setParam("P_NR_JOGO", pool);
                 db.dados().SDS_Particip->open();
                 return new TForm_Participantes(pool);
             });
         }},
        {"TForm_Participantes_Cad",
         [](PoolsDatabase& db) {
             // BELTRANO is added before the pool, so besides FULANO, who poolWithBets makes a
             // participant, there is one player not yet in the pool.
             db.addPlayer(QStringLiteral("BELTRANO"));
             return poolWithBets(db, [](int pool) { return new TForm_Participantes_Cad(pool); });
         }},
        {"TForm_Participantes_Altera",
         [](PoolsDatabase& db) {
             // This pool has no bet; the key addParticipant returns is what the change window is
             // built on.
             const int pool = db.addPool(26);
             return std::make_unique<TForm_Participantes_Altera>(
                 db.addParticipant(pool, db.addPlayer(QStringLiteral("FULANO")), 2, true));
         }},
        {"TForm_Jogos_Altera",
         [](PoolsDatabase& db) {
             return poolWithBets(db, [](int pool) { return new TForm_Jogos_Altera(pool); });
         }},
        {"TForm_Apostas_Altera",
         [](PoolsDatabase& db) {
             return poolWithBets(db, [&db](int) {
                 // The bet to change is the smallest key of TAB_240 read straight from the
                 // database, since poolWithBets returns only the pool's key.
                 return new TForm_Apostas_Altera(
                     db.scalar(QStringLiteral("SELECT MIN(PK_TAB_240_NUR) FROM TAB_240")).toInt());
             });
         }},
        {"TForm_Apostas_Cad",
         [](PoolsDatabase& db) {
             return poolWithBets(db, [](int pool) {
                 // The current pool is set globally before the generator is built, with lottery
                 // 26, the lottery poolWithBets created the pool for.
                 JogoAtual::set(pool, 26);
                 return new TForm_Apostas_Cad;
             });
         }},
        {"TForm_Apostas_Texto",
         [](PoolsDatabase& db) {
             return poolWithBets(db, [](int pool) {
                 JogoAtual::set(pool, 26);
                 return new TForm_Apostas_Texto;
             });
         }},
        {"TForm_Filtros", [](PoolsDatabase&) { return std::make_unique<TForm_Filtros>(); }},
        {"TForm_Conferencia",
         [](PoolsDatabase& db) {
             return poolWithBets(db, [](int pool) {
                 JogoAtual::set(pool, 26);
                 return new TForm_Conferencia;
             });
         }},
        {"TForm_Visualizar_Conferencia",
         [](PoolsDatabase& db) {
             return poolWithBets(db,
                                 [](int pool) { return new TForm_Visualizar_Conferencia(pool); });
         }},
        {"TForm_Garantia",
         [](PoolsDatabase&) { return std::make_unique<TForm_Garantia>(Guarantee::Table{}); }},
        {"TForm_Resultado_Tabela",
         [](PoolsDatabase& db) {
             return std::make_unique<TForm_Resultado_Tabela>(db.folder().path(), 26);
         }},
        {"TForm_Resultado_Web",
         [](PoolsDatabase& db) {
             // The web results window takes the configuration file path that ConfigFile::pathIn
             // gives for the database folder.
             return std::make_unique<TForm_Resultado_Web>(ConfigFile::pathIn(db.folder().path()));
         }},
        {"TForm_Resultado_Internet",
         [](PoolsDatabase&) {
             // The page opens in the desktop's browser: none is started here.
             TForm_Resultado_Internet::setNavigator([](const QUrl&) { return true; });
             // The navigator stub answers true for every address, so the window behaves as if the
             // page opened.
             return std::make_unique<TForm_Resultado_Internet>();
         }},
        {"TForm_Apostas",
         [](PoolsDatabase& db) {
             // Sets the current pool, then parameterises the bets row set with the pool and bet 1
             // and opens it, all before the bets window is constructed.
             return poolWithBets(db, [&db](int pool) {
                 JogoAtual::set(pool, 26);
                 db.dados().SDS_Apostas->setParam("P_NR_JOGO", pool);
                 db.dados().SDS_Apostas->setParam("P_NR_APOSTA", 1);
                 db.dados().SDS_Apostas->open();
                 return new TForm_Apostas;
             });
         }},
        {"TForm_Apostas_Importa",
         [](PoolsDatabase& db) {
             return poolWithBets(db, [](int pool) {
                 JogoAtual::set(pool, 26);
                 return new TForm_Apostas_Importa;
             });
         }},
        {"TForm_Impressao", [](PoolsDatabase&) { return std::make_unique<TForm_Impressao>(); }},
        {"TForm_Preview",
         [&](PoolsDatabase& db) {
             return poolWithBets(db, [&db](int pool) {
                 // The preview is given the pool's bet report, built from the database's data
                 // module and dereferenced here.
                 return new TForm_Preview(*PoolReports::bets(db.dados(), pool));
             });
         }},
        {"TForm_Print",
         [&](PoolsDatabase& db) {
             return poolWithBets(db, [&db](int pool) {
                 // The dialog keeps a reference to the document: it lives as long as the test.
                 static std::optional<ReportDocument> document;
                 document.reset();
                 document.emplace(*PoolReports::bets(db.dados(), pool));
                 return new TForm_Print(*document);
             });
         }},
    };
    // The same map object is returned on every call, so its keys stay in the same sorted order for
    // each data function.
    return all;
}

// Formats a node as class name, object name and quoted accessible name, for example QPushButton
// BIB_OK "OK"; a node without a QObject shows "-" and an empty object name.
QString describe(QAccessibleInterface* node)
{
    const QObject* object = node->object();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("-"),
             object ? object->objectName() : QString(), node->text(QAccessible::Name));
}

// What a grid exposes that it does not show: hidden columns, columns without a title, empty
// cells that read otherwise.
QStringList gridFaults(QTableView* grid)
{
    // Collects one message per mismatch; the only early exit is a column-count mismatch, after
    // which cell positions could no longer be paired.
    QStringList faults;
    // The grid's interface is taken to expose a table interface; a QTableView's does.
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(grid)->tableInterface();
    const QAbstractItemModel* model = grid->model();
    // `shown` lists the model columns the grid displays, in order, so shown[i] is the model column
    // behind exposed column i. With column 0 hidden out of 4, shown is 1, 2, 3.
    QList<int> shown;
    for (int column = 0; column < model->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            shown << column;
    // The accessible table must expose exactly the displayed columns; exposing a hidden key
    // column, for example, gives one column too many.
    if (table->columnCount() != shown.size())
        return {QStringLiteral("%1: %2 columns exposed, %3 shown")
                    .arg(grid->objectName())
                    .arg(table->columnCount())
                    .arg(shown.size())};
    for (int column = 0; column < table->columnCount(); ++column) {
        // Only the first five rows are compared, which keeps the cost bounded on grids with many
        // rows while still covering the cells on screen.
        for (int row = 0; row < qMin(table->rowCount(), 5); ++row) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            // What the grid paints: nothing for a null value.
            const QVariant value = model->index(row, shown[column]).data();
            // The expected text is what the grid paints: an empty string for a null value,
            // otherwise the value's text, so a null date must read as nothing rather than any
            // text.
            const QString text = value.isNull() ? QString() : value.toString();
            // A missing cell interface counts as a mismatch and is reported with an empty reading.
            if (!cell || cell->text(QAccessible::Name) != text)
                faults << QStringLiteral("%1: cell %2,%3 reads \"%4\", shows \"%5\"")
                              .arg(grid->objectName())
                              .arg(row)
                              .arg(column)
                              .arg(cell ? cell->text(QAccessible::Name) : QString(), text);
            // Titles are checked once per column, on row 0, and only when that cell exists.
            if (row > 0 || !cell)
                continue;
            const QList<QAccessibleInterface*> titles =
                cell->tableCellInterface()->columnHeaderCells();
            // The first header cell of the column must carry the model's horizontal title for the
            // displayed model column; no header cell at all is a fault too.
            if (titles.isEmpty() || titles.first()->text(QAccessible::Name) !=
                                        model->headerData(shown[column], Qt::Horizontal))
                faults << QStringLiteral("%1: column %2 without its title")
                              .arg(grid->objectName())
                              .arg(column);
        }
    }
    return faults;
}

// The faults of one node of the tree and of the nodes under it.
void walk(QAccessibleInterface* node, QStringList& faults, QList<QTableView*>& grids, int depth = 0)
{
    // Stops on a null or dead interface and below depth 40, so a cyclic or runaway tree cannot
    // recurse without end.
    if (!node || !node->isValid() || depth > 40)
        return;
    const QAccessible::State state = node->state();
    // An invisible node is skipped together with everything under it, since a reader does not
    // reach it.
    if (state.invisible)
        return;
    // Role and name are required only of nodes a user can focus and use; labels and disabled
    // controls are not checked.
    if (state.focusable && !state.disabled) {
        if (node->role() == QAccessible::NoRole)
            faults << QStringLiteral("no role: ") + describe(node);
        if (node->text(QAccessible::Name).trimmed().isEmpty())
            faults << QStringLiteral("no name: ") + describe(node);
        // A combo box whose name equals its chosen item has no name of its own: showing "Mega
        // Sena" and named "Mega Sena" is a fault, while an empty value is not checked.
        if (node->role() == QAccessible::ComboBox && !node->text(QAccessible::Value).isEmpty() &&
            node->text(QAccessible::Name) == node->text(QAccessible::Value))
            faults << QStringLiteral("named by its chosen item: ") + describe(node);
    }
    // Any progress bar, focusable or not, must offer no increase or decrease through the bridge,
    // since a reader would present such a bar as something to set.
    if (node->role() == QAccessible::ProgressBar) {
        const QStringList actions = QAccessibleBridgeUtils::effectiveActionNames(node);
        if (actions.contains(QAccessibleActionInterface::increaseAction()) ||
            actions.contains(QAccessibleActionInterface::decreaseAction()))
            faults << QStringLiteral("a progress to change: ") + describe(node);
    }
    // A table view's cells are not walked here; the grid is collected so gridFaults can compare
    // each cell with its model.
    if (auto* grid = qobject_cast<QTableView*>(node->object())) {
        grids << grid;
        return;
    }
    // Children are walked in interface order with the depth raised by one.
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), faults, grids, depth + 1);
}

// Shorthand for the interface of a widget, used by the tests below.
QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// A window of the list shown and active, to take keys.
std::unique_ptr<QWidget> activeWindow(const QString& form, PoolsDatabase& db)
{
    // Builds the form from the windows() list on the given database, which must outlive the
    // window; returns nullptr when the window does not become active, which callers check with
    // QVERIFY before sending keys.
    std::unique_ptr<QWidget> window = windows().at(form)(db);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

// The label of a window that shows data, after a change, with the name it must read.
struct ShownData
{
    // The widget whose accessible name is read; null when the change found none, which fails the
    // test.
    QLabel* label;
    // The exact name the label must read after the change.
    QString expected;
};
// The first number panel of the results statistics, after counting three contests, painted as
// an extreme.
ShownData statisticsExtreme(ResultsDatabase& db, std::unique_ptr<QWidget>& window,
                            const QColor& colour, const QString& meaning)
{
    // Three contests of lottery 26 are added first, so the count has data to spread between
    // extremes.
    db.addContests(26, {1, 2, 3});
    auto* statistics = new TForm_Resultado_Estat;
    // The window is handed to the caller's unique_ptr at once, so it stays alive after this
    // function returns and is freed when the test ends.
    window.reset(statistics);
    statistics->show();
    // The click handler is called directly, so the count finishes before the panels are searched.
    statistics->BIB_ConsultarClick();
    // The first panel painted in the given extreme colour is taken; its expected name is the last
    // two characters of its object name, ": ", its text and the meaning, so a panel PAN_Dez07
    // showing 3 must read "07: 3, máximo".
    for (QLabel* cell : statistics->PAN_Dez)
        if (cell->palette().color(QPalette::Window) == colour)
            return ShownData{cell, cell->objectName().right(2) + QStringLiteral(": ") +
                                       cell->text() + meaning};
    // No panel in that colour gives a null label, and the test fails on it.
    return ShownData{nullptr, QString()};
}

// The results matrix moved from contest 4 to contest 5.
TForm_Resultado_Matriz* matrixOnSecondContest(ResultsDatabase& db, std::unique_ptr<QWidget>& window)
{
    // Contests 4 and 5 are added before the matrix is built, so there is a next contest to move
    // to.
    db.addContests(26, {4, 5});
    auto* matrix = new TForm_Resultado_Matriz;
    window.reset(matrix);
    matrix->show();
    // Moving with the action stands for a user's step, so the date and number panels are changed
    // while shown, not at construction.
    matrix->ACT_Seguinte->trigger();
    return matrix;
}

using DataChange = std::function<ShownData(ResultsDatabase&, std::unique_ptr<QWidget>&)>;

const std::map<QString, DataChange>& dataChanges()
{
    // Each entry changes what a window shows and returns the label that must then read it; the key
    // is the data row's name.
    static const std::map<QString, DataChange> all = {
        {"main window message area",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             window = std::make_unique<TForm_Principal>(db.folder().path());
             window->show();
             // The message is set after the window shows, and the status-bar panel now showing
             // that exact text is the one checked; none found returns a null label.
             MessageArea::set(QStringLiteral("Concurso 000123"));
             for (QLabel* panel : window->findChild<QStatusBar*>()->findChildren<QLabel*>())
                 if (panel->text() == MessageArea::text())
                     return ShownData{panel, MessageArea::text()};
             return ShownData{nullptr, QString()};
         }},
        {"results matrix date",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             auto* matrix = matrixOnSecondContest(db, window);
             // The expected name is the date text the panel shows, so the check is that a reader
             // gets what is on screen.
             return ShownData{matrix->PAN_Data_Conc, matrix->PAN_Data_Conc->text()};
         }},
        {"results matrix drawn number",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             auto* matrix = matrixOnSecondContest(db, window);
             // The first number of contest 5, draw 1, selects its panel at index number minus 1,
             // which must read its caption followed by " sorteado".
             const int drawn = ResultsDatabase::numbersOf(5, 1)[0];
             return ShownData{matrix->PAN_Dez[drawn - 1],
                              numberCaption(drawn) + QStringLiteral(" sorteado")};
         }},
        {"results statistics maximum",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             return statisticsExtreme(db, window, TForm_Resultado_Estat::maximumColour(),
                                      QString::fromUtf8(", máximo"));
         }},
        {"statistics status line",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             db.addContests(26, {1, 2, 3});
             auto* statistics = new TForm_Estatisticas;
             window.reset(statistics);
             statistics->show();
             // The first radio of the tables and lottery groups and the last of the service group
             // are chosen, the same choice as the statistics recount long run.
             for (QGroupBox* group : {statistics->RDG_Tabelas, statistics->RDG_Loteria})
                 group->findChildren<QRadioButton*>().first()->setChecked(true);
             statistics->RDG_Servico->findChildren<QRadioButton*>().last()->setChecked(true);
             statistics->BIB_ProcessaClick();
             // The status panel is read after processing, and the name must equal the text it
             // shows.
             return ShownData{statistics->PAN_Processa, statistics->PAN_Processa->text()};
         }},
        {"results statistics minimum",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             return statisticsExtreme(db, window, TForm_Resultado_Estat::minimumColour(),
                                      QString::fromUtf8(", mínimo"));
         }},
    };
    return all;
}

} // namespace

// A control chosen through the accessibility interface, and what then must hold.
struct ToggledControl
{
    QWidget* control;
    std::function<bool()> ruleRan;
};
using ToggleCase = std::function<ToggledControl(ResultsDatabase&, std::unique_ptr<QWidget>&)>;

const std::map<QString, ToggleCase>& toggleCases()
{
    // Each case builds a window, picks a control, and gives a rule that must be false before the
    // accessibility toggle and true after it.
    static const std::map<QString, ToggleCase> all = {
        {"results matrix lottery",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             auto* matrix = matrixOnSecondContest(db, window);
             // The radio is found by its text; with no match it stays null and the test fails on
             // it.
             QRadioButton* megaSena = nullptr;
             for (QRadioButton* radio : matrix->findChildren<QRadioButton*>())
                 if (radio->text() == QLatin1String("M.Sena"))
                     megaSena = radio;
             return ToggledControl{
                 megaSena,
                 [matrix] { return matrix->windowTitle().contains(QLatin1String("MEGA SENA")); }};
         }},
        {"results matrix draw",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             auto* matrix = matrixOnSecondContest(db, window);
             // Choosing the second draw disables the LED_Sorteio field; the test checks it was
             // enabled first.
             return ToggledControl{matrix->RDB_Sorteio2,
                                   [matrix] { return !matrix->LED_Sorteio->isEnabled(); }};
         }},
        {"results statistics interval",
         [](ResultsDatabase&, std::unique_ptr<QWidget>& window) {
             auto* statistics = new TForm_Resultado_Estat;
             window.reset(statistics);
             statistics->show();
             // Ticking the interval enables the start field, which must be disabled before.
             return ToggledControl{statistics->CKB_Intervalo,
                                   [statistics] { return statistics->LED_Inicio->isEnabled(); }};
         }},
        {"bet import lottery",
         [](ResultsDatabase&, std::unique_ptr<QWidget>& window) {
             // The current game is set to Dupla Sena so that picking Mega Sena is a change.
             JogoAtual::set(1, Lottery::DuplaSena);
             auto* import = new TForm_Apostas_Importa;
             window.reset(import);
             import->show();
             QRadioButton* megaSena = nullptr;
             for (QRadioButton* radio : import->RDG_Tipo_Jogo->findChildren<QRadioButton*>())
                 if (radio->text() == QLatin1String("Mega Sena"))
                     megaSena = radio;
             // Both effects must follow the toggle: the global game type becomes Mega Sena and the
             // value field shows "2,00".
             return ToggledControl{megaSena, [import] {
                                       return JogoAtual::tipoJogo() == Lottery::MegaSena &&
                                              import->LED_Valor->text() == QLatin1String("2,00");
                                   }};
         }},
        {"options show password",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             auto* options =
                 new TForm_Configura_Opcoes(db.folder().filePath(QStringLiteral("ZEPHANO.CFG")));
             window.reset(options);
             options->show();
             // Ticking the box must switch the password field's echo mode to Normal.
             return ToggledControl{options->CKB_MostrarSenha, [options] {
                                       return options->LED_SenhaUsuario->echoMode() ==
                                              QLineEdit::Normal;
                                   }};
         }},
    };
    return all;
}

// A long run of a window, with its own database: the run and the display of its progress.
// The relative luminance of a colour, from 0 (black) to 1 (white).
double luminance(const QColor& colour)
{
    // Linearises one channel in 0..1: up to 0.03928 it is divided by 12.92, above that raised to
    // 2.4 after the offset. A mid grey of 0.5 gives about 0.214.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The three linear channels are weighted 0.2126, 0.7152 and 0.0722, so white gives 1 and pure
    // green alone gives 0.7152.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The contrast ratio of two colours, from 1 to 21.
double contrastRatio(const QColor& one, const QColor& other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    // The lighter luminance plus 0.05 over the darker plus 0.05: white on black gives 1.05 / 0.05
    // = 21, equal colours 1, white on a 0.214 grey about 3.98, under the 4.5 the tests ask for.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The contrast ratio between the darkest and the lightest colour a widget draws inside its
// frame (or inside `area`): what the eye gets of its text.
double drawnContrast(QWidget* widget, QRect area = {})
{
    // With no `area`, a frame is measured inside its contents rectangle so its border line does
    // not count; other widgets are measured whole.
    const auto* frame = qobject_cast<QFrame*>(widget);
    if (area.isNull())
        area = frame ? frame->contentsRect() : widget->rect();
    const QImage drawn = widget->grab(area).toImage();
    // Starts at the opposite extremes so the first pixel sets both; only the single darkest and
    // lightest pixels count, so one black pixel on white gives 21.
    double darkest = 1;
    double lightest = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const double shade = luminance(drawn.pixelColor(x, y));
            darkest = std::min(darkest, shade);
            lightest = std::max(lightest, shade);
        }
    return (lightest + 0.05) / (darkest + 0.05);
}

// One long run: the database it works on, the window that runs it, the call that runs it to the
// end, and the widget showing its progress.
struct LongRun
{
    // Declared before `window`, so the window is destroyed first and the database it used after
    // it.
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<QWidget> window;
    // Runs the work synchronously; the test measures how often the event loop is served while it
    // runs.
    std::function<void()> run;
    // The widget whose accessible role and drawn contrast are read while the run goes; a label
    // serves for runs that report in text.
    QWidget* progress = nullptr;
};

// A page of the operator with the first contests of the Dupla Sena history.
QByteArray duplaSenaPage()
{
    // The operator page holds contests 1 to 40 of the lottery 26 history, as the import tests
    // build it.
    return ImportFixtures::operatorPage(26,
                                        ImportFixtures::contests(ResultsHistory::load(26), 1, 40));
}

const std::map<QString, std::function<LongRun()>>& longRuns()
{
    static const std::map<QString, std::function<LongRun()>> all = {
        {"page import",
         [] {
             LongRun longRun;
             longRun.db = std::make_unique<PoolsDatabase>();
             // The page is written under the database folder, and its path is typed into the
             // window's result-file field below.
             const QString page = longRun.db->folder().filePath(QStringLiteral("dados/pagina.htm"));
             ImportFixtures::writeFile(page, duplaSenaPage());
             auto* window = new TForm_Resultado_Importa;
             longRun.window.reset(window);
             // The statistics box is unticked before the run, so the run does only what its
             // options leave selected.
             window->CKB_Estatistica->setChecked(false);
             window->LED_Arq_Res->setText(page);
             longRun.run = [window] { window->BIB_ImportarClick(); };
             longRun.progress = window->PGB_Importa;
             return longRun;
         }},
        {"results table",
         [] {
             LongRun longRun;
             longRun.db = std::make_unique<PoolsDatabase>();
             // The page is written as D_DPLSEN.HTM in the dados folder of the same folder the
             // table window is built with.
             ImportFixtures::writeFile(
                 longRun.db->folder().filePath(QStringLiteral("dados/D_DPLSEN.HTM")),
                 duplaSenaPage());
             auto* window = new TForm_Resultado_Tabela(longRun.db->folder().path(), 26);
             longRun.window.reset(window);
             longRun.run = [window] { window->BIB_CarregaClick(); };
             longRun.progress = window->PGB_Carga;
             return longRun;
         }},
        {"bet import",
         [] {
             auto db = std::make_unique<PoolsDatabase>();
             // The pool is created and made current for Dupla Sena before the import window is
             // built.
             JogoAtual::set(db->addPool(26), Lottery::DuplaSena);
             const QString bets = db->folder().filePath(QStringLiteral("apostas.txt"));
             // Three lines of twelve digits each, read as six two-digit numbers: 01 to 06, 07 to
             // 12 and 13 to 18.
             writeFileBytes(bets, "010203040506\n070809101112\n131415161718\n");
             LongRun longRun;
             longRun.db = std::move(db);
             auto* window = new TForm_Apostas_Importa;
             longRun.window.reset(window);
             window->LED_Arquivo->setText(bets);
             // The file is validated as leaving the field would, before the run, so processing
             // starts from a checked file.
             window->ValidaArquivo();
             longRun.run = [window] { window->BIB_ProcessarClick(); };
             longRun.progress = window->Gauge1;
             return longRun;
         }},
        {"bet generation",
         [] {
             auto db = std::make_unique<PoolsDatabase>();
             JogoAtual::set(db->addPool(60), Lottery::MegaSena);
             LongRun longRun;
             longRun.db = std::move(db);
             auto* window = new TForm_Apostas_Cad;
             longRun.window.reset(window);
             // Random generation of 3 bets; LED_ApostasExit is called as if the user had left the
             // field, so the typed count is taken before the run.
             window->escolheOpcao(TForm_Apostas_Cad::Aleatorios);
             window->LED_Apostas->setText(QStringLiteral("3"));
             window->LED_ApostasExit();
             longRun.run = [window] { window->BIB_ProcessaClick(); };
             // Generation reports in a label, so the label stands as its progress.
             longRun.progress = window->LAB_Mensagem;
             return longRun;
         }},
        {"statistics recount",
         [] {
             auto db = std::make_unique<ResultsDatabase>();
             // Three contests of lottery 26 are added so the recount has rows to process.
             db->addContests(26, {1, 2, 3});
             LongRun longRun;
             longRun.db = std::move(db);
             auto* window = new TForm_Estatisticas;
             longRun.window.reset(window);
             for (QGroupBox* group : {window->RDG_Tabelas, window->RDG_Loteria})
                 group->findChildren<QRadioButton*>().first()->setChecked(true);
             window->RDG_Servico->findChildren<QRadioButton*>().last()->setChecked(true);
             longRun.run = [window] { window->BIB_ProcessaClick(); };
             longRun.progress = window->PAN_Processa;
             return longRun;
         }},
        {"statistics table build",
         [] {
             LongRun longRun;
             longRun.db = std::make_unique<ResultsDatabase>();
             auto* window = new TForm_Estatisticas;
             longRun.window.reset(window);
             // The third table radio, the first lottery, the first service and the recreate box
             // are chosen before the build runs.
             window->RDG_Tabelas->findChildren<QRadioButton*>().at(2)->setChecked(true);
             window->RDG_Loteria->findChildren<QRadioButton*>().first()->setChecked(true);
             window->RDG_Servico->findChildren<QRadioButton*>().first()->setChecked(true);
             window->CKB_Recria->setChecked(true);
             longRun.run = [window] { window->BIB_ProcessaClick(); };
             longRun.progress = window->PAN_Processa;
             return longRun;
         }},
        {"guarantee",
         [] {
             auto db = std::make_unique<PoolsDatabase>();
             const int pool = db->addPool(60);
             // 300 bets on a lottery 60 pool give the guarantee a long computation.
             db->addBets(pool, 300);
             JogoAtual::set(pool, Lottery::MegaSena);
             LongRun longRun;
             longRun.db = std::move(db);
             auto* window = new TForm_Apostas;
             longRun.window.reset(window);
             longRun.run = [window] {
                 // The handler is registered before the click because the guarantee dialog opens
                 // modally inside the run; accepting it lets the run return.
                 whenModal<TForm_Garantia>([](TForm_Garantia* dialog) { dialog->accept(); });
                 window->BIB_GarantiaClick();
             };
             longRun.progress = window->PGB_Garantia;
             return longRun;
         }},
    };
    return all;
}

// A number grid of a window: its cells in grid order, and whether a cell is marked.
struct NumberGrid
{
    // The cells in the order the tests address them; index 1 is the second cell, the one the arrow
    // test moves to.
    std::vector<QWidget*> cells;
    // Reads whether a cell is marked through the window's own state, not the widget.
    std::function<bool(QWidget*)> marked;
};

const std::map<QString, std::function<NumberGrid(QWidget*)>>& numberGrids()
{
    static const std::map<QString, std::function<NumberGrid(QWidget*)>> all = {
        {"TForm_Resultado_DSCad",
         [](QWidget* window) {
             // The entry window's grid 1, numbers 1 to 50; marks are read back from the window's
             // marks of that grid.
             auto* entry = static_cast<ResultEntryWindow*>(window);
             NumberGrid grid;
             for (int number = 1; number <= 50; ++number)
                 grid.cells.push_back(entry->cell(1, number));
             grid.marked = [entry](QWidget* cell) {
                 return entry->marks(1).isMarked(static_cast<NumberCell*>(cell)->number());
             };
             return grid;
         }},
        {"TForm_Apostas_Cad",
         [](QWidget* window) {
             auto* generator = static_cast<TForm_Apostas_Cad*>(window);
             // The generator is switched to manual bets and a new bet begun, so its 60 cells are
             // live before they are collected.
             generator->escolheOpcao(TForm_Apostas_Cad::FacaVoceMesmo);
             generator->BIB_NovoClick();
             NumberGrid grid;
             for (int number = 1; number <= 60; ++number)
                 grid.cells.push_back(generator->PAN_Cartela->celula(number));
             grid.marked = [](QWidget* cell) {
                 return static_cast<CelulaDezena*>(cell)->marcada();
             };
             return grid;
         }},
        {"TForm_Filtros",
         [](QWidget* window) {
             auto* filters = static_cast<TForm_Filtros*>(window);
             NumberGrid grid;
             // The filters' two check-box arrays are joined into one grid, the CKB_F128 boxes
             // first.
             grid.cells.assign(std::begin(filters->CKB_F128), std::end(filters->CKB_F128));
             grid.cells.insert(grid.cells.end(), std::begin(filters->CKB_F256),
                               std::end(filters->CKB_F256));
             grid.marked = [](QWidget* cell) { return static_cast<QCheckBox*>(cell)->isChecked(); };
             return grid;
         }},
    };
    return all;
}

// The texts of a window cut short: labels, buttons, column titles and status lines with less
// room than their text takes, and columns a grid cannot show in full.
QStringList cutTexts(QWidget* window)
{
    // Collects one message per cut text, as name, text and needed against available width in
    // pixels.
    QStringList cut;
    // Records a text only when it needs more pixels than it has; equal widths pass.
    const auto needs = [&cut](QWidget* widget, const QString& text, int needed, int room) {
        if (needed > room)
            cut << QStringLiteral("%1 \"%2\": %3 > %4")
                       .arg(widget->objectName(), text)
                       .arg(needed)
                       .arg(room);
    };
    // Drops mnemonic ampersands while keeping a doubled one as a single "&": "&Salvar && Sair"
    // becomes "Salvar & Sair". The "\1" holds the doubled ones aside while single ampersands are
    // removed.
    const auto shown = [](QString text, bool mnemonic) {
        return mnemonic ? text.replace(QLatin1String("&&"), QLatin1String("\1"))
                              .remove(QLatin1Char('&'))
                              .replace(QLatin1Char('\1'), QLatin1Char('&'))
                        : text;
    };
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Only visible widgets are measured, so a page not on display is checked when its own
        // state shows it.
        if (!widget->isVisible())
            continue;
        QStyle* style = widget->style();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Word-wrapped labels take more lines instead of being cut, and empty ones have
            // nothing to cut.
            if (label->wordWrap() || label->text().isEmpty())
                continue;
            int widest = 0;
            // Ampersands are treated as mnemonics only when the label has a buddy; the widest line
            // of a multi-line text is compared with the contents width less both margins.
            for (const QString& line :
                 shown(label->text(), label->buddy()).split(QLatin1Char('\n')))
                widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
            needs(label, label->text(), widest,
                  label->contentsRect().width() - 2 * label->margin());
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // A push button needs its text width plus one button margin and two frame widths,
            // compared with its whole width.
            const int margins = style->pixelMetric(QStyle::PM_ButtonMargin) +
                                2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
            needs(button, button->text(),
                  button->fontMetrics().horizontalAdvance(shown(button->text(), true)) + margins,
                  button->width());
        } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            auto* box = static_cast<QAbstractButton*>(widget);
            // Check boxes and radios are cut when their size hint, box and text included, is wider
            // than they are.
            needs(box, box->text(), box->sizeHint().width(), box->width());
        } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
            // Only column titles are checked; vertical headers are skipped.
            if (header->orientation() != Qt::Horizontal)
                continue;
            // The titles are bold, and a sorted column's arrow takes room beside its title.
            QFont bold = header->font();
            bold.setBold(true);
            for (int section = 0; section < header->count(); ++section) {
                if (header->isSectionHidden(section))
                    continue;
                const QString title =
                    header->model()->headerData(section, Qt::Horizontal).toString();
                // Titles are measured bold plus a header margin on each side; the sorted column
                // also needs its arrow and one more margin.
                int needed = QFontMetrics(bold).horizontalAdvance(title) +
                             2 * style->pixelMetric(QStyle::PM_HeaderMargin);
                if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                    needed += style->pixelMetric(QStyle::PM_HeaderMarkSize) +
                              style->pixelMetric(QStyle::PM_HeaderMargin);
                // Faults are reported under the header's parent, the grid, with the title as the
                // text.
                needs(header->parentWidget(), title, needed, header->sectionSize(section));
                // A column the grid cannot show in full is cut too.
                const int position = header->sectionViewportPosition(section);
                needs(header->parentWidget(), title + QStringLiteral(" column"),
                      position + header->sectionSize(section), position < 0 ? 0 : header->width());
            }
        } else if (auto* status = qobject_cast<QStatusBar*>(widget)) {
            // The status message is compared with the bar's contents width less 8 pixels.
            needs(status, status->currentMessage(),
                  status->fontMetrics().horizontalAdvance(status->currentMessage()),
                  status->contentsRect().width() - 8);
        }
    }
    return cut;
}

// Layouts that spread their controls apart: radio buttons of a group with more than two
// spacings between them, a page of a page control more than a fifth empty under its fields.
QStringList spreadControls(QWidget* window)
{
    // Collects one message per gap that is too wide or page that is too empty.
    QStringList spread;
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        QList<QRadioButton*> radios = group->findChildren<QRadioButton*>();
        // The allowed gap is twice the group's layout spacing, never less than 6: with spacing 6,
        // a gap of 13 pixels or more is reported.
        const int spacing = group->layout() ? std::max(group->layout()->spacing(), 6) : 6;
        for (int i = 1; i < radios.size(); ++i) {
            // The gap runs from the bottom of one radio to the top of the next in the order
            // findChildren returns them.
            const int gap = radios[i]->geometry().top() - radios[i - 1]->geometry().bottom();
            // Gaps are counted only in visible groups, so hidden pages add nothing.
            if (group->isVisible() && gap > 2 * spacing)
                spread << QStringLiteral("%1: %2 pixels above \"%3\"")
                              .arg(group->objectName())
                              .arg(gap)
                              .arg(radios[i]->text());
        }
    }
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        // Only the current page of each tab widget is measured, so each page is checked in the
        // state that shows it.
        QWidget* page = tabs->currentWidget();
        const int empty = page->height() - page->childrenRect().bottom();
        // The space under the lowest child is too much when it exceeds a fifth of the page: 100
        // empty pixels on a 400-pixel page is reported, since 500 exceeds 400.
        if (empty * 5 > page->height())
            spread << QStringLiteral("%1: %2 of %3 pixels empty")
                          .arg(page->objectName())
                          .arg(empty)
                          .arg(page->height());
    }
    return spread;
}

// A window to look at, and the states it goes through (pages, kinds of print, rows arriving).
struct Looks
{
    // The window measured in every state, owned here.
    std::unique_ptr<QWidget> window;
    // Each state's name and the call that puts the window into it; the calls run in order on the
    // same window.
    std::vector<std::pair<QString, std::function<void()>>> states;
};

const std::map<QString, std::function<Looks(PoolsDatabase&)>>& looks()
{
    static const std::map<QString, std::function<Looks(PoolsDatabase&)>> all = {
        {"bets of a pool that had none",
         [](PoolsDatabase& db) {
             // A new lottery 60 pool is made current, and the bets row set is opened on it with
             // bet 1 before the bets window is built, so the window opens with no bets.
             const int pool = db.addPool(60);
             JogoAtual::set(pool, Lottery::MegaSena);
             RowSet& bets = *db.dados().SDS_Apostas;
             bets.setParam("P_NR_JOGO", pool);
             bets.setParam("P_NR_APOSTA", 1);
             bets.open();
             Looks shown{std::make_unique<TForm_Apostas>(), {}};
             // The first state does nothing: the window as it opens with no bets.
             shown.states.emplace_back(QStringLiteral("empty"), [] {});
             // The second state adds 300 bets and reopens the row set while the window shows; the
             // references it holds stay valid because the test keeps the database until all states
             // ran.
             shown.states.emplace_back(QStringLiteral("300 bets"), [&db, pool, &bets] {
                 db.addBets(pool, 300);
                 bets.open();
             });
             return shown;
         }},
        {"guarantee",
         [](PoolsDatabase&) {
             // Ten bets of six consecutive numbers, bet k holding k to k+5; each number n sets bit
             // n-1, so the first bet is 0x3F and the last holds 10 to 15.
             std::vector<std::uint64_t> bets;
             for (int first = 1; first <= 10; ++first) {
                 std::uint64_t mask = 0;
                 for (int number = first; number < first + 6; ++number)
                     mask |= std::uint64_t(1) << (number - 1);
                 bets.push_back(mask);
             }
             // The guarantee table computed from those ten masks is what the window shows.
             Looks shown{std::make_unique<TForm_Garantia>(Guarantee::compute(bets)), {}};
             shown.states.emplace_back(QStringLiteral("table"), [] {});
             return shown;
         }},
        {"options",
         [](PoolsDatabase& db) {
             auto* options =
                 new TForm_Configura_Opcoes(db.folder().filePath(QStringLiteral("ZEPHANO.CFG")));
             Looks shown{std::unique_ptr<QWidget>(options), {}};
             // One state per page of the options, named by its tab text; entering a state makes
             // that page current.
             for (int page = 0; page < options->PGC_Configuracoes->count(); ++page)
                 shown.states.emplace_back(
                     options->PGC_Configuracoes->tabText(page),
                     [options, page] { options->PGC_Configuracoes->setCurrentIndex(page); });
             return shown;
         }},
        {"printing",
         [](PoolsDatabase&) {
             auto* printing = new TForm_Impressao;
             Looks shown{std::unique_ptr<QWidget>(printing), {}};
             // One state per kind of print, named by its radio text; entering a state checks that
             // radio.
             for (QRadioButton* kind : printing->RDG_Impressao->findChildren<QRadioButton*>())
                 shown.states.emplace_back(kind->text(), [kind] { kind->setChecked(true); });
             return shown;
         }},
    };
    return all;
}

// The contrast of a text with the face it is written on, inside `area` of a widget: the face is
// the colour drawn most, the text the colour that stands out most from it.
double contrastOnFace(QWidget* widget, const QRect& area)
{
    // Counts each exact pixel colour in the area; an empty area leaves the counts empty and
    // returns 0, which fails the 4.5 check.
    const QImage drawn = widget->grab(area).toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ++counts[drawn.pixel(x, y)];
    if (counts.empty())
        return 0;
    // The face is the colour drawn most; on a tie max_element keeps the first, the lowest colour
    // value in map order.
    const QColor face(
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
    // The text's contrast is the highest any drawn colour reaches against the face, so the edge
    // shades of letters do not lower it; a face alone gives 1.
    double most = 1;
    for (const auto& [colour, count] : counts)
        most = std::max(most, contrastRatio(face, QColor(colour)));
    return most;
}

// The darkest colour a widget draws inside `area`: the core of its text on a light face.
QColor darkestDrawn(QWidget* widget, const QRect& area)
{
    const QImage drawn = widget->grab(area).toImage();
    // Starts at white and keeps a pixel only when its lightness is lower, so an area with nothing
    // darker than white returns white.
    QColor darkest = Qt::white;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = drawn.pixelColor(x, y);
    return darkest;
}

// Where a check box writes its text, beside the box it draws.
QRect checkBoxText(QCheckBox* box)
{
    // The option is filled from the box and its text, so the style returns the contents rectangle
    // the box would draw its text in.
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
}

// A text drawn on a colour: the widget and the part of it that holds the text and its face
// (inside frames and borders).
struct TextOnColour
{
    // The widget whose drawing is grabbed; null when the case could not reach the state to
    // measure, which fails the test.
    QWidget* widget;
    // The part grabbed, in the widget's coordinates.
    QRect area;
};
using TextCase = std::function<TextOnColour(PoolsDatabase&, std::unique_ptr<QWidget>&)>;

// A grid of players with one row, current and selected.
QTableView* playersGrid(PoolsDatabase& db, std::unique_ptr<QWidget>& window)
{
    // Opens the players window through activeWindow, which adds FULANO; null when the window is
    // not active or holds no DBG_Jogadores.
    window = activeWindow("TForm_Jogadores", db);
    return window ? window->findChild<QTableView*>("DBG_Jogadores") : nullptr;
}

const std::map<QString, TextCase>& textsOnColour()
{
    // Each case opens a window, brings some text onto a coloured face and returns where to grab
    // it.
    static const std::map<QString, TextCase> all = {
        {"generator's marked number",
         [](PoolsDatabase& db, std::unique_ptr<QWidget>& window) {
             window = activeWindow("TForm_Apostas_Cad", db);
             auto* cell = static_cast<CelulaDezena*>(
                 numberGrids().at("TForm_Apostas_Cad")(window.get()).cells[11]);
             cell->click();
             // Inside the cell's border line: the number on the marked colour.
             const bool markedUnfocused = cell->marcada() && !cell->hasFocus();
             // The case counts only when the click left the cell marked and not focused, so the
             // grab shows the marked colour without a focus frame; the area is taken 2 pixels
             // inside the cell.
             return TextOnColour{markedUnfocused ? cell : nullptr,
                                 cell->rect().adjusted(2, 2, -2, -2)};
         }},
        {"about box title",
         [](PoolsDatabase& db, std::unique_ptr<QWidget>& window) {
             window = activeWindow("TForm_Sobre", db);
             QLabel* title = static_cast<TForm_Sobre*>(window.get())->LAB_Titulo;
             return TextOnColour{title, title->contentsRect()};
         }},
        {"checking progress at 100%",
         [](PoolsDatabase& db, std::unique_ptr<QWidget>& window) {
             // One pool with a bet of 1 to 6 and two result draws whose numbers share none with
             // the bet, for the checking window to run over.
             const int pool = db.addPool(26);
             db.addParticipant(pool, db.addPlayer(QStringLiteral("FULANO")), 2, true);
             db.addBet(pool, {1, 2, 3, 4, 5, 6});
             ResultsHistory::insert({resultDraw(1, 1, {10, 20, 30, 40, 45, 50}),
                                     resultDraw(1, 2, {11, 21, 31, 41, 46, 49})});
             JogoAtual::set(pool, Lottery::DuplaSena);
             window = std::make_unique<TForm_Conferencia>();
             window->show();
             window->activateWindow();
             auto* checking = static_cast<TForm_Conferencia*>(window.get());
             if (!QTest::qWaitForWindowActive(window.get()))
                 return TextOnColour{nullptr, {}};
             // The fields come filled with the pool's contests: typed over.
             for (QLineEdit* field : {checking->LED_Conc_Inicial, checking->LED_Conc_Final}) {
                 // Each field is selected whole with Ctrl+A and typed over with "1", so the
                 // checking covers contest 1 alone.
                 QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(field, QStringLiteral("1"));
             }
             // Return in the final field starts the checking through the keyboard.
             QTest::keyClick(checking->LED_Conc_Final, Qt::Key_Return);
             QProgressBar* progress = window->findChild<QProgressBar*>("PGB_Conferencia");
             // The bar is measured only at its maximum; any other value gives a null widget and
             // fails the test.
             const bool full = progress->value() == progress->maximum();
             // Inside the groove and the filled part's own border.
             return TextOnColour{full ? progress : nullptr,
                                 progress->rect().adjusted(4, 4, -4, -4)};
         }},
        {"selected grid row",
         [](PoolsDatabase& db, std::unique_ptr<QWidget>& window) {
             QTableView* grid = playersGrid(db, window);
             // Row 0 must be selected when the window opens; otherwise the case gives nothing to
             // measure.
             if (!grid || !grid->selectionModel()->isRowSelected(0, QModelIndex()))
                 return TextOnColour{nullptr, {}};
             QModelIndex name;
             // The name column is found by its value FULANO, and its visual rectangle, 2 pixels
             // in, is grabbed from the viewport.
             for (int column = 0; column < grid->model()->columnCount(); ++column)
                 if (grid->model()->index(0, column).data().toString() == QLatin1String("FULANO"))
                     name = grid->model()->index(0, column);
             return TextOnColour{grid->viewport(), grid->visualRect(name).adjusted(2, 2, -2, -2)};
         }},
        {"grid header",
         [](PoolsDatabase& db, std::unique_ptr<QWidget>& window) {
             QTableView* grid = playersGrid(db, window);
             if (!grid)
                 return TextOnColour{nullptr, {}};
             QHeaderView* header = grid->horizontalHeader();
             // The first section's rectangle in the header viewport's coordinates, taken 3 pixels
             // in from each side.
             const QRect title(header->sectionViewportPosition(0), 0, header->sectionSize(0),
                               header->height());
             return TextOnColour{header->viewport(), title.adjusted(3, 3, -3, -3)};
         }},
        {"statistics recreate box",
         [](PoolsDatabase& db, std::unique_ptr<QWidget>& window) {
             window = activeWindow("TForm_Estatisticas", db);
             auto* statistics = static_cast<TForm_Estatisticas*>(window.get());
             QRadioButton* build = statistics->RDG_Servico->findChildren<QRadioButton*>().first();
             // The first service radio is clicked 8 pixels from its left, half way down, and the
             // recreate box must then be enabled.
             QTest::mouseClick(build, Qt::LeftButton, {}, QPoint(8, build->height() / 2));
             QCheckBox* box = statistics->CKB_Recria;
             // The area is where the box writes its text, not the box it draws.
             return TextOnColour{box->isEnabled() ? box : nullptr, checkBoxText(box)};
         }},
    };
    return all;
}

// Tab pressed on every field the focus reaches from where it stands in the window: the fields
// Tab does not leave while another control could take the focus.
QStringList tabTraps(QWidget* window)
{
    // Collects the object name and class of each field Tab does not leave.
    QStringList trapped;
    QSet<QWidget*> reached;
    // At most 200 fields are visited, which bounds the walk if the focus keeps moving to new
    // widgets.
    for (int press = 0; press < 200; ++press) {
        // The window's own focus: a modal window may take keys before it counts as active.
        QWidget* field = window->focusWidget();
        // The walk stops when no field has the focus, when the focus left the window, or when a
        // field comes back, which closes the loop.
        if (!field || !window->isAncestorOf(field) || reached.contains(field))
            break;
        reached.insert(field);
        int presses = 0;
        // Since presses starts at 0 and the test is presses++ < 1, the loop presses Tab at most
        // once, and only while the field still has the focus.
        while (window->focusWidget() == field && presses++ < 1)
            QTest::keyClick(field, Qt::Key_Tab);
        // Another stop is any visible, enabled widget other than the field that takes focus by
        // Tab.
        const auto otherStop = [&](QWidget* widget) {
            return widget != field && widget->isVisible() && widget->isEnabled() &&
                   (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        };
        const QList<QWidget*> all = window->findChildren<QWidget*>();
        // A field is trapped only if the one Tab kept the focus while some other stop existed; a
        // window with one stop has nowhere else to go.
        if (window->focusWidget() == field && std::any_of(all.begin(), all.end(), otherStop))
            trapped << field->objectName() + QLatin1Char(' ') + field->metaObject()->className();
    }
    return trapped;
}

// Runs `act` on the next modal window of type T once it shows, then closes it with Esc.
template <typename T> void whileModal(std::function<void(T*)> act)
{
    // Registered before the modal window opens, since its own loop blocks the caller.
    whenModal<T>([act](T* window) {
        window->activateWindow();
        // A failed check returns from this handler only, so `act` and the Esc are skipped for that
        // window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // A window that opens with no field in focus gets one on the first Tab.
        if (!window->focusWidget())
            QTest::keyClick(window, Qt::Key_Tab);
        // `act` runs with the window active and a field focused where Tab gave one.
        act(window);
        // Esc closes the window so the modal loop returns to the caller.
        QTest::keyClick(window, Qt::Key_Escape);
    });
}

// The results statistics window counting the first contests of Dupla Sena, shown on its chart
// page; `act` runs on it there.
void onResultsChartPage(std::function<void(TForm_Resultado_Estat*)> act)
{
    // The first 16 draws of the Dupla Sena history are inserted so the chart has data.
    std::vector<HistoryDraw> draws = ResultsHistory::load(Lottery::DuplaSena);
    draws.resize(16);
    ResultsHistory::insert(draws);
    TForm_Resultado_Estat window;
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return;
    // Return on BIB_Consultar runs the query through the keyboard.
    QTest::keyClick(window.BIB_Consultar, Qt::Key_Return);
    // Alt+G opens the chart page; `act` then runs while the window, a local here, is still alive.
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    act(&window);
}

// The charts, each walked with `walk` as it shows: the results statistics' chart page, the
// history of a number it opens, the statistics window's top 30.
using ChartWindow = std::function<void(PoolsDatabase&, std::function<void(QWidget*)> walk)>;
const std::map<QString, ChartWindow>& chartWindows()
{
    static const std::map<QString, ChartWindow> all = {
        {"chart page of the results statistics",
         [](PoolsDatabase&, std::function<void(QWidget*)> walk) {
             // The chart page itself is what is walked.
             onResultsChartPage([walk](TForm_Resultado_Estat* window) { walk(window); });
         }},
        {"history of a number",
         [](PoolsDatabase&, std::function<void(QWidget*)> walk) {
             onResultsChartPage([walk](TForm_Resultado_Estat* window) {
                 // The handler is registered before Return on the chart view opens the number's
                 // history dialog, which `walk` then sees.
                 whileModal<NumberHistoryDialog>(walk);
                 QTest::keyClick(window->PAN_Grafico->VIEW_Grafico, Qt::Key_Return);
             });
         }},
        {"top 30 of the statistics",
         [](PoolsDatabase&, std::function<void(QWidget*)> walk) {
             std::vector<HistoryDraw> draws = ResultsHistory::load(Lottery::DuplaSena);
             draws.resize(16);
             ResultsHistory::insert(draws);
             // The frequency table is recreated and its numbers updated for Dupla Sena before the
             // window opens, with the progress callback doing nothing.
             Frequencias::recreateTable(*TForm_Dados::instance(), 1, Lottery::DuplaSena,
                                        [](const QString&) {});
             AtualizaDezenas(*TForm_Dados::instance(), 1, 8, Lottery::DuplaSena);
             TForm_Estatisticas window;
             window.show();
             window.activateWindow();
             if (!QTest::qWaitForWindowActive(&window))
                 return;
             // The first radio of the tables and lottery groups is clicked 8 pixels from its left,
             // half way down.
             for (QGroupBox* group : {window.RDG_Tabelas, window.RDG_Loteria}) {
                 QRadioButton* first = group->findChildren<QRadioButton*>().first();
                 QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(8, first->height() / 2));
             }
             // Set when the chart dialog opened and was walked.
             bool shown = false;
             whileModal<ChartDialog>([&shown, walk](ChartDialog* chart) {
                 shown = true;
                 walk(chart);
             });
             // Alt+G opens the top-30 chart through its shortcut, once the handler is registered.
             QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
             // Waits until the handler has run, so a chart that never opened fails here.
             QTRY_VERIFY(shown);
         }},
    };
    return all;
}

// Adds one string column and one data row per map key, each row named and filled with its key, in
// the map's sorted order.
template <typename Map> void addKeysAsRows(const char* column, const Map& map)
{
    QTest::addColumn<QString>(column);
    for (const auto& entry : map)
        QTest::newRow(qPrintable(entry.first)) << entry.first;
}

// Each test function builds a fresh database of its own, so rows share no data except process-wide
// state such as the current pool or the browser state.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    // Accessibility is installed once, before the first test function.
    void initTestCase() { Accessibility::install(); }
    // Each test function starts with accessibility active, whatever an earlier one did.
    void init() { QAccessible::setActive(true); }
    void everyControlHasARoleAndAName_data();
    void everyControlHasARoleAndAName();
    void shownDataIsRead_data();
    void shownDataIsRead();
    void numberGridByKeyboardAndAccessibility();
    // Runs over the same rows as everyControlHasARoleAndAName, one per form in windows().
    void dialogsHaveADefaultAndCloseWithEscape_data() { everyControlHasARoleAndAName_data(); }
    void dialogsHaveADefaultAndCloseWithEscape();
    void accessibilityToggleRunsTheClickRules_data();
    void accessibilityToggleRunsTheClickRules();
    void labelledFieldKeepsItsNameWhenChosen_data();
    void labelledFieldKeepsItsNameWhenChosen();
    void longRunsKeepTheWindowAlive_data();
    void longRunsKeepTheWindowAlive();
    void numberGridIsOneTabStop_data();
    void numberGridIsOneTabStop();
    void enterOpensTheCurrentRecord_data();
    void enterOpensTheCurrentRecord();
    void deletingKeyAsksWithNoAsDefault_data();
    void deletingKeyAsksWithNoAsDefault();
    void tabLeavesEveryField_data();
    void tabLeavesEveryField();
    void dateTakesTypedDigits_data();
    void dateTakesTypedDigits();
    // The combo check runs over every form in windows() too.
    void comboChoiceReadsAsItsListSelection_data() { everyControlHasARoleAndAName_data(); }
    void comboChoiceReadsAsItsListSelection();
    void tabFollowsTheLayout_data();
    void tabFollowsTheLayout();
    void focusedCellDrawsAFrame_data();
    void focusedCellDrawsAFrame();
    void numberGridsAreNamedGroupsOfCheckBoxes_data();
    void numberGridsAreNamedGroupsOfCheckBoxes();
    void previewReadsItsPageAndItsButtonsTakeTheFocus();
    void tabBarKeepsItsName();
    void dateReadsAsShown_data();
    void dateReadsAsShown();
    void progressReadsItsTextReadOnly_data();
    void progressReadsItsTextReadOnly();
    void aboutPictureIsNamed();
    void textContrast_data();
    void textContrast();
    void disabledCheckBoxLooksDisabled();
    void textsShowWholeAt1024x768_data();
    void textsShowWholeAt1024x768();
};

void TestAccessibility::everyControlHasARoleAndAName_data()
{
    addKeysAsRows("form", windows());
}

// Each form is walked whole for nodes without role or name, then its grids are checked cell by
// cell.
void TestAccessibility::everyControlHasARoleAndAName()
{
    QFETCH(QString, form);
    PoolsDatabase db;
    std::unique_ptr<QWidget> window = windows().at(form)(db);
    window->show();
    // The window needs only to be exposed, not active, since no key is sent.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QStringList faults;
    QList<QTableView*> grids;
    walk(QAccessible::queryAccessibleInterface(window.get()), faults, grids);
    // Walk faults are reported first; the grid check runs only when the walk found none.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    for (QTableView* grid : grids)
        faults << gridFaults(grid);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibility::shownDataIsRead_data()
{
    addKeysAsRows("change", dataChanges());
}

void TestAccessibility::shownDataIsRead()
{
    QFETCH(QString, change);
    ResultsDatabase db;
    std::unique_ptr<QWidget> window;

    // The change builds the window into `window`, which keeps it alive until the test ends.
    const ShownData shown = dataChanges().at(change)(db, window);

    QVERIFY(shown.label);
    // The label's accessible name must equal the text expected for it after the change.
    QCOMPARE(accessible(shown.label)->text(QAccessible::Name), shown.expected);
}

void TestAccessibility::numberGridByKeyboardAndAccessibility()
{
    ResultsDatabase db;
    TForm_Resultado_DSCad window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Grid 0 of the entry window, on number 11.
    window.cell(0, 11)->setFocus();

    // Number 11 begins its line, so Left keeps the focus where it is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); // stays on its line
    QCOMPARE(QApplication::focusWidget(), window.cell(0, 11));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // Right moves to 12 and Down lands on 22, ten further, one line below.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), window.cell(0, 22));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // Up returns to 12, and Space marks and then unmarks it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(window.marks(0).isMarked(12));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!window.marks(0).isMarked(12));

    // Cell 7 of grid 1 is toggled through its accessible action alone, with no key or click.
    QAccessibleInterface* cell = accessible(window.cell(1, 7));
    QCOMPARE(cell->role(), QAccessible::CheckBox);
    QVERIFY(!cell->state().checked);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(window.marks(1).isMarked(7));
    QVERIFY(cell->state().checked);
    // After the toggle the cell reads its number with two digits and " marcado".
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("07 marcado"));
}

void TestAccessibility::accessibilityToggleRunsTheClickRules_data()
{
    addKeysAsRows("control", toggleCases());
}

void TestAccessibility::accessibilityToggleRunsTheClickRules()
{
    QFETCH(QString, control);
    ResultsDatabase db;
    std::unique_ptr<QWidget> window;
    const ToggledControl toggled = toggleCases().at(control)(db, window);
    QVERIFY(toggled.control);
    // The rule must be false first, so a true result afterwards can only come from the toggle.
    QVERIFY(!toggled.ruleRan());

    QAccessibleActionInterface* actions = accessible(toggled.control)->actionInterface();
    // The control must offer the toggle action, which is what a reader's press sends.
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());

    // Toggling through accessibility must run what a click runs, not only flip the checked state.
    QVERIFY(toggled.ruleRan());
}

void TestAccessibility::dialogsHaveADefaultAndCloseWithEscape()
{
    QFETCH(QString, form);
    PoolsDatabase db;
    std::unique_ptr<QWidget> window = windows().at(form)(db);
    auto* dialog = qobject_cast<QDialog*>(window.get());
    // Windows that are not dialogs have no Esc or default rule here and are skipped.
    if (!dialog)
        QSKIP("not a dialog");
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // The button Enter presses, in the dialogs that commit what is typed or chosen.
    static const std::map<QString, QString> defaults = {
        {"TForm_Acesso", "BIB_OK"},
        {"TForm_Configura_Opcoes", "BIB_Salvar"},
        {"TForm_Sobre", "BIB_Ok"},
        {"TForm_Seguranca copia", "BIB_Executar"},
        {"TForm_Seguranca restaura", "BIB_Executar"},
        {"TForm_Seguranca verifica", "BIB_Executar"},
        {"TForm_Resultado_DSCad", "BIB_Salvar"},
        {"TForm_Resultado_MSCad", "BIB_Salvar"},
        {"TForm_Resultado_Estat", "BIB_Consultar"},
        {"TForm_Atualiza_Resultado", "BIB_Processar"},
        {"TForm_Jogadores_Cad", "BIB_Salvar"},
        {"TForm_Jogos_Cad", "BIB_Salvar"},
        {"TForm_Participantes_Cad", "BIB_Salvar"},
        {"TForm_Apostas_Importa", "BIB_Processar"},
        {"TForm_Impressao", "BIB_Processa"},
        {"TForm_Participantes_Altera", "BIB_Salvar"},
        {"TForm_Jogos_Altera", "BIB_Salvar"},
        {"TForm_Apostas_Altera", "BIB_Salvar"},
        {"TForm_Apostas_Texto", "BIB_Salvar"},
        {"TForm_Filtros", "BIB_Salvar"},
        {"TForm_Conferencia", "BIB_Conferir"},
        {"TForm_Print", "BBImprimir"},
        // Enter checks the service; fetching writes, so it is pressed on purpose.
        {"TForm_Resultado_Web", "BIB_Verificar"},
        {"TForm_Resultado_Internet", "BIB_Endereco"},
        // Windows that show: Enter changes the current bet or participant, loads the table, closes.
        {"TForm_Apostas", "BIB_Alterar"},
        {"TForm_Participantes", "BIB_Alterar"},
        {"TForm_Resultado_Tabela", "BIB_Carrega"},
        {"TForm_Visualizar_Conferencia", "BIB_Fechar"},
        {"TForm_Garantia", "BIB_Fechar"},
    };
    // Enter never deletes.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        QVERIFY2(!button->isDefault() || !button->text().contains(QLatin1String("Excluir")),
                 qPrintable(button->objectName()));
    // Forms without an entry in `defaults` are checked only for a default button that deletes.
    if (const auto expected = defaults.find(form); expected != defaults.end()) {
        auto* button = dialog->findChild<QPushButton*>(expected->second);
        // The expected button must exist and be the default.
        QVERIFY(button);
        QVERIFY(button->isDefault());
    }

    // Esc goes to the focused widget, or to the dialog when nothing has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                    Qt::Key_Escape);

    QVERIFY(!dialog->isVisible());
    // Esc must close the dialog as rejected, not accepted.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void TestAccessibility::labelledFieldKeepsItsNameWhenChosen_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    // Each row names a form, a labelled field and the name it must read; the field must keep that
    // name once a value is chosen.
    QTest::newRow("participant") << "TForm_Participantes_Cad"
                                 << "CBX_Participantes"
                                 << "Participante";
    QTest::newRow("shares") << "TForm_Participantes_Cad"
                            << "LED_Quant_Cotas"
                            << "Quantidade Cotas";
    QTest::newRow("pool lottery") << "TForm_Jogos_Cad"
                                  << "CBX_Tipo_Jogo"
                                  << "Tipo Jogo";
    QTest::newRow("generation") << "TForm_Apostas_Cad"
                                << "CBX_Geracao" << QString::fromUtf8("Geração de Matriz:");
    QTest::newRow("contest date") << "TForm_Resultado_DSCad"
                                  << "DTP_Data_Conc" << QStringLiteral("Data Concurso");
    QTest::newRow("slip lottery") << "TForm_Impressao"
                                  << "CBX_Tipo_Aposta" << QStringLiteral("Tipo de Aposta");
}

void TestAccessibility::labelledFieldKeepsItsNameWhenChosen()
{
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(QString, name);
    PoolsDatabase db;
    // The window is opened active because the line-edit case types into the field.
    const std::unique_ptr<QWidget> window = activeWindow(form, db);
    QVERIFY(window);
    auto* widget = window->findChild<QWidget*>(field);
    QVERIFY(widget);
    QAccessibleInterface* node = accessible(widget);
    QCOMPARE(node->text(QAccessible::Name), name);

    QString chosen;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A combo gets its last item, a date 1 September 2010, and other fields "12" typed, which
        // must be a line edit.
        combo->setCurrentIndex(combo->count() - 1);
        chosen = combo->currentText();
    } else if (auto* date = qobject_cast<QDateEdit*>(widget)) {
        date->setDate(QDate(2010, 9, 1));
        chosen = date->text();
    } else {
        QTest::keyClicks(widget, QStringLiteral("12"));
        chosen = qobject_cast<QLineEdit*>(widget)->text();
    }

    // An empty choice would prove nothing, so the choice must show text.
    QVERIFY(!chosen.isEmpty());
    QCOMPARE(node->text(QAccessible::Name), name);
    // The name must stay the label's while the chosen text becomes the value.
    QCOMPARE(node->text(QAccessible::Value), chosen);
}

void TestAccessibility::longRunsKeepTheWindowAlive_data()
{
    addKeysAsRows("run", longRuns());
}

// A timer due during a long run fires before the run ends, and finds the progress readable and
// nothing that could start a second action (a screen reader's press reaches a button even while
// input waits), with the progress itself still shown in its normal colours.
void TestAccessibility::longRunsKeepTheWindowAlive()
{
    QFETCH(QString, run);
    // The run's factory builds the database, the window and the run itself.
    LongRun longRun = longRuns().at(run)();
    // The main window, whose message area shows the progress of some runs.
    TForm_Principal main(longRun.db->folder().path());
    main.show();
    longRun.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(longRun.window.get()));
    bool running = false;
    bool firedDuringRun = false;
    QString progressRole;
    QStringList enabledDuringRun;
    std::optional<double> progressContrast;
    double messageContrast = 0;
    QStringList enabledBefore;
    // The buttons enabled before the run; a window with none would make the check during the run
    // empty.
    for (QAbstractButton* button : longRun.window->findChildren<QAbstractButton*>())
        if (button->isEnabled())
            enabledBefore << button->objectName();
    // A zero timer can fire only when the event loop runs, so it fires inside the run only if the
    // run serves events; fired after the run, it finds `running` false.
    QTimer::singleShot(0, longRun.window.get(), [&] {
        firedDuringRun = running;
        progressRole = qAccessibleRoleString(accessible(longRun.progress)->role());
        // A progress that shows only after a while (the guarantee's) is not drawn yet.
        if (longRun.progress->isVisible())
            progressContrast = drawnContrast(longRun.progress);
        messageContrast = drawnContrast(main.panel1);
        // Only the button that stops the run, "Cancelar" (a "Sair" reads so while a run goes),
        // may stay enabled.
        for (QAbstractButton* button : longRun.window->findChildren<QAbstractButton*>())
            if (button->isEnabled() &&
                QString(button->text()).remove(QLatin1Char('&')) != QLatin1String("Cancelar"))
                enabledDuringRun << button->objectName() + QLatin1Char(' ') + button->text();
    });

    // The longest time the event loop went unserved during the run.
    QElapsedTimer sinceServed;
    qint64 longestSilenceMs = 0;
    QTimer served;
    // An interval of 0 fires on each pass of the event loop; each firing during the run records
    // the time since the previous one.
    served.setInterval(0);
    connect(&served, &QTimer::timeout, [&] {
        if (running)
            longestSilenceMs = std::max(longestSilenceMs, sinceServed.restart());
    });
    served.start();

    // `running` is set before the run and cleared after, so only gaps inside the run count.
    running = true;
    sinceServed.start();
    longRun.run();
    // The stretch from the last firing to the end of the run counts too.
    longestSilenceMs = std::max(longestSilenceMs, sinceServed.elapsed());
    running = false;

    QVERIFY(firedDuringRun);
    // Generous for a loaded machine: the windows are served every 50 ms of work.
    QVERIFY2(longestSilenceMs < 2000, qPrintable(QString::number(longestSilenceMs)));
    QVERIFY(!progressRole.isEmpty());
    QVERIFY2(!enabledBefore.isEmpty(), "a window with nothing to press tells nothing");
    // The list must be empty: no enabled button during the run except one reading "Cancelar".
    QCOMPARE(enabledDuringRun, QStringList());
    // At least the contrast of normal text: a greyed text gets about 1.6.
    QVERIFY2(!progressContrast || *progressContrast >= 4.5,
             qPrintable(QString::number(progressContrast.value_or(0))));
    // The main window's message panel must be readable during the run as well.
    QVERIFY2(messageContrast >= 4.5, qPrintable(QString::number(messageContrast)));
    // The run may record at most one message through the database's message service.
    QVERIFY2(longRun.db->messages.messages.size() <= 1,
             qPrintable(longRun.db->messages.texts().join(QLatin1Char('\n'))));
}

void TestAccessibility::numberGridIsOneTabStop_data()
{
    addKeysAsRows("form", numberGrids());
}

// Tab enters the grid on its current cell and leaves it for the next control; the arrows move
// inside and Space marks.
void TestAccessibility::numberGridIsOneTabStop()
{
    QFETCH(QString, form);
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow(form, db);
    QVERIFY(window);
    // The grid's cells as numberGrids gives them; for the generator that call also starts a manual
    // bet.
    const NumberGrid grid = numberGrids().at(form)(window.get());
    const auto inGrid = [&grid](QWidget* widget) {
        return std::find(grid.cells.begin(), grid.cells.end(), widget) != grid.cells.end();
    };
    // Counts cells that take focus by Tab; a grid that is one stop has exactly one.
    const auto tabStops = [&] {
        return std::count_if(grid.cells.begin(), grid.cells.end(), [](QWidget* cell) {
            return (cell->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        });
    };
    QCOMPARE(tabStops(), 1);

    // The focus starts on the first cell; Right must move it to the second cell and Space mark it.
    grid.cells[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QWidget* second = grid.cells[1];
    QCOMPARE(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Space);
    QVERIFY(grid.marked(second));
    // After the move and the mark, the grid is still a single Tab stop.
    QCOMPARE(tabStops(), 1);

    // Tab from the grid's current cell must land outside the grid.
    QTest::keyClick(second, Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    QVERIFY(after);
    QVERIFY2(!inGrid(after), qPrintable(after->objectName()));
    // Backtab must come back to the cell that had the focus, not the grid's first cell.
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), second);
    // Backtab from the cell must leave the grid for the control before it.
    QTest::keyClick(second, Qt::Key_Backtab);
    QVERIFY(!inGrid(QApplication::focusWidget()));
}

void TestAccessibility::enterOpensTheCurrentRecord_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("opened");
    // Each row names a list window, the widget Enter is pressed on and the object name of the
    // dialog it must open.
    QTest::newRow("players") << "TForm_Jogadores"
                             << "DBG_Jogadores"
                             << "TForm_Jogadores_Cad";
    QTest::newRow("bets") << "TForm_Apostas"
                          << "DBG_Apostas"
                          << "TForm_Apostas_Altera";
    QTest::newRow("pools") << "TForm_Jogos"
                           << "LED_Descricao"
                           << "TForm_Apostas";
}

// Enter on a list window opens what it shows for a change or a closer look, and deletes nothing.
void TestAccessibility::enterOpensTheCurrentRecord()
{
    QFETCH(QString, form);
    QFETCH(QString, focus);
    QFETCH(QString, opened);
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow(form, db);
    QVERIFY(window);
    auto* focused = window->findChild<QWidget*>(focus);
    QVERIFY(focused);
    focused->setFocus();
    // The bet count before Enter, so a deletion would show as a lower count.
    const int bets = db.count("SELECT COUNT(*) FROM TAB_240");
    QString shown;
    // The first modal dialog has its object name recorded and is rejected, so nothing it would
    // save is saved.
    whenModal<QDialog>([&shown](QDialog* dialog) {
        shown = dialog->objectName();
        dialog->reject();
    });

    // Return is pressed on the focused widget named in the row.
    QTest::keyClick(focused, Qt::Key_Return);

    QCOMPARE(shown, opened);
    QVERIFY(window->isVisible());
    // The list window must stay open and the bet count unchanged.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), bets);
}

void TestAccessibility::deletingKeyAsksWithNoAsDefault_data()
{
    QTest::addColumn<QString>("form");
    // The control the key goes to; none: where the window opens.
    QTest::addColumn<QString>("on");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("rows");
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    // Lists take Ctrl+Delete where the window opens; the bets and participants windows take Space
    // on their Excluir button.
    QTest::newRow("players") << "TForm_Jogadores"
                             << "" << Qt::Key_Delete << ctrl << "Excluir Jogador"
                             << "SELECT COUNT(*) FROM TAB_210";
    QTest::newRow("pools") << "TForm_Jogos"
                           << "" << Qt::Key_Delete << ctrl << "Excluir Jogo"
                           << "SELECT COUNT(*) FROM TAB_220";
    QTest::newRow("bets") << "TForm_Apostas"
                          << "BIB_Excluir" << Qt::Key_Space << Qt::KeyboardModifiers()
                          << "Excluir Aposta"
                          << "SELECT COUNT(*) FROM TAB_240";
    QTest::newRow("participants") << "TForm_Participantes"
                                  << "BIB_Excluir" << Qt::Key_Space << Qt::KeyboardModifiers()
                                  << "Excluir Participante"
                                  << "SELECT COUNT(*) FROM TAB_230";
}

// The deleting key of a window asks as its button does; the question's default is "Não", so
// Enter keeps the record.
void TestAccessibility::deletingKeyAsksWithNoAsDefault()
{
    QFETCH(QString, form);
    QFETCH(QString, on);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, question);
    QFETCH(QString, rows);
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow(form, db);
    QVERIFY(window);
    const int before = db.count(rows);
    // The widget service puts up real message boxes; install returns the service it replaces.
    WidgetMessageService screen;
    MessageService* recording = MessageService::install(&screen);
    QString asked;
    QMessageBox::StandardButton enterPresses = QMessageBox::NoButton;
    // The question's title and default button are recorded, and Return is pressed on it as a user
    // would.
    whenModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->windowTitle();
        enterPresses = box->standardButton(box->defaultButton());
        QTest::keyClick(box, Qt::Key_Return);
    });

    // With a control named, the key goes to it; otherwise to whatever has the focus, or the
    // window.
    if (!on.isEmpty()) {
        auto* control = window->findChild<QWidget*>(on);
        QVERIFY(control);
        control->setFocus();
    }
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window.get(), key, modifiers);
    // The earlier service is restored before any comparison, so a failing check cannot leave the
    // widget service installed.
    MessageService::install(recording);

    QCOMPARE(asked, question);
    // The question's default button must be No, so the Return pressed above keeps the record.
    QCOMPARE(enterPresses, QMessageBox::No);
    // The row count must be unchanged after the question.
    QCOMPARE(db.count(rows), before);
}

void TestAccessibility::tabLeavesEveryField_data()
{
    QTest::addColumn<QString>("form");
    // Rows are every window but TForm_Acesso, plus the chart windows, under one column.
    for (const auto& entry : windows())
        // The access window keeps the focus on the user's key until a registered one is typed
        // (Esc and "Cancelar" leave it).
        if (entry.first != QLatin1String("TForm_Acesso"))
            QTest::newRow(qPrintable(entry.first)) << entry.first;
    for (const auto& entry : chartWindows())
        QTest::newRow(qPrintable(entry.first)) << entry.first;
}

// Tab walks the whole window: from every field it reaches, one press moves on (a date too: its
// day, month and year are no stops of their own). The chart pages and windows are walked as
// they open.
void TestAccessibility::tabLeavesEveryField()
{
    QFETCH(QString, form);
    PoolsDatabase db;
    // Chart rows are walked inside the code that opens them, as they show.
    if (const auto chart = chartWindows().find(form); chart != chartWindows().end()) {
        // Starts as a fault, so a chart that never showed, or showed with no field focused, fails.
        QStringList trapped{QStringLiteral("no field has the focus")};
        chart->second(db, [&trapped](QWidget* window) {
            // The walk replaces the fault only when a field of the chart has the focus.
            if (window->focusWidget())
                trapped = tabTraps(window);
        });
        QVERIFY2(trapped.isEmpty(), qPrintable(trapped.join(QLatin1Char('\n'))));
        return;
    }
    // Other windows are opened active and walked from the field they open on.
    const std::unique_ptr<QWidget> window = activeWindow(form, db);
    QVERIFY(window);
    const QStringList trapped = tabTraps(window.get());
    QVERIFY2(trapped.isEmpty(), qPrintable(trapped.join(QLatin1Char('\n'))));
}

void TestAccessibility::dateTakesTypedDigits_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    // What the field shows after Tab; "as before" when the keys changed nothing.
    QTest::addColumn<QString>("shown");
    // Rows on TForm_Jogadores_Cad start from an empty birth date, rows on TForm_Jogos_Cad from a
    // date already filled.
    const QString empty = QStringLiteral("TForm_Jogadores_Cad");
    const QString filled = QStringLiteral("TForm_Jogos_Cad");
    QTest::newRow("empty, whole date") << empty << "DTP_Nascimento"
                                       << "01011980"
                                       << "01/01/1980";
    // Too few digits, or a day that does not exist such as 31 February, must leave an empty date
    // empty and a filled one as it was.
    QTest::newRow("empty, digits cut short") << empty << "DTP_Nascimento"
                                             << "0101"
                                             << "";
    QTest::newRow("empty, no such day") << empty << "DTP_Nascimento"
                                        << "31021980"
                                        << "";
    QTest::newRow("empty, arrow keys") << empty << "DTP_Nascimento"
                                       << ""
                                       << "";
    QTest::newRow("filled, whole date") << filled << "DTP_Data_Jogo"
                                        << "17122026"
                                        << "17/12/2026";
    QTest::newRow("filled, typed with bars") << filled << "DTP_Data_Jogo"
                                             << "01/02/2027"
                                             << "01/02/2027";
    QTest::newRow("filled, digits cut short") << filled << "DTP_Data_Jogo"
                                              << "1712"
                                              << "as before";
    QTest::newRow("filled, no such day") << filled << "DTP_Data_Jogo"
                                         << "31022026"
                                         << "as before";
}

// A date shows only what is typed into it, a whole date replaces the one it showed, and one
// Tab leaves it whatever was typed.
void TestAccessibility::dateTakesTypedDigits()
{
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow(form, db);
    QVERIFY(window);
    auto* date = window->findChild<QDateEdit*>(field);
    date->setFocus();
    // The focus arrives through events, so the check waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), date);
    // The text before typing, for rows whose keys must change nothing.
    const QString before = date->text().trimmed();

    // On the empty birth date Up is pressed first in every row; the row without keys checks that
    // the arrow alone leaves it empty.
    if (form == QLatin1String("TForm_Jogadores_Cad"))
        QTest::keyClick(date, Qt::Key_Up);
    QTest::keyClicks(date, keys);
    QTest::keyClick(date, Qt::Key_Tab);

    // One Tab must leave the date whatever was typed.
    QVERIFY(QApplication::focusWidget() != date);
    QCOMPARE(date->text().trimmed(), shown == QLatin1String("as before") ? before : shown);
}

// The Linux bridge reads a combo box's chosen item as the selected item of its list.
void TestAccessibility::comboChoiceReadsAsItsListSelection()
{
    QFETCH(QString, form);
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = windows().at(form)(db);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList faults;
    // Combo boxes with no items are skipped.
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (combo->count() == 0)
            continue;
        // The combo's first child must be its list, with a table interface.
        QAccessibleInterface* list = accessible(combo)->child(0);
        QVERIFY(list && list->tableInterface());
        // The last item and then the first are chosen, so the selection must follow each change.
        for (int item : {combo->count() - 1, 0}) {
            combo->setCurrentIndex(item);
            const QList<QAccessibleInterface*> selected = list->tableInterface()->selectedCells();
            // The reading is the name of the single selected cell when it reports itself selected,
            // otherwise the count, as "<0 selected>".
            const QString read = selected.size() == 1 && selected.first()->state().selected
                                     ? selected.first()->text(QAccessible::Name)
                                     : QStringLiteral("<%1 selected>").arg(selected.size());
            if (read != combo->currentText())
                faults << QStringLiteral("%1: \"%2\" reads \"%3\"")
                              .arg(combo->objectName(), combo->currentText(), read);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibility::tabFollowsTheLayout_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("opensOn");
    // Each row names a window, the named widgets in the Tab order they must take, and the group
    // the focus must start in, empty when not checked.
    QTest::newRow("matrix") << "TForm_Resultado_Matriz" << QStringList{"BIB_Primeiro", "BIB_Fechar"}
                            << "";
    QTest::newRow("statistics") << "TForm_Estatisticas"
                                << QStringList{"CKB_Recria", "BIB_Grafico", "BIB_Processa",
                                               "BIB_Cancela"}
                                << "";
    QTest::newRow("page import") << "TForm_Resultado_Importa"
                                 << QStringList{"LED_Arq_Zip", "SPB_Arq_Zip", "BIB_Descompactar",
                                                "LED_Arq_Res", "SPB_Arq_Res", "BIB_Importar"}
                                 << "";
    QTest::newRow("checking") << "TForm_Conferencia"
                              << QStringList{"LED_Conc_Inicial", "LED_Conc_Final", "BIB_Browse",
                                             "BIB_Cancelar", "BIB_Conferir"}
                              << "";
    QTest::newRow("results statistics")
        << "TForm_Resultado_Estat"
        << QStringList{"CKB_Intervalo", "LED_Inicio",    "LED_Final",   "RDG_Loteria",
                       "RDG_DuplaSena", "BIB_Consultar", "BIB_Cancelar"}
        << "";
    QTest::newRow("Mega-Sena entry")
        << "TForm_Resultado_MSCad"
        << QStringList{"PAN_Sorteio1", "LED_Concurso", "DTP_Data_Conc", "LED_Ganhador16"}
        << "PAN_Sorteio1";
    QTest::newRow("Dupla Sena entry")
        << "TForm_Resultado_DSCad"
        << QStringList{"PAN_Sorteio1", "PAN_Sorteio2", "LED_Concurso", "DTP_Data_Conc"}
        << "PAN_Sorteio1";
}

// The focus chain goes top to bottom, left to right, as the window is laid out, and the window
// opens on its first control to fill in.
void TestAccessibility::tabFollowsTheLayout()
{
    QFETCH(QString, form);
    QFETCH(QStringList, order);
    QFETCH(QString, opensOn);
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow(form, db);
    QVERIFY(window);
    // The names reached along the focus chain, each once, in order.
    QStringList chain;
    // Each control that takes the focus, as the named widget it is or lies in.
    for (QWidget* next = window->nextInFocusChain(); next != window.get();
         next = next->nextInFocusChain()) {
        // Widgets that never take focus are skipped.
        if (next->focusPolicy() == Qt::NoFocus)
            continue;
        QWidget* named = next;
        // The widget is credited to itself or to its nearest parent named in `order`, so a radio
        // inside RDG_Loteria counts as RDG_Loteria; widgets outside all named ones are ignored.
        while (named && !order.contains(named->objectName()))
            named = named->parentWidget();
        // Only a name's first arrival counts, so several controls in one group make one entry.
        if (named && !chain.contains(named->objectName()))
            chain << named->objectName();
    }
    // The named controls must arrive exactly in the listed order.
    QCOMPARE(chain, order);
    if (opensOn.isEmpty())
        return;
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    // The focused widget's parent must be the named group, such as PAN_Sorteio1 for a cell of the
    // first draw.
    QCOMPARE(focused->parentWidget()->objectName(), opensOn);
}

void TestAccessibility::focusedCellDrawsAFrame_data()
{
    QTest::addColumn<QString>("form");
    // The cells the windows draw themselves.
    QTest::newRow("result entry") << "TForm_Resultado_DSCad";
    QTest::newRow("bet generator") << "TForm_Apostas_Cad";
}

// The focused cell of a number grid, marked or not, is framed black two pixels wide.
void TestAccessibility::focusedCellDrawsAFrame()
{
    QFETCH(QString, form);
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow(form, db);
    QVERIFY(window);
    const NumberGrid grid = numberGrids().at(form)(window.get());
    // The first cell of the grid is focused and checked unmarked, then marked.
    QWidget* cell = grid.cells.front();
    cell->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), cell);
    for (bool marked : {false, true}) {
        // Space toggles the cell only when it is not yet in the wanted state.
        if (grid.marked(cell) != marked)
            QTest::keyClick(cell, Qt::Key_Space);
        QCOMPARE(grid.marked(cell), marked);
        const QImage drawn = cell->grab().toImage();
        QStringList unframed;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                // A pixel's inset is its distance to the nearest edge; every pixel with an inset
                // under 2 must be pure black. In a 30-pixel cell, x of 0 or 1 must be black and x
                // of 2 is free.
                const int inset = std::min({x, y, drawn.width() - 1 - x, drawn.height() - 1 - y});
                if (inset < 2 && drawn.pixelColor(x, y) != QColor(Qt::black))
                    unframed << QStringLiteral("%1,%2").arg(x).arg(y);
            }
        // The pixels off the frame are listed as x,y pairs.
        QVERIFY2(unframed.isEmpty(), qPrintable(unframed.join(QLatin1Char(' '))));
    }
}

void TestAccessibility::numberGridsAreNamedGroupsOfCheckBoxes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("groups");
    // Each row lists the names the number grids' groups may carry.
    QTest::newRow("Dupla Sena entry")
        << "TForm_Resultado_DSCad"
        << QStringList{QString::fromUtf8("1º sorteio"), QString::fromUtf8("2º sorteio")};
    QTest::newRow("Mega-Sena entry") << "TForm_Resultado_MSCad" << QStringList{"Sorteio"};
    QTest::newRow("bet generator") << "TForm_Apostas_Cad" << QStringList{"Cartela de Apostas"};
}

// Every number grid reads the same way: a group named for what it holds, of check boxes named
// by their numbers (once in the group), checked when marked, toggled as a click toggles them.
void TestAccessibility::numberGridsAreNamedGroupsOfCheckBoxes()
{
    QFETCH(QString, form);
    QFETCH(QStringList, groups);
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow(form, db);
    QVERIFY(window);
    // The generator's grid opens for a manual bet.
    if (numberGrids().count(form))
        numberGrids().at(form)(window.get());
    std::map<QWidget*, QStringList> cellNames;
    QStringList faults;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Cells are found as widgets implementing MarkableCell; disabled ones are skipped.
        auto* cell = dynamic_cast<Accessibility::MarkableCell*>(widget);
        if (!cell || !widget->isEnabled())
            continue;
        QAccessibleInterface* node = accessible(widget);
        // The number a cell shows is read from its "text" property.
        const QString number = widget->property("text").toString();
        QAccessibleInterface* group = node->parent();
        // Every cell must read as a checkable check box.
        if (node->role() != QAccessible::CheckBox || !node->state().checkable)
            faults << number + QStringLiteral(": not a check box");
        // A cell's parent interface must be a grouping whose name is one of the row's group names.
        if (!group || group->role() != QAccessible::Grouping ||
            !groups.contains(group->text(QAccessible::Name)))
            faults << number + QStringLiteral(": in the group \"%1\"")
                                   .arg(group ? group->text(QAccessible::Name) : QString());
        if (!node->text(QAccessible::Name).contains(number))
            faults << number + QStringLiteral(": named ") + node->text(QAccessible::Name);
        // Names are kept per parent widget, so the same number may appear in two grids but not
        // twice in one.
        QStringList& names = cellNames[widget->parentWidget()];
        if (names.contains(node->text(QAccessible::Name)))
            faults << number + QStringLiteral(": a name twice in its group");
        names << node->text(QAccessible::Name);
        // Only the first cell of each grid is toggled, on and then off.
        if (names.size() > 1)
            continue;
        // The first cell of each grid, toggled on and off.
        for (const bool marked : {true, false}) {
            node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            // After each toggle the cell's own mark and the checked state a reader gets must both
            // agree with the expected one.
            if (cell->marked() != marked || node->state().checked != marked)
                faults << number + QStringLiteral(": toggled, marked %1").arg(cell->marked());
        }
    }
    // There must be one parent widget of cells per group named in the row.
    QCOMPARE(int(cellNames.size()), groups.size());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The page is a picture: a reader gets its lines. The tool bar's buttons are reached by Tab.
void TestAccessibility::previewReadsItsPageAndItsButtonsTakeTheFocus()
{
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow("TForm_Preview", db);
    QVERIFY(window);
    auto* preview = static_cast<TForm_Preview*>(window.get());
    // The page is a label, RavPreview1; its description must contain every trimmed line of the
    // document's first page.
    const QString read =
        accessible(window->findChild<QLabel*>("RavPreview1"))->text(QAccessible::Description);
    const QStringList lines = preview->document().textPages().value(0);
    // A first page without text would let the loop pass on nothing.
    QVERIFY(!lines.isEmpty());
    for (const QString& line : lines)
        QVERIFY2(read.contains(line.trimmed()), qPrintable(line));

    QSet<QWidget*> reached;
    // Forty Tab presses from where the window opens, recording each widget that had the focus.
    for (int press = 0; press < 40; ++press) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList unreached;
    // Every visible tool button must have been reached, reported by its tool tip.
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->isVisible() && !reached.contains(button))
            unreached << button->toolTip();
    QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join(QLatin1Char('\n'))));
}

// The options' tab bar keeps its name whichever page is open; its tabs are its children and a
// reader's press opens one.
void TestAccessibility::tabBarKeepsItsName()
{
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow("TForm_Configura_Opcoes", db);
    QVERIFY(window);
    auto* bar = window->findChild<QTabBar*>();
    QAccessibleInterface* node = accessible(bar);
    // The bar must read as a page tab list with one child per tab.
    QCOMPARE(node->role(), QAccessible::PageTabList);
    QCOMPARE(node->childCount(), bar->count());
    // The tabs are pressed from the last down to the first, each through its accessible press
    // action.
    for (int page = bar->count() - 1; page >= 0; --page) {
        QAccessibleInterface* tab = node->child(page);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        // Each tab reads its tab text without ampersands, has the bar as parent and is found at
        // its own index.
        QCOMPARE(tab->text(QAccessible::Name), bar->tabText(page).remove(QLatin1Char('&')));
        QCOMPARE(tab->parent(), node);
        QCOMPARE(node->indexOfChild(tab), page);
        tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(bar->currentIndex(), page);
        QVERIFY(tab->state().selected);
        // After each press the bar keeps its fixed name, whichever page is open.
        QCOMPARE(node->text(QAccessible::Name), QString::fromUtf8("Páginas da configuração"));
    }
}

void TestAccessibility::dateReadsAsShown_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("opensEmpty");
    QTest::newRow("birth date, none") << "TForm_Jogadores_Cad"
                                      << "DTP_Nascimento" << true;
    QTest::newRow("contest date") << "TForm_Resultado_DSCad"
                                  << "DTP_Data_Conc" << false;
}

// A date reads as the user reads it (empty when it shows none), and no number stands for it.
void TestAccessibility::dateReadsAsShown()
{
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(bool, opensEmpty);
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow(form, db);
    QVERIFY(window);
    auto* date = window->findChild<QDateEdit*>(field);
    QVERIFY(date);
    QAccessibleInterface* node = accessible(date);
    // The date must have no value interface, so a reader gets no number for it.
    QVERIFY(!node->valueInterface());
    // Reads the whole text through the text interface, "<differs>" when it does not equal the
    // Value text, and "-" when there is no text interface.
    const auto read = [node] {
        QAccessibleTextInterface* text = node->textInterface();
        const QString whole = text ? text->text(0, text->characterCount()) : QStringLiteral("-");
        return whole == node->text(QAccessible::Value) ? whole : QStringLiteral("<differs>");
    };
    // An empty field must read empty; a filled one must read the text it shows.
    QCOMPARE(read(), opensEmpty ? QString() : date->text());
    QVERIFY(!read().trimmed().isEmpty() || opensEmpty);

    date->setDate(QDate(2010, 9, 1));

    // After the date is set, the reading must follow the shown text and include the year.
    QCOMPARE(read(), date->text());
    QVERIFY(read().contains(QLatin1String("2010")));
}

void TestAccessibility::progressReadsItsTextReadOnly_data()
{
    QTest::addColumn<bool>("pie");
    QTest::newRow("bar") << false;
    QTest::newRow("pie") << true;
}

// A progress reads as the text it shows, and a reader finds nothing to change in it.
void TestAccessibility::progressReadsItsTextReadOnly()
{
    QFETCH(bool, pie);
    QProgressBar bar;
    PieGauge gauge;
    // Both progress widgets are built, and the row chooses which is shown and read.
    QWidget* progress = pie ? static_cast<QWidget*>(&gauge) : &bar;
    // Both run from 0 to 200, so 50 is 25%.
    bar.setRange(0, 200);
    gauge.setMaxValue(200);
    progress->show();
    QVERIFY(QTest::qWaitForWindowExposed(progress));
    QAccessibleInterface* node = accessible(progress);
    QCOMPARE(node->role(), QAccessible::ProgressBar);
    // The bridge must offer no actions at all on a progress.
    QCOMPARE(QAccessibleBridgeUtils::effectiveActionNames(node), QStringList());
    if (pie)
        gauge.setProgress(50);
    else
        bar.setValue(50);

    // Value and description both read the shown percentage, 50 of 200 giving "25%".
    QCOMPARE(node->text(QAccessible::Value), QStringLiteral("25%"));
    QCOMPARE(node->text(QAccessible::Description), QStringLiteral("25%"));
}

void TestAccessibility::aboutPictureIsNamed()
{
    PoolsDatabase db;
    TForm_Sobre about(db.folder().path());
    // The about window's product picture must carry a non-empty accessible name.
    QVERIFY(!accessible(about.IMG_Produto)->text(QAccessible::Name).isEmpty());
}

void TestAccessibility::textContrast_data()
{
    addKeysAsRows("text", textsOnColour());
}

// Text drawn on a colour reads at the contrast of normal text, 4.5:1.
void TestAccessibility::textContrast()
{
    QFETCH(QString, text);
    PoolsDatabase db;
    std::unique_ptr<QWidget> window;
    // The case fills `window`, which keeps the window alive while its drawing is grabbed.
    const TextOnColour shown = textsOnColour().at(text)(db, window);
    QVERIFY(shown.widget);
    const double contrast = contrastOnFace(shown.widget, shown.area);
    // 4.5 is the contrast this file asks of normal text.
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
}

// A disabled check box draws its text in the disabled colour, whatever colour it has enabled.
void TestAccessibility::disabledCheckBoxLooksDisabled()
{
    PoolsDatabase db;
    const std::unique_ptr<QWidget> window = activeWindow("TForm_Estatisticas", db);
    QVERIFY(window);
    QCheckBox* box = static_cast<TForm_Estatisticas*>(window.get())->CKB_Recria;
    // The recreate box is disabled when the statistics window opens; the text-contrast case
    // enables it with a click.
    QVERIFY(!box->isEnabled());
    const QColor disabled =
        QApplication::palette(box).color(QPalette::Disabled, QPalette::WindowText);
    // The darkest pixel of the box's text area stands for the colour its text is drawn in.
    const QColor drawn = darkestDrawn(box, checkBoxText(box));
    // The three channel differences summed must be 24 or less: #808080 against #8a8a8a differs by
    // 10 per channel, 30 in all, and fails.
    QVERIFY2(std::abs(drawn.red() - disabled.red()) + std::abs(drawn.green() - disabled.green()) +
                     std::abs(drawn.blue() - disabled.blue()) <=
                 24,
             qPrintable(drawn.name() + QStringLiteral(" for ") + disabled.name()));
}

void TestAccessibility::textsShowWholeAt1024x768_data()
{
    addKeysAsRows("window", looks());
}

// On a 1024x768 screen each state of the window fits, shows every text whole and keeps its
// controls together.
void TestAccessibility::textsShowWholeAt1024x768()
{
    QFETCH(QString, window);
    PoolsDatabase db;
    // The looks factory builds the window and its states on this row's database.
    Looks shown = looks().at(window)(db);
    shown.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
    QStringList faults;
    // States run in order on the same window, so each starts where the one before left it, as the
    // 300 bets are added after the empty bets window.
    for (const auto& [state, enter] : shown.states) {
        enter();
        // Pending events are processed so layouts and sizes settle before measuring.
        QApplication::processEvents();
        const QSize size = shown.window->frameGeometry().size();
        // The window's frame, title and border included, must fit 1024 by 768.
        if (size.width() > 1024 || size.height() > 768)
            faults << QStringLiteral("%1: %2x%3").arg(state).arg(size.width()).arg(size.height());
        // Cut texts and spread controls of each state are reported with the state's name before
        // them.
        for (const QString& fault :
             cutTexts(shown.window.get()) + spreadControls(shown.window.get()))
            faults << state + QStringLiteral(": ") + fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// QTEST_MAIN builds the application object and runs every private slot of the class as a test.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
