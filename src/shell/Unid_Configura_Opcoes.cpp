/*
 * Builds and runs the options dialog that edits the program's configuration file. It has two
 * lottery pages made by one builder, plus access, database, internet and safety pages, all in a
 * tab control that sizes itself to the open page. The constructor builds every page first and then
 * fills each one from the file at m_configPath. Text fields filled through load(), and the access
 * password, are recorded in m_loaded, so valueToWrite can write back the file's exact value for
 * any field left as it was shown. Salvar saves only the page that is showing: its save method
 * checks the input, writes that page's keys, reports a failure through MessageService, and the
 * dialog closes only when the save succeeds.
 */
#include "shell/Unid_Configura_Opcoes.h"

#include "common/config_file.h"
#include "common/message_service.h"
#include "common/password_codec.h"
#include "common/win1252.h"
#include "data/Unid_Dados.h"
#include "data/database_care.h"
#include "data/shared_routines.h"
#include "gui/hints.h"
#include "gui/widget_kit.h"
#include "gui/window_openers.h"
#include "gui/window_size.h"
#include "results/web_results.h"
#include "shell/startup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "build_settings.h"

namespace {

// Captions and object-name suffixes of the six weekday boxes; day i is read from and written to
// character i + 1 of the Dias_Sorteio key.
const char* const DayCaptions[6] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB"};

// Section that holds both lottery pages' keys, each key prefixed by the page's code, as in
// DS_Update.
QString updates()
{
    return QStringLiteral("UPDATES");
}

// Section that holds the access page's keys: UserKey, LoginPrompt, Password and UserName.
QString access()
{
    return QStringLiteral("ACCESS");
}

// Section that holds the database location (Database) and the server password (Password).
QString databaseParams()
{
    return QStringLiteral("DBPARAMS");
}

// A labelled edit: the caption above the edit.
QLineEdit* labelledEdit(QWidget* parent, QGridLayout* grid, int row, int column,
                        const QString& name, const QString& caption, int columnSpan = 1)
{
    // Each labelled edit takes two grid rows, the caption at row and the edit at row + 1, which is
    // why callers step their rows by two (4, 6, 8 on a lottery page).
    QLabel* label = nullptr;
    QLineEdit* edit = WidgetKit::captionedEdit(parent, name, caption, label);
    Hints::acceptConfigurationText(edit);
    grid->addWidget(label, row, column, 1, columnSpan);
    grid->addWidget(edit, row + 1, column, 1, columnSpan);
    return edit;
}

// The grid of a page with few fields, in the columns of the lottery pages.
QGridLayout* fieldGrid(QWidget* page)
{
    // Both columns get the same 200-pixel minimum that buildLotteryPage gives its own grid, so
    // pages with few fields line up with the lottery pages.
    auto* grid = new QGridLayout(page);
    grid->setColumnMinimumWidth(0, 200);
    grid->setColumnMinimumWidth(1, 200);
    return grid;
}

// A page control as wide as its widest page and as tall as the page open: a page with few
// fields shows no empty band under them.
class PagesSizedToTheOpenOne final : public QTabWidget
{
public:
    explicit PagesSizedToTheOpenOne(QWidget* parent) : QTabWidget(parent)
    {
        // A page change makes the layout ask for the size hints again; because the dialog's layout
        // uses SetFixedSize, the dialog then takes the new height.
        connect(this, &QTabWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override { return openPageHeight(QTabWidget::sizeHint()); }
    QSize minimumSizeHint() const override { return openPageHeight(QTabWidget::minimumSizeHint()); }

private:
    // Takes the hint QTabWidget computes over all pages and removes the gap between the tallest
    // page and the open one. For example, a hint 460 high with a tallest page of 400 and an open
    // page of 150 becomes 210. The width is left alone, so every page keeps the widest page's
    // width, and with no current page the hint is unchanged.
    QSize openPageHeight(QSize whole) const
    {
        int tallest = 0;
        for (int i = 0; i < count(); ++i)
            tallest = std::max(tallest, widget(i)->sizeHint().height());
        if (currentWidget())
            whole.rheight() -= tallest - currentWidget()->sizeHint().height();
        return whole;
    }
};

} // namespace

TForm_Configura_Opcoes::TForm_Configura_Opcoes(const QString& configPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_configPath(configPath)
{
    setObjectName(QStringLiteral("TForm_Configura_Opcoes"));
    setWindowTitle(QString::fromUtf8(".: Zephano 2010 - Opções de Configuração :."));

    PGC_Configuracoes = new PagesSizedToTheOpenOne(this);
    PGC_Configuracoes->setObjectName(QStringLiteral("PGC_Configuracoes"));
    PGC_Configuracoes->setAccessibleName(QString::fromUtf8("Configurações"));
    // The tab bar reads by this name, whichever page is open.
    PGC_Configuracoes->tabBar()->setAccessibleName(QString::fromUtf8("Páginas da configuração"));
    // Tabs appear in build order. DS and MS differ only in their code, which prefixes their object
    // names and configuration keys.
    DS = buildLotteryPage(QStringLiteral("DS"), QStringLiteral("&Dupla Sena"));
    MS = buildLotteryPage(QStringLiteral("MS"), QStringLiteral("&Mega Sena"));
    TBS_Senha = buildAccessPage();
    TBS_Base = buildDatabasePage();
    TBS_Internet = buildInternetPage();
    TBS_Seguranca = buildSafetyPage();

    // Cancelar rejects without writing anything; auto-default is off so that Enter stays with
    // Salvar, the default button.
    BIB_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BIB_Cancelar->setObjectName(QStringLiteral("BIB_Cancelar"));
    BIB_Cancelar->setAutoDefault(false);
    BIB_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
    BIB_Salvar->setObjectName(QStringLiteral("BIB_Salvar"));
    BIB_Salvar->setDefault(true);
    connect(BIB_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BIB_Salvar, &QPushButton::clicked, this, &TForm_Configura_Opcoes::BIB_SalvarClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BIB_Cancelar);
    buttons->addWidget(BIB_Salvar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PGC_Configuracoes);
    layout->addLayout(buttons);
    // The dialog always takes its layout's size hint, so PagesSizedToTheOpenOne decides its height
    // each time the page changes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    WindowSize::fit(this);

    // Filling comes after every widget exists. Each fill reads the file again, and load() records
    // what it shows in m_loaded for valueToWrite.
    fillLotteryPage(DS);
    fillLotteryPage(MS);
    fillAccessPage();
    fillDatabasePage();
    fillInternetPage();
    fillSafetyPage();
    // Opens on the first lottery page, whichever page was built last.
    PGC_Configuracoes->setCurrentWidget(DS.page);
}

TForm_Configura_Opcoes::LotteryPage TForm_Configura_Opcoes::buildLotteryPage(const QString& code,
                                                                             const QString& caption)
{
    // The prefix, DS_ for example, is put before every UPDATES key this page reads and writes.
    LotteryPage p;
    p.prefix = code + QLatin1Char('_');
    p.page = new QWidget;
    p.page->setObjectName(QStringLiteral("TBS_") + code);
    auto* grid = new QGridLayout(p.page);
    grid->setColumnMinimumWidth(0, 200);
    grid->setColumnMinimumWidth(1, 200);

    p.atualiza =
        new QCheckBox(QString::fromUtf8("Atualização Automática - Servidor Zephano"), p.page);
    p.atualiza->setObjectName(QStringLiteral("CKB_%1_Atualiza").arg(code));
    grid->addWidget(p.atualiza, 0, 0, 1, 2);

    p.numeroSorteio =
        labelledEdit(p.page, grid, 1, 0, QStringLiteral("LED_%1_NumeroSorteio").arg(code),
                     QString::fromUtf8("Último Sorteio #:"));
    p.dataSorteio = WidgetKit::dateField(p.page, QDate(2000, 1, 1));
    p.dataSorteio->setObjectName(QStringLiteral("DTP_%1_Sorteio").arg(code));
    p.dataSorteio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    p.dataSorteio->setCalendarPopup(true);
    p.dataSorteio->setMinimumDate(QDate(1752, 9, 14));
    auto* dateLabel = new QLabel(QString::fromUtf8("Data Último Sorteio:"), p.page);
    dateLabel->setBuddy(p.dataSorteio);
    grid->addWidget(dateLabel, 1, 1);
    grid->addWidget(p.dataSorteio, 2, 1);

    p.dias = new QGroupBox(QStringLiteral(" Dias dos Sorteios Semanais "), p.page);
    p.dias->setObjectName(QStringLiteral("GRB_%1_Dias").arg(code));
    auto* days = new QGridLayout(p.dias);
    // The six day boxes sit in two columns of three: i % 3 is the row and i / 3 the column, so
    // SEG, TER and QUA fill the first column and QUI, SEX and SAB the second.
    for (int i = 0; i < 6; ++i) {
        p.dia[i] = new QCheckBox(QString::fromLatin1(DayCaptions[i]), p.dias);
        p.dia[i]->setObjectName(
            QStringLiteral("CKB_%1_%2").arg(code, QString::fromLatin1(DayCaptions[i])));
        days->addWidget(p.dia[i], i % 3, i / 3);
    }
    grid->addWidget(p.dias, 3, 0, 1, 2);

    // The server and file edits span both columns; the user and password edits share row 8 side by
    // side.
    p.servidorFTP = labelledEdit(p.page, grid, 4, 0, QStringLiteral("LED_%1ServidorFTP").arg(code),
                                 QStringLiteral("Endereço do Servidor de Resultados (FTP):"), 2);
    p.arquivoFTP = labelledEdit(p.page, grid, 6, 0, QStringLiteral("LED_%1ArquivoFTP").arg(code),
                                QStringLiteral("Nome do arquivo de resultado:"), 2);
    p.usuarioFTP = labelledEdit(p.page, grid, 8, 0, QStringLiteral("LED_%1UsuarioFTP").arg(code),
                                QString::fromUtf8("Nome do Usuário FTP:"));
    p.senhaFTP = labelledEdit(p.page, grid, 8, 1, QStringLiteral("LED_%1SenhaFTP").arg(code),
                              QString::fromUtf8("Senha do Usuário FTP:"));
    Hints::setPasswordCharacter(p.senhaFTP, QLatin1Char('#'));
    // The stretch below the last edit keeps the fields packed at the top of the page.
    grid->setRowStretch(10, 1);

    PGC_Configuracoes->addTab(p.page, caption);
    return p;
}

QWidget* TForm_Configura_Opcoes::buildAccessPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TBS_Senha"));
    QGridLayout* grid = fieldGrid(page);

    LED_ChaveUsuario = labelledEdit(page, grid, 0, 0, QStringLiteral("LED_ChaveUsuario"),
                                    QString::fromUtf8("Chave Usuário:"));
    // These lengths also limit what load() accepts from the file: a stored key longer than 8
    // characters is refused, and the field is left empty.
    LED_ChaveUsuario->setMaxLength(8);
    Hints::forceUpperCase(LED_ChaveUsuario);
    CKB_LoginPrompt = new QCheckBox(QStringLiteral("Solicita senha de acesso"), page);
    CKB_LoginPrompt->setObjectName(QStringLiteral("CKB_LoginPrompt"));
    grid->addWidget(CKB_LoginPrompt, 1, 1);

    LED_SenhaUsuario = labelledEdit(page, grid, 2, 0, QStringLiteral("LED_SenhaUsuario"),
                                    QString::fromUtf8("Senha Usuário:"));
    LED_SenhaUsuario->setMaxLength(32);
    Hints::setPasswordCharacter(LED_SenhaUsuario, QLatin1Char('#'));
    Hints::set(LED_SenhaUsuario,
               QString::fromUtf8("Senha|A senha do usuário deve ter, no mínimo 8, e no máximo 32 "
                                 "caracteres."));
    CKB_MostrarSenha = new QCheckBox(QStringLiteral("Mostrar Senha"), page);
    CKB_MostrarSenha->setObjectName(QStringLiteral("CKB_MostrarSenha"));
    grid->addWidget(CKB_MostrarSenha, 3, 1);
    connect(CKB_MostrarSenha, &QCheckBox::toggled, this,
            &TForm_Configura_Opcoes::CKB_MostrarSenhaClick);

    LED_NomeUsuario = labelledEdit(page, grid, 4, 0, QStringLiteral("LED_NomeUsuario"),
                                   QString::fromUtf8("Nome do Usuário:"), 2);
    LED_NomeUsuario->setMaxLength(60);
    Hints::forceUpperCase(LED_NomeUsuario);

    PGC_Configuracoes->addTab(page, QStringLiteral("&Senha Acesso"));
    return page;
}

QWidget* TForm_Configura_Opcoes::buildDatabasePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TBS_Base"));
    QGridLayout* grid = fieldGrid(page);

