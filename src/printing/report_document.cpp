/*
 * Turns a report held as recorded pages into output: lines of text on a character grid, preview
 * images, printed pages and saved files. The text, HTML and RTF formats are built from
 * textPages(). Printing and the PDF format instead redraw the recorded items through print(), and
 * PdfFile::write finishes the PDF writer before it commits the file. Page numbers passed to
 * pageRange() and print() are 1-based; pageImage() takes a 0-based index.
 */
#include "printing/report_document.h"

#include "common/atomic_file.h"

#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

void startPage(QPainter& painter, const QPaintDevice& device)
{
    // The transform is reset before it is scaled, so the factor does not compound from page to
    // page; a 300-dpi printer gets a factor of 300 / 600 = 0.5.
    painter.resetTransform();
    painter.scale(device.logicalDpiX() / double(RecordingPaintDevice::Resolution),
                  device.logicalDpiY() / double(RecordingPaintDevice::Resolution));
}

QString htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// RTF text: control characters escaped, everything beyond ASCII as a Unicode escape.
QString rtfEscaped(const QString& text)
{
    QString result;
    for (QChar c : text) {
        // Backslash and both braces are RTF control characters, so each gets a backslash in front.
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            result += QLatin1Char('\\') + QString(c);
        else if (c.unicode() > 127)
            result += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        else
            result += c;
    }
    return result;
}

} // namespace

QList<QStringList> ReportDocument::textPages() const
{
    QList<QStringList> result;
    for (const DrawnPage& page : pages) {
        // Lines by baseline, texts placed in their character column.
        QMap<int, QString> lines;
        int firstLine = INT_MAX;
        for (const DrawnItem& item : page) {
            if (item.kind != DrawnItem::Kind::Text)
                continue;
            const int line = int(std::lround(item.baseline.y() / lineHeight));
            firstLine = std::min(firstLine, line);
            const int column = std::max(0, int(std::lround((item.rect.x() - left) / charWidth)));
            QString& text = lines[line];
            // A line shorter than the column is padded with spaces. The text then overwrites as
            // many characters as it has from that column on, so a later text on the same line
            // replaces an earlier one where they overlap.
            if (text.size() < column)
                text = text.leftJustified(column, QLatin1Char(' '));
            text.replace(column, item.text.size(), item.text);
        }
        QStringList texts;
        // QMap yields lines in ascending order. An empty line is added for each index skipped
        // since the page's first text line, so gaps are kept while the space above the first line
        // is not. A page without text gives an empty list, so the page count still matches.
        for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
            while (firstLine + texts.size() < it.key())
                texts << QString();
            QString line = it.value();
            while (!line.isEmpty() && line.back() == QLatin1Char(' '))
                line.chop(1);
            texts << line;
        }
        result << texts;
    }
    return result;
}

