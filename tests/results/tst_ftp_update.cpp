// The automatic results update against a real FTP server on 127.0.0.1 and a real embedded
// database, with update files built from the real result history.
#include "data/Unid_Dados.h"
#include "data/shared_routines.h"
#include "results/Unid_Atualiza_Resultado.h"
#include "results/ftp_client.h"
#include "results/result_import_update.h"
#include "statistics/frequency_tables.h"
#include "tst_result_import_support.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

namespace {

// The local FTP server of every test accepts this user and the password below; configure writes
// both into the program configuration.
const QString FtpUser = QStringLiteral("resultados");
const QString FtpPassword = QStringLiteral("S3nh@Secreta");

// The three lines a successful update ends its log with; tests compare the last three log entries
// to them.
const QStringList ClosingLines{"> ----------------------------------------",
                               QString::fromUtf8("> FIM - Processo de atualização concluído!"),
                               "> ----------------------------------------"};
// The ending of a run in which some lottery's records were refused.
const QStringList FailedClosingLines{
    "> ----------------------------------------",
    QString::fromUtf8("> FIM - Processo de atualização com falha: nem todos os resultados foram "
                      "gravados!"),
    "> ----------------------------------------"};
// Logged when the connection to the FTP server fails, unlike a transfer that fails after
// connecting.
const QStringList FailureLines{
    "> ----------------------------------------------",
    QString::fromUtf8("> ATENÇÃO - Falha na conexão com o servidor FTP!"),
    "> ----------------------------------------------"};

std::vector<HistoryDraw> dupla(int first, int last)
{
    // The Dupla Sena history is loaded on the first call only and shared by all later calls
    // through the function-local static.
    static const std::vector<HistoryDraw> history = ResultsHistory::load(26);
    return ImportFixtures::contests(history, first, last);
}

// TAB_100 rows as the update stores them (ImportDatabase::rows() form).
QStringList updateRows(const std::vector<HistoryDraw>& draws)
{
    // An absent tier is rendered as 0 winners with a default Money prize.
    auto tier = [](const std::optional<HistoryDraw::Tier>& t) {
        return QString::number(t ? t->winners : 0) + QLatin1Char(' ') +
               (t ? t->prize : Money()).toDisplayText();
    };
    QStringList rows;
    for (const HistoryDraw& draw : draws) {
        QStringList numbers;
        for (int n : draw.numbers)
            numbers << QString::number(n);
        // Fields follow rows(): contest, draw code, ISO date, the six numbers, a fixed "0 0,00"
        // for the first winners/prize pair, then the six, five and four tiers, and the observation
        // padded to 30 characters.
        rows << QStringList{QString::number(draw.contest),
                            QString::number(draw.drawCode),
                            draw.date.toString(Qt::ISODate),
                            numbers.join(' '),
                            QStringLiteral("0 0,00"),
                            tier(draw.six),
                            tier(draw.five),
                            tier(draw.four),
                            QStringLiteral("Concurso %1").arg(draw.contest).leftJustified(30)}
                    .join('|');
    }
    return rows;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // QVERIFY returns only from this helper, not from the calling test, so a failed write shows up
    // later as a mismatch.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, so the comparison fails instead of the test
    // aborting.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void configure(ImportDatabase& db, const QString& prefix, const QString& server,
               const QString& password, const QString& last)
{
    // Each setting is per lottery: prefix DS_ or MS_ selects the lottery, and Update "1" turns it
    // on for the automatic run.
    db.setConfig(prefix + "Update", "1");
    db.setConfig(prefix + "Servidor_FTP", server);
    db.setConfig(prefix + "Nome_Usuario", FtpUser);
    db.setConfig(prefix + "Senha_Usuario", password);
    // last is stored verbatim, so a test can tell whether the run rewrote it: the update writes
    // six-digit padded values such as 001052.
    db.setConfig(prefix + "Ultimo_Concurso", last);
}

QStringList run(ImportDatabase& db, int forced = 0)
{
    QStringList log;
    AutomaticUpdate::Options options;
    // Runs the update without a window, collecting each log line; forced names a lottery to take
    // part besides the configured ones, 0 for none.
    options.programFolder = db.folder().path();
    options.forcedLottery = forced;
    options.log = [&log](const QString& line) { log << line; };
    AutomaticUpdate::run(*TForm_Dados::instance(), options);
    return log;
}

QString localCopy(ImportDatabase& db, const QString& name = QStringLiteral("dsresult.rsx"))
{
    // The downloaded file is kept in the program folder under the remote name, dsresult.rsx for
    // Dupla Sena.
    return db.folder().filePath(name);
}

QString unreachable()
{
    // A local port with nothing listening, so the connection is refused quickly and the update
    // falls back to the local copy.
    return QStringLiteral("127.0.0.1:%1").arg(closedPort());
}

} // namespace

