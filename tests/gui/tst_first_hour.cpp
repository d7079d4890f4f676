// The guide's first hour on a fresh program folder, through the real windows: first start,
// results loaded from the operator's page with their statistics counted, a player, a pool
// with a participant, random bets, their checking and their slips printed to a PDF.
#include "bets/Unid_Apostas_Cad.h"
#include "common/message_area.h"
#include "data/Unid_Dados.h"
#include "gui/window_openers.h"
#include "pools/Unid_Apostas.h"
#include "pools/Unid_Conferencia.h"
#include "pools/Unid_Jogadores.h"
#include "pools/Unid_Jogadores_Cad.h"
#include "pools/Unid_Jogos.h"
#include "pools/Unid_Jogos_Cad.h"
#include "pools/Unid_Participantes.h"
#include "pools/Unid_Participantes_Cad.h"
#include "printing/Unid_Impressao.h"
#include "printing/print_dialogs.h"
#include "printing_fixture.h"
#include "results/Unid_Resultado_Importa.h"
#include "results/Unid_Resultado_Matriz.h"
#include "shell/Unid_Principal.h"
#include "shell/first_start.h"
#include "shell/startup.h"
#include "support/results_history.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

// Holds the whole first hour as one slot, because each step reads what the one before it left in
// the database: the pool needs the imported contests, the checking needs the bets, the printing
// needs the pool.
class TestFirstHour : public QObject
{
    Q_OBJECT
private slots:
    // Steps run in the guide's order; before each window is opened from the main window, whenModal
    // handlers are set up to drive it, and the counts after each call read what those handlers
    // saved.
    void fromAFreshFolderToPrintedSlips();
};

