/*
 * An address bar whose addresses are handed to a replaceable navigator function, by default
 * QDesktopServices::openUrl, with PAN_Cliente telling what happened to the last one. The home
 * address opens on the first show only; Início reloads it, and Ir opens what was typed. The
 * navigator is a single function-local static shared by every window of this class, so
 * setNavigator changes it for all of them until it is set back.
 */
#include "results/Unid_Resultado_Internet.h"

#include "common/message_service.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Built on first use and kept for the program's life; it holds the openUrl lambda until
// setNavigator replaces it.
TForm_Resultado_Internet::Navigator& currentNavigator()
{
    static TForm_Resultado_Internet::Navigator navigator = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return navigator;
}

} // namespace

// The current navigator is moved out, the new one moved in, and the old one returned, so a caller
// can put it back afterwards.
TForm_Resultado_Internet::Navigator TForm_Resultado_Internet::setNavigator(Navigator navigator)
{
    Navigator previous = std::move(currentNavigator());
    currentNavigator() = std::move(navigator);
    return previous;
}

TForm_Resultado_Internet::TForm_Resultado_Internet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_Resultado_Internet"));
    setWindowTitle(QStringLiteral(".: Resultado de Loterias - Caixa :."));
    // Adds the maximize button and the system menu to the dialog's default flags.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);

    PAN_Top = new QWidget(this);
    PAN_Top->setObjectName(QStringLiteral("PAN_Top"));
    BIB_Home = new QPushButton(QStringLiteral("Início"), PAN_Top);
    BIB_Home->setObjectName(QStringLiteral("BIB_Home"));
    BIB_Home->setToolTip(QString::fromUtf8("Página de resultados da Caixa"));
    BIB_Home->setAutoDefault(false);
    LAB_Endereco = new QLabel(QString::fromUtf8("&Endereço:"), PAN_Top);
    LAB_Endereco->setObjectName(QStringLiteral("LAB_Endereco"));
    // Starts on HomeAddress, but Ir stays disabled because textChanged is connected only after
    // this text is set.
    EDT_Endereco = new QLineEdit(QString::fromLatin1(HomeAddress), PAN_Top);
    EDT_Endereco->setObjectName(QStringLiteral("EDT_Endereco"));
    EDT_Endereco->setAccessibleName(QString::fromUtf8("Endereço"));
    LAB_Endereco->setBuddy(EDT_Endereco);
    BIB_Endereco = new QPushButton(QStringLiteral("Ir"), PAN_Top);
    BIB_Endereco->setObjectName(QStringLiteral("BIB_Endereco"));
    BIB_Endereco->setToolTip(QString::fromUtf8("Abrir o endereço no navegador"));
    BIB_Endereco->setEnabled(false);
    // Default button: Enter in the address edit triggers Ir. The other buttons have autoDefault
    // off, so none of them takes that role.
    BIB_Endereco->setDefault(true);
    BIN_Sair = new QPushButton(QStringLiteral("Sair"), PAN_Top);
    BIN_Sair->setObjectName(QStringLiteral("BIN_Sair"));
    BIN_Sair->setAutoDefault(false);
    connect(BIB_Home, &QPushButton::clicked, this, &TForm_Resultado_Internet::ACT_HomeExecute);
    connect(BIB_Endereco, &QPushButton::clicked, this,
            &TForm_Resultado_Internet::ACT_EnderecoExecute);
    connect(EDT_Endereco, &QLineEdit::textChanged, this,
            &TForm_Resultado_Internet::EDT_EnderecoChange);
    connect(BIN_Sair, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout(PAN_Top);
    top->addWidget(BIB_Home);
    top->addWidget(LAB_Endereco);
    top->addWidget(EDT_Endereco, 1);
    top->addWidget(BIB_Endereco);
    top->addWidget(BIN_Sair);
    PAN_Cliente = new QLabel(
        QString::fromUtf8("As páginas são abertas no navegador de internet do sistema."), this);
    PAN_Cliente->setObjectName(QStringLiteral("PAN_Cliente"));
    PAN_Cliente->setAlignment(Qt::AlignCenter);
    PAN_Cliente->setWordWrap(true);
    // Plain text, so an address is never read as markup. It is selectable and focusable, so the
    // address can be copied with the mouse or the keyboard.
    PAN_Cliente->setTextFormat(Qt::PlainText);
    PAN_Cliente->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    PAN_Cliente->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PAN_Top);
    layout->addWidget(PAN_Cliente, 1);
    resize(800, 600);
}

// m_shown makes the home page open on the first show only, not each time the dialog is shown
// again.
void TForm_Resultado_Internet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        ACT_HomeExecute();
    }
}

void TForm_Resultado_Internet::ACT_HomeExecute()
{
    EDT_Endereco->setText(QString::fromLatin1(HomeAddress));
    // setText emits nothing when the edit already holds HomeAddress, so this explicit call is what
    // enables Ir in that case.
    EDT_EnderecoChange();
    navigate(EDT_Endereco->text());
}

void TForm_Resultado_Internet::ACT_EnderecoExecute()
{
    navigate(EDT_Endereco->text());
}

void TForm_Resultado_Internet::EDT_EnderecoChange()
{
    BIB_Endereco->setEnabled(!EDT_Endereco->text().trimmed().isEmpty());
}

// Blank input does nothing; otherwise fromUserInput turns the trimmed text into a URL, adding a
// scheme when the text has none.
void TForm_Resultado_Internet::navigate(const QString& address)
{
    if (address.trimmed().isEmpty())
        return;
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    // An empty navigator, set through setNavigator, turns navigation off without any message.
    if (!currentNavigator())
        return;
    if (currentNavigator()(url)) {
        // On success the label shows the URL, and its accessible description is set to the same
        // text for screen readers.
        PAN_Cliente->setText(QString::fromUtf8("Aberto no navegador de internet do sistema:\n") +
                             url.toString());
        PAN_Cliente->setAccessibleDescription(PAN_Cliente->text());
        return;
    }
    // On failure the label keeps the URL so it can be copied, and a warning repeats the address.
    const QString failure = QString::fromUtf8("Não foi possível abrir o navegador do sistema.");
    PAN_Cliente->setText(failure +
                         QString::fromUtf8("\nCopie o endereço e abra-o em um "
                                           "navegador:\n") +
                         url.toString());
    PAN_Cliente->setAccessibleDescription(PAN_Cliente->text());
    MessageService::warning(QStringLiteral("Resultado de Loterias - Caixa"),
                            failure + QString::fromUtf8("\rEndereço: ") + url.toString());
}

void openResultadoInternet(QWidget* parent)
{
    TForm_Resultado_Internet window(parent);
    window.exec();
}
