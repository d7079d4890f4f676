// The windows of the data's safety, reached as users reach them: the main window's options
// (F8), their page "Segurança", and its buttons, pressed with the mouse and the keyboard.
#include "pools_fixture.h"

#include "common/config_file.h"
#include "data/database_care.h"
#include "gui/window_openers.h"
#include "shell/Unid_Configura_Opcoes.h"
#include "shell/Unid_Principal.h"
#include "shell/Unid_Seguranca.h"
#include "shell/startup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Opens the options from the main window, shows the page "Segurança" by a click on its tab,
// and presses the button; `act` then works the safety window it opens.
void throughTheOptions(TForm_Principal& main, QPushButton* TForm_Configura_Opcoes::*button,
                       std::function<void(TForm_Seguranca*)> act)
{
    // The handlers are registered before the click or key that opens each modal window, because
    // that click or key returns only after the window closes. The inner handler works the safety
    // window and cancels it, then the options are cancelled, and only then does the F8 keyClick
    // return. optionsSeen catches the case where F8 never opened the options.
    bool optionsSeen = false;
    whenModal<TForm_Configura_Opcoes>([&](TForm_Configura_Opcoes* options) {
        optionsSeen = true;
        QTabBar* tabs = options->PGC_Configuracoes->tabBar();
        // The page's tab index is looked up rather than fixed, so the click lands on "Segurança"
        // wherever that tab sits.
        const int page = options->PGC_Configuracoes->indexOf(options->TBS_Seguranca);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        QCOMPARE(options->PGC_Configuracoes->currentWidget(), options->TBS_Seguranca);
        whenModal<TForm_Seguranca>([act](TForm_Seguranca* window) {
            act(window);
            QTest::mouseClick(window->BIB_Cancelar, Qt::LeftButton);
        });
        QTest::mouseClick(options->*button, Qt::LeftButton);
        QTest::mouseClick(options->BIB_Cancelar, Qt::LeftButton);
    });
    // After the previous modal windows close, the main window is activated again so that F8
    // reaches its shortcut.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_F8);
    QVERIFY(optionsSeen);
}

// Types a text over the edit's contents.
void typeOver(QLineEdit* edit, const QString& text)
{
    // Ctrl+A selects the whole text first, so the typed text replaces the suggested file name
    // rather than adding to it.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestSeguranca : public QObject
{
    Q_OBJECT
private slots:
    // Restores the full set of window openers before each test, as in the main window's tests, so
    // F8 finds the options window.
    void init()
    {
        WindowOpeners::clear();
        registerWindowOpeners();
    }
    void backupThenRestoreThroughTheOptions();
    void checkThroughTheOptions();
    void copiesShownOnTheOptionsPage();
};

void TestSeguranca::backupThenRestoreThroughTheOptions()
{
    PoolsDatabase db;
    Startup::setProcessValues(db.folder().path(), LoginSettings{});
    // The snapshot before the backup holds the 50 bets of the first pool. The later rows are
    // compared against it to show what the restore brings back.
    const int pool = db.addPool(60, QStringLiteral("BOLAO ANTIGO"));
    db.addBets(pool, 50);
    const QStringList before = db.rows(QStringLiteral("SELECT * FROM TAB_240 ORDER BY 1"));
    TForm_Principal main(db.folder().path());
    main.show();

    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("minha-copia.fbk"));
    throughTheOptions(main, &TForm_Configura_Opcoes::BIB_CopiaSeguranca,
                      [&](TForm_Seguranca* window) {
                          QCOMPARE(window->parentWidget()->objectName(),
                                   QStringLiteral("TForm_Configura_Opcoes"));
                          QVERIFY(window->LED_Arquivo->text().endsWith(
                              DatabaseCare::backupFileName(QDate::currentDate())));
                          typeOver(window->LED_Arquivo, file);
                          QTest::mouseClick(window->BIB_Executar, Qt::LeftButton);
                          QVERIFY(window->LAB_Andamento->text().startsWith(
                              QString::fromUtf8("Cópia de segurança gravada")));
                      });
    QVERIFY(QFileInfo(file).size() > 0);
    QCOMPARE(db.messages.messages.last().caption, QString::fromUtf8("Cópia de Segurança"));

    // Changes after the backup, that the restore takes away.
    db.addBets(db.addPool(26, QStringLiteral("BOLAO NOVO")), 20);
    const QStringList changed = db.rows(QStringLiteral("SELECT * FROM TAB_240 ORDER BY 1"));

    // The question defaults to "Não": answered so, nothing changes.
    for (const MessageService::Answer answer :
         {MessageService::Answer::No, MessageService::Answer::Yes}) {
        db.messages.messages.clear();
        db.messages.answers = {answer};
        throughTheOptions(main, &TForm_Configura_Opcoes::BIB_RestauraCopia,
                          [&](TForm_Seguranca* window) {
                              typeOver(window->LED_Arquivo, file);
                              // Space presses the button it is sent to, which covers the keyboard
                              // route where the backup used the mouse.
                              QTest::keyClick(window->BIB_Executar, Qt::Key_Space);
                          });
        QVERIFY(db.messages.texts().value(0).contains(QString::fromUtf8("serão substituídos")));
        QCOMPARE(db.rows(QStringLiteral("SELECT * FROM TAB_240 ORDER BY 1")),
                 answer == MessageService::Answer::No ? changed : before);
    }
    QVERIFY2(db.messages.texts().last().contains(QStringLiteral("foi restaurada")),
             qPrintable(db.messages.texts().join('\n')));
    QCOMPARE(DatabaseCare::automaticCopies(db.folder().databasePath()).size(), 1);
}

