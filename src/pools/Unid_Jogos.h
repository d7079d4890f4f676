#pragma once
#include <QDialog>

class QAction;
class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QWidget;

// The pools window: one pool at a time, browsed by number; opens the participants and the
// bets of the pool shown and has its totals recomputed when they close.
class TForm_Jogos : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Jogos(QWidget* parent = nullptr);

    QWidget* PAN_Apostas;
    QLineEdit* LED_Numero;
    QLineEdit* LED_Descricao;
    QDateEdit* DTP_Data_Bolao;
    QLineEdit* LED_Conc_Inicial;
    QLineEdit* LED_Conc_Final;
    QLineEdit* LED_Quant_Apostas;
    QLineEdit* LED_Quant_Jogadores;
    QLineEdit* LED_Quant_Cotas;
    QLineEdit* LED_Valor_Bolao;
    QLineEdit* LED_Valor_Cota;
    QLineEdit* LED_Valor_Premio;
    QLineEdit* LED_Observ;
    QGroupBox* RDG_Tipo_Jogo;

    QAction* ACT_Primeiro;
    QAction* ACT_Anterior;
    QAction* ACT_Seguinte;
    QAction* ACT_Ultimo;
    QAction* ACT_Participantes;
    QAction* ACT_Apostas;
    QAction* ACT_Incluir;
    QAction* ACT_Excluir;
    QAction* ACT_Alterar;
    QAction* ACT_Fechar;

    void FormShow();
    void ACT_PrimeiroExecute();
    void ACT_AnteriorExecute();
    void ACT_SeguinteExecute();
    void ACT_UltimoExecute();
    void ACT_IncluirExecute();
    void ACT_AlterarExecute();
    void ACT_ExcluirExecute();
    void ACT_ApostasExecute();
    void ACT_ParticipantesExecute();
    void EliminaApostas();

    int menor() const { return m_menor; }
    int maior() const { return m_maior; }
    int atual() const { return m_atual; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void HabilitaAcoes();
    void MostraJogo();
    void mostra(int numero);
    void releLimites();
    int numeroMostrado() const;

    QButtonGroup* m_tipoJogo;
    // The radio item of the lottery shown; -1 before any.
    int m_tipoMostrado = -1;
    int m_menor = 0;
    int m_maior = 0;
    int m_atual = 0;
    bool m_shown = false;
    // The warning of an empty list waits until the window is painted on screen.
    bool m_avisoPendente = false;
};

// The pools window (main window, F3).
void openJogos(QWidget* parent);
