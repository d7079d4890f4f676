#pragma once
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// The print and page-setup dialogs of the printing windows. Tests put their own answer in
// place of a dialog (choosing a page range or a PDF file as the output, or cancelling).
namespace PrintDialogs {
using Runner = std::function<bool(QPrinter& printer, QWidget* parent)>;

// A 600-dpi A4 job with the title, drawn from the top left of the paper (the printed layouts
// carry their own margins).
void prepare(QPrinter& printer, const QString& jobTitle);
// The print dialog with page numbers 1 to 999 on offer; false when cancelled. Without a
// printer, the name of the PDF file the job becomes is asked for instead (choosePdfFile).
bool print(QPrinter& printer, QWidget* parent);
// Whether the system has a printer.
bool hasPrinter();
// Asks for the PDF file the job is written to, proposed in the user's documents folder under
// the job's title, and makes it the printer's output; false when cancelled.
bool choosePdfFile(QPrinter& printer);
// The page-setup dialog; false when cancelled.
bool pageSetup(QPrinter& printer, QWidget* parent);
// The first and last page asked for; 0 and 0 for every page.
int fromPage(const QPrinter& printer);
int toPage(const QPrinter& printer);

// Draws the job on the printer the dialog chose. Printing to a file goes through a checked
// PDF (PdfFile::write) and the user is told where it went; when that file cannot be written
// the user is told, as for a failed save, and the result is false.
bool output(QPrinter& printer, const std::function<void(QPagedPaintDevice& device)>& drawing);

// Replaces a dialog; an empty runner brings the real dialog back.
void setPrintRunner(Runner runner);
void setPageSetupRunner(Runner runner);
} // namespace PrintDialogs
