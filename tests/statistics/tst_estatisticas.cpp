// The statistics window, driven through its controls on a real embedded database.
#include "common/message_area.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "statistics/Unid_Estatisticas.h"
#include "statistics/chart_drawing.h"
#include "statistics/frequency_tables.h"
#include "statistics/frequency_update.h"
#include "statistics_fixture.h"
#include "support/full_disk.h"
#include "support/results_history.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>

namespace {

// Clicks item `index` of a radio group; -1 leaves the group without a choice.
void choose(QGroupBox* group, int index)
{
    // The index counts radio buttons in the order findChildren returns them.
    if (index >= 0)
        group->findChildren<QRadioButton*>().at(index)->click();
}

// Chooses item `index` of a radio group the way a screen reader does: its toggle action.
void chooseByAccessibility(QGroupBox* group, int index)
{
    QAccessibleInterface* item =
        QAccessible::queryAccessibleInterface(group->findChildren<QRadioButton*>().at(index));
    // Without an accessible action interface the test fails here instead of dereferencing null on
    // the next line.
    QVERIFY(item && item->actionInterface());
    item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// Counts the paint events a widget receives while it lives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every event, paints included, reach the widget; only the count is
        // taken.
        return false;
    }
};

bool hasChoice(QGroupBox* group)
{
    // True when any button is checked; a group cleared after a run has none.
    for (QRadioButton* button : group->findChildren<QRadioButton*>())
        if (button->isChecked())
            return true;
    return false;
}

} // namespace

class TestEstatisticas : public QObject
{
    Q_OBJECT
private slots:
    void processaNeedsAllThreeChoices_data();
    void processaNeedsAllThreeChoices();
    void runEndsWithTheServiceCleared_data();
    void runEndsWithTheServiceCleared();
    void refusedRecreateKeepsItsProgressText();
    void updateTwiceGivesTheSameCounts();
    void keyboardAndScreenReaderRunTheService();
    void recreateProgressRepaintsAtMostEvery50Ms();
    void chartRanksTheMostDrawnPairs();
    void chartSavedOnADiskWithLittleRoom_data();
    void chartSavedOnADiskWithLittleRoom();
};

// Indexes follow the row names: tabela 0 and 1 are TAB_110 and TAB_120, loteria 0 and 1 Dupla Sena
// and Mega-Sena, servico 0 and 1 Montar Tabela and Atualizar, and -1 chooses nothing. The rows
// show that Processa needs all three, while Recria needs a table and Montar Tabela but no lottery.
void TestEstatisticas::processaNeedsAllThreeChoices_data()
{
    QTest::addColumn<int>("tabela");
    QTest::addColumn<int>("loteria");
    QTest::addColumn<int>("servico");
    QTest::addColumn<bool>("processa");
    QTest::addColumn<bool>("recria");
    QTest::newRow("nothing chosen") << -1 << -1 << -1 << false << false;
    QTest::newRow("table and lottery") << 1 << 0 << -1 << false << false;
    QTest::newRow("table and Montar Tabela") << 1 << -1 << 0 << false << true;
    QTest::newRow("lottery and Atualizar") << -1 << 1 << 1 << false << false;
    QTest::newRow("all three, Montar Tabela") << 0 << 0 << 0 << true << true;
    QTest::newRow("all three, Atualizar") << 3 << 1 << 1 << true << false;
}

void TestEstatisticas::processaNeedsAllThreeChoices()
{
    QFETCH(int, tabela);
    QFETCH(int, loteria);
    QFETCH(int, servico);
    QFETCH(bool, processa);
    QFETCH(bool, recria);
    TForm_Estatisticas window;
    // Before any choice the window shows its title text and both controls are disabled.
    QCOMPARE(window.PAN_Processa->text(), QString::fromUtf8("Estatística de Resultados"));
    QVERIFY(!window.BIB_Processa->isEnabled());
    QVERIFY(!window.CKB_Recria->isEnabled());

    // The service is chosen first here, the reverse of the other tests, so the enabling must not
    // depend on the order of the clicks.
    choose(window.RDG_Servico, servico);
    choose(window.RDG_Tabelas, tabela);
    choose(window.RDG_Loteria, loteria);

    QCOMPARE(window.BIB_Processa->isEnabled(), processa);
    QCOMPARE(window.CKB_Recria->isEnabled(), recria);
}