QImage ReportDocument::pageImage(int index, double scale) const
{
    // Truncated page size times scale, at least one pixel: a 4961 x 7016 page at 0.1 gives 496 x
    // 701.
    QImage image(std::max(1, int(pageSize.width() * scale)),
                 std::max(1, int(pageSize.height() * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    // An index outside the report yields a blank white image instead of failing.
    if (index < 0 || index >= pageCount())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    drawPage(painter, pages[index]);
    return image;
}

QList<int> ReportDocument::pageRange(int first, int last) const
{
    QList<int> numbers;
    // Clamped to the report: on a 3-page report, first 0 and last 99 give 1, 2, 3; first greater
    // than last gives an empty list.
    for (int page = std::max(first, 1); page <= std::min(last, pageCount()); ++page)
        numbers << page;
    return numbers;
}

void ReportDocument::print(QPagedPaintDevice& device, const QList<int>& pageNumbers,
                           int copies) const
{
    QPainter painter(&device);
    bool started = false;
    // newPage() comes before every drawn page except the first, so numbers outside the report
    // never leave blank sheets. The whole run repeats per copy: pages {1, 2} with 2 copies print
    // 1, 2, 1, 2. With no copies or no valid page, nothing is drawn.
    for (int copy = 0; copy < copies; ++copy) {
        for (int page : pageNumbers) {
            if (page < 1 || page > pageCount())
                continue;
            if (started)
                device.newPage();
            started = true;
            startPage(painter, device);
            drawPage(painter, pages[page - 1]);
        }
    }
    painter.end();
}

namespace PdfFile {

QPageLayout a4Layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool write(const QString& path, const QString& title, const QPageLayout& layout,
           const Drawing& drawing, QString* error)
{
    AtomicFile file(path);
    if (!file.open()) {
        if (error)
            *error = file.error();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Apurador"));
        writer.setResolution(RecordingPaintDevice::Resolution);
        writer.setPageLayout(layout);
        drawing(writer);
    }
    // The PDF writer does not look at what its writes return: the file remembers a refused
    // one, and commit() then drops the temporary file.
    if (file.commit())
        return true;
    if (error)
        *error = file.error();
    return false;
}

} // namespace PdfFile

namespace ReportExport {

QString filter(Format format)
{
    switch (format) {
    case Format::Pdf:
        return QStringLiteral("Portable Document File (*.PDF *.pdf)");
    case Format::Rtf:
        return QStringLiteral("Rich Text Format (*.RTF *.rtf)");
    case Format::Html:
        return QString::fromUtf8("Página da Internet (*.HTM *.HTML *.htm *.html)");
    case Format::Text:
        return QStringLiteral("Arquivo de Texto (*.TXT *.txt)");
    }
    return {};
}

bool save(const ReportDocument& document, Format format, const QString& path, QString* error)
{
    const QList<QStringList> pages = document.textPages();
    switch (format) {
    case Format::Pdf:
        return PdfFile::write(
            path, document.title, PdfFile::a4Layout(),
            [&document](QPagedPaintDevice& device) {
                // The PDF format redraws every page once, on an A4 layout without margins, rather
                // than using the text pages.
                document.print(device, document.pageRange(1, document.pageCount()), 1);
            },
            error);
    case Format::Text: {
        QStringList texts;
        for (const QStringList& page : pages)
            texts << page.join(QLatin1Char('\n'));
        // Pages end with a form feed, as a line printer expects.
        return AtomicFile::save(
            path, (texts.join(QStringLiteral("\n\f")) + QLatin1Char('\n')).toUtf8(), error);
    }
    case Format::Html: {
        // The title is HTML-escaped into the head. Each page becomes its own escaped <pre> block,
        // and pages after the first are preceded by <hr>.
        QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n"
                                      "<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                      "<style>pre { font-family: 'Liberation Mono', "
                                      "'Courier New', monospace; }</style>\n</head>\n<body>\n")
                           .arg(htmlEscaped(document.title));
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                html += QStringLiteral("<hr>\n");
            html += QStringLiteral("<pre>") + htmlEscaped(pages[i].join(QLatin1Char('\n'))) +
                    QStringLiteral("</pre>\n");
        }
        html += QStringLiteral("</body>\n</html>\n");
        return AtomicFile::save(path, html.toUtf8(), error);
    }
    case Format::Rtf: {
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0"
                                     "{\\fonttbl{\\f0\\fmodern Courier New;}}"
                                     "\\paperw11906\\paperh16838\\margl850\\margr850\\f0\\fs20\n");
        // Each line ends with \line, and \page goes before every page but the first.
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                rtf += QStringLiteral("\\page\n");
            for (const QString& line : pages[i])
                rtf += rtfEscaped(line) + QStringLiteral("\\line\n");
        }
        rtf += QStringLiteral("}\n");
        // rtfEscaped() turns every character above ASCII into an escape, so converting to Latin-1
        // loses nothing.
        return AtomicFile::save(path, rtf.toLatin1(), error);
    }
    }
    // A value outside the enum writes nothing and reports failure without setting *error.
    return false;
}

} // namespace ReportExport
