/*
 * Holds the installed MessageService behind instance(), falling back to a console service that
 * prints to the error stream. Each static helper builds its box and asks the installed service
 * through instance().
 */
#include "common/message_service.h"

#include <cstdio>

namespace {

// Without a window system (tools, early start-up failures) messages go to the error stream.
class ConsoleMessageService final : public MessageService
{
public:
    Answer show(const QString& caption, Icon, const QString& text, QList<Answer> buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(messageLines(text)));
        // Nobody can agree here: the answer that changes nothing.
        for (Answer refusal : {Answer::No, Answer::Cancel})
            if (buttons.contains(refusal))
                return refusal;
        return Answer::Ok;
    }
    // No dialog can be shown here, so the result is a null string, the same as a cancelled choice.
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

ConsoleMessageService consoleService;
MessageService* current = &consoleService;

} // namespace

MessageService& MessageService::instance()
{
    return *current;
}

MessageService* MessageService::install(MessageService* service)
{
    MessageService* previous = current;
    // A null service puts the console service back, so instance() always has a target.
    current = service ? service : &consoleService;
    return previous;
}

void MessageService::plain(const QString& text)
{
    instance().show(QString::fromLatin1(ApplicationTitle), Icon::None, text, {Answer::Ok});
}

void MessageService::error(const QString& text)
{
    instance().show(QString::fromLatin1(ApplicationTitle), Icon::Error, text, {Answer::Ok});
}

void MessageService::warning(const QString& caption, const QString& text)
{
    instance().show(caption, Icon::Warning, text, {Answer::Ok});
}

bool MessageService::askYesNo(const QString& caption, const QString& text)
{
    // No comes first, which makes it both the default button and the console service's answer.
    return instance().show(caption, Icon::Question, text, {Answer::No, Answer::Yes}) == Answer::Yes;
}

QString messageLines(const QString& text)
{
    QString lines = text;
    // "\r\n" is replaced before the lone "\r", or it would become two breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}
