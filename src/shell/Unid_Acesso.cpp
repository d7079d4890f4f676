/*
 * Login dialog checked against one expected key, name and password. Leaving the key field
 * validates the key, fills in the name and enables OK, and OK then compares the password. A
 * process-wide counter allows three wrong passwords before the dialog is rejected.
 */
#include "shell/Unid_Acesso.h"

#include "common/message_service.h"
#include "gui/hints.h"
#include "gui/window_size.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by every dialog for the life of the process and reset only by resetAttempts, so a new
// dialog does not bring three fresh tries.
int attemptCounter = 1;

void attention(const QString& text)
{
    MessageService::instance().show(QString::fromUtf8("Atenção"), MessageService::Icon::Error, text,
                                    {MessageService::Answer::Ok});
}
} // namespace

// These flags give a title bar without a close button, so Cancelar is the way out.
TForm_Acesso::TForm_Acesso(const LoginSettings& expected, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_expected(expected)
{
    setObjectName(QStringLiteral("TForm_Acesso"));
    setWindowTitle(QStringLiteral("Acesso ao Sistema - Log In"));

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    auto* grid = new QGridLayout(panel);

    EditChave = new QLineEdit(panel);
    EditChave->setObjectName(QStringLiteral("EditChave"));
    EditChave->setMaxLength(8);
    Hints::forceUpperCase(EditChave);

    EditNome = new QLineEdit(panel);
    EditNome->setObjectName(QStringLiteral("EditNome"));
    EditNome->setReadOnly(true);
    EditNome->setMaxLength(30);
    EditNome->setFocusPolicy(Qt::ClickFocus); // skipped by Tab

    EditSenha = new QLineEdit(panel);
    EditSenha->setObjectName(QStringLiteral("EditSenha"));
    EditSenha->setMaxLength(32);
    Hints::setPasswordCharacter(EditSenha, QLatin1Char('*'));
    Hints::acceptConfigurationText(EditChave);
    Hints::acceptConfigurationText(EditSenha);

    // Each label sits in the row above its field: rows 0 and 1, 2 and 3, 4 and 5.
    auto addRow = [&](int row, const char* caption, QLineEdit* edit) {
        auto* label = new QLabel(QString::fromUtf8(caption), panel);
        label->setBuddy(edit);
        grid->addWidget(label, row * 2, 0);
        grid->addWidget(edit, row * 2 + 1, 0);
    };
    addRow(0, "Chave do Usuário:", EditChave);
    addRow(1, "Nome do Usuário:", EditNome);
    addRow(2, "Senha:", EditSenha);
    EditChave->setFixedWidth(110);
    EditSenha->setFixedWidth(220);

    BIB_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BIB_Cancelar->setObjectName(QStringLiteral("BIB_Cancelar"));
    BIB_Cancelar->setAutoDefault(false);
    BIB_OK = new QPushButton(QStringLiteral("OK"), this);
    BIB_OK->setObjectName(QStringLiteral("BIB_OK"));
    BIB_OK->setDefault(true);
    BIB_OK->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BIB_Cancelar);
    buttons->addWidget(BIB_OK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    WindowSize::fit(this);

    // The read-only name field is left out of the Tab order.
    setTabOrder(EditChave, EditSenha);
    setTabOrder(EditSenha, BIB_Cancelar);
    setTabOrder(BIB_Cancelar, BIB_OK);
    EditChave->setFocus();
    // The filter catches the key field's loss of focus, which is treated as leaving the field.
    EditChave->installEventFilter(this);

    connect(BIB_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BIB_OK, &QPushButton::clicked, this, &TForm_Acesso::BIB_OKClick);
}

int TForm_Acesso::attempt()
{
    return attemptCounter;
}

void TForm_Acesso::resetAttempts()
{
    attemptCounter = 1;
}

bool TForm_Acesso::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditChave && event->type() == QEvent::FocusOut) {
        // Leaving for "Cancelar" or for another window is no exit of the field.
        QWidget* next = QApplication::focusWidget();
        // When FocusOut arrives, the focus widget is already the one gaining focus; with no focus
        // widget at all, the key is not checked.
        if (next && next != BIB_Cancelar && next->window() == this)
            EditChaveExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Acesso::EditChaveExit()
{
    // An empty key keeps the focus in the field and shows no message.
    if (EditChave->text().isEmpty()) {
        EditChave->setFocus();
        return;
    }
    // A wrong key clears both fields and disables OK until a valid key is entered and the field is
    // left.
    if (EditChave->text() != m_expected.userKey) {
        attention(QString::fromUtf8("Chave do usuário inexistente.\rReinforme!"));
        EditChave->clear();
        EditNome->clear();
        BIB_OK->setEnabled(false);
        EditChave->setFocus();
        return;
    }
    EditNome->setText(QLocale().toUpper(m_expected.userName));
    BIB_OK->setEnabled(true);
}

void TForm_Acesso::BIB_OKClick()
{
    // OK does nothing until a key has been accepted.
    if (!BIB_OK->isEnabled())
        return;
    // Enter in the key field presses OK without leaving it: the key is checked here too.
    if (EditChave->text() != m_expected.userKey) {
        EditChaveExit();
        return;
    }
    // An empty password is taken to be the key itself.
    if (EditSenha->text().isEmpty())
        EditSenha->setText(EditChave->text());
    // Only the typed text is trimmed before it is compared with the expected password.
    if (trimBlanksAndControls(EditSenha->text()) == m_expected.password) {
        accept();
        return;
    }
    // At counter values 1 and 2 a wrong password gives another try; at 3 it rejects the dialog,
    // three tries in all.
    if (attemptCounter == 3) {
        reject();
        return;
    }
    ++attemptCounter;
    attention(QString::fromUtf8("Senha não confere!\rEntre com a senha novamente"));
    EditSenha->clear();
    EditSenha->setFocus();
}
