// The checking window, its view of the checking rows and the bets window's way into it,
// driven through their controls on a real embedded database.
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "pools/Unid_Apostas.h"
#include "pools/Unid_Conferencia.h"
#include "pools/Unid_Visualizar_Conferencia.h"
#include "pools/conferencia.h"
#include "pools/jogo_atual.h"
#include "pools_fixture.h"
#include "support/results_history.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSoundEffect>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

using Numbers = std::array<int, 6>;

// `count` bets of each pool in one transaction, the pools taking turns, all {1, 2, 3, 40 + ...}:
// three hits against {1, 2, 3, 4, 5, 6}.
void addTernos(PoolsDatabase& db, const QList<int>& pools, int count)
{
    // All the inserts share one transaction on the fast path, with a single commit after the last
    // one.
    Fb::Transaction transaction(db.dados().fastPath());
    Fb::Statement insert(transaction,
                         QStringLiteral("INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, D5, "
                                        "D6, VAL_APOSTA) VALUES (?, 1, 2, 3, ?, ?, ?, 1)"));
    // Bets take turns between the pools by index, so with two pools and count 5000 the loop runs
    // 10,000 times and each pool gets 5000. D4 runs 40 to 44, D5 45 to 47 and D6 48 or 49, so
    // every bet stays ascending and only 1, 2 and 3 can match a draw of 1 to 6.
    for (int bet = 0; bet < count * pools.size(); ++bet) {
        insert.setInt(0, pools[bet % pools.size()]);
        insert.setInt(1, 40 + bet % 5);
        insert.setInt(2, 45 + bet % 3);
        insert.setInt(3, 48 + bet % 2);
        insert.execute();
    }
    transaction.commit();
}

// The program's own prize sound, reached from the fixtures folder three levels up into the assets,
// so the test writes the real file and not a made-up one.
QByteArray soundBytes()
{
    return readFileBytes(ResultsHistory::fixturesFolder() +
                         QStringLiteral("/../../../assets/Audios/Ganhou.wav"));
}

// Reads the panel through its "text" property, so the check does not depend on which widget class
// the panel is.
QString panelText(QWidget* panel)
{
    return panel->property("text").toString();
}

// The path where the checking window looks for the prize sound, in an Audios folder beside the
// database. prizeSound compares the player's source and the status bar tip against it.
QString soundFile(PoolsDatabase& db)
{
    return db.folder().filePath(QStringLiteral("Audios/Ganhou.wav"));
}

} // namespace

class TestCheckingWindows : public QObject
{
    Q_OBJECT
private slots:
    void refusedContests_data();
    void refusedContests();
    void largePoolChecksOneContest();
    void ternosOnlyShowCountsWithoutSound();
    void prizeSound_data();
    void prizeSound();
    void viewAndSenaPanel();
    void viewShowsEveryColumnWhole();
    void betsWindowShowsTheBestResults();
};

// Each row names the lottery, the typed initial and final contests, the single message expected
// and the object name of the field that should hold focus afterwards.
void TestCheckingWindows::refusedContests_data()
{
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    const QString initialInvalid = QString::fromUtf8("Concurso Inicial Inválido!");
    QTest::newRow("empty initial") << 60 << ""
                                   << "31" << initialInvalid << "LED_Conc_Inicial";
    // For lottery 26 the history holds contest 32 with draw 2 only, so an initial of 32 is refused
    // although the contest exists.
    QTest::newRow("second draw only") << 26 << "32"
                                      << "32" << initialInvalid << "LED_Conc_Inicial";
    // A final made of one space counts as empty and is refused.
    QTest::newRow("empty final") << 60 << "30"
                                 << " " << QString::fromUtf8("Concurso Final Inválido!")
                                 << "LED_Conc_Final";
    // Final 30 against initial 31 is refused with its own message, and focus goes to the final
    // field.
    QTest::newRow("final before initial")
        << 26 << "31"
        << "30" << QString::fromUtf8("Concurso Final deve ser maior que o Concurso Inicial!")
        << "LED_Conc_Final";
}

