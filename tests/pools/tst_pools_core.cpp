// Players, pools, participants and bets without windows, on a real embedded database.
#include "data/Unid_Dados.h"
#include "data/row_set.h"
#include "data/shared_routines.h"
#include "pools/apostas.h"
#include "pools/jogadores.h"
#include "pools/jogos.h"
#include "pools/participantes.h"
#include "pools_fixture.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as "<missing>", so a missing reject file never compares equal
// to an empty expected one.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed QVERIFY here returns from this helper only, but the running test is still marked as
// failed.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

class TestPoolsCore : public QObject
{
    Q_OBJECT
private slots:
    void cpfStored_data();
    void cpfStored();
    void playerSavedWithDefaults();
    void playerInAPoolIsNotDeleted();
    void navigationSkipsGapsAndWraps_data();
    void navigationSkipsGapsAndWraps();
    void newPoolWithEmptyContestsStoresZero();
    void deletingAPoolRemovesBetsAndParticipantsTogether();
    void deletingMarkedBetsKeepsTheOthers();
    void shareCounts_data();
    void shareCounts();
    void offeredPlayersAreThoseNotInThePool();
    void betLines_data();
    void betLines();
    void importReportsAndRejectsBesideTheInput();
    void importOfAnUnknownPoolLeavesNothing();
    void importLineEnds_data();
    void importLineEnds();
    void importFailsWhenTheRejectFileCannotBeWritten();
    void importReplacesWhatIsPlantedAtTheRejectFile_data();
    void importReplacesWhatIsPlantedAtTheRejectFile();
    void overlongLineIsOneRejectedLineCut_data();
    void overlongLineIsOneRejectedLineCut();
};

// Each row pairs the text typed for a CPF with the text Jogadores::cpfGravado is expected to
// return for storing.
void TestPoolsCore::cpfStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // A short entry is kept as typed, without padding.
    QTest::newRow("valid once padded") << "191"
                                       << "191";
    QTest::newRow("eleven digits, right check digits") << "52998224725"
                                                       << "52998224725";
    QTest::newRow("eleven digits, wrong check digits") << "52998224726"
                                                       << "00000000191";
    // Empty input stays empty.
    QTest::newRow("empty") << ""
                           << "";
}

void TestPoolsCore::cpfStored()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(Jogadores::cpfGravado(typed), stored);
}

// grava with key 0 adds a new player. The fields left unset are stored with defaults: phone 0,
// bank, agency and account 1, and no remark.
void TestPoolsCore::playerSavedWithDefaults()
{
    PoolsDatabase db;
    Jogadores::Jogador jogador;
    jogador.nome = QStringLiteral("ANA");
    jogador.cpf = QStringLiteral("12345678900");
    jogador.dataNascimento = QDate(1980, 2, 3);
    jogador.feminino = true;
    jogador.email = QStringLiteral("ana@exemplo.com.br");
    QVERIFY(Jogadores::grava(*TForm_Dados::instance(), 0, jogador));
    // The new row's key is read back, so the second grava changes that row instead of adding one.
    const QString key = db.scalar("SELECT MAX(PK_TAB_210_NUR) FROM TAB_210").toString();
    // The typed CPF 12345678900 is stored as 00000000191, the same text as the wrong check digits
    // row above, and the sex flag as F.
    QCOMPARE(db.rows("SELECT NOME, CPF, DTA_NASC, SEXO, TELEFONE, COD_BANCO, COD_AGENC, "
                     "COD_CONTA, EMAIL, OBSERV FROM TAB_210"),
             QStringList{"ANA|00000000191|1980-02-03|F|0|1|1|1|ana@exemplo.com.br|null"});
    RowSet& pessoas = *db.dados().SDS_Pessoas;
    pessoas.open();
    // Reading the row back gives the flag and the birth date as saved.
    QVERIFY(Jogadores::daLinha(pessoas, 0).feminino);
    QCOMPARE(Jogadores::daLinha(pessoas, 0).dataNascimento, QDate(1980, 2, 3));
    pessoas.close();

    jogador.nome = QStringLiteral("ANA MARIA");
    jogador.feminino = false;
    jogador.banco = QStringLiteral("237");
    // Saving under the existing key changes the one row in place: the new name, M, and the bank
    // code.
    QVERIFY(Jogadores::grava(*TForm_Dados::instance(), key.toInt(), jogador));
    QCOMPARE(db.rows("SELECT NOME, SEXO, COD_BANCO FROM TAB_210"), QStringList{"ANA MARIA|M|237"});
}

