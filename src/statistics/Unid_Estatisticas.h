#pragma once
#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class RunCancel;

// Maintains the four frequency tables for one lottery at a time: "Montar Tabela" recreates
// (every combination with zero counters) or resets the chosen table; "Atualizar Estatística"
// counts every stored contest of the lottery into it. "Gráfico" draws the 30 combinations of
// the chosen table most often drawn. "Cancelar", Esc or closing the window during a run stops
// it, leaving the table as it was.
class TForm_Estatisticas : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Estatisticas(QWidget* parent = nullptr);

    QGroupBox* RDG_Tabelas;
    QGroupBox* RDG_Loteria;
    QGroupBox* RDG_Servico;
    QLabel* PAN_Processa;
    QCheckBox* CKB_Recria;
    QPushButton* BIB_Cancela;
    QPushButton* BIB_Processa;
    QPushButton* BIB_Grafico;

    void ValidaOpcoes();
    void BIB_ProcessaClick();
    void BIB_GraficoClick();

    // Stops a run, otherwise closes.
    void reject() override;

private:
    enum class Repaint
    {
        Now,      // a step of the run: shown before the work that follows
        Throttled // progress within a step: painted with the window, at most every 50 ms
    };
    void showProgress(const QString& text, Repaint repaint = Repaint::Now);
    bool buildTable(int size, int lottery);

    QButtonGroup* m_tabelas;
    QButtonGroup* m_loteria;
    QButtonGroup* m_servico;
    // Between the batches of a run the window repaints and answers the accessibility interface.
    std::function<bool()> m_keepAlive;
    RunCancel* m_execucao = nullptr;
};

// Opens the statistics window modally; the main window's "Estatísticas" action calls it.
void openEstatisticas(QWidget* parent);
