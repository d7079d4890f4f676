#pragma once

#include "zephano_user_setup.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace credenciador {

class MessageService;

// The only window of credenciador: the administrator's credentials, how to reach the
// server and which client library to use; "Incluir" creates the user ZEPHANO.
class PrincipalWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PrincipalWindow(MessageService& messages, QWidget* parent = nullptr);

    // The settings as the fields hold them now.
    ServiceSettings settings() const;
    // The password the user ZEPHANO gets: a random one offered, or the one typed.
    QString zephanoPassword() const;

    ZephanoUserSetup& userSetup() { return m_setup; }

    // Hints are "short|long": the short part is the tooltip, the long part goes to the
    // second panel of the status bar while the mouse is over the control.
    static void applyHint(QWidget* control, const QString& hint);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onProtocolChosen(int id, bool checked);
    void onIncluir();

    ZephanoUserSetup m_setup;
    QLineEdit* m_admName = nullptr;
    QLineEdit* m_admPassword = nullptr;
    QButtonGroup* m_protocol = nullptr;
    QLineEdit* m_hostName = nullptr;
    QLabel* m_hostForm = nullptr;
    QLineEdit* m_libName = nullptr;
    QLineEdit* m_zephanoPassword = nullptr;
    QPushButton* m_gerar = nullptr;
    QPushButton* m_cancela = nullptr;
    QPushButton* m_incluir = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_hintPanel = nullptr;
    bool m_centred = false;
};

} // namespace credenciador
