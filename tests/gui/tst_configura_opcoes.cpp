// The options dialog: filling from the configuration file and saving the page showing.
#include "support/test_support.h"

#include "common/config_file.h"
#include "common/password_codec.h"
#include "shell/Unid_Configura_Opcoes.h"
#include "shell/startup.h"

#include "build_settings.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Gives one character per day box, '1' for ticked. The pages show six boxes while the file keeps
// seven characters: the file's "1100001" shows as "100001".
QString days(const TForm_Configura_Opcoes::LotteryPage& page)
{
    QString ticked;
    for (QCheckBox* box : page.dia)
        ticked += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return ticked;
}

// Changes every field of every page.
void changeEverything(TForm_Configura_Opcoes& dialog)
{
    // Every field of both lottery pages and of the access page is changed. A save from any one
    // page can then reveal fields of the other pages leaking into the file.
    for (auto* page : {&dialog.DS, &dialog.MS}) {
        page->atualiza->setChecked(true);
        page->numeroSorteio->setText(QStringLiteral("2345"));
        page->dataSorteio->setDate(QDate(2010, 9, 15));
        for (QCheckBox* box : page->dia)
            box->setChecked(true);
        page->servidorFTP->setText(QStringLiteral("ftp.example.com"));
        page->arquivoFTP->setText(QStringLiteral("resultado.rsx"));
        page->usuarioFTP->setText(QStringLiteral("anonimo"));
        page->senhaFTP->setText(QStringLiteral("segredo"));
    }
    dialog.LED_ChaveUsuario->setText(QStringLiteral("JOAO"));
    dialog.CKB_LoginPrompt->setChecked(false);
    // The password is left empty with no login asked, which the dialog allows; with a login asked
    // it refuses an empty password, as loginAskedWithoutPasswordIsRefused checks.
    dialog.LED_SenhaUsuario->setText(QString());
    dialog.LED_NomeUsuario->setText(QString::fromUtf8("JOÃO DA SILVA"));
}

} // namespace

class TestConfiguraOpcoes : public QObject
{
    Q_OBJECT
private slots:
    void savingOnePageLeavesEveryOtherLine_data();
    void savingOnePageLeavesEveryOtherLine();
    void tuesdayAndFridayShowAgain();
    void fileWithoutUpdatesShowsTheDefaults();
    void badDateIsReportedAndTheDialogStillOpens();
    void showPasswordToggles();
    void loginAskedWithoutPasswordIsRefused_data();
    void loginAskedWithoutPasswordIsRefused();
    void characterOutsideWindows1252IsRefusedWhenTyped();
    void untouchedKeysKeepTheirBytes();
    void lineBreakIsRefusedHoweverItComes_data();
    void lineBreakIsRefusedHoweverItComes();
    void overlongValueIsRefusedWhenLoaded_data();
    void overlongValueIsRefusedWhenLoaded();
    void accessPageIsCompact();
    void databasePasswordOfAServer_data();
    void databasePasswordOfAServer();
};

// Each row gives the page showing at save time and the only lines allowed to change. "0111111" is
// a leading 0 followed by the six ticked boxes, the date is written as yyyyMMdd, and the FTP
// password is written as typed.
void TestConfiguraOpcoes::savingOnePageLeavesEveryOtherLine_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArrayList>("changedLines");
    QTest::newRow("Dupla Sena") << 0
                                << QByteArrayList{"DS_Update=1",
                                                  "DS_Dias_Sorteio=0111111",
                                                  "DS_Ultimo_Concurso=2345",
                                                  "DS_Data_Concurso=20100915",
                                                  "DS_Servidor_FTP=ftp.example.com",
                                                  "DS_Nome_Usuario=anonimo",
                                                  "DS_Senha_Usuario=segredo",
                                                  "DS_Nome_Arquivo=resultado.rsx"};
    QTest::newRow("Mega Sena") << 1
                               << QByteArrayList{"MS_Update=1",
                                                 "MS_Dias_Sorteio=0111111",
                                                 "MS_Ultimo_Concurso=2345",
                                                 "MS_Data_Concurso=20100915",
                                                 "MS_Servidor_FTP=ftp.example.com",
                                                 "MS_Nome_Usuario=anonimo",
                                                 "MS_Senha_Usuario=segredo",
                                                 "MS_Nome_Arquivo=resultado.rsx"};
    // An empty password is written empty when no login is asked; the name in Windows-1252.
    QTest::newRow("Senha Acesso") << 2
                                  << QByteArrayList{"UserKey=JOAO", "UserName=JO\xC3O DA SILVA",
                                                    "Password="};
}

