/*
 * Builds the main window. A table of nine action definitions becomes a column of tool buttons,
 * each driven by a QAction with a shortcut, a tooltip and a status tip. Menus then regroup those
 * same actions and add a few more. Every action except ACT_Abandonar opens its window through
 * WindowOpeners by object name, and is disabled when no opener is registered under that name. The
 * status bar's second panel is the message area: the constructor installs messageSink so that
 * MessageArea::set lands in setMessageText, and an application-wide event filter lets hover hints
 * cover that text and then puts it back. The destructor removes both the filter and the sink.
 */
#include "shell/Unid_Principal.h"

#include "common/message_area.h"
#include "data/Unid_Dados.h"
#include "data/lottery.h"
#include "gui/accessibility.h"
#include "gui/hints.h"
#include "gui/window_openers.h"
#include "results/results_browser.h"
#include "results/results_navigation.h"
#include "shell/Unid_Ajuda.h"
#include "shell/Unid_Sobre.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One button and its action. The name is the action's object name, and it is also the key for the
// icon file, for the window opener, and for the button's name ("BIB_" plus the part after "ACT_").
struct ActionDefinition
{
    const char* name;
    const char* caption;
    Qt::Key key;
    // Text in the form "short|long". Hints::shortPart gives the tooltip and Hints::longPart gives
    // the status tip shown in the message area.
    const char* hint;
    const char* themeIcon;
    // Used only when neither the program's own icon file nor a theme icon is found.
    QStyle::StandardPixmap fallbackIcon;
};

// The order of this table is the order of the buttons from top to bottom and of ACT_Principal.
// ACT_Abandonar is recognised by its name in the constructor, so renaming it changes how the
// program ends.
const ActionDefinition Actions[] = {
    {"ACT_Resultados", "&Resultados", Qt::Key_F2, "Resultados|Exibe resultados das loterias.",
     "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    {"ACT_Jogos", "&Jogos", Qt::Key_F3, "Jogos|Acompanhamento de apostas.", "x-office-document",
     QStyle::SP_FileDialogContentsView},
    {"ACT_Jogadores", "Jo&gadores", Qt::Key_F4, "Jogadores|Cadastro de jogadores (apostadores).",
     "system-users", QStyle::SP_DirHomeIcon},
    {"ACT_Estatisticas", "&Estatísticas", Qt::Key_F5, "Estatísticas|Estatísticas de resultados.",
     "office-chart-bar", QStyle::SP_FileDialogInfoView},
    {"ACT_Filtros", "&Filtros", Qt::Key_F6, "Filtros|Aplica filtros para refinamento de apostas.",
     "view-filter", QStyle::SP_FileDialogListView},
    {"ACT_Impressao", "&Impressão", Qt::Key_F7, "Impressão|Impressão de jogos e outros relatórios.",
     "document-print", QStyle::SP_DriveFDIcon},
    {"ACT_Opcoes", "&Opções", Qt::Key_F8, "Opções|Altera configurações do sistema.",
     "preferences-system", QStyle::SP_FileDialogDetailedView},
    {"ACT_Sobre", "&Sobre", Qt::Key_F9, "Sobre|Informações sobre o produto e o autor.",
     "help-about", QStyle::SP_MessageBoxInformation},
    {"ACT_Abandonar", "&Abandonar", Qt::Key_Escape,
     "Abandonar|Abandonar a execução do aplicativo...", "application-exit",
     QStyle::SP_DialogCloseButton},
};

// The message area's text at start. eventFilter compares m_message with this text to decide
// whether the window's own hint may show.
QString InitialMessage()
{
    return QString::fromUtf8(".: Área de Mensagens do Sistema :.");
}

// context is the TForm_Principal given to MessageArea::install in the constructor. The destructor
// uninstalls the sink, so it never reaches a destroyed window.
void messageSink(const QString& text, void* context)
{
    static_cast<TForm_Principal*>(context)->setMessageText(text);
}

