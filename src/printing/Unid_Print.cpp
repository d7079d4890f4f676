/*
 * Collects how a previewed report is printed: the printer, the number of copies, and all pages, a
 * typed selection or a from–to range. The dialog owns a high-resolution QPrinter, which
 * PrintDialogs::prepare sets up with the report title. It keeps only a reference to the document,
 * so the caller's document must outlive it, as the preview's modal call ensures. Printing turns
 * the choice into a list of page numbers through selectedPages or pageRange, asks for a PDF file
 * name when there is no printer, and passes the list with the copy count to the document's print
 * inside PrintDialogs::output, accepting the dialog on success.
 */
#include "printing/Unid_Print.h"

#include "common/message_service.h"
#include "gui/hints.h"
#include "printing/print_dialogs.h"
#include "printing/report_document.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Auto-default is off on every button, so Enter always presses the one made default (BBImprimir),
// not whichever has focus.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(QLatin1String(name));
    result->setAutoDefault(false);
    Hints::set(result, hint);
    return result;
}

// Every spin box starts at 1 with 1 as its minimum, so a count or page below 1 cannot be entered.
QSpinBox* spin(QWidget* parent, const char* name, int maximum, const QString& accessibleName)
{
    auto* result = new QSpinBox(parent);
    result->setObjectName(QLatin1String(name));
    result->setRange(1, maximum);
    result->setValue(1);
    result->setAccessibleName(accessibleName);
    return result;
}

} // namespace

