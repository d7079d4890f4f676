// The options dialog: filling from the configuration file and saving the page showing.
#include "support/test_support.h"

#include "shell/Unid_Configura_Opcoes.h"
#include "shell/config_file.h"
#include "shell/password_codec.h"

#include "build_settings.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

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
    dialog.CKB_LoginPrompt->setChecked(true);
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
};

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
    // An empty password is written empty; the name in Windows-1252.
    QTest::newRow("Senha Acesso") << 2
                                  << QByteArrayList{"LoginPrompt=1", "UserKey=JOAO",
                                                    "UserName=JO\xC3O DA SILVA", "Password="};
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
    const QByteArray before = readFileBytes(path) + "\r\n; feito a mao\r\n";
    writeFileBytes(path, before);

    TForm_Configura_Opcoes dialog(path);
    QCOMPARE(dialog.PGC_Configuracoes->currentIndex(), 0);
    changeEverything(dialog);
    dialog.PGC_Configuracoes->setCurrentIndex(page);
    QTest::mouseClick(dialog.BIB_Salvar, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(messages.texts(), QStringList());

    const QByteArrayList oldLines = before.split('\n');
    const QByteArrayList newLines = readFileBytes(path).split('\n');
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
    ConfigFile(path).writeString(QStringLiteral("UPDATES"), QStringLiteral("MS_Data_Concurso"),
                                 QStringLiteral("2010091"));
    TForm_Configura_Opcoes dialog(path);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().icon, MessageService::Icon::Error);
    QVERIFY(messages.messages.first().text.contains(QStringLiteral("2010091")));
    // Filled before the date: the whole Dupla Sena page, the Mega Sena boxes.
    QCOMPARE(dialog.DS.arquivoFTP->text(), QStringLiteral("dsresult.rsx"));
    QCOMPARE(days(dialog.MS), QStringLiteral("001001"));
    // After it: nothing.
    QCOMPARE(dialog.MS.arquivoFTP->text(), QString());
    QCOMPARE(dialog.LED_ChaveUsuario->text(), QString());
    QCOMPARE(dialog.PGC_Configuracoes->currentIndex(), 0);
}

void TestConfiguraOpcoes::showPasswordToggles()
{
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    TForm_Configura_Opcoes dialog(ConfigFile::pathIn(folder.path()));
    dialog.show();
    dialog.PGC_Configuracoes->setCurrentIndex(2);
    QCOMPARE(dialog.LED_SenhaUsuario->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.LED_SenhaUsuario->toolTip(), QStringLiteral("Senha"));
    QTest::mouseClick(dialog.CKB_MostrarSenha, Qt::LeftButton);
    QCOMPARE(dialog.LED_SenhaUsuario->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(dialog.CKB_MostrarSenha, Qt::LeftButton);
    QCOMPARE(dialog.LED_SenhaUsuario->echoMode(), QLineEdit::Password);
}

QTEST_MAIN(TestConfiguraOpcoes)
#include "tst_configura_opcoes.moc"