// Our own icon "imagens/icones/<action>.png", else the desktop theme's, else the style's.
QIcon actionIcon(const QString& programFolder, const ActionDefinition& definition)
{
    // For example "<programFolder>/imagens/icones/ACT_Jogos.png". A file placed there overrides
    // the theme and style icons.
    const QString own =
        QDir(programFolder)
            .filePath(
                QStringLiteral("imagens/icones/%1.png").arg(QString::fromLatin1(definition.name)));
    if (QFile::exists(own))
        return QIcon(own);
    // QIcon::fromTheme returns a null icon when the theme has no icon of that name, which lets the
    // style icon take over.
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(definition.themeIcon));
    if (!themed.isNull())
        return themed;
    return QApplication::style()->standardIcon(definition.fallbackIcon);
}

// The area right of the buttons: the product picture on a plain background.
class Fundo final : public QWidget
{
public:
    // If the picture fails to load, m_picture stays null and paintEvent draws only the gradient
    // and the slogan.
    Fundo(const QString& programFolder, QWidget* parent) : QWidget(parent)
    {
        m_picture.load(TForm_Sobre::picturePath(programFolder));
        setObjectName(QStringLiteral("PAN_Fundo"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0x0B, 0x3D, 0x2E));
        gradient.setColorAt(1, QColor(0x14, 0x6B, 0x4F));
        painter.fillRect(rect(), gradient);
        if (!m_picture.isNull()) {
            // Pictures wider than the area less 40 pixels are scaled down to keep 20 pixels on
            // each side. For example, in a 700-pixel area an 800-pixel picture becomes 660 wide
            // and is drawn from x = 20. Narrower pictures keep their size and are centred.
            const QImage picture =
                m_picture.width() > width() - 40
                    ? m_picture.scaledToWidth(width() - 40, Qt::SmoothTransformation)
                    : m_picture;
            painter.drawImage(
                QPoint((width() - picture.width()) / 2, (height() - picture.height()) / 2),
                picture);
        }
        painter.setPen(QColor(0xE8, 0xF5, 0xE9));
        QFont font = painter.font();
        font.setPixelSize(20);
        font.setBold(true);
        painter.setFont(font);
        // The slogan is centred horizontally and sits at the bottom of a rectangle inset by 10
        // pixels on the sides and top and by 40 pixels at the bottom.
        painter.drawText(rect().adjusted(10, 10, -10, -40), Qt::AlignHCenter | Qt::AlignBottom,
                         QString::fromUtf8(Produto::Slogan));
    }

private:
    QImage m_picture;
};

} // namespace

