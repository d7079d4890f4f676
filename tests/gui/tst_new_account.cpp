// A new user's first hour on an installed program, as the guide leads it, through the real
// windows with keys and clicks: an account with no documents folder, the first start's
// preparation, the first steps left in view under the mouse, results unpacked from the
// operator's archive in the downloads folder and imported, the guide beside a window, a
// Mega-Sena pool typed in with its date, random bets checked against the pool's contests, and
// a report and the slips printed to PDF files in the documents folder.
#include "bets/Unid_Apostas_Cad.h"
#include "common/message_area.h"
#include "data/Unid_Dados.h"
#include "gui/window_openers.h"
#include "pools/Unid_Apostas.h"
#include "pools/Unid_Conferencia.h"
#include "pools/Unid_Jogos.h"
#include "pools/Unid_Jogos_Cad.h"
#include "pools/Unid_Visualizar_Conferencia.h"
#include "printing/Unid_Impressao.h"
#include "printing/Unid_Preview.h"
#include "printing/Unid_Print.h"
#include "printing/print_dialogs.h"
#include "printing_fixture.h"
#include "results/Unid_Resultado_Importa.h"
#include "results/Unid_Resultado_Matriz.h"
#include "shell/Unid_Ajuda.h"
#include "shell/Unid_Principal.h"
#include "shell/first_start_window.h"
#include "shell/program_folder.h"
#include "shell/startup.h"
#include "support/results_history.h"
#include "tst_result_import_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>

#include <QToolButton>
#include <memory>

class TestNewAccount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstStartPreparesInWords();
    void firstStepsStayUnderTheMouse();
    void resultsFromTheDownloadedArchive();
    void poolTypedFieldByField();
    void reportAndSlipsToPdfFiles();
    void cleanupTestCase();

private:
    std::unique_ptr<FreshHome> m_home;
    std::unique_ptr<RecordingMessageService> m_messages;
    QString m_downloads;
    QString m_documents;
    QString m_archive;
    QString m_folder;
    std::unique_ptr<TForm_Dados> m_dados;
    std::unique_ptr<TForm_Principal> m_principal;
};

namespace {

QStringList rows(TForm_Dados& dados, const QString& sql)
{
    QStringList result;
    QSqlQuery query(dados.database());
    if (!query.exec(sql))
        return {query.lastError().text()};
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < query.record().count(); ++column)
            values << query.value(column).toString();
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

void click(QWidget* widget)
{
    QVERIFY2(widget->isVisible() && widget->isEnabled(), qPrintable(widget->objectName()));
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A key as the keyboard gives it: to the focused control of the active window.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* window = QApplication::activeWindow();
    QVERIFY(window);
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

// The user clicks the main window's picture, which brings it to the front.
void bringToFront(TForm_Principal& principal)
{
    QWidget* background = principal.findChild<QWidget*>(QStringLiteral("PAN_Fundo"));
    QTest::mouseClick(background, Qt::LeftButton);
    principal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
}

// The guide window on the screen, if any.
TForm_Ajuda* shownGuide()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* guide = qobject_cast<TForm_Ajuda*>(window); guide && guide->isVisible())
            return guide;
    return nullptr;
}

} // namespace