    LED_BaseDados = labelledEdit(page, grid, 0, 0, QStringLiteral("LED_BaseDados"),
                                 QString::fromUtf8("Base de Dados:"), 2);
    // The location is only shown here; nothing in this dialog writes the Database key.
    LED_BaseDados->setReadOnly(true);
    LED_SenhaBase = labelledEdit(page, grid, 2, 0, QStringLiteral("LED_SenhaBase"),
                                 QString::fromUtf8("Senha da Base de Dados:"));
    LED_SenhaBase->setMaxLength(32);
    Hints::setPasswordCharacter(LED_SenhaBase, QLatin1Char('#'));
    Hints::set(LED_SenhaBase,
               QString::fromUtf8("Senha da Base|A senha do usuário ZEPHANO no servidor, a mesma "
                                 "escolhida no Credenciador."));
    CKB_MostrarSenhaBase = new QCheckBox(QStringLiteral("Mostrar Senha"), page);
    CKB_MostrarSenhaBase->setObjectName(QStringLiteral("CKB_MostrarSenhaBase"));
    grid->addWidget(CKB_MostrarSenhaBase, 3, 1);
    // This password's visibility follows the box directly, unlike the access page's, which goes
    // through CKB_MostrarSenhaClick.
    connect(CKB_MostrarSenhaBase, &QCheckBox::toggled, this, [this](bool shown) {
        LED_SenhaBase->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    LAB_SenhaBase = new QLabel(page);
    LAB_SenhaBase->setObjectName(QStringLiteral("LAB_SenhaBase"));
    LAB_SenhaBase->setWordWrap(true);
    grid->addWidget(LAB_SenhaBase, 4, 0, 1, 2);

    PGC_Configuracoes->addTab(page, QStringLiteral("&Base de Dados"));
    return page;
}

void TForm_Configura_Opcoes::fillDatabasePage()
{
    const ConfigFile config(m_configPath);
    const QString database = config.readString(databaseParams(), QStringLiteral("Database"),
                                               QStringLiteral("dados\\zephano.fdb"));
    // A relative location is resolved against the configuration file's folder, the same base that
    // localDatabase uses.
    LED_BaseDados->setText(database);
    // A file opened in-process is not asked for a password: only a server's user has one.
    const bool onServer =
        !DatabaseLocation::resolve(QFileInfo(m_configPath).absolutePath(), database).local;
    // A local database disables both password controls, and saveDatabasePage treats a disabled
    // field as nothing to save.
    LED_SenhaBase->setEnabled(onServer);
    CKB_MostrarSenhaBase->setEnabled(onServer);
    LAB_SenhaBase->setText(
        onServer ? QString::fromUtf8("A senha do usuário ZEPHANO neste servidor, escolhida no "
                                     "Credenciador.")
                 : QString::fromUtf8("A base de dados é um arquivo neste computador, aberto pelo "
                                     "próprio programa: não há senha a informar. A senha só vale "
                                     "para uma base num servidor Firebird."));
    // Only a server location reads the stored password, so for a local file the field stays empty.
    if (onServer)
        LED_SenhaBase->setText(QString::fromLatin1(DecodificaSenha(
            config.readString(databaseParams(), QStringLiteral("Password"), QString())
                .toLatin1())));
}

QWidget* TForm_Configura_Opcoes::buildInternetPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TBS_Internet"));
    QGridLayout* grid = fieldGrid(page);
    LED_EnderecoServico =
        labelledEdit(page, grid, 0, 0, QStringLiteral("LED_EnderecoServico"),
                     QString::fromUtf8("Endereço do serviço de resultados da Caixa:"));
    LED_EnderecoServico->setMinimumWidth(400);
    Hints::set(LED_EnderecoServico,
               QString::fromUtf8("Endereço|Endereço do serviço de resultados (https://...); "
                                 "vazio volta ao endereço da Caixa."));
    CKB_VerificaInicio =
        new QCheckBox(QString::fromUtf8("&Verificar concursos novos ao iniciar"), page);
    CKB_VerificaInicio->setObjectName(QStringLiteral("CKB_VerificaInicio"));
    grid->addWidget(CKB_VerificaInicio, 2, 0);
    PGC_Configuracoes->addTab(page, QStringLiteral("&Internet"));
    return page;
}

void TForm_Configura_Opcoes::fillInternetPage()
{
    // The settings reader supplies both values, including whatever it returns when the keys are
    // absent.
    const WebResults::Settings settings = WebResults::Settings::read(m_configPath);
    LED_EnderecoServico->setText(settings.baseAddress);
    CKB_VerificaInicio->setChecked(settings.checkAtStart);
}

bool TForm_Configura_Opcoes::saveInternetPage()
{
    QString address = LED_EnderecoServico->text().trimmed();
    if (address.isEmpty())
        address = QString::fromLatin1(WebResults::Settings::DefaultBaseAddress);
    if (!address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) &&
        !address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        MessageService::warning(QString::fromUtf8("Atenção"),
                                QString::fromUtf8("O endereço do serviço começa com https://."));
        LED_EnderecoServico->setFocus();
        return false;
    }
    ConfigFile config(m_configPath);
    const QString section = QLatin1String(WebResults::Settings::Section);
    // Both keys go in one writeStrings call, with the check box stored as 1 or 0.
    const bool saved = config.writeStrings({
        {section, QStringLiteral("Endereco_Base"), address},
        {section, QStringLiteral("Verifica_Ao_Iniciar"),
         CKB_VerificaInicio->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
    });
    if (!saved)
        MessageService::error(config.lastError());
    return saved;
}

QWidget* TForm_Configura_Opcoes::buildSafetyPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TBS_Seguranca"));
    QGridLayout* grid = fieldGrid(page);
    CKB_CopiaSemanal =
        new QCheckBox(QString::fromUtf8("Cópia &automática semanal ao iniciar o programa"), page);
    CKB_CopiaSemanal->setObjectName(QStringLiteral("CKB_CopiaSemanal"));
    grid->addWidget(CKB_CopiaSemanal, 0, 0, 1, 2);
    SPE_CopiasMantidas = new QSpinBox(page);
    SPE_CopiasMantidas->setObjectName(QStringLiteral("SPE_CopiasMantidas"));
    // The number of kept copies ranges from 1 to 99.
    SPE_CopiasMantidas->setRange(1, 99);
    auto* keptLabel = new QLabel(QString::fromUtf8("Cópias automáticas &mantidas:"), page);
    keptLabel->setBuddy(SPE_CopiasMantidas);
    grid->addWidget(keptLabel, 1, 0);
    grid->addWidget(SPE_CopiasMantidas, 1, 1);
    LAB_Copias = new QLabel(page);
    LAB_Copias->setObjectName(QStringLiteral("LAB_Copias"));
    LAB_Copias->setTextFormat(Qt::PlainText);
    LAB_Copias->setWordWrap(true);
    // The label is focusable and selectable by keyboard so the summary can be reached without a
    // mouse; fillSafetyPage also sets it as the accessible name.
    LAB_Copias->setFocusPolicy(Qt::StrongFocus);
    LAB_Copias->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    grid->addWidget(LAB_Copias, 2, 0, 1, 2);
    // Makes each button's action: open the named window with this dialog as parent, then refill
    // the page so the count, size and date of the copies match what that window did. The names are
    // string literals, so capturing the pointer remains valid.
    const auto opening = [this](const char* name) {
        return [this, name] {
            WindowOpeners::open(QLatin1String(name), this);
            fillSafetyPage();
        };
    };
    WidgetKit::addButtons(
        page,
        {
            {&BIB_CopiaSeguranca, "BIB_CopiaSeguranca", QString::fromUtf8("Cópia de &Segurança..."),
             QString::fromUtf8("Cópia de Segurança|Grava uma cópia da base de dados num "
                               "arquivo."),
             opening("ACT_CopiaSeguranca")},
            {&BIB_RestauraCopia, "BIB_RestauraCopia", QString::fromUtf8("&Restaurar Cópia..."),
             QString::fromUtf8("Restaurar Cópia|Substitui os dados pelos de uma cópia de "
                               "segurança."),
             opening("ACT_RestauraCopia")},
            {&BIB_VerificaBase, "BIB_VerificaBase",
             QString::fromUtf8("&Verificar Base de Dados..."),
             QString::fromUtf8("Verificar Base de Dados|Procura problemas no arquivo da "
                               "base de dados."),
             opening("ACT_VerificaBase")},
        });
    grid->addWidget(BIB_CopiaSeguranca, 3, 0);
    grid->addWidget(BIB_RestauraCopia, 3, 1);
    grid->addWidget(BIB_VerificaBase, 4, 0);
    // A window without an opener (a test's own registry) leaves its button disabled.
    const std::pair<QPushButton*, const char*> openers[] = {
        {BIB_CopiaSeguranca, "ACT_CopiaSeguranca"},
        {BIB_RestauraCopia, "ACT_RestauraCopia"},
        {BIB_VerificaBase, "ACT_VerificaBase"}};
    for (const auto& [button, name] : openers)
        button->setEnabled(WindowOpeners::has(QLatin1String(name)));
    PGC_Configuracoes->addTab(page, QString::fromUtf8("Se&gurança"));
    return page;
}

QString TForm_Configura_Opcoes::localDatabase() const
{
    // Resolves the Database key, with the same default as fillDatabasePage, against the
    // configuration folder. It returns the connect string only for a local file and an empty
    // string for a server; fillSafetyPage uses that as its test.
    const DatabaseLocation location =
        DatabaseLocation::resolve(QFileInfo(m_configPath).absolutePath(),
                                  ConfigFile(m_configPath)
                                      .readString(databaseParams(), QStringLiteral("Database"),
                                                  QStringLiteral("dados\\zephano.fdb")));
    return location.local ? location.connectString : QString();
}

void TForm_Configura_Opcoes::fillSafetyPage()
{
    const DatabaseCare::CopySettings settings = DatabaseCare::CopySettings::read(m_configPath);
    // The stored values are shown even when the controls get disabled for a server database, so
    // saveSafetyPage writes them back unchanged.
    CKB_CopiaSemanal->setChecked(settings.weekly);
    SPE_CopiasMantidas->setValue(settings.kept);
    const QString database = localDatabase();
    // On a server both controls are disabled, and the label explains why instead of counting
    // copies.
    CKB_CopiaSemanal->setEnabled(!database.isEmpty());
    SPE_CopiasMantidas->setEnabled(!database.isEmpty());
    if (database.isEmpty()) {
        LAB_Copias->setText(QString::fromUtf8(
            "A base de dados está num servidor: as cópias automáticas são tarefa do "
            "administrador do servidor."));
        return;
    }
    const QList<QFileInfo> copies = DatabaseCare::automaticCopies(database);
    // The size is bytes divided by 1,048,576, shown with one decimal in the user's locale:
    // 5,767,168 bytes shows as 5.5 (or 5,5).
    QString text = QString::fromUtf8("Cópias automáticas em %1: %2, %3 MB no total.")
                       .arg(QDir::toNativeSeparators(DatabaseCare::copiesFolder(database)))
                       .arg(copies.size())
                       .arg(QLocale().toString(
                           double(DatabaseCare::copiesSize(database)) / (1024 * 1024), 'f', 1));
    // The last weekly copy is added only when its date is valid.
    if (settings.last.isValid())
        text += QString::fromUtf8(" Última cópia semanal: %1.")
                    .arg(settings.last.toString(QStringLiteral("dd/MM/yyyy")));
    LAB_Copias->setText(text);
    LAB_Copias->setAccessibleName(text);
}

bool TForm_Configura_Opcoes::saveSafetyPage()
{
    // Starts from the stored settings, so values not on this page, such as the last copy date,
    // stay as read.
    DatabaseCare::CopySettings settings = DatabaseCare::CopySettings::read(m_configPath);
    settings.weekly = CKB_CopiaSemanal->isChecked();
    settings.kept = SPE_CopiasMantidas->value();
    QString error;
    if (!settings.write(m_configPath, &error)) {
        MessageService::error(error);
        return false;
    }
    return true;
}

void TForm_Configura_Opcoes::fillLotteryPage(const LotteryPage& p)
{
    const ConfigFile config(m_configPath);
    const QString dnl = updates();
    auto key = [&p](const char* name) { return p.prefix + QLatin1String(name); };
    // The prefix picks the defaults: DS_ gets the first set, and any other prefix gets the second.
    const bool isDupla = p.prefix == QLatin1String("DS_");

    p.atualiza->setChecked(config.readString(dnl, key("Update"), QStringLiteral("0")) ==
                           QLatin1String("1"));
    // Character 0 of the days text is never read; day i comes from character i + 1. The DS default
    // 0010010 checks TER and SEX, and the MS default 0001001 checks QUA and SAB.
    const QString days = config.readString(
        dnl, key("Dias_Sorteio"), isDupla ? QStringLiteral("0010010") : QStringLiteral("0001001"));
    for (int i = 0; i < 6; ++i)
        p.dia[i]->setChecked(days.mid(i + 1, 1) == QLatin1String("1"));

    // A date that does not convert leaves only its own picker at the value of an absent key.
    const QString absentDate = QStringLiteral("19000101");
    const QString dateText = config.readString(dnl, key("Data_Concurso"), absentDate);
    // TextoData converts the stored text. An invalid result is reported with its key and file,
    // then replaced by the conversion of the absent-key value.
    QDate date = TextoData(dateText);
    if (!date.isValid()) {
        MessageService::error(
            QString::fromUtf8("'%1' não é uma data válida (chave %2 do arquivo %3).")
                .arg(dateText, key("Data_Concurso"), QDir::toNativeSeparators(m_configPath)));
        date = TextoData(absentDate);
    }
    p.dataSorteio->setDate(date);

    // Each text field goes through load(), which checks the stored value and records it for
    // valueToWrite; the FTP defaults come from the build settings.
    load(p.numeroSorteio, dnl, key("Ultimo_Concurso"), QStringLiteral("0"));
    load(p.servidorFTP, dnl, key("Servidor_FTP"), QString::fromUtf8(BuildSettings::FtpHost));
    load(p.arquivoFTP, dnl, key("Nome_Arquivo"),
         isDupla ? QStringLiteral("dsresult.rsx") : QStringLiteral("msresult.rsx"));
    load(p.usuarioFTP, dnl, key("Nome_Usuario"), QString::fromUtf8(BuildSettings::FtpUser));
    load(p.senhaFTP, dnl, key("Senha_Usuario"), QString::fromUtf8(BuildSettings::FtpPassword));
}

void TForm_Configura_Opcoes::load(QLineEdit* edit, const QString& section, const QString& key,
                                  const QString& whenAbsent)
{
    // Each call opens its own ConfigFile. A value longer than the edit's maxLength, or holding a
    // control character, is reported and not shown. Either way the raw value and the text actually
    // shown are recorded, so an untouched field writes back the file's value. For example, a
    // 12-character UserKey leaves the 8-character field empty, and saving it still empty keeps the
    // 12 characters.
    const QString value = ConfigFile(m_configPath).readString(section, key, whenAbsent);
    QString why;
    if (value.size() > edit->maxLength())
        why = QString::fromUtf8("tem %1 caracteres, e o campo aceita no máximo %2")
                  .arg(value.size())
                  .arg(edit->maxLength());
    else if (ConfigFile::holdsControlCharacter(value))
        why = QString::fromUtf8("tem quebra de linha, tabulação ou outro caractere de controle");
    if (!why.isEmpty())
        MessageService::error(QString::fromUtf8("O valor da chave %1 do arquivo %2 %3.\rO campo "
                                                "fica vazio; enquanto não for alterado, o valor "
                                                "do arquivo é mantido.")
                                  .arg(key, QDir::toNativeSeparators(m_configPath), why));
    edit->setText(why.isEmpty() ? value : QString());
    m_loaded.push_back(Loaded{edit, value, edit->text()});
}

QString TForm_Configura_Opcoes::valueToWrite(const QLineEdit* edit, const QString& changed) const
{
    // Returns the file's value while the edit still shows exactly what was shown after loading,
    // and `changed` otherwise. The first record for the edit decides, and an edit that was never
    // loaded always gets `changed`. Callers may pass a `changed` that differs from the text, as
    // with the encoded access password.
    for (const Loaded& loaded : m_loaded)
        if (loaded.edit == edit && edit->text() == loaded.shown)
            return loaded.value;
    return changed;
}

void TForm_Configura_Opcoes::fillAccessPage()
{
    const ConfigFile config(m_configPath);
    load(LED_ChaveUsuario, access(), QStringLiteral("UserKey"), QStringLiteral("ZEPHANO"));
    CKB_LoginPrompt->setChecked(config.readString(access(), QStringLiteral("LoginPrompt"),
                                                  QStringLiteral("0")) == QLatin1String("1"));
    // The password is shown decoded; left untouched, its encoded value is written back.
    const QString encoded =
        config.readString(access(), QStringLiteral("Password"), ConfigFile::absentLoginPassword());
    // The stored text becomes Windows-1252 bytes, goes through DecodificaSenha, and becomes text
    // again for display.
    LED_SenhaUsuario->setText(Win1252::decode(DecodificaSenha(Win1252::encode(encoded))));
    // Recorded here because it bypasses load(). An untouched field writes back the file's text as
    // read, not the displayed one, and no length or control-character check applies to it.
    m_loaded.push_back(Loaded{LED_SenhaUsuario, encoded, LED_SenhaUsuario->text()});
    load(LED_NomeUsuario, access(), QStringLiteral("UserName"),
         QString::fromUtf8("Corvane Informática"));
}

void TForm_Configura_Opcoes::CKB_MostrarSenhaClick()
{
    // Reads the box's state instead of the toggled argument; both give the same echo mode.
    LED_SenhaUsuario->setEchoMode(CKB_MostrarSenha->isChecked() ? QLineEdit::Normal
                                                                : QLineEdit::Password);
}

bool TForm_Configura_Opcoes::saveLotteryPage(const LotteryPage& p)
{
    ConfigFile config(m_configPath);
    auto setting = [&p](const char* name, const QString& value) {
        return ConfigFile::Setting{updates(), p.prefix + QLatin1String(name), value};
    };
    // Starts from seven zeros and puts day i at character i + 1, matching fillLotteryPage, so
    // character 0 is always saved as 0. With SEG and QUI checked the result is 0100100.
    QString days = QStringLiteral("0000000");
    for (int i = 0; i < 6; ++i)
        if (p.dia[i]->isChecked())
            days[i + 1] = QLatin1Char('1');
    // All eight keys go in one writeStrings call. The date and the check boxes are always written
    // from the widgets; the text fields go through valueToWrite.
    const bool saved = config.writeStrings({
        setting("Update", p.atualiza->isChecked() ? QStringLiteral("1") : QStringLiteral("0")),
        setting("Dias_Sorteio", days),
        setting("Ultimo_Concurso", valueToWrite(p.numeroSorteio, p.numeroSorteio->text())),
        setting("Data_Concurso", DataTexto(p.dataSorteio->date())),
        setting("Servidor_FTP", valueToWrite(p.servidorFTP, p.servidorFTP->text())),
        setting("Nome_Usuario", valueToWrite(p.usuarioFTP, p.usuarioFTP->text())),
        setting("Senha_Usuario", valueToWrite(p.senhaFTP, p.senhaFTP->text())),
        setting("Nome_Arquivo", valueToWrite(p.arquivoFTP, p.arquivoFTP->text())),
    });
    if (!saved)
        MessageService::error(config.lastError());
    return saved;
}

bool TForm_Configura_Opcoes::saveAccessPage()
{
    // The login compares the typed password trimmed: a login asked with no password could
    // never be passed again.
    if (CKB_LoginPrompt->isChecked() && trimBlanksAndControls(LED_SenhaUsuario->text()).isEmpty()) {
        MessageService::instance().show(
            QString::fromUtf8("Atenção"), MessageService::Icon::Warning,
            QString::fromUtf8("Para solicitar a senha de acesso, informe a senha do usuário."),
            {MessageService::Answer::Ok});
        PGC_Configuracoes->setCurrentWidget(TBS_Senha);
        LED_SenhaUsuario->setFocus();
        return false;
    }
    ConfigFile config(m_configPath);
    auto setting = [](const char* name, const QString& value) {
        return ConfigFile::Setting{access(), QLatin1String(name), value};
    };
    // The encoded form of the typed password is worked out on every save but used only when the
    // field no longer shows its loaded text. Otherwise the text read from the file is written back
    // unchanged.
    const bool saved = config.writeStrings({
        setting("LoginPrompt",
                CKB_LoginPrompt->isChecked() ? QStringLiteral("1") : QStringLiteral("0")),
        setting("UserKey", valueToWrite(LED_ChaveUsuario, LED_ChaveUsuario->text())),
        setting("UserName", valueToWrite(LED_NomeUsuario, LED_NomeUsuario->text())),
        setting("Password",
                valueToWrite(LED_SenhaUsuario, QString::fromLatin1(CodificaTexto(
                                                   Win1252::encode(LED_SenhaUsuario->text()))))),
    });
    if (!saved)
        MessageService::error(config.lastError());
    return saved;
}

bool TForm_Configura_Opcoes::saveDatabasePage()
{
    // A disabled field means a local database (see fillDatabasePage): nothing is written and the
    // save counts as done, so the dialog closes.
    if (!LED_SenhaBase->isEnabled())
        return true;
    // A server password may not be empty. Unlike the access page, it is written on every save,
    // re-encoded from the field's Latin-1 bytes, with no valueToWrite record.
    if (LED_SenhaBase->text().isEmpty()) {
        MessageService::instance().show(
            QString::fromUtf8("Atenção"), MessageService::Icon::Warning,
            QString::fromUtf8("Informe a senha do usuário ZEPHANO na base de dados do servidor."),
            {MessageService::Answer::Ok});
        LED_SenhaBase->setFocus();
        return false;
    }
    ConfigFile config(m_configPath);
    const bool saved =
        config.writeString(databaseParams(), QStringLiteral("Password"),
                           QString::fromLatin1(CodificaTexto(LED_SenhaBase->text().toLatin1())));
    if (!saved)
        MessageService::error(config.lastError());
    return saved;
}

void TForm_Configura_Opcoes::BIB_SalvarClick()
{
    // Only the page that is showing is checked and saved; edits on other pages are dropped when
    // the dialog closes. A failed save leaves the dialog open, with its message already shown. A
    // page that matches no branch closes the dialog without writing.
    QWidget* showing = PGC_Configuracoes->currentWidget();
    bool saved = true;
    if (showing == DS.page)
        saved = saveLotteryPage(DS);
    else if (showing == MS.page)
        saved = saveLotteryPage(MS);
    else if (showing == TBS_Senha)
        saved = saveAccessPage();
    else if (showing == TBS_Base)
        saved = saveDatabasePage();
    else if (showing == TBS_Internet)
        saved = saveInternetPage();
    else if (showing == TBS_Seguranca)
        saved = saveSafetyPage();
    if (saved)
        accept();
}