void TestEstatisticas::runEndsWithTheServiceCleared_data()
{
    QTest::addColumn<int>("tabela");
    QTest::addColumn<int>("loteria");
    QTest::addColumn<int>("servico");
    QTest::addColumn<bool>("recria");
    QTest::addColumn<QString>("check");
    QTest::addColumn<int>("expected");
    QTest::newRow("recreate TAB_120 Dupla Sena")
        << 1 << 0 << 0 << true
        << "SELECT COUNT(*) FROM TAB_120 WHERE SORTEIO IN (1, 2) AND DTA_ULT = '2001-11-01'"
        << 2450;
    QTest::newRow("recreate TAB_110 Mega-Sena")
        << 0 << 1 << 0 << true
        << "SELECT COUNT(*) FROM TAB_110 WHERE SORTEIO = 60 AND DTA_ULT = '1993-03-11'" << 60;
    // Without Recria, Montar Tabela on a table that has rows puts them back to QUANT 0 and OBSERV
    // 000000.
    QTest::newRow("reset TAB_110 Dupla Sena")
        << 0 << 0 << 0 << false
        << "SELECT COUNT(*) FROM TAB_110 WHERE QUANT = 0 AND OBSERV = '000000' AND "
           "DTA_ULT = '2001-11-01'"
        << 100;
    QTest::newRow("reset of a TAB_120 without Mega-Sena rows builds it")
        << 1 << 1 << 0 << false
        << "SELECT COUNT(*) FROM TAB_120 WHERE SORTEIO = 60 AND QUANT = 0 AND "
           "DTA_ULT = '1993-03-11'"
        << 1770;
    // 24 is the six numbers of the four added draws, each counted once, although contest 1 was
    // already counted before the click.
    QTest::newRow("update TAB_110 Dupla Sena recounts from zero")
        << 0 << 0 << 1 << false
        << "SELECT SUM(QUANT) FROM TAB_110 WHERE OBSERV = '000002' AND ULT_CONC > 0" << 24;
}

// The history holds Dupla Sena contests 1 and 2, whose TAB_110 rows exist and count
// contest 1 already.
void TestEstatisticas::runEndsWithTheServiceCleared()
{
    QFETCH(int, tabela);
    QFETCH(int, loteria);
    QFETCH(int, servico);
    QFETCH(bool, recria);
    QFETCH(QString, check);
    QFETCH(int, expected);
    StatisticsDatabase db;
    // Two contests with two draws each; the draws of contest 2 share five numbers.
    db.addDraw(1, 1, QDate(2001, 11, 6), {7, 15, 24, 41, 48, 50});
    db.addDraw(1, 2, QDate(2001, 11, 6), {9, 37, 41, 43, 44, 49});
    db.addDraw(2, 1, QDate(2001, 11, 13), {1, 2, 3, 4, 5, 6});
    db.addDraw(2, 2, QDate(2001, 11, 13), {1, 2, 3, 4, 5, 7});
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 1, 26, [](const QString&) {}));
    QVERIFY(AtualizaDezenas(*TForm_Dados::instance(), 1, 1, 26));
    TForm_Estatisticas window;
    choose(window.RDG_Tabelas, tabela);
    choose(window.RDG_Loteria, loteria);
    choose(window.RDG_Servico, servico);
    window.CKB_Recria->setChecked(recria);

    // The click runs the whole service before it returns, so the checks below see its end state.
    QTest::mouseClick(window.BIB_Processa, Qt::LeftButton);

    QCOMPARE(db.count(check), expected);
    QCOMPARE(window.PAN_Processa->text(), QString::fromUtf8("Processamento Concluído!"));
    // Only the service choice is cleared after a run; table and lottery stay, and the button stays
    // off until a service is picked again.
    QVERIFY(!hasChoice(window.RDG_Servico));
    QVERIFY(hasChoice(window.RDG_Tabelas) && hasChoice(window.RDG_Loteria));
    QVERIFY(!window.BIB_Processa->isEnabled());
    QVERIFY(!window.CKB_Recria->isChecked());
    QVERIFY(!window.CKB_Recria->isEnabled());
    QVERIFY(db.messages.messages.isEmpty());
}