// A refused run must show exactly one message under the application title and hand focus to the
// field named in the row. It must also leave Conferir usable and Browse hidden, and store no
// checking rows in TAB_250.
void TestCheckingWindows::refusedContests()
{
    QFETCH(int, lottery);
    QFETCH(QString, initial);
    QFETCH(QString, final);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    PoolsDatabase db;
    const int pool = db.addPool(lottery);
    db.addBet(pool, {1, 2, 3, 4, 5, 6});
    // Lottery 26 has two draws per contest in this history. The other lottery's rows all use draw
    // number 60, the value the checking view later shows as Mega-Sena.
    if (lottery == 26)
        ResultsHistory::insert(
            {resultDraw(30, 1, {1, 2, 3, 7, 8, 9}), resultDraw(30, 2, {1, 2, 3, 7, 8, 9}),
             resultDraw(31, 1, {1, 2, 3, 7, 8, 9}), resultDraw(31, 2, {1, 2, 3, 7, 8, 9}),
             resultDraw(32, 2, {1, 2, 3, 7, 8, 9})});
    else
        ResultsHistory::insert(
            {resultDraw(30, 60, {1, 2, 3, 7, 8, 9}), resultDraw(31, 60, {1, 2, 3, 7, 8, 9})});
    // Set before the window is built. The window takes the pool and its lottery from here, as the
    // title checks in the later tests show.
    JogoAtual::set(pool, lottery);
    TForm_Conferencia window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.LED_Conc_Inicial->setText(initial);
    window.LED_Conc_Final->setText(final);
    // Focus starts on Conferir, so the focus check below proves the window moved it to the field
    // named in the row.
    window.BIB_Conferir->setFocus();
    QTest::mouseClick(window.BIB_Conferir, Qt::LeftButton);
    QCOMPARE(db.messages.texts(), QStringList{message});
    QCOMPARE(db.messages.messages[0].caption,
             QString::fromLatin1(MessageService::ApplicationTitle));
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    QVERIFY(window.BIB_Conferir->isEnabled());
    QVERIFY(window.BIB_Browse->isHidden());
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_250"), 0);
}

// Ten thousand bets over two pools, all ternos against draw 1 of contest 40. Checking one pool
// must leave the other pool's bets untouched.
void TestCheckingWindows::largePoolChecksOneContest()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    const int other = db.addPool(26);
    addTernos(db, {pool, other}, 5000); // keys 1 to 10,000
    // Draw 2 of contest 40 shares no number with the bets, so it yields no checking rows. Contest
    // 41 is in the history but outside the run.
    ResultsHistory::insert(
        {resultDraw(40, 1, {1, 2, 3, 4, 5, 6}), resultDraw(40, 2, {7, 8, 9, 10, 11, 12}),
         resultDraw(41, 1, {1, 2, 3, 4, 5, 6}), resultDraw(41, 2, {1, 2, 3, 4, 5, 6})});
    JogoAtual::set(pool, Lottery::DuplaSena);
    TForm_Conferencia window;
    window.show();
    // For Dupla Sena the form shows a single contest field, labelled as one contest number, with
    // the final field hidden.
    auto* label = qobject_cast<QLabel*>(
        window.findChild<QFormLayout*>()->labelForField(window.LED_Conc_Inicial));
    QCOMPARE(label->text(), QString::fromUtf8("Número Concurso:"));
    QVERIFY(!window.LED_Conc_Final->isVisible());
    QVERIFY(window.LED_Conc_Inicial->isVisible());

    QTest::keyClick(window.LED_Conc_Inicial, Qt::Key_A,
                    Qt::ControlModifier); // over the pool's contest

    // The stray letter is not taken: typing 4x0 leaves contest 40. The hidden final field also
    // ends holding 40, so exactly one contest is checked.
    QTest::keyClicks(window.LED_Conc_Inicial, "4x0");
    QTest::mouseClick(window.BIB_Conferir, Qt::LeftButton);
    QCOMPARE(db.messages.texts().join(""), QString());
    QCOMPARE(window.LED_Conc_Final->text(), QStringLiteral("40"));
    // A count that already has four digits shows as it is. Smaller counts are padded with zeros,
    // as 0012 in the next test shows.
    QCOMPARE(panelText(window.PAN_Terno), QStringLiteral("Ternos: 5000"));
    // Only draw 1 of contest 40 produced rows, one for each of the pool's 5000 bets.
    QCOMPARE(db.rows("SELECT CONF_CONC, CONF_SORTEIO, COUNT(*) FROM TAB_250 GROUP BY 1, 2"),
             QStringList{"40|1|5000"});
    // DISTINCT folds each pool to one row. Every checked bet carries contest 40 and three hits,
    // while the other pool's bets keep null in both columns.
    QCOMPARE(db.rows("SELECT DISTINCT FK_TAB_220_NUR, CONF_CONC, CONF_ACERTO FROM TAB_240"),
             (QStringList{QStringLiteral("%1|40|3").arg(pool),
                          QStringLiteral("%1|null|null").arg(other)}));
    QVERIFY(db.messages.messages.isEmpty());
}

