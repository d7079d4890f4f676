// The results matrix, manual entry and results statistics windows, driven through their
// controls on a real embedded database.
#include "data/lottery.h"
#include "gui/window_openers.h"
#include "results/Unid_Resultado_DSCad.h"
#include "results/Unid_Resultado_Estat.h"
#include "results/Unid_Resultado_MSCad.h"
#include "results/Unid_Resultado_Matriz.h"
#include "results/number_cell.h"
#include "results/results_browser.h"
#include "results/results_charts.h"
#include "results_fixture.h"
#include "statistics/Unid_Estatisticas.h"
#include "statistics/chart_drawing.h"
#include "statistics/frequency_tables.h"
#include "statistics/frequency_update.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFontInfo>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Collects the numbers whose cells in PAN_Dez are painted exactly Qt::red, in the order PAN_Dez
// holds them. QCOMPARE against listOf therefore checks order as well as content, and a cell in any
// other shade of red is not counted.
QList<int> redCells(const TForm_Resultado_Matriz& window)
{
    QList<int> red;
    for (NumberCell* cell : window.PAN_Dez)
        if (cell->background() == QColor(Qt::red))
            red << cell->number();
    return red;
}

// Copies a draw's six numbers into a QList in the same order, so it compares directly with
// redCells.
QList<int> listOf(const std::array<int, 6>& numbers)
{
    return QList<int>(numbers.begin(), numbers.end());
}

// The filled rectangles an SVG draws in the bar colours of a chart: its bars and the squares of
// its legend.
int svgBars(const QString& svg, const QStringList& colours)
{
    // Splitting on "<g " leaves each piece starting with one group's attributes, and head is that
    // opening tag up to its first '>'. When head names one of the colours as fill, the "<rect"
    // elements before the group's first "</g>" are counted. For example, a piece
    // `fill="#800000"><rect/><rect/></g>` adds 2, while rects in groups with other fills add
    // nothing.
    int bars = 0;
    for (const QString& group : svg.split(QStringLiteral("<g "))) {
        const QString head = group.left(group.indexOf(QLatin1Char('>')));
        for (const QString& colour : colours)
            if (head.contains(QStringLiteral("fill=\"%1\"").arg(colour)))
                bars += int(group.left(group.indexOf(QStringLiteral("</g>")))
                                .count(QStringLiteral("<rect")));
    }
    return bars;
}

