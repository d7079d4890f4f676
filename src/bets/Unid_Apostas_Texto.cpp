/*
 * A dialog that collects a free text plus optional elements (moon phase, sign, colour, date,
 * number) and stores them as the prepared text for bet generation. The constructor fills the memo
 * with instructions and builds one form row per element, each with a "->" check box that decides
 * whether its value is used. Every memo edit runs MEM_TextoChange, which caps the length and
 * enables Salvar only from 60 characters. BIB_SalvarClick joins the checked values ahead of the
 * memo text, cleans each part with TextoApostas::LimpaTexto, hands the result to
 * TextoApostas::setPreparado and accepts.
 */
#include "bets/Unid_Apostas_Texto.h"

#include "bets/geracao.h"
#include "bets/texto_apostas.h"
#include "gui/widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Length limit counted on the text as textoDoMemo returns it, where each line break takes two
// characters (CR LF).
constexpr int MaximoMemo = 6000;

// These lines are joined with '\n' into the memo's starting text. It is set before textChanged is
// connected, so MEM_TextoChange does not run for it.
const char* const LinhasIniciais[] = {
    "Gera apostas baseadas em texto",
    "",
    "Escreva aqui o texto que servirá de base para a ",
    "geração das apostas. O texto deve ter, no mínimo,",
    "60 letras e, no máximo, 6000 letras. Lembrando que",
    "a quantidade de apostas será proporcional ao",
    "tamanho do texto.",
    "",
    "O gênero e o estilo do texto são livres, você pode ",
    "escrever qualquer coisa!",
    "",
    "Os números para cada aposta serão gerados a ",
    "partir da combinação de um algorítmo proprietário ",
    "baseado no texto e outros elementos.",
    "",
    "Você pode ainda combinar o texto com outros ",
    "elementos, como sígno, cores, número, etc.",
};

// Converts UTF-8 literals into a QStringList so the accented captions keep their characters.
QStringList itens(std::initializer_list<const char*> textos)
{
    QStringList lista;
    for (const char* texto : textos)
        lista << QString::fromUtf8(texto);
    return lista;
}

// A "->" check box beside its input, in a form row with the caption.
QCheckBox* elemento(QWidget* parent, QFormLayout* form, const QString& checkName,
                    const QString& caption, QWidget* input)
{
    auto* check = new QCheckBox(QStringLiteral("->"), parent);
    check->setObjectName(checkName);
    // The accessible names drop the caption's colon: "Fases da Lua:" gives the input "Fases da
    // Lua" and the check box "Usar Fases da Lua".
    check->setAccessibleName(QStringLiteral("Usar ") + QString(caption).remove(QLatin1Char(':')));
    input->setAccessibleName(QString(caption).remove(QLatin1Char(':')));
    auto* label = new QLabel(caption, parent);
    // The caption's buddy is the check box, not the input.
    label->setBuddy(check);
    auto* line = new QHBoxLayout;
    line->addWidget(check);
    // Stretch 1 gives the input the row's spare width while the check box keeps its own size.
    line->addWidget(input, 1);
    form->addRow(label, line);
    return check;
}

QComboBox* lista(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

} // namespace