// Twelve ternos only, with a four-byte file at the sound path. The counts show, but no sound is
// loaded and the status bar stays empty.
void TestCheckingWindows::ternosOnlyShowCountsWithoutSound()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    addTernos(db, {pool}, 12);
    ResultsHistory::insert({resultDraw(50, 60, {1, 2, 3, 4, 5, 6})});
    QDir(db.folder().path()).mkpath(QStringLiteral("Audios"));
    writeFileBytes(soundFile(db), QByteArrayLiteral("RIFF"));
    JogoAtual::set(pool, Lottery::MegaSena);
    TForm_Conferencia window;
    window.show();
    QCOMPARE(window.windowTitle(), QString::fromUtf8(".: Conferência de Apostas - MEGA SENA :."));
    QVERIFY(window.LED_Conc_Final->isVisible());
    QTest::keyClick(window.LED_Conc_Inicial, Qt::Key_A,
                    Qt::ControlModifier); // over the pool's contest
    QTest::keyClicks(window.LED_Conc_Inicial, "50");
    QTest::keyClick(window.LED_Conc_Final, Qt::Key_A,
                    Qt::ControlModifier); // over the pool's contest
    QTest::keyClicks(window.LED_Conc_Final, "50");
    QTest::keyClick(window.LED_Conc_Final, Qt::Key_Return); // Conferir is the default button

    // Each count is padded to four digits, and the sena panel's label keeps a space before its
    // colon.
    QCOMPARE(panelText(window.PAN_Terno), QStringLiteral("Ternos: 0012"));
    QCOMPARE(panelText(window.PAN_Quadra), QStringLiteral("Quadras: 0000"));
    QCOMPARE(panelText(window.PAN_Quina), QStringLiteral("Quinas: 0000"));
    QCOMPARE(panelText(window.PAN_Sena), QStringLiteral("Senas : 0000"));
    // A value equal to the maximum shows the progress bar ran to its end.
    QCOMPARE(window.PGB_Conferencia->value(), 6);
    QCOMPARE(window.PGB_Conferencia->maximum(), 6);
    // Ternos alone give no prize sound, although a file sits at the sound path.
    QVERIFY(window.MDP_Audio->source().isEmpty());
    QVERIFY(window.STB_Conferencia->currentMessage().isEmpty());
    QVERIFY(window.BIB_Browse->isVisible());
    QVERIFY(!window.BIB_Conferir->isEnabled()); // one run per opening
}

void TestCheckingWindows::prizeSound_data()
{
    // Each row gives the bytes written as the sound file, whether a file is written at all, and
    // the start of the expected status bar note. The note is empty when the sound should play.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("note");
    // No file is written, so the note says the sound was not found.
    QTest::newRow("missing") << QByteArray() << false << QString::fromUtf8("Som não encontrado: ");
    // The samples the file promises are missing.
    QTest::newRow("cut short") << soundBytes().left(2000) << true
                               << QString::fromUtf8("Não foi possível tocar o som ");
    QTest::newRow("the program's sound")
        << soundBytes() << true << QString(); // played, unless there is no sound output
}

