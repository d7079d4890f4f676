#pragma once
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

class PageSink;
class PrintPictures;
class QPainter;
class TForm_Dados;

// The three slip layouts of the operator's paper slips, in the order of the layout list.
enum class SlipLayout
{
    DuplaSena = 0,
    MegaSena = 1,
    MegaVirada = 2
};

// The options marked on every slip: the layout, Surpresinha (0 none, 1 to 7 bets) and
// Teimosinha (0 none, then 2, 4 or 8 draws as indexes 1 to 3).
struct SlipOptions
{
    SlipLayout layout = SlipLayout::DuplaSena;
    int surpresinha = 0;
    int teimosinha = 0;
};

using SlipNumbers = std::array<int, 6>;

// A bet printed on a slip and the number that names it in the slip's footer.
struct SlipBet
{
    int number = 0;
    SlipNumbers numbers{};
};

// Where the marks go, in dots of a 600-dpi page. A sheet holds four slips (positions 1 top
// left, 2 top right, 3 bottom left, 4 bottom right) of three bet areas (0 to 2) each.
namespace SlipGeometry {
constexpr int SlipsPerSheet = 4;
constexpr int AreasPerSlip = 3;
constexpr int BetsPerSheet = SlipsPerSheet * AreasPerSlip;

QPoint markOrigin(int position);
QPoint frameOrigin(int position);
// The solid mark with its left-top corner at (left, top): 94 x 40 dots.
QRect mark(int left, int top);
// The mark of a number in a bet area of a slip.
QRect numberMark(SlipLayout layout, int position, int area, int number);
// The marks every slip carries whatever its bets: top marks, the row marks of the three bet
// areas, the quantity row and the Surpresinha and Teimosinha rows.
QList<QRect> slipMarks(const SlipOptions& options, int position);
} // namespace SlipGeometry

// The highest number of the lottery a layout belongs to.
int highestNumber(SlipLayout layout);

// The bets typed for a quick game, one a line: six two-digit numbers at characters 1-2, 4-5,
// 7-8, 10-11, 13-14 and 16-17, any one character between them. A text that does not hold
// 1 to 12 lines of six different numbers of the layout's lottery is refused as a whole, with
// the message naming the first wrong line.
struct QuickGameText
{
    static constexpr int MaximumBets = SlipGeometry::BetsPerSheet;

    QList<SlipNumbers> bets;
    QString error;
    bool ok() const { return error.isEmpty(); }

    static QuickGameText read(const QString& text, SlipLayout layout);
};

// The pool's bets numbered `first` or higher (every bet for 0), in bet order, read through the
// data module's bet list SDS_Apostas.
QList<SlipBet> poolSlipBets(TForm_Dados& dados, int pool, int first);

// Draws slips straight onto the pages of a job. The pictures of the frame must be loaded.
class SlipPrinter
{
public:
    // The pictures a slip needs.
    static QStringList pictureNames();

    SlipPrinter(const SlipOptions& options, const PrintPictures& pictures);

    // One sheet; the slips are numbered by the line of their first bet, from 1.
    void printQuickGame(PageSink& sink, const QList<SlipNumbers>& bets) const;
    // Twelve bets a sheet, each sheet numbered at its bottom right. Only the sheets fromPage
    // to toPage are drawn (all when fromPage is 0), with no blank sheet around them.
    void printPoolSlips(PageSink& sink, const QList<SlipBet>& bets, int fromPage = 0,
                        int toPage = 0) const;

    // The empty slip at a position: frame, header, footer and the marks of slipMarks().
    void drawSlip(QPainter& painter, int position, int slipNumber) const;
    void drawBet(QPainter& painter, int position, int area, const SlipNumbers& numbers) const;

private:
    void drawFrame(QPainter& painter, int position, int slipNumber) const;

    SlipOptions m_options;
    const PrintPictures& m_pictures;
};

// Draws a text with its left-top corner at (x, y), as the printed layouts place their texts.
void drawTextAt(QPainter& painter, int x, int y, const QString& text);
