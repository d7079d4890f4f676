/*
 * Builds the one fixed-size dialog: labelled line edits for the administrator's credentials, host,
 * client library and new user's password, a radio group for the protocol, Cancela and Incluir
 * buttons, and a status bar whose second panel shows the long hint of the control under the mouse.
 * Every control's hint goes through applyHint, which splits "short|long", and event() sends the
 * resulting status tips to that panel. Choosing a protocol rewrites the host field and the label
 * under it from kProtocols. Incluir reads all fields through settings() and zephanoPassword() and
 * passes them to the ZephanoUserSetup member, which does the work and shows its own messages.
 */
#include "principal_window.h"

#include "credenciador_settings.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <QValidator>

namespace credenciador {

namespace {

// Text of the hint panel while no status tip is active; event() puts it back whenever a tip
// arrives empty.
const QString& idleHint()
{
    static const QString text = QStringLiteral("Configura usuário Firebird para Zephano 2010");
    return text;
}

// Keeps the administrator's name in capitals, as the server stores it.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Rewrites the input in place to upper case and accepts anything, so whatever is typed or
    // pasted ends up capitalised; the cursor position is left as it is.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// One radio button of the protocol group and what selecting it does to the host field;
// onProtocolChosen finds the entry by comparing its protocol, cast to int, with the button id.
struct ProtocolChoice
{
    Protocol protocol;
    const char* caption;
    const char* objectName;
    // What choosing it puts in the host field: a name, or a prompt to replace.
    const char* hostText;
    // The form the host field takes, shown under it.
    const char* hostForm;
};

// The constructor takes kProtocols[0] as the first form shown under the host field, which matches
// the checked button only while LocalHost stays first here.
const ProtocolChoice kProtocols[] = {
    {Protocol::LocalHost, "LocalHost", "RDB_LocalHost", "localhost",
     "O servidor desta máquina: localhost, ou localhost/porta quando não é a porta 3050 "
     "(localhost/3051)."},
    {Protocol::NetBEUI, "NetBEUI", "RDB_NetBEUI", "A Informar",
     "O nome do servidor (pipes nomeados, só no Windows)."},
    {Protocol::TCPIP, "TCPIP", "RDB_TCPIP", "A Informar (127.0.0.1)",
     "O nome ou o endereço do servidor, com /porta quando não é a porta 3050 "
     "(servidor/3051)."},
};

// Puts a caption label in column 0 and the edit in column 1 of the given row, with the label tied
// to the edit as its buddy; the hint goes to tooltip, status tip and accessible description.
QLineEdit* addField(QGridLayout* grid, int row, const char* objectName, const QString& caption,
                    const QString& text, const QString& hint)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QLatin1String(objectName));
    auto* label = new QLabel(caption);
    // "LED_HostName" has its caption in "LBL_HostName".
    label->setObjectName(QLatin1String("LBL_") + QLatin1String(objectName + 4));
    label->setBuddy(edit);
    edit->setAccessibleName(caption);
    PrincipalWindow::applyHint(edit, hint);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// Adds a sunken, centred plain-text label to the status bar as a panel, returned so that its text
// can be changed later.
QLabel* addPanel(QStatusBar* bar, const char* objectName, const QString& text, int width)
{
    auto* panel = new QLabel(text);
    panel->setObjectName(QLatin1String(objectName));
    panel->setTextFormat(Qt::PlainText);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The designed width, unless this platform's font needs more to show the whole text.
    panel->setFixedWidth(qMax(width, panel->sizeHint().width()));
    bar->addWidget(panel);
    return panel;
}

} // namespace

// Splits at the first '|': "DBA Name|Nome do Administrador..." gives the tooltip "DBA Name" and
// the rest as status tip and accessible description; a later '|' stays in the long part, and a
// hint without '|' is used whole for both.
void PrincipalWindow::applyHint(QWidget* control, const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    const QString shortHint = bar < 0 ? hint : hint.left(bar);
    const QString longHint = bar < 0 ? hint : hint.mid(bar + 1);
    control->setToolTip(shortHint);
    control->setStatusTip(longHint);
    control->setAccessibleDescription(longHint);
}

