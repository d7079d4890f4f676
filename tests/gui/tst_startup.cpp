// The start-up sequence: first start, configuration check, login, data module, update question.
#include "support/full_disk.h"
#include "support/test_support.h"

#include "common/config_file.h"
#include "common/password_codec.h"
#include "data/Unid_Dados.h"
#include "data/shared_routines.h"
#include "shell/first_start.h"
#include "shell/startup.h"

#include "build_settings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>

// Registering the enum as a metatype is what lets FullDisk::Kind serve as a QTest data column that
// QFETCH reads back.
Q_DECLARE_METATYPE(FullDisk::Kind)

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares the same as an
// empty one.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY in a void helper only returns from the helper: a failed open is still recorded, but the
// calling test goes on with no marker written.
void writeMarker(const TestProgramFolder& folder, const QByteArray& text)
{
    QFile marker(FirstStart::markerPath(folder.path()));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.write(text);
}

// Runs the start-up with steps that record their order; the login answers loginAnswer.
struct RecordedStart
{
    // Each step appends its name when called, so the tests compare the whole list to check both
    // which steps ran and their order.
    QStringList steps;
    // The login step returns this value; false is expected to stop the start before the data
    // module.
    bool loginAnswer = true;
    // Holds what Startup::run returned, read after run() comes back.
    bool result = false;

    // With no dataModule the data step just reports success without creating anything, so only a
    // test that passes one touches a real database.
    void run(Startup& startup, const std::function<bool()>& dataModule = {})
    {
        Startup::Steps s;
        s.showSplash = [this] { steps << QStringLiteral("splash"); };
        s.login = [this](const LoginSettings&) {
            steps << QStringLiteral("login");
            return loginAnswer;
        };
        // dataModule is captured by copy, while `this` is captured by pointer, so these steps must
        // not be called after this object is gone.
        s.createDataModule = [this, dataModule] {
            steps << QStringLiteral("dados");
            return dataModule ? dataModule() : true;
        };
        s.runAutomaticUpdate = [this] { steps << QStringLiteral("update"); };
        s.createMainWindow = [this] { steps << QStringLiteral("principal"); };
        s.createResultsMatrix = [this] { steps << QStringLiteral("matriz"); };
        s.freeSplash = [this] { steps << QStringLiteral("free splash"); };
        result = startup.run(s);
    }
};

// Expected text of the box shown when no configuration file can be found; the \r breaks the line
// as in the program's other message texts.
const QString ConfigMissing = QString::fromUtf8(
    "O arquivo de configuração (ZEPHANO.CFG) não foi localizado.\rFavor, entrar em contato "
    "com o suporte técnico.");

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // A start changes the current directory to the program folder, so it is saved here and
    // restored after each test.
    void init() { m_cwd = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_cwd); }

    void firstStartWritesDefaultsAndDateAndAsksNoLogin();
    void loginAskedOnlyForExactlyOne_data();
    void loginAskedOnlyForExactlyOne();
    void updateQuestion_data();
    void updateQuestion();
    void startFailuresEndWithTheirMessage_data();
    void startFailuresEndWithTheirMessage();
    void loginSettingsAreDecodedAndTrimmed();
    void firstStartThatCannotWriteStaysFirstStart_data();
    void firstStartThatCannotWriteStaysFirstStart();

private:
    QString m_cwd;
};

