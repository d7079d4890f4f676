#pragma once
#include "statistics/frequency_tables.h"

#include <QProcessEnvironment>
#include <QString>

#include <functional>

// Where the program keeps its configuration, marker, database, pictures and sounds.
//
// A portable folder (the lay-out of the run command, or any folder the user unpacked the
// programs into) is the folder of the executable itself. An installed program lives in a
// system folder that holds no configuration and that the user cannot write: each user then
// gets a folder of their own under $XDG_DATA_HOME (~/.local/share when unset), made on the
// first start from the package's shared data.
namespace ProgramFolder {

struct Choice
{
    QString folder;       // the program folder in use
    bool perUser = false; // true: the per-user folder of an installed program
};

// The folder of the executable when it holds ZEPHANO.CFG or the first-start marker, or when
// it can be written and is not an installed program's folder (no shared data beside it);
// otherwise the per-user folder. `writable` says whether the user can write a folder.
Choice choose(const QString& executableFolder,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
              const std::function<bool(const QString&)>& writable = {});

// "$XDG_DATA_HOME/Apurador", or "$HOME/.local/share/Apurador" when XDG_DATA_HOME is unset,
// empty or not absolute (the XDG rule).
QString perUserFolder(const QProcessEnvironment& environment);

// The package's shared data (imagens, Audios) of an executable in
// <prefix>/lib/apurador.
QString sharedDataFolder(const QString& executableFolder);

// Makes a per-user folder ready for a first start: the folder, the first-start marker
// "20100900", copies of the shared data folders and a new database file dados/zephano.fdb
// with its frequency tables built (progress is told how far the build has gone, in words and
// rows). Does nothing to what exists already. False with a Portuguese reason in *error.
bool preparePerUserFolder(const QString& folder, const QString& sharedData, QString* error,
                          const std::function<void(const Frequencias::BuildProgress&)>& progress);

} // namespace ProgramFolder
