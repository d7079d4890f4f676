// Every window as the desktop's accessibility interface sees it: what a screen reader reads and
// what an automation tool can reach, offscreen on a real embedded database.
#include "pools/Unid_Apostas.h"
#include "pools/Unid_Apostas_Importa.h"
#include "pools/Unid_Jogadores.h"
#include "pools/Unid_Jogadores_Cad.h"
#include "pools/Unid_Jogos.h"
#include "pools/Unid_Jogos_Cad.h"
#include "pools/Unid_Participantes.h"
#include "pools/Unid_Participantes_Cad.h"
#include "pools/current_pool.h"
#include "pools_fixture.h"
#include "printing/Unid_Impressao.h"
#include "printing/Unid_Preview.h"
#include "printing/pool_reports.h"
#include "results/Unid_Atualiza_Resultado.h"
#include "results/Unid_Resultado_DSCad.h"
#include "results/Unid_Resultado_Estat.h"
#include "results/Unid_Resultado_Importa.h"
#include "results/Unid_Resultado_MSCad.h"
#include "results/Unid_Resultado_Matriz.h"
#include "results/results_browser_state.h"
#include "results/results_number_cell.h"
#include "results_fixture.h"
#include "shell/Unid_Acesso.h"
#include "shell/Unid_Ajuda.h"
#include "shell/Unid_Configura_Opcoes.h"
#include "shell/Unid_Principal.h"
#include "shell/Unid_Sobre.h"
#include "shell/message_area.h"
#include "shell/startup.h"
#include "statistics/Unid_Estatisticas.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

using WindowFactory = std::function<std::unique_ptr<QWidget>(PoolsDatabase&)>;

std::unique_ptr<QWidget> poolWithBets(PoolsDatabase& db, std::function<QWidget*(int)> make)
{
    const int pool = db.addPool(26);
    db.addParticipant(pool, db.addPlayer(QStringLiteral("FULANO")), 2, true);
    db.addBet(pool, {1, 2, 3, 4, 5, 6});
    return std::unique_ptr<QWidget>(make(pool));
}

// Every window that can be opened, by its form name.
const std::map<QString, WindowFactory>& windows()
{
    static const std::map<QString, WindowFactory> all = {
        {"TForm_Principal",
         [](PoolsDatabase& db) { return std::make_unique<TForm_Principal>(db.folder().path()); }},
        {"TForm_Acesso",
         [](PoolsDatabase&) {
             LoginSettings settings;
             settings.loginPrompt = QStringLiteral("1");
             return std::make_unique<TForm_Acesso>(settings);
         }},
        {"TForm_Configura_Opcoes",
         [](PoolsDatabase& db) {
             return std::make_unique<TForm_Configura_Opcoes>(
                 db.folder().filePath(QStringLiteral("ZEPHANO.CFG")));
         }},
        {"TForm_Ajuda",
         [](PoolsDatabase& db) { return std::make_unique<TForm_Ajuda>(db.folder().path()); }},
        {"TForm_Sobre",
         [](PoolsDatabase& db) { return std::make_unique<TForm_Sobre>(db.folder().path()); }},
        {"TForm_Resultado_Matriz",
         [](PoolsDatabase&) { return std::make_unique<TForm_Resultado_Matriz>(); }},
        {"TForm_Resultado_DSCad",
         [](PoolsDatabase&) {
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
             return std::make_unique<TForm_Atualiza_Resultado>(db.folder().path(), 0);
         }},
        {"TForm_Estatisticas",
         [](PoolsDatabase&) { return std::make_unique<TForm_Estatisticas>(); }},
        {"TForm_Jogadores",
         [](PoolsDatabase& db) {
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
             return poolWithBets(db, [&db](int pool) {
                 db.dados().SDS_Particip->setParam("P_NR_JOGO", pool);
                 db.dados().SDS_Particip->open();
                 return new TForm_Participantes(pool);
             });
         }},
        {"TForm_Participantes_Cad",
         [](PoolsDatabase& db) {
             return poolWithBets(db, [](int pool) { return new TForm_Participantes_Cad(pool); });
         }},
        {"TForm_Apostas",
         [](PoolsDatabase& db) {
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
                 return new TForm_Preview(*PoolReports::bets(db.dados(), pool));
             });
         }},
    };
    return all;
}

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
    QStringList faults;
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(grid)->tableInterface();
    const QAbstractItemModel* model = grid->model();
    QList<int> shown;
    for (int column = 0; column < model->columnCount(); ++column)
        if (!grid->isColumnHidden(column))
            shown << column;
    if (table->columnCount() != shown.size())
        return {QStringLiteral("%1: %2 columns exposed, %3 shown")
                    .arg(grid->objectName())
                    .arg(table->columnCount())
                    .arg(shown.size())};
    for (int column = 0; column < table->columnCount(); ++column) {
        for (int row = 0; row < qMin(table->rowCount(), 5); ++row) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            // What the grid paints: nothing for a null value.
            const QVariant value = model->index(row, shown[column]).data();
            const QString text = value.isNull() ? QString() : value.toString();
            if (!cell || cell->text(QAccessible::Name) != text)
                faults << QStringLiteral("%1: cell %2,%3 reads \"%4\", shows \"%5\"")
                              .arg(grid->objectName())
                              .arg(row)
                              .arg(column)
                              .arg(cell ? cell->text(QAccessible::Name) : QString(), text);
            if (row > 0 || !cell)
                continue;
            const QList<QAccessibleInterface*> titles =
                cell->tableCellInterface()->columnHeaderCells();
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
    if (!node || !node->isValid() || depth > 40)
        return;
    const QAccessible::State state = node->state();
    if (state.invisible)
        return;
    if (state.focusable && !state.disabled) {
        if (node->role() == QAccessible::NoRole)
            faults << QStringLiteral("no role: ") + describe(node);
        if (node->text(QAccessible::Name).trimmed().isEmpty())
            faults << QStringLiteral("no name: ") + describe(node);
    }
    if (auto* grid = qobject_cast<QTableView*>(node->object())) {
        grids << grid;
        return;
    }
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), faults, grids, depth + 1);
}

QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The label of a window that shows data, after a change, with the name it must read.
struct ShownData
{
    QLabel* label;
    QString expected;
};
// The first number panel of the results statistics, after counting three contests, painted as
// an extreme.
ShownData statisticsExtreme(ResultsDatabase& db, std::unique_ptr<QWidget>& window,
                            const QColor& colour, const QString& meaning)
{
    db.addContests(26, {1, 2, 3});
    auto* statistics = new TForm_Resultado_Estat;
    window.reset(statistics);
    statistics->show();
    statistics->BIB_ConsultarClick();
    for (QLabel* cell : statistics->PAN_Dez)
        if (cell->palette().color(QPalette::Window) == colour)
            return ShownData{cell, cell->objectName().right(2) + QStringLiteral(": ") +
                                       cell->text() + meaning};
    return ShownData{nullptr, QString()};
}

// The results matrix moved from contest 4 to contest 5.
TForm_Resultado_Matriz* matrixOnSecondContest(ResultsDatabase& db, std::unique_ptr<QWidget>& window)
{
    db.addContests(26, {4, 5});
    auto* matrix = new TForm_Resultado_Matriz;
    window.reset(matrix);
    matrix->show();
    matrix->ACT_Seguinte->trigger();
    return matrix;
}

using DataChange = std::function<ShownData(ResultsDatabase&, std::unique_ptr<QWidget>&)>;

const std::map<QString, DataChange>& dataChanges()
{
    static const std::map<QString, DataChange> all = {
        {"main window message area",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             window = std::make_unique<TForm_Principal>(db.folder().path());
             window->show();
             MessageArea::set(QStringLiteral("Concurso 000123"));
             for (QLabel* panel : window->findChild<QStatusBar*>()->findChildren<QLabel*>())
                 if (panel->text() == MessageArea::text())
                     return ShownData{panel, MessageArea::text()};
             return ShownData{nullptr, QString()};
         }},
        {"results matrix date",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             auto* matrix = matrixOnSecondContest(db, window);
             return ShownData{matrix->PAN_Data_Conc, matrix->PAN_Data_Conc->text()};
         }},
        {"results matrix drawn number",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             auto* matrix = matrixOnSecondContest(db, window);
             const int drawn = ResultsDatabase::numbersOf(5, 1)[0];
             return ShownData{matrix->PAN_Dez[drawn - 1],
                              numberCaption(drawn) + QStringLiteral(" sorteado")};
         }},
        {"results statistics maximum",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             return statisticsExtreme(db, window, TForm_Resultado_Estat::maximumColour(),
                                      QString::fromUtf8(", máximo"));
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
    static const std::map<QString, ToggleCase> all = {
        {"results matrix lottery",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             auto* matrix = matrixOnSecondContest(db, window);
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
             return ToggledControl{matrix->RDB_Sorteio2,
                                   [matrix] { return !matrix->LED_Sorteio->isEnabled(); }};
         }},
        {"results statistics interval",
         [](ResultsDatabase&, std::unique_ptr<QWidget>& window) {
             auto* statistics = new TForm_Resultado_Estat;
             window.reset(statistics);
             statistics->show();
             return ToggledControl{statistics->CKB_Intervalo,
                                   [statistics] { return statistics->LED_Inicio->isEnabled(); }};
         }},
        {"options show password",
         [](ResultsDatabase& db, std::unique_ptr<QWidget>& window) {
             auto* options =
                 new TForm_Configura_Opcoes(db.folder().filePath(QStringLiteral("ZEPHANO.CFG")));
             window.reset(options);
             options->show();
             return ToggledControl{options->CKB_MostrarSenha, [options] {
                                       return options->LED_SenhaUsuario->echoMode() ==
                                              QLineEdit::Normal;
                                   }};
         }},
    };
    return all;
}

