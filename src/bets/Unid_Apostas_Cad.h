#pragma once
#include "bets/geracao.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class CartelaDezenas;
class QButtonGroup;
class RunCancel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Adds bets to the current pool in one of nine ways (".: Incluir Apostas de Um Jogo :.").
// Every run stores its bets in one transaction: a failure stores nothing of it.
class TForm_Apostas_Cad : public QDialog
{
    Q_OBJECT
public:
    enum Opcao
    {
        FacaVoceMesmo = 0,
        Aleatorios = 1,
        Combinatoria = 2,
        Texto = 3,
        Matriz09 = 4,
        Matriz27 = 5,
        Duques = 6,
        Ternos = 7,
        Quadras = 8,
    };

    explicit TForm_Apostas_Cad(QWidget* parent = nullptr);

    QGroupBox* RDG_Opcoes;
    QLineEdit* LED_Apostas;
    QLineEdit* LED_Dezenas;
    QLabel* LAB_Geracao;
    QComboBox* CBX_Geracao;
    QLabel* LAB_Metodo;
    QComboBox* CBX_Metodo;
    CartelaDezenas* PAN_Cartela;
    QLineEdit* LED_Valor;
    QLabel* LAB_Mensagem;
    // The guarantee of the chosen LCD wheel; read only, shown only for the wheels.
    QLineEdit* EDT_Garantia;
    QCheckBox* CKB_Filtro;
    QCheckBox* CKB_Sorteio2;
    QPushButton* BIB_Novo;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Processa;
    QPushButton* BIB_Sair;

    int opcao() const;
    // Chooses an item as a click on it would.
    void escolheOpcao(int item);
    int marcadas() const { return m_marcadas; }
    int requeridas() const { return m_requeridas; }

    void RDG_OpcoesClick();
    void LED_ApostasExit();
    void LED_DezenasExit();
    void ValidaOpcao();
    void CBX_GeracaoChange();
    void MarcarDezena(int numero);
    void BIB_NovoClick();
    void BIB_CancelarClick();
    void BIB_ProcessaClick();
    void LimpaCartela();

    // Stops a generation run, otherwise closes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int tipoJogo() const;
    int maiorDezena() const;
    int valorInteiro(const QLineEdit* edit) const;
    void mostraMensagem(const QString& texto);
    void abreSelecao(int requeridas);
    void fechaSelecao();
    // Runs a generation with the busy cursor; the number of bets stored, or no value after a
    // failure (shown; nothing stored) or when "Cancelar", Esc or closing the window stopped it
    // (said; nothing stored).
    using Run = std::function<void(const Geracao::Grava&, const Filtros::FilterSet* filtros)>;
    std::optional<int> gera(bool usaFiltros, const Run& run);
    // Shows "Gerando aposta: i de n" at most every 50 ms, keeping the windows alive so that
    // they do not look frozen during long runs; gera() shows the last bet reached.
    Geracao::Progresso progresso();
    void mostraAndamento();
    void processaAleatorias();
    void processaTexto();
    void processaEstatistica(int tamanho);
    void processaSelecao();

    struct Andamento
    {
        std::function<bool()> keepAlive;
        int i = 0;
        int n = 0;
        bool mostrado = true;
    };
    std::shared_ptr<Andamento> m_andamento;
    RunCancel* m_execucao = nullptr;
    QButtonGroup* m_opcoes;
    int m_marcadas = 0;
    int m_requeridas = 0;
};

// The bet generator for the current pool, with the value of a Mega-Sena bet filled in: shown
// modally and freed.
void openApostasCad(QWidget* parent);
