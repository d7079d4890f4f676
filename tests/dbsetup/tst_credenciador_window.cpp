// The window of credenciador, on the offscreen platform, against the private server.

#include "credenciador_settings.h"
#include "principal_window.h"
#include "test_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QValidator>

#include <algorithm>

using namespace credenciador;
using credenciador::test::RecordingMessageService;

namespace {

// Built from the same build constant as the program, so the expected texts follow the configured
// name.
const QString kZephano = QString::fromUtf8(build::kZephanoUser);
// What the status panel STB_Dica shows when no control is under the pointer.
const QString kIdleHint = QStringLiteral("Configura usuário Firebird para Zephano 2010");

} // namespace

class TestCredenciadorWindow : public QObject
{
    Q_OBJECT

private:
    test::TestServer m_server;

    // Looks up a child by object name. On a miss it logs the name and returns null, so the
    // caller's QVERIFY fails with the missing name in the log.
    template <typename T> static T* child(QWidget& window, const QString& name)
    {
        T* found = window.findChild<T*>(name);
        if (!found)
            qWarning("no child %s", qPrintable(name));
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.load(), "firebird_server fixture not running (FIREBIRD_SERVER_ENV)");
    }
    // As in the services test, every test starts and ends with the user absent from the server.
    void init() { QVERIFY(m_server.removeUser(kZephano)); }
    void cleanup() { QVERIFY(m_server.removeUser(kZephano)); }

    // Every control: its caption (also its accessible name), what it shows at first, and its
    // hint, "tooltip|status bar text".
    void controls_data()
    {
        // Columns: object name, caption (also the label text and accessible name), initial text or
        // "*", and the hint in the form "tooltip|status text".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        const QString protocolHint =
            QStringLiteral("Protocolo|Tipo do Protocolo de Acesso ao Banco de Dados Firebird");
        QTest::newRow("DBA name") << "LED_AdmName"
                                  << "DBA Name:"
                                  << "SYSDBA"
                                  << "DBA Name|Nome do Administrador do Banco de Dados Firebird";
        QTest::newRow("DBA password")
            << "LED_AdmPassWord"
            << "DBA Password:" << QString::fromUtf8(build::kDbaPassword)
            << "DBA PassWord|Senha do Administrador do Banco de Dados Firebird";
        QTest::newRow("host") << "LED_HostName"
                              << "Host Name:"
                              << "localhost"
                              << "Host Name|Nome do Servidor do Banco de Dados Firebird";
        QTest::newRow("library") << "LED_LibName"
                                 << "Library Name:"
                                 << "libfbclient.so.2"
                                 << "Library Name|Nome da Biblioteca de Acesso do Firebird";
        // A random password is offered: "*" stands for whatever it is.
        QTest::newRow("ZEPHANO password")
            << "LED_ZephanoPassword"
            << "ZEPHANO Password:"
            << "*"
            << QString::fromUtf8("ZEPHANO Password|Senha do usuário ZEPHANO: anote-a e informe-a "
                                 "nas Opções do Apurador, página Base de Dados");
        QTest::newRow("Gerar") << "BTN_Gerar"
                               << "Gerar"
                               << "Gerar"
                               << QString::fromUtf8(
                                      "Gerar|Gera outra senha aleatória para o usuário ZEPHANO");
        QTest::newRow("LocalHost") << "RDB_LocalHost"
                                   << "LocalHost"
                                   << "LocalHost" << protocolHint;
        QTest::newRow("NetBEUI") << "RDB_NetBEUI"
                                 << "NetBEUI"
                                 << "NetBEUI" << protocolHint;
        QTest::newRow("TCPIP") << "RDB_TCPIP"
                               << "TCPIP"
                               << "TCPIP" << protocolHint;
        QTest::newRow("Cancela") << "BTN_Cancela"
                                 << "Cancela"
                                 << "Cancela"
                                 << "Cancelar|Abandona as Alterações e Sai do Programa";
        QTest::newRow("Incluir") << "BTN_Incluir"
                                 << "Incluir"
                                 << "Incluir"
                                 << "Incluir|Incluir Novo Usuário - Zephano";
    }
    // Finds the control by object name and checks its accessible name. The hint is split at "|"
    // into tooltip and status tip. A line edit must show the row's text and have a QLabel buddy
    // carrying the caption; a button must show the row's text as its caption.
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        RecordingMessageService messages;
        PrincipalWindow window(messages);
        auto* control = child<QWidget>(window, name);
        QVERIFY(control);
        QCOMPARE(control->accessibleName(), caption);
        // section 0 is the text before the first "|"; section 1 onwards is everything after it.
        QCOMPARE(control->toolTip(), hint.section(QLatin1Char('|'), 0, 0));
        QCOMPARE(control->statusTip(), hint.section(QLatin1Char('|'), 1));
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            if (text == QLatin1String("*")) {
                QCOMPARE(edit->text().size(), 16);
                // "Gerar" offers another one.
                const QString first = edit->text();
                // Clicking Gerar must replace the offered password. zephanoPassword() must then
                // read the new value, showing it reads the field and not a copy kept from
                // construction.
                child<QPushButton>(window, QStringLiteral("BTN_Gerar"))->click();
                QVERIFY(edit->text() != first);
                QCOMPARE(window.zephanoPassword(), edit->text());
            } else {
                QCOMPARE(edit->text(), text);
            }
            // The caption is checked through the label whose buddy is this edit, so the
            // label-to-field pairing is part of the rule.
            const auto labels = window.findChildren<QLabel*>();
            QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel* label) {
                return label->buddy() == edit && label->text() == caption;
            }));
        } else {
            QCOMPARE(qobject_cast<QAbstractButton*>(control)->text(), text);
        }
    }

    // The name field is read-only and its validator upper-cases in place: validate() takes the
    // string by reference, so "sysdba" comes back as "SYSDBA". Both fields are limited to 32
    // characters, and the password is masked with "*".
    void fieldRules()
    {
        RecordingMessageService messages;
        PrincipalWindow window(messages);
        auto* name = child<QLineEdit>(window, QStringLiteral("LED_AdmName"));
        auto* password = child<QLineEdit>(window, QStringLiteral("LED_AdmPassWord"));
        QVERIFY(name && password);
        QVERIFY(name->isReadOnly());
        QCOMPARE(name->maxLength(), 32);
        int position = 0;
        QString typed = QStringLiteral("sysdba");
        name->validator()->validate(typed, position);
        QCOMPARE(typed, QStringLiteral("SYSDBA"));
        QCOMPARE(password->maxLength(), 32);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(
            password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password),
            int('*'));
    }

    // Equal minimum and maximum sizes make the window fixed. It has no close button and is centred
    // on the available screen to within 2 pixels of Manhattan distance. Each status panel is as
    // wide as its floor of 120 or 360 pixels, or its size hint when that is larger.
    void windowShape()
    {
        RecordingMessageService messages;
        PrincipalWindow window(messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("TForm_Principal"));
        QCOMPARE(window.windowTitle(),
                 QStringLiteral(".: Configura Usuário Firebase Zephano 2010 :."));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        const QPoint screenCentre = window.screen()->availableGeometry().center();
        QVERIFY((window.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
        QCOMPARE(applicationTitle(), QStringLiteral("Configura Usuário Firebird Zephano"));

        auto* company = child<QLabel>(window, QStringLiteral("STB_Empresa"));
        auto* hint = child<QLabel>(window, QStringLiteral("STB_Dica"));
        QVERIFY(company && hint);
        QCOMPARE(company->text(), QStringLiteral("CORVANE Informática"));
        // For example, a size hint of 150 gives a width of 150, while a hint of 90 gives 120.
        QCOMPARE(company->width(), qMax(120, company->sizeHint().width()));
        QCOMPARE(hint->text(), kIdleHint);
        QCOMPARE(hint->width(), qMax(360, hint->sizeHint().width()));
        QVERIFY(company->alignment().testFlag(Qt::AlignHCenter));
        QVERIFY(hint->alignment().testFlag(Qt::AlignHCenter));
        QVERIFY(child<QPushButton>(window, QStringLiteral("BTN_Incluir"))->isDefault());
        QVERIFY(child<QRadioButton>(window, QStringLiteral("RDB_LocalHost"))->isChecked());
        auto* group = child<QGroupBox>(window, QStringLiteral("RDG_Protocolo"));
        QCOMPARE(group->title(), QStringLiteral(" Protocolo: "));
        QCOMPARE(group->accessibleName(), QStringLiteral("Protocolo:"));

        // At the default font the caption shows whole beside the title bar's icon and buttons,
        // and the 32-character fields show as many capitals.
        const QFontMetrics font(QApplication::font());
        // The window must fit the title's text width plus 4 × 32 = 128 pixels, the room the
        // comment above keeps for the title bar's icon and buttons.
        QVERIFY(window.width() >= font.horizontalAdvance(window.windowTitle()) + 4 * 32);
        for (const char* name : {"LED_AdmName", "LED_AdmPassWord"}) {
            auto* edit = child<QLineEdit>(window, QLatin1String(name));
            // Eight pixels are set aside for the frame and margins; the remainder must hold
            // maxLength capital X's, the widest common capital.
            QVERIFY(edit->width() - 8 >= edit->fontMetrics().horizontalAdvance(
                                             QString(edit->maxLength(), QLatin1Char('X'))));
        }
    }

    void closing_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Cancela") << false;
        QTest::newRow("Esc") << true;
    }
    // Either Cancela or Esc must hide the window with the Rejected result and without showing any
    // message.
    void closing()
    {
        QFETCH(bool, byEscape);
        RecordingMessageService messages;
        PrincipalWindow window(messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (byEscape)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(window, QStringLiteral("BTN_Cancela")),
                              Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(messages.shown.isEmpty());
    }

    // Each row lists radio buttons clicked in order, the host text expected afterwards, and a
    // fragment of the explanation shown in LBL_FormaHost.
    void protocolFillsHost_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("host");
        // The form the host takes, said under it.
        QTest::addColumn<QString>("form");
        QTest::newRow("NetBEUI") << QStringList{"RDB_NetBEUI"} << "A Informar"
                                 << "pipes nomeados";
        QTest::newRow("TCPIP") << QStringList{"RDB_TCPIP"} << "A Informar (127.0.0.1)"
                               << "(servidor/3051)";
        QTest::newRow("back to LocalHost")
            << QStringList{"RDB_TCPIP", "RDB_LocalHost"} << "localhost"
            << "(localhost/3051)";
    }
    void protocolFillsHost()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, host);
        QFETCH(QString, form);
        RecordingMessageService messages;
        PrincipalWindow window(messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* hostEdit = child<QLineEdit>(window, QStringLiteral("LED_HostName"));
        // The field holds other text first, so the test proves that choosing a protocol overwrites
        // whatever the user typed.
        hostEdit->setText(QStringLiteral("outro"));
        for (const QString& name : clicks)
            QTest::mouseClick(child<QRadioButton>(window, name), Qt::LeftButton);
        QCOMPARE(hostEdit->text(), host);
        const QString said = child<QLabel>(window, QStringLiteral("LBL_FormaHost"))->text();
        QVERIFY2(said.contains(form), qPrintable(said));
    }

    void hintReachesStatusBar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("longHint");
        QTest::newRow("DBA name") << "LED_AdmName"
                                  << "Nome do Administrador do Banco de Dados Firebird";
        QTest::newRow("password") << "LED_AdmPassWord"
                                  << "Senha do Administrador do Banco de Dados Firebird";
        QTest::newRow("protocol") << "RDB_TCPIP"
                                  << "Tipo do Protocolo de Acesso ao Banco de Dados Firebird";
        QTest::newRow("host") << "LED_HostName"
                              << "Nome do Servidor do Banco de Dados Firebird";
        QTest::newRow("library") << "LED_LibName"
                                 << "Nome da Biblioteca de Acesso do Firebird";
        QTest::newRow("Cancela") << "BTN_Cancela"
                                 << "Abandona as Alterações e Sai do Programa";
        QTest::newRow("Incluir") << "BTN_Incluir"
                                 << "Incluir Novo Usuário - Zephano";
    }
    // Hovering over a control must put its status tip in STB_Dica, and moving onto the panel
    // itself must restore the idle hint. QTRY_COMPARE polls because the hover updates arrive
    // through the event loop.
    void hintReachesStatusBar()
    {
        QFETCH(QString, name);
        QFETCH(QString, longHint);
        RecordingMessageService messages;
        PrincipalWindow window(messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* panel = child<QLabel>(window, QStringLiteral("STB_Dica"));
        auto* control = child<QWidget>(window, name);
        QVERIFY(panel && control);

        QTest::mouseMove(control);
        QTRY_COMPARE(panel->text(), longHint);
        QTest::mouseMove(panel);
        QTRY_COMPARE(panel->text(), kIdleHint);
    }

    // "Incluir" with a prompt left in the host field fails and adds nothing; once the field
    // is corrected the user is added, and a second "Incluir" finds it there.
    void incluir()
    {
        RecordingMessageService messages;
        PrincipalWindow window(messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* incluir = child<QPushButton>(window, QStringLiteral("BTN_Incluir"));
        auto* host = child<QLineEdit>(window, QStringLiteral("LED_HostName"));

        // Choosing TCPIP fills the host field with the prompt, so this first Incluir is expected
        // to fail.
        QTest::mouseClick(child<QRadioButton>(window, QStringLiteral("RDB_TCPIP")), Qt::LeftButton);
        QTest::mouseClick(incluir, Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].caption, applicationTitle());
        QCOMPARE(messages.shown[0].icon, MessageIcon::Error);
        QVERIFY(messages.shown[0].text.contains(QLatin1String("A Informar (127.0.0.1)")));
        QVERIFY(window.isVisible());
        QVERIFY(!m_server.userNames().contains(kZephano));

        // With the fixture's real host in place, the same window now creates the user.
        host->setText(m_server.value("FIREBIRD_TEST_HOST"));
        QTest::mouseClick(incluir, Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown[1].caption, QStringLiteral("Incluir Novo Usuário"));
        QCOMPARE(messages.shown[1].icon, MessageIcon::Warning);
        QCOMPARE(messages.shown[1].text,
                 QStringLiteral("Firebird Data Base 2.1\nUsuário: ZEPHANO incluído com sucesso!"));

        // Return in a line edit triggers the dialog's default button, BTN_Incluir, which
        // windowShape checks; this second inclusion must find the user already there.
        QTest::keyClick(host, Qt::Key_Return); // the default button
        QCOMPARE(messages.shown.size(), 3);
        QCOMPARE(messages.shown[2].caption, QStringLiteral("Incluir Novo Usuário"));
        QCOMPARE(messages.shown[2].icon, MessageIcon::Error);
        QCOMPARE(messages.shown[2].text,
                 QStringLiteral("Firebird Data Base 2.1\nUsuário: ZEPHANO já estava cadastrado!"));
        QCOMPARE(m_server.userNames().count(kZephano), 1);
        QVERIFY(window.isVisible());
    }

    // The fields as they come: local server, the administrator's factory password.
    void incluirWithDefaults()
    {
        // Nothing is edited, so this passes only when the fixture's server accepts the window's
        // default administrator name and password over the local protocol.
        RecordingMessageService messages;
        PrincipalWindow window(messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(child<QPushButton>(window, QStringLiteral("BTN_Incluir")),
                          Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].icon, MessageIcon::Warning);
        QVERIFY(m_server.userNames().contains(kZephano));
    }
};

// QTEST_MAIN creates a full application with a GUI, which the windows need; the other tests use
// the GUI-less form.
QTEST_MAIN(TestCredenciadorWindow)
#include "tst_credenciador_window.moc"