// m_printer is built in the initialiser list because prepare() below dereferences it.
TForm_Print::TForm_Print(const ReportDocument& document, QWidget* parent)
    : QDialog(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_document(document)
{
    setObjectName(QStringLiteral("TForm_Print"));
    setWindowTitle(QStringLiteral("Form_Print"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    PrintDialogs::prepare(*m_printer, document.title);

    GBImpressora = new QGroupBox(QStringLiteral(" Impressora Selecionada: "), this);
    GBImpressora->setObjectName(QStringLiteral("GBImpressora"));
    Hints::set(GBImpressora, QStringLiteral("Impressora Selecionada"));
    LabImpressora = new QLabel(GBImpressora);
    LabImpressora->setObjectName(QStringLiteral("LabImpressora"));
    // A printer or file name as the system gives it, never read as markup.
    LabImpressora->setTextFormat(Qt::PlainText);
    QFont bold = LabImpressora->font();
    bold.setBold(true);
    LabImpressora->setFont(bold);
    LabImpressora->setStyleSheet(QStringLiteral("color: navy"));
    (new QVBoxLayout(GBImpressora))->addWidget(LabImpressora);
    // With no printer installed the label shows a notice instead of the printer name.
    LabImpressora->setText(QPrinterInfo::availablePrinters().isEmpty()
                               ? QString::fromUtf8("Não há impressora instalada!")
                               : m_printer->printerName());

    BBOpcoes = button(this, "BBOpcoes", QString::fromUtf8("Opções"),
                      QString::fromUtf8("Opções|Configuração da Impressora"));
    BBImprimir = button(this, "BBImprimir", QStringLiteral("Imprimir"),
                        QString::fromUtf8("Imprimir|Enviar Relatório para a Impressora"));
    BBImprimir->setDefault(true);
    BBCancelar = button(this, "BBCancelar", QStringLiteral("Cancelar"), QStringLiteral("Sair"));
    connect(BBOpcoes, &QPushButton::clicked, this, &TForm_Print::BBOpcoesClick);
    connect(BBImprimir, &QPushButton::clicked, this, &TForm_Print::BBImprimirClick);
    connect(BBCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* copiesLabel = new QLabel(QString::fromUtf8("Cópias:"), this);
    SECopias = spin(this, "SECopias", 999, QString::fromUtf8("Cópias"));
    Hints::set(SECopias, QString::fromUtf8("Número Cópias|Número de Cópias do Relatório"));
    copiesLabel->setBuddy(SECopias);

    GBPaginas = new QGroupBox(QString::fromUtf8(" Intervalo de Páginas: "), this);
    GBPaginas->setObjectName(QStringLiteral("GBPaginas"));
    Hints::set(GBPaginas, QString::fromUtf8("Seleção de Páginas a Imprimir"));
    RBTodas = new QRadioButton(QStringLiteral("Todas"), GBPaginas);
    RBTodas->setObjectName(QStringLiteral("RBTodas"));
    // "Todas" starts checked, and the RGPaginas() call at the end of the constructor disables the
    // selection and range fields to match.
    RBTodas->setChecked(true);
    RBSelecao = new QRadioButton(QString::fromUtf8("Seleção"), GBPaginas);
    RBSelecao->setObjectName(QStringLiteral("RBSelecao"));
    EDSelecao = new QLineEdit(QStringLiteral("1-1"), GBPaginas);
    EDSelecao->setObjectName(QStringLiteral("EDSelecao"));
    EDSelecao->setAccessibleName(QString::fromUtf8("Seleção de páginas"));
    RBPaginas = new QRadioButton(QString::fromUtf8("Páginas de"), GBPaginas);
    RBPaginas->setObjectName(QStringLiteral("RBPaginas"));
    SEDe = spin(GBPaginas, "SEDe", 9999, QString::fromUtf8("Primeira página"));
    SEAte = spin(GBPaginas, "SEAte", 9999, QString::fromUtf8("Última página"));
    auto* ate = new QLabel(QString::fromUtf8("até"), GBPaginas);
    ate->setBuddy(SEAte);
    // A switch toggles two buttons, so RGPaginas runs twice; it reads all three states each time,
    // so the order of the calls does not matter.
    for (QRadioButton* choice : {RBTodas, RBSelecao, RBPaginas})
        connect(choice, &QRadioButton::toggled, this, &TForm_Print::RGPaginas);

    auto* pages = new QVBoxLayout(GBPaginas);
    pages->addWidget(RBTodas);
    auto* selection = new QHBoxLayout;
    selection->addWidget(RBSelecao);
    selection->addWidget(EDSelecao);
    pages->addLayout(selection);
    auto* range = new QHBoxLayout;
    range->addWidget(RBPaginas);
    range->addWidget(SEDe);
    range->addWidget(ate);
    range->addWidget(SEAte);
    pages->addLayout(range);

    auto* copies = new QHBoxLayout;
    copies->addWidget(copiesLabel);
    copies->addWidget(SECopias);
    copies->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BBOpcoes);
    buttons->addStretch();
    buttons->addWidget(BBImprimir);
    buttons->addWidget(BBCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GBImpressora);
    layout->addLayout(copies);
    layout->addWidget(GBPaginas);
    layout->addLayout(buttons);
    RGPaginas();
}

TForm_Print::~TForm_Print() = default;

// Each text field is enabled only while its own radio button is checked.
void TForm_Print::RGPaginas()
{
    EDSelecao->setEnabled(RBSelecao->isChecked());
    SEDe->setEnabled(RBPaginas->isChecked());
    SEAte->setEnabled(RBPaginas->isChecked());
}

void TForm_Print::BBOpcoesClick()
{
    // The label changes only when the options dialog is accepted; it then shows the output file
    // name when printing to a file, or the printer name otherwise.
    if (PrintDialogs::print(*m_printer, this))
        LabImpressora->setText(m_printer->outputFileName().isEmpty() ? m_printer->printerName()
                                                                     : m_printer->outputFileName());
}

void TForm_Print::BBImprimirClick()
{
    // Starts from every page, used as is when "Todas" is checked.
    QList<int> pages = m_document.pageRange(1, m_document.pageCount());
    if (RBSelecao->isChecked()) {
        // A refused text shows its message, puts the focus back in the field and prints nothing.
        const PageChoice chosen = selectedPages(EDSelecao->text(), m_document.pageCount());
        if (!chosen.refusal.isEmpty()) {
            MessageService::plain(chosen.refusal);
            EDSelecao->setFocus();
            return;
        }
        pages = chosen.pages;
    } else if (RBPaginas->isChecked()) {
        // The empty check below catches a range that yields no pages.
        pages = m_document.pageRange(SEDe->value(), SEAte->value());
    }
    // For example, the selection "50-60" on a 10-page report yields no pages, because
    // selectedPages drops pages beyond the count.
    if (pages.isEmpty()) {
        MessageService::plain(
            QString::fromUtf8("Nenhuma página escolhida está no relatório (páginas 1 a %1)!")
                .arg(m_document.pageCount()));
        return;
    }
    // Without a printer the report becomes a PDF file, whose name is asked for now.
    if (m_printer->outputFormat() == QPrinter::PdfFormat && m_printer->outputFileName().isEmpty() &&
        !PrintDialogs::choosePdfFile(*m_printer))
        return;
    // accept() runs only when output reports success, so after a failure the dialog stays open.
    if (PrintDialogs::output(*m_printer, [&](QPagedPaintDevice& device) {
            m_document.print(device, pages, SECopias->value());
        }))
        accept();
}

// Parts are read in the order typed and duplicates are kept. With pageCount 4, "1-3,5" gives
// [1,2,3], since 5 exceeds the count. "0-2" gives [1,2]. "1,,2", "-1" and "1-2-3" are refused as
// invalid. "3-1" is refused with the suggestion "1-3".
TForm_Print::PageChoice TForm_Print::selectedPages(const QString& selection, int pageCount)
{
    // The '\r' in the messages breaks the text into two lines.
    const PageChoice invalid{
        {},
        QString::fromUtf8("Seleção de páginas inválida!\rInforme páginas e intervalos separados "
                          "por vírgula, por exemplo: 1,3-5")};
    PageChoice choice;
    for (const QString& part : selection.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        bool firstOk = false;
        bool lastOk = true;
        const int first = ends.value(0).trimmed().toInt(&firstOk);
        const int last = ends.size() > 1 ? ends[1].trimmed().toInt(&lastOk) : first;
        if (!firstOk || !lastOk || ends.size() > 2)
            return invalid;
        if (last < first)
            return {{},
                    QString::fromUtf8("Intervalo de páginas invertido: %1!\rInforme a primeira "
                                      "página antes da última, por exemplo: %2-%3")
                        .arg(part.trimmed())
                        .arg(last)
                        .arg(first)};
        for (int page = std::max(first, 1); page <= std::min(last, pageCount); ++page)
            choice.pages << page;
    }
    return choice;
}