class TestFtpUpdate : public QObject
{
    Q_OBJECT
private slots:
    void passwordLineIsMasked();
    void downloadsAndStoresTheNewContests();
    void failedDownloadUsesTheLocalCopy_data();
    void failedDownloadUsesTheLocalCopy();
    void failureSaysWhyAndKeepsTheOldCopy_data();
    void failureSaysWhyAndKeepsTheOldCopy();
    void failedCountStoresNothing();
    void updateFileCases_data();
    void updateFileCases();
    void gapAfterTheNewestStoredAsksFirst_data();
    void gapAfterTheNewestStoredAsksFirst();
    void forcedLotteryJoinsTheSwitchedOne_data();
    void forcedLotteryJoinsTheSwitchedOne();
};

void TestFtpUpdate::passwordLineIsMasked()
{
    // Only the argument of PASS is masked; other commands are shown unchanged.
    QCOMPARE(FtpClient::displayLine("> PASS segredo"), QStringLiteral("> PASS ********"));
    QCOMPARE(FtpClient::displayLine("> USER zephano"), QStringLiteral("> USER zephano"));
}

void TestFtpUpdate::downloadsAndStoresTheNewContests()
{
    ImportDatabase db;
    // The single-number table must exist for the run to update statistics: 24 below is 2 contests
    // × 2 draws × 6 numbers, counted into an empty table.
    QVERIFY(Frequencias::recreateTable(*TForm_Dados::instance(), 1, 26, [](const QString&) {}));
    FtpServer server(FtpUser, FtpPassword);
    server.put("dsresult.rsx", ImportFixtures::updateFile(dupla(1, 1052)));
    // The remote file holds contests 1..1052 and the configuration says 1050, so only 1051 and
    // 1052 are new.
    configure(db, "DS_", server.address(), FtpPassword, "1050");

    TForm_Atualiza_Resultado window(db.folder().path(), 0);
    QCOMPARE(window.MEM_Andamento->toPlainText().split('\n'), AutomaticUpdate::initialLog());
    // The click runs the whole update before returning; afterwards the button stays disabled.
    window.BIB_Processar->click();

    const QStringList log = window.MEM_Andamento->toPlainText().split('\n');
    QVERIFY(!window.BIB_Processar->isEnabled());
    QVERIFY(log.contains("> USER " + FtpUser));
    QVERIFY(log.contains("> PASS ********"));
    QVERIFY(log.contains("> TYPE A"));
    // The password may appear nowhere in the log, not only on the PASS line.
    QVERIFY(!window.MEM_Andamento->toPlainText().contains(FtpPassword));
    QVERIFY(!log.join('\n').contains(QString::fromUtf8("ATENÇÃO")));
    QVERIFY(log.contains(QString::fromUtf8("> Número de registros a inserir: 2")));
    QVERIFY(log.contains(QString::fromUtf8("> Atualizando estatísticas da: DUPLA SENA...")));
    QCOMPARE(log.mid(log.size() - 3), ClosingLines);
    QCOMPARE(db.rows(26), updateRows(dupla(1051, 1052)));
    QCOMPARE(db.count("SELECT SUM(QUANT) FROM TAB_110"), 24);
    // Numbers whose last contest is 1051 must match, row for row in count, those whose observation
    // holds 1051 padded to six digits.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE OBSERV = '001051'"),
             db.count("SELECT COUNT(*) FROM TAB_110 WHERE ULT_CONC = 1051"));
    QCOMPARE(db.config("DS_Ultimo_Concurso"), QStringLiteral("001052"));
    QCOMPARE(db.config("DS_Data_Concurso"), DataTexto(dupla(1052, 1052).front().date));
    // Mega-Sena was not set up for update, so its settings keep the values of a new configuration.
    QCOMPARE(db.config("MS_Ultimo_Concurso"), QStringLiteral("000"));
    QCOMPARE(db.config("MS_Data_Concurso"), QStringLiteral("19010101"));
    // Text mode: the local copy has this system's line ends.
    QCOMPARE(readFile(localCopy(db)),
             ImportFixtures::updateFile(dupla(1, 1052)).replace("\r\n", "\n"));
}

