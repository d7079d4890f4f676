// The login dialog: key check, empty password, three attempts, blanks, changed key.
#include "support/test_support.h"

#include "common/config_file.h"
#include "common/password_codec.h"
#include "shell/Unid_Acesso.h"
#include "shell/startup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The tests compare these exactly with the texts RecordingMessageService records, so the "\r"
// between the two sentences is part of the match and any change of wording or separator in the
// dialog fails them.
const QString WrongKey = QString::fromUtf8("Chave do usuário inexistente.\rReinforme!");
const QString WrongPassword = QString::fromUtf8("Senha não confere!\rEntre com a senha novamente");

// Only the password differs between tests. The key is stored in upper case, so a test that types
// it in lower case checks that the dialog upper-cases the key before matching it.
LoginSettings settings(const QString& password)
{
    LoginSettings s;
    s.loginPrompt = QStringLiteral("1");
    s.userKey = QStringLiteral("ZEPHANO");
    s.userName = QString::fromUtf8("Corvane Informática");
    s.password = password;
    return s;
}

// Types the key and leaves the field with Tab, as a user does.
void typeKey(TForm_Acesso& dialog, const QString& key)
{
    // Focusing and clearing first means a second call replaces the key already shown instead of
    // appending to it. The closing Tab leaves the field, and the tests expect the key check's
    // effects as soon as this returns: OK enabled and the name shown, or the key refused.
    dialog.EditChave->setFocus();
    dialog.EditChave->clear();
    QTest::keyClicks(dialog.EditChave, key);
    QTest::keyClick(dialog.EditChave, Qt::Key_Tab);
}

} // namespace

class TestAcesso : public QObject
{
    Q_OBJECT
private slots:
    // The attempt counter is reached through static members of TForm_Acesso, so it outlives each
    // dialog and is reset before every test function. Without the reset, failures from one test
    // would carry into the next, and the count of 1 in enterInTheKeyFieldChecksTheKey would shift.
    void init() { TForm_Acesso::resetAttempts(); }

    void lowerCaseKeyIsAcceptedAndShowsTheName();
    void emptyPasswordEqualsTheKey_data();
    void emptyPasswordEqualsTheKey();
    void threeWrongPasswordsEndWithCancel();
    void storedPasswordWithBlanksMatches();
    void changedKeyDisablesOk();
    void enterInTheKeyFieldChecksTheKey();
    void passwordOutsideWindows1252IsRefusedWhenTyped();
};

