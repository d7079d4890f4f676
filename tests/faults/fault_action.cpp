// One user action on a program folder's database, in its own process, so that a fault test can
// kill it with SIGKILL at a chosen moment (KilledRun). Prints "inicio" before the action,
// "progresso <text>" as it advances and "concluido" after a success; the texts of the message
// boxes go to stderr. Actions:
//   recontagem <tamanho> <loteria>     counts every stored contest into TAB_1<tamanho>0
//   importa-apostas <arquivo> <bolao>  imports a bet file into a Mega-Sena pool
//   exclui-bolao <bolao>               deletes a pool with its bets and participants
//   gera-apostas <bolao> <dezenas>     generates every bet of six of the numbers 1..<dezenas>
//                                      into a pool
//   confere <bolao> <loteria> <inicial> <final>
//                                      checks a pool's bets against the contests' results
#include "bets/geracao.h"
#include "common/message_area.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "pools/apostas.h"
#include "pools/conferencia.h"
#include "pools/jogos.h"
#include "statistics/frequency_tables.h"
#include "statistics/frequency_update.h"
#include "support/test_support.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <numeric>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// A progress callback that says "progresso <what> <done>" each time `step` more is done.
std::function<void(qint64, qint64)> every(qint64 step, const char* what)
{
    return [step, what, reported = qint64(0)](qint64 done, qint64) mutable {
        if (done / step > reported) {
            reported = done / step;
            say(QStringLiteral("progresso %1 %2").arg(QLatin1String(what)).arg(reported * step));
        }
    };
}

bool runAction(const QStringList& args)
{
    const QString action = args.value(0);
    if (action == QLatin1String("recontagem") && args.size() == 3) {
        const int size = args[1].toInt();
        const int lottery = args[2].toInt();
        const int highest = Frequencias::maiorConcurso(*TForm_Dados::instance(), lottery);
        say(QStringLiteral("inicio"));
        return highest >= 0 &&
               atualizaFrequencias(*TForm_Dados::instance(), size, 1, highest, lottery);
    }
    if (action == QLatin1String("importa-apostas") && args.size() == 3) {
        say(QStringLiteral("inicio"));
        const auto imported =
            Apostas::importa(*TForm_Dados::instance(), args[1], args[2], Lottery::MegaSena,
                             QStringLiteral("2,00"), every(4096, "lidas"));
        return imported.has_value();
    }
    if (action == QLatin1String("exclui-bolao") && args.size() == 2) {
        say(QStringLiteral("inicio"));
        return Jogos::exclui(*TForm_Dados::instance(), args[1].toInt());
    }
    if (action == QLatin1String("gera-apostas") && args.size() == 3) {
        std::vector<int> dezenas(std::size_t(args[2].toInt()));
        std::iota(dezenas.begin(), dezenas.end(), 1);
        say(QStringLiteral("inicio"));
        const auto stored = Geracao::executa(
            *TForm_Dados::instance(), args[1].toInt(), QStringLiteral("2,00"),
            [&](const Geracao::Grava& grava) {
                Geracao::todasCombinacoes(dezenas, nullptr, grava, every(100, "geradas"));
            });
        return stored.has_value();
    }
    if (action == QLatin1String("confere") && args.size() == 5) {
        say(QStringLiteral("inicio"));
        return Conferencia::confere(*TForm_Dados::instance(), args[1].toInt(), args[2].toInt(),
                                    args[3].toInt(), args[4].toInt(), every(1000, "gravadas"))
            .has_value();
    }
    std::fprintf(stderr, "ação desconhecida: %s\n", qPrintable(args.join(' ')));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    RecordingMessageService messages;
    MessageArea::install(
        [](const QString& text, void*) { say(QStringLiteral("progresso ") + text); }, nullptr);
    TForm_Dados dados(args[0]);
    bool done = dados.create() == TForm_Dados::Startup::Connected && runAction(args.mid(1));
    for (const QString& text : messages.texts())
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    if (done)
        say(QStringLiteral("concluido"));
    return done ? 0 : 1;
}
