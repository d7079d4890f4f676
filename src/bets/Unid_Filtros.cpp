/*
 * A dialog that shows, edits, simulates and saves the nine filters of the chosen lottery. The
 * constructor builds a grid with one check box per entry of Filtros::Codigos, min/max fields for
 * the first seven, six line boxes and ten column boxes for the two mark filters, a lottery radio
 * group, a hidden maintenance field and button, and a simulate button with a hidden result memo.
 * CarregaFiltros fills the screen from the stored definition (or defaults) when the dialog is
 * shown and when the lottery changes. filtrosNaTela reads the screen back for saving and
 * simulating. A double click on the panel or Ctrl+Shift+A reveals "Aplicar". A double click
 * elsewhere or Ctrl+Shift+K reveals the same button relabelled "Check-Up".
 */
#include "bets/Unid_Filtros.h"

#include "bets/filter_preview.h"
#include "bets/number_grid.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "gui/accessibility.h"
#include "gui/hints.h"
#include "gui/widget_kit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Number of leading entries of Filtros::Codigos that take min/max bounds; the entries after them
// take line or column marks.
constexpr int Limitados = 7; // codes 1..64 take bounds

QString objectCode(int codigo)
{
    // Zero-padded to three digits, e.g. 8 gives "008" and the object name "CKB_Filtro_008".
    return QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
}

// A line or column box: its accessible name says which and whether it is marked.
QCheckBox* marca(QWidget* parent, const QString& name, const QString& caption, const QString& what)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Renames the box on every toggle, so assistive tools hear e.g. "Linha 3 marcada" or "Linha 3
    // livre".
    const auto nomeia = [box, what](bool marcada) {
        box->setAccessibleName(what +
                               (marcada ? QStringLiteral(" marcada") : QStringLiteral(" livre")));
    };
    // Boxes start unchecked, so the first name is the "livre" one.
    nomeia(false);
    QObject::connect(box, &QCheckBox::toggled, box, nomeia);
    return box;
}

QString flags(const QCheckBox* const* boxes, int count)
{
    QString text(10, QLatin1Char('0'));
    for (int i = 0; i < count; ++i)
        if (boxes[i]->isChecked())
            text[i] = QLatin1Char('1');
    return text;
}

void showFlags(QCheckBox* const* boxes, int count, const QString& text)
{
    for (int i = 0; i < count; ++i)
        boxes[i]->setChecked(i < text.size() && text[i] == QLatin1Char('1'));
}

} // namespace

