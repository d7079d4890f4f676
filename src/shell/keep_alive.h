#pragma once
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

// For a long run on the user-interface thread (an import, a recount, a transfer): called between
// its batches, the returned function lets the windows repaint and answer the accessibility
// interface, at most every 50 ms, and says whether it did: the moment to show progress too.
// Keyboard and mouse input waits until the run ends. Engines take it as a plain callback and
// know nothing of windows.
std::function<bool()> keepWindowsAlive();

// Held for the length of such a run, so that nothing else starts meanwhile: a screen reader's
// press or toggle is a call, not an input event, and would otherwise start a second action
// inside the run's transaction. The running window's controls and every other window are
// disabled, which those calls respect too, and afterwards enabled again with the focus back
// where it was; the running window's progress and texts stay as they are, and the status bars
// of the other windows, where runs write their progress, keep the colours of enabled ones.
class WindowsBusy
{
public:
    explicit WindowsBusy(QWidget* running);
    ~WindowsBusy();
    WindowsBusy(const WindowsBusy&) = delete;
    WindowsBusy& operator=(const WindowsBusy&) = delete;

private:
    void disable(QWidget* widget);
    // Draws a disabled widget in its enabled colours until the run ends.
    void keepReadable(QWidget* widget);

    QList<QPointer<QWidget>> m_disabled;
    QList<std::pair<QPointer<QWidget>, QPalette>> m_palettes;
    QPointer<QWidget> m_focus;
};
