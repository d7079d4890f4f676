#pragma once
#include <QElapsedTimer>
#include <QString>

// The message area of the main window (panel 1 of its status bar), where long tasks write
// their progress. The main window installs the sink; without one the text is only kept.
namespace MessageArea {
using Sink = void (*)(const QString& text, void* context);
void install(Sink sink, void* context);
// Hands the text to the sink, which shows it and repaints it when a RepaintThrottle lets it.
void set(const QString& text);
QString text();
} // namespace MessageArea

// Lets a progress display repaint at once at most every 50 ms, however many texts a loop
// writes: a text per contest over a long range would otherwise cost more in repaints than in
// work. A text that is not repainted at once is painted with the next one that is, or when the
// window's events run again.
class RepaintThrottle
{
public:
    static constexpr qint64 IntervalMs = 50;
    // True on the first call and when the last true is at least IntervalMs old.
    bool due();

private:
    QElapsedTimer m_lastRepaint;
};