// A player who takes part in a pool is refused with Participa and kept. A player in no pool is
// deleted. Neither case shows a message.
void TestPoolsCore::playerInAPoolIsNotDeleted()
{
    PoolsDatabase db;
    const int ana = db.addPlayer("ANA");
    const int bia = db.addPlayer("BIA");
    db.addParticipant(db.addPool(26), ana, 1, true);
    QCOMPARE(Jogadores::exclui(*TForm_Dados::instance(), ana), Jogadores::Exclusao::Participa);
    QCOMPARE(Jogadores::exclui(*TForm_Dados::instance(), bia), Jogadores::Exclusao::Excluido);
    QCOMPARE(db.rows("SELECT NOME FROM TAB_210"), QStringList{"ANA"});
    QVERIFY(db.messages.messages.isEmpty());
}

void TestPoolsCore::navigationSkipsGapsAndWraps_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("next from 2") << true << 2 << 5;
    QTest::newRow("next from 5 wraps") << true << 5 << 1;
    QTest::newRow("previous from 1 wraps") << false << 1 << 5;
    QTest::newRow("previous from 5") << false << 5 << 2;
}

void TestPoolsCore::navigationSkipsGapsAndWraps()
{
    QFETCH(bool, forward);
    QFETCH(int, from);
    QFETCH(int, to);
    PoolsDatabase db;
    // The pools with keys 3 and 4 are absent, as the moves from 2 to 5 and back show. Moving skips
    // them and wraps past either end.
    db.keepPools(5, {1, 2, 5});
    // The lowest and highest keys are the bounds passed to seguinte and anterior.
    QCOMPARE(Jogos::menorJogo(*TForm_Dados::instance()), 1);
    QCOMPARE(Jogos::maiorJogo(*TForm_Dados::instance()), 5);
    const auto carrega = [](int numero) {
        return Jogos::carregaJogo(*TForm_Dados::instance(), numero);
    };
    // Both calls take the current key, the bounds and the loader, and return the key of the pool
    // they stopped on. That pool must also be the one left loaded.
    const int shown =
        forward ? Jogos::seguinte(from, 1, 5, carrega) : Jogos::anterior(from, 1, 5, carrega);
    QCOMPARE(shown, to);
    QCOMPARE(Jogos::jogoCarregado(*TForm_Dados::instance()).numero, to);
}

void TestPoolsCore::newPoolWithEmptyContestsStoresZero()
{
    PoolsDatabase db;
    Jogos::NovoJogo jogo;
    jogo.descricao = QStringLiteral("MEGA DA VIRADA");
    jogo.tipoJogo = 60;
    jogo.data = QDate(2010, 12, 31);
    jogo.concursoInicial = QStringLiteral("  ");
    // The initial contest is blank, yet both contests are stored as 0 and the bet count stays
    // null.
    QVERIFY(Jogos::inclui(*TForm_Dados::instance(), jogo));
    QCOMPARE(db.rows("SELECT TRIM(DESCRICAO), TIP_JOGO, DTA_JOGO, CONC_INICIAL, CONC_FINAL, "
                     "QTD_APOSTAS FROM TAB_220"),
             QStringList{"MEGA DA VIRADA|60|2010-12-31|0|0|null"});
}

