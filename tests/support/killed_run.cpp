/*
 * Starts a helper program, polls its standard output every 20 ms until a marker line appears, the
 * program ends or the timeout passes, then kills it after the delay or at the timeout. It then
 * collects both streams and the exit state; killAt and toEnd differ only in passing a marker.
 */
#include "support/killed_run.h"

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>

namespace {

bool hasLineStartingWith(const QByteArray& output, const QByteArray& marker)
{
    // An empty marker matches at once, so the delay counts from the start. The last line may lack
    // its newline yet, so a partial line can already match.
    if (marker.isEmpty())
        return true;
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith(marker))
            return true;
    return false;
}

KilledRun run(const QString& program, const QStringList& arguments, const QByteArray* marker,
              int delayMs, int timeoutMs)
{
    KilledRun result;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        result.errors = process.errorString().toUtf8();
        return result;
    }
    QElapsedTimer clock;
    clock.start();
    // Wait for the marker (or the end) while reading the output as it comes.
    while (process.state() == QProcess::Running && clock.elapsed() < timeoutMs) {
        if (marker && hasLineStartingWith(result.output, *marker)) {
            result.sawMarker = true;
            break;
        }
        process.waitForReadyRead(20);
        result.output += process.readAllStandardOutput();
    }
    // Returns false at once, without waiting, when the program has already ended.
    const auto stillRunningAfter = [&process](int ms) {
        return process.state() != QProcess::NotRunning && !process.waitForFinished(ms);
    };
    if (result.sawMarker && stillRunningAfter(delayMs)) {
        process.kill(); // SIGKILL: no handler, no cleanup, as with a power cut or `kill -9`
        result.killed = true;
    }
    // Covers toEnd and a marker never seen. Example: timeoutMs 1000 with 300 ms spent waits 700 ms
    // more; past the timeout the wait is 0 and a running program is killed at once.
    if (!result.killed && stillRunningAfter(std::max(0, timeoutMs - int(clock.elapsed())))) {
        process.kill();
        result.killed = true;
    }
    process.waitForFinished(-1);
    result.output += process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    // A crash leaves finished false and exitCode -1, as a kill does.
    result.finished = !result.killed && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = result.finished ? process.exitCode() : -1;
    return result;
}

} // namespace

KilledRun KilledRun::killAt(const QString& program, const QStringList& arguments,
                            const QByteArray& marker, int delayMs, int timeoutMs)
{
    return run(program, arguments, &marker, delayMs, timeoutMs);
}

KilledRun KilledRun::toEnd(const QString& program, const QStringList& arguments, int timeoutMs)
{
    return run(program, arguments, nullptr, 0, timeoutMs);
}