// The flags give title, system menu, minimize and close, with no maximize button, which matches
// the fixed size set below.
TForm_Principal::TForm_Principal(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("TForm_Principal"));
    setWindowTitle(QString::fromUtf8(".: Zephano - Corvane Informática :."));
    // The size is fixed, so the layouts below never stretch the buttons; only Fundo absorbs the
    // width they leave.
    setFixedSize(837, 602);
    const QString productHint = QString::fromLatin1(Produto::Nome) + QStringLiteral(" - ") +
                                QString::fromUtf8(Produto::Slogan);
    Hints::set(this, productHint);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    row->addLayout(column);

    for (const ActionDefinition& definition : Actions) {
        const QString name = QString::fromLatin1(definition.name);
        const QString caption = QString::fromUtf8(definition.caption);
        const QString hint = QString::fromUtf8(definition.hint);
        auto* act = new QAction(actionIcon(programFolder, definition), caption, this);
        act->setObjectName(name);
        act->setIconText(caption); // keeps the accelerator on the button
        act->setShortcut(QKeySequence(definition.key));
        // The key works while this window is the active one. Inside a modal dialog it does not
        // fire for the main window.
        act->setShortcutContext(Qt::WindowShortcut);
        act->setToolTip(Hints::shortPart(hint));
        act->setStatusTip(Hints::longPart(hint));
        act->setProperty("category", QStringLiteral("Principal"));
        // Added to the window as well as to its button, so the shortcut is live anywhere in the
        // window.
        addAction(act);
        ACT_Principal.append(act);

        if (name == QLatin1String("ACT_Abandonar")) {
            connect(act, &QAction::triggered, this, [this] {
                // Esc inside a modal window belongs to that window.
                if (QApplication::activeModalWidget())
                    return;
                // m_ending is set before close(), so closeEvent skips its own emit and ended() is
                // emitted once, right after.
                m_ending = true;
                close();
                emit ended();
            });
        } else {
            // Disabled when no opener is registered under this name. The lambda captures the name
            // by value, since the local string goes away after the loop.
            act->setEnabled(WindowOpeners::has(name));
            connect(act, &QAction::triggered, this,
                    [this, name] { WindowOpeners::open(name, this); });
        }

        auto* button = new QToolButton(central);
        // For example "ACT_Jogos".mid(4) is "Jogos", so the button is "BIB_Jogos".
        button->setObjectName(QStringLiteral("BIB_") + name.mid(4));
        button->setDefaultAction(act);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setFixedSize(129, 60);
        button->setAutoRaise(false);
        column->addWidget(button);
        buttons.append(button);
    }
    // The stretch keeps the nine buttons packed at the top of the column.
    column->addStretch();

    // F1: the user's guide.
    ACT_Ajuda = new QAction(QString::fromUtf8("&Guia do usuário"), this);
    ACT_Ajuda->setObjectName(QStringLiteral("ACT_Ajuda"));
    ACT_Ajuda->setShortcut(QKeySequence(Qt::Key_F1));
    ACT_Ajuda->setShortcutContext(Qt::WindowShortcut);
    connect(ACT_Ajuda, &QAction::triggered, this,
            [this] { TForm_Ajuda::showGuide(m_programFolder, this); });
    addAction(ACT_Ajuda);

    // Stretch factor 1 gives Fundo all the width the button column does not take.
    auto* fundo = new Fundo(programFolder, central);
    row->addWidget(fundo, 1);

    const QString webName = QStringLiteral("ACT_ResultadosWeb");
    ACT_ResultadosWeb = new QAction(QString::fromUtf8("Resultados pela &Internet"), this);
    ACT_ResultadosWeb->setObjectName(webName);
    ACT_ResultadosWeb->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    ACT_ResultadosWeb->setShortcutContext(Qt::WindowShortcut);
    ACT_ResultadosWeb->setToolTip(QString::fromUtf8("Resultados pela Internet (Ctrl+F2)"));
    ACT_ResultadosWeb->setStatusTip(
        QString::fromUtf8("Busca os concursos que faltam no serviço de resultados da Caixa."));
    ACT_ResultadosWeb->setEnabled(WindowOpeners::has(webName));
    connect(ACT_ResultadosWeb, &QAction::triggered, this,
            [this, webName] { WindowOpeners::open(webName, this); });
    addAction(ACT_ResultadosWeb);
    // A child of Fundo, so it sits over the picture. The layout set on fundo below puts it at the
    // bottom right.
    BIB_ResultadosWeb = new QToolButton(fundo);
    BIB_ResultadosWeb->setObjectName(QStringLiteral("BIB_ResultadosWeb"));
    BIB_ResultadosWeb->setDefaultAction(ACT_ResultadosWeb);
    BIB_ResultadosWeb->setAccessibleName(QString::fromUtf8("Resultados pela Internet"));
    BIB_ResultadosWeb->setFocusPolicy(Qt::StrongFocus);
    auto* fundoLayout = new QVBoxLayout(fundo);
    fundoLayout->addStretch();
    fundoLayout->addWidget(BIB_ResultadosWeb, 0, Qt::AlignRight);
    setCentralWidget(central);
    // Must come after every action exists. buildMenus finds the buttons' actions by name, and a
    // name it cannot find becomes a separator.
    buildMenus();

    STB_Principal = new QStatusBar(this);
    STB_Principal->setObjectName(QStringLiteral("STB_Principal"));
    STB_Principal->setSizeGripEnabled(false);
    panel0 = new QLabel(QString::fromUtf8("Corvane Informática"), STB_Principal);
    panel0->setFixedWidth(130);
    panel1 = new QLabel(InitialMessage(), STB_Principal);
    panel1->setMinimumWidth(360);
    for (QLabel* panel : {panel0, panel1}) {
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Progress texts name files and quote what was read: shown as written.
        panel->setTextFormat(Qt::PlainText);
    }
    Accessibility::showsData(panel1, QString::fromUtf8("Área de Mensagens"));
    STB_Principal->addWidget(panel0);
    // Long texts (the first steps, a file's path in a progress text) wrap in the room left.
    panel1->setWordWrap(true);
    // panel0 is fixed at 130 pixels; stretch 1 gives panel1 everything else.
    STB_Principal->addWidget(panel1, 1);
    setStatusBar(STB_Principal);

    // Centres the window on the primary screen's available area. When there is no screen, the
    // position is left to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    MessageArea::install(&messageSink, this);
    // Sets m_message through the sink to the initial text. Without this, m_message would stay
    // empty: leaving a control would blank the panel, and the window's own hint would never show.
    MessageArea::set(panel1->text());
    // Filters the whole application, so F1 and the status tips of every window's widgets pass
    // through eventFilter.
    qApp->installEventFilter(this);
}