void TestConfiguraOpcoes::savingOnePageLeavesEveryOtherLine()
{
    QFETCH(int, page);
    QFETCH(QByteArrayList, changedLines);
    RecordingMessageService messages;
    TestProgramFolder folder;
    const QString path = ConfigFile::pathIn(folder.path());
    ConfigFile config(path);
    QVERIFY(config.writeDefaults());
    // A hand-written comment and a blank line stay where they are.
    QVERIFY(config.writeString(QStringLiteral("ACCESS"), QStringLiteral("Password"),
                               QString::fromLatin1(CodificaTexto("antiga"))));
    // Lines end in "\r\n", so splitting on '\n' leaves a "\r" at the end of each line. That is why
    // changed lines are chopped and expected lines get "\r" appended below.
    const QByteArray before = readFileBytes(path) + "\r\n; feito a mao\r\n";
    writeFileBytes(path, before);

    TForm_Configura_Opcoes dialog(path);
    QCOMPARE(dialog.PGC_Configuracoes->currentIndex(), 0);
    changeEverything(dialog);
    QWidget* const pages[] = {dialog.DS.page, dialog.MS.page, dialog.TBS_Senha};
    dialog.PGC_Configuracoes->setCurrentWidget(pages[page]);
    QTest::mouseClick(dialog.BIB_Salvar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(messages.texts(), QStringList());

    const QByteArrayList oldLines = before.split('\n');
    const QByteArrayList newLines = readFileBytes(path).split('\n');
    // The line count must not change, every expected line must be present, and every differing
    // line must be an expected one. Saving one page therefore touches no line of another page and
    // leaves the appended comment and blank line alone.
    QCOMPARE(newLines.size(), oldLines.size());
    QByteArrayList changed;
    for (int i = 0; i < oldLines.size(); ++i)
        if (oldLines[i] != newLines[i])
            changed << newLines[i].chopped(1); // without its "\r"
    for (const QByteArray& line : changedLines) {
        const QByteArray expected = line + "\r";
        QVERIFY2(newLines.contains(expected), line.constData());
    }
    for (const QByteArray& line : changed)
        QVERIFY2(changedLines.contains(line), line.constData());
}

void TestConfiguraOpcoes::tuesdayAndFridayShowAgain()
{
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    const QString path = ConfigFile::pathIn(folder.path());
    // The file's first day character is not shown. The inner block destroys the dialog before the
    // file is read back, and BIB_SalvarClick is called directly without showing the dialog.
    ConfigFile(path).writeString(QStringLiteral("UPDATES"), QStringLiteral("DS_Dias_Sorteio"),
                                 QStringLiteral("1100001"));
    {
        TForm_Configura_Opcoes dialog(path);
        QCOMPARE(days(dialog.DS), QStringLiteral("100001"));
        for (QCheckBox* box : dialog.DS.dia)
            box->setChecked(false);
        dialog.DS.dia[1]->setChecked(true); // TER
        dialog.DS.dia[4]->setChecked(true); // SEX
        QCOMPARE(dialog.DS.dia[1]->text(), QStringLiteral("TER"));
        QCOMPARE(dialog.DS.dia[4]->text(), QStringLiteral("SEX"));
        dialog.BIB_SalvarClick();
    }
    // Ticking TER and SEX writes a leading 0 and then the six boxes, "0010010". Reopening the
    // dialog shows "010010" again.
    QCOMPARE(ConfigFile(path).readString(QStringLiteral("UPDATES"),
                                         QStringLiteral("DS_Dias_Sorteio"), QString()),
             QStringLiteral("0010010"));
    TForm_Configura_Opcoes again(path);
    QCOMPARE(days(again.DS), QStringLiteral("010010"));
    QCOMPARE(messages.texts(), QStringList());
}

void TestConfiguraOpcoes::fileWithoutUpdatesShowsTheDefaults()
{
    RecordingMessageService messages;
    TestProgramFolder folder;
    const QString path = ConfigFile::pathIn(folder.path());
    // Apart from these two access keys, every value comes from defaults. Both lottery updates are
    // off, DS draws on TER and SEX and MS on QUA and SAB, dates are 1900-01-01 and the number is
    // "0". The user password is the build's BuildSettings::LoginPassword.
    writeFileBytes(path, "[ACCESS]\r\nLoginPrompt=1\r\nUserKey=JOAO\r\n");
    TForm_Configura_Opcoes dialog(path);
    QVERIFY(!dialog.DS.atualiza->isChecked());
    QVERIFY(!dialog.MS.atualiza->isChecked());
    QCOMPARE(days(dialog.DS), QStringLiteral("010010")); // TER, SEX
    QCOMPARE(days(dialog.MS), QStringLiteral("001001")); // QUA, SAB
    QCOMPARE(dialog.DS.dataSorteio->date(), QDate(1900, 1, 1));
    QCOMPARE(dialog.MS.dataSorteio->date(), QDate(1900, 1, 1));
    QCOMPARE(dialog.DS.numeroSorteio->text(), QStringLiteral("0"));
    QCOMPARE(dialog.MS.arquivoFTP->text(), QStringLiteral("msresult.rsx"));
    QVERIFY(dialog.CKB_LoginPrompt->isChecked());
    QCOMPARE(dialog.LED_ChaveUsuario->text(), QStringLiteral("JOAO"));
    // The name edit shows upper case.
    QCOMPARE(dialog.LED_NomeUsuario->text(), QString::fromUtf8("CORVANE INFORMÁTICA"));
    QCOMPARE(dialog.LED_SenhaUsuario->text(), QString::fromUtf8(BuildSettings::LoginPassword));
    QCOMPARE(messages.texts(), QStringList());
}

void TestConfiguraOpcoes::badDateIsReportedAndTheDialogStillOpens()
{
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    const QString path = ConfigFile::pathIn(folder.path());
    ConfigFile config(path);
    // "2024031" has only seven digits, so it is not a yyyyMMdd date. A single error message must
    // name the value, the key and the file's native path, and the dialog opens anyway.
    QVERIFY(config.writeString(QStringLiteral("UPDATES"), QStringLiteral("DS_Data_Concurso"),
                               QStringLiteral("2024031")));
    QVERIFY(config.writeString(QStringLiteral("UPDATES"), QStringLiteral("MS_Servidor_FTP"),
                               QStringLiteral("ftp.mega.example")));
    QVERIFY(config.writeString(QStringLiteral("ACCESS"), QStringLiteral("UserKey"),
                               QStringLiteral("JOAO")));
    TForm_Configura_Opcoes dialog(path);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().icon, MessageService::Icon::Error);
    for (const QString& part : {QStringLiteral("2024031"), QStringLiteral("DS_Data_Concurso"),
                                QDir::toNativeSeparators(path)})
        QVERIFY2(messages.messages.first().text.contains(part),
                 qPrintable(messages.messages.first().text));
    // Only the date keeps the value of an absent key; every other field is loaded.
    QCOMPARE(dialog.DS.dataSorteio->date(), QDate(1900, 1, 1));
    QCOMPARE(dialog.DS.arquivoFTP->text(), QStringLiteral("dsresult.rsx"));
    // This date differs from the absent-key default, which shows that the MS date was read from
    // the file.
    QCOMPARE(dialog.MS.dataSorteio->date(), QDate(1901, 1, 1));
    QCOMPARE(dialog.MS.servidorFTP->text(), QStringLiteral("ftp.mega.example"));
    QCOMPARE(dialog.MS.senhaFTP->text(), QString::fromUtf8(BuildSettings::FtpPassword));
    QCOMPARE(dialog.LED_ChaveUsuario->text(), QStringLiteral("JOAO"));
    QCOMPARE(dialog.LED_NomeUsuario->text(), QStringLiteral("ZEPHANO"));
    QCOMPARE(dialog.PGC_Configuracoes->currentIndex(), 0);

    // Saving the other lottery's page writes its fields back as they were.
    const QByteArray before = readFileBytes(path);
    dialog.PGC_Configuracoes->setCurrentIndex(1);
    QTest::mouseClick(dialog.BIB_Salvar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(readFileBytes(path), before);
}

void TestConfiguraOpcoes::loginAskedWithoutPasswordIsRefused_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
}