void TestPoolsCore::deletingAPoolRemovesBetsAndParticipantsTogether()
{
    PoolsDatabase db;
    const int kept = db.addPool(26);
    const int gone = db.addPool(60);
    for (int pool : {kept, gone}) {
        db.addParticipant(pool, db.addPlayer("P"), 2, false);
        db.addBet(pool, {1, 2, 3, 4, 5, 6});
    }
    // Deleting one pool removes its bet and participant with it. The kept pool's one bet and one
    // participant remain, giving two rows in the union.
    QVERIFY(Jogos::exclui(*TForm_Dados::instance(), gone));
    QCOMPARE(db.rows("SELECT PK_TAB_220_NUR FROM TAB_220"), QStringList{QString::number(kept)});
    QCOMPARE(db.rows("SELECT FK_TAB_220_NUR FROM TAB_240 UNION ALL SELECT FK_TAB_220_NUR FROM "
                     "TAB_230"),
             (QStringList{QString::number(kept), QString::number(kept)}));

    // A failure at the last delete (a row elsewhere still refers to the pool) leaves the bets
    // and the participants in place.
    db.executeAsOwner({"CREATE TABLE T_REFERENCIA (JOGO INTEGER REFERENCES TAB_220)",
                       QStringLiteral("INSERT INTO T_REFERENCIA VALUES (%1)").arg(kept)});
    // With T_REFERENCIA pointing at the kept pool, the pool delete fails and one message is shown.
    // The bet and participant deletes that came first do not stay.
    QVERIFY(!Jogos::exclui(*TForm_Dados::instance(), kept));
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), 1);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_230"), 1);
}

// Only bets of the given pool added with -99 as the last argument are removed. The pool's bet with
// 3 and its bet with the default stay, and the other pool's -99 bet is untouched.
void TestPoolsCore::deletingMarkedBetsKeepsTheOthers()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    const int other = db.addPool(26);
    db.addBet(pool, {1, 2, 3, 4, 5, 6}, 100, -99);
    db.addBet(pool, {1, 2, 3, 4, 5, 7}, 100, 3);
    db.addBet(pool, {1, 2, 3, 4, 5, 8});
    db.addBet(other, {1, 2, 3, 4, 5, 9}, 100, -99);
    QVERIFY(Jogos::eliminaApostasMarcadas(*TForm_Dados::instance(), pool));
    // The pool keys are 1 and 2 here; the D6 values tell the bets apart.
    QCOMPARE(db.rows("SELECT FK_TAB_220_NUR, D6 FROM TAB_240 ORDER BY 1, 2"),
             (QStringList{"1|7", "1|8", "2|9"}));
}

void TestPoolsCore::shareCounts_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shares"); // -1: refused
    QTest::addColumn<QString>("message");
    // Adding needs a whole number. Empty text and letters are refused with the integer conversion
    // message, and a negative count with its own message.
    QTest::newRow("add 3") << true << "3" << 3 << "";
    QTest::newRow("add empty") << true << "" << -1 << "'' is not a valid integer value";
    QTest::newRow("add text") << true << "x1" << -1 << "'x1' is not a valid integer value";
    QTest::newRow("add negative") << true << "-2" << -1
                                  << QString::fromUtf8(
                                         "A quantidade de cotas não pode ser negativa: -2.");
    // Changing takes empty text as 0 and trims spaces. A negative count comes back padded to six
    // characters, '0000-1', in the conversion message.
    QTest::newRow("change empty") << false << "" << 0 << "";
    QTest::newRow("change 12") << false << " 12 " << 12 << "";
    QTest::newRow("change negative")
        << false << "-1" << -1 << "'0000-1' is not a valid integer value";
}

void TestPoolsCore::shareCounts()
{
    QFETCH(bool, adding);
    QFETCH(QString, typed);
    QFETCH(int, shares);
    QFETCH(QString, message);
    QString erro;
    // Both calls return an empty optional when they refuse, with the reason in erro. value_or(-1)
    // turns a refusal into the row's -1.
    const std::optional<int> count = adding ? Participantes::cotasIncluir(typed, &erro)
                                            : Participantes::cotasAlterar(typed, &erro);
    QCOMPARE(count.value_or(-1), shares);
    QCOMPARE(erro, message);
}