TForm_Principal::~TForm_Principal()
{
    // Undoes both hooks from the constructor, in case the application outlives this window.
    qApp->removeEventFilter(this);
    MessageArea::install(nullptr, nullptr);
}

void TForm_Principal::buildMenus()
{
    // Every action of the buttons and keys, grouped by subject, each showing its key. The
    // buttons stay: the menus only list what the program can do. Their letters (Alt+) are
    // none of the buttons' letters; "Jogos" has no free one.
    const auto menu = [this](const char* name, const QString& title,
                             std::initializer_list<QAction*> actions) {
        QMenu* result = menuBar()->addMenu(title);
        result->setObjectName(QLatin1String(name));
        // A null entry means a separator. This also applies to a name that named() did not find.
        for (QAction* act : actions) {
            if (act)
                result->addAction(act);
            else
                result->addSeparator();
        }
        return result;
    };
    // Searches ACT_Principal only, so ACT_Ajuda and ACT_ResultadosWeb are passed in directly.
    const auto named = [this](const char* name) { return action(QLatin1String(name)); };
    MNU_Arquivo = menu("MNU_Arquivo", QStringLiteral("Ar&quivo"),
                       {named("ACT_Impressao"), nullptr, named("ACT_Abandonar")});
    MNU_Resultados = menu("MNU_Resultados", QStringLiteral("Resul&tados"),
                          {named("ACT_Resultados"), ACT_ResultadosWeb, named("ACT_Estatisticas")});
    MNU_Jogos = menu("MNU_Jogos", QStringLiteral("Jogos"),
                     {named("ACT_Jogos"), named("ACT_Jogadores"), named("ACT_Filtros")});
    // The tools on the data, each opening its window as the options page's buttons do.
    const auto tool = [this](const char* name, const QString& caption, const QString& tip) {
        const QString opener = QLatin1String(name);
        auto* act = new QAction(caption, this);
        act->setObjectName(opener);
        act->setStatusTip(tip);
        // Like the buttons' actions, disabled when no window opener is registered under that name.
        act->setEnabled(WindowOpeners::has(opener));
        connect(act, &QAction::triggered, this,
                [this, opener] { WindowOpeners::open(opener, this); });
        return act;
    };
    MNU_Ferramentas =
        menu("MNU_Ferramentas", QStringLiteral("Ferra&mentas"),
             {named("ACT_Opcoes"), nullptr,
              tool("ACT_CopiaSeguranca", QString::fromUtf8("Cópia de &Segurança..."),
                   QString::fromUtf8("Grava uma cópia de segurança da base de dados num arquivo.")),
              tool("ACT_RestauraCopia", QString::fromUtf8("&Restaurar Cópia..."),
                   QString::fromUtf8("Troca a base de dados pela de uma cópia de segurança.")),
              nullptr,
              tool("ACT_VerificaBase", QString::fromUtf8("&Verificar Base de Dados"),
                   QString::fromUtf8("Verifica se o arquivo da base de dados está íntegro."))});
    MNU_Ajuda = menu("MNU_Ajuda", QStringLiteral("Aj&uda"), {ACT_Ajuda, named("ACT_Sobre")});
}

