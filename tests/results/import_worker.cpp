// One import in a process of its own, so that a test can kill it at any point and look at the
// database afterwards. The lock folder comes from FIREBIRD_LOCK, set by the test.
//   import_worker tables <folder> <lottery>  builds the four frequency tables of the lottery
//   import_worker page <folder> <page>       imports the page with statistics
//   import_worker update <folder>            runs the automatic update with statistics
//   import_worker check <folder> <lottery>   prints the state a test compares
// Progress texts and log lines go to standard output as they come, one per line.
#include "common/message_area.h"
#include "data/Unid_Dados.h"
#include "data/firebird_client.h"
#include "results/result_import.h"
#include "results/result_import_update.h"
#include "statistics/frequency_tables.h"
#include "support/test_support.h"
#include "tst_result_import_support.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// "contests N", "half N" (contests missing a draw) and "mismatchesK N" per table size.
void check(TForm_Dados& dados, int lottery)
{
    Fb::Transaction transaction(dados.fastPath());
    Fb::Statement counts(transaction,
                         QStringLiteral("SELECT COUNT(DISTINCT CONCURSO), COUNT(*) FROM TAB_100 "
                                        "WHERE %1")
                             .arg(lottery == 60 ? "SORTEIO = 60" : "SORTEIO IN (1, 2)"));
    counts.execute();
    counts.fetch();
    const qint64 contests = counts.intAt(0);
    const qint64 rows = counts.intAt(1);
    transaction.commit();
    print(QStringLiteral("contests %1").arg(contests));
    print(QStringLiteral("half %1").arg(lottery == 60 ? 0 : 2 * contests - rows));
    for (int size = 1; size <= 4; ++size)
        print(QStringLiteral("mismatches%1 %2")
                  .arg(size)
                  .arg(frequencyMismatches(dados, lottery, size).size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    RecordingMessageService messages;
    TForm_Dados dados(args.at(2));
    if (dados.create() != TForm_Dados::Startup::Connected) {
        print(messages.texts().join('\n'));
        return 1;
    }
    MessageArea::install([](const QString& text, void*) { print(text); }, nullptr);
    const QString action = args.at(1);
    if (action == QLatin1String("tables")) {
        for (int size = 1; size <= 4; ++size)
            if (!Frequencias::recreateTable(*TForm_Dados::instance(), size, args.at(3).toInt(),
                                            [](const QString&) {}))
                return 1;
    } else if (action == QLatin1String("page")) {
        const ResultImport::PageImport result =
            ResultImport::importOperatorPage(*TForm_Dados::instance(), args.at(3), true);
        print(QStringLiteral("stored %1 %2").arg(result.stored).arg(result.failure));
    } else if (action == QLatin1String("update")) {
        AutomaticUpdate::Options options;
        options.programFolder = args.at(2);
        options.log = print;
        AutomaticUpdate::run(*TForm_Dados::instance(), options);
    } else if (action == QLatin1String("check")) {
        check(dados, args.at(3).toInt());
    }
    print(messages.texts().join('\n'));
    print(QStringLiteral("done"));
    return 0;
}
