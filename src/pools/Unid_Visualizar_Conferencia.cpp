/*
 * Shows, read only, the checking rows of a pool from the shared SDS_Confere row set: bet number,
 * contest, draw, kind of hit and prize value. The pool number passed in only labels the window;
 * the grid shows whatever SDS_Confere holds. The draw column has no field of its own and turns
 * each row's CONF_SORTEIO number into a name through Conferencia::nomeSorteio. The single button
 * closes the dialog by rejecting it.
 */
#include "pools/Unid_Visualizar_Conferencia.h"

#include "data/Unid_Dados.h"
#include "gui/widget_kit.h"
#include "pools/conferencia.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TForm_Visualizar_Conferencia::TForm_Visualizar_Conferencia(int jogo, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Visualizar_Conferencia"));
    setWindowTitle(QString::fromUtf8(".: Visualizar Conferência do Jogo :."));
    // The number is only displayed here; it does not filter the rows.
    LAB_Jogo = new QLabel(QString::fromUtf8("Número do Jogo: ") + QString::number(jogo), this);
    LAB_Jogo->setObjectName(QStringLiteral("LAB_Jogo"));
    QFont bold = LAB_Jogo->font();
    bold.setBold(true);
    LAB_Jogo->setFont(bold);

    DBG_Confere = new QTableView(this);
    DBG_Confere->setObjectName(QStringLiteral("DBG_Confere"));
    DBG_Confere->setAccessibleName(QString::fromUtf8("Conferência do jogo"));
    // The computed draw column reads CONF_SORTEIO from the same row of SDS_Confere, through
    // TForm_Dados::instance, whenever a cell's text is asked for.
    WidgetKit::showRowSet(DBG_Confere, TForm_Dados::instance()->SDS_Confere,
                          {{QStringLiteral("FK_TAB_240_NUR"), QStringLiteral("# Aposta"), 80},
                           {QStringLiteral("CONF_CONC"), QStringLiteral("Concurso"), 70},
                           {{},
                            QStringLiteral("Sorteio"),
                            70,
                            true,
                            QStringLiteral("Mega-Sena"),
                            [](int row) {
                                return Conferencia::nomeSorteio(
                                    TForm_Dados::instance()
                                        ->SDS_Confere->value(row, QStringLiteral("CONF_SORTEIO"))
                                        .toInt());
                            }},
                           {QStringLiteral("CONF_TIPO"), QStringLiteral("Acerto"), 70, true},
                           {QStringLiteral("CONF_VALOR"), QStringLiteral("Valor - R$"), 90}});
    // Only the header sections are styled, in bold purple; the cells keep the default look.
    DBG_Confere->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: purple; font-weight: bold; }"));
    // Every column whole beside the row header and the scroll bar, at the font in use.
    DBG_Confere->setMinimumSize(WidgetKit::gridWidth(DBG_Confere), 360);

    // Labelled Cancelar, this is the only button, so every way out ends as Rejected.
    BIB_Fechar =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Fechar"), QStringLiteral("Cancelar"));
    BIB_Fechar->setDefault(true); // the window only shows: Enter closes it, as Esc does
    connect(BIB_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BIB_Fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LAB_Jogo);
    layout->addWidget(DBG_Confere);
    layout->addLayout(botoes);
}
