/*
 * Runs the automatic update of results for both lotteries. Runner reads each lottery's group of
 * section UPDATES once, when it is built, and first downloads the update file of every lottery
 * switched on or forced. It then wipes the passwords and stores each lottery from its local file
 * in a transaction of its own, so one lottery can be stored while the other fails. After a lottery
 * is stored, the last contest and date of both groups are written back to the configuration. Every
 * step goes to the caller's log, and m_failed picks the closing line.
 */
#include "results/result_import_update.h"

#include "build_settings.h"
#include "common/config_file.h"
#include "common/run_cancelled.h"
#include "common/secret.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "results/ftp_client.h"
#include "results/result_import.h"
#include "results/update_file.h"

#include <QDir>

#include <algorithm>
#include <set>

namespace {

// The configuration section holding both lotteries' keys, each key name led by the prefix from
// prefixOf.
const QString Section = QStringLiteral("UPDATES");

// Any lottery other than Mega-Sena gets the Dupla Sena prefix.
QString prefixOf(int lottery)
{
    return lottery == Lottery::MegaSena ? QStringLiteral("MS_") : QStringLiteral("DS_");
}

// Reads one lottery's seven keys. An absent server, user or password falls back to the build
// settings, an absent last contest to "0" and an absent date to "19000101".
AutomaticUpdate::LotterySettings readLottery(const ConfigFile& config, int lottery)
{
    const QString prefix = prefixOf(lottery);
    // Each key is looked up under the lottery's prefix, for example "MS_Update".
    auto read = [&](const char* key, const QString& whenAbsent) {
        return config.readString(Section, prefix + QLatin1String(key), whenAbsent);
    };
    AutomaticUpdate::LotterySettings settings;
    settings.update = read("Update", QStringLiteral("0"));
    settings.lastContest = read("Ultimo_Concurso", QStringLiteral("0"));
    settings.lastDate = read("Data_Concurso", QStringLiteral("19000101"));
    settings.server = read("Servidor_FTP", QString::fromUtf8(BuildSettings::FtpHost));
    settings.user = read("Nome_Usuario", QString::fromUtf8(BuildSettings::FtpUser));
    settings.password = read("Senha_Usuario", QString::fromUtf8(BuildSettings::FtpPassword));
    settings.fileName =
        read("Nome_Arquivo", lottery == Lottery::MegaSena ? QStringLiteral("msresult.rsx")
                                                          : QStringLiteral("dsresult.rsx"));
    return settings;
}

// The separator line that frames warnings in the log; the caller picks its width.
QString dashes(int count)
{
    return QStringLiteral("> ") + RepeteCaracter(QLatin1Char('-'), count);
}

// One update run. It keeps references to the data module and the options, so both must outlive it.
class Runner
{
public:
    // The settings are read from the configuration path at construction; from then on the run
    // changes only this in-memory copy until writeBack writes it out through m_config.
    Runner(TForm_Dados& dados, const AutomaticUpdate::Options& options)
        : m_dados(dados), m_options(options), m_config(ConfigFile::pathIn(options.programFolder)),
          m_settings(AutomaticUpdate::Settings::read(m_config.path()))
    {
    }

    void run()
    {
        // Dupla Sena is always downloaded and stored before Mega-Sena.
        const int lotteries[] = {Lottery::DuplaSena, Lottery::MegaSena};
        // keepAlive may throw RunCancelled during a download or a store; this catch ends the run
        // there.
        try {
            for (int lottery : lotteries)
                if (processed(lottery))
                    download(lottery);
            // The passwords are not needed past the downloads.
            wipePasswords();
            // Storing starts only after both downloads. A lottery whose download failed is
            // therefore read from whatever local file is already in the program folder, or the log
            // says none was found.
            for (int lottery : lotteries)
                if (processed(lottery))
                    store(lottery);
        } catch (const RunCancelled&) {
            // The transaction under way rolled back; a lottery stored before stays stored.
            wipePasswords();
            log(dashes(40));
            log(QString::fromUtf8("> ATENÇÃO - Atualização cancelada: o que faltava gravar não "
                                  "foi gravado."));
            log(dashes(40));
            return;
        }
        // The closing line depends only on m_failed; a failed download by itself does not set it.
        log(dashes(40));
        log(m_failed ? QString::fromUtf8("> FIM - Processo de atualização com falha: nem todos "
                                         "os resultados foram gravados!")
                     : QStringLiteral("> FIM - Processo de atualização concluído!"));
        log(dashes(40));
    }

private:
    void wipePasswords()
    {
        Secret::wipe(m_settings.duplaSena.password);
        Secret::wipe(m_settings.megaSena.password);
    }

