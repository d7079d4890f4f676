/*
 * Builds the import dialog: two file fields, each with a chooser and an action button that is
 * enabled only while its field names an existing file. Unpacking extracts the ZIP into its own
 * folder and, when an entry with an htm-like suffix was written, puts that page's path in the
 * import field, so the usual path is choose the ZIP, unpack, then import. Importing runs
 * ResultImport::importOperatorPage on TForm_Dados' instance inside a busy scope and feeds the
 * progress bar through a callback. While it runs, m_execucao points at the RunCancel, so reject()
 * asks for a stop instead of closing. The outcome is then reported in messages.
 */
#include "results/Unid_Resultado_Importa.h"

#include "common/message_service.h"
#include "common/run_cancelled.h"
#include "data/Unid_Dados.h"
#include "data/shared_routines.h"
#include "gui/accessibility.h"
#include "gui/keep_alive.h"
#include "gui/user_files.h"
#include "gui/widget_kit.h"
#include "results/result_import.h"
#include "results/zip_extract.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The file dialogs of the result files share their last folder.
const QString FileKind = QStringLiteral("resultados");

// Only the object name is set here; the constructor later takes the edit's accessible name from
// its label.
QLineEdit* fileEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// The button's own text is only "...", so the accessible name also serves as its tooltip.
QToolButton* chooseButton(const QString& name, const QString& accessibleName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    return button;
}

// Trims before both checks, so a field of blanks counts as empty; isFile also rejects a folder
// path.
bool fileExists(const QString& name)
{
    return !name.trimmed().isEmpty() && QFileInfo(name.trimmed()).isFile();
}

} // namespace

TForm_Resultado_Importa::TForm_Resultado_Importa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Resultado_Importa"));
    setWindowTitle(QStringLiteral(".: Importa Resultados da CEF :."));

    LED_Arq_Zip = fileEdit(QStringLiteral("LED_Arq_Zip"), this);
    SPB_Arq_Zip = chooseButton(QStringLiteral("SPB_Arq_Zip"),
                               QStringLiteral("Escolher o arquivo a descompactar"), this);
    LED_Arq_Res = fileEdit(QStringLiteral("LED_Arq_Res"), this);
    SPB_Arq_Res = chooseButton(QStringLiteral("SPB_Arq_Res"),
                               QStringLiteral("Escolher o arquivo a importar"), this);
    // Each label is the buddy of its edit, and the edit takes its accessible name from the label's
    // text.
    auto* zipLabel = new QLabel(QStringLiteral("DESCOMPACTAR - Nome do Arquivo:"), this);
    zipLabel->setBuddy(LED_Arq_Zip);
    LED_Arq_Zip->setAccessibleName(zipLabel->text());
    auto* resLabel = new QLabel(QStringLiteral("IMPORTAR - Nome do Arquivo:"), this);
    resLabel->setBuddy(LED_Arq_Res);
    LED_Arq_Res->setAccessibleName(resLabel->text());

    // Both buttons are created disabled just below; ValidaArquivo enables each once its field
    // names an existing file, and the click handlers check the file again.
    WidgetKit::addButtons(this,
                          {{&BIB_Descompactar,
                            "BIB_Descompactar",
                            QStringLiteral("Descompactar"),
                            {},
                            [this] { BIB_DescompactarClick(); }},
                           {&BIB_Importar, "BIB_Importar", QStringLiteral("&Importar"), {}, [this] {
                                BIB_ImportarClick();
                            }}});
    BIB_Descompactar->setEnabled(false);
    BIB_Importar->setEnabled(false);
    // Hidden until an import starts, and hidden again when it ends.
    PGB_Importa = new QProgressBar(this);
    PGB_Importa->setObjectName(QStringLiteral("PGB_Importa"));
    PGB_Importa->setAccessibleName(QStringLiteral("Andamento da importação"));
    PGB_Importa->hide();
    CKB_Estatistica = new QCheckBox(QString::fromUtf8("&Atualiza Estatísticas."), this);
    CKB_Estatistica->setObjectName(QStringLiteral("CKB_Estatistica"));
    // Ticked by default, so the statistics update runs unless the user unticks it.
    CKB_Estatistica->setChecked(true);
    // Created after the progress bar and the check box: the keyboard reaches it last.
    WidgetKit::addButtons(
        this, {{&BIB_Sair, "BIB_Sair", QStringLiteral("Sair"), {}, [this] { reject(); }}});

    // textChanged fires for typing and for setText alike, so a file picked in a dialog, or a page
    // written by the unpack step, also enables its button.
    connect(SPB_Arq_Zip, &QToolButton::clicked, this, &TForm_Resultado_Importa::Abre_Arq_Zip);
    connect(SPB_Arq_Res, &QToolButton::clicked, this, &TForm_Resultado_Importa::Abre_Arq_Res);
    connect(LED_Arq_Zip, &QLineEdit::textChanged, this, [this] { ValidaArquivo(LED_Arq_Zip); });
    connect(LED_Arq_Res, &QLineEdit::textChanged, this, [this] { ValidaArquivo(LED_Arq_Res); });

    auto* grid = new QGridLayout;
    grid->addWidget(zipLabel, 0, 0, 1, 3);
    grid->addWidget(LED_Arq_Zip, 1, 0);
    grid->addWidget(SPB_Arq_Zip, 1, 1);
    grid->addWidget(BIB_Descompactar, 1, 2);
    grid->addWidget(resLabel, 2, 0, 1, 3);
    grid->addWidget(LED_Arq_Res, 3, 0);
    grid->addWidget(SPB_Arq_Res, 3, 1);
    grid->addWidget(BIB_Importar, 3, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CKB_Estatistica);
    bottom->addStretch();
    bottom->addWidget(BIB_Sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(PGB_Importa);
    layout->addLayout(bottom);
    // Tab goes row by row, left to right, as the grid is laid out.
    Accessibility::tabOrder(
        {LED_Arq_Zip, SPB_Arq_Zip, BIB_Descompactar, LED_Arq_Res, SPB_Arq_Res, BIB_Importar});
    // The width is set to 520; the height is just what the layout needs.
    resize(520, sizeHint().height());
}