// The relative luminance of a colour and the contrast between two.
double contrast(const QColor& one, const QColor& other)
{
    // Relative luminance in the usual sRGB form: each channel in 0..1 is linearised around the
    // 0.03928 knee, then weighted 0.2126, 0.7152 and 0.0722 for red, green and blue.
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double a = luminance(one);
    const double b = luminance(other);
    // The lighter luminance goes over the darker, each plus 0.05, so argument order does not
    // matter. The ratio runs from 1 for equal colours to 21 for white against black (1.05 / 0.05);
    // the tests below ask for at least 3.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The visible texts a chart view draws, with where they stand in the scene.
struct DrawnText
{
    // The string as the item shows it; rich text items give their plain text.
    QString text;
    QFont font;
    // The item's bounding rectangle in scene coordinates, comparable with the plot and bar areas.
    QRectF area;
    // True when the item's scene transform rotates (or shears) it, whether that comes from the
    // item itself or from a parent item.
    bool turned;
};

// Walks every item of the view's scene, skipping hidden ones, and keeps only the two Qt text item
// kinds. Bars, axis lines and other shapes are left out.
QList<DrawnText> drawnTexts(const QChartView* view)
{
    QList<DrawnText> texts;
    for (const QGraphicsItem* item : view->scene()->items()) {
        if (!item->isVisible())
            continue;
        const bool turned = item->sceneTransform().isRotating();
        if (const auto* simple = dynamic_cast<const QGraphicsSimpleTextItem*>(item))
            texts.append({simple->text(), simple->font(), item->sceneBoundingRect(), turned});
        else if (const auto* rich = dynamic_cast<const QGraphicsTextItem*>(item))
            texts.append({rich->toPlainText(), rich->font(), item->sceneBoundingRect(), turned});
    }
    return texts;
}

// What keeps a bar's name from being read on the screen: no name or more than one, turned on
// its side, smaller than the application's font, cut by the view, over another name, away
// from its bar.
QStringList unreadNames(const BarChartView* view)
{
    const BarChart& bars = view->bars();
    const QList<DrawnText> texts = drawnTexts(view);
    // shown is the part of the scene the viewport displays. plot is the chart's plot area mapped
    // into the same scene coordinates, so both compare with the text rectangles.
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    const QRectF plot = view->chart()->mapRectToScene(view->chart()->plotArea());
    QStringList faults;
    // Rectangles of names already checked, used for the overlap test of each later name.
    QList<QRectF> placed;
    for (int index = 0; index < bars.size(); ++index) {
        const QString name = bars.labels[index];
        // The names stand under a vertical plot, left of a horizontal one.
        QList<DrawnText> found;
        // A text counts as this bar's name only when it matches exactly and lies wholly on the
        // names' side of the plot, with one pixel of slack. A value drawn over a bar that happens
        // to equal a name is therefore not counted.
        for (const DrawnText& text : texts)
            if (text.text == name && (bars.horizontal ? text.area.right() <= plot.left() + 1
                                                      : text.area.top() >= plot.bottom() - 1))
                found << text;
        // No match or several matches is reported once, and the remaining checks are skipped for
        // that name, since there is no single label to measure.
        if (found.size() != 1) {
            faults << QStringLiteral("%1: shown %2 times").arg(name).arg(found.size());
            continue;
        }
        const DrawnText& label = found.first();
        if (label.turned)
            faults << name + QStringLiteral(": turned");
        // QFontInfo resolves both fonts to pixels, so a label set in points and an application
        // font set in pixels still compare.
        if (QFontInfo(label.font).pixelSize() < QFontInfo(QApplication::font()).pixelSize())
            faults << name + QStringLiteral(": %1 pixels").arg(QFontInfo(label.font).pixelSize());
        // The whole rectangle must lie in the visible part; a name only partly inside counts as
        // cut.
        if (!shown.contains(label.area))
            faults << name + QStringLiteral(": cut");
        // Names side by side or one above the other may touch, not overlap.
        for (const QRectF& other : std::as_const(placed))
            if (other.adjusted(1, 1, -1, -1).intersects(label.area))
                faults << name + QStringLiteral(": over another name");
        // Added even when a fault was found, so later names are still checked against it.
        placed << label.area;
        const QRectF bar = view->barArea(index);
        const QPointF middle = label.area.center();
        // The name's centre must fall within its bar along the axis the bars are spread on: the
        // vertical position for a horizontal chart, the horizontal position otherwise.
        if (bars.horizontal ? middle.y() < bar.top() || middle.y() > bar.bottom()
                            : middle.x() < bar.left() || middle.x() > bar.right())
            faults << name + QStringLiteral(": away from its bar");
    }
    return faults;
}

// The colour drawn at a point of the scene.
QColor drawnAt(const QImage& drawn, const QChartView* view, const QPointF& scenePoint)
{
    // mapFromScene turns the scene point into view coordinates, which then index the grabbed
    // image.
    return drawn.pixelColor(view->mapFromScene(scenePoint));
}

// Opens the statistics window's top 30 of the pairs for Dupla Sena and runs `act` on it.
void onTopThirty(std::function<void(ChartDialog*)> act)
{
    // The window must be active so that the Alt+G shortcut below reaches it.
    TForm_Estatisticas window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The second choice of RDG_Tabelas and the first of RDG_Loteria select the pairs table and
    // Dupla Sena. Each click lands 8 pixels in from the button's left edge, at half its height.
    for (QGroupBox* group : {window.RDG_Tabelas, window.RDG_Loteria}) {
        QAbstractButton* choice =
            group->findChildren<QRadioButton*>().value(group == window.RDG_Tabelas ? 1 : 0);
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
    }
    // If the chart dialog runs its own modal loop, keyClick returns only after the dialog closes.
    // The timer therefore fires inside that loop every 20 ms until the dialog is the visible
    // active modal widget. It then stops itself before running act, so act cannot run twice, and
    // closes the dialog with Escape so keyClick can return.
    bool shown = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<ChartDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        act(dialog);
        shown = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    poll.start();
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    // Waits in case the dialog appears only after keyClick has returned. A check that fails inside
    // act leaves only the lambda, and QTest still records the failure.
    QTRY_VERIFY(shown);
}

// Clicks the cells in the given order. The order matters because an entry window ignores a click
// past the sixth marked number of a grid, and clicking a marked number again unmarks it.
void mark(ResultEntryWindow& window, int grid, const QList<int>& numbers)
{
    for (int number : numbers)
        QTest::mouseClick(window.cell(grid, number), Qt::LeftButton);
}

// The Window role of the label's palette, where the statistics window's maximum and minimum
// colours are compared.
QColor background(const QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

} // namespace

// Each test builds its own ResultsDatabase. ResultsBrowser::state() and WindowOpeners::opened()
// are reached through static calls, so tests that depend on them set or clear them themselves.
class TestResultadoWindows : public QObject
{
    Q_OBJECT
private slots:
    void matrixOpensOnTheFirstDuplaSenaDraw();
    void matrixWithoutResultsWarnsAndDisables();
    void matrixDeletesTheLastContest();
    void matrixEnablesTheRegisteredWindows();
    // Each _data slot supplies the rows that QTest runs through the slot of the same name.
    void matrixEmptiedEditsWaitForTyping_data();
    void matrixEmptiedEditsWaitForTyping();
    void entryEnablesSalvarWithSixInEveryGrid();
    void entryStoresEmptyEditsAsZeros_data();
    void entryStoresEmptyEditsAsZeros();
    void statisticsMarksTheExtremes();
    void statisticsChartsByKeyboardOnly();
    void statisticsChartSavedAsSvgHasABarPerNumber();
    void chartsNameEveryBarAt1024x768_data();
    void chartsNameEveryBarAt1024x768();
    void chosenBarKeepsItsMarkAndShowsItsValue();
};

void TestResultadoWindows::matrixOpensOnTheFirstDuplaSenaDraw()
{
    ResultsDatabase db;
    // Dupla Sena (26) gets contests 4 and 5, and Mega-Sena (60) gets contests 1 and 2. The first
    // steps move to Mega-Sena's second contest, so the later showing has something to reset.
    db.addContests(26, {4, 5});
    db.addContests(60, {1, 2});
    TForm_Resultado_Matriz window;
    window.show();
    window.TipoResultado(1);
    window.ACT_Seguinte->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral(".: Matriz de Resultados - MEGA SENA :."));
    // Mega-Sena has one draw per contest, so the draw edit is hidden.
    QVERIFY(!window.LED_Sorteio->isVisible());
    QCOMPARE(window.LED_Conc->text(), QStringLiteral("2"));
    window.hide();

    window.show(); // every showing starts afresh

    // The window is shown again on Dupla Sena, draw choice 0, at its first contest 4 with draw 1's
    // numbers. The date is the one the database gives contest 4, in the current locale's short
    // format.
    QCOMPARE(window.windowTitle(), QStringLiteral(".: Matriz de Resultados - DUPLA SENA :."));
    QCOMPARE(window.currentLottery(), 26);
    QVERIFY(window.RDB_Sorteio0->isChecked());
    QCOMPARE(window.LED_Conc->text(), QStringLiteral("4"));
    QCOMPARE(window.LED_Sorteio->text(), QStringLiteral("1"));
    QCOMPARE(redCells(window), listOf(ResultsDatabase::numbersOf(4, 1)));
    QCOMPARE(window.PAN_Data_Conc->text(),
             QStringLiteral("Data: ") +
                 QLocale().toString(QDate(2000, 1, 5), QLocale::ShortFormat));

    // Choosing the second draw fixes the draw edit at 2 and disables it. Stepping forward then
    // shows contest 5's second draw.
    window.RDB_Sorteio2->click();
    QVERIFY(!window.LED_Sorteio->isEnabled());
    QCOMPARE(window.LED_Sorteio->text(), QStringLiteral("2"));
    window.ACT_Seguinte->trigger();
    QCOMPARE(window.LED_Conc->text(), QStringLiteral("5"));
    QCOMPARE(redCells(window), listOf(ResultsDatabase::numbersOf(5, 2)));

    // Typing "0", a contest that does not exist, into the emptied edit puts the shown contest 5
    // back, and no message is raised.
    window.RDB_Sorteio0->click();
    window.LED_Conc->clear();
    QTest::keyClicks(window.LED_Conc, QStringLiteral("0"));
    QCOMPARE(window.LED_Conc->text(), QStringLiteral("5"));
    QVERIFY(db.messages.messages.isEmpty());
}

