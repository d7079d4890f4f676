/*
 * Shows each message in a modal box with a single OK button, mapping the message's icon to the
 * matching QMessageBox icon.
 */
#include "widget_message_service.h"

#include <QApplication>
#include <QMessageBox>

namespace credenciador {

void WidgetMessageService::present(const Message& message)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (message.icon) {
    case MessageIcon::Information:
        icon = QMessageBox::Information;
        break;
    case MessageIcon::Warning:
        icon = QMessageBox::Warning;
        break;
    case MessageIcon::Error:
        icon = QMessageBox::Critical;
        break;
    }
    // The active window is the parent, so the box sits over the dialog.
    QMessageBox box(icon, message.caption, message.text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // The server's error texts are shown as written, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace credenciador
