#pragma once
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class RunCancel;

// The automatic results update: one press of "Processar" downloads the update files, stores
// the new contests and logs every step in MEM_Andamento. While it runs "Sair" becomes
// "Cancelar": it, Esc or closing the window stops the run, and what was not stored yet stays
// out.
class TForm_Atualiza_Resultado : public QDialog
{
    Q_OBJECT
public:
    // forcedLottery: 26 or 60 is processed whatever its switch; 0 forces none.
    TForm_Atualiza_Resultado(QString programFolder, int forcedLottery, QWidget* parent = nullptr);

    QPlainTextEdit* MEM_Andamento;
    QCheckBox* CKB_Estatistica;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Processar;

    void BIB_ProcessarClick();
    // Appends one log line; a password command never shows its password.
    void MostraAndamento(const QString& line);

protected:
    void reject() override;

private:
    QString m_programFolder;
    int m_forcedLottery;
    // While a run goes on.
    RunCancel* m_execucao = nullptr;
};
