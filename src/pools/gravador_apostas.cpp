/*
 * Gathers bets in memory and inserts each full group of ApostasPorBloco with one EXECUTE BLOCK
 * statement, prepared on first use; conclui inserts what is left one bet at a time. Pool and value
 * enter both statements as literal text, the six numbers of each bet as parameters.
 */
#include "pools/gravador_apostas.h"

#include "data/firebird_client.h"

#include <QStringList>

namespace {

QString insertText(int jogo, Money valor, const QString& numbers)
{
    return QStringLiteral("INSERT INTO TAB_240 (FK_TAB_220_NUR, D1, D2, D3, D4, D5, D6, "
                          "VAL_APOSTA) VALUES (%1, %2, %3)")
        .arg(jogo)
        .arg(numbers, valor.toDecimalText());
}

// One statement inserting a whole block of bets.
QString blockText(int jogo, Money valor)
{
    QStringList parameters;
    QStringList inserts;
    for (int row = 0; row < GravadorApostas::ApostasPorBloco; ++row) {
        QStringList numbers;
        for (int i = 0; i < 6; ++i) {
            parameters << QStringLiteral("A%1_%2 SMALLINT = ?").arg(row).arg(i);
            numbers << QStringLiteral(":A%1_%2").arg(row).arg(i);
        }
        inserts << insertText(jogo, valor, numbers.join(QStringLiteral(", "))) + QLatin1Char(';');
    }
    return QStringLiteral("EXECUTE BLOCK (%1) AS BEGIN %2 END")
        .arg(parameters.join(QStringLiteral(", ")), inserts.join(QLatin1Char(' ')));
}

} // namespace

GravadorApostas::GravadorApostas(Fb::Transaction& transaction, int jogo, Money valor)
    : m_transaction(transaction), m_jogo(jogo), m_valor(valor)
{
    m_pendentes.reserve(ApostasPorBloco);
}

GravadorApostas::~GravadorApostas() = default;

void GravadorApostas::grava(const Apostas::Dezenas& aposta)
{
    m_pendentes.push_back(aposta);
    // Counted when queued, so gravadas includes bets not yet sent to the database.
    ++m_gravadas;
    if (int(m_pendentes.size()) < ApostasPorBloco)
        return;
    // Prepared only on the first full block and reused for every later one.
    if (!m_bloco)
        m_bloco = std::make_unique<Fb::Statement>(m_transaction, blockText(m_jogo, m_valor));
    for (int row = 0; row < ApostasPorBloco; ++row)
        for (int i = 0; i < 6; ++i)
            m_bloco->setInt(row * 6 + i, m_pendentes[row][i]);
    m_bloco->execute();
    m_pendentes.clear();
}

void GravadorApostas::conclui()
{
    if (m_pendentes.empty())
        return;
    // Leftovers number fewer than a block, so one single-row statement is executed per bet.
    Fb::Statement single(m_transaction,
                         insertText(m_jogo, m_valor, QStringLiteral("?, ?, ?, ?, ?, ?")));
    for (const Apostas::Dezenas& aposta : m_pendentes) {
        for (int i = 0; i < 6; ++i)
            single.setInt(i, aposta[i]);
        single.execute();
    }
    m_pendentes.clear();
}