// With a login asked, a password that is empty or only blanks is refused. The dialog stays open,
// the file is unchanged, and one message explains why. A real password then saves, and
// readLoginSettings returns it decoded with LoginPrompt "1".
void TestConfiguraOpcoes::loginAskedWithoutPasswordIsRefused()
{
    QFETCH(QString, password);
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    const QString path = ConfigFile::pathIn(folder.path());
    const QByteArray before = readFileBytes(path);
    TForm_Configura_Opcoes dialog(path);
    dialog.show();
    dialog.PGC_Configuracoes->setCurrentWidget(dialog.TBS_Senha);
    dialog.CKB_LoginPrompt->setChecked(true);
    dialog.LED_SenhaUsuario->setText(password);
    QTest::mouseClick(dialog.BIB_Salvar, Qt::LeftButton);

    QVERIFY(dialog.isVisible());
    QCOMPARE(readFileBytes(path), before);
    QCOMPARE(messages.texts(),
             QStringList{QString::fromUtf8(
                 "Para solicitar a senha de acesso, informe a senha do usuário.")});

    // With a password it is saved.
    dialog.LED_SenhaUsuario->setText(QStringLiteral("segredo1"));
    QTest::mouseClick(dialog.BIB_Salvar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Startup::readLoginSettings(path).password, QStringLiteral("segredo1"));
    QCOMPARE(Startup::readLoginSettings(path).loginPrompt, QStringLiteral("1"));
}