// A marker holding FreshInstallation and no configuration file make this a first start; a real
// data module is used so the database connection is exercised too.
void TestStartup::firstStartWritesDefaultsAndDateAndAsksNoLogin()
{
    prepareTestEngine();
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.createDatabase();
    writeMarker(folder, FirstStart::FreshInstallation);
    const QString configPath = ConfigFile::pathIn(folder.path());
    QVERIFY(!QFile::exists(configPath));

    std::unique_ptr<TForm_Dados> dados;
    // Succeeds only when create() reports Connected; the module is kept in dados so it outlives
    // the start and is released explicitly before the second start.
    auto realDataModule = [&] {
        dados = std::make_unique<TForm_Dados>(folder.path());
        return dados->create() == TForm_Dados::Startup::Connected;
    };
    Startup first(folder.path());
    RecordedStart firstRun;
    firstRun.run(first, realDataModule);
    QVERIFY(firstRun.result);
    QVERIFY(first.wasFirstStart());
    // No "login" step: a first start skips the login even though the steps would allow it.
    QCOMPARE(firstRun.steps,
             (QStringList{"splash", "dados", "principal", "matriz", "free splash"}));
    QCOMPARE(messages.texts(), QStringList());
    // After a first start the marker holds today's date in DataTexto form, which is what stops the
    // next start from being a first one.
    QCOMPARE(readBytes(FirstStart::markerPath(folder.path())),
             DataTexto(QDate::currentDate()).toLatin1());
    // Compared with the canonical path because QDir::currentPath returns the resolved directory.
    QCOMPARE(QDir::currentPath(), QDir(folder.path()).canonicalPath());

    // Defaults are written to a separate temporary folder so the file the start wrote can be
    // compared byte for byte with a freshly written default file.
    QTemporaryDir reference;
    ConfigFile defaults(ConfigFile::pathIn(reference.path()));
    QVERIFY(defaults.writeDefaults());
    QCOMPARE(readBytes(configPath), readBytes(defaults.path()));
    QCOMPARE(Startup::loginSettings().loginPrompt, QStringLiteral("0"));
    dados.reset();

    // The second start reads the file the first one wrote.
    ConfigFile(configPath)
        .writeString(QStringLiteral("ACCESS"), QStringLiteral("LoginPrompt"), QStringLiteral("1"));
    // The marker is now dated, so this start is not a first start and reads LoginPrompt=1 from the
    // file.
    Startup second(folder.path());
    RecordedStart secondRun;
    secondRun.run(second);
    QVERIFY(secondRun.result);
    QVERIFY(!second.wasFirstStart());
    // Only the first three steps are checked: the point is that login comes between the splash and
    // the data module.
    QCOMPARE(secondRun.steps.mid(0, 3), (QStringList{"splash", "login", "dados"}));
    QCOMPARE(readBytes(FirstStart::markerPath(folder.path())),
             DataTexto(QDate::currentDate()).toLatin1());
}

// Only the exact text "1" asks for a login; "11", "S", an empty value and a missing key all skip
// it and run the full sequence.
void TestStartup::loginAskedOnlyForExactlyOne_data()
{
    QTest::addColumn<QString>("loginPrompt"); // a null string: no LoginPrompt key
    QTest::addColumn<bool>("loginAnswer");
    QTest::addColumn<QStringList>("steps");
    const QStringList full{"splash", "dados", "principal", "matriz", "free splash"};
    QTest::newRow("1, OK") << "1" << true << QStringList{"splash",    "login",  "dados",
                                                         "principal", "matriz", "free splash"};
    // Cancelling the login skips the data module and the main window, yet the splash is still
    // freed.
    QTest::newRow("1, Cancel ends before the database")
        << "1" << false << QStringList{"splash", "login", "free splash"};
    QTest::newRow("0") << "0" << false << full;
    QTest::newRow("empty") << "" << false << full;
    QTest::newRow("absent") << QString() << false << full;
    QTest::newRow("other text") << "S" << false << full;
    QTest::newRow("11") << "11" << false << full;
}

