// A new user's first hour on an installed program, as the guide leads it, through the real
// windows with keys and clicks: an account with no documents folder, the first start's
// preparation, the first steps left in view under the mouse, results unpacked from the
// operator's archive in the downloads folder and imported, and the guide beside a window.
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

void TestNewAccount::cleanupTestCase()
{
    m_principal.reset();
    m_dados.reset();
    m_messages.reset();
    m_home.reset();
}

QTEST_MAIN(TestNewAccount)
#include "tst_new_account.moc"