void TestConfiguraOpcoes::characterOutsideWindows1252IsRefusedWhenTyped()
{
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    TForm_Configura_Opcoes dialog(ConfigFile::pathIn(folder.path()));
    dialog.show();
    dialog.PGC_Configuracoes->setCurrentWidget(dialog.TBS_Senha);
    dialog.LED_SenhaUsuario->setFocus();
    QTest::keyClicks(dialog.LED_SenhaUsuario, QStringLiteral("senha"));
    // Typed as a keyboard layout that has it sends it: a key with that text.
    QTest::sendKeyEvent(QTest::Click, dialog.LED_SenhaUsuario, Qt::Key_unknown,
                        QString::fromUtf8("Ł"), Qt::NoModifier);
    QTest::keyClicks(dialog.LED_SenhaUsuario, QStringLiteral("123"));
    QCOMPARE(dialog.LED_SenhaUsuario->text(), QStringLiteral("senha123"));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.first().text.contains(QString::fromUtf8("\"Ł\"")));
    // Every character of Windows-1252 goes in.
    dialog.LED_NomeUsuario->setFocus();
    // Each character is sent as a single key event and appended to the name loaded from the file.
    // The euro sign is in Windows-1252 but not in Latin-1, and no new message appears.
    for (const QChar c : QString::fromUtf8("JOSÉ Ç €"))
        QTest::sendKeyEvent(QTest::Click, dialog.LED_NomeUsuario, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    QCOMPARE(dialog.LED_NomeUsuario->text(), QString::fromUtf8("ZEPHANOJOSÉ Ç €"));
    QCOMPARE(messages.messages.size(), 1);
}

void TestConfiguraOpcoes::untouchedKeysKeepTheirBytes()
{
    RecordingMessageService messages;
    TestProgramFolder folder;
    const QString path = ConfigFile::pathIn(folder.path());
    // The file has a lower-case key name, blanks around "=" and a blank after the value. Saving
    // the access page without changes must write the same bytes, so a line whose value did not
    // change is not rewritten.
    const QByteArray before = "[ACCESS]\r\nloginprompt = 0\r\nUserKey = ZEPHANO \r\n"
                              "UserName=ZEPHANO\r\nPassword=\r\n";
    writeFileBytes(path, before);
    TForm_Configura_Opcoes dialog(path);
    dialog.PGC_Configuracoes->setCurrentWidget(dialog.TBS_Senha);
    QTest::mouseClick(dialog.BIB_Salvar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(readFileBytes(path), before);

    // A changed key keeps the blanks around its value.
    TForm_Configura_Opcoes again(path);
    again.PGC_Configuracoes->setCurrentWidget(again.TBS_Senha);
    again.LED_ChaveUsuario->setText(QStringLiteral("JOAO"));
    QTest::mouseClick(again.BIB_Salvar, Qt::LeftButton);
    // After the key changes, only the value is replaced: the blanks around it and the other lines
    // stay as they were.
    QCOMPARE(readFileBytes(path), QByteArray(before).replace("= ZEPHANO ", "= JOAO "));
}

void TestConfiguraOpcoes::lineBreakIsRefusedHoweverItComes_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("accessibility text interface") << "accessibility";
    QTest::newRow("paste") << "paste";
}