TForm_Apostas_Texto::TForm_Apostas_Texto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Apostas_Texto"));
    setWindowTitle(QStringLiteral(".: Apostas Baseadas em Texto :."));

    MEM_Texto = new QPlainTextEdit(this);
    MEM_Texto->setObjectName(QStringLiteral("MEM_Texto"));
    MEM_Texto->setAccessibleName(QStringLiteral("Texto"));
    MEM_Texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MEM_Texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus out of the memo instead of inserting a tab character.
    MEM_Texto->setTabChangesFocus(true);
    MEM_Texto->setMinimumSize(440, 260);
    QStringList linhas;
    for (const char* linha : LinhasIniciais)
        linhas << QString::fromUtf8(linha);
    MEM_Texto->setPlainText(linhas.join(QLatin1Char('\n')));

    auto* form = new QFormLayout;
    CBX_Luas = lista(this, QStringLiteral("CBX_Luas"),
                     itens({"Lua Nova", "Lua Crescente", "Lua Cheia", "Lua Minguante"}));
    CKB_Luas =
        elemento(this, form, QStringLiteral("CKB_Luas"), QStringLiteral("Fases da Lua:"), CBX_Luas);
    CBX_Signos = lista(
        this, QStringLiteral("CBX_Signos"),
        itens({"Aquário",      "Peixes",        "Áries",          "Touro",       "Gêmeos",
               "Câncer",       "Leão",          "Virgem",         "Libra",       "Escorpião",
               "Sagitário",    "Capricórnio",   "Rato (Shu)",     "Boi (Niu)",   "Tigre (Hu)",
               "Coelho (Tu)",  "Dragão (Long)", "Serpente (She)", "Cavalo (Ma)", "Carneiro (Yang)",
               "Macaco (Hou)", "Galo (Ji)",     "Cão (Gou)",      "Javali (Zhu)"}));
    CKB_Signos =
        elemento(this, form, QStringLiteral("CKB_Signos"), QStringLiteral("Signos:"), CBX_Signos);
    CBX_Cores = lista(
        this, QStringLiteral("CBX_Cores"),
        itens({"Branco", "Cinza", "Preto", "Azul", "Ciano", "Verde", "Amarelo", "Vermelho",
               "Magenta", "Púrpura", "Laranja", "Rosa", "Marrom", "Cáqui", "Oliva", "Lilás"}));
    CKB_Cores =
        elemento(this, form, QStringLiteral("CKB_Cores"), QStringLiteral("Cores:"), CBX_Cores);
    DTP_Data = WidgetKit::dateField(this, QDate(1901, 1, 1));
    DTP_Data->setObjectName(QStringLiteral("DTP_Data"));
    DTP_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTP_Data->setCalendarPopup(true);
    CKB_Data =
        elemento(this, form, QStringLiteral("CKB_Data"), QStringLiteral("Uma Data:"), DTP_Data);
    LED_Numero = new QLineEdit(this);
    LED_Numero->setObjectName(QStringLiteral("LED_Numero"));
    LED_Numero->setMaxLength(12);
    WidgetKit::soNumero(LED_Numero);
    CKB_Numero = elemento(this, form, QStringLiteral("CKB_Numero"), QStringLiteral("Um Número:"),
                          LED_Numero);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MEM_Texto);
    layout->addLayout(form);
    // This call supplies BIB_Cancelar and BIB_Salvar; BIB_Salvar is used only after it.
    layout->addLayout(WidgetKit::dialogButtons(this, BIB_Cancelar, QStringLiteral("&Cancelar"),
                                               BIB_Salvar, QStringLiteral("&Salvar")));
    BIB_Salvar->setObjectName(QStringLiteral("BIB_Salvar"));
    connect(BIB_Salvar, &QPushButton::clicked, this, &TForm_Apostas_Texto::BIB_SalvarClick);
    connect(MEM_Texto, &QPlainTextEdit::textChanged, this, &TForm_Apostas_Texto::MEM_TextoChange);
    // Runs last, once LED_Numero exists.
    FormCreate();
}

void TForm_Apostas_Texto::FormCreate()
{
    Geracao::Aleatorio aleatorio;
    // The number field starts with a value drawn by Geracao::Aleatorio between 1 and 1000.
    LED_Numero->setText(QString::number(aleatorio.entre(1, 1000)));
}

QString TForm_Apostas_Texto::textoDoMemo() const
{
    // QPlainTextEdit separates lines with '\n'; each one becomes CR LF here, so "ab\ncd" comes
    // back as 6 characters, not 5.
    return MEM_Texto->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TForm_Apostas_Texto::MEM_TextoChange()
{
    QString texto = textoDoMemo();
    if (texto.size() > MaximoMemo) {
        // The memo holds at most 6000 characters: what goes beyond is cut off.
        const QSignalBlocker blocker(MEM_Texto);
        // The memo itself uses one-character breaks, so the cut keeps MaximoMemo minus the breaks
        // found in the first 6000 CR LF characters. With 100 breaks there, 5900 memo characters
        // are kept, which read back as about 6000.
        MEM_Texto->setPlainText(MEM_Texto->toPlainText().left(
            MaximoMemo - int(texto.left(MaximoMemo).count(QStringLiteral("\r\n")))));
        // setPlainText puts the cursor at the start; this returns it to the end, where typing was
        // going on.
        MEM_Texto->moveCursor(QTextCursor::End);
        // Re-read so the check below sees the shortened text.
        texto = textoDoMemo();
    }
    // The minimum uses the CR LF count, so every line break counts twice toward the 60 characters.
    BIB_Salvar->setEnabled(texto.size() > 59);
}

void TForm_Apostas_Texto::BIB_SalvarClick()
{
    // Checked values are concatenated with no separator, always in the order moon, sign, colour,
    // date, number.
    QString elementos;
    if (CKB_Luas->isChecked())
        elementos += CBX_Luas->currentText();
    if (CKB_Signos->isChecked())
        elementos += CBX_Signos->currentText();
    if (CKB_Cores->isChecked())
        elementos += CBX_Cores->currentText();
    // Formatted with the default locale's short date format, so this part depends on the system
    // locale.
    if (CKB_Data->isChecked())
        elementos += QLocale().toString(DTP_Data->date(), QLocale::ShortFormat);
    if (CKB_Numero->isChecked())
        elementos += LED_Numero->text();
    // Elements and memo text are cleaned separately, and the elements come first.
    TextoApostas::setPreparado(TextoApostas::LimpaTexto(elementos) +
                               TextoApostas::LimpaTexto(textoDoMemo()));
    accept();
}
