/*
 * Adds a player to a pool as a participant with a share count and a paid flag. FormCreate fills
 * the combo with the players Participantes::jogadoresOferecidos offers for the pool; when there
 * are none it warns, shows a placeholder item and disables the panel and Save. Save validates the
 * share count and stays open on refusal; otherwise it maps the combo text back to a player with
 * jogadorDoItem and stores the row through Participantes::inclui.
 */
#include "pools/Unid_Participantes_Cad.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "gui/widget_kit.h"
#include "pools/participantes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Participantes_Cad::TForm_Participantes_Cad(int jogo, QWidget* parent)
    : QDialog(parent), m_jogo(jogo)
{
    setObjectName(QStringLiteral("TForm_Participantes_Cad"));
    setWindowTitle(QStringLiteral(".: Selecionar Participantes :."));
    PAN_Particip_Cad = new QWidget(this);
    PAN_Particip_Cad->setObjectName(QStringLiteral("PAN_Particip_Cad"));
    auto* form = new QFormLayout(PAN_Particip_Cad);
    LAB_Participantes = new QLabel(QStringLiteral("Selecione o participante:"), PAN_Particip_Cad);
    LAB_Participantes->setObjectName(QStringLiteral("LAB_Participantes"));
    CBX_Participantes = new QComboBox(PAN_Particip_Cad);
    CBX_Participantes->setObjectName(QStringLiteral("CBX_Participantes"));
    CBX_Participantes->setAccessibleName(QStringLiteral("Participante"));
    CBX_Participantes->setMinimumWidth(320);
    LAB_Participantes->setBuddy(CBX_Participantes);
    form->addRow(LAB_Participantes);
    form->addRow(CBX_Participantes);
    LED_Quant_Cotas =
        WidgetKit::labelledEdit(PAN_Particip_Cad, form, QStringLiteral("LED_Quant_Cotas"),
                                QStringLiteral("Quantidade Cotas:"), 4);
    CKB_Pagamento = new QCheckBox(QStringLiteral("Pagamento: OK"), PAN_Particip_Cad);
    CKB_Pagamento->setObjectName(QStringLiteral("CKB_Pagamento"));
    form->addRow(CKB_Pagamento);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PAN_Particip_Cad);
    layout->addLayout(WidgetKit::dialogButtons(this, BIB_Cancelar, QStringLiteral("Cancelar"),
                                               BIB_Salvar, QStringLiteral("Salvar")));
    connect(BIB_Salvar, &QPushButton::clicked, this, &TForm_Participantes_Cad::BIB_SalvarClick);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Runs after dialogButtons has created BIB_Salvar, which FormCreate may disable.
    FormCreate();
}

void TForm_Participantes_Cad::FormCreate()
{
    const QStringList items = Participantes::jogadoresOferecidos(*TForm_Dados::instance(), m_jogo);
    CBX_Participantes->addItems(items);
    // The combo, share count and paid flag sit on this panel, so all of them are disabled together
    // when no player is offered.
    PAN_Particip_Cad->setEnabled(!items.isEmpty());
    if (items.isEmpty()) {
        // The warning appears during construction, before the dialog itself is shown.
        MessageService::warning(QStringLiteral("Incluir Participantes"),
                                QString::fromUtf8("Todos jogadores cadastrados já estão "
                                                  "participando!\rSe necessário, cadastre "
                                                  "novo(s) jogador(es)."));
        // The placeholder only fills the combo; with Save disabled it can never reach inclui.
        CBX_Participantes->addItem(Participantes::itemNenhum());
        CBX_Participantes->setEnabled(false);
        // The placeholder stands for no player: there is nothing to save.
        BIB_Salvar->setEnabled(false);
    }
    // Selects the first offered player, or the placeholder when there is none.
    CBX_Participantes->setCurrentIndex(0);
}

void TForm_Participantes_Cad::BIB_SalvarClick()
{
    QString erro;
    // Inclusion has its own check, cotasIncluir, separate from the one used when changing a
    // participation.
    const std::optional<int> cotas = Participantes::cotasIncluir(LED_Quant_Cotas->text(), &erro);
    if (!cotas) {
        MessageService::warning(QStringLiteral("Incluir Participantes"), erro);
        LED_Quant_Cotas->setFocus();
        return;
    }
    // The player is recovered from the text of the chosen item, so that text must keep the form
    // jogadorDoItem expects.
    Participantes::inclui(*TForm_Dados::instance(), m_jogo,
                          Participantes::jogadorDoItem(CBX_Participantes->currentText()), *cotas,
                          CKB_Pagamento->isChecked());
    accept();
}
