#include "pools/Unid_Participantes.h"

#include "data/Unid_Dados.h"
#include "pools/Unid_Participantes_Altera.h"
#include "pools/Unid_Participantes_Cad.h"
#include "pools/participants.h"
#include "pools/pool_widgets.h"
#include "shell/message_service.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
RowSet& participantes()
{
    return *TForm_Dados::instance()->SDS_Particip;
}
} // namespace

TForm_Participantes::TForm_Participantes(int jogo, QWidget* parent) : QDialog(parent), m_jogo(jogo)
{
    setObjectName(QStringLiteral("TForm_Participantes"));
    setWindowTitle(QString::fromUtf8(".: Participantes do Bolão :."));
    DBG_Participantes = new QTableView(this);
    DBG_Participantes->setObjectName(QStringLiteral("DBG_Participantes"));
    DBG_Participantes->setAccessibleName(QStringLiteral("Participantes"));
    PoolWidgets::showRowSet(DBG_Participantes, &participantes(),
                            {{QStringLiteral("NOME"), QStringLiteral("Nome do Participante"), 280},
                             {QStringLiteral("QTD_COTAS"), QStringLiteral("Qtd. Cotas"), 80},
                             {QStringLiteral("CASE"), QStringLiteral("PAG"), 45, true}});
    DBG_Participantes->setMinimumSize(460, 280);

    BIB_Incluir =
        PoolWidgets::pushButton(this, QStringLiteral("BIB_Incluir"), QStringLiteral("&Incluir"));
    BIB_Excluir =
        PoolWidgets::pushButton(this, QStringLiteral("BIB_Excluir"), QStringLiteral("&Excluir"));
    BIB_Alterar =
        PoolWidgets::pushButton(this, QStringLiteral("BIB_Alterar"), QStringLiteral("&Alterar"));
    BIB_Sair = PoolWidgets::pushButton(this, QStringLiteral("BIB_Sair"), QStringLiteral("&Sair"));
    connect(BIB_Incluir, &QPushButton::clicked, this, &TForm_Participantes::BIB_IncluirClick);
    connect(BIB_Excluir, &QPushButton::clicked, this, &TForm_Participantes::BIB_ExcluirClick);
    connect(BIB_Alterar, &QPushButton::clicked, this, &TForm_Participantes::BIB_AlterarClick);
    connect(BIB_Sair, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BIB_Incluir, BIB_Excluir, BIB_Alterar, BIB_Sair})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBG_Participantes);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TForm_Participantes::participacaoAtual() const
{
    const int row = PoolWidgets::currentRow(DBG_Participantes);
    return row < 0 ? 0 : participantes().value(row, 0).toInt();
}

void TForm_Participantes::BIB_IncluirClick()
{
    {
        TForm_Participantes_Cad dialog(m_jogo, this);
        dialog.exec();
    }
    participantes().refresh();
}

void TForm_Participantes::BIB_AlterarClick()
{
    {
        TForm_Participantes_Altera dialog(participacaoAtual(), this);
        dialog.exec();
    }
    participantes().refresh();
}

void TForm_Participantes::BIB_ExcluirClick()
{
    if (!MessageService::askYesNo(QStringLiteral("Excluir Participante"),
                                  QString::fromUtf8("Confirma a exclusão do Participante?\rEsta "
                                                    "opção irá excluir apenas este registro.")))
        return;
    Participantes::exclui(participacaoAtual());
    participantes().refresh();
}
