#include "pools/apostas.h"

#include "common/atomic_file.h"
#include "common/message_service.h"
#include "common/run_cancelled.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "data/lottery.h"
#include "data/typed_money.h"
#include "pools/conversoes.h"
#include "pools/gravador_apostas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// How many lines between two progress reports.
constexpr int ProgressStep = 4096;

// A file's error as the user sees it: the file and the cause.
QString fileError(const QFileDevice& file)
{
    return file.fileName() + QStringLiteral(": ") + file.errorString();
}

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

bool Apostas::exclui(TForm_Dados& dados, int aposta)
{
    SqlQuery& query = dados.SQQ_Apostas_Aux;
    query.setSql({"DELETE FROM TAB_240", "WHERE PK_TAB_240_NUR = :P_NUR"});
    query.setParam(QStringLiteral("P_NUR"), aposta);
    return query.execSql();
}

bool Apostas::alteraValor(TForm_Dados& dados, int aposta, Money valor)
{
    SqlQuery& query = dados.SQQ_Apostas_Aux;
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
    for (int i = 0; i < 6; ++i) {
        const int dezena = twoDigits(linha[2 * i], linha[2 * i + 1]);
        if (dezena <= anterior)
            return std::nullopt;
        dezenas[i] = anterior = dezena;
    }
    if (dezenas[5] > maiorDezena)
        return std::nullopt;
    return dezenas;
}

