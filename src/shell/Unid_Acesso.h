#pragma once
#include "shell/startup.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// Login dialog "Acesso ao Sistema - Log In". Accepted = OK, rejected = Cancel.
class TForm_Acesso : public QDialog
{
    Q_OBJECT
public:
    // The expected key, name and password: the login settings read at start-up.
    explicit TForm_Acesso(const LoginSettings& expected, QWidget* parent = nullptr);

    QLineEdit* EditChave;
    QLineEdit* EditNome;
    QLineEdit* EditSenha;
    QPushButton* BIB_Cancelar;
    QPushButton* BIB_OK;

    // The attempt counter is kept for the whole process; tests start it again.
    static int attempt();
    static void resetAttempts();

public slots:
    // Leaving the key field.
    void EditChaveExit();
    void BIB_OKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LoginSettings m_expected;
};