// "Atualizar Estatística" counts the history from zero, whatever the table held: pressed again
// it leaves every row as it was.
void TestEstatisticas::updateTwiceGivesTheSameCounts()
{
    StatisticsDatabase db;
    // Two Mega-Sena draws with only 41 in common, so no pair occurs in both.
    db.addDraw(1, 60, QDate(1996, 3, 11), {4, 5, 30, 33, 41, 52});
    db.addDraw(2, 60, QDate(1996, 3, 18), {9, 37, 39, 41, 43, 49});
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 2, 60, [](const QString&) {}));
    TForm_Estatisticas window;
    choose(window.RDG_Tabelas, 1);
    choose(window.RDG_Loteria, 1);
    QStringList counted;
    for (int run = 0; run < 2; ++run) {
        // The service choice is cleared after each run, so it is chosen again before each click.
        choose(window.RDG_Servico, 1);
        QTest::mouseClick(window.BIB_Processa, Qt::LeftButton);
        QCOMPARE(window.PAN_Processa->text(), QString::fromUtf8("Processamento Concluído!"));
        // Only rows with a count are compared; the second run's rows must equal the first's row
        // for row, dates and OBSERV included.
        const QStringList rows = db.rows(2, "QUANT <> 0");
        if (run > 0)
            QCOMPARE(rows, counted);
        counted = rows;
    }
    QCOMPARE(counted.size(), 30); // 15 pairs of each draw, none in both
    QCOMPARE(db.count("SELECT SUM(QUANT) FROM TAB_120"), 30);
    QVERIFY(db.messages.messages.isEmpty());
}

void TestEstatisticas::refusedRecreateKeepsItsProgressText()
{
    StatisticsDatabase db;
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 1, 26, [](const QString&) {}));
    TForm_Estatisticas window;
    choose(window.RDG_Tabelas, 0);
    choose(window.RDG_Loteria, 0);
    choose(window.RDG_Servico, 0);
    window.CKB_Recria->setChecked(true);

    QTest::mouseClick(window.BIB_Processa, Qt::LeftButton);

    // TAB_110 already holds its rows, so the rebuild with Recria is refused: exactly one message
    // naming UK_TAB_110, the row count unchanged, and the status line left at its first progress
    // text instead of the finished one.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110"), 100);
    QCOMPARE(db.messages.messages.size(), 1);
    QVERIFY(db.messages.messages[0].text.contains("UK_TAB_110"));
    QCOMPARE(window.PAN_Processa->text(), QString("Montando TAB_110 - Registro: 01 de 50"));
    // Even a refused run clears the service choice and disables the button.
    QVERIFY(!hasChoice(window.RDG_Servico));
    QVERIFY(!window.BIB_Processa->isEnabled());
}

