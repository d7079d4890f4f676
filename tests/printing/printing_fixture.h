#pragma once
#include "pools_fixture.h"
#include "printing/print_resources.h"
#include "printing/recorded_pages.h"

#include <QRect>
#include <QStringList>

// A pool database whose program folder also holds the pictures of the printed outputs.
class PrintingDatabase : public PoolsDatabase
{
public:
    PrintingDatabase();

    // The three pictures, read from the program folder.
    PrintPictures pictures;

    // A Dupla Sena pool of `bets` equal bets, enough to fill several report pages.
    int addPoolOfBets(int bets);
    // A checking result row written as the checking writes it.
    void addCheckingRow(int pool, int bet, int contest, int draw, int hits, qint64 cents);
    // A stored draw with the given numbers; winners and prizes of six hits on request.
    void addDraw(int contest, int draw, const std::array<int, 6>& numbers, int sixWinners = 0,
                 qint64 sixPrizeCents = 0);
};

// Draws on a new page run of the recording device and ends the run.
void record(RecordingPaintDevice& device, const std::function<void(PageSink&)>& draw);

// The text of a PDF file as pdftotext lays it out, and its number of pages (pdfinfo).
QString pdfText(const QString& path);
int pdfPages(const QString& path);

// The solid marks drawn on a page (every page when page < 0).
QList<QRect> marksOf(const RecordingPaintDevice& device, int page = -1);
// The texts of a page that start with a prefix.
QStringList textsStarting(const RecordingPaintDevice& device, const QString& prefix, int page = -1);