// run.result is expected to be true exactly when the main window step ran, e.g. false for "1,
// Cancel" whose steps stop after "login".
void TestStartup::loginAskedOnlyForExactlyOne()
{
    QFETCH(QString, loginPrompt);
    QFETCH(bool, loginAnswer);
    QFETCH(QStringList, steps);
    RecordingMessageService messages;
    TestProgramFolder folder;
    const QString configPath = ConfigFile::pathIn(folder.path());
    // For the absent case the file is written by hand with only an [ACCESS] section and UserKey,
    // using CRLF line ends, so no LoginPrompt key exists at all.
    if (loginPrompt.isNull()) {
        QFile file(configPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[ACCESS]\r\nUserKey=ZEPHANO\r\n");
    } else {
        folder.writeDefaultConfig();
        ConfigFile(configPath)
            .writeString(QStringLiteral("ACCESS"), QStringLiteral("LoginPrompt"), loginPrompt);
    }

    Startup startup(folder.path());
    RecordedStart run;
    run.loginAnswer = loginAnswer;
    run.run(startup);
    QCOMPARE(run.steps, steps);
    QCOMPARE(run.result, steps.contains(QStringLiteral("principal")));
    QCOMPARE(messages.texts(), QStringList());
}

// Rows "1"/"0" and "0"/"2" ask the question, "0"/"0" does not; "yes" only matters where the
// question is asked.
void TestStartup::updateQuestion_data()
{
    QTest::addColumn<QString>("dsUpdate");
    QTest::addColumn<QString>("msUpdate");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");
    QTest::newRow("1/0, Yes") << "1"
                              << "0" << true << true;
    QTest::newRow("1/0, No") << "1"
                             << "0" << true << false;
    QTest::newRow("0/2, Yes") << "0"
                              << "2" << true << true;
    QTest::newRow("0/0") << "0"
                         << "0" << false << true;
}

void TestStartup::updateQuestion()
{
    QFETCH(QString, dsUpdate);
    QFETCH(QString, msUpdate);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    RecordingMessageService messages;
    // One answer is queued for the question box; in the "0/0" row it is never consumed.
    messages.answers << (yes ? MessageService::Answer::Yes : MessageService::Answer::No);
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    ConfigFile config(ConfigFile::pathIn(folder.path()));
    config.writeString(QStringLiteral("UPDATES"), QStringLiteral("DS_Update"), dsUpdate);
    config.writeString(QStringLiteral("UPDATES"), QStringLiteral("MS_Update"), msUpdate);

    Startup startup(folder.path());
    RecordedStart run;
    run.run(startup);
    QVERIFY(run.result);
    // When no question is asked, neither a box nor the update step may appear.
    if (!asked) {
        QCOMPARE(messages.messages.size(), 0);
        QVERIFY(!run.steps.contains(QStringLiteral("update")));
        return;
    }
    QCOMPARE(messages.messages.size(), 1);
    const auto& question = messages.messages.first();
    QCOMPARE(question.caption, QStringLiteral("Atualizar Resultado de Loteria"));
    QCOMPARE(question.icon, MessageService::Icon::Question);
    QCOMPARE(question.text,
             QString::fromUtf8(
                 "Atualização automática detectada.\rConfirma a atualização dos resultados?"));
    // The update runs before the main window, which comes next whatever the answer.
    const QStringList expected =
        yes ? QStringList{"splash", "dados", "update", "principal", "matriz", "free splash"}
            : QStringList{"splash", "dados", "principal", "matriz", "free splash"};
    QCOMPARE(run.steps, expected);
}

// "dir" in a column means a directory is created with the file's name, so the path exists but
// cannot be read as a file.
void TestStartup::startFailuresEndWithTheirMessage_data()
{
    QTest::addColumn<QString>("marker");      // "dir": the marker cannot be read
    QTest::addColumn<QString>("config");      // "file", "dir" (cannot be read) or none
    QTest::addColumn<QStringList>("message"); // what the message says
    QTest::newRow("marker cannot be read")
        << "dir"
        << "file" << QStringList{"ZEPHANO.VER", "o nome é de uma pasta"};
    // A dated marker without a configuration file is not a first start, so it ends with the
    // missing-file message instead of writing defaults.
    QTest::newRow("dated marker, no file") << "20100915" << QString() << QStringList{ConfigMissing};
    QTest::newRow("no marker, no file") << QString() << QString() << QStringList{ConfigMissing};
    QTest::newRow("configuration cannot be read")
        << "20100915"
        << "dir"
        << QStringList{"O arquivo de configuração não pode ser lido", "ZEPHANO.CFG",
                       "o nome é de uma pasta"};
}

// Every failure shows the splash, frees it, returns false and shows exactly one box captioned
// "Zephano 2010" without an icon; each expected part must appear in its text.
void TestStartup::startFailuresEndWithTheirMessage()
{
    QFETCH(QString, marker);
    QFETCH(QString, config);
    QFETCH(QStringList, message);
    RecordingMessageService messages;
    TestProgramFolder folder;
    if (marker == QLatin1String("dir"))
        QVERIFY(QDir(folder.path()).mkdir(QString::fromLatin1(FirstStart::MarkerFileName)));
    else if (!marker.isNull())
        writeMarker(folder, marker.toLatin1());
    if (config == QLatin1String("file"))
        folder.writeDefaultConfig();
    else if (config == QLatin1String("dir"))
        QVERIFY(QDir(folder.path()).mkdir(QString::fromLatin1(ConfigFile::FileName)));

    // The start runs with the failing marker or configuration already in place.
    Startup startup(folder.path());
    RecordedStart run;
    run.run(startup);
    QVERIFY(!run.result);
    QCOMPARE(run.steps, (QStringList{"splash", "free splash"}));
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages.first().caption, QStringLiteral("Zephano 2010"));
    QCOMPARE(messages.messages.first().icon, MessageService::Icon::None);
    for (const QString& part : message)
        QVERIFY2(messages.messages.first().text.contains(part),
                 qPrintable(messages.messages.first().text));
}

