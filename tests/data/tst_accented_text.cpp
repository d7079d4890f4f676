#include "bets/filtros.h"
#include "common/config_file.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "data/row_set.h"
#include "data/sql_query.h"
#include "pools/jogadores.h"
#include "pools/jogos.h"
#include "results/result_entry.h"
#include "results/result_import.h"
#include "support/test_support.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// Every accented letter and ordinal sign Portuguese uses: 30 characters, the size of the
// shortest text columns, in one or two bytes each in UTF-8.
QString portuguese()
{
    return QString::fromUtf8("ÁÂÃÀÇÉÊÍÓÔÕÚÜ áâãàçéêíóôõúü ºª");
}

// A program folder with a new database, connected with `charset` as ServerCharSet in the
// configuration (an empty one leaves the setting out).
class CharsetDatabase
{
public:
    explicit CharsetDatabase(const QString& charset)
    {
        prepareTestEngine();
        m_folder.writeDefaultConfig();
        ConfigFile config(ConfigFile::pathIn(m_folder.path()));
        if (charset.isEmpty()) {
            QFile file(config.path());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray text = file.readAll();
            file.close();
            text.replace("ServerCharSet=Win1252\r\n", "");
            writeFileBytes(config.path(), text);
        } else {
            QVERIFY(config.writeString(QStringLiteral("DBPARAMS"), QStringLiteral("ServerCharSet"),
                                       charset));
        }
        m_folder.createDatabase();
        m_dados = std::make_unique<TForm_Dados>(m_folder.path());
        if (m_dados->create() != TForm_Dados::Startup::Connected)
            qFatal("no connection: %s", qPrintable(messages.texts().join('\n')));
    }

    TForm_Dados& dados() { return *m_dados; }
    const TestProgramFolder& folder() const { return m_folder; }
    RecordingMessageService messages;

private:
    TestProgramFolder m_folder;
    std::unique_ptr<TForm_Dados> m_dados;
};

// A path that stores user text: what it writes the text into, and the statement that reads
// every column written back. `write` returns the refusal shown or returned, empty on success.
struct TextPath
{
    std::function<void()> prepare;
    std::function<QString(CharsetDatabase& db, const QString& text)> write;
    QString select;
    // CHAR columns come back padded with blanks.
    bool padded = false;
    // How the refusal of a text written only into the first column names that field.
    QString refusedField;
};

QString shownMessages(CharsetDatabase& db)
{
    return db.messages.texts().join(QLatin1Char('\n'));
}

QString failureOf(CharsetDatabase& db, bool stored)
{
    if (stored)
        return {};
    const QString shown = shownMessages(db);
    return shown.isEmpty() ? QStringLiteral("<falhou sem mensagem>") : shown;
}

ResultRow resultRow(const QString& observ)
{
    ResultRow row;
    row.contest = 1;
    row.drawCode = Lottery::MegaSena;
    row.date = QDate(2024, 3, 2);
    row.numbers = {4, 8, 15, 16, 23, 42};
    row.observ = observ;
    return row;
}

ContestEntry typedContest(const QString& observ)
{
    DrawEntry draw;
    draw.numbers = {4, 8, 15, 16, 23, 42};
    draw.senaWinners = draw.quinaWinners = draw.quadraWinners = QStringLiteral("0");
    draw.senaPrize = draw.quinaPrize = draw.quadraPrize = QStringLiteral("0");
    ContestEntry entry;
    entry.lottery = Lottery::MegaSena;
    entry.contest = 1;
    entry.date = QDate(2024, 3, 2);
    entry.draws = {draw};
    entry.observ = observ;
    return entry;
}

Jogos::NovoJogo pool(const QString& descricao, const QString& observ)
{
    Jogos::NovoJogo jogo;
    jogo.descricao = descricao;
    jogo.tipoJogo = Lottery::MegaSena;
    jogo.data = QDate(2024, 3, 2);
    jogo.concursoInicial = QStringLiteral("1");
    jogo.concursoFinal = QStringLiteral("2");
    jogo.observ = observ;
    return jogo;
}