    AutomaticUpdate::LotterySettings& settingsOf(int lottery)
    {
        return lottery == Lottery::MegaSena ? m_settings.megaSena : m_settings.duplaSena;
    }

    // A lottery is processed when its switch reads exactly "1" or when the caller forces it.
    bool processed(int lottery)
    {
        return settingsOf(lottery).update == QLatin1String("1") ||
               m_options.forcedLottery == lottery;
    }

    // With no log callback set, lines are dropped.
    void log(const QString& line) const
    {
        if (m_options.log)
            m_options.log(line);
    }

    // The download writes this path and store reads it, so both steps use the same file.
    QString localFile(int lottery)
    {
        return QDir(m_options.programFolder).filePath(settingsOf(lottery).fileName);
    }

    void download(int lottery)
    {
        const AutomaticUpdate::LotterySettings& settings = settingsOf(lottery);
        log(QStringLiteral("> "));
        log(QStringLiteral("> Recebendo arquivo de Resultados da: ") +
            ResultImport::lotteryLogName(lottery));
        log(QStringLiteral("> "));
        // The request holds its own password, which is wiped as soon as the transfer returns.
        FtpClient::Request request{settings.server, settings.user, settings.password,
                                   settings.fileName, localFile(lottery)};
        // Caps the download at the size UpdateFile accepts.
        request.maxBytes = UpdateFile::MaxFileBytes;
        const FtpClient::Result result =
            FtpClient::download(request, m_options.log, m_options.keepAlive);
        Secret::wipe(request.password);
        // Download failures are only logged here; whether anything is stored is decided later,
        // from the local file.
        if (result.outcome == FtpClient::Outcome::ConnectionFailed) {
            log(dashes(46));
            log(QStringLiteral("> ATENÇÃO - Falha na conexão com o servidor FTP!"));
            log(dashes(46));
            log(QStringLiteral("> Motivo: ") + result.error);
        } else if (result.outcome == FtpClient::Outcome::TransferFailed) {
            log(QStringLiteral("> ATENÇÃO - Arquivo não recebido: ") + result.error);
        }
    }

    void store(int lottery)
    {
        AutomaticUpdate::LotterySettings& settings = settingsOf(lottery);
        QString reason;
        // A missing or unreadable local file fails this lottery without touching the database.
        const std::optional<UpdateFile::Index> file =
            UpdateFile::Index::load(localFile(lottery), &reason);
        if (!file) {
            log(QStringLiteral("> ATENÇÃO - Arquivo de resultados não encontrado: ") + reason);
            m_failed = true;
            return;
        }
        bool readable = false;
        // The leading "0" makes an empty or blank value read as 0. For example " 2650 " becomes
        // "02650", which is 2650, and "" becomes "0". A value such as "-5" becomes "0-5", which
        // does not parse.
        const int configured =
            (QStringLiteral("0") + settings.lastContest.trimmed()).toInt(&readable);
        // The configured contest must lie within 0..HighestContest, or nothing of this lottery is
        // stored.
        if (!readable || configured < 0 || configured > UpdateFile::HighestContest) {
            log(QString::fromUtf8("> ATENÇÃO - Último concurso da configuração inválido (%1"
                                  "Ultimo_Concurso = %2): deve estar entre 0 e %3.")
                    .arg(prefixOf(lottery), settings.lastContest)
                    .arg(UpdateFile::HighestContest));
            failNothingStored(lottery);
            return;
        }
        // A file with nothing above the configured contest ends quietly: no log and no failure.
        if (file->lastContest() <= configured)
            return;
        log(QStringLiteral("> "));
        log(QStringLiteral("> Atualizando resultados da: ") +
            ResultImport::lotteryLogName(lottery));
        log(QStringLiteral("> "));
        // The configuration is written only when insert moved the last contest.
        if (insert(lottery, *file, configured))
            writeBack();
    }