PrincipalWindow::PrincipalWindow(MessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_setup(messages)
{
    setObjectName(QStringLiteral("TForm_Principal"));
    setWindowTitle(QStringLiteral(".: Configura Usuário Firebase Zephano 2010 :."));

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("PNL_Campos"));
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* grid = new QGridLayout(panel);

    m_admName =
        addField(grid, 0, "LED_AdmName", QStringLiteral("DBA Name:"), QStringLiteral("SYSDBA"),
                 QStringLiteral("DBA Name|Nome do Administrador do Banco de Dados Firebird"));
    m_admName->setReadOnly(true);
    m_admName->setMaxLength(32);
    m_admName->setValidator(new UpperCaseValidator(m_admName));

    m_admPassword =
        addField(grid, 1, "LED_AdmPassWord", QStringLiteral("DBA Password:"),
                 QString::fromUtf8(build::kDbaPassword),
                 QStringLiteral("DBA PassWord|Senha do Administrador do Banco de Dados Firebird"));
    m_admPassword->setMaxLength(32);
    m_admPassword->setEchoMode(QLineEdit::Password);
    // The masking character is set through a style sheet, so it does not depend on the platform's
    // style.
    m_admPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42 }"));

    auto* protocolBox = new QGroupBox(QStringLiteral(" Protocolo: "));
    protocolBox->setObjectName(QStringLiteral("RDG_Protocolo"));
    protocolBox->setAccessibleName(QStringLiteral("Protocolo:"));
    const QString protocolHint =
        QStringLiteral("Protocolo|Tipo do Protocolo de Acesso ao Banco de Dados Firebird");
    applyHint(protocolBox, protocolHint);
    auto* protocolRow = new QHBoxLayout(protocolBox);
    // Each button's id is its Protocol value cast to int, which settings() casts back to a
    // Protocol.
    m_protocol = new QButtonGroup(this);
    for (const ProtocolChoice& choice : kProtocols) {
        auto* button = new QRadioButton(QLatin1String(choice.caption));
        button->setObjectName(QLatin1String(choice.objectName));
        button->setAccessibleName(QLatin1String(choice.caption));
        applyHint(button, protocolHint);
        m_protocol->addButton(button, static_cast<int>(choice.protocol));
        protocolRow->addWidget(button);
        // A stretch after every button spreads the three buttons across the width of the group
        // box.
        protocolRow->addStretch();
    }
    // Checked before idToggled is connected, so onProtocolChosen does not run now; the host field
    // and the form label get their LocalHost texts directly instead.
    m_protocol->button(static_cast<int>(Protocol::LocalHost))->setChecked(true);
    grid->addWidget(protocolBox, 2, 0, 1, 2);

    m_hostName =
        addField(grid, 3, "LED_HostName", QStringLiteral("Host Name:"), QStringLiteral("localhost"),
                 QStringLiteral("Host Name|Nome do Servidor do Banco de Dados Firebird"));
    // Under the host field, the form it takes with the protocol chosen.
    m_hostForm = new QLabel(QString::fromUtf8(kProtocols[0].hostForm));
    m_hostForm->setObjectName(QStringLiteral("LBL_FormaHost"));
    m_hostForm->setWordWrap(true);
    m_hostForm->setAccessibleName(QStringLiteral("Forma do Host Name"));
    // The edit that addField placed in column 1 is taken out and put, with the form label under
    // it, into a column layout in the same cell.
    grid->removeWidget(m_hostName);
    auto* hostColumn = new QVBoxLayout;
    hostColumn->addWidget(m_hostName);
    hostColumn->addWidget(m_hostForm);
    grid->addLayout(hostColumn, 3, 1);
    m_libName = addField(grid, 4, "LED_LibName", QStringLiteral("Library Name:"),
                         QString::fromLatin1(kDefaultClientLibrary),
                         QStringLiteral("Library Name|Nome da Biblioteca de Acesso do Firebird"));
    // Shown as typed, so that it can be noted for Apurador's options.
    m_zephanoPassword = addField(
        grid, 5, "LED_ZephanoPassword", QStringLiteral("ZEPHANO Password:"),
        ZephanoUserSetup::randomPassword(),
        QString::fromUtf8("ZEPHANO Password|Senha do usuário ZEPHANO: anote-a e informe-a nas "
                          "Opções do Apurador, página Base de Dados"));
    m_zephanoPassword->setMaxLength(32);
    m_gerar = new QPushButton(QStringLiteral("Gerar"));
    m_gerar->setObjectName(QStringLiteral("BTN_Gerar"));
    m_gerar->setAccessibleName(m_gerar->text());
    // Gerar and Cancela do not become default on focus, so Enter in a field triggers only Incluir,
    // the default button.
    m_gerar->setAutoDefault(false);
    applyHint(m_gerar, QString::fromUtf8("Gerar|Gera outra senha aleatória para o usuário "
                                         "ZEPHANO"));
    // Beside its field, which keeps the width of the others.
    grid->removeWidget(m_zephanoPassword);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(m_zephanoPassword, 1);
    passwordRow->addWidget(m_gerar);
    grid->addLayout(passwordRow, 5, 1);

    m_cancela = new QPushButton(QStringLiteral("Cancela"));
    m_cancela->setObjectName(QStringLiteral("BTN_Cancela"));
    m_cancela->setAccessibleName(m_cancela->text());
    m_cancela->setAutoDefault(false);
    applyHint(m_cancela, QStringLiteral("Cancelar|Abandona as Alterações e Sai do Programa"));
    m_incluir = new QPushButton(QStringLiteral("Incluir"));
    m_incluir->setObjectName(QStringLiteral("BTN_Incluir"));
    m_incluir->setAccessibleName(m_incluir->text());
    m_incluir->setDefault(true);
    applyHint(m_incluir, QStringLiteral("Incluir|Incluir Novo Usuário - Zephano"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancela);
    buttons->addWidget(m_incluir);

    // The first panel holds a fixed text at a designed width of 120; the second, 360 wide, is kept
    // in m_hintPanel for event() to update.
    m_statusBar = new QStatusBar;
    m_statusBar->setObjectName(QStringLiteral("STB_Principal"));
    m_statusBar->setSizeGripEnabled(false);
    addPanel(m_statusBar, "STB_Empresa", QStringLiteral("CORVANE Informática"), 120);
    m_hintPanel = addPanel(m_statusBar, "STB_Dica", idleHint(), 360);

    auto* content = new QVBoxLayout;
    content->addWidget(panel);
    content->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    // The outer layout has no margins or spacing so the status bar reaches the window's edges; the
    // 8-pixel margins apply only to the fields and buttons.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    content->setContentsMargins(8, 8, 8, 8);
    outer->addLayout(content);
    outer->addWidget(m_statusBar);

    // idToggled fires both for the button turned off and for the one turned on, which is why
    // onProtocolChosen looks at its flag.
    connect(m_protocol, &QButtonGroup::idToggled, this, &PrincipalWindow::onProtocolChosen);
    connect(m_cancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_incluir, &QPushButton::clicked, this, &PrincipalWindow::onIncluir);
    // Gerar only replaces the text of the password field; nothing else is changed.
    connect(m_gerar, &QPushButton::clicked, this,
            [this] { m_zephanoPassword->setText(ZephanoUserSetup::randomPassword()); });

    // The layout is activated first so that sizeHint covers every widget; the dialog is then fixed
    // at that height and at least 500 pixels wide, and cannot be resized.
    outer->activate();
    setFixedSize(sizeHint().expandedTo(QSize(500, 0)));
}

