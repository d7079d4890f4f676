#pragma once
#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TForm_Dados;

namespace Fb {
class Database;
} // namespace Fb

// The frequency tables: TAB_110 (numbers), TAB_120 (pairs), TAB_130 (triples) and TAB_140
// (quadruples) hold one row per combination of that size and per draw code, with how many
// draws held it and the latest of them. Sizes below are 1 to 4.
namespace Frequencias {

QString tableName(int size);
// DTA_ULT of a row created by a recreate, and of a row after a reset.
QDate recreateDate(int lottery);
QDate resetDate(int lottery);
// OBSERV of a row after a recreate or a reset.
QString zeroRemark();

// The highest contest stored for the lottery, 0 when there is none; -1 after a failure
// (already shown in the error box).
int maiorConcurso(TForm_Dados& dados, int lottery);

// Whether the table holds rows of the lottery's draw codes; nothing after a failure (already
// shown in the error box).
std::optional<bool> hasRows(TForm_Dados& dados, int size, int lottery);

// Inserts one zeroed row for every combination and draw code of the lottery, in one
// transaction: a refused row (the unique key over numbers and draw code) leaves nothing of
// the run, and the server's text goes to the error box. progress receives
// "Montando TAB_1n0 - Registro: 07 de 50" once per first number; keepAlive, when set, runs
// between the blocks of rows inserted.
bool recreateTable(TForm_Dados& dados, int size, int lottery,
                   const std::function<void(const QString&)>& progress,
                   const std::function<void()>& keepAlive = {});

// How far a build of the tables has gone: in words what is being prepared ("Preparando a
// contagem de quadras da Mega-Sena"), and the rows written of all the build writes.
struct BuildProgress
{
    QString words;
    qint64 done = 0;
    qint64 total = 0;
};

// Builds, on an attachment of its own (a new file, an upgrade), every table that holds no row
// of a lottery, as a recreate does; tables already built are left as they are. progress is
// told at the start of every table and at every first number of its rows, and once at the
// end (done equal to total). Throws Fb::Error.
void buildMissingTables(Fb::Database& database,
                        const std::function<void(const BuildProgress&)>& progress);

} // namespace Frequencias
