/*
 * Builds the dialog that creates a pool from a description, a creation date, a contest range, a
 * lottery and a note, stored through Jogos::inclui. Save starts disabled and only ValidaDados
 * turns it on, which runs each time the lottery combo's index changes. Because the combo opens
 * with no item chosen, a lottery must be picked before anything can be saved. On Save the fields
 * are gathered into a Jogos::NovoJogo and handed to the data module with the shared TForm_Dados
 * instance.
 */
#include "pools/Unid_Jogos_Cad.h"

#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "gui/hints.h"
#include "gui/widget_kit.h"
#include "pools/jogo_atual.h"
#include "pools/jogos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_Jogos_Cad::TForm_Jogos_Cad(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Jogos_Cad"));
    setWindowTitle(QStringLiteral(".: Cadastrar Novo Jogo :."));
    auto* form = new QFormLayout;
    using WidgetKit::labelledEdit;
    LED_Descricao = labelledEdit(this, form, QStringLiteral("LED_Descricao"),
                                 QString::fromUtf8("Descrição do Jogo (Bolão):"), 30);
    Hints::forceUpperCase(LED_Descricao);
    Hints::set(LED_Descricao, QString::fromUtf8("Descrição|Informe a descrição para este jogo."));

    DTP_Data_Jogo = WidgetKit::labelledDate(this, form, QStringLiteral("DTP_Data_Jogo"),
                                            QString::fromUtf8("Data Bolão:"), QDate::currentDate());
    // Days before 1 January 2009 cannot be picked; the picker starts at today.
    DTP_Data_Jogo->setMinimumDate(QDate(2009, 1, 1));
    Hints::set(DTP_Data_Jogo, QString::fromUtf8("Data|Data de criação do jogo."));

    LED_Conc_Inicial = labelledEdit(this, form, QStringLiteral("LED_Conc_Inicial"),
                                    QStringLiteral("C-Inicial:"), 4);
    Hints::set(LED_Conc_Inicial, QString::fromUtf8("Concurso Inicial|Número do concurso inicial."));
    LED_Conc_Final =
        labelledEdit(this, form, QStringLiteral("LED_Conc_Final"), QStringLiteral("C-Final:"), 4);
    Hints::set(LED_Conc_Final, QString::fromUtf8("Concurso Finall|Número do concurso final."));
    WidgetKit::soNumero(LED_Conc_Inicial);
    WidgetKit::soNumero(LED_Conc_Final);

    CBX_Tipo_Jogo = new QComboBox(this);
    CBX_Tipo_Jogo->setObjectName(QStringLiteral("CBX_Tipo_Jogo"));
    CBX_Tipo_Jogo->addItems({QStringLiteral("Dupla Sena"), QStringLiteral("Mega Sena ")});
    // Index -1 leaves the combo blank, which keeps Save disabled until the user picks a lottery.
    CBX_Tipo_Jogo->setCurrentIndex(-1);
    CBX_Tipo_Jogo->setAccessibleName(QStringLiteral("Tipo Jogo"));
    Hints::set(CBX_Tipo_Jogo, QStringLiteral("Tipo de Jogo|Selecione o tipo de jogo."));
    auto* typeLabel = new QLabel(QStringLiteral("Tipo Jogo:"), this);
    typeLabel->setBuddy(CBX_Tipo_Jogo);
    form->addRow(typeLabel, CBX_Tipo_Jogo);
    // Picking a lottery is the only event that re-checks the form, so edits to the other fields
    // never change Save's state.
    connect(CBX_Tipo_Jogo, &QComboBox::currentIndexChanged, this, &TForm_Jogos_Cad::ValidaDados);

    LED_Observ = labelledEdit(this, form, QStringLiteral("LED_Observ"),
                              QString::fromUtf8("Observação:"), 30);
    Hints::forceUpperCase(LED_Observ);
    Hints::set(LED_Observ, QString::fromUtf8("Observação|Observação sobre este jogo."));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(WidgetKit::dialogButtons(this, BIB_Cancelar, QStringLiteral("&Cancelar"),
                                               BIB_Salvar, QStringLiteral("&Salvar")));
    // Stays off until ValidaDados sees an index of 0 or more.
    BIB_Salvar->setEnabled(false);
    connect(BIB_Salvar, &QPushButton::clicked, this, &TForm_Jogos_Cad::BIB_SalvarClick);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm_Jogos_Cad::ValidaDados()
{
    // A blank description is filled with an upper-case prompt the first time a lottery is chosen;
    // if the user leaves it, that prompt is what gets stored.
    if (LED_Descricao->text().isEmpty())
        LED_Descricao->setText(QString::fromUtf8("Informe a Descrição do Jogo").toUpper());
    // Only the lottery choice decides Save; description, dates and contests are not checked here.
    BIB_Salvar->setEnabled(CBX_Tipo_Jogo->currentIndex() >= 0);
}

void TForm_Jogos_Cad::BIB_SalvarClick()
{
    Jogos::NovoJogo jogo;
    jogo.descricao = LED_Descricao->text();
    // Index 0 is "Dupla Sena" and any other index maps to Mega Sena; since Save needs an index of
    // 0 or more, picking "Mega Sena " (index 1) gives Lottery::MegaSena.
    jogo.tipoJogo = CBX_Tipo_Jogo->currentIndex() == 0 ? Lottery::DuplaSena : Lottery::MegaSena;
    jogo.data = DTP_Data_Jogo->date();
    // Both contest numbers are passed as the typed text, empty included.
    jogo.concursoInicial = LED_Conc_Inicial->text();
    jogo.concursoFinal = LED_Conc_Final->text();
    jogo.observ = LED_Observ->text();
    Jogos::inclui(*TForm_Dados::instance(), jogo);
    accept();
}