// The chosen name goes to UserFiles::remember before the empty check, so that call also gets a
// cancelled dialog's result; the field changes only when a file was chosen.
void TForm_Resultado_Importa::Abre_Arq_Zip()
{
    const QString chosen = MessageService::instance().openFileName(
        windowTitle(), UserFiles::lastFolder(FileKind),
        QStringLiteral("Arquivo ZIP (*.ZIP *.zip);;Todos Arquivos (*)"));
    UserFiles::remember(FileKind, chosen);
    if (!chosen.isEmpty())
        LED_Arq_Zip->setText(chosen);
}

// Works like Abre_Arq_Zip, with the HTML filter; both pass FileKind, so each dialog starts in the
// folder last remembered by either one.
void TForm_Resultado_Importa::Abre_Arq_Res()
{
    const QString chosen = MessageService::instance().openFileName(
        windowTitle(), UserFiles::lastFolder(FileKind),
        QStringLiteral("Arquivo HTM (*.HTM *.htm);;Todos Arquivos (*)"));
    UserFiles::remember(FileKind, chosen);
    if (!chosen.isEmpty())
        LED_Arq_Res->setText(chosen);
}

// One slot serves both edits: the edit is compared with LED_Arq_Zip to pick its button, and any
// other edit maps to BIB_Importar.
void TForm_Resultado_Importa::ValidaArquivo(QLineEdit* edit)
{
    QPushButton* button = edit == LED_Arq_Zip ? BIB_Descompactar : BIB_Importar;
    button->setEnabled(fileExists(edit->text()));
}

