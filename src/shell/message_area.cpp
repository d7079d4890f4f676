/*
 * Keeps one process-wide sink, its context and the last text. set stores the text before calling
 * the sink, so text() answers even without a sink.
 */
#include "shell/message_area.h"

namespace {
MessageArea::Sink currentSink = nullptr;
void* currentContext = nullptr;
QString currentText;
} // namespace

void MessageArea::install(Sink sink, void* context)
{
    currentSink = sink;
    currentContext = context;
}

void MessageArea::set(const QString& text)
{
    currentText = text;
    if (currentSink)
        currentSink(text, currentContext);
}

QString MessageArea::text()
{
    return currentText;
}