    // A failure that kept the lottery's records out, which the end of the log then tells.
    void failNothingStored(int lottery)
    {
        m_failed = true;
        logNothingStored(lottery);
    }

    // Logs without setting m_failed; a gap the user declined uses this.
    void logNothingStored(int lottery) const
    {
        log(QStringLiteral("> Nenhum registro da: ") + ResultImport::lotteryLogName(lottery) +
            QStringLiteral(" foi gravado."));
    }

    void logBadRecord(int lineNumber, const QString& reason) const
    {
        log(QString::fromUtf8("> ATENÇÃO - Registro inválido na linha %1: %2")
                .arg(lineNumber)
                .arg(reason));
    }

    // True when the configured last contest moved. The contests of the file and their
    // frequency counts are stored in one transaction: all of them or, after any failure,
    // none, and then the configuration is left as it was.
    bool insert(int lottery, const UpdateFile::Index& file, int configured)
    {
        // The count logged is last minus configured, which includes contests that will turn out to
        // be stored already and are skipped. For example, configured 2650 and last 2655 log 5.
        const int last = file.lastContest();
        const QString name = ResultImport::lotteryLogName(lottery);
        log(QStringLiteral("> "));
        log(QStringLiteral("> Inserindo registros da: ") + name);
        log(QStringLiteral("> Número de registros a inserir: ") +
            QString::number(last - configured));
        log(QStringLiteral("> "));

        // A bad line above the configured contest refuses the whole lottery before the database is
        // read.
        if (const auto cut = file.cutLineAbove(configured)) {
            logBadRecord(cut->lineNumber, cut->reason);
            failNothingStored(lottery);
            return false;
        }
        // The error is placed at the file's last line, where the highest contest is expected.
        if (last > UpdateFile::HighestContest) {
            logBadRecord(file.lineCount(),
                         QString::fromUtf8("concurso %1 fora do intervalo de 1 a %2")
                             .arg(last)
                             .arg(UpdateFile::HighestContest));
            failNothingStored(lottery);
            return false;
        }
        // One query for the whole range replaces a lookup per contest.
        const std::vector<int> present =
            ResultImport::storedContests(m_dados, lottery, configured + 1, last);
        const std::set<int> alreadyStored(present.begin(), present.end());
        // Each contest is looked up once per draw code of the lottery, and each record found gives
        // one row.
        const std::vector<int> drawCodes = Lottery(lottery).drawCodes();
        std::vector<ResultRow> rows;
        std::vector<int> rowLines;
        // The last record found in contest order, skipped ones included; it supplies the new
        // configured contest and date.
        const QString* lastRecord = nullptr;
        for (int contest = configured + 1; contest <= last; ++contest) {
            const bool skip = alreadyStored.count(contest) > 0;
            bool found = false;
            for (int drawCode : drawCodes) {
                const int code = UpdateFile::recordCode(drawCode);
                const QString* record = file.find(contest, code);
                if (!record)
                    continue;
                found = true;
                lastRecord = record;
                // A contest already stored still counts as found, so lastRecord moves past it and
                // the log names it.
                if (skip)
                    continue;
                QString reason;
                const std::optional<ResultRow> row = UpdateFile::toRow(*record, drawCode, &reason);
                if (!row) {
                    logBadRecord(file.lineNumber(contest, code), reason);
                    failNothingStored(lottery);
                    return false;
                }
                rows.push_back(*row);
                // rowLines runs parallel to rows, so a refusal's row index can be traced back to
                // its file line.
                rowLines.push_back(file.lineNumber(contest, code));
            }
            if (skip && found)
                log(QStringLiteral("> Concurso %1 já cadastrado: ignorado.")
                        .arg(ZerosEsquerda(contest, 6)));
        }
        // With every new contest already stored, no rows are written, but the last contest can
        // still move.
        if (!rows.empty()) {
            // The newest stored contest is the configured one, or the database's when above it.
            const int highest = ResultImport::highestStoredContest(m_dados, lottery);
            // The gap is measured from the newer of the configured contest and the database's
            // highest one. For example, configured 2650, highest 2648 and first row 2800 measure
            // from 2650, and the log names 2800 - 2650 - 1 = 149 missing contests.
            if (highest < 0 || !ResultImport::acceptGap(lottery, std::max(configured, highest),
                                                        rows.front().contest)) {
                // A gap the user did not confirm is no failure; a database that cannot say its
                // newest contest is.
                if (highest >= 0)
                    log(QString::fromUtf8("> Gravação não confirmada: lacuna de %1 concursos "
                                          "após o último cadastrado.")
                            .arg(rows.front().contest - std::max(configured, highest) - 1));
                // Only a database that cannot report its highest contest counts as a failure.
                if (highest < 0)
                    m_failed = true;
                logNothingStored(lottery);
                return false;
            }
            const bool statistics = m_options.statistics;
            if (statistics) {
                log(QStringLiteral("> "));
                log(QStringLiteral("> Atualizando estatísticas da: ") + name);
                log(QStringLiteral("> "));
            }
            // A refusal rolls back every row and every count of this lottery, and the
            // configuration stays unchanged.
            if (const auto refusal = ResultImport::storeContests(m_dados, rows, lottery, statistics,
                                                                 m_options.keepAlive)) {
                // A row index outside rows means the refusal has no row to point at, so only its
                // reason is logged.
                if (refusal->row < rows.size())
                    log(QString::fromUtf8("> ATENÇÃO - Registro recusado na linha %1 "
                                          "(concurso %2): %3.")
                            .arg(rowLines[refusal->row])
                            .arg(ZerosEsquerda(rows[refusal->row].contest, 4), refusal->reason));
                else
                    log(QString::fromUtf8("> ATENÇÃO - ") + refusal->reason + QLatin1Char('.'));
                failNothingStored(lottery);
                return false;
            }
        }
        // Without any record found, the configured contest is left as it was and nothing is
        // written back.
        if (!lastRecord)
            return false;
        // The first six characters hold the contest, and the eight characters from position 9 hold
        // the date, in the same 8-character form as the default "19000101".
        settingsOf(lottery).lastContest = lastRecord->mid(0, 6);
        settingsOf(lottery).lastDate = lastRecord->mid(9, 8);
        return true;
    }