// The archive is extracted into its own folder under a wait cursor, and the cursor is restored
// before any message is shown.
void TForm_Resultado_Importa::BIB_DescompactarClick()
{
    const QString archive = LED_Arq_Zip->text().trimmed();
    if (!fileExists(archive)) {
        MessageService::plain(QStringLiteral("Informe o Arquivo a ser Descopactado!"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ZipExtract::Result result =
        ZipExtract::extractAll(archive, QFileInfo(archive).absolutePath());
    QApplication::restoreOverrideCursor();
    if (result.ok) {
        // The page the archive held goes into the import field, ready to be imported.
        const QDir folder = QFileInfo(archive).absoluteDir();
        QString page;
        // When several written entries have an htm-like suffix (htm, html, HTM), the last one
        // listed wins; its path is joined to the archive's folder and shown with native
        // separators.
        for (const QString& written : result.written)
            if (QFileInfo(written).suffix().startsWith(QLatin1String("htm"), Qt::CaseInsensitive))
                page = QDir::toNativeSeparators(folder.filePath(written));
        QString text = QStringLiteral("Arquivo Descompactado com Sucesso!");
        if (!page.isEmpty()) {
            LED_Arq_Res->setText(page);
            text += QString::fromUtf8("\rPágina de resultados gravada em %1").arg(page);
        }
        MessageService::plain(text);
        return;
    }
    // On failure the extractor's own message is shown first, then the generic one.
    MessageService::plain(result.message);
    MessageService::plain(QString::fromUtf8("Erro na Descompactação do Arquivo!"));
}

// The bar is touched only when keepAlive returns true. The maximum is set on every call, because
// the total comes from the importer with each report.
void TForm_Resultado_Importa::showProgress(int position, int total,
                                           const std::function<bool()>& keepAlive)
{
    // A page has tens of thousands of lines: the bar moves (and repaints) only as often as the
    // window's own events run.
    if (!keepAlive())
        return;
    PGB_Importa->setMaximum(total);
    PGB_Importa->setValue(position);
}

void TForm_Resultado_Importa::BIB_ImportarClick()
{
    const QString page = LED_Arq_Res->text().trimmed();
    if (!fileExists(page)) {
        MessageService::plain(QStringLiteral("Informe o Arquivo a ser Importado!"));
        return;
    }
    // Reset to 0 before it is shown, so the position left by an earlier run does not appear.
    PGB_Importa->setValue(0);
    PGB_Importa->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ResultImport::PageImport result;
    bool cancelled = false;
    {
        // Both objects live only in this block, so they are destroyed before the cursor is
        // restored and before any message is shown.
        const WindowsBusy busy(this, BIB_Sair);
        RunCancel execucao(BIB_Sair, QStringLiteral("Cancelar"));
        // Published for reject(), which calls request() on it. It is cleared below while execucao
        // still exists.
        m_execucao = &execucao;
        try {
            result = ResultImport::importOperatorPage(
                *TForm_Dados::instance(), page, CKB_Estatistica->isChecked(),
                [this, &execucao](int position, int total) {
                    showProgress(position, total, [&execucao] { return execucao.keepAlive(); });
                });
        } catch (const RunCancelled&) {
            // Cancellation arrives as RunCancelled; result then stays default-constructed, and the
            // early return below keeps it from being read.
            cancelled = true;
        }
        m_execucao = nullptr;
    }
    QApplication::restoreOverrideCursor();
    PGB_Importa->hide();
    if (cancelled) {
        MessageService::plain(
            QString::fromUtf8("Importação cancelada. Nenhum resultado do arquivo foi gravado."));
        return;
    }
    // Failed, with or without a failure text, and Declined return here. InvalidTitle and Imported
    // leave the switch by break, so both go on to the total message below.
    switch (result.outcome) {
    case ResultImport::PageImport::Outcome::InvalidTitle:
        MessageService::plain(
            QString::fromUtf8("Arquivo de Resultado Inválido!") +
            (result.failure.isEmpty() ? QString() : QLatin1Char('\r') + result.failure));
        break;
    case ResultImport::PageImport::Outcome::Failed:
        if (!result.failure.isEmpty())
            MessageService::error(result.failure +
                                  QString::fromUtf8("\rNenhum resultado deste arquivo foi "
                                                    "gravado: corrija o arquivo e importe-o "
                                                    "novamente."));
        return;
    case ResultImport::PageImport::Outcome::Declined:
        return;
    case ResultImport::PageImport::Outcome::Imported:
        break;
    }
    // result.stored is formatted by ZerosEsquerda with width 6, and the importer's note follows on
    // a new line when it has one.
    MessageService::plain(QStringLiteral("Total de Registros Importados: ") +
                          ZerosEsquerda(result.stored, 6) +
                          (result.note.isEmpty() ? QString() : QLatin1Char('\r') + result.note));
}

// While m_execucao is set, the dialog stays open: only request() is called, and the import returns
// through the RunCancelled catch in BIB_ImportarClick.
void TForm_Resultado_Importa::reject()
{
    // Esc or closing the window while the import runs stops it.
    if (m_execucao)
        m_execucao->request();
    else
        QDialog::reject();
}

void openResultadoImporta(QWidget* parent)
{
    TForm_Resultado_Importa window(parent);
    window.exec();
}