QByteArray Apostas::linhaVazia()
{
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

namespace {

// The UTF-16 of a file without a byte-order mark, by its NUL bytes: the digits and letters of
// a bet file have a NUL as their high byte, after them (little-endian) or before them, so about
// every other byte is one. No value for a first piece otherwise: its bytes are read as they are.
std::optional<QStringDecoder::Encoding> utf16SemMarca(const QByteArray& inicio)
{
    const qsizetype amostra = std::min<qsizetype>(inicio.size(), 4096);
    qsizetype pares = 0;
    qsizetype impares = 0;
    for (qsizetype i = 0; i < amostra; ++i)
        if (inicio[i] == '\0')
            ++(i % 2 ? impares : pares);
    // A character beyond Latin-1 may put a NUL in the other place now and then.
    if ((pares + impares) * 4 < amostra)
        return std::nullopt;
    if (pares * 8 <= impares)
        return QStringDecoder::Utf16LE;
    if (impares * 8 <= pares)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

} // namespace

bool Apostas::leLinhas(QIODevice& arquivo,
                       const std::function<void(const QByteArray&, bool)>& linha)
{
    constexpr qint64 ChunkSize = 64 * 1024;
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    QByteArray atual;
    bool longa = false;
    bool depoisDeCr = false;
    bool inicio = true;
    // Set for a UTF-16 file: its text is read as UTF-8 bytes.
    std::optional<QStringDecoder> utf16;
    for (;;) {
        const qint64 lidos = arquivo.read(chunk.data(), ChunkSize);
        if (lidos < 0)
            return false;
        if (lidos == 0)
            break;
        QByteArray texto = QByteArray::fromRawData(chunk.constData(), lidos);
        if (inicio) {
            inicio = false;
            // Windows editors start UTF-8 files with a byte-order mark, and UTF-16 ones always.
            if (texto.startsWith("\xFF\xFE") || texto.startsWith("\xFE\xFF"))
                utf16.emplace(texto.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                           : QStringDecoder::Utf16BE);
            else if (texto.startsWith("\xEF\xBB\xBF"))
                texto = texto.mid(3);
            if (utf16)
                texto = texto.mid(2);
            else if (const auto semMarca = utf16SemMarca(texto))
                utf16.emplace(*semMarca);
        }
        if (utf16) {
            const QString decodificado = utf16->decode(texto);
            texto = decodificado.toUtf8();
        }
        const char* p = texto.constData();
        const char* const fim = p + texto.size();
        while (p < fim) {
            const char* const quebra =
                std::find_if(p, fim, [](char c) { return c == '\n' || c == '\r'; });
            if (quebra != p) {
                // Only the first bytes of a line are kept; the rest only makes it long.
                const qsizetype cabe = ComprimentoMaximoLinha - atual.size();
                if (quebra - p > cabe)
                    longa = true;
                atual.append(p, std::min<qsizetype>(quebra - p, cabe));
                depoisDeCr = false;
            }
            if (quebra == fim)
                break;
            // The LF of a CR LF pair ends nothing: the CR ended the line.
            if (!(*quebra == '\n' && depoisDeCr)) {
                linha(atual, longa);
                atual.clear();
                longa = false;
            }
            depoisDeCr = *quebra == '\r';
            p = quebra + 1;
        }
    }
    if (!atual.isEmpty())
        linha(atual, longa);
    return true;
}

namespace {

// The reject file, written under a temporary name beside the input and put in place once
// complete: a link or a file planted under its name is replaced, never written through.
class ArquivoRejeitados
{
public:
    explicit ArquivoRejeitados(const QString& caminho)
        : m_caminho(caminho), m_pasta(QFileInfo(caminho).absolutePath()),
          m_arquivo(m_pasta.fd(), QFileInfo(caminho).fileName(), caminho)
    {
    }

    bool abre()
    {
        if (m_pasta.fd() < 0) {
            m_erro = QString::fromUtf8("Não foi possível abrir a pasta %1: %2")
                         .arg(QFileInfo(m_caminho).absolutePath(),
                              AtomicFile::causeOf(m_pasta.errorNumber()));
            return false;
        }
        if (!m_arquivo.open()) {
            m_erro = m_arquivo.error();
            return false;
        }
        return true;
    }

    bool grava(const QByteArray& linha)
    {
        m_pendente.append(linha);
        m_pendente.append('\n');
        return m_pendente.size() < BlocoGravacao || descarrega();
    }

    bool conclui()
    {
        if (descarrega() && m_arquivo.finish() && m_arquivo.replace())
            return true;
        m_erro = m_arquivo.error();
        return false;
    }

    const QString& erro() const { return m_erro; }

private:
    static constexpr qsizetype BlocoGravacao = 64 * 1024;

    bool descarrega()
    {
        const bool gravou = m_arquivo.write(m_pendente) == m_pendente.size();
        m_pendente.clear();
        if (!gravou)
            m_erro = m_arquivo.error();
        return gravou;
    }

    QString m_caminho;
    FolderHandle m_pasta;
    AtomicFile m_arquivo;
    QByteArray m_pendente;
    QString m_erro;
};

} // namespace

std::optional<Apostas::Resultado> Apostas::importa(TForm_Dados& dados, const QString& arquivo,
                                                   const QString& jogo, int tipoJogo,
                                                   const QString& valor, const Progresso& progresso)
{
    const std::optional<int> numeroJogo = Conversoes::inteiro(jogo);
    if (!numeroJogo) {
        MessageService::error(Conversoes::inteiroInvalido(jogo));
        return std::nullopt;
    }
    const std::optional<Money> valorAposta = TypedMoney::parse(valor);
    if (!valorAposta) {
        MessageService::error(TypedMoney::refusal(QStringLiteral("Valor Aposta"), valor));
        return std::nullopt;
    }
    if (!TypedMoney::confirmBetValue(*valorAposta))
        return std::nullopt;
    // The file is read twice, a piece at a time: once to count its lines for the progress,
    // once to import them.
    QFile input(arquivo);
    int total = 0;
    if (!input.open(QIODevice::ReadOnly) ||
        !leLinhas(input, [&total](const QByteArray&, bool) { ++total; }) || !input.seek(0)) {
        MessageService::error(fileError(input));
        return std::nullopt;
    }
    ArquivoRejeitados rejects(arquivoRejeitados(arquivo));
    if (!rejects.abre()) {
        MessageService::error(rejects.erro());
        return std::nullopt;
    }

    const int maiorDezena = Lottery(tipoJogo).highestNumber();
    Resultado resultado;
    bool gravou = true;
    try {
        Fb::Transaction transaction(dados.fastPath());
        GravadorApostas writer(transaction, *numeroJogo, *valorAposta);
        const bool leu = leLinhas(input, [&](const QByteArray& lida, bool longa) {
            const QByteArray& linha = lida.isEmpty() ? linhaVazia() : lida;
            ++resultado.lidas;
            const std::optional<Dezenas> dezenas =
                longa ? std::nullopt : apostaDaLinha(linha, maiorDezena);
            if (dezenas) {
                writer.grava(*dezenas);
                ++resultado.importadas;
            } else if (gravou) {
                gravou = rejects.grava(linha);
            }
            if (progresso && resultado.lidas % ProgressStep == 0)
                progresso(resultado.lidas, total);
        });
        if (!leu) {
            MessageService::error(fileError(input));
            return std::nullopt;
        }
        // The reject file must be complete before the bets are kept.
        if (!gravou || !rejects.conclui()) {
            MessageService::error(rejects.erro());
            return std::nullopt;
        }
        writer.conclui();
        transaction.commit();
    } catch (const Fb::Error& error) {
        MessageService::error(error.message());
        return std::nullopt;
    } catch (const RunCancelled&) {
        return std::nullopt;
    }
    if (progresso)
        progresso(resultado.lidas, total);
    return resultado;
}
