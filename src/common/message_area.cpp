/*
 * Keeps the last text and one sink with its context in file-level state shared by every caller;
 * set stores the text before handing it on, so text() answers even without a sink.
 */
#include "common/message_area.h"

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

bool RepaintThrottle::due()
{
    if (m_lastRepaint.isValid() && m_lastRepaint.elapsed() < IntervalMs)
        return false;
    m_lastRepaint.start();
    return true;
}
