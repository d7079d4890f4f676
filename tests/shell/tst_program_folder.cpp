// Which folder the program keeps its data in, and the first start of an installed program in
// a user's own folder.
#include "support/test_support.h"

#include "common/config_file.h"
#include "data/Unid_Dados.h"
#include "shell/command_line.h"
#include "shell/first_start.h"
#include "shell/program_folder.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Checks ProgramFolder::choose over a table of folder layouts, then walks the first start of an
// installed program through preparePerUserFolder, Startup and the data module, and the
// command-line answers given before any window.
class TestProgramFolderChoice : public QObject
{
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void firstStartInAFreshUserFolder();
    void versionAnswersWithoutAWindow();
};

void TestProgramFolderChoice::choice_data()
{
    QTest::addColumn<QString>("layout"); // what the executable's folder holds
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("expected"); // "exe" or a folder under the temporary root

    // The first three rows keep the executable's folder: a configuration file or the first-start
    // marker there wins even when the folder is read-only, and a plain writable folder is used as
    // it is.
    QTest::newRow("portable with configuration, read-only") << "cfg" << false << ""
                                                            << "exe";
    QTest::newRow("portable lay-out with only the marker") << "ver" << false << ""
                                                           << "exe";
    QTest::newRow("writable folder of loose programs") << "" << true << ""
                                                       << "exe";
    // A usr/share/apurador/imagens folder next to usr/lib/apurador marks an installed program; its
    // data then go under XDG_DATA_HOME, or under HOME/.local/share when that is unset or relative,
    // since the XDG base directory rules accept only absolute paths.
    QTest::newRow("installed, XDG_DATA_HOME unset") << "share" << false << ""
                                                    << "home/.local/share/Apurador";
    QTest::newRow("installed, XDG_DATA_HOME set") << "share" << false << "/xdg"
                                                  << "xdg/Apurador";
    QTest::newRow("installed, relative XDG_DATA_HOME ignored") << "share" << false << "relativo"
                                                               << "home/.local/share/Apurador";
    // Read-only and without a configuration, the executable's folder is not used, so the per-user
    // folder is chosen even though no share folder exists.
    QTest::newRow("read-only without configuration") << "" << false << "/xdg"
                                                     << "xdg/Apurador";
    // Being writable does not pull an installed program back into its own folder.
    QTest::newRow("installed and writable (root)") << "share" << true << "/xdg"
                                                   << "xdg/Apurador";
}

void TestProgramFolderChoice::choice()
{
    QFETCH(QString, layout);
    QFETCH(bool, writable);
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, expected);

    // Every path lives under this temporary root, so the test never reads or writes the real HOME
    // or program folders.
    QTemporaryDir root;
    const QString executableFolder = root.filePath(QStringLiteral("usr/lib/apurador"));
    QDir().mkpath(executableFolder);
    if (layout == QLatin1String("cfg"))
        writeFileBytes(ConfigFile::pathIn(executableFolder), "[DBCONFIG]\r\n");
    if (layout == QLatin1String("ver"))
        writeFileBytes(FirstStart::markerPath(executableFolder), FirstStart::FreshInstallation);
    if (layout == QLatin1String("share"))
        QDir().mkpath(root.filePath(QStringLiteral("usr/share/apurador/imagens")));

    // The fresh environment carries only HOME and, when the row gives one, XDG_DATA_HOME; a
    // leading slash is rebased under the root, so /xdg becomes root/xdg, while a relative value is
    // passed as it stands.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    if (!xdgDataHome.isEmpty())
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           xdgDataHome.startsWith('/') ? root.path() + xdgDataHome : xdgDataHome);

    // The row's writable flag answers the writability question for every path, whatever the real
    // permissions of the temporary folder.
    const auto choice = ProgramFolder::choose(executableFolder, environment,
                                              [writable](const QString&) { return writable; });
    // "exe" means the executable's folder, used in place and not per user; any other value is a
    // path under the root and must come with perUser set.
    if (expected == QLatin1String("exe")) {
        QCOMPARE(choice.folder, executableFolder);
        QVERIFY(!choice.perUser);
    } else {
        QCOMPARE(choice.folder, root.filePath(expected));
        QVERIFY(choice.perUser);
    }
}