// Two ways for the write to fail: a file system with no free space, or a file size limit.
void TestStartup::firstStartThatCannotWriteStaysFirstStart_data()
{
    QTest::addColumn<FullDisk::Kind>("kind");
    QTest::newRow("full file system") << FullDisk::Kind::FileSystem;
    QTest::newRow("file size limit") << FullDisk::Kind::FileSizeLimit;
}

// Skipped where no small file system can be mounted, since the write failure cannot be produced
// otherwise.
void TestStartup::firstStartThatCannotWriteStaysFirstStart()
{
    QFETCH(FullDisk::Kind, kind);
    FullDisk disk(kind);
    if (!disk.isAvailable())
        QSKIP("no small file system can be mounted here");
    RecordingMessageService messages;
    const QString markerPath = FirstStart::markerPath(disk.path());
    // The marker is written before the disk is filled, so it exists as a fresh-installation marker
    // when the start runs.
    writeFileBytes(markerPath, FirstStart::FreshInstallation);

    // The disk is filled just before the start and released right after, so only this start lacks
    // room.
    disk.fill();
    Startup failed(disk.path());
    RecordedStart failedRun;
    failedRun.run(failed);
    disk.release();
    QVERIFY(!failedRun.result);
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages.first().text.contains(QStringLiteral("ZEPHANO.CFG")),
             qPrintable(messages.messages.first().text));
    // The failed first start leaves the marker unchanged and no configuration file, so nothing
    // marks the installation as already started.
    QCOMPARE(readBytes(markerPath), QByteArray(FirstStart::FreshInstallation));
    QVERIFY(!QFile::exists(ConfigFile::pathIn(disk.path())));

    // With room again the next start is the first start.
    Startup next(disk.path());
    RecordedStart nextRun;
    nextRun.run(next);
    // With room again the same folder goes through a full first start: dated marker and a default
    // file.
    QVERIFY(nextRun.result);
    QVERIFY(next.wasFirstStart());
    QCOMPARE(readBytes(markerPath), DataTexto(QDate::currentDate()).toLatin1());
    // The default file written here carries 16 keys in its UPDATES section.
    QVERIFY(ConfigFile(ConfigFile::pathIn(disk.path())).readSection("UPDATES").size() == 16);
}

// readLoginSettings is called on a path directly, without running a start.
void TestStartup::loginSettingsAreDecodedAndTrimmed()
{
    TestProgramFolder folder;
    const QString path = ConfigFile::pathIn(folder.path());
    ConfigFile config(path);
    // The password is stored encoded with leading space and tab and two trailing spaces; reading
    // decodes it and trims all of them.
    config.writeString(QStringLiteral("ACCESS"), QStringLiteral("Password"),
                       QString::fromLatin1(CodificaTexto(" \tsegredo  ")));
    LoginSettings settings = Startup::readLoginSettings(path);
    QCOMPARE(settings.password, QStringLiteral("segredo"));
    // Keys not in the file come back with their defaults: LoginPrompt "0", UserKey "ZEPHANO" and
    // the user name.
    QCOMPARE(settings.loginPrompt, QStringLiteral("0"));
    QCOMPARE(settings.userKey, QStringLiteral("ZEPHANO"));
    QCOMPARE(settings.userName, QString::fromUtf8("Corvane Informática"));

    // Without a Password key the built-in text is decoded like a stored value.
    QFile::remove(path);
    // With the file removed no key exists, so the password falls back to
    // BuildSettings::LoginPassword.
    settings = Startup::readLoginSettings(path);
    QCOMPARE(settings.password, QString::fromUtf8(BuildSettings::LoginPassword));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