// A linear search over the nine actions of the button column. Returns nullptr when no action has
// that object name.
QAction* TForm_Principal::action(const QString& name) const
{
    for (QAction* act : ACT_Principal)
        if (act->objectName() == name)
            return act;
    return nullptr;
}

void TForm_Principal::setMessageText(const QString& text)
{
    // Records the text as the message to restore after a hint. Clearing m_showsHint means a later
    // empty status tip leaves this new text in place.
    m_message = text;
    m_showsHint = false;
    panel1->setText(text);
    // repaint() paints at once rather than waiting for the event loop, so progress texts show
    // while the caller is busy. m_repaints.due() skips the repaint when the last one was too
    // recent.
    if (m_repaints.due())
        STB_Principal->repaint();
}

void TForm_Principal::suggestFirstSteps()
{
    // Mega Sena is read only when the Dupla Sena read gave a value. A read with no value for
    // either lottery ends the method without a message.
    const std::optional<int> duplaSena =
        readLastContest(*TForm_Dados::instance(), Lottery::DuplaSena);
    const std::optional<int> megaSena =
        duplaSena ? readLastContest(*TForm_Dados::instance(), Lottery::MegaSena) : std::nullopt;
    // The message shows only when both reads gave 0. For example, Dupla Sena 0 with Mega Sena 12
    // returns, and Dupla Sena 0 with Mega Sena 0 writes the message.
    if (!megaSena || *duplaSena != 0 || *megaSena != 0)
        return;
    MessageArea::set(QString::fromUtf8(
        "Nenhum resultado gravado ainda: em Resultados (F2), importe o arquivo de resultados "
        "(Ctrl+I na matriz de resultados) ou atualize pela Internet. As estatísticas se "
        "atualizam sozinhas a cada resultado gravado."));
}

QString TForm_Principal::messageText() const
{
    // The panel's current text, which may be a hint covering the message rather than m_message.
    return panel1->text();
}

void TForm_Principal::closeEvent(QCloseEvent* event)
{
    // The close is always accepted. ended() is emitted here only when ACT_Abandonar did not
    // already do it.
    event->accept();
    if (!m_ending) {
        m_ending = true;
        emit ended();
    }
}

bool TForm_Principal::eventFilter(QObject* watched, QEvent* event)
{
    // The application's hint: the long part of the hint under the mouse shows in the message
    // area while the mouse is over its control (a control without a hint leaves the text as it
    // is); when the mouse leaves, the message it covered comes back. The main window's own
    // hint, under the mouse wherever no control is, only fills an area that holds no message.
    // F1 in any window of the program: the guide at that window's chapter (the main window
    // has its own action for it).
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
        // The top-level window of the widget that got the key. F1 inside the guide's own window
        // passes through untouched.
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!qobject_cast<TForm_Ajuda*>(window)) {
            TForm_Ajuda::showGuide(m_programFolder, window);
            // Returning true consumes the key, so the widget with focus never sees this F1.
            return true;
        }
    }
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // An empty tip arrives when the mouse leaves a control. The message comes back only if a
        // hint is showing, so a message written meanwhile is kept.
        if (tip.isEmpty()) {
            if (m_showsHint) {
                m_showsHint = false;
                panel1->setText(m_message);
            }
        } else if (watched != this || m_message == InitialMessage()) {
            m_showsHint = true;
            panel1->setText(tip);
        }
        // Returning true for the window's own tips also applies to empty ones. This stops
        // QMainWindow from writing them into the status bar over the panels.
        if (watched == this)
            return true; // QMainWindow would show it over the panels
    }
    return QMainWindow::eventFilter(watched, event);
}
