#pragma once
#include "data/lottery.h"
#include "results/results_statistics.h"

#include <QDialog>

#include <array>

class ChartPanel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// Counts over the stored draws of a lottery how often each number was drawn and how many drawn
// numbers fell in each line and column of the grid, with the most frequent in red and the least
// frequent in aqua. Works on the results themselves, not on the frequency tables. Beside the
// grid, the "Gráfico" page draws the frequency or the delay of every number; choosing a bar
// shows that number's cumulative frequency over the contests.
class TForm_Resultado_Estat : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Resultado_Estat(QWidget* parent = nullptr);

    QWidget* PAN_Matriz;
    std::array<QLabel*, Lottery::MaxNumber> PAN_Dez; // PAN_Dez01 .. PAN_Dez60
    std::array<QLabel*, 6> PAN_Linha;                // PAN_Linha01 .. PAN_Linha06
    std::array<QLabel*, 10> PAN_Coluna;              // PAN_Coluna01 .. PAN_Coluna10
    QLabel* PAN_Diagonal;
    QGroupBox* RDG_Loteria;
    QGroupBox* RDG_DuplaSena;
    QCheckBox* CKB_Intervalo;
    QLineEdit* LED_Inicio;
    QLineEdit* LED_Final;
    QPushButton* BIB_Consultar;
    QPushButton* BIB_Cancelar;
    // The grid and the chart, as pages.
    QTabWidget* TAB_Visao;
    QComboBox* CBX_Grafico; // 0 frequency, 1 delay
    ChartPanel* PAN_Grafico;

    static QColor maximumColour() { return Qt::red; }
    static QColor minimumColour() { return Qt::cyan; }

    // Index of the chosen item of a radio group.
    int loteria() const;
    int duplaSena() const;
    void setLoteria(int index);
    void setDuplaSena(int index);

    void RDG_LoteriaClick();
    void CKB_IntervaloClick();
    void BIB_ConsultarClick();
    void CBX_GraficoChange();
    // The cumulative frequency of a number (index of a bar) over the counted contests.
    void mostraHistorico(int index);

private:
    void resetDisplay();
    bool isMegaSena() const;

    QButtonGroup* m_loteria;
    QButtonGroup* m_duplaSena;
    // The draws last counted, their highest number and which they are, for the charts.
    QList<ContestDraw> m_draws;
    int m_highest = 0;
    StatisticsDraws m_kind = StatisticsDraws::Sorteio1;
};

// A number's cumulative frequency over every stored contest of the lottery (Mega-Sena, or both
// draws of Dupla Sena), in its own window.
void openNumberHistory(QWidget* parent, int number, bool megaSena);
