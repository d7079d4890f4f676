#include "printing/print_dialogs.h"

#include "common/message_service.h"
#include "printing/recorded_pages.h"
#include "printing/report_document.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace {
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
    printer.setResolution(RecordingPaintDevice::Resolution);
    printer.setDocName(jobTitle);
    printer.setCreator(QStringLiteral("Apurador"));
    printer.setPageLayout(PdfFile::a4Layout());
    printer.setFromTo(0, 0);
}

bool output(QPrinter& printer, const std::function<void(QPagedPaintDevice& device)>& drawing)
{
    const QString file = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
        drawing(printer);
        return true;
    }
    QString error;
    if (PdfFile::write(file, printer.docName(), printer.pageLayout(), drawing, &error))
        return true;
    MessageService::error(error);
    return false;
}

bool print(QPrinter& printer, QWidget* parent)
{
    if (printRunner())
        return printRunner()(printer, parent);
    // Until a file is chosen, the dialog proposes one in the current folder: the program's
    // data folder, hidden for an installed program. The user's documents folder instead.
    const QString current = QDir::currentPath();
    const bool proposesFile = printer.outputFileName().isEmpty();
    if (proposesFile)
        QDir::setCurrent(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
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
