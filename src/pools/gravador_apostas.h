#pragma once
#include "data/money.h"
#include "pools/apostas.h"

#include <memory>

namespace Fb {
class Statement;
class Transaction;
} // namespace Fb

// Stores bets of one pool and one value into TAB_240 through the client API, inside the
// caller's transaction: bets are gathered into blocks so that the engine is called once per
// block rather than once per bet. Failures throw Fb::Error; the caller's transaction then
// rolls back and nothing of the run stays.
class GravadorApostas
{
public:
    static constexpr int ApostasPorBloco = 128;

    GravadorApostas(Fb::Transaction& transaction, int jogo, Money valor);
    ~GravadorApostas();
    GravadorApostas(const GravadorApostas&) = delete;
    GravadorApostas& operator=(const GravadorApostas&) = delete;

    void grava(const Apostas::Dezenas& aposta);
    // Stores the bets still gathered; call before committing.
    void conclui();
    // Bets handed over so far.
    int gravadas() const { return m_gravadas; }

private:
    Fb::Transaction& m_transaction;
    int m_jogo;
    Money m_valor;
    std::unique_ptr<Fb::Statement> m_bloco;
    std::vector<Apostas::Dezenas> m_pendentes;
    int m_gravadas = 0;
};