void TestEstatisticas::keyboardAndScreenReaderRunTheService()
{
    StatisticsDatabase db;
    TForm_Estatisticas window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The status line reads as the text it shows, described by what it is.
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(window.PAN_Processa);
    // The accessible name follows the status text and is read again after the run; the description
    // stays fixed.
    QCOMPARE(status->text(QAccessible::Name), QString::fromUtf8("Estatística de Resultados"));
    QCOMPARE(status->text(QAccessible::Description), QStringLiteral("Andamento do processamento"));

    // Enter with nothing chosen leaves the window open.
    QTest::keyClick(&window, Qt::Key_Return);
    QVERIFY(window.isVisible());

    // Choices made through accessible toggle actions enable the controls as clicks do: a table and
    // a lottery alone leave the button off until Montar Tabela is chosen.
    chooseByAccessibility(window.RDG_Tabelas, 0);
    chooseByAccessibility(window.RDG_Loteria, 1);
    QVERIFY(!window.BIB_Processa->isEnabled());
    chooseByAccessibility(window.RDG_Servico, 0);
    QVERIFY(window.BIB_Processa->isEnabled());
    QVERIFY(window.CKB_Recria->isEnabled());
    QTest::keyClick(window.CKB_Recria, Qt::Key_Space);
    QVERIFY(window.CKB_Recria->isChecked());

    // Return now runs the chosen service with Recria checked, rebuilding TAB_110 for Mega-Sena,
    // and the window stays open.
    QTest::keyClick(&window, Qt::Key_Return);

    QVERIFY(window.isVisible());
    // The same count of draw-code-60 rows that the Mega-Sena recreate row of
    // runEndsWithTheServiceCleared expects.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE SORTEIO = 60"), 60);
    QCOMPARE(window.PAN_Processa->text(), QString::fromUtf8("Processamento Concluído!"));
    QCOMPARE(status->text(QAccessible::Name), QString::fromUtf8("Processamento Concluído!"));
    QVERIFY(!window.BIB_Processa->isEnabled());
    QVERIFY(db.messages.messages.isEmpty());
}

void TestEstatisticas::recreateProgressRepaintsAtMostEvery50Ms()
{
    StatisticsDatabase db;
    TForm_Estatisticas window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    choose(window.RDG_Tabelas, 1);
    choose(window.RDG_Loteria, 0);
    choose(window.RDG_Servico, 0);
    window.CKB_Recria->setChecked(true);
    // Counting starts after the window is exposed, so its first paints are not counted.
    PaintCounter counter(window.PAN_Processa);
    QElapsedTimer clock;
    clock.start();

    // 50 progress texts, one per first number.
    QTest::mouseClick(window.BIB_Processa, Qt::LeftButton);

    const qint64 elapsed = clock.elapsed();
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_120"), 2450);
    // The three step texts ("AGUARDE!", the table, "Processamento Concluído!") at once, then
    // one progress repaint per 50 ms at most.
    const qint64 allowed = 3 + elapsed / RepaintThrottle::IntervalMs + 1;
    QVERIFY2(counter.paints <= allowed,
             qPrintable(QStringLiteral("%1 repaints in %2 ms").arg(counter.paints).arg(elapsed)));
}