    // Both lotteries' last contest and date, as held now.
    void writeBack()
    {
        // Both groups are written, the other lottery's group included, with the values held in
        // memory: those read at the start or those moved by its own insert earlier in this run.
        const std::pair<QString, const AutomaticUpdate::LotterySettings*> groups[] = {
            {QStringLiteral("DS_"), &m_settings.duplaSena},
            {QStringLiteral("MS_"), &m_settings.megaSena}};
        for (const auto& [prefix, settings] : groups) {
            // The && short-circuits: when the contest write fails, the date is not attempted.
            bool written = m_config.writeString(Section, prefix + QStringLiteral("Ultimo_Concurso"),
                                                settings->lastContest) &&
                           m_config.writeString(Section, prefix + QStringLiteral("Data_Concurso"),
                                                settings->lastDate);
            // Each group's failure is logged and marks the run failed, but the other group is
            // still tried.
            if (!written) {
                log(QStringLiteral("> ATENÇÃO - Não foi possível gravar ") + m_config.path());
                m_failed = true;
            }
        }
    }

    TForm_Dados& m_dados;
    const AutomaticUpdate::Options& m_options;
    ConfigFile m_config;
    AutomaticUpdate::Settings m_settings;
    // Set by any failure that kept records out or left the configuration unwritten; it chooses the
    // closing log line.
    bool m_failed = false;
};

} // namespace

// Opens its own ConfigFile, reading Dupla Sena first and then Mega-Sena.
AutomaticUpdate::Settings AutomaticUpdate::Settings::read(const QString& configPath)
{
    const ConfigFile config(configPath);
    return Settings{readLottery(config, Lottery::DuplaSena),
                    readLottery(config, Lottery::MegaSena)};
}

// The empty last entry gives a blank line after the instructions.
QStringList AutomaticUpdate::initialLog()
{
    return {QStringLiteral("> Para iniciar acione o botão: PROCESSAR."),
            QStringLiteral("> Acompanhe o andamento através desta tela "),
            QStringLiteral("> e/ou da barra de status da janela principal."), QString()};
}

// A fresh Runner on each call, so the configuration is read again on every run.
void AutomaticUpdate::run(TForm_Dados& dados, const Options& options)
{
    Runner(dados, options).run();
}
