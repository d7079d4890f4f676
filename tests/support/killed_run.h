#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// A helper program of a fault test, run in its own process and killed with SIGKILL at a chosen
// moment: `delayMs` after the first line of its standard output that starts with `marker`
// (an empty marker: after the start). What it wrote to stdout and stderr is kept. A program
// still running after timeoutMs is killed too.
struct KilledRun
{
    bool sawMarker = false;
    // SIGKILL was sent while the program still ran.
    bool killed = false;
    // The program ended by itself first, with this exit code.
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    static KilledRun killAt(const QString& program, const QStringList& arguments,
                            const QByteArray& marker, int delayMs, int timeoutMs = 1800000);
    // Runs the program to its end (no kill).
    static KilledRun toEnd(const QString& program, const QStringList& arguments,
                           int timeoutMs = 1800000);
};
