// ZEPHANO.CFG: the default file, byte-for-byte preservation, key matching, files of another
// user, one-line values and the password encoding.
#include "build_settings.h"
#include "common/config_file.h"
#include "common/password_codec.h"
#include "data/shared_routines.h"
#include "shell/first_start.h"
#include "support/full_disk.h"
#include "support/test_support.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// QTest::addColumn and QFETCH can carry only types known to the meta-type system, so the enum must
// be declared for the data-driven full-disk test.
Q_DECLARE_METATYPE(FullDisk::Kind)

namespace {

// Qt reports the User flags for the current user. The test creates its files as their owner, so a
// file private to its owner shows both the Owner and the User read and write bits, and the
// expected mode must hold both sets.
QFileDevice::Permissions ownerReadWrite()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
           QFileDevice::WriteUser;
}

// Runs a check in a child process without the rights of root (the folder and file modes the
// check relies on bind root to nothing); as another user it runs in this process.
bool withoutRootRights(const std::function<bool()>& check)
{
    // When not root, the checked modes already bind this process, so the check runs in place and
    // its result is returned as is.
    if (geteuid() != 0)
        return check();
    // A forked child drops its rights without touching the test process, which keeps root for
    // restoring permissions afterwards.
    const pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group is changed before the user because, once the user is no longer root, the
        // process cannot change its group any more. If either call fails, the check is not run and
        // the child reports failure.
        const bool dropped = setgid(nobody) == 0 && setuid(nobody) == 0;
        // _exit ends the child without running the parent's exit handlers or static destructors,
        // which are copies belonging to the test process.
        _exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    // The result is true only when fork succeeded, the wait found this child, and it exited
    // normally with status 0. A fork failure (-1), a crash or a failed check each give false.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace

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
    void fullDiskKeepsTheFileAndSaysWhy_data();
    void fullDiskKeepsTheFileAndSaysWhy();
    void newFileIsPrivateAndRewritesKeepTheMode();
    void lockedFolderWritesInPlace();
    void unreadableFileIsNeverReplaced();
    void fileOfAnotherUserIsWrittenInPlace_data();
    void fileOfAnotherUserIsWrittenInPlace();
    void valueNeverAddsLines_data();
    void valueNeverAddsLines();
    void codecKnownIndexes();
    void codecRoundTrip_data();
    void codecRoundTrip();
};

void TestConfigFile::defaultFileHoldsEveryKeyInOrder()
{
    QTemporaryDir dir;
    ConfigFile config(ConfigFile::pathIn(dir.path()));
    QVERIFY(!config.exists());
    // writeDefaults creates the whole file when none exists. The expected bytes below check every
    // key, its order and the CRLF line ends.
    QVERIFY(config.writeDefaults());

    // Only the database password is stored encoded. The FTP host, user and password go into the
    // file as given.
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
    // Both groups write the same eight keys in the same order, prefixed DS_ or MS_. Only the
    // draw-day pattern and the file name differ between them.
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
    // A key written with an empty value is present, so reading it gives "" and not the default
    // "absent".
    QCOMPARE(config.readString("DBPARAMS", "ErrorResourceFile", "absent"), QString(""));
    // DBPARAMS holds 13 keys, from DriverName to WaitOnLocks. Counting from 0 (DriverName,
    // BlobSize, CommitRetain), index 3 is Database, which shows readSection keeps file order.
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

    // This hand-made file mixes LF and CRLF line ends. It has a comment line, a lower-case section
    // name, spaces around "=" with a trailing space, a blank line, and a last line with no line
    // end. Each row below checks that only the bytes of the written value change.
    const QByteArray mixed = "; hand-made\n[updates]\r\n  ms_update = 0 \r\nOutro=x\n\n[ACCESS]\r\n"
                             "LoginPrompt=0";
    // The key keeps its own spelling and spacing. Only "0" becomes "1", and the CRLF after the
    // trailing space stays.
    QTest::newRow("replace keeps key text and line end")
        << mixed << "UPDATES"
        << "MS_Update"
        << "1"
        << QByteArray("; hand-made\n[updates]\r\n  ms_update = 1 \r\nOutro=x\n\n[ACCESS]\r\n"
                      "LoginPrompt=0");
    QTest::newRow("an unchanged value keeps its bytes") << mixed << "UPDATES"
                                                        << "MS_Update"
                                                        << "0" << mixed;
    // An empty value after "k = " is filled in directly after the spaces, so the line is "k = v".
    QTest::newRow("a value put where there was none") << QByteArray("[A]\r\nk = \r\n") << "A"
                                                      << "k"
                                                      << "v" << QByteArray("[A]\r\nk = v\r\n");
    // The new key is placed after "Outro=x", before the blank line that separates sections, and
    // ends with LF as that line does. The ACCESS section after it is untouched.
    QTest::newRow("new key goes after the section's last line")
        << mixed << "Updates"
        << "MS_Nome_Arquivo"
        << "msresult.rsx"
        << QByteArray("; hand-made\n[updates]\r\n  ms_update = 0 \r\nOutro=x\n"
                      "MS_Nome_Arquivo=msresult.rsx\n\n[ACCESS]\r\nLoginPrompt=0");
    // The missing line end of the last line is added before the new key, and the key gets its own
    // LF line end.
    QTest::newRow("new key in the last section without a final line end")
        << mixed << "ACCESS"
        << "UserKey"
        << "ZEPHANO"
        << QByteArray("; hand-made\n[updates]\r\n  ms_update = 0 \r\nOutro=x\n\n[ACCESS]\r\n"
                      "LoginPrompt=0\nUserKey=ZEPHANO\n");
    // An absent section is appended at the end of the file with its header, using CRLF like the
    // rest of this file.
    QTest::newRow("new section at the end") << QByteArray("[A]\r\nk=v\r\n") << "B"
                                            << "x"
                                            << "1" << QByteArray("[A]\r\nk=v\r\n[B]\r\nx=1\r\n");
    // When a section name appears twice, only the first one, matched without regard to case ("a"
    // and "K"), is written. The second k=2 stays as it was.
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
    // Reading the key back gives the written value, so the byte-level edit is also readable
    // through the same section and key names.
    QCOMPARE(config.readString(section, key, "absent"), value);
}

