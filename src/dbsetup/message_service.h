#pragma once

#include <QString>

namespace credenciador {

enum class MessageIcon
{
    Information,
    Warning,
    Error,
};

// One message box as the user sees it.
struct Message
{
    QString caption;
    MessageIcon icon = MessageIcon::Information;
    QString text;
};

// Every message box of the program goes through here, so that the boxes can be shown
// on screen by the program and answered and recorded by the tests.
class MessageService
{
public:
    virtual ~MessageService() = default;

    // Texts may separate their lines with '\r' (the way the messages were written for
    // the Windows message box); they are shown as line breaks.
    void show(const QString& caption, MessageIcon icon, const QString& text);

protected:
    virtual void present(const Message& message) = 0;
};

// Title of the application: caption of its error boxes.
inline const QString& applicationTitle()
{
    static const QString title = QStringLiteral("Configura Usuário Firebird Zephano");
    return title;
}

} // namespace credenciador