template <typename Map> void addKeysAsRows(const char* column, const Map& map)
{
    QTest::addColumn<QString>(column);
    for (const auto& entry : map)
        QTest::newRow(qPrintable(entry.first)) << entry.first;
}

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init() { QAccessible::setActive(true); }
    void everyControlHasARoleAndAName_data();
    void everyControlHasARoleAndAName();
    void shownDataIsRead_data();
    void shownDataIsRead();
    void numberGridByKeyboardAndAccessibility();
    void dialogsHaveADefaultAndCloseWithEscape_data() { everyControlHasARoleAndAName_data(); }
    void dialogsHaveADefaultAndCloseWithEscape();
    void accessibilityToggleRunsTheClickRules_data();
    void accessibilityToggleRunsTheClickRules();
};

void TestAccessibility::everyControlHasARoleAndAName_data()
{
    addKeysAsRows("form", windows());
}

void TestAccessibility::everyControlHasARoleAndAName()
{
    QFETCH(QString, form);
    PoolsDatabase db;
    std::unique_ptr<QWidget> window = windows().at(form)(db);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QStringList faults;
    QList<QTableView*> grids;
    walk(QAccessible::queryAccessibleInterface(window.get()), faults, grids);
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

    const ShownData shown = dataChanges().at(change)(db, window);

    QVERIFY(shown.label);
    QCOMPARE(accessible(shown.label)->text(QAccessible::Name), shown.expected);
}

void TestAccessibility::numberGridByKeyboardAndAccessibility()
{
    ResultsDatabase db;
    TForm_Resultado_DSCad window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.cell(0, 11)->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left); // stays on its line
    QCOMPARE(QApplication::focusWidget(), window.cell(0, 11));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), window.cell(0, 22));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(window.marks(0).isMarked(12));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!window.marks(0).isMarked(12));

    QAccessibleInterface* cell = accessible(window.cell(1, 7));
    QCOMPARE(cell->role(), QAccessible::CheckBox);
    QVERIFY(!cell->state().checked);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(window.marks(1).isMarked(7));
    QVERIFY(cell->state().checked);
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
    QVERIFY(!toggled.ruleRan());

    QAccessibleActionInterface* actions = accessible(toggled.control)->actionInterface();
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());

    QVERIFY(toggled.ruleRan());
}

void TestAccessibility::dialogsHaveADefaultAndCloseWithEscape()
{
    QFETCH(QString, form);
    PoolsDatabase db;
    std::unique_ptr<QWidget> window = windows().at(form)(db);
    auto* dialog = qobject_cast<QDialog*>(window.get());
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
        {"TForm_Resultado_DSCad", "BIB_Salvar"},
        {"TForm_Resultado_MSCad", "BIB_Salvar"},
        {"TForm_Resultado_Estat", "BIB_Consultar"},
        {"TForm_Atualiza_Resultado", "BIB_Processar"},
        {"TForm_Jogadores_Cad", "BIB_Salvar"},
        {"TForm_Jogos_Cad", "BIB_Salvar"},
        {"TForm_Participantes_Cad", "BIB_Salvar"},
        {"TForm_Apostas_Importa", "BIB_Processar"},
        {"TForm_Impressao", "BIB_Processa"},
    };
    if (const auto expected = defaults.find(form); expected != defaults.end()) {
        auto* button = dialog->findChild<QPushButton*>(expected->second);
        QVERIFY(button);
        QVERIFY(button->isDefault());
    }

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                    Qt::Key_Escape);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
