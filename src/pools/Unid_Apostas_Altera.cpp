/*
 * Changes the value of one bet of TAB_240. The constructor builds one value field with Cancelar
 * and Ok buttons, then reads the bet's row through RowCheck before anything is typed.
 * BIB_SalvarClick parses the text and asks for confirmation. It then saves through
 * Apostas::alteraValor inside RowCheck::save, so the save is checked against the row as the dialog
 * first read it.
 */
#include "pools/Unid_Apostas_Altera.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "data/typed_money.h"
#include "gui/widget_kit.h"
#include "pools/apostas.h"
#include "pools/conversoes.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Apostas_Altera::TForm_Apostas_Altera(int aposta, QWidget* parent)
    : QDialog(parent), m_aposta(aposta)
{
    setObjectName(QStringLiteral("TForm_Apostas_Altera"));
    setWindowTitle(QStringLiteral(".: Altera Aposta do Jogo :."));
    PAN_Valor = new QWidget(this);
    PAN_Valor->setObjectName(QStringLiteral("PAN_Valor"));
    auto* form = new QFormLayout(PAN_Valor);
    // As wide as the import's value field, so that a value with cents fits.
    LED_Valor = WidgetKit::labelledEdit(PAN_Valor, form, QStringLiteral("LED_Valor"),
                                        QStringLiteral("Novo Valor Aposta R$:"), 9);
    WidgetKit::soValores(LED_Valor);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PAN_Valor);
    layout->addLayout(WidgetKit::dialogButtons(this, BIB_Cancelar, QStringLiteral("Cancelar"),
                                               BIB_Salvar, QStringLiteral("Ok")));
    connect(BIB_Salvar, &QPushButton::clicked, this, &TForm_Apostas_Altera::BIB_SalvarClick);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_registro = std::make_unique<RowCheck>(
        *TForm_Dados::instance(), QStringLiteral("TAB_240"), m_aposta,
        QList<QPair<QString, QString>>{
            {QStringLiteral("VAL_APOSTA"), QStringLiteral("Valor Aposta R$:")}});
    // Read here, once, so the later save compares with the row as it was when the dialog opened.
    m_registro->read();
}

void TForm_Apostas_Altera::BIB_SalvarClick()
{
    const std::optional<Money> valor = TypedMoney::parse(LED_Valor->text());
    // Every branch ends in accept(). A refused text shows its message first, and a bet of 0 or an
    // unconfirmed value closes without saving.
    if (!valor)
        MessageService::error(
            TypedMoney::refusal(QStringLiteral("Novo Valor Aposta"), LED_Valor->text()));
    else if (m_aposta != 0 && TypedMoney::confirmBetValue(*valor))
        m_registro->save(
            [&] { return Apostas::alteraValor(*TForm_Dados::instance(), m_aposta, *valor); });
    accept();
}
