/*
 * Helpers for the printing tests: a pool database whose folder is seeded with placeholder
 * pictures, inserts of draw and checking rows into the raw tables, and queries over what a
 * RecordingPaintDevice recorded or what pdftotext and pdfinfo read from a produced PDF. The row
 * helpers bind values by position, so their order must follow the column lists.
 */
#include "printing_fixture.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

PrintingDatabase::PrintingDatabase()
{
    // The subfolder must exist before the saves below, because QImage::save does not create
    // folders.
    QDir(folder().path()).mkpath(QStringLiteral("imagens"));
    const struct
    {
        const char* name;
        QSize size;
    } files[] = {{"imagens/trevo_cinza.bmp", {300, 300}},
                 {"imagens/corvane_peq.bmp", {560, 220}},
                 {"imagens/logozephano.bmp", {800, 480}}};
    // Plain gray images of fixed sizes are enough for layout checks; they are written before
    // pictures.load reads the folder, which needs them on disk.
    for (const auto& picture : files) {
        QImage image(picture.size, QImage::Format_RGB32);
        image.fill(Qt::lightGray);
        image.save(folder().filePath(QLatin1String(picture.name)), "BMP");
    }
    pictures.load(folder().path(),
                  {QLatin1String(PrintPictures::Clover), QLatin1String(PrintPictures::ProductMark),
                   QLatin1String(PrintPictures::Logo)});
}

void record(RecordingPaintDevice& device, const std::function<void(PageSink&)>& draw)
{
    PageSink sink(device);
    draw(sink);
}

void PrintingDatabase::addCheckingRow(int pool, int bet, int contest, int draw, int hits,
                                      qint64 cents)
{
    // Values bind in column order, so hits land in CONF_TIPO and the amount, wrapped as Money, in
    // CONF_VALOR.
    execute(QStringLiteral("INSERT INTO TAB_250 (FK_TAB_220_NUR, FK_TAB_240_NUR, CONF_CONC, "
                           "CONF_SORTEIO, CONF_VALOR, CONF_TIPO) VALUES (?, ?, ?, ?, ?, ?)"),
            {pool, bet, contest, draw, QVariant::fromValue(Money::fromCents(cents)), hits});
}

void PrintingDatabase::addDraw(int contest, int draw, const std::array<int, 6>& numbers,
                               int sixWinners, qint64 sixPrizeCents)
{
    // The draw date follows from the contest number, so contest 5 gets 2010-01-06 and draws stay
    // ordered by date.
    QVariantList values{contest, draw, QDate(2010, 1, 1).addDays(contest)};
    for (int number : numbers)
        values << number;
    values << sixWinners << QVariant::fromValue(Money::fromCents(sixPrizeCents));
    execute(QStringLiteral("INSERT INTO TAB_100 (CONCURSO, SORTEIO, DTA_SORTEIO, D1, D2, D3, D4, "
                           "D5, D6, QTD_P26, VAL_P26, QTD_P25, QTD_P24) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
            values);
}

QList<QRect> marksOf(const RecordingPaintDevice& device, int page)
{
    QList<QRect> marks;
    for (const DrawnItem& item : device.itemsOf(DrawnItem::Kind::Rect, page))
        if (item.brush.style() == Qt::SolidPattern)
            marks << item.rect.toRect();
    return marks;
}

QStringList textsStarting(const RecordingPaintDevice& device, const QString& prefix, int page)
{
    QStringList result;
    for (const QString& text : device.texts(page))
        if (text.startsWith(prefix))
            result << text;
    return result;
}

namespace {
// Waits at most 60 seconds and returns only standard output; the exit code is not checked, so a
// tool that cannot start gives an empty string.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

QString pdfText(const QString& path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

int pdfPages(const QString& path)
{
    // Yields 0 when pdfinfo prints no Pages line, for example when it could not read the file.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(run(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

int PrintingDatabase::addPoolOfBets(int bets)
{
    const int pool = addPool(26);
    for (int i = 0; i < bets; ++i)
        addBet(pool, {1, 2, 3, 4, 5, 6});
    return pool;
}