// Eleven numbered players and a twelfth named DOZE. Ten take part in this pool, and the twelfth
// only in the other pool.
void TestPoolsCore::offeredPlayersAreThoseNotInThePool()
{
    PoolsDatabase db;
    for (int i = 1; i < 12; ++i)
        db.addPlayer(QStringLiteral("JOGADOR %1").arg(i));
    const int twelve = db.addPlayer("DOZE");
    const int pool = db.addPool(26);
    const int other = db.addPool(60);
    for (int player = 1; player <= 10; ++player)
        db.addParticipant(pool, player, 1, true);
    db.addParticipant(other, twelve, 1, true);
    // Keys run from 1 in insertion order, which the participant loop above relies on.
    QCOMPARE(twelve, 12);
    // Only players outside this pool are offered, so the twelfth is listed although it is in
    // another pool. Each item is the key padded to six digits, a colon and the name.
    QCOMPARE(Participantes::jogadoresOferecidos(*TForm_Dados::instance(), pool),
             (QStringList{"000011 : JOGADOR 11", "000012 : DOZE"}));
    // jogadorDoItem reads the key back from an item, and the no-player item gives 0.
    QCOMPARE(Participantes::jogadorDoItem("000012 : DOZE"), 12);
    QCOMPARE(Participantes::jogadorDoItem(Participantes::itemNenhum()), 0);
}

void TestPoolsCore::betLines_data()
{
    // Each row gives a line, the lottery, and whether a bet is read from it.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("lottery");
    QTest::addColumn<bool>("accepted");
    // Twelve digits make six two-digit numbers; text after them is ignored.
    QTest::newRow("plain") << QByteArray("051223344550") << 26 << true;
    QTest::newRow("text after twelve") << QByteArray("051223344550 resto") << 26 << true;
    // The top number is 50 for lottery 26 and 60 for lottery 60, so 51 is refused only in the
    // first.
    QTest::newRow("51 in Dupla Sena") << QByteArray("010203040551") << 26 << false;
    QTest::newRow("51 in Mega-Sena") << QByteArray("010203040551") << 60 << true;
    QTest::newRow("61 in Mega-Sena") << QByteArray("010203040561") << 60 << false;
    // Numbers must start from 1, be distinct and strictly rise.
    QTest::newRow("first is 00") << QByteArray("000102030405") << 60 << false;
    QTest::newRow("repeated") << QByteArray("010102030405") << 60 << false;
    QTest::newRow("descending") << QByteArray("020103040506") << 60 << false;
    QTest::newRow("empty line") << Apostas::linhaVazia() << 60 << false;
    QTest::newRow("short") << QByteArray("0102030405") << 60 << false;
    QTest::newRow("not a number") << QByteArray("01020304x506") << 60 << false;
    // A minus sign inside a pair is refused.
    QTest::newRow("signed pair") << QByteArray("01020304-506") << 60 << false;
}

void TestPoolsCore::betLines()
{
    QFETCH(QByteArray, line);
    QFETCH(int, lottery);
    QFETCH(bool, accepted);
    // Any lottery other than 60 is read with a top number of 50.
    QCOMPARE(Apostas::apostaDaLinha(line, lottery == 60 ? 60 : 50).has_value(), accepted);
}

