#pragma once
#include "data/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TForm_Dados;

// One TAB_100 row as the import paths write it, in the parameter order of SQQ_Ins_Res.
struct ResultRow
{
    int contest = 0;
    int drawCode = 0;
    QDate date;
    std::array<int, 6> numbers{};
    int winners16 = 0;
    int winners26 = 0;
    int winners25 = 0;
    int winners24 = 0;
    Money prize16;
    Money prize26;
    Money prize25;
    Money prize24;
    QString observ;
};

namespace ResultImport {

// "DUPLA SENA..." / "MEGA SENA...", as the logs name a lottery.
QString lotteryLogName(int lottery);

// The lines of a text whatever its line ends (CR LF, LF or CR); a line end at the very end
// of the text does not open another line.
QStringList textLines(const QString& text);

// The highest contest stored for the lottery (draw codes up to 26 for Dupla Sena, from 60 up
// for Mega-Sena); 0 when none, -1 after a failure already shown in the error box.
int highestStoredContest(TForm_Dados& dados, int lottery);

// OBSERV of TAB_100 holds at most this many characters.
constexpr int ObservLength = 100;

// Why a result row was not stored: its index in the rows given, the cause in Portuguese
// ("a estimativa tem 150 caracteres; cabem 100") and, when the database refused it, the
// server's own text. The callers say where the row came from (line, contest, field).
struct Refusal
{
    enum class Cause
    {
        ObservTooLong,
        // The remark holds a character the database's Windows-1252 cannot hold.
        ObservCharacter,
        ContestRepeated,
        Other
    };
    Cause cause = Cause::Other;
    std::size_t row = 0;
    QString reason;
    // Which lottery's rows, among several stored together (0 for one lottery).
    std::size_t batch = 0;
};

// Stores the rows of whole contests in one transaction and, with `statistics`, counts those
// contests into the four frequency tables in the same transaction: after a failure, or a kill
// at any point, either all of it is there or none. A row whose remark is longer than OBSERV, or
// holds a character outside Windows-1252, is refused before anything is written. nullopt on
// success. keepAlive, when set, runs between blocks of rows stored and of counts written, so
// that the window shows it is still working.
std::optional<Refusal> storeContests(TForm_Dados& dados, const std::vector<ResultRow>& rows,
                                     int lottery, bool statistics,
                                     const std::function<void()>& keepAlive = {});
// The rows of one lottery among several stored in one transaction.
struct LotteryRows
{
    int lottery = 0;
    std::vector<ResultRow> rows;
};
// The same for the contests of several lotteries, all in one transaction.
std::optional<Refusal> storeContests(TForm_Dados& dados, const std::vector<LotteryRows>& batches,
                                     bool statistics, const std::function<void()>& keepAlive = {});
// The same without statistics; the refusal as one Portuguese text, empty on success.
QString storeRows(TForm_Dados& dados, const std::vector<ResultRow>& rows);

// Contests are read only above the newest stored one, so contests skipped over can never be
// imported afterwards: a first new contest more than this past the newest stored one is asked
// about first.
constexpr int QuietGap = 100;
// True when storing may go on: the gap after `newestStored` up to `firstNew` is at most
// QuietGap contests, or the user answered "Sim" to the question naming it (its default is
// "Não").
bool acceptGap(int lottery, int newestStored, int firstNew);

// Contests of the lottery within first..last that TAB_100 already holds, ascending.
std::vector<int> storedContests(TForm_Dados& dados, int lottery, int first, int last);

// The largest operator page read: the whole history is under 10 MB.
constexpr qint64 MaxPageBytes = qint64(64) * 1024 * 1024;
// The whole content of a file of at most `maxBytes` bytes, read without reading past that
// (a device or a pipe has no size to ask first). nullopt with the failure set, naming the
// file, when it cannot be read or is larger.
std::optional<QByteArray> readBounded(const QString& path, qint64 maxBytes, QString* failure);

struct PageImport
{
    enum class Outcome
    {
        Imported,
        InvalidTitle,
        Failed,
        // The user chose not to store a page leaving a gap: nothing was stored.
        Declined
    };
    Outcome outcome = Outcome::Imported;
    int stored = 0;
    // For Failed: where and why, meant for the user; for InvalidTitle: what was expected.
    QString failure;
    // For Imported with no contest stored: why.
    QString note;
};

// Imports the operator result page at `path`: every contest above the highest stored one and,
// when `statistics`, their frequency counts, all in one transaction, whatever the order in
// which the page lists the contests. A bad cell or a refused row stores nothing of the file, and
// neither does a page leaving a gap the user did not accept (acceptGap).
// progress(position, total) follows the lines read, then stays at (total, total) while the
// contests are stored and counted.
PageImport importOperatorPage(TForm_Dados& dados, const QString& path, bool statistics,
                              const std::function<void(int, int)>& progress = {});

} // namespace ResultImport