// The one bet hits four numbers of draw 1 of contest 60 and none of draw 2, so one quadra is
// found. The test then checks where the sound outcome shows: the player's source when it plays,
// otherwise a note in the status bar.
void TestCheckingWindows::prizeSound()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(QString, note);
    PoolsDatabase db;
    const int pool = db.addPool(26);
    db.addBet(pool, {1, 2, 3, 4, 40, 41});
    // The 2550 given for draw 1 is stored as a prize of 25.50 on the bet, as the last check shows.
    ResultsHistory::insert(
        {resultDraw(60, 1, {1, 2, 3, 4, 5, 6}, 2550), resultDraw(60, 2, {7, 8, 9, 10, 11, 12})});
    if (present) {
        QDir(db.folder().path()).mkpath(QStringLiteral("Audios"));
        writeFileBytes(soundFile(db), content);
    }
    JogoAtual::set(pool, Lottery::DuplaSena);
    TForm_Conferencia window;
    window.show();
    QCOMPARE(window.windowTitle(), QString::fromUtf8(".: Conferência de Apostas - DUPLA SENA :."));
    window.LED_Conc_Inicial->setText("60");
    window.LED_Conc_Final->setText("60");
    QTest::mouseClick(window.BIB_Conferir, Qt::LeftButton);

    QCOMPARE(panelText(window.PAN_Quadra), QStringLiteral("Quadras: 0001"));
    QVERIFY(window.BIB_Browse->isVisible());
    // A machine with no audio output cannot play even the full file, so the expected note becomes
    // the one for missing output.
    if (note.isEmpty() && QMediaDevices::audioOutputs().isEmpty())
        note = QString::fromUtf8("Nenhuma saída de som para tocar ");
    if (note.isEmpty()) {
        // When the sound plays, its source is the file in the program's folder and the effect must
        // reach Ready. QTRY_COMPARE waits for the load.
        QCOMPARE(window.MDP_Audio->source(), QUrl::fromLocalFile(soundFile(db)));
        QTRY_COMPARE(window.MDP_Audio->status(), QSoundEffect::Ready);
        QVERIFY(window.STB_Conferencia->currentMessage().isEmpty());
    } else {
        QVERIFY(window.MDP_Audio->source().isEmpty());
        // The file within the program's folder, shown whole; its whole path as the tip.
        QCOMPARE(window.STB_Conferencia->currentMessage(), note + "Audios/Ganhou.wav");
        QCOMPARE(window.STB_Conferencia->toolTip(), soundFile(db));
        QVERIFY(window.STB_Conferencia->fontMetrics().horizontalAdvance(
                    window.STB_Conferencia->currentMessage()) <
                window.STB_Conferencia->contentsRect().width());
    }
    // Sound problems go to the status bar only: no message box appears in any row.
    QVERIFY(db.messages.messages.isEmpty());
    // The bet records contest 60, four hits and the prize from draw 1.
    QCOMPARE(db.rows("SELECT CONF_CONC, CONF_ACERTO, CONF_PREMIO FROM TAB_240"),
             QStringList{"60|4|25.50"});
}

