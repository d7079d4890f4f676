// ZEPHANO.CFG: the default file, byte-for-byte preservation, key matching and the password
// encoding.
#include "build_settings.h"
#include "shell/config_file.h"
#include "shell/password_codec.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void defaultFileHoldsEveryKeyInOrder();
    void writingOneKeyLeavesEveryOtherByte_data();
    void writingOneKeyLeavesEveryOtherByte();
    void namesMatchWithoutRegardToCase();
    void absentFileSectionOrKeyGivesTheDefault();
    void valuesAreWindows1252();
    void codecKnownIndexes();
    void codecRoundTrip_data();
    void codecRoundTrip();
};

void TestConfigFile::defaultFileHoldsEveryKeyInOrder()
{
    QTemporaryDir dir;
    ConfigFile config(ConfigFile::pathIn(dir.path()));
    QVERIFY(!config.exists());
    QVERIFY(config.writeDefaults());

    const QByteArray password = CodificaTexto(BuildSettings::DbPassword);
    const QByteArray host = BuildSettings::FtpHost;
    const QByteArray user = BuildSettings::FtpUser;
    const QByteArray ftpPassword = BuildSettings::FtpPassword;
    QByteArray expected = "[DBCONFIG]\r\n"
                          "ConnectionName=Zephano\r\n"
                          "DriverName=UIB FireBird200\r\n"
                          "GetDriverFunc=getSQLDriverINTERBASE\r\n"
                          "LibraryName=dbexpUIBfire20.dll\r\n"
                          "VendorLib=fbclient.dll\r\n"
                          "[DBPARAMS]\r\n"
                          "DriverName=UIB FireBird200\r\n"
                          "BlobSize=-1\r\n"
                          "CommitRetain=False\r\n"
                          "Database=dados\\zephano.fdb\r\n"
                          "ErrorResourceFile=\r\n"
                          "LocaleCode=000\r\n"
                          "Password=" +
                          password +
                          "\r\n"
                          "RoleName=Admin\r\n"
                          "ServerCharSet=Win1252\r\n"
                          "SQLDialect=3\r\n"
                          "Interbase TransIsolation=ReadCommited\r\n"
                          "User_Name=ZEPHANO\r\n"
                          "WaitOnLocks=True\r\n"
                          "[ACCESS]\r\n"
                          "LoginPrompt=0\r\n"
                          "UserKey=ZEPHANO\r\n"
                          "UserName=ZEPHANO\r\n"
                          "Password=\r\n"
                          "[UPDATES]\r\n";
    for (const QByteArray& group : {QByteArray("DS_"), QByteArray("MS_")}) {
        const bool ds = group == "DS_";
        expected += group + "Update=0\r\n" + group +
                    "Dias_Sorteio=" + (ds ? "0010010" : "0001001") + "\r\n" + group +
                    "Ultimo_Concurso=000\r\n" + group + "Data_Concurso=19010101\r\n" + group +
                    "Servidor_FTP=" + host + "\r\n" + group + "Nome_Usuario=" + user + "\r\n" +
                    group + "Senha_Usuario=" + ftpPassword + "\r\n" + group +
                    "Nome_Arquivo=" + (ds ? "dsresult.rsx" : "msresult.rsx") + "\r\n";
    }
    QCOMPARE(readFileBytes(config.path()), expected);
    QCOMPARE(config.readString("DBPARAMS", "ErrorResourceFile", "absent"), QString(""));
    QCOMPARE(config.readSection("DBPARAMS").size(), 13);
    QCOMPARE(config.readSection("DBPARAMS")[3].first, QString("Database"));
}

void TestConfigFile::writingOneKeyLeavesEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    const QByteArray mixed = "; hand-made\n[updates]\r\n  ms_update = 0 \r\nOutro=x\n\n[ACCESS]\r\n"
                             "LoginPrompt=0";
    QTest::newRow("replace keeps key text and line end")
        << mixed << "UPDATES"
        << "MS_Update"
        << "1"
        << QByteArray("; hand-made\n[updates]\r\n  ms_update =1\r\nOutro=x\n\n[ACCESS]\r\n"
                      "LoginPrompt=0");
    QTest::newRow("new key goes after the section's last line")
        << mixed << "Updates"
        << "MS_Nome_Arquivo"
        << "msresult.rsx"
        << QByteArray("; hand-made\n[updates]\r\n  ms_update = 0 \r\nOutro=x\n"
                      "MS_Nome_Arquivo=msresult.rsx\n\n[ACCESS]\r\nLoginPrompt=0");
    QTest::newRow("new key in the last section without a final line end")
        << mixed << "ACCESS"
        << "UserKey"
        << "ZEPHANO"
        << QByteArray("; hand-made\n[updates]\r\n  ms_update = 0 \r\nOutro=x\n\n[ACCESS]\r\n"
                      "LoginPrompt=0\nUserKey=ZEPHANO\n");
    QTest::newRow("new section at the end") << QByteArray("[A]\r\nk=v\r\n") << "B"
                                            << "x"
                                            << "1" << QByteArray("[A]\r\nk=v\r\n[B]\r\nx=1\r\n");
    QTest::newRow("only the first section of a name")
        << QByteArray("[A]\r\nk=1\r\n[A]\r\nk=2\r\n") << "a"
        << "K"
        << "3" << QByteArray("[A]\r\nk=3\r\n[A]\r\nk=2\r\n");
}