void TestAcesso::lowerCaseKeyIsAcceptedAndShowsTheName()
{
    RecordingMessageService messages;
    TForm_Acesso dialog(settings(QStringLiteral("segredo")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Acesso ao Sistema - Log In"));
    QVERIFY(dialog.EditChave->hasFocus());
    // OK stays disabled until a key has been checked and found.
    QVERIFY(!dialog.BIB_OK->isEnabled());

    typeKey(dialog, QStringLiteral("zephano"));
    // The key typed in lower case is shown upper-cased and still matches the stored key. The name
    // is shown upper-cased as well.
    QCOMPARE(dialog.EditChave->text(), QStringLiteral("ZEPHANO"));
    QCOMPARE(dialog.EditNome->text(), QString::fromUtf8("CORVANE INFORMÁTICA"));
    QVERIFY(dialog.BIB_OK->isEnabled());
    QVERIFY(dialog.EditSenha->hasFocus()); // the name field is skipped by Tab
    QCOMPARE(messages.texts(), QStringList());

    QTest::keyClicks(dialog.EditSenha, QStringLiteral("segredo"));
    QTest::mouseClick(dialog.BIB_OK, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestAcesso::emptyPasswordEqualsTheKey_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("stored password is the key") << "ZEPHANO" << true;
    QTest::newRow("stored password differs") << "outra" << false;
}

// No password is typed, so an empty password is compared as if it were the key. A stored password
// equal to the key is accepted. Any other stored password shows WrongPassword, keeps the dialog
// open and clears the password field for the next try.
void TestAcesso::emptyPasswordEqualsTheKey()
{
    QFETCH(QString, stored);
    QFETCH(bool, accepted);
    RecordingMessageService messages;
    TForm_Acesso dialog(settings(stored));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    typeKey(dialog, QStringLiteral("ZEPHANO"));
    QTest::mouseClick(dialog.BIB_OK, Qt::LeftButton);
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(messages.texts(), accepted ? QStringList() : QStringList{WrongPassword});
    if (accepted)
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    else
        QCOMPARE(dialog.EditSenha->text(), QString());
}

void TestAcesso::threeWrongPasswordsEndWithCancel()
{
    RecordingMessageService messages;
    TForm_Acesso dialog(settings(QStringLiteral("segredo")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    typeKey(dialog, QStringLiteral("ZEPHANO"));
    // Each pass types a new wrong password into a field the dialog cleared after the previous
    // failure. On the third failure the dialog closes.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QVERIFY(dialog.isVisible());
        QTest::keyClicks(dialog.EditSenha, QStringLiteral("errada"));
        QTest::mouseClick(dialog.BIB_OK, Qt::LeftButton);
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // There are only two messages: the first two failures each warn, and the third ends the dialog
    // with Rejected instead of warning again.
    QCOMPARE(messages.texts(), (QStringList{WrongPassword, WrongPassword}));
    QCOMPARE(messages.messages.first().caption, QString::fromUtf8("Atenção"));
    QCOMPARE(messages.messages.first().icon, MessageService::Icon::Error);
}

void TestAcesso::storedPasswordWithBlanksMatches()
{
    // The stored password is written encoded with CodificaTexto, with blanks around it, and read
    // back through Startup::readLoginSettings. Typing it without the blanks must still be
    // accepted, so the blanks are dropped before the comparison.
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    const QString path = ConfigFile::pathIn(folder.path());
    ConfigFile(path).writeString(QStringLiteral("ACCESS"), QStringLiteral("Password"),
                                 QString::fromLatin1(CodificaTexto("  segredo ")));
    TForm_Acesso dialog(Startup::readLoginSettings(path));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    typeKey(dialog, QStringLiteral("zephano"));
    QTest::keyClicks(dialog.EditSenha, QStringLiteral("segredo"));
    QTest::keyClick(dialog.EditSenha, Qt::Key_Return); // OK is the default button
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(messages.texts(), QStringList());
}

void TestAcesso::changedKeyDisablesOk()
{
    RecordingMessageService messages;
    TForm_Acesso dialog(settings(QStringLiteral("segredo")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    typeKey(dialog, QStringLiteral("ZEPHANO"));
    QVERIFY(dialog.BIB_OK->isEnabled());

    // For a key that is not found, the dialog shows WrongKey, empties both the key and the name,
    // disables OK again and keeps the focus on the key.
    typeKey(dialog, QStringLiteral("OUTRA"));
    QVERIFY(!dialog.BIB_OK->isEnabled());
    QCOMPARE(dialog.EditChave->text(), QString());
    QCOMPARE(dialog.EditNome->text(), QString());
    QVERIFY(dialog.EditChave->hasFocus());
    QCOMPARE(messages.texts(), QStringList{WrongKey});
    QCOMPARE(messages.messages.first().caption, QString::fromUtf8("Atenção"));

    // An empty key only keeps the focus in the field.
    QTest::keyClick(dialog.EditChave, Qt::Key_Tab);
    // The message count stays at one: leaving an empty key neither checks it nor warns.
    QVERIFY(dialog.EditChave->hasFocus());
    QCOMPARE(messages.messages.size(), 1);
}

// A valid key and password are entered, then Shift+Tab returns to the key and an unknown key
// replaces it. Return in the key field must check that key rather than accept the dialog with the
// password already typed. The dialog stays open, OK is disabled, and the wrong key counts as one
// attempt.
void TestAcesso::enterInTheKeyFieldChecksTheKey()
{
    RecordingMessageService messages;
    TForm_Acesso dialog(settings(QStringLiteral("segredo")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    typeKey(dialog, QStringLiteral("ZEPHANO"));
    QTest::keyClicks(dialog.EditSenha, QStringLiteral("segredo"));
    QTest::keyClick(dialog.EditSenha, Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(dialog.EditChave->hasFocus());
    dialog.EditChave->selectAll();
    QTest::keyClicks(dialog.EditChave, QStringLiteral("INTRUSO"));
    QTest::keyClick(dialog.EditChave, Qt::Key_Return);

    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(messages.texts(), QStringList{WrongKey});
    QVERIFY(!dialog.BIB_OK->isEnabled());
    QCOMPARE(dialog.EditChave->text(), QString());
    QCOMPARE(TForm_Acesso::attempt(), 1);
}

void TestAcesso::passwordOutsideWindows1252IsRefusedWhenTyped()
{
    RecordingMessageService messages;
    TForm_Acesso dialog(settings(QStringLiteral("senha123")));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    typeKey(dialog, QStringLiteral("ZEPHANO"));
    QTest::keyClicks(dialog.EditSenha, QStringLiteral("senha"));
    // Typed as a keyboard layout that has it sends it: a key with that text.
    QTest::sendKeyEvent(QTest::Click, dialog.EditSenha, Qt::Key_unknown, QString::fromUtf8("Ł"),
                        Qt::NoModifier);
    QTest::keyClicks(dialog.EditSenha, QStringLiteral("123"));
    // The character outside Windows-1252 is dropped as it is typed and the characters on either
    // side are kept. One message quotes the refused character, and the resulting "senha123"
    // matches the stored password.
    QCOMPARE(dialog.EditSenha->text(), QStringLiteral("senha123"));
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages.first().text.contains(QString::fromUtf8("\"Ł\"")),
             qPrintable(messages.messages.first().text));
    QTest::keyClick(dialog.EditSenha, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestAcesso)
#include "tst_acesso.moc"