void TestResultadoWindows::matrixWithoutResultsWarnsAndDisables()
{
    ResultsDatabase db;
    TForm_Resultado_Matriz window;
    window.show();

    // With no rows at all the window warns once; the text carries a bare \r between its two
    // sentences.
    QCOMPARE(db.messages.texts(),
             QStringList{QString::fromUtf8(
                 "Nenhum resultado encontrado!\rVocê deve cadastrar ou importar resultados.")});
    // Navigation and deletion are disabled, while adding a result and opening statistics stay
    // available.
    for (QAction* act : {window.ACT_Primeiro, window.ACT_Anterior, window.ACT_Seguinte,
                         window.ACT_Ultimo, window.ACT_Excluir})
        QVERIFY(!act->isEnabled());
    QVERIFY(!window.LED_Conc->isEnabled());
    QVERIFY(!window.RDB_Sorteio1->isEnabled());
    QVERIFY(!window.PAN_Data_Conc->isVisible());
    QVERIFY(window.ACT_Incluir->isEnabled());
    QVERIFY(window.ACT_Estatistica->isEnabled());
    QVERIFY(redCells(window).isEmpty());
}

void TestResultadoWindows::matrixDeletesTheLastContest()
{
    ResultsDatabase db;
    // Two Dupla Sena contests with two draws each make four TAB_100 rows.
    db.addContests(26, {1, 2});
    TForm_Resultado_Matriz window;
    window.show();
    QCOMPARE(window.ACT_Ultimo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    QCOMPARE(window.ACT_Excluir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    window.ACT_Ultimo->trigger();
    QCOMPARE(window.LED_Conc->text(), QStringLiteral("2"));
    // Queues the Yes answer for the confirmation the deletion asks for.
    db.messages.answers = {MessageService::Answer::Yes};

    window.ACT_Excluir->trigger();

    // Both draws of contest 2 are removed, so the message counts 002 and two rows remain. The
    // window and the browser state move back to contest 1.
    QCOMPARE(db.messages.texts().last(), QString::fromUtf8("Registros Excluídos: 002"));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_100"), 2);
    QCOMPARE(window.LED_Conc->text(), QStringLiteral("1"));
    QCOMPARE(ResultsBrowser::state().lastContest, 1);
}

void TestResultadoWindows::matrixEnablesTheRegisteredWindows()
{
    ResultsDatabase db;
    db.addContests(60, {1});
    TForm_Resultado_Matriz window;
    int forcedLottery = 0;
    int imports = 0;
    // The openers are replaced by lambdas that add contests directly. The update adds contest 2,
    // and the n-th import adds contest 2 + n, so three imports end at contest 5.
    WindowOpeners::opened().resultUpdate = [&](QWidget* parent, int lottery) {
        QCOMPARE(parent, &window);
        forcedLottery = lottery;
        db.addContests(60, {2});
    };
    WindowOpeners::opened().resultImport = [&](QWidget*) {
        ++imports;
        db.addContests(60, {2 + imports});
    };
    window.show();
    QVERIFY(window.ACT_Importa->isEnabled());
    QVERIFY(window.ACT_ImportaArquivo->isEnabled());
    // The four ways to fetch results keep their captions and tell apart by their tooltips.
    QStringList captions;
    QSet<QString> tooltips;
    // Each button is found by object name. Each tooltip must open with the caption and " (", and a
    // set of four distinct tooltips shows that no two are alike.
    for (const char* name : {"BIB_Importa", "BIB_ImportaArquivo", "BIB_Internet", "BIB_Servico"}) {
        auto* button = window.findChild<QToolButton*>(QLatin1String(name));
        captions << button->text();
        QVERIFY2(button->toolTip().startsWith(button->text() + QStringLiteral(" (")),
                 qPrintable(button->toolTip()));
        tooltips.insert(button->toolTip());
    }
    QCOMPARE(captions, QStringList({"Importa", "Importar Arquivo", "Internet", "Caixa"}));
    QCOMPARE(tooltips.size(), 4);
    QVERIFY(!window.ACT_Tabela->isEnabled());
    QVERIFY(!window.ACT_Internet->isEnabled());
    // Mega-Sena is chosen here, which is why the update opener receives 60.
    window.TipoResultado(1);

    window.ACT_Importa->trigger();
    QCOMPARE(forcedLottery, 60);
    QCOMPARE(ResultsBrowser::state().lastContest, 2);       // the update is followed by a refresh
    QCOMPARE(window.LED_Conc->text(), QStringLiteral("2")); // showing the newest contest

    // The file import: by double click, by its key from any control, by a screen reader's
    // press on its named button; each followed by a refresh.
    QTest::mouseDClick(window.PAN_Dez[59], Qt::LeftButton);
    QCOMPARE(ResultsBrowser::state().lastContest, 3);
    QCOMPARE(window.LED_Conc->text(), QStringLiteral("3"));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.LED_Conc->setFocus();
    QTest::keyClick(window.LED_Conc, Qt::Key_I, Qt::ControlModifier);
    auto* button = window.findChild<QToolButton*>(QStringLiteral("BIB_ImportaArquivo"));
    QVERIFY(button && button->isVisible() && (button->focusPolicy() & Qt::TabFocus));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Importar Arquivo"));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(imports, 3);
    QCOMPARE(ResultsBrowser::state().lastContest, 5);
    // Clearing the openers keeps later tests from calling lambdas that capture this test's locals.
    WindowOpeners::clear();
}

void TestResultadoWindows::matrixEmptiedEditsWaitForTyping_data()
{
    // start picks the first or last contest, clearKeys empty the contest edit, typed is then
    // entered, and contest is the contest expected afterwards.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("clearKeys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("contest");
    QTest::newRow("End, Backspace at the first")
        << "first" << QList<int>{Qt::Key_End, Qt::Key_Backspace} << "1500"
        << "1500";
    // The test body sends Key_A with Ctrl, so this row selects all and then deletes.
    QTest::newRow("Ctrl+A, Delete at the last")
        << "last" << QList<int>{Qt::Key_A, Qt::Key_Delete} << "777"
        << "777";
}

void TestResultadoWindows::matrixEmptiedEditsWaitForTyping()
{
    QFETCH(QString, start);
    QFETCH(QList<int>, clearKeys);
    QFETCH(QString, typed);
    QFETCH(QString, contest);
    ResultsDatabase db;
    // Each prefix of the typed numbers is also a contest (1, 15, 150 for 1500; 7, 77 for 777).
    // Every keystroke on the way therefore leaves a valid contest in the edit.
    db.addContests(26, {1, 7, 15, 77, 150, 777, 1150, 1500, 2998});
    TForm_Resultado_Matriz window;
    window.show();
    // Checked before any focus change: the layout gives the contest edit focus when the window
    // opens.
    QCOMPARE(window.focusWidget(), window.LED_Conc); // where the layout starts
    if (start == QStringLiteral("last"))
        window.ACT_Ultimo->trigger();
    window.LED_Conc->setFocus();
    for (int key : clearKeys)
        QTest::keyClick(window.LED_Conc, Qt::Key(key),
                        key == Qt::Key_A ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(window.LED_Conc->text(), QString());

    QTest::keyClicks(window.LED_Conc, typed);

    QCOMPARE(window.LED_Conc->text(), contest);
    // The navigator, the edit and the red cells must all agree on the typed contest, draw 1.
    QCOMPARE(window.navigator().contest(), contest.toInt());
    QCOMPARE(redCells(window), listOf(ResultsDatabase::numbersOf(contest.toInt(), 1)));

    // The draw edit: emptied it stays empty; it takes one digit.
    window.LED_Sorteio->setFocus();
    QTest::keyClick(window.LED_Sorteio, Qt::Key_End);
    QTest::keyClick(window.LED_Sorteio, Qt::Key_Backspace);
    QCOMPARE(window.LED_Sorteio->text(), QString());
    // Typing "22" keeps only one digit, so draw 2 is shown and the contest stays as it was.
    QTest::keyClicks(window.LED_Sorteio, QStringLiteral("22"));
    QCOMPARE(window.LED_Sorteio->text(), QStringLiteral("2"));
    QCOMPARE(window.LED_Conc->text(), contest);
    QCOMPARE(redCells(window), listOf(ResultsDatabase::numbersOf(contest.toInt(), 2)));
    // No step raises a message.
    QVERIFY(db.messages.messages.isEmpty());
}

void TestResultadoWindows::entryEnablesSalvarWithSixInEveryGrid()
{
    ResultsDatabase db;
    // With the state's last contest at 41, the window proposes contest 42 dated today.
    ResultsBrowser::state() = {26, 1, 41};
    TForm_Resultado_DSCad window;
    QCOMPARE(window.LED_Concurso->text(), QStringLiteral("42"));
    QCOMPARE(window.DTP_Data_Conc->date(), QDate::currentDate());

    // Five marks in the first grid and six in the second leave Salvar disabled.
    mark(window, 0, {40, 3, 17, 9, 50});
    mark(window, 1, {1, 2, 3, 4, 5, 6});
    QVERIFY(!window.BIB_Salvar->isEnabled());
    mark(window, 0, {22, 33}); // the seventh click changes nothing
    // 22 completes the first grid's six; 33 comes after it and stays white.
    QVERIFY(window.BIB_Salvar->isEnabled());
    QCOMPARE(window.cell(0, 33)->background(), QColor(Qt::white));
    QCOMPARE(window.cell(0, 22)->background(), QColor(Qt::red));
    // Clicking 6 again unmarks it, leaving five in the second grid and Salvar disabled again.
    mark(window, 1, {6});
    QVERIFY(!window.BIB_Salvar->isEnabled());
    QCOMPARE(window.cell(1, 6)->background(), QColor(Qt::white));
}

void TestResultadoWindows::entryStoresEmptyEditsAsZeros_data()
{
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QStringList>("rows");

    // Each expected row reads contest|draw|date|six numbers|four counts|four amounts|OBSERV. A
    // save with empty edits stores zero counts and 0.00 amounts.
    const QString zeros = QStringLiteral("0 0 0 0|0.00 0.00 0.00 0.00|");
    // Dupla Sena stores both draws with draw codes 1 and 2. Numbers are stored in ascending order
    // whatever the click order: 40, 3, 17, 9, 50, 22 becomes 3 9 17 22 40 50, and 6..1 becomes 1 2
    // 3 4 5 6.
    QTest::newRow("Dupla Sena: OBSERV as typed")
        << 26
        << QStringList{"1|1|2013-01-05|3 9 17 22 40 50|" + zeros + "Estimativa: R$ ",
                       "1|2|2013-01-05|1 2 3 4 5 6|" + zeros + "Estimativa: R$ "};
    // Mega-Sena's single row carries 60 in the draw column and an estimate of 0 at the end of
    // OBSERV.
    QTest::newRow("Mega-Sena: OBSERV with the estimate")
        << 60 << QStringList{"1|60|2013-01-05|3 9 17 22 40 50|" + zeros + "Estimativa: R$ 0"};
}

void TestResultadoWindows::entryStoresEmptyEditsAsZeros()
{
    QFETCH(int, lottery);
    QFETCH(QStringList, rows);
    ResultsDatabase db;
    // The lottery is set with last contest 0, so the new contest is 1.
    ResultsBrowser::state() = {lottery, 0, 0};
    std::unique_ptr<ResultEntryWindow> window;
    if (lottery == 26)
        window = std::make_unique<TForm_Resultado_DSCad>();
    else
        window = std::make_unique<TForm_Resultado_MSCad>();
    window->show();
    window->DTP_Data_Conc->setDate(QDate(2013, 1, 5));
    window->CKB_Estatistica->setChecked(false);
    mark(*window, 0, {40, 3, 17, 9, 50, 22});
    if (lottery == 26)
        mark(*window, 1, {6, 5, 4, 3, 2, 1});

    QTest::mouseClick(window->BIB_Salvar, Qt::LeftButton);

    QCOMPARE(db.rows(), rows);
    // The save closes the window as accepted and moves the browser state to contest 1.
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QCOMPARE(ResultsBrowser::state().lastContest, 1);
    QVERIFY(db.messages.messages.isEmpty());
}

void TestResultadoWindows::statisticsMarksTheExtremes()
{
    ResultsDatabase db;
    // One Dupla Sena contest whose draws hold 1–6 and 11–16. With both draws counted, each of
    // those twelve numbers is counted once and every other number zero times.
    HistoryDraw first;
    first.contest = 1;
    first.drawCode = 1;
    first.date = QDate(2013, 1, 5);
    first.numbers = {1, 2, 3, 4, 5, 6};
    HistoryDraw second = first;
    second.drawCode = 2;
    second.numbers = {11, 12, 13, 14, 15, 16};
    db.add({first, second});
    TForm_Resultado_Estat window;
    // Before Mega-Sena is chosen, the cell of number 51 is disabled.
    QVERIFY(!window.PAN_Dez[50]->isEnabled());
    window.setDuplaSena(2); // "Ambos"

    QTest::mouseClick(window.BIB_Consultar, Qt::LeftButton);

    // Number cells show three-digit counts: 1 and 16 once, 7 never.
    QCOMPARE(window.PAN_Dez[0]->text(), QStringLiteral("001"));
    QCOMPARE(window.PAN_Dez[15]->text(), QStringLiteral("001"));
    QCOMPARE(window.PAN_Dez[6]->text(), QStringLiteral("000"));
    // The first ten-number row holds 1–6 and the second 11–16, six hits each. PAN_Linha[5] shows
    // the text S rather than a count.
    QCOMPARE(window.PAN_Linha[0]->text(), QStringLiteral("0006"));
    QCOMPARE(window.PAN_Linha[1]->text(), QStringLiteral("0006"));
    QCOMPARE(window.PAN_Linha[5]->text(), QStringLiteral("S"));
    // Column 5 shows two hits, matching 6 and 16; column 6 shows none.
    QCOMPARE(window.PAN_Coluna[5]->text(), QStringLiteral("0002"));
    QCOMPARE(window.PAN_Coluna[6]->text(), QStringLiteral("0000"));
    const QColor red = TForm_Resultado_Estat::maximumColour();
    const QColor aqua = TForm_Resultado_Estat::minimumColour();
    // Rows 0 and 1 and column 0 take the maximum colour, and empty row 2 and column 6 the minimum.
    // Number 1 is marked at the maximum and 7 at the minimum, while number 2, also drawn once,
    // stays white.
    QCOMPARE(background(window.PAN_Linha[0]), red);
    QCOMPARE(background(window.PAN_Linha[2]), aqua);
    QCOMPARE(background(window.PAN_Coluna[0]), red);
    QCOMPARE(background(window.PAN_Coluna[6]), aqua);
    QCOMPARE(background(window.PAN_Dez[0]), red);
    QCOMPARE(background(window.PAN_Dez[6]), aqua);
    QCOMPARE(background(window.PAN_Dez[1]), QColor(Qt::white));

    window.setLoteria(1); // switching to Mega-Sena clears every count

    // Counts give way to labels: two-digit numbers, the L and C headers and the Mega-Sena matrix
    // caption. Number 51 becomes available and the Dupla Sena draw choice is disabled.
    QCOMPARE(window.PAN_Dez[0]->text(), QStringLiteral("01"));
    QCOMPARE(window.PAN_Linha[0]->text(), QStringLiteral("L"));
    QCOMPARE(window.PAN_Coluna[1]->text(), QStringLiteral("C"));
    QCOMPARE(background(window.PAN_Dez[0]), QColor(Qt::white));
    QCOMPARE(window.PAN_Diagonal->text(), QStringLiteral("Matriz MS"));
    QVERIFY(window.PAN_Dez[50]->isEnabled());
    QVERIFY(!window.RDG_DuplaSena->isEnabled());
}

void TestResultadoWindows::statisticsChartsByKeyboardOnly()
{
    ResultsDatabase db;
    // Eight Dupla Sena contests, counted here through draw 1 only.
    db.addContests(Lottery::DuplaSena, {1, 2, 3, 4, 5, 6, 7, 8});
    TForm_Resultado_Estat window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // "Sorteio 1" is chosen: Enter counts it, Alt+G shows the chart.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The number cell's accessible name begins with the number itself.
    QCOMPARE(window.PAN_Dez[0]->accessibleName().left(2), QStringLiteral("01"));
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    // Alt+G moves to the chart tab, whose frequency chart has a bar and a table row for each of
    // the 50 numbers.
    QCOMPARE(window.TAB_Visao->currentIndex(), 1);
    const BarChart& frequency = window.PAN_Grafico->chart();
    // The title says what was counted: lottery, draw and contests.
    const QString counted = QStringLiteral("Dupla Sena, sorteio 1, concursos 1 a 8");
    QCOMPARE(frequency.title, QString::fromUtf8("Frequência das dezenas - ") + counted);
    QCOMPARE(frequency.size(), 50);
    QCOMPARE(window.PAN_Grafico->VIEW_Grafico->accessibleName(),
             QString::fromUtf8("Gráfico: Frequência das dezenas - ") + counted);
    QCOMPARE(window.PAN_Grafico->TAB_Dados->rowCount(), 50);
    QCOMPARE(window.PAN_Grafico->TAB_Dados->horizontalHeaderItem(2)->text(),
             QStringLiteral("Atraso"));

    // Alt+E reaches the choice of chart; the arrow picks the delay.
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), window.CBX_Grafico);
    QTest::keyClick(window.CBX_Grafico, Qt::Key_Down);
    // Down picks the delay chart, whose title keeps the same counted scope.
    QCOMPARE(window.PAN_Grafico->chart().title, QStringLiteral("Atraso das dezenas - ") + counted);

    // Tab reaches the bars; the arrows move between them and the bar is read.
    QTest::keyClick(window.CBX_Grafico, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.PAN_Grafico->VIEW_Grafico);
    QTest::keyClick(window.PAN_Grafico->VIEW_Grafico, Qt::Key_Right);
    // Right moves from the first bar, index 0, to number 2 at index 1.
    QCOMPARE(window.PAN_Grafico->VIEW_Grafico->currentBar(), 1);
    const BarChart& delay = window.PAN_Grafico->chart();
    // The bar's text gives the delay in contests and adds ", maior atraso" only when the bar is
    // marked High. The view's accessible description and the table's current row follow the same
    // bar.
    QCOMPARE(window.PAN_Grafico->LAB_Barra->text(),
             QStringLiteral("Dezena 02: %1 concursos").arg(delay.values[1]) +
                 (delay.marks[1] == BarChart::Mark::High ? QStringLiteral(", maior atraso")
                                                         : QString()));
    QCOMPARE(window.PAN_Grafico->VIEW_Grafico->accessibleDescription(),
             window.PAN_Grafico->LAB_Barra->text());
    QCOMPARE(window.PAN_Grafico->TAB_Dados->currentRow(), 1);
    QTest::keyClick(window.PAN_Grafico->VIEW_Grafico, Qt::Key_End);
    // End reaches the last of the 50 bars.
    QCOMPARE(window.PAN_Grafico->VIEW_Grafico->currentBar(), 49);

    // Enter shows the history of the number, whose points the arrows read; Esc closes it.
    QString historyTitle;
    int historyRows = 0;
    QStringList read;
    int historyRow = -1;
    // Queued before the Return below, this runs inside the history dialog's modal loop. It reads
    // the dialog, presses Right and End on its chart, records the description after each, and
    // closes it with Escape. If no history dialog is the active modal widget, it returns at once
    // and the values stay at their defaults. historyRow is set only when the point label shows the
    // last description read.
    QTimer::singleShot(0, this, [&] {
        auto* history = qobject_cast<NumberHistoryDialog*>(QApplication::activeModalWidget());
        if (!history)
            return;
        historyTitle = history->windowTitle();
        historyRows = history->TAB_Historico->rowCount();
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_End}) {
            QTest::keyClick(history->VIEW_Historico, key);
            read << history->VIEW_Historico->accessibleDescription();
        }
        if (history->LAB_Ponto->text() == read.last())
            historyRow = history->TAB_Historico->currentRow();
        QTest::keyClick(history, Qt::Key_Escape);
    });
    // The current bar is 49, number 50, so the history dialog is for that number.
    QTest::keyClick(window.PAN_Grafico->VIEW_Grafico, Qt::Key_Return);
    QCOMPARE(historyTitle, QString::fromUtf8("Frequência acumulada da dezena 50 - ") + counted);
    QCOMPARE(historyRows, 8);
    // The expected points are rebuilt from the database's draw-1 results for contests 1 to 999999,
    // which covers all eight. Index 1 is contest 2 and index 7 is contest 8.
    const NumberHistoryChart history = ResultsCharts::numberHistory(
        *readResultDraws(*TForm_Dados::instance(), StatisticsDraws::Sorteio1, 1, 999999), 50,
        StatisticsDraws::Sorteio1);
    QCOMPARE(
        read,
        (QStringList{
            QStringLiteral("Concurso 2: %1 vezes, esperada 0,2").arg(history.cumulative[1].y()),
            QStringLiteral("Concurso 8: %1 vezes, esperada 1,0").arg(history.cumulative[7].y())}));
    // End leaves the table on its last row, index 7 of eight.
    QCOMPARE(historyRow, 7);
}

