#pragma once
#include <QDialog>

class PieGauge;
class QButtonGroup;
class RunCancel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// Imports the bets of a text file into a pool; refused lines go to the reject file beside it.
// "Cancelar", Esc or closing the window during the import stops it and stores none of its bets.
class TForm_Apostas_Importa : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Apostas_Importa(QWidget* parent = nullptr);

    QLineEdit* LED_Arquivo;
    QToolButton* SPB_Arquivo;
    QLineEdit* LED_Jogo;
    QGroupBox* RDG_Tipo_Jogo;
    QLineEdit* LED_Valor;
    PieGauge* Gauge1;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Processar;

    void ValidaArquivo();
    void SPB_ArquivoClick();
    void RDG_Tipo_JogoClick(int item);
    void BIB_ProcessarClick();
    // Chooses an item of the lottery group as a click does.
    void escolheTipoJogo(int item);
    // Stops an import, otherwise closes.
    void reject() override;

private:
    void FormCreate();
    QButtonGroup* m_tipoJogo;
    RunCancel* m_execucao = nullptr;
};
