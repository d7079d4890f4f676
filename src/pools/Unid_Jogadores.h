#pragma once
#include <QDialog>

class QAction;
class QLineEdit;
class QTableView;

// The players window: the list of SDS_Pessoas (opened by the caller), sorted by a clicked
// title for the rest of the run, and the actions on its current player.
class TForm_Jogadores : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Jogadores(QWidget* parent = nullptr);

    QTableView* DBG_Jogadores;
    QLineEdit* EDT_Localizar;
    QAction* ACT_Incluir;
    QAction* ACT_Excluir;
    QAction* ACT_Alterar;
    QAction* ACT_Localizar;
    QAction* ACT_Reler;
    QAction* ACT_Fechar;

    void ACT_IncluirExecute();
    void ACT_ExcluirExecute();
    void ACT_AlterarExecute();
    void ACT_LocalizarExecute();
    void DBG_JogadoresTitleClick(int column);

private:
    void editaJogador(int chave, const QString& caption);
    void releLista();
};

// The players window between the opening and the closing of SDS_Pessoas (main window, F4).
void openJogadores(QWidget* parent);
