#pragma once
#include <functional>

class QWidget;

// The windows the results matrix opens but does not build itself. Each registers its opener
// here (from registerWindowOpeners()); the matrix enables the matching action only while an
// opener is set, checked on every showing. An
// opener shows its window modally on the given parent and frees it; the matrix does its own
// refresh when the opener returns.
namespace ResultsWindows {

using Opener = std::function<void(QWidget* parent)>;
// The automatic update, with the lottery the matrix shows (26 or 60) as its forced lottery.
using UpdateOpener = std::function<void(QWidget* parent, int forcedLottery)>;

// ACT_ImportaArquivo (Ctrl+I) and the double click on the cell of number 60: import of the
// operator's result file.
void setImporter(Opener opener);
// ACT_Importa (F3): automatic update from the FTP server.
void setUpdater(UpdateOpener opener);
// ACT_Tabela (F2): results in a table.
void setTable(Opener opener);
// ACT_Internet (F5): the operator's results web page.
void setInternet(Opener opener);

const Opener& importer();
const UpdateOpener& updater();
const Opener& table();
const Opener& internet();

} // namespace ResultsWindows
