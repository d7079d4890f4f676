#pragma once
#include "data/Unid_Dados.h"
#include "support/results_history.h"
#include "support/test_support.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <sys/resource.h>
#include <vector>

// Files of the operator built from the real result history, as the import reads them.
namespace ImportFixtures {

// The operator result page: head with the title on the third line, then one "<td>" cell per
// line, 26 cells per Dupla Sena contest and 19 per Mega-Sena contest; Windows-1252 bytes.
QByteArray operatorPage(int lottery, const std::vector<HistoryDraw>& draws,
                        const QByteArray& lineEnd = "\r\n");
// The cells of one contest (one draw for Mega-Sena, both draws for Dupla Sena).
QStringList contestCells(int lottery, const HistoryDraw& first, const HistoryDraw* second);
// A page around the given cell stream.
QByteArray pageWithCells(const QString& title, const QStringList& cellLines,
                         const QByteArray& lineEnd = "\r\n");

// One line of the fixed-width update file for a draw.
QString updateLine(const HistoryDraw& draw);
QByteArray updateFile(const std::vector<HistoryDraw>& draws);

// The draws of contests first..last.
std::vector<HistoryDraw> contests(const std::vector<HistoryDraw>& draws, int first, int last);

// A ZIP archive holding the named members; those named in `links` are symbolic links to the
// target their content names.
void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& members,
              const QStringList& links = {});

void writeFile(const QString& path, const QByteArray& content);
// TAB_100 rows as ImportDatabase::rows() shows them, expected from the history.
QStringList expectedRows(int lottery, const std::vector<HistoryDraw>& draws);

// One contest as the operator's results service answers it (one draw for Mega-Sena, both
// for Dupla Sena): amounts as JSON numbers written the way the service writes doubles
// ("2317.59", "0.0", "3.5E7"), a tier the history lacks left out, a few fields the import
// does not read.
QByteArray serviceAnswer(int lottery, const HistoryDraw& first, const HistoryDraw* second);
// TAB_100 rows that the service's answers for the draws store: each draw with its own tiers
// (the page carries only the second draw's five and four hits).
QStringList expectedServiceRows(const std::vector<HistoryDraw>& draws);
// The cell stream of the contests and the one-cell lines holding it.
QStringList pageCells(int lottery, const std::vector<HistoryDraw>& draws);
QStringList asLines(const QStringList& cells);

} // namespace ImportFixtures

// A program folder with a new database and the data module connected to it.
class ImportDatabase : public TestDatabase
{
public:
    // "contest|draw|date|d1..d6|P16|P26|P25|P24|observ" of every row of a lottery in order.
    QStringList rows(int lottery, int first = 0, int last = 1 << 30);
    QString config(const QString& key);
    void setConfig(const QString& key, const QString& value);
    // Rows of the lottery's frequency table of `size` that differ from a recount of TAB_100
    // as imports leave them (QUANT, ULT_CONC, DTA_ULT, OBSERV = ULT_CONC as six digits), as
    // "expected ..." / "found ..." texts; empty when the table matches.
    QStringList frequencyMismatches(int lottery, int size);
};

// The same on any connected data module.
QStringList frequencyMismatches(TForm_Dados& dados, int lottery, int size);

// A real FTP server on 127.0.0.1 (pyftpdlib) serving a folder to one user; stopped when
// destroyed.
class FtpServer
{
public:
    FtpServer(const QString& user, const QString& password);
    ~FtpServer();
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString folder() const { return m_dir.path(); }
    void put(const QString& name, const QByteArray& content);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// The operator's results service played by tests/results/results_service.py on 127.0.0.1,
// answering the files of a folder under "<address>/api/"; stopped when destroyed.
class ResultsService
{
public:
    ResultsService();
    ~ResultsService();
    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1/api/").arg(m_port); }
    QString folder() const { return m_dir.path(); }
    // The answers of contests first..last of the history, the last one also as the latest.
    void publish(int lottery, const std::vector<HistoryDraw>& draws, int first, int last);
    // Writes the file of a path ("duplasena/12", "megasena/latest", "duplasena/3.status").
    void put(const QString& path, const QByteArray& content);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

// Files written past `bytes` fail with EFBIG while it lives: a full disk for this process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
};