void TestPoolsCore::importReportsAndRejectsBesideTheInput()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    QTemporaryDir folder;
    const QString input = folder.filePath("a.txt");
    // Ten lines, seven of them bets; a short line in the middle does not stop the import.
    writeFile(input, "010203040506\r\n"
                     "\r\n"
                     "070809101112\n"
                     "0102\n"
                     "131415161718\n"
                     "010203040551\n"
                     "192021222324\n"
                     "252627282930\n"
                     "313233343536\n"
                     "454647484950\n");
    QList<int> progress;
    // The pool key is passed padded to six digits and the bet value as text with a decimal comma.
    // The callback records each read count.
    const std::optional<Apostas::Resultado> result =
        Apostas::importa(*TForm_Dados::instance(), input, ZerosEsquerda(pool, 6), 26, "1,50",
                         [&](int read, int) { progress << read; });
    QVERIFY(result);
    // The summary lines are separated by carriage returns.
    QCOMPARE(result->mensagem(), QStringLiteral("Total de Registros: 10\rRegistros Importados: "
                                                "7\rRegistros Rejeitados: 3"));
    QCOMPARE(progress.last(), 10);
    QCOMPARE(Apostas::arquivoRejeitados(input), folder.filePath("REJEITADOS_a.txt"));
    // Rejects keep the input order: the empty line, written as 000000000061, then the short line,
    // then the line with 51, which lottery 26 refuses.
    QCOMPARE(fileText(folder.filePath("REJEITADOS_a.txt")),
             QByteArray("000000000061\n0102\n010203040551\n"));
    // 1,50 is stored as 1.50, and the seven bets keep their input order.
    QCOMPARE(db.rows("SELECT D1, D6, VAL_APOSTA FROM TAB_240 ORDER BY PK_TAB_240_NUR"),
             (QStringList{"1|6|1.50", "7|12|1.50", "13|18|1.50", "19|24|1.50", "25|30|1.50",
                          "31|36|1.50", "45|50|1.50"}));
}

void TestPoolsCore::importOfAnUnknownPoolLeavesNothing()
{
    PoolsDatabase db;
    QTemporaryDir folder;
    const QString input = folder.filePath("b.txt");
    // Each line's first number is 100 + (first % 40) + 1, from 101 to 140, cut to its last two
    // digits, 01 to 40. So every line is a bet that lottery 26 accepts.
    QByteArray lines;
    // More bets than one block holds, so that blocks and single inserts both run.
    for (int first = 1; first <= 300; ++first)
        lines += QByteArray::number(100 + (first % 40) + 1).right(2) + "4546474849\n";
    writeFile(input, lines);
    // Pool 77 does not exist, so the import fails with one message and leaves no bets at all.
    QVERIFY(!Apostas::importa(*TForm_Dados::instance(), input, "77", 26, "1,00", {}));
    QCOMPARE(db.messages.messages.size(), 1);
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), 0);
}

void TestPoolsCore::importLineEnds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("imported");
    QTest::addColumn<QByteArray>("rejected");
    // Each row holds the file bytes, the number of bets expected, and the exact content of the
    // reject file.
    QTest::newRow("CR only") << QByteArray("010203040506\r070809101112\r0102\r") << 2
                             << QByteArray("0102\n");
    // The empty line is rejected; the last line counts even without an ending.
    QTest::newRow("LF, last line unended")
        << QByteArray("010203040506\n\n070809101112") << 2 << QByteArray("000000000061\n");
    QTest::newRow("CR LF with an empty line")
        << QByteArray("010203040506\r\n\r\n070809101112\r\n") << 2 << QByteArray("000000000061\n");
    QTest::newRow("mixed") << QByteArray("010203040506\r\n0102\r070809101112\n\r\n") << 2
                           << QByteArray("0102\n000000000061\n");
    // The UTF-8 mark is skipped, so the first line is still a bet and nothing is rejected.
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                         "010203040506\r\n070809101112\r\n")
                                           << 2 << QByteArray();
    // UTF-16, as some Windows editors save, is told by its byte-order mark and read as text; a
    // refused line goes to the reject file in UTF-8.
    const QString text16 = QString::fromUtf8("010203040506\r\nJoão\r\n070809101112\r\n");
    QByteArray littleEndian("\xFF\xFE");
    QByteArray bigEndian("\xFE\xFF");
    // Each character becomes two bytes: low then high after FF FE for little-endian, high then low
    // after FE FF for big-endian.
    for (const QChar c : text16) {
        littleEndian.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        bigEndian.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-16 little-endian") << littleEndian << 2 << QByteArray("Jo\xC3\xA3o\n");
    QTest::newRow("UTF-16 big-endian") << bigEndian << 2 << QByteArray("Jo\xC3\xA3o\n");
    // Without the mark, UTF-16 is told by the NUL bytes in every other place.
    QTest::newRow("UTF-16 little-endian without a mark")
        << littleEndian.mid(2) << 2 << QByteArray("Jo\xC3\xA3o\n");
    QTest::newRow("UTF-16 big-endian without a mark")
        << bigEndian.mid(2) << 2 << QByteArray("Jo\xC3\xA3o\n");
    // Text after the numbers is ignored, whatever its encoding; a refused line is kept as is.
    QTest::newRow("UTF-8 and Windows-1252 remarks")
        << QByteArray("010203040506 Jo\xC3\xA3o\n070809101112 Jo\xE3o\nJo\xE3o\n") << 2
        << QByteArray("Jo\xE3o\n");
}

