/*
 * Turns "\r\n", then any lone '\r', into '\n' before handing the message to the subclass's
 * present(), so "\r\n" stays one break.
 */
#include "message_service.h"

namespace credenciador {

void MessageService::show(const QString& caption, MessageIcon icon, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    present(Message{caption, icon, shown});
}

} // namespace credenciador