void TestConfigFile::namesMatchWithoutRegardToCase()
{
    QTemporaryDir dir;
    ConfigFile config(ConfigFile::pathIn(dir.path()));
    // Both section and key names are matched without regard to case, and the spaces around " 1 "
    // are trimmed from the value read.
    writeFileBytes(config.path(), "[access]\nloginprompt = 1 \n[Updates]\nDS_UPDATE=1\n");
    QCOMPARE(config.readString("ACCESS", "LoginPrompt", "0"), QString("1"));
    QCOMPARE(config.readString("UPDATES", "ds_update", "0"), QString("1"));
}

void TestConfigFile::absentFileSectionOrKeyGivesTheDefault()
{
    QTemporaryDir dir;
    ConfigFile config(ConfigFile::pathIn(dir.path()));
    // With no file at all, reads give the default and readSection gives an empty list rather than
    // failing.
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
    // Values are stored as Windows-1252 bytes rather than UTF-8, and reading the key decodes them
    // back to the same text.
    QCOMPARE(readFileBytes(config.path()),
             QByteArray("[ACCESS]\r\nUserName=Corvane Inform\xe1tica \x80\r\n"));
    QCOMPARE(config.readString("ACCESS", "UserName", ""),
             QString::fromUtf8("Corvane Informática €"));
}

void TestConfigFile::fullDiskKeepsTheFileAndSaysWhy_data()
{
    QTest::addColumn<FullDisk::Kind>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("full file system") << FullDisk::Kind::FileSystem << "disco cheio";
    QTest::newRow("file size limit") << FullDisk::Kind::FileSizeLimit << "arquivo maior";
}

void TestConfigFile::fullDiskKeepsTheFileAndSaysWhy()
{
    QFETCH(FullDisk::Kind, kind);
    QFETCH(QString, cause);
    FullDisk disk(kind);
    // The full-disk cases need a small mounted file system. Where none can be made, the case is
    // skipped rather than failed.
    if (!disk.isAvailable())
        QSKIP("no small file system can be mounted here");
    ConfigFile config(ConfigFile::pathIn(disk.path()));
    QVERIFY(config.writeDefaults());
    const QByteArray before = readFileBytes(config.path());

    // The 300-byte value is larger than the room left after fill, so the write cannot complete.
    disk.fill();
    QVERIFY(!config.writeString("UPDATES", "DS_Servidor_FTP", QString(300, QLatin1Char('h'))));
    disk.release();

    // The failed write leaves the old file byte for byte. The error names the file by its native
    // path and gives the cause that matches the kind of full disk.
    QCOMPARE(readFileBytes(config.path()), before);
    QVERIFY2(config.lastError().contains(QDir::toNativeSeparators(config.path())),
             qPrintable(config.lastError()));
    QVERIFY2(config.lastError().contains(cause), qPrintable(config.lastError()));
    // No half-written temporary file is left beside it.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QString::fromLatin1(ConfigFile::FileName)});
    // With room again the same write succeeds.
    QVERIFY(config.writeString("UPDATES", "DS_Servidor_FTP", "ftp.example.com"));
    QCOMPARE(config.readString("UPDATES", "DS_Servidor_FTP", ""), QString("ftp.example.com"));
}

