/*
 * Wraps the print and page-setup dialogs and the output step of a print job. A job is prepared
 * with the recording device's resolution and an A4 layout, then shown to the user through print.
 * When no printer is installed, print asks only for a PDF file name. The output function then
 * draws the job either on the printer or into a PDF file. Runners installed with setPrintRunner
 * and setPageSetupRunner are process-wide and replace the dialogs while set.
 */
#include "printing/print_dialogs.h"

#include "common/message_service.h"
#include "gui/user_files.h"
#include "printing/recorded_pages.h"
#include "printing/report_document.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
// Function-local statics, each empty until a runner is installed. While empty, the real dialog
// runs.
PrintDialogs::Runner& printRunner()
{
    static PrintDialogs::Runner runner;
    return runner;
}
PrintDialogs::Runner& pageSetupRunner()
{
    static PrintDialogs::Runner runner;
    return runner;
}
} // namespace

namespace PrintDialogs {

void prepare(QPrinter& printer, const QString& jobTitle)
{
    // Matches RecordingPaintDevice, so coordinates drawn for it keep their size on the printer.
    printer.setResolution(RecordingPaintDevice::Resolution);
    printer.setDocName(jobTitle);
    printer.setCreator(QStringLiteral("Apurador"));
    printer.setPageLayout(PdfFile::a4Layout());
    // Clears any page range left from an earlier job.
    printer.setFromTo(0, 0);
}

bool output(QPrinter& printer, const std::function<void(QPagedPaintDevice& device)>& drawing)
{
    const QString file = printer.outputFileName();
    // Only a PDF job with a file name goes through PdfFile::write. Any other job is drawn on the
    // printer itself.
    if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
        drawing(printer);
        return true;
    }
    QString error;
    if (!PdfFile::write(file, printer.docName(), printer.pageLayout(), drawing, &error)) {
        MessageService::error(error);
        return false;
    }
    UserFiles::tellWritten(file);
    return true;
}

bool hasPrinter()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

bool choosePdfFile(QPrinter& printer)
{
    const QString proposed =
        QDir(UserFiles::documentsFolder()).filePath(printer.docName() + QStringLiteral(".pdf"));
    QString file = MessageService::instance().saveFileName(
        QStringLiteral("Gravar em PDF"), proposed, QStringLiteral("Documento PDF (*.pdf)"));
    if (file.isEmpty())
        return false;
    // A name without a suffix gets ".pdf". One with another suffix is kept as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

bool print(QPrinter& printer, QWidget* parent)
{
    if (printRunner())
        return printRunner()(printer, parent);
    // Without a printer the job can only become a PDF file: its name is asked for at once.
    if (!hasPrinter())
        return choosePdfFile(printer);
    // Until a file is chosen, the dialog proposes one in the current folder: the program's
    // data folder, hidden for an installed program. The user's documents folder instead.
    const QString current = QDir::currentPath();
    // The folder is switched only when no output file is set yet. The previous one is restored
    // after the dialog closes, accepted or not.
    const bool proposesFile = printer.outputFileName().isEmpty();
    if (proposesFile)
        QDir::setCurrent(UserFiles::documentsFolder());
    bool accepted = false;
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, 999);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (proposesFile)
        QDir::setCurrent(current);
    return accepted;
}

bool pageSetup(QPrinter& printer, QWidget* parent)
{
    if (pageSetupRunner())
        return pageSetupRunner()(printer, parent);
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int fromPage(const QPrinter& printer)
{
    // 0 when the user did not choose a page range.
    return printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0;
}

int toPage(const QPrinter& printer)
{
    return printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0;
}

void setPrintRunner(Runner runner)
{
    printRunner() = std::move(runner);
}

void setPageSetupRunner(Runner runner)
{
    pageSetupRunner() = std::move(runner);
}

} // namespace PrintDialogs
