#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

class TForm_Dados;

// The pools (TAB_220): reading one by number, browsing by number with gaps and wrap-around,
// and the statements of the pools window.
namespace Jogos {

// A pool row, read by column position of TAB_220.
struct Jogo
{
    int numero = 0;
    QString descricao;
    int tipoJogo = 0;
    QDate data;
    QVariant concursoInicial;
    QVariant concursoFinal;
    QVariant quantApostas;
    QVariant quantJogadores;
    QVariant quantCotas;
    QVariant valorBolao;
    QVariant valorCota;
    QVariant valorPremio;
    QString observ;
};

// The lowest and the highest pool number; 0 when there is none.
int menorJogo(TForm_Dados& dados);
int maiorJogo(TForm_Dados& dados);
// Loads pool `numero` into SQQ_Jog_Cons; false when it does not exist.
bool carregaJogo(TForm_Dados& dados, int numero);
// The row loaded by carregaJogo (an empty pool when none is loaded).
Jogo jogoCarregado(TForm_Dados& dados);

// Browsing over the existing pool numbers between the lowest and the highest, skipping the
// gaps left by deleted pools and wrapping around at both ends. `existe` tells whether a
// number is a pool.
int seguinte(int atual, int menor, int maior, const std::function<bool(int)>& existe);
int anterior(int atual, int menor, int maior, const std::function<bool(int)>& existe);

struct NovoJogo
{
    QString descricao;
    int tipoJogo = 0;
    QDate data;
    QString concursoInicial;
    QString concursoFinal;
    QString observ;
};
// Contest fields read as the integer of "0" and the trimmed text, so empty ones store 0.
bool inclui(TForm_Dados& dados, const NovoJogo& jogo);
// The edit dialog's contests must be whole numbers; the conversion error was shown and nothing
// is written when one is not.
bool altera(TForm_Dados& dados, int numero, const QString& descricao, const QDate& data,
            const QString& concursoInicial, const QString& concursoFinal, const QString& observ);
// Deletes the pool's bets, participants and the pool in one transaction: a failure leaves
// all three as they were.
bool exclui(TForm_Dados& dados, int numero);
// Deletes the pool's bets that the filters marked (CONF_ACERTO = -99).
bool eliminaApostasMarcadas(TForm_Dados& dados, int numero);
// PROC_TAB_220 recomputes the pool's totals from its bets and participants.
bool atualizaTotais(TForm_Dados& dados, int numero);

} // namespace Jogos