void TestProgramFolderChoice::firstStartInAFreshUserFolder()
{
    prepareTestEngine();
    // Any message shown during the start is recorded here; the check after the connection expects
    // none.
    RecordingMessageService messages;
    QTemporaryDir root;
    // The shared folder is laid out as an installed share/apurador, with one picture and one sound
    // whose bytes the copies must match.
    const QString shared = root.filePath(QStringLiteral("share/apurador"));
    QDir().mkpath(shared + QStringLiteral("/imagens"));
    QDir().mkpath(shared + QStringLiteral("/Audios"));
    writeFileBytes(shared + QStringLiteral("/imagens/splash.bmp"), "BM-picture");
    writeFileBytes(shared + QStringLiteral("/Audios/Ganhou.wav"), "RIFF-sound");
    // Nothing creates this folder beforehand; preparePerUserFolder has to make it.
    const QString folder = root.filePath(QStringLiteral("home/.local/share/Apurador"));

    // The build says in words what it prepares, its rows only ever grow, and it ends full.
    QString error;
    QStringList words;
    qint64 done = 0;
    bool growing = true;
    Frequencias::BuildProgress last;
    QVERIFY2(ProgramFolder::preparePerUserFolder(folder, shared, &error,
                                                 [&](const Frequencias::BuildProgress& step) {
                                                     // QStringList::value returns an empty string for
                                                     // index -1, so the first text is always taken and
                                                     // later ones only when they differ from the one
                                                     // before, which turns the many steps of a phase into
                                                     // one entry.
                                                     if (words.value(words.size() - 1) !=
                                                         step.words)
                                                         words << step.words;
                                                     // Once a step goes backwards, growing stays false
                                                     // for the rest of the build.
                                                     growing = growing && step.done >= done;
                                                     done = step.done;
                                                     last = step;
                                                 }),
             qPrintable(error));
    QVERIFY(growing);
    QCOMPARE(last.done, last.total);
    // Eight distinct texts, the first for the Dupla Sena numbers and the last for the Mega-Sena
    // quadras, and none of them shows a table name to the user.
    QCOMPARE(words.size(), 8);
    QCOMPARE(words.first(), QString::fromUtf8("Preparando a contagem de dezenas da Dupla Sena"));
    QCOMPARE(words.last(), QString::fromUtf8("Preparando a contagem de quadras da Mega-Sena"));
    QVERIFY2(!words.join(' ').contains(QStringLiteral("TAB_")), qPrintable(words.join('\n')));
    // The build leaves the database under dados, copies the picture and sound byte for byte, and
    // writes the same fresh-installation marker that the portable row of choice() puts in the
    // executable's folder.
    QVERIFY(QFile::exists(folder + QStringLiteral("/dados/zephano.fdb")));
    QCOMPARE(readFileBytes(folder + QStringLiteral("/imagens/splash.bmp")), "BM-picture");
    QCOMPARE(readFileBytes(folder + QStringLiteral("/Audios/Ganhou.wav")), "RIFF-sound");
    QCOMPARE(readFileBytes(FirstStart::markerPath(folder)), FirstStart::FreshInstallation);

    // The first start then proceeds as in a fresh portable folder.
    Startup startup(folder);
    QVERIFY(startup.checkConfiguration());
    QVERIFY(startup.wasFirstStart());
    QVERIFY(QFile::exists(ConfigFile::pathIn(folder)));
    TForm_Dados dados(folder);
    QCOMPARE(dados.create(), TForm_Dados::Startup::Connected);
    QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
    // The statistics have their rows from the start: imports count into them.
    QSqlQuery rows(dados.database());
    // RDB$DATABASE is Firebird's one-row system table, so a single query returns both counts.
    QVERIFY(rows.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM TAB_110), "
                                     "(SELECT COUNT(*) FROM TAB_120) FROM RDB$DATABASE")));
    QVERIFY(rows.next());
    // These are the per-lottery row counts the window tests also expect: 100 and 60 in TAB_110,
    // 2450 and 1770 in TAB_120, for Dupla Sena and Mega-Sena.
    QCOMPARE(rows.value(0).toInt(), 100 + 60);
    QCOMPARE(rows.value(1).toInt(), 2450 + 1770);

    // A later start leaves the user's data and changed files alone.
    writeFileBytes(folder + QStringLiteral("/imagens/splash.bmp"), "user's own");
    QVERIFY(ProgramFolder::preparePerUserFolder(folder, shared, &error,
                                                [](const Frequencias::BuildProgress&) {}));
    QCOMPARE(readFileBytes(folder + QStringLiteral("/imagens/splash.bmp")), "user's own");
    Startup later(folder);
    QVERIFY(later.checkConfiguration());
    QVERIFY(!later.wasFirstStart());
}

void TestProgramFolderChoice::versionAnswersWithoutAWindow()
{
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    // The answer is built from the arguments and folder alone, without a window: it names the
    // program and gives both the folder in native separators and the database path.
    const QString text = CommandLine::answer({QStringLiteral("--version")}, folder.path(), false);
    QVERIFY(text.startsWith(QStringLiteral("Apurador ")));
    QVERIFY(text.contains(QDir::toNativeSeparators(folder.path())));
    QVERIFY(text.contains(folder.databasePath()));
    QVERIFY(CommandLine::answer({QStringLiteral("--help")}, folder.path(), true)
                .contains(QStringLiteral("--version")));
    QVERIFY(CommandLine::answer({}, folder.path(), false).isEmpty());
}

// QTEST_GUILESS_MAIN runs these tests under a QCoreApplication, so none of them may create a
// widget.
QTEST_GUILESS_MAIN(TestProgramFolderChoice)
#include "tst_program_folder.moc"