namespace {

// Returns the first column of the first row as an integer, or -1 when the statement fails or
// yields no row, so a broken query shows up as a plain mismatch in QCOMPARE.
int count(TForm_Dados& dados, const QString& sql)
{
    QSqlQuery query(dados.database());
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Looks the action up by its object name and triggers it as the menu or its shortcut would.
void openFromMainWindow(TForm_Principal& principal, const char* action)
{
    principal.action(QString::fromLatin1(action))->trigger();
}

} // namespace

void TestFirstHour::fromAFreshFolderToPrintedSlips()
{
    prepareTestEngine();
    // Kept for the whole run: its texts are compared after the import and joined into the failure
    // message when no PDF appears.
    RecordingMessageService messages;
    // The folder and all it holds are removed when the test returns.
    QTemporaryDir folder;
    // The folder as the run command lays it out: the marker of a fresh installation and a
    // database made by the database tool.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("dados"))));
    // The slips' pictures, as the run command copies them beside the programs.
    const QDir pictures(ResultsHistory::fixturesFolder() +
                        QStringLiteral("/../../../assets/imagens"));
    // QFile::copy does not create folders, so imagens must exist before the loop; if the pictures
    // folder is missing, the loop copies nothing.
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("imagens"))));
    for (const QString& picture : pictures.entryList({QStringLiteral("*.bmp")}, QDir::Files))
        QVERIFY(QFile::copy(pictures.filePath(picture),
                            folder.filePath(QStringLiteral("imagens/") + picture)));
    // Written before Startup is built, so that wasFirstStart reports true below.
    writeFileBytes(FirstStart::markerPath(folder.path()), FirstStart::FreshInstallation);
    // Builds the database file inside the dados folder made above.
    QProcess criabase;
    criabase.start(QStringLiteral(CRIABASE_PROGRAM),
                   {folder.filePath(QStringLiteral("dados/zephano.fdb"))});
    // Waits at most 600000 ms, ten minutes; on a non-zero exit the tool's error output becomes the
    // failure text.
    QVERIFY(criabase.waitForFinished(600000));
    QVERIFY2(criabase.exitCode() == 0, criabase.readAllStandardError().constData());

    // First start: the main window says how to begin.
    Startup startup(folder.path());
    QVERIFY(startup.checkConfiguration());
    QVERIFY(startup.wasFirstStart());
    TForm_Dados dados(folder.path());
    // Connects to the database the tool just made; count() uses this same connection.
    QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);
    registerWindowOpeners();
    TForm_Principal principal(folder.path());
    principal.suggestFirstSteps();
    // On failure, shows the whole suggestion so a changed wording is easy to see.
    QVERIFY2(principal.messageText().contains(QStringLiteral("Ctrl+I")),
             qPrintable(principal.messageText()));
    WindowOpeners::open(QString::fromLatin1(WindowOpeners::StartupResultsMatrix), &principal);
    principal.show();

    // Resultados (F2), "Importar Arquivo": the operator's page, statistics ticked.
    whenModal<TForm_Resultado_Matriz>([](TForm_Resultado_Matriz* matrix) {
        // Set up inside the matrix handler, before the button that opens the import window is
        // clicked.
        whenModal<TForm_Resultado_Importa>([](TForm_Resultado_Importa* import) {
            // Statistics are ticked by default; the TAB_110 and TAB_140 sums below depend on it.
            QVERIFY(import->CKB_Estatistica->isChecked());
            import->LED_Arq_Res->setText(ResultsHistory::fixturesFolder() +
                                         QStringLiteral("/../operator-pages/d_megasc_2340.htm"));
            import->BIB_Importar->click();
            import->BIB_Sair->click();
        });
        matrix->findChild<QToolButton*>(QStringLiteral("BIB_ImportaArquivo"))->click();
        matrix->ACT_Fechar->trigger();
    });
    openFromMainWindow(principal, "ACT_Resultados");
    // The empty matrix warns once; after the import it shows the Mega-Sena contests.
    QCOMPARE(messages.texts(),
             QStringList({QString::fromUtf8("Nenhum resultado encontrado!\rVocê deve cadastrar ou "
                                            "importar resultados."),
                          QStringLiteral("Total de Registros Importados: 002340")}));
    // 2340 contests of SORTEIO 60, matching the zero-padded 002340 in the import message; TAB_110
    // must sum to 2340 × 6 = 14040 and TAB_140 to 2340 × 15 = 35100.
    QCOMPARE(count(dados, "SELECT COUNT(*) FROM TAB_100 WHERE SORTEIO = 60"), 2340);
    QCOMPARE(count(dados, "SELECT SUM(QUANT) FROM TAB_110 WHERE SORTEIO = 60"), 2340 * 6);
    QCOMPARE(count(dados, "SELECT SUM(QUANT) FROM TAB_140 WHERE SORTEIO = 60"), 2340 * 15);

    // Jogadores (F4), "Incluir".
    whenModal<TForm_Jogadores>([](TForm_Jogadores* players) {
        whenModal<TForm_Jogadores_Cad>([](TForm_Jogadores_Cad* player) {
            // Typed in mixed case; the check below looks for the upper-case name.
            QTest::keyClicks(player->LED_Nome, QStringLiteral("Maria da Silva"));
            player->BIB_Salvar->click();
        });
        players->ACT_Incluir->trigger();
        players->ACT_Fechar->trigger();
    });
    openFromMainWindow(principal, "ACT_Jogadores");
    QCOMPARE(count(dados, "SELECT COUNT(*) FROM TAB_210 WHERE NOME = 'MARIA DA SILVA'"), 1);

    // Jogos (F3): the first pool, its participant, twelve random bets and their checking.
    whenModal<TForm_Jogos>([](TForm_Jogos* pools) {
        whenModal<TForm_Jogos_Cad>([](TForm_Jogos_Cad* pool) {
            QTest::keyClicks(pool->LED_Descricao, QStringLiteral("Bolao da firma"));
            // Index 1 is the type that the TAB_220 check stores as TIP_JOGO 60.
            pool->CBX_Tipo_Jogo->setCurrentIndex(1);
            // The pool covers the last two imported contests, the same range the checking uses.
            pool->LED_Conc_Inicial->setText(QStringLiteral("2339"));
            pool->LED_Conc_Final->setText(QStringLiteral("2340"));
            pool->BIB_Salvar->click();
        });
        pools->findChild<QToolButton*>(QStringLiteral("BIB_Incluir"))->click();

        whenModal<TForm_Participantes>([](TForm_Participantes* participants) {
            whenModal<TForm_Participantes_Cad>([](TForm_Participantes_Cad* participant) {
                // Two quotas, counted in TAB_230 below.
                participant->LED_Quant_Cotas->setText(QStringLiteral("2"));
                participant->BIB_Salvar->click();
            });
            participants->BIB_Incluir->click();
            participants->BIB_Sair->click();
        });
        pools->ACT_Participantes->trigger();

        whenModal<TForm_Apostas>([](TForm_Apostas* bets) {
            whenModal<TForm_Apostas_Cad>([](TForm_Apostas_Cad* generator) {
                // Picks the button by the form's own constant, relying on findChildren listing the
                // radio buttons in that order.
                generator->RDG_Opcoes->findChildren<QRadioButton*>()
                    .at(TForm_Apostas_Cad::Aleatorios)
                    ->click();
                // Decimal comma; stored as VAL_APOSTA 5.
                generator->LED_Valor->setText(QStringLiteral("5,00"));
                // Typed, then Tab to the next field, as the guide says.
                generator->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(generator));
                generator->LED_Apostas->setFocus();
                QTest::keyClicks(generator->LED_Apostas, QStringLiteral("12"));
                QTest::keyClick(generator->LED_Apostas, Qt::Key_Tab);
                // The process button must be enabled once Tab has moved focus off the bet count.
                QVERIFY(generator->BIB_Processa->isEnabled());
                generator->BIB_Processa->click();
                generator->BIB_Sair->click();
            });
            bets->BIB_Incluir->click();
            whenModal<TForm_Conferencia>([](TForm_Conferencia* checking) {
                checking->LED_Conc_Inicial->setText(QStringLiteral("2339"));
                checking->LED_Conc_Final->setText(QStringLiteral("2340"));
                // Marks each bet of the pool as checked; all twelve must then have CONF_CONC set.
                checking->BIB_Conferir->click();
                checking->BIB_Cancelar->click();
            });
            bets->BIB_Conferir->click();
            bets->BIB_Sair->click();
        });
        pools->ACT_Apostas->trigger();
        pools->ACT_Fechar->trigger();
    });
    openFromMainWindow(principal, "ACT_Jogos");
    QCOMPARE(count(dados, "SELECT COUNT(*) FROM TAB_220 WHERE TIP_JOGO = 60"), 1);
    QCOMPARE(count(dados, "SELECT COUNT(*) FROM TAB_230 WHERE QTD_COTAS = 2"), 1);
    QCOMPARE(count(dados, "SELECT COUNT(*) FROM TAB_240 WHERE VAL_APOSTA = 5"), 12);
    QCOMPARE(count(dados, "SELECT COUNT(*) FROM TAB_240 WHERE CONF_CONC IS NOT NULL"), 12);
    // One pool exists, so the query has one row, which counts the twelve bets.
    QCOMPARE(count(dados, "SELECT QTD_APOSTAS FROM TAB_220"), 12);

    // Impressão (F7), "Cartelas de Um Jogo", into a PDF.
    const QString pdf = folder.filePath(QStringLiteral("volantes.pdf"));
    // Replaces the print dialog: the printer writes to the PDF path instead, and pdf is captured
    // by reference, so the runner is reset before the test returns.
    PrintDialogs::setPrintRunner([&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    whenModal<TForm_Impressao>([](TForm_Impressao* printing) {
        printing->RDG_Impressao->findChildren<QRadioButton*>()
            .at(TForm_Impressao::CartelasJogo)
            ->click();
        printing->LED_Numero_Jogo->setText(QStringLiteral("1"));
        // setCurrentText picks the item with this exact text; if none matches, the choice stays as
        // it was.
        printing->CBX_Tipo_Aposta->setCurrentText(QStringLiteral("Mega Sena"));
        printing->CBX_Layout->setCurrentText(QStringLiteral("Mega Sena"));
        printing->BIB_Processa->click();
    });
    openFromMainWindow(principal, "ACT_Impressao");
    // Restores the default runner so later printing shows the dialog again.
    PrintDialogs::setPrintRunner({});
    // If printing failed, the recorded messages say why.
    QVERIFY2(QFile::exists(pdf), qPrintable(messages.texts().join('\n')));
    const QString slips = pdfText(pdf);
    // Twelve bets, three to a Mega-Sena slip: four slips, numbered by their first bet.
    QCOMPARE(pdfPages(pdf), 1);
    // With three bets to a slip, the slips start at bets 1, 4, 7 and 10; the first and last
    // numbers are checked.
    QVERIFY2(slips.contains(QString::fromUtf8("Número: 000001")) &&
                 slips.contains(QString::fromUtf8("Número: 000010")),
             qPrintable(slips));
}

// Builds the application object the windows need and runs the slot.
QTEST_MAIN(TestFirstHour)
#include "tst_first_hour.moc"
