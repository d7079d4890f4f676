#pragma once
#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// Options dialog ".: Zephano 2010 - Opções de Configuração :.": the update settings
// of each lottery, the login, the password of a database on a server and the results
// service, one page each; "Salvar" writes only the page showing.
class TForm_Configura_Opcoes : public QDialog
{
    Q_OBJECT
public:
    // configPath: the configuration file, read now and written by "Salvar".
    explicit TForm_Configura_Opcoes(const QString& configPath, QWidget* parent = nullptr);

    // The controls of one lottery page ("DS" or "MS").
    struct LotteryPage
    {
        QString prefix; // "DS_" or "MS_"
        QWidget* page = nullptr;
        QCheckBox* atualiza = nullptr;
        QLineEdit* numeroSorteio = nullptr;
        QDateEdit* dataSorteio = nullptr;
        QGroupBox* dias = nullptr;
        QCheckBox* dia[6] = {}; // SEG .. SAB = positions 2 .. 7
        QLineEdit* servidorFTP = nullptr;
        QLineEdit* arquivoFTP = nullptr;
        QLineEdit* usuarioFTP = nullptr;
        QLineEdit* senhaFTP = nullptr;
    };

    QTabWidget* PGC_Configuracoes;
    LotteryPage DS;
    LotteryPage MS;
    QWidget* TBS_Senha;
    QLineEdit* LED_ChaveUsuario;
    QCheckBox* CKB_LoginPrompt;
    QLineEdit* LED_SenhaUsuario;
    QCheckBox* CKB_MostrarSenha;
    QLineEdit* LED_NomeUsuario;
    // The database page: where the data lives and, for a database on a server, the password
    // of its user.
    QWidget* TBS_Base;
    QLineEdit* LED_BaseDados;
    QLineEdit* LED_SenhaBase;
    // Why the password field is open or closed.
    QLabel* LAB_SenhaBase;
    QCheckBox* CKB_MostrarSenhaBase;
    QWidget* TBS_Internet;
    QLineEdit* LED_EnderecoServico;
    QCheckBox* CKB_VerificaInicio;
    // The data's safety: the automatic copies and the windows of backup, restore and check.
    QWidget* TBS_Seguranca;
    QCheckBox* CKB_CopiaSemanal;
    QSpinBox* SPE_CopiasMantidas;
    QLabel* LAB_Copias;
    QPushButton* BIB_CopiaSeguranca;
    QPushButton* BIB_RestauraCopia;
    QPushButton* BIB_VerificaBase;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_Salvar;

public slots:
    void BIB_SalvarClick();
    void CKB_MostrarSenhaClick();

private:
    LotteryPage buildLotteryPage(const QString& code, const QString& caption);
    QWidget* buildAccessPage();
    QWidget* buildDatabasePage();
    void fillDatabasePage();
    bool saveDatabasePage();
    QWidget* buildInternetPage();
    QWidget* buildSafetyPage();
    void fillSafetyPage();
    bool saveSafetyPage();
    // The database file of the configuration, empty when it lives on a server.
    QString localDatabase() const;
    void fillLotteryPage(const LotteryPage& page);
    void fillAccessPage();
    void fillInternetPage();
    // False when nothing was written; the reason was shown.
    bool saveLotteryPage(const LotteryPage& page);
    bool saveAccessPage();
    bool saveInternetPage();
    // Fills an edit with a value of the file. A value the edit cannot hold whole and as it is
    // (longer than the edit takes, or with control characters) is refused, naming its key, and
    // the edit left empty.
    void load(QLineEdit* edit, const QString& section, const QString& key,
              const QString& whenAbsent);
    // The text to write for an edit: the file's own value, byte for byte, while the edit still
    // shows what it was filled with; what it shows once changed.
    QString valueToWrite(const QLineEdit* edit, const QString& changed) const;

    struct Loaded
    {
        const QLineEdit* edit;
        QString value; // as read from the file
        QString shown; // as the edit was filled
    };
    std::vector<Loaded> m_loaded;
    QString m_configPath;
};
