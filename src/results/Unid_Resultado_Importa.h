#pragma once
#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class RunCancel;
class QToolButton;

// Import of the operator's result page: unpacking its ZIP archive (beside the archive) and
// importing the HTML page into TAB_100, with the frequency update when ticked. While the import
// runs "Sair" becomes "Cancelar": it, Esc or closing the window stops the import, storing
// nothing of it.
class TForm_Resultado_Importa : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Resultado_Importa(QWidget* parent = nullptr);

    QLineEdit* LED_Arq_Zip;
    QToolButton* SPB_Arq_Zip;
    QLineEdit* LED_Arq_Res;
    QToolButton* SPB_Arq_Res;
    QPushButton* BIB_Descompactar;
    QPushButton* BIB_Importar;
    QProgressBar* PGB_Importa;
    QCheckBox* CKB_Estatistica;
    QPushButton* BIB_Sair;

    void Abre_Arq_Zip();
    void Abre_Arq_Res();
    void BIB_DescompactarClick();
    void BIB_ImportarClick();

    // Stops an import, otherwise closes.
    void reject() override;

private:
    void ValidaArquivo(QLineEdit* edit);
    void showProgress(int position, int total, const std::function<bool()>& keepAlive);

    // While an import goes on.
    RunCancel* m_execucao = nullptr;
};

// Creates the window, shows it modally and frees it.
void openResultadoImporta(QWidget* parent);
