/*
 * Builds the dialog that edits one pool's description, date, contest range and note, and writes
 * them on Save through Jogos::altera for the pool number given to the constructor. The lottery
 * type is not among the fields, so it stays as stored. Cancel closes without any write, and Save
 * always ends in accept once the call returns.
 */
#include "pools/Unid_Jogos_Altera.h"

#include "data/Unid_Dados.h"
#include "gui/hints.h"
#include "gui/widget_kit.h"
#include "pools/jogos.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Jogos_Altera::TForm_Jogos_Altera(int numero, QWidget* parent)
    : QDialog(parent), m_numero(numero)
{
    setObjectName(QStringLiteral("TForm_Jogos_Altera"));
    setWindowTitle(QStringLiteral(".: Cadastro de Jogos - Altera :."));
    auto* form = new QFormLayout;
    using WidgetKit::labelledEdit;
    LED_ADescricao = labelledEdit(this, form, QStringLiteral("LED_ADescricao"),
                                  QString::fromUtf8("Descrição do Jogo:"), 30);
    Hints::forceUpperCase(LED_ADescricao);
    DTP_AData_Jogo = WidgetKit::labelledDate(this, form, QStringLiteral("DTP_AData_Jogo"),
                                             QStringLiteral("Data Jogo:"), QDate::currentDate());
    // Days before 1 January 2009 cannot be picked; the picker starts at today.
    DTP_AData_Jogo->setMinimumDate(QDate(2009, 1, 1));
    LED_AConc_Inicial = labelledEdit(this, form, QStringLiteral("LED_AConc_Inicial"),
                                     QStringLiteral("Conc. Inicial:"), 4);
    LED_AConc_Final = labelledEdit(this, form, QStringLiteral("LED_AConc_Final"),
                                   QStringLiteral("Conc. Final:"), 4);
    WidgetKit::soNumero(LED_AConc_Inicial);
    WidgetKit::soNumero(LED_AConc_Final);
    LED_AObserv = labelledEdit(this, form, QStringLiteral("LED_AObserv"),
                               QString::fromUtf8("Observação:"), 30);
    Hints::forceUpperCase(LED_AObserv);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(WidgetKit::dialogButtons(this, BIB_Cancelar, QStringLiteral("&Cancelar"),
                                               BIB_Salvar, QStringLiteral("&Salvar")));
    connect(BIB_Salvar, &QPushButton::clicked, this, &TForm_Jogos_Altera::BIB_SalvarClick);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm_Jogos_Altera::BIB_SalvarClick()
{
    // The contest numbers go out as the text typed; turning them into numbers is left to
    // Jogos::altera.
    Jogos::altera(*TForm_Dados::instance(), m_numero, LED_ADescricao->text(),
                  DTP_AData_Jogo->date(), LED_AConc_Inicial->text(), LED_AConc_Final->text(),
                  LED_AObserv->text());
    accept();
}