void TestNewAccount::initTestCase()
{
    if (PrintDialogs::hasPrinter())
        QSKIP("printing without a printer needs a machine without one");
    prepareTestEngine();
    m_home = std::make_unique<FreshHome>();
    m_messages = std::make_unique<RecordingMessageService>();
    m_documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(m_documents.startsWith(m_home->path()) && !QFileInfo::exists(m_documents));

    // The operator's archive the user downloaded.
    m_downloads = QDir(m_home->path()).filePath(QStringLiteral("Downloads"));
    QVERIFY(QDir().mkpath(m_downloads));
    QFile page(ResultsHistory::fixturesFolder() +
               QStringLiteral("/../operator-pages/d_megasc_2340.htm"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    m_archive = QDir(m_downloads).filePath(QStringLiteral("D_MEGASC.ZIP"));
    ImportFixtures::writeZip(m_archive, {{QStringLiteral("D_MEGASC.HTM"), page.readAll()}});
}

void TestNewAccount::firstStartPreparesInWords()
{
    // The first start of the installed program prepares the user's data folder, saying in
    // words what it prepares, with a bar.
    m_folder = ProgramFolder::perUserFolder(QProcessEnvironment::systemEnvironment());
    const QString& folder = m_folder;
    QVERIFY(folder.startsWith(m_home->path()));
    const QString assets =
        QDir::cleanPath(ResultsHistory::fixturesFolder() + QStringLiteral("/../../assets"));
    QStringList preparing;
    {
        FirstStartWindow window;
        QString error;
        QVERIFY2(ProgramFolder::preparePerUserFolder(
                     folder, assets, &error,
                     [&](const Frequencias::BuildProgress& step) {
                         window.showProgress(step);
                         if (!preparing.contains(window.LAB_Preparo->text()))
                             preparing << window.LAB_Preparo->text();
                     }),
                 qPrintable(error));
        QVERIFY(window.isVisible());
        QCOMPARE(window.PGB_Preparo->value(), window.PGB_Preparo->maximum());
    }
    QCOMPARE(preparing.first(),
             QString::fromUtf8("Preparando a contagem de dezenas da Dupla Sena"));
    QVERIFY2(!preparing.join(' ').contains(QStringLiteral("TAB_")),
             qPrintable(preparing.join('\n')));
    // The guide as an installed program finds it.
    QVERIFY(QFile::link(QStringLiteral(APURADOR_SOURCE_DIR "/docs/guia"),
                        QDir(folder).filePath(QStringLiteral("guia"))));

    Startup startup(folder);
    QVERIFY(startup.checkConfiguration());
    QVERIFY(startup.wasFirstStart());
    m_dados = std::make_unique<TForm_Dados>(folder);
    QCOMPARE(m_dados->create(), TForm_Dados::Startup::Connected);
    registerWindowOpeners();
    m_principal = std::make_unique<TForm_Principal>(folder);
    m_principal->suggestFirstSteps();
    WindowOpeners::open(QString::fromLatin1(WindowOpeners::StartupResultsMatrix),
                        m_principal.get());
    m_principal->show();
    QVERIFY(QTest::qWaitForWindowActive(m_principal.get()));
}

void TestNewAccount::firstStepsStayUnderTheMouse()
{
    TForm_Principal& principal = *m_principal;
    // The window opens under the mouse: how to begin stays in view; a button's hint shows
    // only while the mouse is over it.
    const QString firstSteps = principal.messageText();
    QVERIFY2(firstSteps.contains(QStringLiteral("Ctrl+I")), qPrintable(firstSteps));
    QWidget* background = principal.findChild<QWidget*>(QStringLiteral("PAN_Fundo"));
    QTest::mouseMove(background, background->rect().center());
    QCOMPARE(principal.messageText(), firstSteps);
    QTest::mouseMove(principal.buttons[1]);
    QCOMPARE(principal.messageText(), QStringLiteral("Acompanhamento de apostas."));
    QTest::mouseMove(background, background->rect().center());
    QCOMPARE(principal.messageText(), firstSteps);
}

void TestNewAccount::resultsFromTheDownloadedArchive()
{
    RecordingMessageService& messages = *m_messages;
    // Resultados (F2), Ctrl+I: the archive is chosen from the downloads, unpacked, and its
    // page imported; the matrix then shows the newest Mega-Sena contest. F1 there opens the
    // guide at the results chapter, beside the matrix.
    QString guideChapter;
    bool guideUsable = false;
    whenModal<TForm_Resultado_Matriz>([&](TForm_Resultado_Matriz* matrix) {
        QVERIFY(QTest::qWaitForWindowActive(matrix));
        whenModal<TForm_Resultado_Importa>([&](TForm_Resultado_Importa* import) {
            QVERIFY(QTest::qWaitForWindowActive(import));
            messages.fileNames << m_archive;
            click(import->SPB_Arq_Zip);
            click(import->BIB_Descompactar);
            const QString unpacked = QDir(m_downloads).filePath(QStringLiteral("D_MEGASC.HTM"));
            QCOMPARE(import->LED_Arq_Res->text(), unpacked);
            QVERIFY(import->CKB_Estatistica->isChecked());
            click(import->BIB_Importar);
            click(import->BIB_Sair);
        });
        click(matrix->findChild<QToolButton*>(QStringLiteral("BIB_ImportaArquivo")));
        QVERIFY2(matrix->currentLottery() == 60, qPrintable(messages.texts().join('\n')));
        QCOMPARE(matrix->LED_Conc->text(), QStringLiteral("2340"));

        QTest::keyClick(matrix->LED_Conc, Qt::Key_F1);
        TForm_Ajuda* guide = shownGuide();
        QVERIFY(guide);
        guideChapter = QFileInfo(guide->MEM_Guia->source().toLocalFile()).fileName();
        QVERIFY(QTest::qWaitForWindowExposed(guide));
        QTest::mouseClick(guide->SPB_Indice, Qt::LeftButton);
        guideUsable = guide->MEM_Guia->source().toLocalFile().endsWith(QStringLiteral("index.md"));
        click(matrix->BIB_Fechar);
    });
    press(Qt::Key_F2);
    QCOMPARE(messages.fileFolders.value(0), m_downloads);
    QVERIFY2(messages.texts().contains(QString::fromUtf8("Arquivo Descompactado com Sucesso!\r"
                                                         "Página de resultados gravada em ") +
                                       QDir(m_downloads).filePath(QStringLiteral("D_MEGASC.HTM"))),
             qPrintable(messages.texts().join('\n')));
    QVERIFY(messages.texts().contains(QStringLiteral("Total de Registros Importados: 002340")));
    QCOMPARE(guideChapter, QStringLiteral("resultados.md"));
    QVERIFY(guideUsable);
    QVERIFY(shownGuide()); // still open beside the main window
}

void TestNewAccount::poolTypedFieldByField()
{
    bringToFront(*m_principal);
    TForm_Dados& dados = *m_dados;
    // Jogos (F3), Ctrl+Insert: the pool typed in field by field with Tab, its date replaced by
    // the one typed; Ctrl+J its bets: twelve random ones, then their checking, which starts on
    // the pool's contests and names the draw.
    QStringList checkingStart;
    QStringList checkingDraws;
    whenModal<TForm_Jogos>([&](TForm_Jogos* pools) {
        QVERIFY(QTest::qWaitForWindowActive(pools));
        whenModal<TForm_Jogos_Cad>([&](TForm_Jogos_Cad* pool) {
            QVERIFY(QTest::qWaitForWindowActive(pool));
            QCOMPARE(QApplication::focusWidget(), pool->LED_Descricao);
            QTest::keyClicks(pool->LED_Descricao, QStringLiteral("Bolao da firma"));
            QTest::keyClick(pool->LED_Descricao, Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("17122026"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2339"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2340"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), pool->CBX_Tipo_Jogo);
            QTest::keyClick(pool->CBX_Tipo_Jogo, Qt::Key_M);
            click(pool->BIB_Salvar);
        });
        press(Qt::Key_Insert, Qt::ControlModifier);

        whenModal<TForm_Apostas>([&](TForm_Apostas* bets) {
            QVERIFY(QTest::qWaitForWindowActive(bets));
            whenModal<TForm_Apostas_Cad>([&](TForm_Apostas_Cad* generator) {
                QVERIFY(QTest::qWaitForWindowActive(generator));
                click(generator->RDG_Opcoes->findChildren<QRadioButton*>().at(
                    TForm_Apostas_Cad::Aleatorios));
                click(generator->LED_Valor);
                QTest::keyClick(generator->LED_Valor, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(generator->LED_Valor, QStringLiteral("5,00"));
                click(generator->LED_Apostas);
                QTest::keyClicks(generator->LED_Apostas, QStringLiteral("12"));
                QTest::keyClick(generator->LED_Apostas, Qt::Key_Tab);
                click(generator->BIB_Processa);
                click(generator->BIB_Sair);
            });
            click(bets->BIB_Incluir);
            whenModal<TForm_Conferencia>([&](TForm_Conferencia* checking) {
                QVERIFY(QTest::qWaitForWindowActive(checking));
                checkingStart << checking->LED_Conc_Inicial->text()
                              << checking->LED_Conc_Final->text();
                click(checking->BIB_Conferir);
                whenModal<TForm_Visualizar_Conferencia>([&](TForm_Visualizar_Conferencia* view) {
                    QVERIFY(QTest::qWaitForWindowActive(view));
                    const QAbstractItemModel* model = view->DBG_Confere->model();
                    for (int row = 0; row < model->rowCount(); ++row)
                        checkingDraws << model->data(model->index(row, 2)).toString();
                    click(view->BIB_Fechar);
                });
                click(checking->BIB_Browse);
                click(checking->BIB_Cancelar);
            });
            click(bets->BIB_Conferir);
            click(bets->BIB_Sair);
        });
        press(Qt::Key_J, Qt::ControlModifier);
        press(Qt::Key_Escape);
    });
    press(Qt::Key_F3);
    QCOMPARE(rows(dados, QStringLiteral("SELECT DESCRICAO, TIP_JOGO, DTA_JOGO, CONC_INICIAL, "
                                        "CONC_FINAL FROM TAB_220")),
             QStringList{QStringLiteral("BOLAO DA FIRMA                |60|2026-12-17|2339|2340")});
    QCOMPARE(
        rows(dados, QStringLiteral("SELECT COUNT(*) FROM TAB_240 WHERE CONF_CONC IS NOT NULL")),
        QStringList{QStringLiteral("12")});
    QCOMPARE(checkingStart, QStringList({QStringLiteral("2339"), QStringLiteral("2340")}));
    QVERIFY(!checkingDraws.isEmpty());
    QCOMPARE(checkingDraws.filter(QStringLiteral("Mega-Sena")), checkingDraws);
}

void TestNewAccount::reportAndSlipsToPdfFiles()
{
    bringToFront(*m_principal);
    RecordingMessageService& messages = *m_messages;
    // Impressão (F7): the report of the pool's bets, previewed and printed (Ctrl+P); with no
    // printer the PDF file is asked for at once, in the documents folder made for it, and the
    // user is told where it went.
    const QString report = QDir(m_documents).filePath(QStringLiteral("apostas.pdf"));
    QStringList printingStart;
    whenModal<TForm_Impressao>([&](TForm_Impressao* printing) {
        QVERIFY(QTest::qWaitForWindowActive(printing));
        whenModal<TForm_Preview>([&](TForm_Preview* preview) {
            QVERIFY(QTest::qWaitForWindowActive(preview));
            whenModal<TForm_Print>([&](TForm_Print* options) {
                QVERIFY(QTest::qWaitForWindowActive(options));
                messages.fileNames << report;
                click(options->BBImprimir);
            });
            press(Qt::Key_P, Qt::ControlModifier);
            press(Qt::Key_Escape);
        });
        click(printing->RDG_Impressao->findChildren<QRadioButton*>().at(
            TForm_Impressao::ApostasJogo));
        printingStart << printing->LED_Numero_Jogo->text();
        click(printing->BIB_Processa);
    });
    press(Qt::Key_F7);
    QCOMPARE(messages.fileFolders.last(),
             QDir(m_documents).filePath(QStringLiteral("Listagem de Apostas de Um Jogo.pdf")));
    QCOMPARE(messages.texts().last(), QStringLiteral("Arquivo gravado em ") + report);
    QVERIFY2(pdfText(report).contains(QStringLiteral("BOLAO DA FIRMA")),
             qPrintable(pdfText(report)));

    // Its slips: the window starts on the pool and its lottery, and Ok asks for the file.
    const QString slips = QDir(m_documents).filePath(QStringLiteral("volantes.pdf"));
    whenModal<TForm_Impressao>([&](TForm_Impressao* printing) {
        QVERIFY(QTest::qWaitForWindowActive(printing));
        click(printing->RDG_Impressao->findChildren<QRadioButton*>().at(
            TForm_Impressao::CartelasJogo));
        printingStart << printing->LED_Numero_Jogo->text()
                      << printing->CBX_Tipo_Aposta->currentText()
                      << printing->CBX_Layout->currentText();
        messages.fileNames << slips;
        click(printing->BIB_Processa);
    });
    press(Qt::Key_F7);
    QCOMPARE(printingStart,
             QStringList({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Mega Sena"),
                          QStringLiteral("Mega Sena")}));
    QCOMPARE(messages.texts().last(), QStringLiteral("Arquivo gravado em ") + slips);
    const QString slipText = pdfText(slips);
    QVERIFY2(slipText.contains(QString::fromUtf8("Número: 000001")) &&
                 slipText.contains(QString::fromUtf8("Número: 000010")),
             qPrintable(slipText));
}

void TestNewAccount::cleanupTestCase()
{
    m_principal.reset();
    m_dados.reset();
    m_messages.reset();
    m_home.reset();
}

QTEST_MAIN(TestNewAccount)
#include "tst_new_account.moc"
