#pragma once
#include <QDialog>

class QFormLayout;
class RunCancel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSoundEffect;
class QStatusBar;

// Checks the bets of the current pool against the results of a range of contests and shows
// how many ternos, quadras, quinas and senas the run found. One run per opening. "Cancelar",
// Esc or closing the window during the run stops it and keeps the previous checking.
class TForm_Conferencia : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Conferencia(QWidget* parent = nullptr);

    QLineEdit* LED_Conc_Inicial;
    QLineEdit* LED_Conc_Final;
    QLabel* PAN_Terno;
    QLabel* PAN_Quadra;
    QLabel* PAN_Quina;
    // A click (or Space, or the accessibility press) empties the checking rows and closes.
    QPushButton* PAN_Sena;
    QLabel* LAB_Progresso;
    QProgressBar* PGB_Conferencia;
    QSoundEffect* MDP_Audio;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Conferir;
    QPushButton* BIB_Browse;
    // Notes that need no message box, such as a prize sound that cannot be played.
    QStatusBar* STB_Conferencia;

    void BIB_ConferirClick();
    void BIB_BrowseClick();
    void PAN_SenaClick();

    // Stops a run, otherwise closes.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // The prize sound "Audios/Ganhou.wav" of the program folder.
    void tocaPremio();

    QFormLayout* m_concursos;
    int m_apostas = 0;
    RunCancel* m_execucao = nullptr;
};