void TestFtpUpdate::failedDownloadUsesTheLocalCopy_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("remoteFile");
    QTest::addColumn<bool>("serverRuns");
    QTest::addColumn<bool>("connectionFails");
    // Each row makes the download fail a different way; connectionFails says whether the
    // connection failure block is expected, and a missing remote file connects fine and fails only
    // in the transfer.
    QTest::newRow("wrong password") << "errada" << true << true << true;
    QTest::newRow("missing remote file") << FtpPassword << false << true << false;
    QTest::newRow("no server") << FtpPassword << true << false << true;
}

void TestFtpUpdate::failedDownloadUsesTheLocalCopy()
{
    QFETCH(QString, password);
    QFETCH(bool, remoteFile);
    QFETCH(bool, serverRuns);
    QFETCH(bool, connectionFails);
    ImportDatabase db;
    FtpServer server(FtpUser, FtpPassword);
    if (remoteFile)
        server.put("dsresult.rsx", ImportFixtures::updateFile(dupla(1, 1052)));
    const QByteArray older = ImportFixtures::updateFile(dupla(1, 1051));
    // The local copy stops at 1051, so a stored 1052 would show the remote file had been used.
    writeFile(localCopy(db), older);
    configure(db, "DS_", serverRuns ? server.address() : unreachable(), password, "1050");

    const QStringList log = run(db);

    QCOMPARE(log.join('\n').contains(FailureLines.join('\n')), connectionFails);
    QVERIFY(!log.join('\n').contains(password));
    // The failed download must leave the previous local copy byte for byte.
    QCOMPARE(readFile(localCopy(db)), older);
    // The update still runs from the local copy: contest 1051 is stored and the configured last
    // contest advances to it.
    QCOMPARE(db.rows(26), updateRows(dupla(1051, 1051)));
    QCOMPARE(db.config("DS_Ultimo_Concurso"), QStringLiteral("001051"));
    QCOMPARE(log.mid(log.size() - 3), ClosingLines);
}

void TestFtpUpdate::failureSaysWhyAndKeepsTheOldCopy_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("remoteFile");
    QTest::addColumn<int>("diskRoom");
    QTest::addColumn<bool>("connectionFails");
    QTest::addColumn<QString>("reason");
    // server chooses the address: "closed" a refused port, "silent" a listener that never answers,
    // "ftp" the real server, anything else is used as a host name.
    QTest::newRow("refused") << "closed"
                             << "dsresult.rsx" << 0 << true
                             << QString::fromUtf8("conexão recusada pelo servidor (");
    // .invalid is a reserved top-level domain, so this name never resolves.
    QTest::newRow("name not found")
        << "servidor-inexistente.invalid"
        << "dsresult.rsx" << 0 << true << QString::fromUtf8("nome do servidor não encontrado (");
    QTest::newRow("timed out") << "silent"
                               << "dsresult.rsx" << 0 << true
                               << QString::fromUtf8("tempo de espera esgotado");
    QTest::newRow("remote file missing")
        << "ftp"
        << "outro.rsx" << 0 << false << QString::fromUtf8("arquivo não encontrado no servidor (");
    // diskRoom sets a FileSizeLimit of 64 KiB during the download, smaller than the update file,
    // so writing fails; %1 is replaced by the local path in the test.
    QTest::newRow("disk full") << "ftp"
                               << "dsresult.rsx" << 64 * 1024 << false
                               << QString::fromUtf8(
                                      "Não foi possível gravar o arquivo \"%1\": arquivo maior "
                                      "que o permitido (");
    // grande.rsx is 17 MiB, beyond the 16 MB named in the message, so the client refuses it.
    QTest::newRow("larger than an update file")
        << "ftp"
        << "grande.rsx" << 0 << false
        << QString::fromUtf8("o arquivo grande.rsx do servidor passa de 16 MB, mais do que um "
                             "arquivo de resultados tem");
}