void TestResultadoWindows::statisticsChartSavedAsSvgHasABarPerNumber()
{
    ResultsDatabase db;
    // The whole Mega-Sena history is loaded and counted, and no number may have a zero count.
    db.add(ResultsHistory::load(60));
    TForm_Resultado_Estat window;
    window.setLoteria(1);
    window.BIB_Consultar->click();
    const BarChart& chart = window.PAN_Grafico->chart();
    QCOMPARE(chart.size(), 60);
    QVERIFY(chart.title.contains(QStringLiteral("Mega Sena, concursos 1 a ")));
    QVERIFY(!chart.values.contains(0));
    // The legend holds a square for the plain bars and one per kind of marked bar.
    const int legendSquares = 1 + int(chart.marks.contains(BarChart::Mark::High)) +
                              int(chart.marks.contains(BarChart::Mark::Low));
    // For example, with both High and Low marks present the SVG must hold 60 + 3 = 63 filled
    // rectangles in the three bar colours.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frequencia.svg"));
    // The path is queued as the save dialog's answer; the name the dialog proposes is recorded in
    // db.messages.proposed.
    db.messages.fileNames << path;
    window.PAN_Grafico->BIB_Salvar->click();
    const QString svg = QString::fromUtf8(readFileBytes(path));
    QVERIFY2(svg.contains(QStringLiteral("<svg")), qPrintable(svg.left(200)));
    QCOMPARE(svgBars(svg, {QStringLiteral("#5a93d6"), QStringLiteral("#800000"),
                           QStringLiteral("#4b0082")}),
             60 + legendSquares);
    // The file proposed is named after the title.
    QCOMPARE(QFileInfo(db.messages.proposed.value(0)).fileName(),
             chart.fileName() + QStringLiteral(".png"));
    // The proposed name ends in .png even though an .svg path is chosen. It is taken from the
    // title without accents, with its words joined by underscores.
    QVERIFY(chart.fileName().startsWith(
        QStringLiteral("frequencia_das_dezenas_mega_sena_concursos_1_a_")));
}

