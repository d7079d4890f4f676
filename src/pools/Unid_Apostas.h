#pragma once
#include <QDialog>

class QProgressBar;
class QPushButton;
class RunCancel;
class QTableView;

// The bets of the current pool (SDS_Apostas, opened by the pools window): the first page shown
// at once, every bet counted and its key read between the events afterwards, its values read a
// page at a time as the grid shows them.
class TForm_Apostas : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Apostas(QWidget* parent = nullptr);

    QTableView* DBG_Apostas;
    QPushButton* BIB_Incluir;
    QPushButton* BIB_Excluir;
    QPushButton* BIB_Alterar;
    QPushButton* BIB_Importar;
    QPushButton* BIB_Conferir;
    QPushButton* BIB_Garantia;
    QPushButton* BIB_Reler;
    QPushButton* BIB_Sair;
    // Shown while "Garantia" counts, once it has run half a second.
    QProgressBar* PGB_Garantia;

    void DBG_ApostasTitleClick(int column);
    void BIB_IncluirClick();
    void BIB_ExcluirClick();
    void BIB_AlterarClick();
    void BIB_ImportarClick();
    void BIB_ConferirClick();
    // What the pool's bets guarantee, in a read-only dialog. While it counts "Sair" becomes
    // "Cancelar": it, Esc or closing the window stops the count.
    void BIB_GarantiaClick();

    // Stops the count of the guarantee, otherwise closes.
    void reject() override;

    // What an action changed, so that only that is read again.
    enum class Alteracao
    {
        Aposta, // one bet changed or was deleted
        Novas,  // bets were added
        Todas,  // any bet may have changed
    };
    // Brings the list up to date after an action, keeping its order, the current bet and the
    // selection (the next bet when the current one was deleted).
    void atualizaLista(Alteracao alteracao, int aposta = 0);

    // The bet of the grid's current row; 0 when the list is empty.
    int apostaAtual() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // While the guarantee is counted.
    RunCancel* m_execucao = nullptr;
};