// A failed download says why in Portuguese, with libcurl's or the system's text after it,
// and the copy of the last run stays whole.
void TestFtpUpdate::failureSaysWhyAndKeepsTheOldCopy()
{
    QFETCH(QString, server);
    QFETCH(QString, remoteFile);
    QFETCH(int, diskRoom);
    QFETCH(bool, connectionFails);
    QFETCH(QString, reason);
    FtpServer ftp(FtpUser, FtpPassword);
    ftp.put("dsresult.rsx", ImportFixtures::updateFile(dupla(1, 1052)));
    ftp.put("grande.rsx", QByteArray(17 * 1024 * 1024, '0'));
    // A socket that accepts connections but never sends anything, for the timeout row; with the
    // 2-second timeout below that row ends quickly.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QString address = server == "closed" ? unreachable()
                            : server == "silent"
                                ? QStringLiteral("127.0.0.1:%1").arg(silent.serverPort())
                            : server == "ftp" ? ftp.address()
                                              : server;
    QTemporaryDir folder;
    const QString local = QDir(folder.path()).filePath("dsresult.rsx");
    writeFile(local, "antiga");
    // The download targets the very path of the old copy, so the test sees whether a failure
    // replaces or truncates it.
    FtpClient::Request request{address, FtpUser, FtpPassword, remoteFile, local};
    request.timeoutSeconds = 2;

    FtpClient::Result result;
    {
        // The limit exists only inside this block, so it covers the download and is gone before
        // the file is read back.
        std::optional<FileSizeLimit> room;
        if (diskRoom)
            room.emplace(diskRoom);
        result = FtpClient::download(request, [](const QString&) {});
    }

    QCOMPARE(result.outcome, connectionFails ? FtpClient::Outcome::ConnectionFailed
                                             : FtpClient::Outcome::TransferFailed);
    if (reason.contains("%1"))
        reason = reason.arg(local);
    // Only the start is compared, since the Portuguese reason is followed by libcurl's or the
    // system's varying text.
    QVERIFY2(result.error.startsWith(reason), qPrintable(result.error));
    QCOMPARE(readFile(local), QByteArray("antiga"));
    // No temporary or partial file may remain beside the copy, hidden ones included.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"dsresult.rsx"});
}

// The contests of a lottery and their counts are one transaction: when counting fails,
// nothing is stored and the configuration keeps its last contest.
void TestFtpUpdate::failedCountStoresNothing()
{
    ImportDatabase db;
    // Tables for single numbers and pairs; the trigger below makes the pair table refuse contest
    // 1052 while it is being counted.
    for (int size : {1, 2})
        QVERIFY(
            Frequencias::recreateTable(*TForm_Dados::instance(), size, 26, [](const QString&) {}));
    // Created as owner; the trigger raises whenever a TAB_120 row is updated to last contest 1052,
    // which happens only while counting the new contests.
    db.executeAsOwner({"CREATE EXCEPTION E_PAR_RECUSADO 'par recusado'",
                       "GRANT USAGE ON EXCEPTION E_PAR_RECUSADO TO PUBLIC",
                       "CREATE TRIGGER T_PAR_RECUSADO FOR TAB_120 BEFORE UPDATE AS BEGIN "
                       "IF (NEW.ULT_CONC = 1052) THEN EXCEPTION E_PAR_RECUSADO; END"});
    writeFile(localCopy(db), ImportFixtures::updateFile(dupla(1, 1052)));
    // The unreachable server makes the update use the local copy written above.
    configure(db, "DS_", unreachable(), FtpPassword, "1050");

    const QStringList log = run(db);

    QVERIFY2(log.join('\n').contains("par recusado"), qPrintable(log.join('\n')));
    QVERIFY(log.contains(QString::fromUtf8("> Nenhum registro da: DUPLA SENA... foi gravado.")));
    QCOMPARE(log.mid(log.size() - 3), FailedClosingLines);
    // Contest 1051 passed the trigger, yet it is absent too: both contests and all counts were in
    // the one transaction that was rolled back.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_100"), 0);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_110 WHERE QUANT <> 0"), 0);
    // The configuration still holds the unpadded 1050 written by configure, so the run never
    // rewrote it.
    QCOMPARE(db.config("DS_Ultimo_Concurso"), QStringLiteral("1050"));
    // Once the cause is gone the same run stores both contests with their counts.
    db.executeAsOwner({"DROP TRIGGER T_PAR_RECUSADO"});
    run(db);
    QCOMPARE(db.rows(26), updateRows(dupla(1051, 1052)));
    // An empty list means the table equals a recount of TAB_100.
    QCOMPARE(db.frequencyMismatches(26, 1), QStringList());
    QCOMPARE(db.frequencyMismatches(26, 2), QStringList());
    QCOMPARE(db.config("DS_Ultimo_Concurso"), QStringLiteral("001052"));
}