void TestResultadoWindows::chartsNameEveryBarAt1024x768_data()
{
    // The row names the chart; only the delay case uses Mega-Sena.
    QTest::addColumn<QString>("chart");
    QTest::newRow("Dupla Sena frequency") << "frequency";
    QTest::newRow("Mega-Sena delay") << "delay";
    QTest::newRow("top 30 pairs") << "top 30";
}

// Every bar of a chart is named, upright, at the application's font size, as the window opens
// on a 1024x768 screen.
void TestResultadoWindows::chartsNameEveryBarAt1024x768()
{
    QFETCH(QString, chart);
    ResultsDatabase db;
    const bool megaSena = chart == QLatin1String("delay");
    // The delay case counts eight Mega-Sena contests; the other two count eight Dupla Sena
    // contests.
    db.addContests(megaSena ? Lottery::MegaSena : Lottery::DuplaSena, {1, 2, 3, 4, 5, 6, 7, 8});
    QStringList faults;
    QSize size;
    if (chart == QLatin1String("top 30")) {
        // For the top 30, the pairs table (size 2) is rebuilt and filled for contests 1 to 8
        // before the statistics window charts it. The size and faults are taken inside the dialog
        // while it is shown.
        QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 2, Lottery::DuplaSena,
                                           [](const QString&) {}));
        QVERIFY(AtualizaDuques(*TForm_Dados::instance(), 1, 8, Lottery::DuplaSena));
        onTopThirty([&](ChartDialog* dialog) {
            size = dialog->frameGeometry().size();
            faults = unreadNames(dialog->PAN_Grafico->VIEW_Grafico);
            QCOMPARE(dialog->PAN_Grafico->chart().size(), 30);
        });
    } else {
        TForm_Resultado_Estat window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (megaSena) {
            // Mega-Sena is the last choice of RDG_Loteria.
            QAbstractButton* mega = window.RDG_Loteria->findChildren<QRadioButton*>().last();
            QTest::mouseClick(mega, Qt::LeftButton, {}, QPoint(8, mega->height() / 2));
        }
        // Return on the button runs the count and Alt+G shows the chart. For Mega-Sena, Alt+E and
        // Down then switch to the delay chart.
        QTest::keyClick(window.BIB_Consultar, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
        if (megaSena) {
            QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
            QTest::keyClick(window.CBX_Grafico, Qt::Key_Down);
        }
        // Lets pending layout and paint events finish before sizes and text positions are
        // measured.
        QApplication::processEvents();
        QCOMPARE(window.PAN_Grafico->chart().size(), megaSena ? 60 : 50);
        size = window.frameGeometry().size();
        faults = unreadNames(window.PAN_Grafico->VIEW_Grafico);
    }
    // The frame, title bar included, must fit a 1024x768 screen.
    QVERIFY2(size.width() <= 1024 && size.height() <= 768,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// With Dupla Sena's both draws from contest 1000, the least drawn number chosen keeps its own
// colour under an outline; the marks stand out from the background and the plain bars at 3:1,
// show their values, and the pointer resting on a bar reads it.
void TestResultadoWindows::chosenBarKeepsItsMarkAndShowsItsValue()
{
    ResultsDatabase db;
    db.add(ResultsHistory::load(Lottery::DuplaSena));
    TForm_Resultado_Estat window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The last choice of RDG_DuplaSena counts both draws. CKB_Intervalo is ticked before the start
    // contest 1000 is typed and confirmed with Return.
    QAbstractButton* both = window.RDG_DuplaSena->findChildren<QRadioButton*>().last();
    QTest::mouseClick(both, Qt::LeftButton, {}, QPoint(8, both->height() / 2));
    QTest::mouseClick(window.CKB_Intervalo, Qt::LeftButton, {},
                      QPoint(8, window.CKB_Intervalo->height() / 2));
    QTest::keyClicks(window.LED_Inicio, QStringLiteral("1000"));
    QTest::keyClick(window.LED_Inicio, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    BarChartView* view = window.PAN_Grafico->VIEW_Grafico;
    const BarChart& bars = view->bars();
    QVERIFY(bars.title.contains(QStringLiteral("sorteios 1 e 2, concursos 1000 a ")));
    // The first bar of each kind; the contrast checks below need one of each.
    const int low = int(bars.marks.indexOf(BarChart::Mark::Low));
    const int high = int(bars.marks.indexOf(BarChart::Mark::High));
    const int plain = int(bars.marks.indexOf(BarChart::Mark::None));
    QVERIFY(low >= 0 && high >= 0 && plain >= 0);
    view->setFocus();
    // Home goes to bar 0, and low presses of Right reach the bar of the least drawn number.
    QTest::keyClick(view, Qt::Key_Home);
    for (int press = 0; press < low; ++press)
        QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->currentBar(), low);
    // Lets the new selection repaint before the view is grabbed.
    QApplication::processEvents();

    const QImage drawn = view->grab().toImage();
    // The chart's face, in its left margin.
    const QColor background = drawnAt(
        drawn, view, view->chart()->mapToScene(QPointF(8, view->chart()->size().height() / 2)));
    // A bar's colour is read at its centre.
    const auto colourOf = [&](int index) {
        return drawnAt(drawn, view, view->barArea(index).center());
    };
    QStringList faults;
    // Each marked bar must reach 3:1 against both the background and a plain bar. A shortfall is
    // reported with both colours and the ratio.
    for (int marked : {low, high})
        for (const QColor& other : {background, colourOf(plain)})
            if (contrast(colourOf(marked), other) < 3)
                faults << QStringLiteral("%1 against %2: %3")
                              .arg(colourOf(marked).name(), other.name())
                              .arg(contrast(colourOf(marked), other));
    // The outline stands beside the chosen bar, on the background.
    const QRectF chosen = view->barArea(low);
    // The outline is sampled three units left of the chosen bar, at its middle height.
    const QColor outline = drawnAt(drawn, view, QPointF(chosen.left() - 3, chosen.center().y()));
    if (contrast(outline, background) < 3)
        faults << QStringLiteral("outline %1").arg(outline.name());
    // Each marked bar shows its value over it.
    const QList<DrawnText> texts = drawnTexts(view);
    // A marked bar's value counts as shown when some drawn text equals the number and its centre
    // lies within the bar's horizontal span.
    for (int index = 0; index < bars.size(); ++index) {
        if (bars.marks[index] == BarChart::Mark::None)
            continue;
        const QRectF bar = view->barArea(index);
        const bool shown = std::any_of(texts.begin(), texts.end(), [&](const DrawnText& text) {
            return text.text == QString::number(bars.values[index]) &&
                   text.area.center().x() >= bar.left() && text.area.center().x() <= bar.right();
        });
        if (!shown)
            faults << bars.labels[index] + QStringLiteral(": no value");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // Resting the pointer on the High bar's centre must raise a tooltip with that bar's text;
    // QTRY_COMPARE waits out the tooltip delay.
    QTest::mouseMove(view->viewport(), view->mapFromScene(view->barArea(high).center()));
    QTRY_COMPARE(QToolTip::text(), bars.barText(high));
}

// QTEST_MAIN builds the QApplication the windows need and runs the slots. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestResultadoWindows)
#include "tst_resultado_windows.moc"