// The check window has no file edit, so LED_Arquivo is null. Its result appears both in the
// window's progress label and as the only message shown.
void TestSeguranca::checkThroughTheOptions()
{
    PoolsDatabase db;
    Startup::setProcessValues(db.folder().path(), LoginSettings{});
    db.addBets(db.addPool(60), 30);
    TForm_Principal main(db.folder().path());
    main.show();
    throughTheOptions(main, &TForm_Configura_Opcoes::BIB_VerificaBase, [](TForm_Seguranca* window) {
        QVERIFY(!window->LED_Arquivo);
        QTest::mouseClick(window->BIB_Executar, Qt::LeftButton);
        QCOMPARE(window->LAB_Andamento->text(),
                 QString::fromUtf8("A base de dados não tem nenhum problema."));
    });
    QCOMPARE(db.messages.texts(),
             QStringList{QString::fromUtf8("A base de dados não tem nenhum problema.")});
}

// Two automatic copies exist, so the page's count reads ": 2, ". The test unchecks the weekly copy
// with a click and lowers the kept copies from 5 to 4 with the Down key. Saving writes both values
// to the config file, and they are read back from there.
void TestSeguranca::copiesShownOnTheOptionsPage()
{
    PoolsDatabase db;
    const QString database = db.folder().databasePath();
    DatabaseCare::automaticCopy(database, 5, {});
    DatabaseCare::automaticCopy(database, 5, {});
    TForm_Configura_Opcoes options(ConfigFile::pathIn(db.folder().path()));
    QVERIFY2(options.LAB_Copias->text().contains(QStringLiteral(": 2, ")),
             qPrintable(options.LAB_Copias->text()));
    QVERIFY(options.CKB_CopiaSemanal->isChecked());
    QCOMPARE(options.SPE_CopiasMantidas->value(), 5);
    options.show();
    options.PGC_Configuracoes->setCurrentWidget(options.TBS_Seguranca);
    QTest::mouseClick(options.CKB_CopiaSemanal, Qt::LeftButton);
    options.SPE_CopiasMantidas->setFocus();
    QTest::keyClick(options.SPE_CopiasMantidas, Qt::Key_Down);
    QTest::mouseClick(options.BIB_Salvar, Qt::LeftButton);
    const DatabaseCare::CopySettings saved =
        DatabaseCare::CopySettings::read(ConfigFile::pathIn(db.folder().path()));
    QVERIFY(!saved.weekly);
    QCOMPARE(saved.kept, 4);
}

QTEST_MAIN(TestSeguranca)
#include "tst_seguranca.moc"
