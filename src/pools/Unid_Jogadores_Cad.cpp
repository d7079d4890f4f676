/*
 * Builds the entry form for one player, fills it from a row of SDS_Pessoas when the caller asks,
 * and stores it through Jogadores::grava. The key passed in decides the mode: 0 inserts a new
 * player, and any other key updates that player. Only for an existing player does a RowCheck read
 * the stored name, CPF, phone, e-mail and note while the dialog is built. The caller builds the
 * dialog, calls mostraJogador for an existing player, then runs it. A save closes the dialog with
 * accept.
 */
#include "pools/Unid_Jogadores_Cad.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"
#include "gui/hints.h"
#include "gui/widget_kit.h"
#include "gui/window_size.h"
#include "pools/jogadores.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_Jogadores_Cad::TForm_Jogadores_Cad(int chave, QWidget* parent)
    : QDialog(parent), m_chave(chave)
{
    setObjectName(QStringLiteral("TForm_Jogadores_Cad"));
    setWindowTitle(QStringLiteral(".: Cadastro de Jogadores - INCLUIR e ALTERAR :."));
    auto* form = new QFormLayout;
    using WidgetKit::labelledEdit;
    LED_CPF =
        labelledEdit(this, form, QStringLiteral("LED_CPF"), QString::fromUtf8("Número CPF:"), 11);
    WidgetKit::soNumero(LED_CPF);
    LED_Nome = labelledEdit(this, form, QStringLiteral("LED_Nome"),
                            QStringLiteral("Nome do Jogador:"), 60);
    Hints::forceUpperCase(LED_Nome);

    // mostraJogador and BIB_SalvarClick rely on Masculino being button 0 and Feminino button 1 of
    // m_sexo.
    RDG_Sexo =
        WidgetKit::radioGroup(this, QStringLiteral("RDG_Sexo"), QStringLiteral(" Sexo "),
                              {QStringLiteral("Masculino"), QStringLiteral("Feminino")}, m_sexo);
    // A new player starts as Masculino, so one button is always checked when the form is saved.
    m_sexo->button(0)->setChecked(true);
    form->addRow(RDG_Sexo);

    DTP_Nascimento = WidgetKit::labelledOptionalDate(this, form, QStringLiteral("DTP_Nascimento"),
                                                     QStringLiteral("Data Nascimento:"));

    LED_Telefone = labelledEdit(this, form, QStringLiteral("LED_Telefone"),
                                QStringLiteral("Telefone de Contato:"), 20);
    LED_Banco = labelledEdit(this, form, QStringLiteral("LED_Banco"), QStringLiteral("Banco:"), 3);
    LED_Agencia =
        labelledEdit(this, form, QStringLiteral("LED_Agencia"), QString::fromUtf8("Agência:"), 4);
    LED_Conta = labelledEdit(this, form, QStringLiteral("LED_Conta"), QStringLiteral("Conta:"), 9);
    for (QLineEdit* digits : {LED_Telefone, LED_Banco, LED_Agencia, LED_Conta})
        WidgetKit::soNumero(digits);
    LED_Email = labelledEdit(this, form, QStringLiteral("LED_Email"),
                             QString::fromUtf8("Endereço Eletrônico:"));
    LED_Observ = labelledEdit(this, form, QStringLiteral("LED_Observ"),
                              QString::fromUtf8("Observação:"), 30);
    Hints::forceUpperCase(LED_Observ);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(WidgetKit::dialogButtons(this, BIB_Cancelar, QStringLiteral("Cancelar"),
                                               BIB_Salvar, QStringLiteral("Salvar")));
    connect(BIB_Salvar, &QPushButton::clicked, this, &TForm_Jogadores_Cad::BIB_SalvarClick);
    // With a fixed-size layout the dialog keeps exactly the size its fields need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    WindowSize::fit(this);
    // Only an existing player gets a RowCheck; each stored column is paired with the label of its
    // field on the form.
    if (m_chave != 0) {
        m_registro = std::make_unique<RowCheck>(
            *TForm_Dados::instance(), QStringLiteral("TAB_210"), m_chave,
            QList<QPair<QString, QString>>{
                {QStringLiteral("NOME"), QStringLiteral("Nome do Jogador:")},
                {QStringLiteral("CPF"), QString::fromUtf8("Número CPF:")},
                {QStringLiteral("TELEFONE"), QStringLiteral("Telefone de Contato:")},
                {QStringLiteral("EMAIL"), QString::fromUtf8("Endereço Eletrônico:")},
                {QStringLiteral("OBSERV"), QString::fromUtf8("Observação:")}});
        // read() runs in the constructor, right after editaJogador's refreshRow, so RowCheck holds
        // the same stored row the form is then filled from.
        m_registro->read();
    }
}

void TForm_Jogadores_Cad::mostraJogador(int row)
{
    const Jogadores::Jogador jogador =
        Jogadores::daLinha(*TForm_Dados::instance()->SDS_Pessoas, row);
    LED_Nome->setText(jogador.nome);
    LED_CPF->setText(jogador.cpf);
    // Without a birth date, the date control keeps the state it was built with instead of being
    // set.
    if (jogador.dataNascimento.isValid())
        DTP_Nascimento->setDate(jogador.dataNascimento);
    m_sexo->button(jogador.feminino ? 1 : 0)->setChecked(true);
    LED_Telefone->setText(jogador.telefone);
    LED_Banco->setText(jogador.banco);
    LED_Agencia->setText(jogador.agencia);
    LED_Conta->setText(jogador.conta);
    LED_Email->setText(jogador.email);
    LED_Observ->setText(jogador.observ);
}

void TForm_Jogadores_Cad::BIB_SalvarClick()
{
    Jogadores::Jogador jogador;
    jogador.nome = LED_Nome->text();
    jogador.cpf = LED_CPF->text();
    jogador.dataNascimento = WidgetKit::dateOrNull(DTP_Nascimento);
    jogador.feminino = m_sexo->checkedId() == 1;
    jogador.telefone = LED_Telefone->text();
    jogador.banco = LED_Banco->text();
    jogador.agencia = LED_Agencia->text();
    jogador.conta = LED_Conta->text();
    jogador.email = LED_Email->text();
    jogador.observ = LED_Observ->text();
    // The field is replaced by the form Jogadores::cpfGravado gives. The duplicate search and the
    // question that follows both use that form.
    LED_CPF->setText(Jogadores::cpfGravado(jogador.cpf));
    TForm_Dados& dados = *TForm_Dados::instance();
    // Two players with one CPF are stored only when the user says so.
    const QString outro = Jogadores::outroComCpf(dados, LED_CPF->text(), m_chave);
    if (!outro.isEmpty() &&
        !MessageService::askYesNo(QString::fromUtf8("CPF já cadastrado"),
                                  QString::fromUtf8("O CPF %1 já está cadastrado para o jogador "
                                                    "%2.\rGravar mesmo assim?")
                                      .arg(LED_CPF->text(), outro))) {
        // Answering No keeps the dialog open, with the focus on the CPF so it can be corrected.
        LED_CPF->setFocus();
        return;
    }
    // A refused statement has shown the server's text, and a change of another user was told;
    // the dialog closes either way and the list shows what is stored.
    if (m_registro)
        m_registro->save([&] { return Jogadores::grava(dados, m_chave, jogador); });
    else
        Jogadores::grava(dados, m_chave, jogador);
    accept();
}