void TestPoolsCore::importLineEnds()
{
    QFETCH(QByteArray, text);
    QFETCH(int, imported);
    QFETCH(QByteArray, rejected);
    PoolsDatabase db;
    const int pool = db.addPool(26);
    QTemporaryDir folder;
    const QString input = folder.filePath("apostas.txt");
    writeFile(input, text);
    const std::optional<Apostas::Resultado> result =
        Apostas::importa(*TForm_Dados::instance(), input, QString::number(pool), 26, "1,00", {});
    QVERIFY(result);
    QCOMPARE(result->importadas, imported);
    QCOMPARE(fileText(Apostas::arquivoRejeitados(input)), rejected);
    // The rejected count equals the lines in the reject file; an empty file means zero.
    QCOMPARE(result->rejeitadas(), int(rejected.count('\n')));
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), imported);
    // In every row the two bets start with 1 and 7, whatever the line endings or encoding.
    QCOMPARE(db.rows("SELECT D1 FROM TAB_240 ORDER BY PK_TAB_240_NUR"), (QStringList{"1", "7"}));
}

void TestPoolsCore::importFailsWhenTheRejectFileCannotBeWritten()
{
    PoolsDatabase db;
    const int pool = db.addPool(26);
    FullDisk disk(FullDisk::Kind::FileSystem);
    // Without a small file system to fill, the test is skipped instead of filling the real disk.
    if (!disk.isAvailable())
        QSKIP("no small file system can be mounted here");
    const QString input = disk.filePath("c.txt");
    writeFile(input, "010203040506\nxx\n");
    // The disk is filled after the input is written, so only the reject file's write can fail.
    disk.fill();
    QVERIFY(
        !Apostas::importa(*TForm_Dados::instance(), input, QString::number(pool), 26, "1,00", {}));
    QCOMPARE(db.messages.messages.size(), 1);
    // The one message names the reject file and says the disk is full.
    QVERIFY2(db.messages.messages[0].text.contains("REJEITADOS_c.txt") &&
                 db.messages.messages[0].text.contains("disco cheio"),
             qPrintable(db.messages.messages[0].text));
    // No bet stays when the reject file cannot be written.
    QCOMPARE(db.count("SELECT COUNT(*) FROM TAB_240"), 0);
    // Nothing is left half written beside the input.
    QCOMPARE(QDir(disk.path()).entryList({"*REJEITADOS*"}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestPoolsCore::importReplacesWhatIsPlantedAtTheRejectFile_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("a link to another file") << true;
    QTest::newRow("a file of an earlier import") << false;
}

// A link or an old file sits at the reject file's path before the import. The import must replace
// it with a plain new file, leave the link's target unchanged and leave no extra file behind.
void TestPoolsCore::importReplacesWhatIsPlantedAtTheRejectFile()
{
    QFETCH(bool, link);
    PoolsDatabase db;
    const int pool = db.addPool(26);
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir("apostas"));
    const QString victim = top.filePath("victim.txt");
    writeFile(victim, "guardado\n");
    const QString input = top.filePath("apostas/bets.txt");
    writeFile(input, "010203040506\nxx\n");
    const QString rejects = Apostas::arquivoRejeitados(input);
    // The link is relative, pointing from the apostas folder up to victim.txt.
    if (link)
        QVERIFY(QFile::link("../victim.txt", rejects));
    else
        writeFile(rejects, "linhas antigas\n");
    const auto result =
        Apostas::importa(*TForm_Dados::instance(), input, QString::number(pool), 26, "1,00", {});
    QVERIFY(result);
    QCOMPARE(result->importadas, 1);
    QCOMPARE(fileText(victim), QByteArray("guardado\n"));
    QVERIFY(!QFileInfo(rejects).isSymLink());
    QCOMPARE(fileText(rejects), QByteArray("xx\n"));
    // Only the input and the new reject file remain, hidden files included, so no temporary copy
    // is left.
    QCOMPARE(QDir(top.filePath("apostas")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"bets.txt", "REJEITADOS_bets.txt"}));
}