const QHash<QString, TextPath>& textPaths()
{
    static const QHash<QString, TextPath> paths{
        {QStringLiteral("jogador"),
         {{},
          [](CharsetDatabase& db, const QString& text) {
              Jogadores::Jogador jogador;
              jogador.nome = text;
              jogador.email = text;
              jogador.observ = text;
              return failureOf(db, Jogadores::grava(*TForm_Dados::instance(), 0, jogador));
          },
          QStringLiteral("SELECT NOME, EMAIL, OBSERV FROM TAB_210"),
          false,
          QStringLiteral("O campo NOME não aceita")}},
        {QStringLiteral("bolão incluído"),
         {{},
          [](CharsetDatabase& db, const QString& text) {
              return failureOf(db, Jogos::inclui(*TForm_Dados::instance(), pool(text, text)));
          },
          QStringLiteral("SELECT DESCRICAO, OBSERV FROM TAB_220"),
          true,
          QStringLiteral("O campo DESCRICAO não aceita")}},
        {QStringLiteral("bolão alterado"),
         {[] {
              QVERIFY(Jogos::inclui(*TForm_Dados::instance(),
                                    pool(QStringLiteral("BOLAO"), QStringLiteral("OBS"))));
          },
          [](CharsetDatabase& db, const QString& text) {
              return failureOf(db, Jogos::altera(*TForm_Dados::instance(),
                                                 Jogos::maiorJogo(*TForm_Dados::instance()), text,
                                                 QDate(2024, 3, 2), QStringLiteral("1"),
                                                 QStringLiteral("2"), text));
          },
          QStringLiteral("SELECT DESCRICAO, OBSERV FROM TAB_220"), true,
          QStringLiteral("O campo DESCRICAO não aceita")}},
        {QStringLiteral("resultado digitado"),
         {{},
          [](CharsetDatabase& db, const QString& text) {
              return failureOf(db, saveContest(*TForm_Dados::instance(), typedContest(text)) ==
                                       SaveOutcome::Saved);
          },
          QStringLiteral("SELECT OBSERV FROM TAB_100"),
          false,
          QStringLiteral("Valor Acumulado: o texto tem")}},
        {QStringLiteral("resultado importado"),
         {{},
          [](CharsetDatabase&, const QString& text) {
              return ResultImport::storeRows(*TForm_Dados::instance(), {resultRow(text)});
          },
          // The import windows and logs add the line, the contest and "estimativa".
          QStringLiteral("SELECT OBSERV FROM TAB_100"),
          false,
          QStringLiteral("o texto tem")}},
        {QStringLiteral("filtro"),
         {{},
          [](CharsetDatabase& db, const QString& text) {
              return failureOf(db,
                               Filtros::IncluiFiltro(*TForm_Dados::instance(), Lottery::MegaSena, 1,
                                                     0, text, QStringLiteral("S"), QString(), 6));
          },
          QStringLiteral("SELECT DESCRICAO FROM TAB_310"),
          false,
          QStringLiteral("O campo DESCRICAO não aceita")}},
    };
    return paths;
}

QString unpadded(QString text, bool padded)
{
    if (padded)
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
    return text;
}

// Every text of every row of a statement, read the four ways the program and an older client
// read them.
using Rows = QList<QStringList>;

Rows readByFastPath(Fb::Database& database, const QString& select, bool padded)
{
    Rows rows;
    Fb::Transaction transaction(database);
    Fb::Statement statement(transaction, select);
    statement.execute();
    while (statement.fetch()) {
        QStringList row;
        for (int c = 0; c < statement.columnCount(); ++c)
            row << unpadded(statement.textAt(c), padded);
        rows << row;
    }
    transaction.commit();
    return rows;
}

Rows readByDriver(TForm_Dados& dados, const QString& select, bool padded)
{
    Rows rows;
    SqlQuery query(dados, QStringLiteral("SQQ_Leitura"), {select});
    if (!query.open())
        return {{QStringLiteral("<falhou: %1>").arg(query.lastError())}};
    for (; !query.eof(); query.next()) {
        QStringList row;
        for (int c = 0; c < query.columnCount(); ++c)
            row << unpadded(query.value(c).toString(), padded);
        rows << row;
    }
    return rows;
}

Rows readByGrid(TForm_Dados& dados, const QString& select, bool padded)
{
    Rows rows;
    RowSet grid(dados, QStringLiteral("SDS_Leitura"), {select});
    if (!grid.open())
        return {{QStringLiteral("<falhou>")}};
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.columnCount(); ++c)
            row << unpadded(grid.value(r, c).toString(), padded);
        rows << row;
    }
    return rows;
}

// A second attachment in WIN1252, as older clients of the same file connect: it sees the
// bytes the database holds, decoded as Windows-1252.
Rows readAsWindows1252(CharsetDatabase& db, const QString& select, bool padded)
{
    Fb::ConnectParams params;
    params.database = db.folder().databasePath();
    params.user = QStringLiteral("SYSDBA");
    params.charset = QStringLiteral("WIN1252");
    auto database = Fb::Database::attach(params);
    return readByFastPath(*database, select, padded);
}

void compareEveryReader(CharsetDatabase& db, const TextPath& path, const Rows& expected)
{
    TForm_Dados& dados = db.dados();
    QCOMPARE(readByFastPath(dados.fastPath(), path.select, path.padded), expected);
    QCOMPARE(readByDriver(dados, path.select, path.padded), expected);
    QCOMPARE(readByGrid(dados, path.select, path.padded), expected);
    QCOMPARE(readAsWindows1252(db, path.select, path.padded), expected);
}

Rows oneRowOf(const QString& text, const QString& select)
{
    const int columns = int(select.count(QLatin1Char(',')) + 1);
    QStringList row;
    for (int c = 0; c < columns; ++c)
        row << text;
    return {row};
}

} // namespace

