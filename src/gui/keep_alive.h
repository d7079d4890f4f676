#pragma once
#include "common/message_area.h"

#include <QAbstractButton>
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
// know nothing of windows. `showProgress`, when given, runs just before each repaint: the
// place to put the run's progress on screen.
std::function<bool()> keepWindowsAlive(std::function<void()> showProgress = {});

// Held for the length of such a run, so that nothing else starts meanwhile: a screen reader's
// press or toggle is a call, not an input event, and would otherwise start a second action
// inside the run's transaction. The running window's controls and every other window are
// disabled, which those calls respect too, and afterwards enabled again with the focus back
// where it was. The windows the running one stands on stay enabled, since disabling them would
// disable the running window too: their controls are disabled instead; the running window's
// progress and texts stay as they are, and the status bars of the other windows, where runs write
// their progress, keep the colours of enabled ones. `keptEnabled`, the button that stops the run,
// stays as it is.
class WindowsBusy
{
public:
    explicit WindowsBusy(QWidget* running, QWidget* keptEnabled = nullptr);
    ~WindowsBusy();
    WindowsBusy(const WindowsBusy&) = delete;
    WindowsBusy& operator=(const WindowsBusy&) = delete;

private:
    void disable(QWidget* widget);
    void keepStatusBarsReadable(QWidget* window);
    // Draws a disabled widget in its enabled colours until the run ends.
    void keepReadable(QWidget* widget);

    QList<QPointer<QWidget>> m_disabled;
    QList<std::pair<QPointer<QWidget>, QPalette>> m_palettes;
    QPointer<QWidget> m_focus;
};

// Lets the user stop a long run of a window: held for the length of the run, beside a
// WindowsBusy that keeps the run's "Cancelar" button enabled. Input meant for that button, and
// Esc, still reach the window, which asks to stop with request() (its "Cancelar" and its Esc or
// close while `running`); any other input is dropped, as during keepWindowsAlive. The run's
// progress callback calls keepAlive(), which throws RunCancelled once asked: the engine then
// rolls the run back and everything stays as it was. Pressing the button asks at once, so that
// a release that comes only after the run cannot act on the idle window. Afterwards the button
// is enabled or disabled as it was before the run.
class RunCancel : public QObject
{
public:
    // runningCaption, when given, is the button's caption (and accessible name) during the run:
    // "Cancelar" on a button that otherwise closes the window ("Sair").
    explicit RunCancel(QAbstractButton* cancel, const QString& runningCaption = {});
    ~RunCancel() override;
    RunCancel(const RunCancel&) = delete;
    RunCancel& operator=(const RunCancel&) = delete;

    void request() { m_requested = true; }
    bool requested() const { return m_requested; }
    // Lets the windows repaint and the button act, at most every 50 ms, and says whether it did.
    // Throws RunCancelled once stopping was asked.
    bool keepAlive();
    // The same for engines that poll rather than let an exception through: says whether
    // stopping was asked.
    bool stopAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool answer();

    QPointer<QAbstractButton> m_cancel;
    bool m_wasEnabled;
    QString m_caption;
    QString m_accessibleName;
    RepaintThrottle m_throttle;
    bool m_requested = false;
};