void TestConfigFile::writingOneKeyLeavesEveryOtherByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    ConfigFile config(ConfigFile::pathIn(dir.path()));
    writeFileBytes(config.path(), before);
    QVERIFY(config.writeString(section, key, value));
    QCOMPARE(readFileBytes(config.path()), after);
    QCOMPARE(config.readString(section, key, "absent"), value);
}

void TestConfigFile::namesMatchWithoutRegardToCase()
{
    QTemporaryDir dir;
    ConfigFile config(ConfigFile::pathIn(dir.path()));
    writeFileBytes(config.path(), "[access]\nloginprompt = 1 \n[Updates]\nDS_UPDATE=1\n");
    QCOMPARE(config.readString("ACCESS", "LoginPrompt", "0"), QString("1"));
    QCOMPARE(config.readString("UPDATES", "ds_update", "0"), QString("1"));
}

void TestConfigFile::absentFileSectionOrKeyGivesTheDefault()
{
    QTemporaryDir dir;
    ConfigFile config(ConfigFile::pathIn(dir.path()));
    QCOMPARE(config.readString("ACCESS", "LoginPrompt", "0"), QString("0"));
    QVERIFY(config.readSection("DBPARAMS").isEmpty());
    writeFileBytes(config.path(), "[DBCONFIG]\nVendorLib=fbclient.dll\n");
    QCOMPARE(config.readString("ACCESS", "UserName", "Corvane"), QString("Corvane"));
    QCOMPARE(config.readString("DBCONFIG", "DriverName", "UIB"), QString("UIB"));
    // A key of another section is not taken.
    QCOMPARE(config.readString("ACCESS", "VendorLib", "none"), QString("none"));
}

void TestConfigFile::valuesAreWindows1252()
{
    QTemporaryDir dir;
    ConfigFile config(ConfigFile::pathIn(dir.path()));
    QVERIFY(config.writeString("ACCESS", "UserName", QString::fromUtf8("Corvane Informática €")));
    QCOMPARE(readFileBytes(config.path()),
             QByteArray("[ACCESS]\r\nUserName=Corvane Inform\xe1tica \x80\r\n"));
    QCOMPARE(config.readString("ACCESS", "UserName", ""),
             QString::fromUtf8("Corvane Informática €"));
}

void TestConfigFile::codecKnownIndexes()
{
    // "abc" gives the alphabet characters at indices 33, 9, 54 and 24.
    QCOMPARE(CodificaTexto(QByteArray(3, '\0')), QByteArray("0000"));
    const QByteArray encoded = CodificaTexto("abc");
    QCOMPARE(encoded.size(), 4);
    const char* const Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
    QCOMPARE(encoded, QByteArray() + Alphabet[33] + Alphabet[9] + Alphabet[54] + Alphabet[24]);
    QCOMPARE(CodificaTexto("12345678").size(), 12);
    QCOMPARE(CodificaTexto(QByteArray(32, 'x')).size(), 44);
    QCOMPARE(CodificaTexto(""), QByteArray());
    // Characters outside the alphabet, and codes of 128 or more, read as index 0.
    QCOMPARE(DecodificaTexto("\xff !~"), QByteArray(3, '\0'));
}

void TestConfigFile::codecRoundTrip_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("zeros");
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("one") << QByteArray("a") << 2;
    QTest::newRow("two") << QByteArray("ab") << 1;
    QTest::newRow("three") << QByteArray("abc") << 0;
    QTest::newRow("password") << QByteArray("Zeph@no 2010!") << 2;
    QTest::newRow("high bytes") << QByteArray("\xe7\xe3o\xff\x80") << 1;
    QTest::newRow("32 chars") << QByteArray(32, 'Z') << 1;
}

void TestConfigFile::codecRoundTrip()
{
    QFETCH(QByteArray, text);
    QFETCH(int, zeros);
    const QByteArray encoded = CodificaTexto(text);
    for (char c : encoded)
        QVERIFY(c > ' ' && c < 127 && c != '"' && c != '\'' && c != ';' && c != '=');
    QCOMPARE(DecodificaTexto(encoded), text + QByteArray(zeros, '\0'));
    QCOMPARE(DecodificaSenha(encoded), text);
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_config_file.moc"