// The other pool is added first, so the checked pool has the second key. Its two bets are checked
// against contests 70 and 71.
void TestCheckingWindows::viewAndSenaPanel()
{
    PoolsDatabase db;
    const int other = db.addPool(60);
    const int pool = db.addPool(60);
    db.addBet(pool, {1, 2, 3, 4, 5, 6}); // bet 1
    db.addBet(pool, {1, 2, 3, 4, 7, 8}); // bet 2
    // In contest 70, 750 and 123456 show up in the view as the four-hit and six-hit prizes, 7,50
    // and 1.234,56. Contest 71 gives each bet three hits and no prize.
    ResultsHistory::insert({resultDraw(70, 60, {1, 2, 3, 4, 5, 6}, 750, 0, 123456),
                            resultDraw(71, 60, {1, 2, 3, 9, 10, 11})});
    JogoAtual::set(pool, Lottery::MegaSena);
    TForm_Conferencia window;
    window.show();
    window.LED_Conc_Inicial->setText("70");
    window.LED_Conc_Final->setText("71");
    QTest::mouseClick(window.BIB_Conferir, Qt::LeftButton);
    QCOMPARE(panelText(window.PAN_Sena), QStringLiteral("Senas : 0001"));

    QStringList shown;
    QStringList titles;
    QList<int> widths;
    // The callback runs when the checking view opens as a modal, which the Browse click below
    // does. It gathers titles, widths and cells, then closes the view with its own button so that
    // the click returns.
    whenModal<TForm_Visualizar_Conferencia>([&](TForm_Visualizar_Conferencia* view) {
        QCOMPARE(view->LAB_Jogo->text(), QString::fromUtf8("Número do Jogo: %1").arg(pool));
        QVERIFY(view->LAB_Jogo->font().bold());
        const QAbstractItemModel* model = view->DBG_Confere->model();
        // Hidden columns are skipped, so titles and widths hold only the visible ones: five, as
        // compared below.
        for (int column = 0; column < model->columnCount(); ++column) {
            if (view->DBG_Confere->isColumnHidden(column))
                continue;
            // A column has its width, or more when its title needs more to show whole.
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            const int width = view->DBG_Confere->columnWidth(column);
            titles << title;
            widths << width;
            QVERIFY(width >= view->DBG_Confere->horizontalHeader()->sectionSizeHint(column));
        }
        // Cells of every model column, hidden ones included, are joined with |. The expected rows
        // below have five values each.
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList values;
            for (int column = 0; column < model->columnCount(); ++column)
                values << model->data(model->index(row, column)).toString();
            shown << values.join(QLatin1Char('|'));
        }
        // Column 2, the draw, is centred.
        QCOMPARE(model->data(model->index(0, 2), Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));
        QVERIFY(view->DBG_Confere->horizontalHeader()->styleSheet().contains("purple"));
        QTest::mouseClick(view->BIB_Fechar, Qt::LeftButton);
    });
    QTest::mouseClick(window.BIB_Browse, Qt::LeftButton);
    QCOMPARE(titles, (QStringList{"# Aposta", "Concurso", "Sorteio", "Acerto",
                                  QStringLiteral("Valor - R$")}));
    // These are lower bounds. A column may be wider when its title needs the room, so each width
    // is checked with at least, not equality.
    const QList<int> specWidths{80, 70, 70, 70, 90};
    QCOMPARE(widths.size(), specWidths.size());
    for (int i = 0; i < widths.size(); ++i)
        QVERIFY2(widths[i] >= specWidths[i], qPrintable(titles[i]));
    // Rows come ordered by bet, then contest. Values use a dot between thousands and a comma
    // before the cents.
    QCOMPARE(shown, (QStringList{"1|70|Mega-Sena|6|1.234,56", "1|71|Mega-Sena|3|0,00",
                                 "2|70|Mega-Sena|4|7,50", "2|71|Mega-Sena|3|0,00"}));
    // Once the view has closed, the checking row set is no longer open.
    QVERIFY(!db.dados().SDS_Confere->isActive());

    // The sena panel empties the checking rows of every pool and closes; a new run restarts.
    QTest::keyClick(window.PAN_Sena, Qt::Key_Space);
    // The sena panel closes the window as rejected and empties TAB_250 for every pool.
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_250"), 0);
    // The other pool gets its bet after the first two, so that bet's key is 3.
    JogoAtual::set(other, Lottery::MegaSena);
    db.addBet(other, {1, 2, 3, 20, 21, 22});
    TForm_Conferencia again;
    again.show();
    again.LED_Conc_Inicial->setText("71");
    again.LED_Conc_Final->setText("71");
    QTest::mouseClick(again.BIB_Conferir, Qt::LeftButton);
    // After the table was emptied, the first new checking row takes key 1. It points at bet 3,
    // whose three hits against contest 71 are the only hits of this run.
    QCOMPARE(db.rows("SELECT PK_TAB_250_NUR, FK_TAB_240_NUR FROM TAB_250"), QStringList{"1|3"});
}