void TestEstatisticas::chartRanksTheMostDrawnPairs()
{
    StatisticsDatabase db;
    // Only contests up to 300 are kept, the same range AtualizaDuques counts below.
    std::vector<HistoryDraw> history = ResultsHistory::load(26);
    history.erase(std::remove_if(history.begin(), history.end(),
                                 [](const HistoryDraw& draw) { return draw.contest > 300; }),
                  history.end());
    ResultsHistory::insert(history);
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 2, Lottery::DuplaSena,
                                       [](const QString&) {}));
    QVERIFY(AtualizaDuques(*TForm_Dados::instance(), 1, 300, Lottery::DuplaSena));
    // The pairs of both draws counted here, most drawn first, ties by their numbers.
    std::map<QString, int> pairs;
    // Keys are zero-padded, such as 07-15, so the map's text order is numeric order, and
    // stable_sort by count keeps that order among equal counts.
    for (const HistoryDraw& draw : history)
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j)
                ++pairs[QStringLiteral("%1-%2")
                            .arg(draw.numbers[i], 2, 10, QLatin1Char('0'))
                            .arg(draw.numbers[j], 2, 10, QLatin1Char('0'))];
    std::vector<std::pair<QString, int>> ranked(pairs.cbegin(), pairs.cend());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // The chart shows 30 bars, so only the top 30 are compared.
    ranked.resize(30);

    TForm_Estatisticas window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The chart button needs a table and a lottery but no service.
    QVERIFY(!window.BIB_Grafico->isEnabled());
    choose(window.RDG_Tabelas, 1);
    choose(window.RDG_Loteria, 0);
    QVERIFY(window.BIB_Grafico->isEnabled());
    BarChart shown;
    int tableRows = 0;
    QString chartName;
    // The button's shortcut clicks it a moment later: the chart window is awaited.
    QTimer poll;
    poll.setInterval(20);
    // The chart opens in a modal dialog whose own event loop runs this timer: every 20 ms it looks
    // for the dialog, reads its chart, table and accessible name, then closes it with Escape.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<ChartDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        shown = dialog->PAN_Grafico->chart();
        tableRows = dialog->PAN_Grafico->TAB_Dados->rowCount();
        chartName = dialog->PAN_Grafico->VIEW_Grafico->accessibleName();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    poll.start();
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    // The title says which lottery, that both draws are added and up to which contest.
    QTRY_COMPARE_WITH_TIMEOUT(chartName,
                              QString::fromUtf8("Gráfico: Duques mais sorteados - Dupla Sena, "
                                                "sorteios 1 e 2 somados, até o concurso 300"),
                              kLoadedMachineWaitMs);
    QVERIFY(shown.horizontal);
    QCOMPARE(tableRows, 30);
    QCOMPARE(shown.size(), 30);
    for (int i = 0; i < 30; ++i) {
        QCOMPARE(shown.labels[i], ranked[i].first);
        QCOMPARE(shown.values[i], ranked[i].second);
    }
    QVERIFY(db.messages.messages.isEmpty());
}

void TestEstatisticas::chartSavedOnADiskWithLittleRoom_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("PNG") << "duques.png";
    QTest::newRow("SVG") << "duques.svg";
}

// "Salvar" of the chart window onto a small file system with a few KB left: the picture is not
// cut short under its name, the user is told, and the previous file stays.
void TestEstatisticas::chartSavedOnADiskWithLittleRoom()
{
    QFETCH(QString, fileName);
    StatisticsDatabase db;
    std::vector<HistoryDraw> history = ResultsHistory::load(26);
    history.resize(40);
    ResultsHistory::insert(history);
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 2, Lottery::DuplaSena,
                                       [](const QString&) {}));
    QVERIFY(AtualizaDuques(*TForm_Dados::instance(), 1, 40, Lottery::DuplaSena));
    FullDisk disk(FullDisk::Kind::FileSystem);
    if (!disk.isAvailable())
        QSKIP("mounting a small file system needs root");
    const QString path = disk.filePath(fileName);
    // An older file under the same name; it must still read "antiga" after the failed save.
    writeFileBytes(path, "antiga");
    // The save is to go to this path, queued in the recorded message service's file names.
    db.messages.fileNames << path;
    disk.fill(4096);

    TForm_Estatisticas window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    choose(window.RDG_Tabelas, 1);
    choose(window.RDG_Loteria, 0);
    bool saved = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<ChartDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        // Salvar is clicked inside the dialog's own event loop; saved is set only after that click
        // has returned.
        QTest::mouseClick(dialog->PAN_Grafico->BIB_Salvar, Qt::LeftButton);
        saved = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    poll.start();
    QTest::keyClick(&window, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(saved);
    disk.release();

    const QStringList texts = db.messages.texts();
    // Two texts are expected, the last being the disk-full error that names the path.
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts.last().startsWith(
                 QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": disco cheio (")
                     .arg(path)),
             qPrintable(texts.join(QLatin1Char('\n'))));
    QCOMPARE(readFileBytes(path), QByteArray("antiga"));
    // Listing hidden files too shows that no partial or temporary file is left beside the old one.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
}

QTEST_MAIN(TestEstatisticas)
#include "tst_estatisticas.moc"
