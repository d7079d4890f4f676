// Holds a database file open in its own process until killed: the other program of a test
// that two programs meet on one embedded file.
#include "data/firebird_client.h"

#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Fb::ConnectParams params;
    params.database = QString::fromLocal8Bit(argv[1]);
    params.user = QStringLiteral("SYSDBA");
    auto database = Fb::Database::attach(params);
    std::printf("attached\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::minutes(5));
    return 0;
}