class TestAccentedText : public QObject
{
    Q_OBJECT

private slots:
    // Every path of textPaths() under each configured character set. A letter typed or pasted
    // as a base letter and a combining accent is stored as the one Windows-1252 letter it shows.
    void accentedTextComesBackIdentical_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QString decomposed = QString::fromUtf8("CONCEIC\u0327A\u0303O JOA\u0303O");
        const QStringList charsets{QStringLiteral("Win1252"), QString(), QStringLiteral("UTF8")};
        for (const QString& charset : charsets) {
            const QByteArray name = charset.isEmpty() ? "sem ServerCharSet" : charset.toUtf8();
            for (auto it = textPaths().cbegin(); it != textPaths().cend(); ++it) {
                QTest::addRow("%s, %s", name.constData(), qPrintable(it.key()))
                    << charset << it.key() << portuguese() << portuguese();
                QTest::addRow("%s, %s, acentos combinados", name.constData(), qPrintable(it.key()))
                    << charset << it.key() << decomposed << QString::fromUtf8("CONCEIÇÃO JOÃO");
            }
        }
    }
    void accentedTextComesBackIdentical()
    {
        QFETCH(QString, charset);
        QFETCH(QString, path);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        CharsetDatabase db(charset);
        const TextPath& textPath = textPaths()[path];
        if (textPath.prepare)
            textPath.prepare();
        QCOMPARE(textPath.write(db, typed), QString());
        compareEveryReader(db, textPath, oneRowOf(stored, textPath.select));
        QCOMPARE(db.messages.texts(), QStringList());
    }

    // The fast path borrows the driver's attachment and encodes texts in the character set the
    // engine says the attachment uses, not in one assumed.
    void borrowedAttachmentUsesItsCharacterSet_data()
    {
        QTest::addColumn<QString>("charset");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("UTF8") << QStringLiteral("UTF8") << true << true;
        QTest::newRow("WIN1252") << QStringLiteral("WIN1252") << true << false;
        QTest::newRow("NONE") << QStringLiteral("NONE") << true << false;
        QTest::newRow("ISO8859_1") << QStringLiteral("ISO8859_1") << false << false;
    }
    void borrowedAttachmentUsesItsCharacterSet()
    {
        QFETCH(QString, charset);
        QFETCH(bool, usable);
        QFETCH(bool, utf8);
        CharsetDatabase db(QStringLiteral("Win1252"));
        Fb::ConnectParams params;
        params.database = db.folder().databasePath();
        params.user = QStringLiteral("SYSDBA");
        params.charset = charset;
        auto owner = Fb::Database::attach(params);
        if (!usable) {
            QVERIFY_THROWS_EXCEPTION(Fb::Error,
                                     Fb::Database::borrow(*owner->handle(), params.database));
            return;
        }
        auto borrowed = Fb::Database::borrow(*owner->handle(), params.database);
        QCOMPARE(borrowed->utf8Texts(), utf8);
        {
            Fb::Transaction transaction(*borrowed);
            Fb::Statement insert(transaction,
                                 QStringLiteral("INSERT INTO TAB_210 (NOME) VALUES (?)"));
            insert.setText(0, portuguese());
            insert.execute();
            transaction.commit();
        }
        const QString select = QStringLiteral("SELECT NOME FROM TAB_210");
        QCOMPARE(readByFastPath(*borrowed, select, false), oneRowOf(portuguese(), select));
        QCOMPARE(readAsWindows1252(db, select, false), oneRowOf(portuguese(), select));
    }

    void charactersOutsideWindows1252AreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refused");
        for (auto it = textPaths().cbegin(); it != textPaths().cend(); ++it) {
            QTest::addRow("%s, letra", qPrintable(it.key()))
                << it.key() << QString::fromUtf8("SZŐLŐ") << QString::fromUtf8("Ő");
            QTest::addRow("%s, emoji e letra", qPrintable(it.key()))
                << it.key() << QString::fromUtf8("BOLÃO 🍀 ő") << QString::fromUtf8("🍀ő");
            // A code Windows-1252 leaves undefined, which a byte-for-byte copy would carry.
            QTest::addRow("%s, código indefinido", qPrintable(it.key()))
                << it.key() << QString::fromUtf8("A\u0081B") << QString::fromUtf8("\u0081");
        }
    }
    void charactersOutsideWindows1252AreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, refused);
        CharsetDatabase db(QStringLiteral("Win1252"));
        const TextPath& textPath = textPaths()[path];
        if (textPath.prepare)
            textPath.prepare();
        const Rows before = readByFastPath(db.dados().fastPath(), textPath.select, textPath.padded);
        const QString failure = textPath.write(db, text);
        QVERIFY2(failure.contains(textPath.refusedField), qPrintable(failure));
        QVERIFY2(failure.contains('"' + refused + '"'), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("Windows-1252")), qPrintable(failure));
        QVERIFY2(!failure.contains(QStringLiteral("transliterate")), qPrintable(failure));
        QCOMPARE(readByFastPath(db.dados().fastPath(), textPath.select, textPath.padded), before);
    }
};

QTEST_MAIN(TestAccentedText)
#include "tst_accented_text.moc"
