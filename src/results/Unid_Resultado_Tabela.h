#pragma once
#include <QDialog>

class PageTableModel;
class QProgressBar;
class QPushButton;
class QTableView;

// The operator result page of a lottery ("dados/d_dplsen.htm" or "dados/d_megasc.htm" under
// the program folder): its table, shown as a table once "Carrega" is pressed.
class TForm_Resultado_Tabela : public QDialog
{
    Q_OBJECT
public:
    TForm_Resultado_Tabela(QString programFolder, int lottery, QWidget* parent = nullptr);

    // The page file of a lottery under the program folder; the name is matched without regard
    // to letter case, as the archive may hold it in upper case. Empty for another lottery.
    static QString pageFile(const QString& programFolder, int lottery);

    QTableView* FRV_Resultado;
    QPushButton* BIB_Carrega;
    QProgressBar* PGB_Carga;
    QPushButton* BIB_Cancela;

    void BIB_CarregaClick();

private:
    QString m_programFolder;
    int m_lottery;
    PageTableModel* m_model;
};
