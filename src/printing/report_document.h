#pragma once
#include "printing/recorded_pages.h"

#include <QList>
#include <QPageLayout>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QImage;
class QPagedPaintDevice;

// A report rendered into pages held in memory: what the preview shows, the printer prints and
// the file formats save. Pages are drawn in dots of a 600-dpi page in one monospaced font, so
// that the text formats can lay the texts out on a grid of characters.
struct ReportDocument
{
    QString title;
    QSize pageSize;
    QList<DrawnPage> pages;
    // The character grid of the text formats: the left edge, the width of a character and the
    // distance between lines, in dots.
    double left = 0;
    double charWidth = 1;
    double lineHeight = 1;

    int pageCount() const { return int(pages.size()); }

    // Each page as lines of text, on the character grid.
    QList<QStringList> textPages() const;
    // A page drawn at a scale (1 = one pixel per dot) on white.
    QImage pageImage(int index, double scale) const;
    // The pages first to last (1-based), within the report.
    QList<int> pageRange(int first, int last) const;
    // Draws the pages (1-based) in order, the whole run `copies` times. The painter is scaled
    // from 600 dpi to the device's resolution.
    void print(QPagedPaintDevice& device, const QList<int>& pageNumbers, int copies) const;
};

// A PDF written whole or not at all (AtomicFile): a full disk leaves the previous file (or
// none) instead of a truncated one.
namespace PdfFile {
using Drawing = std::function<void(QPagedPaintDevice& device)>;
// A 600-dpi A4 page without margins, as the reports and slips are laid out.
QPageLayout a4Layout();
// False when the file could not be written whole, with *error (when given) saying why.
bool write(const QString& path, const QString& title, const QPageLayout& layout,
           const Drawing& drawing, QString* error = nullptr);
} // namespace PdfFile

// The file formats of a report, by the numbers the preview's save menu gives them.
namespace ReportExport {
enum class Format
{
    Pdf = 1,
    Rtf = 2,
    Html = 3,
    Text = 4
};

// The save dialog's filter of a format.
QString filter(Format format);
// Writes the report in a format; false when the file cannot be written, with *error (when
// given) saying why: "Não foi possível gravar o arquivo …".
bool save(const ReportDocument& document, Format format, const QString& path,
          QString* error = nullptr);
} // namespace ReportExport