TForm_Filtros::TForm_Filtros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Filtros"));
    setWindowTitle(QStringLiteral(".: Definir e Aplicar Filtros :."));

    PAN_Filtros = new QFrame(this);
    PAN_Filtros->setObjectName(QStringLiteral("PAN_Filtros"));
    PAN_Filtros->setFrameShape(QFrame::StyledPanel);
    // Lets eventFilter catch double clicks on the panel itself.
    PAN_Filtros->installEventFilter(this);
    auto* grid = new QGridLayout(PAN_Filtros);
    LAB_001 = new QLabel(QStringLiteral("Informe"), PAN_Filtros);
    LAB_002 = new QLabel(QStringLiteral("Valores"), PAN_Filtros);
    LAB_003 = new QLabel(QStringLiteral("< Min - Max >"), PAN_Filtros);
    LAB_001->setObjectName(QStringLiteral("LAB_001"));
    LAB_002->setObjectName(QStringLiteral("LAB_002"));
    LAB_003->setObjectName(QStringLiteral("LAB_003"));
    auto* titles = new QHBoxLayout;
    titles->addWidget(LAB_001);
    titles->addWidget(LAB_002);
    titles->addWidget(LAB_003);
    // Titles span columns 1 to 10 of row 0; filter rows start at row 1.
    grid->addLayout(titles, 0, 1, 1, 10);

    for (std::size_t i = 0; i < Filtros::Codigos.size(); ++i) {
        const int codigo = Filtros::Codigos[i];
        auto* box = new QCheckBox(Filtros::legenda(codigo), PAN_Filtros);
        box->setObjectName(QStringLiteral("CKB_Filtro_") + objectCode(codigo));
        Hints::set(box, Filtros::dica(codigo));
        CKB_Filtro[i] = box;
        const int row = int(i) + 1;
        grid->addWidget(box, row, 0);
        if (int(i) < Limitados) {
            const QString prefix = QStringLiteral("EDT_F") + objectCode(codigo);
            // Both edits are built by one body; `menor` tells which one is being made.
            for (QLineEdit** edit : {&EDT_Menor[i], &EDT_Maior[i]}) {
                const bool menor = edit == &EDT_Menor[i];
                *edit = new QLineEdit(PAN_Filtros);
                (*edit)->setObjectName(
                    prefix + (menor ? QStringLiteral("_Menor") : QStringLiteral("_Maior")));
                (*edit)->setAccessibleName(
                    Filtros::legenda(codigo) +
                    (menor ? QString::fromUtf8(" - mínimo") : QString::fromUtf8(" - máximo")));
                (*edit)->setMaxLength(3);
                (*edit)->setFixedWidth(40);
                WidgetKit::soNumero(*edit);
                // Minimum in column 1, maximum in column 2 of the filter's row.
                grid->addWidget(*edit, row, menor ? 1 : 2);
            }
        }
    }
    std::vector<QWidget*> linhas;
    // The six line boxes sit in row 8, columns 1 to 6.
    for (int i = 0; i < 6; ++i) {
        CKB_F128[i] =
            marca(PAN_Filtros, QStringLiteral("CKB_F128_%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                  QString::number(i + 1), QStringLiteral("Linha %1").arg(i + 1));
        grid->addWidget(CKB_F128[i], 8, i + 1);
        linhas.push_back(CKB_F128[i]);
    }
    std::vector<QWidget*> colunas;
    for (int i = 0; i < 10; ++i) {
        // Captions run 1 to 9 and then 0, e.g. i = 9 gives "0" and "Coluna 0".
        const QString caption = QString::number((i + 1) % 10);
        CKB_F256[i] =
            marca(PAN_Filtros, QStringLiteral("CKB_F256_%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                  caption, QStringLiteral("Coluna ") + caption);
        grid->addWidget(CKB_F256[i], 9, i + 1);
        colunas.push_back(CKB_F256[i]);
    }
    // Lines and columns are passed as two groups for arrow navigation, then all sixteen boxes
    // together to gridIsOneTabStop.
    navegacaoPorSetas(this, {linhas, colunas});
    std::vector<QWidget*> caixas = linhas;
    caixas.insert(caixas.end(), colunas.begin(), colunas.end());
    Accessibility::gridIsOneTabStop(this, caixas);

    RDG_Loteria = WidgetKit::radioGroup(
        PAN_Filtros, QStringLiteral("RDG_Loteria"), QStringLiteral(" Tipo &Loteria "),
        {QStringLiteral("Dupla Sena"), QStringLiteral("Mega Sena")}, m_loteria);
    // Checked before the toggle handler is connected, so no load happens here; loading waits for
    // showEvent.
    m_loteria->button(0)->setChecked(true);
    // idToggled fires for the button turning off and for the one turning on; reacting only to
    // `checked` reloads once per switch.
    connect(m_loteria, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RDG_LoteriaClick();
    });
    grid->addWidget(RDG_Loteria, 10, 0, 1, 11);

    EDT_Jogo = new QLineEdit(PAN_Filtros);
    EDT_Jogo->setObjectName(QStringLiteral("EDT_Jogo"));
    EDT_Jogo->setAccessibleName(QString::fromUtf8("Número do Jogo"));
    EDT_Jogo->setMaxLength(6);
    WidgetKit::soNumero(EDT_Jogo);
    // Hidden until MostrarComponentes or CheckUp shows it.
    EDT_Jogo->hide();
    BIB_Aplicar = WidgetKit::pushButton(PAN_Filtros, QStringLiteral("BIB_Aplicar"),
                                        QStringLiteral("Aplicar"));
    Hints::set(BIB_Aplicar,
               QStringLiteral("Aplicar|Aplicar filtro em um jogo ou eliminar apostas duplicadas."));
    BIB_Aplicar->hide();
    connect(BIB_Aplicar, &QPushButton::clicked, this, &TForm_Filtros::BIB_AplicarClick);
    auto* manutencao = new QHBoxLayout;
    manutencao->addWidget(EDT_Jogo);
    manutencao->addWidget(BIB_Aplicar);
    manutencao->addStretch();
    grid->addLayout(manutencao, 11, 0, 1, 11);

    BIB_Simular =
        WidgetKit::pushButton(this, QStringLiteral("BIB_Simular"), QStringLiteral("&Simular"));
    Hints::set(BIB_Simular, QString::fromUtf8("Simular|Quantas combinações e quantos sorteios "
                                              "passados os filtros da tela aprovariam."));
    BIB_Simular->setAccessibleName(QStringLiteral("Simular"));
    connect(BIB_Simular, &QPushButton::clicked, this, &TForm_Filtros::BIB_SimularClick);
    MEM_Simulacao = new QPlainTextEdit(this);
    MEM_Simulacao->setObjectName(QStringLiteral("MEM_Simulacao"));
    MEM_Simulacao->setAccessibleName(QString::fromUtf8("Resultado da simulação"));
    MEM_Simulacao->setReadOnly(true);
    MEM_Simulacao->setTabChangesFocus(true);
    MEM_Simulacao->setMinimumSize(520, 220);
    // Hidden until the first simulation.
    MEM_Simulacao->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PAN_Filtros);
    layout->addWidget(BIB_Simular, 0, Qt::AlignLeft);
    layout->addWidget(MEM_Simulacao);
    layout->addLayout(WidgetKit::dialogButtons(this, BIB_Cancelar, QStringLiteral("Cancelar"),
                                               BIB_Salvar, QStringLiteral("Salvar")));
    BIB_Salvar->setObjectName(QStringLiteral("BIB_Salvar"));
    connect(BIB_Salvar, &QPushButton::clicked, this, &TForm_Filtros::BIB_SalvarClick);
    // A fixed-size constraint makes the dialog follow its content when hidden widgets appear.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The double clicks, by keyboard.
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")), this),
            &QShortcut::activated, this, &TForm_Filtros::MostrarComponentes);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+K")), this),
            &QShortcut::activated, this, &TForm_Filtros::CheckUp);
}