void TestConfigFile::newFileIsPrivateAndRewritesKeepTheMode()
{
    QTemporaryDir dir;
    ConfigFile config(ConfigFile::pathIn(dir.path()));
    // A 022 umask by itself would leave group and others able to read (0644). Owner-only read and
    // write shows that the mode does not come from the umask alone.
    const mode_t oldMask = umask(022);
    const bool written = config.writeDefaults();
    // The old umask is restored before QVERIFY, so a failed write does not leave the changed mask
    // for later tests.
    umask(oldMask);
    QVERIFY(written);
    // It holds the FTP password: readable by its owner only.
    QCOMPARE(QFile::permissions(config.path()), ownerReadWrite());

    // After the mode is widened by hand to add group read, a rewrite keeps that mode instead of
    // returning to owner-only.
    const auto shared = ownerReadWrite() | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(config.path(), shared));
    QVERIFY(config.writeString("ACCESS", "LoginPrompt", "1"));
    QCOMPARE(QFile::permissions(config.path()), shared);
}

void TestConfigFile::lockedFolderWritesInPlace()
{
    QTemporaryDir dir;
    const QString path = ConfigFile::pathIn(dir.path());
    QVERIFY(ConfigFile(path).writeDefaults());
    // The file may be written by anyone, its folder by no one.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x6666)));
    // The folder is set to read and execute for everyone and write for no one, so no new file can
    // be created beside the config. Writes can succeed only by changing the file in place.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x5555)));
    const bool saved = withoutRootRights([&path] {
        ConfigFile config(path);
        // The 200-character value makes the file grow in place. The second write then checks that
        // a further edit of the grown file works.
        return config.writeString("UPDATES", "DS_Servidor_FTP", QString(200, QLatin1Char('h'))) &&
               config.writeString("ACCESS", "UserName", "X");
    });
    // Folder rights are restored before QVERIFY(saved), so QTemporaryDir can still remove the
    // folder when the check failed.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7700)));
    QVERIFY(saved);
    const ConfigFile config(path);
    QCOMPARE(config.readString("UPDATES", "DS_Servidor_FTP", ""), QString(200, QLatin1Char('h')));
    QCOMPARE(config.readString("ACCESS", "UserName", ""), QString("X"));
    // A key that was never written still reads its default value, so the in-place writes kept the
    // rest of the file.
    QCOMPARE(config.readString("UPDATES", "MS_Nome_Arquivo", ""), QString("msresult.rsx"));
}

void TestConfigFile::unreadableFileIsNeverReplaced()
{
    QTemporaryDir dir;
    const QString path = ConfigFile::pathIn(dir.path());
    QVERIFY(ConfigFile(path).writeDefaults());
    const QByteArray before = readFileBytes(path);
    // Written by anyone, read by no one; the folder open to all.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x2222)));
    // With the folder writable by all, a replacement file could be created. The refusal therefore
    // comes from the unreadable file and not from the folder.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const bool refused = withoutRootRights([&path] {
        ConfigFile config(path);
        // The write is refused because the existing content cannot be read to be kept.
        // checkReadable reports the same failure, and lastError gives both the action and the
        // system's reason.
        return !config.writeString("ACCESS", "LoginPrompt", "1") && !config.checkReadable() &&
               config.lastError().contains(QStringLiteral("Não foi possível ler")) &&
               config.lastError().contains(QStringLiteral("permissão negada"));
    });
    // Both modes are restored before the result is checked, so the file can be read for the
    // comparison and the folder can be removed.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7700)));
    QVERIFY(QFile::setPermissions(path, ownerReadWrite()));
    QVERIFY(refused);
    QCOMPARE(readFileBytes(path), before);
}

void TestConfigFile::fileOfAnotherUserIsWrittenInPlace_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("configuration saved") << QString::fromLatin1(ConfigFile::FileName);
    QTest::newRow("marker of the first start") << QString::fromLatin1(FirstStart::MarkerFileName);
}

