#pragma once
#include <QString>

// Where the files a user saves or opens are proposed, and what is said once one is written.
// Never the program's data folder: installed, it is hidden in the user's home.
namespace UserFiles {
// The user's documents folder, created when missing (as desktop programs do on an account
// where no desktop session has made it yet); the home folder when it cannot be made.
QString documentsFolder();
// The folder a file dialog of this kind ("resultados", "relatorios"...) last used in this
// run, else the user's downloads folder when it exists, else the home folder.
QString lastFolder(const QString& kind);
// Remembers the folder of a file the user chose in a dialog of this kind.
void remember(const QString& kind, const QString& chosenFile);
// Says where a file was written ("Arquivo gravado em …") and offers to open it or the folder
// that holds it, with the desktop's own programs.
void tellWritten(const QString& path);
} // namespace UserFiles