void TestFtpUpdate::updateFileCases_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<int>("alreadyStored");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("lastContest");
    QTest::addColumn<QString>("logLine");

    const QByteArray whole = ImportFixtures::updateFile(dupla(1, 1052));
    // File and configuration end at the same contest: nothing new is stored and the configuration
    // file stays untouched.
    QTest::newRow("equal last contest") << whole << "1052" << 0 << QStringList() << "1052"
                                        << "";
    // Contest 1051 is left out of the file; only 1052 is stored.
    std::vector<HistoryDraw> gap = dupla(1, 1050);
    for (const HistoryDraw& draw : dupla(1052, 1052))
        gap.push_back(draw);
    QTest::newRow("contest missing from the file")
        << ImportFixtures::updateFile(gap) << "1050" << 0 << updateRows(dupla(1052, 1052))
        << "001052" << QString::fromUtf8("> Número de registros a inserir: 2");

    // Lines end with a bare newline and the last two lines are cut to 89 characters; those rows
    // keep their first eight fields and the observation reads as 30 zeros.
    QString shortLines = QString::fromLatin1(ImportFixtures::updateFile(dupla(1, 1052)));
    QStringList lines = shortLines.split("\r\n", Qt::SkipEmptyParts);
    lines.last().truncate(89);
    lines[lines.size() - 2].truncate(89);
    QStringList shortRows = updateRows(dupla(1052, 1052));
    for (QString& row : shortRows)
        row = row.section('|', 0, 7) + '|' + QString(30, '0');
    QTest::newRow("89-character lines")
        << lines.join("\n").toLatin1() << "1051" << 0 << shortRows << "001052"
        << "";

    // Contest 1051 is already in TAB_100 before the run, so only rows from 1052 on are compared
    // and 1051 is logged as skipped.
    QTest::newRow("contest already stored")
        << whole << "1050" << 1051 << (updateRows(dupla(1052, 1052))) << "001052"
        << "> Concurso 001051 já cadastrado: ignorado.";

    QStringList bad = QString::fromLatin1(whole).split("\r\n", Qt::SkipEmptyParts);
    // Characters 9..16 of the last line become a date whose month and day are out of range.
    bad.last().replace(9, 8, "20101332");
    QStringList cut = QString::fromLatin1(whole).split("\r\n", Qt::SkipEmptyParts);
    // Cutting at 70 characters ends inside the five-tier prize field, positions 62 to 75 in the
    // expected message.
    cut.last().truncate(70);
    QTest::newRow("last line cut inside a prize")
        << cut.join("\r\n").toLatin1() << "1050" << 0 << QStringList() << "1050"
        << QString::fromUtf8("> ATENÇÃO - Registro inválido na linha %1: linha cortada com 70 "
                             "caracteres, antes do fim do campo prêmio da quina (posições 62 a "
                             "75)")
               .arg(cut.size());
    QStringList cutInside = QString::fromLatin1(whole).split("\r\n", Qt::SkipEmptyParts);
    // The line before the last is cut at 40 characters, inside the four-tier winners field; line
    // numbers in the message count from 1.
    cutInside[cutInside.size() - 2].truncate(40);
    QTest::newRow("line of the range cut inside the winners")
        << cutInside.join("\r\n").toLatin1() << "1050" << 0 << QStringList() << "1050"
        << QString::fromUtf8("> ATENÇÃO - Registro inválido na linha %1: linha cortada com 40 "
                             "caracteres, antes do fim do campo ganhadores da quadra (posições "
                             "39 a 47)")
               .arg(cutInside.size() - 1);
    // A negative configured contest is refused before any record is read, and the value stays as
    // written.
    QTest::newRow("configured contest negative")
        << whole << "-5" << 0 << QStringList() << "-5"
        << QString::fromUtf8("> ATENÇÃO - Último concurso da configuração inválido "
                             "(DS_Ultimo_Concurso = -5): deve estar entre 0 e 9999.");
    QStringList beyond = QString::fromLatin1(whole).split("\r\n", Qt::SkipEmptyParts);
    // The first six characters hold the contest, so 010000 is just past the 1..9999 range.
    beyond.last().replace(0, 6, "010000");
    QTest::newRow("contest beyond 9999")
        << beyond.join("\r\n").toLatin1() << "1050" << 0 << QStringList() << "1050"
        << QString::fromUtf8("> ATENÇÃO - Registro inválido na linha %1: concurso 10000 fora "
                             "do intervalo de 1 a 9999")
               .arg(beyond.size());

    // A byte-order mark before the first line is no part of its record.
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + ImportFixtures::updateFile(dupla(1051, 1052)) << "1050" << 0
        << updateRows(dupla(1051, 1052)) << "001052"
        << QString::fromUtf8("> Número de registros a inserir: 2");
    // The fourth line from the end gets non-digits in its contest field; the message quotes the
    // start of that record.
    QStringList unreadable = QString::fromLatin1(whole).split("\r\n", Qt::SkipEmptyParts);
    unreadable[unreadable.size() - 4].replace(0, 3, "?0?");
    QTest::newRow("record of the range that cannot be read")
        << unreadable.join("\r\n").toLatin1() << "1050" << 0 << QStringList() << "1050"
        << QString::fromUtf8("> ATENÇÃO - Registro inválido na linha %1: concurso ou código do "
                             "registro ilegível \"?0?051261\"")
               .arg(unreadable.size() - 3);
    QTest::newRow("malformed date")
        << bad.join("\r\n").toLatin1() << "1050" << 0 << QStringList() << "1050"
        << QStringLiteral("> ATENÇÃO - Registro inválido na linha %1: data inválida "
                          "\"20101332\"")
               .arg(bad.size());
}