// Forty checking rows with a long prize value, shown under a 12-point font. Every column must
// still fit without a horizontal scroll, even while the vertical bar takes width.
void TestCheckingWindows::viewShowsEveryColumnWhole()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    {
        Fb::Transaction transaction(db.dados().fastPath());
        Fb::Statement insert(transaction,
                             QStringLiteral("INSERT INTO TAB_250 (FK_TAB_220_NUR, FK_TAB_240_NUR, "
                                            "CONF_CONC, CONF_SORTEIO, CONF_VALOR, CONF_TIPO) "
                                            "VALUES (?, ?, 3047, 60, 98765.43, 6)"));
        // More rows than the view shows at once: its vertical scroll bar takes room too.
        for (int bet = 1; bet <= 40; ++bet) {
            insert.setInt(0, pool);
            insert.setInt(1, bet);
            insert.execute();
        }
        transaction.commit();
    }
    // The row set is opened for the pool before the view is built, and closed again after the view
    // is gone.
    RowSet& confere = *db.dados().SDS_Confere;
    confere.setParam(QStringLiteral("P_JOGO"), pool);
    confere.open();
    // A desktop's default font, larger than the offscreen one.
    const QFont font = QApplication::font();
    QFont larger = font;
    larger.setPointSize(12);
    QApplication::setFont(larger);
    // The guard puts the original font back even when a check below fails and returns early.
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(font); });
    {
        TForm_Visualizar_Conferencia view(pool);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The vertical scroll bar is showing, yet the horizontal one has nothing to scroll, so all
        // columns fit beside it.
        QVERIFY(view.DBG_Confere->verticalScrollBar()->isVisible());
        QCOMPARE(view.DBG_Confere->horizontalScrollBar()->maximum(), 0);
    }
    confere.close();
}

// The bets window opens the checking window as a modal. After a run and a cancel, the bets row set
// shows each bet's contest, hits and prize.
void TestCheckingWindows::betsWindowShowsTheBestResults()
{
    PoolsDatabase db;
    const int pool = db.addPool(60);
    // The first bet hits four numbers of contest 80; the second hits none.
    db.addBet(pool, {1, 2, 3, 4, 5, 6}, 100, -99);
    db.addBet(pool, {10, 20, 30, 40, 50, 60});
    // 9900 comes out as the prize 99,00 on the first bet.
    ResultsHistory::insert({resultDraw(80, 60, {1, 2, 3, 4, 11, 12}, 9900)});
    JogoAtual::set(pool, Lottery::MegaSena);
    // The bets row set is opened with the pool and bet 1 before the window is built.
    RowSet& apostas = *db.dados().SDS_Apostas;
    apostas.setParam("P_NR_JOGO", pool);
    apostas.setParam("P_NR_APOSTA", 1);
    apostas.open();
    TForm_Apostas window;
    window.show();
    // Runs when the bets window's Conferir opens the checking window. It checks contest 80 and
    // cancels, which lets the click below return.
    whenModal<TForm_Conferencia>([](TForm_Conferencia* checking) {
        QTest::keyClick(checking->LED_Conc_Inicial, Qt::Key_A,
                        Qt::ControlModifier); // over the pool's contest
        QTest::keyClicks(checking->LED_Conc_Inicial, "80");
        QTest::keyClick(checking->LED_Conc_Final, Qt::Key_A,
                        Qt::ControlModifier); // over the pool's contest
        QTest::keyClicks(checking->LED_Conc_Final, "80");
        QTest::mouseClick(checking->BIB_Conferir, Qt::LeftButton);
        QTest::mouseClick(checking->BIB_Cancelar, Qt::LeftButton);
    });
    QTest::mouseClick(window.BIB_Conferir, Qt::LeftButton);
    QStringList shown;
    for (int row = 0; row < apostas.rowCount(); ++row)
        shown << QStringList{apostas.data(apostas.index(row, apostas.fieldIndex("CONF_CONC")))
                                 .toString(),
                             apostas.data(apostas.index(row, apostas.fieldIndex("CONF_ACERTO")))
                                 .toString(),
                             apostas.data(apostas.index(row, apostas.fieldIndex("CONF_PREMIO")))
                                 .toString()}
                     .join(QLatin1Char('|'));
    // The second bet has no hits, yet it still records contest 80 with zero hits and a zero prize.
    QCOMPARE(shown, (QStringList{"80|4|99,00", "80|0|0,00"}));
    apostas.close();
}

// QTEST_MAIN creates the widget application that the windows need.
QTEST_MAIN(TestCheckingWindows)
#include "tst_checking_windows.moc"
