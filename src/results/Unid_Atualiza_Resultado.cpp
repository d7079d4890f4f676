/*
 * Runs the automatic results update from a dialog and shows its log. The constructor fills the log
 * with AutomaticUpdate::initialLog(), wires "Processar" to BIB_ProcessarClick and "Sair" to
 * reject(). BIB_ProcessarClick packs the folder, the forced lottery, the statistics box and a log
 * callback into AutomaticUpdate::Options, then calls AutomaticUpdate::run on the data module and
 * waits for it to return. For that time m_execucao points at a RunCancel on the stack, so reject()
 * asks the run to stop instead of closing the dialog. Each log line passes through
 * MostraAndamento, which filters it with FtpClient::displayLine and scrolls to the end.
 */
#include "results/Unid_Atualiza_Resultado.h"

#include "data/Unid_Dados.h"
#include "gui/keep_alive.h"
#include "gui/widget_kit.h"
#include "results/ftp_client.h"
#include "results/result_import_update.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TForm_Atualiza_Resultado::TForm_Atualiza_Resultado(QString programFolder, int forcedLottery,
                                                   QWidget* parent)
    : QDialog(parent), m_programFolder(std::move(programFolder)), m_forcedLottery(forcedLottery)
{
    setObjectName(QStringLiteral("TForm_Atualiza_Resultado"));
    setWindowTitle(QString::fromUtf8(".: Atualiza Resultado de Loteria :."));

    MEM_Andamento = new QPlainTextEdit(this);
    MEM_Andamento->setObjectName(QStringLiteral("MEM_Andamento"));
    MEM_Andamento->setReadOnly(true);
    MEM_Andamento->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MEM_Andamento->setAccessibleName(QStringLiteral("Andamento da atualização"));
    for (const QString& line : AutomaticUpdate::initialLog())
        MEM_Andamento->appendPlainText(line);
    CKB_Estatistica = new QCheckBox(QString::fromUtf8("Atualiza Estatística"), this);
    CKB_Estatistica->setObjectName(QStringLiteral("CKB_Estatistica"));
    CKB_Estatistica->setChecked(true);
    BIB_Cancelar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Cancelar"), QStringLiteral("Sair"));
    BIB_Processar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Processar"), QStringLiteral("Processar"));
    BIB_Processar->setDefault(true);
    connect(BIB_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BIB_Processar, &QPushButton::clicked, this,
            &TForm_Atualiza_Resultado::BIB_ProcessarClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CKB_Estatistica);
    buttons->addStretch();
    buttons->addWidget(BIB_Processar);
    buttons->addWidget(BIB_Cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MEM_Andamento);
    layout->addLayout(buttons);
    resize(520, 360);
}

void TForm_Atualiza_Resultado::MostraAndamento(const QString& line)
{
    MEM_Andamento->appendPlainText(FtpClient::displayLine(line));
    MEM_Andamento->verticalScrollBar()->setValue(MEM_Andamento->verticalScrollBar()->maximum());
    // repaint() draws the new line at once instead of queueing an update, so each step shows while
    // the run still holds this call.
    MEM_Andamento->repaint();
}

void TForm_Atualiza_Resultado::BIB_ProcessarClick()
{
    // Processar is not enabled again after the run, so one dialog runs the update at most once.
    BIB_Processar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    AutomaticUpdate::Options options;
    options.programFolder = m_programFolder;
    options.forcedLottery = m_forcedLottery;
    options.statistics = CKB_Estatistica->isChecked();
    options.log = [this](const QString& line) { MostraAndamento(line); };
    {
        // While the run goes on "Sair" stops it, and says so.
        const WindowsBusy busy(this, BIB_Cancelar);
        RunCancel execucao(BIB_Cancelar, QStringLiteral("Cancelar"));
        // m_execucao is set only inside this block, where execucao lives; clearing it before the
        // block ends keeps reject() from calling request() on a destroyed object.
        m_execucao = &execucao;
        // The lambda holds execucao by reference, so it may be called only while run() is inside
        // this block.
        options.keepAlive = [&execucao] { execucao.keepAlive(); };
        AutomaticUpdate::run(*TForm_Dados::instance(), options);
        m_execucao = nullptr;
    }
    // Runs after busy and execucao have left scope, so the cursor comes back once "Sair" is itself
    // again.
    QApplication::restoreOverrideCursor();
}

void TForm_Atualiza_Resultado::reject()
{
    // Esc or closing the window while the update runs stops it.
    if (m_execucao)
        m_execucao->request();
    else
        QDialog::reject();
}