void TestFtpUpdate::updateFileCases()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, configured);
    QFETCH(int, alreadyStored);
    QFETCH(QStringList, rows);
    QFETCH(QString, lastContest);
    QFETCH(QString, logLine);
    ImportDatabase db;
    writeFile(localCopy(db), file);
    configure(db, "DS_", unreachable(), FtpPassword, configured);
    // The earlier contest goes straight into the database, not through the update.
    if (alreadyStored)
        ResultsHistory::insert(dupla(alreadyStored, alreadyStored));
    // Read before the run so that an unchanged last contest can also be checked as an untouched
    // configuration file.
    const QByteArray configBefore = readFile(db.folder().filePath("ZEPHANO.CFG"));

    const QStringList log = run(db);

    QStringList stored = db.rows(26);
    if (alreadyStored)
        stored = db.rows(26, alreadyStored + 1);
    QCOMPARE(stored, rows);
    QCOMPARE(db.config("DS_Ultimo_Concurso"), lastContest);
    if (!logLine.isEmpty())
        QVERIFY2(log.contains(logLine), qPrintable(log.join('\n')));
    if (lastContest == configured)
        QCOMPARE(readFile(db.folder().filePath("ZEPHANO.CFG")), configBefore);
    // A record refused keeps the lottery's records out: the run ends saying it failed.
    QCOMPARE(log.mid(log.size() - 3),
             logLine.contains(QString::fromUtf8("ATENÇÃO")) ? FailedClosingLines : ClosingLines);
}

void TestFtpUpdate::gapAfterTheNewestStoredAsksFirst_data()
{
    QTest::addColumn<int>("firstNew");
    QTest::addColumn<bool>("storedBefore");
    // "": the box's default button is pressed.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("stored");
    // The configured last contest is 3; firstNew 104 leaves a gap of 100, and 105 a gap of 101,
    // the smallest that asks.
    QTest::newRow("gap of 100: stored without a word") << 104 << false << "" << true;
    QTest::newRow("gap of 101: the question defaults to No") << 105 << false << "" << false;
    QTest::newRow("gap of 101 answered Yes") << 105 << false << "Yes" << true;
    // A contest firstNew − 1 already in the database becomes the newest stored one, so no gap is
    // left and no question is asked.
    QTest::newRow("gap after the configured contest, none after the stored ones")
        << 105 << true << "" << true;
}