// Reads the fields as they are at call time; the protocol comes from the checked button's id, and
// one button is always checked because the group starts with LocalHost checked and an exclusive
// group cannot be cleared by clicking.
ServiceSettings PrincipalWindow::settings() const
{
    ServiceSettings s;
    s.adminName = m_admName->text();
    s.adminPassword = m_admPassword->text();
    s.protocol = static_cast<Protocol>(m_protocol->checkedId());
    s.hostName = m_hostName->text();
    s.libraryName = m_libName->text();
    return s;
}

QString PrincipalWindow::zephanoPassword() const
{
    return m_zephanoPassword->text();
}

void PrincipalWindow::onProtocolChosen(int id, bool checked)
{
    if (!checked)
        return;
    for (const ProtocolChoice& choice : kProtocols) {
        if (static_cast<int>(choice.protocol) == id) {
            m_hostName->setText(QString::fromUtf8(choice.hostText));
            m_hostForm->setText(QString::fromUtf8(choice.hostForm));
        }
    }
}

// The outcome returned by include() is dropped; the window stays open after success or failure,
// and the messages come from the setup object.
void PrincipalWindow::onIncluir()
{
    m_setup.include(settings(), zephanoPassword());
}

// A status tip event comes when the mouse enters a control that has a status tip, and with an
// empty tip when it leaves; it is consumed here and shown in the hint panel, the idle text
// standing in for an empty tip.
bool PrincipalWindow::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        m_hintPanel->setText(tip.isEmpty() ? idleHint() : tip);
        return true;
    }
    return QDialog::event(event);
}

// Centres the window on the available area of its screen on the first show only, after the base
// class has shown it; later shows keep the position it had.
void PrincipalWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen* shown = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(shown->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace credenciador
