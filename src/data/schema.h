#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace Fb {
class Database;
struct ConnectParams;
} // namespace Fb

// The database objects Apurador expects: tables in their binding column order, one generator
// per keyed table fed by a before-insert trigger, the pool procedure, the role "Admin" with
// its rights, granted to the program's database user. The program itself never creates or
// alters a table; the installer runs this once on a new file.
namespace Schema {
QStringList statements(const QString& programUser);
void create(Fb::Database& database, const QString& programUser);
// The pool procedure PROC_TAB_220, created or replaced.
QString poolProcedure();
// The rights of the role "Admin", each only what a feature uses: the tables (read, insert,
// update, delete), the two procedures; the generators are used by the key triggers and the
// procedure that restarts the hits' numbering, never by the program's user itself.
QStringList rights();
// Brings an existing file's procedures to this version (rights granted on them stay) and
// recomputes the pool totals the procedure computed before.
void upgrade(Fb::Database& database);
// Creates a new database file (or a database on a server) with every object, then lets
// `fillNew` complete it (the callers build the four frequency tables, zeroed, for both
// lotteries); a local file is removed again when any statement fails. Throws Fb::Error.
void createDatabase(const Fb::ConnectParams& params, const QString& programUser,
                    const std::function<void(Fb::Database&)>& fillNew);
} // namespace Schema
