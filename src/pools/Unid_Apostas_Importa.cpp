/*
 * Imports a text file of bets into a pool. The user types or picks the file, pool number, lottery
 * and bet value, and Processar passes them to Apostas::importa. Importa reports progress to the
 * pie gauge and returns a result, whose message is shown before the dialog accepts. Choosing a
 * lottery writes it into JogoAtual, which the import reads when it starts. While the import runs,
 * m_execucao points at a RunCancel on the stack, so reject() asks for a stop instead of closing.
 */
#include "pools/Unid_Apostas_Importa.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "data/shared_routines.h"
#include "gui/keep_alive.h"
#include "gui/widget_kit.h"
#include "pools/apostas.h"
#include "pools/jogo_atual.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Empty text is refused before QFileInfo is asked, and a directory is not a file, so both are
// refused.
bool namesExistingFile(const QString& text)
{
    return !text.isEmpty() && QFileInfo(text).isFile();
}

// The default bet value: "2,00" for Mega Sena and "1,00" for any other type, Dupla Sena included.
QString valorPadrao(int tipoJogo)
{
    return tipoJogo == Lottery::MegaSena ? QStringLiteral("2,00") : QStringLiteral("1,00");
}
} // namespace

TForm_Apostas_Importa::TForm_Apostas_Importa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Apostas_Importa"));
    setWindowTitle(QStringLiteral(".: Importa Apostas do Arquivo :."));
    auto* form = new QFormLayout;
    LED_Arquivo = new QLineEdit(this);
    LED_Arquivo->setObjectName(QStringLiteral("LED_Arquivo"));
    LED_Arquivo->setAccessibleName(QStringLiteral("Nome do Arquivo de Apostas"));
    LED_Arquivo->setMinimumWidth(360);
    // Runs only when editing finishes. It can enable Processar but never disables it, which is why
    // BIB_ProcessarClick checks the name again.
    connect(LED_Arquivo, &QLineEdit::editingFinished, this, &TForm_Apostas_Importa::ValidaArquivo);
    SPB_Arquivo = new QToolButton(this);
    SPB_Arquivo->setObjectName(QStringLiteral("SPB_Arquivo"));
    SPB_Arquivo->setText(QStringLiteral("..."));
    SPB_Arquivo->setAccessibleName(QStringLiteral("Procurar arquivo"));
    SPB_Arquivo->setToolTip(QStringLiteral("Procurar arquivo"));
    connect(SPB_Arquivo, &QToolButton::clicked, this, &TForm_Apostas_Importa::SPB_ArquivoClick);
    auto* fileLabel = new QLabel(QStringLiteral("Nome do Arquivo de Apostas:"), this);
    fileLabel->setBuddy(LED_Arquivo);
    auto* fileLine = new QHBoxLayout;
    fileLine->addWidget(LED_Arquivo);
    fileLine->addWidget(SPB_Arquivo);
    form->addRow(fileLabel, fileLine);

    LED_Jogo = WidgetKit::labelledEdit(this, form, QStringLiteral("LED_Jogo"),
                                       QString::fromUtf8("Número Jogo:"), 6);
    WidgetKit::soNumero(LED_Jogo);

    RDG_Tipo_Jogo = WidgetKit::radioGroup(
        this, QStringLiteral("RDG_Tipo_Jogo"), QStringLiteral("Tipo Loteria "),
        {QStringLiteral("Dupla Sena"), QStringLiteral("Mega Sena")}, m_tipoJogo);
    // Toggled, not clicked: a choice by keyboard or by an accessibility action counts too.
    connect(m_tipoJogo, &QButtonGroup::idToggled, this, [this](int item, bool checked) {
        if (checked)
            RDG_Tipo_JogoClick(item);
    });
    form->addRow(RDG_Tipo_Jogo);

    LED_Valor = WidgetKit::labelledEdit(this, form, QStringLiteral("LED_Valor"),
                                        QStringLiteral("Valor Aposta:"), 9);
    WidgetKit::soValores(LED_Valor);

    Gauge1 = new PieGauge(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setFixedSize(100, 100);
    Gauge1->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Gauge1, 0, Qt::AlignHCenter);
    layout->addLayout(WidgetKit::dialogButtons(this, BIB_Cancelar, QStringLiteral("&Cancelar"),
                                               BIB_Processar, QStringLiteral("Processar")));
    BIB_Processar->setObjectName(QStringLiteral("BIB_Processar"));
    // Stays disabled until ValidaArquivo or SPB_ArquivoClick finds an existing file.
    BIB_Processar->setEnabled(false);
    connect(BIB_Processar, &QPushButton::clicked, this, &TForm_Apostas_Importa::BIB_ProcessarClick);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Called last, because it fills LED_Jogo, the lottery group and LED_Valor, which must all
    // exist by then.
    FormCreate();
}