// A file anyone may write, owned by root in a folder anyone may write, saved by another user:
// the owner cannot be kept by a replacement, so the file is written in place and stays root's.
void TestConfigFile::fileOfAnotherUserIsWrittenInPlace()
{
    QFETCH(QString, file);
    if (geteuid() != 0)
        QSKIP("only root can leave a file owned by another user for this test");
    QTemporaryDir dir;
    const QString config = ConfigFile::pathIn(dir.path());
    const QString marker = FirstStart::markerPath(dir.path());
    // The same in-place rule is checked for two files: the config written by ConfigFile, and the
    // first-start marker written by FirstStart::check.
    const bool firstStart = file == QLatin1String(FirstStart::MarkerFileName);
    const QString path = firstStart ? marker : config;
    if (firstStart)
        writeFileBytes(marker, FirstStart::FreshInstallation);
    else
        QVERIFY(ConfigFile(config).writeDefaults());
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x6666)));
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    RecordingMessageService messages;

    // Both the config and the marker are written by the unprivileged user into a root-owned file.
    const bool written = withoutRootRights([&] {
        if (firstStart)
            return FirstStart::check(dir.path()) == FirstStart::Result::FirstStart;
        return ConfigFile(config).writeString("UPDATES", "MS_Update", "1");
    });

    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7700)));
    QVERIFY(written);
    struct stat info
    {
    };
    QCOMPARE(stat(QFile::encodeName(path).constData(), &info), 0);
    // The file is still owned by root (uid 0) and keeps mode 0666. A replacement written by the
    // unprivileged user would belong to that user.
    QCOMPARE(info.st_uid, uid_t(0));
    QCOMPARE(info.st_mode & 0777, mode_t(0666));
    if (firstStart)
        QCOMPARE(readFileBytes(marker), DataTexto(QDate::currentDate()).toLatin1());
    else
        QCOMPARE(ConfigFile(config).readString("UPDATES", "MS_Update", ""), QStringLiteral("1"));
}

void TestConfigFile::valueNeverAddsLines_data()
{
    QTest::addColumn<QString>("value");
    // Unchecked, this value would write a second DBPARAMS section with its own Database line into
    // the file.
    QTest::newRow("line feed") << "host\n[DBPARAMS]\nDatabase=/dev/null";
    QTest::newRow("carriage return") << "host\r[ACCESS]";
    QTest::newRow("tab") << "ho\tst";
    QTest::newRow("other control character") << QStringLiteral("ho") + QChar(0x1B) + "st";
}

// A value is one line: one that would add lines or sections to the file, or hold other
// control characters, is refused and the file stays as it was.
void TestConfigFile::valueNeverAddsLines()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = ConfigFile::pathIn(dir.path());
    QVERIFY(ConfigFile(path).writeDefaults());
    const QByteArray before = readFileBytes(path);

    ConfigFile config(path);
    // The write returns false before the file is touched, and lastError names the key and the
    // reason.
    QVERIFY(!config.writeString("UPDATES", "MS_Servidor_FTP", value));

    QVERIFY2(config.lastError().contains("MS_Servidor_FTP") &&
                 config.lastError().contains(QString::fromUtf8("caractere de controle")),
             qPrintable(config.lastError()));
    QCOMPARE(readFileBytes(path), before);
}

void TestConfigFile::codecKnownIndexes()
{
    // "abc" gives the alphabet characters at indices 33, 9, 54 and 24.
    QCOMPARE(CodificaTexto(QByteArray(3, '\0')), QByteArray("0000"));
    // Three input bytes give four output characters. For the length checks below, 8 bytes round up
    // to 9 and give 12 characters, and 32 round up to 33 and give 44.
    const QByteArray encoded = CodificaTexto("abc");
    QCOMPARE(encoded.size(), 4);
    const char* const Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
    QCOMPARE(encoded, QByteArray() + Alphabet[33] + Alphabet[9] + Alphabet[54] + Alphabet[24]);
    QCOMPARE(CodificaTexto("12345678").size(), 12);
    QCOMPARE(CodificaTexto(QByteArray(32, 'x')).size(), 44);
    // Empty input gives empty output, with no padding characters.
    QCOMPARE(CodificaTexto(""), QByteArray());
    // Characters outside the alphabet, and codes of 128 or more, read as index 0.
    QCOMPARE(DecodificaTexto("\xff !~"), QByteArray(3, '\0'));
}

void TestConfigFile::codecRoundTrip_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("zeros");
    // Each row gives the number of zero bytes that plain decoding adds to reach a multiple of
    // three. For example, 13 bytes decode to 15, so 2 zeros; 5 bytes decode to 6, so 1 zero; 32
    // bytes decode to 33, so 1 zero.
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
    // DecodificaSenha gives the original text without the padding zeros that DecodificaTexto
    // keeps.
    QCOMPARE(DecodificaSenha(encoded), text);
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_config_file.moc"
