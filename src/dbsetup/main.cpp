// credenciador: creates on a Firebird server the database user under which Apurador
// connects. Needed only when Apurador's configuration points at a Firebird server.

#include "program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return credenciador::runProgram(app);
}
