/*
 * Carries out the bet operations on TAB_240: the columns to order the list by, deleting a bet, and
 * changing a bet's value through a shared auxiliary query. It also imports a bet file. The import
 * reads the whole file and splits it into lines. It keeps each line that holds a valid bet, with
 * its line number, and writes every other line to the reject file. Only then does it insert the
 * kept bets in one transaction, reporting progress in lines read.
 */
#include "pools/bets.h"

#include "bets/bet_writer.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "pools/conversions.h"
#include "shell/message_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// How many lines between two progress reports.
constexpr int ProgressStep = 4096;

// A bet taken from the file, together with the count of lines read up to it, so that progress
// during the insert can be told in lines of the file.
struct Aceita
{
    Apostas::Dezenas dezenas;
    int linha; // lines read once this bet is stored
};

void insertAll(int jogo, Money valor, const std::vector<Aceita>& apostas, int total,
               const Apostas::Progresso& progresso)
{
    Fb::Transaction transaction(TForm_Dados::instance()->fastPath());
    GravadorApostas gravador(transaction, jogo, valor);
    int reported = 0;
    for (const Aceita& aceita : apostas) {
        gravador.grava(aceita.dezenas);
        if (progresso && aceita.linha - reported >= ProgressStep) {
            progresso(aceita.linha, total);
            reported = aceita.linha;
        }
    }
    gravador.conclui();
    transaction.commit();
}

// The value of two digit characters, or -1 when either is not a digit. Since -1 is never above the
// previous number, apostaDaLinha refuses such a pair.
int twoDigits(char tens, char units)
{
    if (tens < '0' || tens > '9' || units < '0' || units > '9')
        return -1;
    return (tens - '0') * 10 + (units - '0');
}

} // namespace

QStringList Apostas::ordem(const QString& coluna)
{
    if (coluna.startsWith(QLatin1Char('D'), Qt::CaseInsensitive))
        return {"D1", "D2", "D3", "D4", "D5", "D6"};
    return {coluna};
}

bool Apostas::exclui(int aposta)
{
    SqlQuery& query = TForm_Dados::instance()->SQQ_Apostas_Aux;
    query.setSql({"DELETE FROM TAB_240", "WHERE PK_TAB_240_NUR = :P_NUR"});
    query.setParam(QStringLiteral("P_NUR"), aposta);
    return query.execSql();
}

bool Apostas::alteraValor(int aposta, Money valor)
{
    SqlQuery& query = TForm_Dados::instance()->SQQ_Apostas_Aux;
    query.setSql({"UPDATE TAB_240", "SET VAL_APOSTA = :P_VALOR", "WHERE PK_TAB_240_NUR = :P_NUR"});
    query.setParam(QStringLiteral("P_VALOR"), valor);
    query.setParam(QStringLiteral("P_NUR"), aposta);
    return query.execSql();
}

std::optional<Apostas::Dezenas> Apostas::apostaDaLinha(const QByteArray& linha, int maiorDezena)
{
    if (linha.size() < 12)
        return std::nullopt;
    Dezenas dezenas{};
    int anterior = 0;
    // Each pair must be greater than the one before, starting above 0. "010203040506" gives 1 to
    // 6, while "050403020106" fails at the pair 04.
    for (int i = 0; i < 6; ++i) {
        const int dezena = twoDigits(linha[2 * i], linha[2 * i + 1]);
        if (dezena <= anterior)
            return std::nullopt;
        dezenas[i] = anterior = dezena;
    }
    // Ascending order makes the sixth number the largest, so checking it alone bounds all six.
    // "101520253055" is refused when maiorDezena is 50.
    if (dezenas[5] > maiorDezena)
        return std::nullopt;
    return dezenas;
}

QByteArray Apostas::linhaVazia()
{
    // Begins with "00", which the ascending check refuses at the first pair.
    return QByteArrayLiteral("000000000061");
}

QString Apostas::arquivoRejeitados(const QString& arquivo)
{
    const QFileInfo input(arquivo);
    return input.dir().filePath(QStringLiteral("REJEITADOS_") + input.fileName());
}

QString Apostas::Resultado::mensagem() const
{
    return QStringLiteral("Total de Registros: %1\rRegistros Importados: %2\rRegistros "
                          "Rejeitados: %3")
        .arg(lidas)
        .arg(importadas)
        .arg(rejeitadas());
}

std::optional<Apostas::Resultado> Apostas::importa(const QString& arquivo, const QString& jogo,
                                                   int tipoJogo, const QString& valor,
                                                   const Progresso& progresso)
{
    const std::optional<int> numeroJogo = Conversoes::inteiro(jogo);
    if (!numeroJogo) {
        MessageService::error(Conversoes::inteiroInvalido(jogo));
        return std::nullopt;
    }
    const std::optional<Money> valorAposta = Money::fromText(valor);
    if (!valorAposta) {
        MessageService::error(Conversoes::valorInvalido(valor));
        return std::nullopt;
    }
    QFile input(arquivo);
    if (!input.open(QIODevice::ReadOnly)) {
        MessageService::error(input.errorString());
        return std::nullopt;
    }
    QByteArray content = input.readAll();
    input.close();
    // A final newline ends the last line rather than starting an empty one. An empty file gives no
    // lines and a result of 0 read.
    if (content.endsWith('\n'))
        content.chop(1);
    QList<QByteArray> linhas = content.isEmpty() ? QList<QByteArray>{} : content.split('\n');

    // Only type 60 allows numbers up to 60; any other type allows up to 50.
    const int maiorDezena = tipoJogo == 60 ? 60 : 50;
    std::vector<Aceita> aceitas;
    aceitas.reserve(linhas.size());
    QByteArray rejeitadas;
    for (int i = 0; i < linhas.size(); ++i) {
        QByteArray& linha = linhas[i];
        // Drops the CR of a CR LF line end before the bet is read.
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (linha.isEmpty())
            linha = linhaVazia();
        if (const std::optional<Dezenas> dezenas = apostaDaLinha(linha, maiorDezena))
            aceitas.push_back({*dezenas, i + 1});
        else
            rejeitadas += linha + '\n';
    }

    // The reject file is written, even when empty, before the database is touched, so a failure
    // here leaves the pool unchanged.
    QFile rejects(arquivoRejeitados(arquivo));
    if (!rejects.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        rejects.write(rejeitadas) != rejeitadas.size()) {
        MessageService::error(rejects.fileName() + QStringLiteral(": ") + rejects.errorString());
        return std::nullopt;
    }
    rejects.close();

    const int total = int(linhas.size());
    try {
        insertAll(*numeroJogo, *valorAposta, aceitas, total, progresso);
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return std::nullopt;
    }
    // Final report, because insertAll reports only in steps of ProgressStep.
    if (progresso)
        progresso(total, total);
    return Resultado{total, int(aceitas.size())};
}