// A value with a line break would add lines, even sections, to the file: refused as it comes
// in, and the file keeps its lines.
void TestConfiguraOpcoes::lineBreakIsRefusedHoweverItComes()
{
    QFETCH(QString, way);
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    const QString path = ConfigFile::pathIn(folder.path());
    // The file's line count is taken before the dialog opens; the file must keep it after the
    // save.
    const int linesBefore = int(readFileBytes(path).count('\n'));
    TForm_Configura_Opcoes dialog(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.PGC_Configuracoes->setCurrentWidget(dialog.MS.page);
    QLineEdit* server = dialog.MS.servidorFTP;
    server->setFocus();
    const QString hostile = QStringLiteral("ftp.a\n[DBPARAMS]\nDatabase=/dev/null");
    // Both ways put text in without key presses: a clipboard paste, or the accessibility interface
    // setting the value directly. Either way the line breaks must not reach the field.
    if (way == "paste") {
        server->clear();
        QApplication::clipboard()->setText(hostile);
        server->paste();
    } else {
        QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(server);
        QVERIFY(edit);
        edit->setText(QAccessible::Value, hostile);
    }
    QVERIFY2(!server->text().contains('\n'), qPrintable(server->text()));
    QTest::mouseClick(dialog.BIB_Salvar, Qt::LeftButton);

    // The first message must speak of control characters, and the file keeps its line count and
    // its single [DBPARAMS] section.
    QVERIFY(!messages.messages.isEmpty());
    QVERIFY2(messages.messages.first().text.contains("caracteres de controle"),
             qPrintable(messages.messages.first().text));
    const QByteArray after = readFileBytes(path);
    QCOMPARE(int(after.count('\n')), linesBefore);
    QCOMPARE(after.count("[DBPARAMS]"), 1);
}

void TestConfiguraOpcoes::overlongValueIsRefusedWhenLoaded_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("page");
    // One row is a huge FTP server value on the MS page (1). The other is a name one character
    // over its limit on the access page (2).
    QTest::newRow("1,000,000 characters for the FTP server") << "MS_Servidor_FTP" << 1000000 << 1;
    QTest::newRow("61 characters for a name of 60") << "UserName" << 61 << 2;
}

