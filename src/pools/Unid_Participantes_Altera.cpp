/*
 * Edits a participation's share count and paid flag. The fields open empty, while a RowCheck over
 * the participation's TAB_230 row, watching QTD_COTAS and IND_PAGTO, reads that row when the
 * dialog opens. On Save the count is validated first, and a refusal warns and keeps the dialog
 * open. The write then goes through the same RowCheck, so a row changed by another user since
 * opening is noticed.
 */
#include "pools/Unid_Participantes_Altera.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "gui/widget_kit.h"
#include "pools/participantes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Participantes_Altera::TForm_Participantes_Altera(int participacao, QWidget* parent)
    : QDialog(parent), m_participacao(participacao)
{
    setObjectName(QStringLiteral("TForm_Participantes_Altera"));
    setWindowTitle(QString::fromUtf8(".: Alterar Participação :."));
    auto* form = new QFormLayout;
    LED_Quant_Cotas = WidgetKit::labelledEdit(this, form, QStringLiteral("LED_Quant_Cotas"),
                                              QStringLiteral("Quantidade Cotas:"), 4);
    CKB_Pagamento = new QCheckBox(QStringLiteral("Pagamento: OK"), this);
    CKB_Pagamento->setObjectName(QStringLiteral("CKB_Pagamento"));
    form->addRow(CKB_Pagamento);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(WidgetKit::dialogButtons(this, BIB_Cancelar, QStringLiteral("Cancelar"),
                                               BIB_Salvar, QStringLiteral("Salvar")));
    connect(BIB_Salvar, &QPushButton::clicked, this, &TForm_Participantes_Altera::BIB_SalvarClick);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // QTD_COTAS and IND_PAGTO are the columns watched, each paired with the label RowCheck shows
    // for it.
    m_registro = std::make_unique<RowCheck>(
        *TForm_Dados::instance(), QStringLiteral("TAB_230"), m_participacao,
        QList<QPair<QString, QString>>{
            {QStringLiteral("QTD_COTAS"), QStringLiteral("Cotas:")},
            {QStringLiteral("IND_PAGTO"), QStringLiteral("Pagamento (1 = OK):")}});
    // The row is read here, at opening, so the check made at save compares against its state at
    // this moment.
    m_registro->read();
}

void TForm_Participantes_Altera::BIB_SalvarClick()
{
    QString erro;
    // An empty result means the text was refused, and erro then holds the reason shown to the
    // user.
    const std::optional<int> cotas = Participantes::cotasAlterar(LED_Quant_Cotas->text(), &erro);
    if (!cotas) {
        MessageService::warning(QString::fromUtf8("Alterar Participação"), erro);
        LED_Quant_Cotas->setFocus();
        return;
    }
    // The list re-read afterwards shows what is stored, this change or another user's.
    m_registro->save([&] {
        // The update is handed to save as a callable rather than run directly, so RowCheck runs it
        // itself as part of the save.
        return Participantes::altera(*TForm_Dados::instance(), m_participacao, *cotas,
                                     CKB_Pagamento->isChecked());
    });
    accept();
}
