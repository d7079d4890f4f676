#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Collects the text (and optional elements) that bets are derived from; "&Salvar" leaves the
// prepared text for the generator.
class TForm_Apostas_Texto : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Apostas_Texto(QWidget* parent = nullptr);

    QPlainTextEdit* MEM_Texto;
    QCheckBox* CKB_Luas;
    QComboBox* CBX_Luas;
    QCheckBox* CKB_Signos;
    QComboBox* CBX_Signos;
    QCheckBox* CKB_Cores;
    QComboBox* CBX_Cores;
    QCheckBox* CKB_Data;
    QDateEdit* DTP_Data;
    QCheckBox* CKB_Numero;
    QLineEdit* LED_Numero;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Salvar;

    // The memo's whole text with its line breaks as the memo keeps them (CR LF).
    QString textoDoMemo() const;
    void MEM_TextoChange();
    void BIB_SalvarClick();

private:
    void FormCreate();
};