// A value longer than its field would be cut by the field: it is refused when the dialog opens,
// naming the key, and saving without touching the field keeps it byte for byte.
void TestConfiguraOpcoes::overlongValueIsRefusedWhenLoaded()
{
    QFETCH(QString, key);
    QFETCH(int, length);
    QFETCH(int, page);
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    const QString path = ConfigFile::pathIn(folder.path());
    const QString section =
        key == "UserName" ? QStringLiteral("ACCESS") : QStringLiteral("UPDATES");
    QVERIFY(ConfigFile(path).writeString(section, key, QString(length, QLatin1Char('A'))));
    const QByteArray before = readFileBytes(path);

    TForm_Configura_Opcoes dialog(path);

    QCOMPARE(messages.messages.size(), 1);
    const QString text = messages.messages.first().text;
    QVERIFY2(text.contains(key) && text.contains(QString::number(length)), qPrintable(text));
    QLineEdit* field = page == 1 ? dialog.MS.servidorFTP : dialog.LED_NomeUsuario;
    // The refused value leaves the field empty rather than cut to the field's length. Saving the
    // page must still keep the long value in the file unchanged.
    QVERIFY(field->text().isEmpty());
    QWidget* const pages[] = {dialog.DS.page, dialog.MS.page, dialog.TBS_Senha};
    dialog.PGC_Configuracoes->setCurrentWidget(pages[page]);
    QTest::mouseClick(dialog.BIB_Salvar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(readFileBytes(path), before);
}

void TestConfiguraOpcoes::accessPageIsCompact()
{
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    TForm_Configura_Opcoes dialog(ConfigFile::pathIn(folder.path()));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.PGC_Configuracoes->setCurrentWidget(dialog.TBS_Senha);
    const int pageHeight = dialog.TBS_Senha->height();
    int top = pageHeight;
    int bottom = 0;
    // For example, a page 400 high with its widgets spanning 60 to 330 has 60 above and 70 below.
    // The difference of 10 is within 400/10 = 40, so the test passes.
    for (QWidget* child : dialog.TBS_Senha->findChildren<QWidget*>()) {
        top = qMin(top, child->geometry().top());
        bottom = qMax(bottom, child->geometry().bottom());
    }
    // The fields sit in the middle of the page: no empty half below them.
    QVERIFY2(qAbs(top - (pageHeight - bottom)) <= pageHeight / 10,
             qPrintable(QStringLiteral("%1..%2 of %3").arg(top).arg(bottom).arg(pageHeight)));
}

void TestConfiguraOpcoes::showPasswordToggles()
{
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    TForm_Configura_Opcoes dialog(ConfigFile::pathIn(folder.path()));
    dialog.show();
    // Index 2 is the access page. Each click on the show-password box flips the echo mode, so two
    // clicks return to Password.
    dialog.PGC_Configuracoes->setCurrentIndex(2);
    QCOMPARE(dialog.LED_SenhaUsuario->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.LED_SenhaUsuario->toolTip(), QStringLiteral("Senha"));
    QTest::mouseClick(dialog.CKB_MostrarSenha, Qt::LeftButton);
    QCOMPARE(dialog.LED_SenhaUsuario->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(dialog.CKB_MostrarSenha, Qt::LeftButton);
    QCOMPARE(dialog.LED_SenhaUsuario->echoMode(), QLineEdit::Password);
}

void TestConfiguraOpcoes::databasePasswordOfAServer_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("typed");
    // The Password line written, empty when the file must stay as it was.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("message");
    // A server path writes the typed password encoded. A server with no password typed is refused
    // with a message naming the user and ends Rejected. A local path under the program folder
    // disables the field and writes nothing.
    QTest::newRow("server") << "servidor:/dados/zephano.fdb"
                            << "Escolhida-7Qx2"
                            << "Password=" + CodificaTexto("Escolhida-7Qx2") << QString();
    QTest::newRow("server, no password")
        << "servidor/3050:/dados/zephano.fdb" << QString() << QByteArray()
        << QString::fromUtf8("Informe a senha do usuário ZEPHANO na base de dados do servidor.");
    // A file opened in-process asks for no password: the field is off and nothing changes.
    QTest::newRow("file of the program folder")
        << "dados\\zephano.fdb" << QString() << QByteArray() << QString();
}

void TestConfiguraOpcoes::databasePasswordOfAServer()
{
    QFETCH(QString, database);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QFETCH(QString, message);
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    const QString path = ConfigFile::pathIn(folder.path());
    QVERIFY(ConfigFile(path).writeString("DBPARAMS", "Database", database));
    const QByteArray before = readFileBytes(path);
    TForm_Configura_Opcoes dialog(path);
    dialog.show();
    QCOMPARE(dialog.LED_BaseDados->text(), database);
    // Of the rows above, only the local path starts with "dados", so this marks the two server
    // rows.
    const bool onServer = !database.startsWith("dados");
    QCOMPARE(dialog.LED_SenhaBase->isEnabled(), onServer);
    // The page says why the field is open or closed.
    QVERIFY2(dialog.LAB_SenhaBase->text().contains(onServer ? QStringLiteral("Credenciador")
                                                            : QString::fromUtf8("não há senha")),
             qPrintable(dialog.LAB_SenhaBase->text()));
    // A server's field shows the password kept: the build's default in a new file.
    if (onServer)
        QCOMPARE(dialog.LED_SenhaBase->text(), QString::fromUtf8(BuildSettings::DbPassword));
    dialog.PGC_Configuracoes->setCurrentWidget(dialog.TBS_Base);
    if (onServer)
        dialog.LED_SenhaBase->setText(typed);
    QTest::mouseClick(dialog.BIB_Salvar, Qt::LeftButton);
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(dialog.result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    const QByteArray after = readFileBytes(path);
    if (written.isEmpty()) {
        QCOMPARE(after, before);
        return;
    }
    QVERIFY2(after.contains(written + "\r\n"), after.constData());
    // The file grows by the length of the new encoded value minus the length of the encoded build
    // default. The new length is written less its 9-character "Password=" prefix. For example,
    // encoded lengths of 14 and 10 give a growth of 4, so the Password line was replaced in place
    // and no other line was added.
    QCOMPARE(after.size() - before.size(),
             written.size() - 9 - CodificaTexto(BuildSettings::DbPassword).size());
}

QTEST_MAIN(TestConfiguraOpcoes)
#include "tst_configura_opcoes.moc"
