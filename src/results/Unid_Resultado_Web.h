#pragma once
#include "results/web_results.h"

#include <QDialog>

class QCheckBox;
class RunCancel;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Results from the operator's web service: per lottery the last stored and the latest
// published contest; "Buscar" fetches and stores every missing contest of the lotteries
// ticked, in one transaction, with progress, a log and "Cancelar".
class TForm_Resultado_Web : public QDialog
{
    Q_OBJECT
public:
    // configPath: ZEPHANO.CFG, whose WEBSERVICE section gives the service's address.
    explicit TForm_Resultado_Web(const QString& configPath, QWidget* parent = nullptr);

    QCheckBox* CKB_DuplaSena;
    QCheckBox* CKB_MegaSena;
    QLabel* LAB_DS_Gravado;
    QLabel* LAB_DS_Publicado;
    QLabel* LAB_MS_Gravado;
    QLabel* LAB_MS_Publicado;
    QCheckBox* CKB_Estatistica;
    QProgressBar* PGB_Busca;
    QPlainTextEdit* MEM_Registro;
    QPushButton* BIB_Verificar;
    QPushButton* BIB_Buscar;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Fechar;

    // Per answer; tests shorten it.
    int timeoutSeconds = 20;

    void BIB_VerificarClick();
    void BIB_BuscarClick();
    void BIB_CancelarClick();
    const WebResults::Run& lastRun() const { return m_lastRun; }

protected:
    void reject() override;

private:
    // fetch: store the missing contests too, else only look up the latest ones.
    void runService(bool fetch);
    void showStatus(const WebResults::LotteryStatus& status);
    void showStored();
    void log(const QString& line);

    QString m_baseAddress;
    // While a run goes on.
    RunCancel* m_execucao = nullptr;
    WebResults::Run m_lastRun;
};

// Creates the window, shows it modally and frees it; with fetchNow the search starts at once.
void openResultadoWeb(const QString& configPath, QWidget* parent, bool fetchNow = false);

// The start-up check, when switched on in the options: looks up the latest contests and, when
// some are missing, says how many and offers to fetch them. A failure only goes to the message
// area, so that a computer without network starts as before.
void checkWebResultsAtStart(const QString& configPath, QWidget* parent);
