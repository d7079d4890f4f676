#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class TForm_Dados;

// The automatic update of results: for each lottery switched on in section UPDATES (or
// forced by the caller), download its update file by FTP, store every contest above the
// configured last contest, count it into the frequency tables, and record the new last
// contest and its date in the configuration. Every step is written to a log, line by line.
namespace AutomaticUpdate {

struct LotterySettings
{
    QString update;
    QString lastContest;
    QString lastDate;
    QString server;
    QString user;
    QString password;
    QString fileName;
};

// Both groups of section UPDATES with the values assumed for absent keys.
struct Settings
{
    LotterySettings duplaSena;
    LotterySettings megaSena;
    static Settings read(const QString& configPath);
};

// The log lines of a window that has not run yet.
QStringList initialLog();

struct Options
{
    // The program folder: the configuration file and the local copies of the update files.
    QString programFolder;
    // 26 or 60 processes that lottery whatever its switch; 0 forces none.
    int forcedLottery = 0;
    bool statistics = true;
    std::function<void(const QString&)> log;
    // Called while the FTP transfer waits and while contests are stored, so the window keeps
    // answering. It may throw RunCancelled: the run then stops, what was not stored yet stays
    // out, and the log says so.
    std::function<void()> keepAlive;
};

void run(TForm_Dados& dados, const Options& options);

} // namespace AutomaticUpdate