void TForm_Apostas_Importa::FormCreate()
{
    LED_Jogo->setText(ZerosEsquerda(JogoAtual::numero(), 6));
    const int tipoJogo = JogoAtual::tipoJogo();
    // Only the two lotteries of the group can be checked, and any other type leaves both
    // unchecked. Checking a button also runs RDG_Tipo_JogoClick through idToggled, which stores
    // the same type back.
    if (tipoJogo == Lottery::DuplaSena || tipoJogo == Lottery::MegaSena)
        m_tipoJogo->button(tipoJogo == Lottery::DuplaSena ? 0 : 1)->setChecked(true);
    LED_Valor->setText(valorPadrao(tipoJogo));
}

void TForm_Apostas_Importa::escolheTipoJogo(int item)
{
    // click() is used rather than setChecked, so the same handlers run as for the user's click.
    m_tipoJogo->button(item)->click();
}

void TForm_Apostas_Importa::RDG_Tipo_JogoClick(int item)
{
    // Item 0 is Dupla Sena and item 1 is Mega Sena, the order the group was built in.
    const int tipoJogo = item == 0 ? Lottery::DuplaSena : Lottery::MegaSena;
    JogoAtual::setTipoJogo(tipoJogo);
    // Replaces whatever value was typed with the new lottery's default.
    LED_Valor->setText(valorPadrao(tipoJogo));
}

void TForm_Apostas_Importa::ValidaArquivo()
{
    if (namesExistingFile(LED_Arquivo->text().trimmed()))
        BIB_Processar->setEnabled(true);
}

void TForm_Apostas_Importa::SPB_ArquivoClick()
{
    // Opens in the folder of the typed name. A cancelled choice returns empty and keeps the typed
    // text.
    const QString chosen = MessageService::instance().openFileName(
        QStringLiteral("Arquivo de Apostas"), QFileInfo(LED_Arquivo->text()).path(), QString());
    if (!chosen.isEmpty())
        LED_Arquivo->setText(chosen);
    if (namesExistingFile(LED_Arquivo->text()))
        BIB_Processar->setEnabled(true);
}

void TForm_Apostas_Importa::BIB_ProcessarClick()
{
    // Stays off for the whole run so a second import cannot start. Only a cancel turns it back on;
    // a refused name or a failed import leaves it off until a name is validated again.
    BIB_Processar->setEnabled(false);
    const QString arquivo = LED_Arquivo->text().trimmed();
    if (!namesExistingFile(arquivo)) {
        LED_Arquivo->setFocus();
        return;
    }
    Gauge1->setProgress(0);
    Gauge1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<Apostas::Resultado> resultado;
    bool cancelada = false;
    {
        const WindowsBusy busy(this, BIB_Cancelar);
        RunCancel execucao(BIB_Cancelar);
        // m_execucao points at this stack object only inside the block, and it is cleared before
        // the object is destroyed.
        m_execucao = &execucao;
        resultado =
            Apostas::importa(*TForm_Dados::instance(), arquivo, LED_Jogo->text(),
                             JogoAtual::tipoJogo(), LED_Valor->text(), [&](int lidas, int total) {
                                 // The gauge repaints at once: only as often as the
                                 // window's events.
                                 if (!execucao.keepAlive())
                                     return;
                                 Gauge1->setMaxValue(total);
                                 Gauge1->setProgress(lidas);
                             });
        m_execucao = nullptr;
        // A cancel is reported only when importa returned nothing and a stop was asked. A failure
        // without a request shows nothing here and just returns.
        cancelada = !resultado && execucao.requested();
    }
    QApplication::restoreOverrideCursor();
    if (cancelada) {
        Gauge1->setProgress(0);
        BIB_Processar->setEnabled(true);
        MessageService::plain(
            QString::fromUtf8("Importação cancelada. Nenhuma aposta do arquivo foi gravada."));
    }
    if (!resultado)
        return;
    // Filled to the end before the summary, whatever the last callback reported.
    Gauge1->setProgress(Gauge1->maxValue());
    MessageService::instance().show(QStringLiteral("Resultado do Processamento - Importa Apostas"),
                                    MessageService::Icon::Information, resultado->mensagem(),
                                    {MessageService::Answer::Ok});
    accept();
}

void TForm_Apostas_Importa::reject()
{
    // While an import runs the dialog stays open. BIB_ProcessarClick reports the cancel once
    // importa returns.
    if (m_execucao)
        m_execucao->request();
    else
        QDialog::reject();
}