// The newest stored contest is the configured one or, when above it, the newest in the
// database: a first new contest far past it would leave the contests between out for good.
void TestFtpUpdate::gapAfterTheNewestStoredAsksFirst()
{
    QFETCH(int, firstNew);
    QFETCH(bool, storedBefore);
    QFETCH(QString, answer);
    QFETCH(bool, stored);
    ImportDatabase db;
    std::vector<HistoryDraw> draws = dupla(1, 5);
    // dupla(1, 5) holds ten draws, two per contest; indices 6..9 (contests 4 and 5) become
    // firstNew and firstNew + 1, so the file jumps from 3 to firstNew.
    for (std::size_t i = 6; i < draws.size(); ++i)
        draws[i].contest = firstNew + int(i - 6) / 2;
    if (storedBefore) {
        std::vector<HistoryDraw> before = dupla(6, 6);
        for (HistoryDraw& draw : before)
            draw.contest = firstNew - 1;
        // Stored without the update, so the configuration still says 3 while the database holds
        // firstNew − 1.
        ResultsHistory::insert(before);
    }
    writeFile(localCopy(db), ImportFixtures::updateFile(draws));
    configure(db, "DS_", unreachable(), FtpPassword, "3");
    if (!answer.isEmpty())
        db.messages.answers = {MessageService::Answer::Yes};

    const QStringList log = run(db);

    // Counted from the newest stored contest 3: contests 4..firstNew − 1 would be missing, 101 of
    // them when firstNew is 105.
    const bool asked = firstNew - 4 > 100 && !storedBefore;
    QCOMPARE(db.messages.messages.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(db.messages.messages[0].caption, QStringLiteral("Lacuna nos Concursos"));
        QVERIFY2(db.messages.messages[0].text.startsWith(QString::fromUtf8(
                     "Lacuna de 101 concursos: o último concurso cadastrado da Dupla Sena é o "
                     "0003 e o primeiro novo deste arquivo é o 0105.")),
                 qPrintable(db.messages.messages[0].text));
    }
    // The renumbered draws, contests firstNew and firstNew + 1, as the update stores them.
    const std::vector<HistoryDraw> fresh(draws.begin() + 6, draws.end());
    QCOMPARE(db.rows(26, firstNew), stored ? updateRows(fresh) : QStringList());
    // A stored run advances the configuration to firstNew + 1 padded to six digits; a declined one
    // keeps the text "3".
    QCOMPARE(db.config("DS_Ultimo_Concurso"),
             stored ? ZerosEsquerda(firstNew + 1, 6) : QStringLiteral("3"));
    if (!stored)
        QVERIFY2(
            log.contains(QString::fromUtf8("> Nenhum registro da: DUPLA SENA... foi gravado.")),
            qPrintable(log.join('\n')));
    // Declining the gap is no failure: the run still ends with the normal closing lines.
    QCOMPARE(log.mid(log.size() - 3), ClosingLines);
}

void TestFtpUpdate::forcedLotteryJoinsTheSwitchedOne_data()
{
    QTest::addColumn<int>("forced");
    QTest::addColumn<int>("megaRows");
    QTest::newRow("Mega-Sena forced") << 60 << 1;
    QTest::newRow("none forced") << 0 << 0;
}

void TestFtpUpdate::forcedLotteryJoinsTheSwitchedOne()
{
    QFETCH(int, forced);
    QFETCH(int, megaRows);
    ImportDatabase db;
    // Dupla Sena is configured at 1050 with a file up to 1051, so one contest is new in both rows.
    writeFile(localCopy(db), ImportFixtures::updateFile(dupla(1, 1051)));
    writeFile(localCopy(db, "msresult.rsx"), ImportFixtures::updateFile(ImportFixtures::contests(
                                                 ResultsHistory::load(60), 1, 1001)));
    configure(db, "DS_", unreachable(), FtpPassword, "1050");
    configure(db, "MS_", unreachable(), FtpPassword, "1000");
    // Mega-Sena is turned off in the configuration; only forcing lottery 60 makes the run read
    // msresult.rsx.
    db.setConfig("MS_Update", "0");

    const QStringList log = run(db, forced);

    // Contest 1051 gives two draw rows either way.
    QCOMPARE(db.rows(26).size(), 2);
    QCOMPARE(db.rows(60).size(), megaRows);
    QCOMPARE(log.contains("> Recebendo arquivo de Resultados da: MEGA SENA..."), megaRows > 0);
    QCOMPARE(db.config("MS_Ultimo_Concurso"), QString(megaRows ? "001001" : "1000"));
    QCOMPARE(db.config("DS_Ultimo_Concurso"), QStringLiteral("001051"));
}

QTEST_MAIN(TestFtpUpdate)
#include "tst_ftp_update.moc"