void TestPoolsCore::overlongLineIsOneRejectedLineCut_data()
{
    // Each row gives the length of the first line, the byte that pads it after the bet, and
    // whether that line still counts as a bet.
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<char>("filler");
    QTest::addColumn<bool>("bet");
    // A bet followed by a remark as long as a line may be is still a bet.
    QTest::newRow("bet with the longest remark") << Apostas::ComprimentoMaximoLinha << ' ' << true;
    QTest::newRow("bet with one byte too many")
        << Apostas::ComprimentoMaximoLinha + 1 << ' ' << false;
    // 64 MB of NUL bytes after the bet must still count as one rejected line, cut short.
    QTest::newRow("64 MB of NUL bytes") << qsizetype(64) * 1024 * 1024 << '\0' << false;
}

void TestPoolsCore::overlongLineIsOneRejectedLineCut()
{
    QFETCH(qsizetype, length);
    QFETCH(char, filler);
    QFETCH(bool, bet);
    PoolsDatabase db;
    const int pool = db.addPool(26);
    QTemporaryDir folder;
    const QString input = folder.filePath("longa.txt");
    {
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray line = "010203040506";
        // The first chunk is the bet's twelve digits plus filler up to 1 MB, or up to the whole
        // length if that is shorter. The loop below adds 1 MB chunks until the line is length
        // bytes: for 64 MB, the first chunk and then 63 more.
        line.append(QByteArray(std::min<qsizetype>(length, 1024 * 1024) - line.size(), filler));
        file.write(line);
        for (qsizetype written = line.size(); written < length;) {
            const QByteArray more(std::min<qsizetype>(length - written, 1024 * 1024), filler);
            file.write(more);
            written += more.size();
        }
        // A newline ends the long line and a second bet follows, so reading must go on after the
        // long line.
        file.write("\n070809101112\n");
    }
    const auto result =
        Apostas::importa(*TForm_Dados::instance(), input, QString::number(pool), 26, "1,00", {});
    QVERIFY(result);
    // However long it is, the first line is read as one line, so lidas is 2.
    QCOMPARE(result->lidas, 2);
    QCOMPARE(result->importadas, bet ? 2 : 1);
    const QByteArray rejected = fileText(Apostas::arquivoRejeitados(input));
    if (bet) {
        QCOMPARE(rejected, QByteArray());
    } else {
        // The rejected line is cut: the reject file holds ComprimentoMaximoLinha + 1 bytes and
        // still starts with the bet's digits.
        QCOMPARE(rejected.size(), Apostas::ComprimentoMaximoLinha + 1);
        QVERIFY(rejected.startsWith("010203040506"));
    }
}

QTEST_GUILESS_MAIN(TestPoolsCore)
#include "tst_pools_core.moc"