int TForm_Filtros::tipoLoteria() const
{
    // Id 1 is Mega Sena; every other id, including -1 for no checked button, gives Dupla Sena.
    return m_loteria->checkedId() == 1 ? Lottery::MegaSena : Lottery::DuplaSena;
}

void TForm_Filtros::escolheLoteria(int item)
{
    // Changing the checked button fires idToggled and so reloads the filters. Choosing the button
    // already checked toggles nothing and reloads nothing.
    m_loteria->button(item)->setChecked(true);
}

void TForm_Filtros::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only non-spontaneous shows reload, i.e. ones the program asks for, not ones the window
    // system causes, such as restoring a minimised window.
    if (!event->spontaneous())
        CarregaFiltros();
}

void TForm_Filtros::mouseDoubleClickEvent(QMouseEvent* event)
{
    QDialog::mouseDoubleClickEvent(event);
    // Double clicks on the panel are consumed by eventFilter and do not get here.
    CheckUp();
}

bool TForm_Filtros::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PAN_Filtros && event->type() == QEvent::MouseButtonDblClick) {
        MostrarComponentes();
        // Returning true consumes the double click, so CheckUp does not also run for it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Filtros::CarregaFiltros()
{
    const int tipo = tipoLoteria();
    // The sixth line box is shown only for Mega Sena.
    CKB_F128[5]->setVisible(Lottery(tipo).isMegaSena());
    // Defaults carry only the codes, in Codigos order; they stay in use when carrega returns no
    // value.
    Filtros::Definicao definicao;
    for (std::size_t i = 0; i < Filtros::Codigos.size(); ++i)
        definicao.filtros[i].codigo = Filtros::Codigos[i];
    if (const std::optional<Filtros::Definicao> lida =
            Filtros::carrega(*TForm_Dados::instance(), tipo))
        definicao = *lida;
    // No stored definition means the next save inserts the rows.
    m_inclui = !definicao.existe;
    for (std::size_t i = 0; i < definicao.filtros.size(); ++i) {
        const Filtros::Filtro& filtro = definicao.filtros[i];
        CKB_Filtro[i]->setChecked(filtro.ativo);
        if (int(i) < Limitados) {
            const bool lido = definicao.existe;
            // Without a stored definition both bounds show "00".
            EDT_Menor[i]->setText(lido ? QString::number(filtro.minimo) : QStringLiteral("00"));
            EDT_Maior[i]->setText(lido ? QString::number(filtro.maximo) : QStringLiteral("00"));
        } else if (filtro.codigo == 128) {
            showFlags(CKB_F128.data(), 6, filtro.marcas);
        } else {
            showFlags(CKB_F256.data(), 10, filtro.marcas);
        }
    }
}

void TForm_Filtros::RDG_LoteriaClick()
{
    CarregaFiltros();
}

void TForm_Filtros::MostrarComponentes()
{
    EDT_Jogo->show();
    BIB_Aplicar->show();
    EDT_Jogo->setFocus();
}

void TForm_Filtros::CheckUp()
{
    EDT_Jogo->show();
    // BIB_AplicarClick chooses its action by this label.
    BIB_Aplicar->setText(QStringLiteral("Check-Up"));
    BIB_Aplicar->show();
    EDT_Jogo->setFocus();
}

std::array<Filtros::Filtro, 9> TForm_Filtros::filtrosNaTela() const
{
    std::array<Filtros::Filtro, 9> filtros;
    for (std::size_t i = 0; i < filtros.size(); ++i) {
        Filtros::Filtro& filtro = filtros[i];
        filtro.codigo = Filtros::Codigos[i];
        filtro.ativo = CKB_Filtro[i]->isChecked();
        if (int(i) < Limitados) {
            // The leading "0" makes an empty field read as 0, e.g. "" gives "0" and "12" gives
            // "012", both of which parse.
            filtro.minimo = (QStringLiteral("0") + EDT_Menor[i]->text().trimmed()).toInt();
            filtro.maximo = (QStringLiteral("0") + EDT_Maior[i]->text().trimmed()).toInt();
        } else if (filtro.codigo == 128) {
            // All six line boxes are read, including the one hidden for Dupla Sena.
            filtro.marcas = flags(CKB_F128.data(), 6);
        } else {
            filtro.marcas = flags(CKB_F256.data(), 10);
        }
    }
    return filtros;
}

void TForm_Filtros::BIB_SalvarClick()
{
    // The dialog stays open when salva fails.
    if (Filtros::salva(*TForm_Dados::instance(), tipoLoteria(), filtrosNaTela(), m_inclui))
        accept();
}

void TForm_Filtros::BIB_SimularClick()
{
    const int tipo = tipoLoteria();
    Filtros::FilterSet filters;
    // Only active filters take part in the simulation.
    for (const Filtros::Filtro& filtro : filtrosNaTela())
        if (filtro.ativo)
            filters.add(filtro);
    // The wait cursor covers reading the stored draws and counting the passing combinations.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<std::vector<FilterPreview::Draw>> sorteios =
        FilterPreview::storedDraws(*TForm_Dados::instance(), tipo);
    const int maior = Lottery(tipo).highestNumber();
    const std::int64_t aprovadas = FilterPreview::countPassing(filters, maior);
    QApplication::restoreOverrideCursor();

    // Brazilian grouping and decimals, e.g. 50.063.860 and 12,34.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Total combinations for numbers up to `maior`; it is the denominator of the percentage.
    const std::int64_t todas = FilterPreview::combinations(maior);
    QStringList linhas;
    linhas << QString::fromUtf8("Combinações aprovadas: %1 de %2 (%3%)")
                  .arg(br.toString(qint64(aprovadas)), br.toString(qint64(todas)),
                       br.toString(100.0 * double(aprovadas) / double(todas), 'f', 2));
    // The back test runs only when the stored draws were read.
    if (sorteios) {
        const FilterPreview::BackTest teste = FilterPreview::backTest(filters, *sorteios);
        linhas << QString::fromUtf8("Sorteios passados aprovados: %1 de %2")
                      .arg(br.toString(teste.passing), br.toString(teste.draws));
        if (!teste.lastRejected.empty())
            linhas << QString::fromUtf8("Últimos sorteios rejeitados:");
        for (const FilterPreview::Rejected& rejeitado : teste.lastRejected) {
            QStringList dezenas;
            for (int d : rejeitado.draw.numbers)
                dezenas << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
            QStringList motivos;
            // Each code is tested as a bit of `codes`, so a draw rejected by several filters lists
            // every one of their captions.
            for (int codigo : Filtros::Codigos)
                if (rejeitado.codes & codigo)
                    motivos << Filtros::legenda(codigo);
            // Only Dupla Sena gets the draw suffix, e.g. "Concurso 123, 2º sorteio: 01 05 17 22 40
            // 49 - ...".
            const QString sorteio =
                Lottery(tipo).isMegaSena()
                    ? QString()
                    : QString::fromUtf8(", %1º sorteio").arg(rejeitado.draw.drawCode);
            linhas << QStringLiteral("Concurso %1%2: %3 - %4")
                          .arg(rejeitado.draw.contest)
                          .arg(sorteio, dezenas.join(QLatin1Char(' ')),
                               motivos.join(QStringLiteral("; ")));
        }
    }
    MEM_Simulacao->setPlainText(linhas.join(QLatin1Char('\n')));
    MEM_Simulacao->show();
}

void TForm_Filtros::BIB_AplicarClick()
{
    // The "000000" prefix makes an empty field read as game 0.
    const int jogo = (QStringLiteral("000000") + EDT_Jogo->text().trimmed()).toInt();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // "Aplicar" marks the game's bets that the filters of the chosen lottery reject. "Check-Up"
    // marks its repeated bets and does not use the lottery.
    const std::optional<int> marcadas =
        BIB_Aplicar->text() == QLatin1String("Aplicar")
            ? Filtros::marcaRejeitadas(*TForm_Dados::instance(), jogo, tipoLoteria())
            : Filtros::marcaRepetidas(*TForm_Dados::instance(), jogo);
    QApplication::restoreOverrideCursor();
    // With no result, the field and button stay visible and the dialog stays open.
    if (!marcadas)
        return;
    EDT_Jogo->hide();
    BIB_Aplicar->hide();
    accept();
}
