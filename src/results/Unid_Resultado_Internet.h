#pragma once
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QUrl;
class QWidget;

// The operator's results web page: an address bar whose addresses open in the user's web
// browser. When no browser can be started the window says so and shows the address to copy.
class TForm_Resultado_Internet : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char* HomeAddress = "https://loterias.caixa.gov.br/Paginas/default.aspx";

    // How an address is opened, true when it was; the system's web browser unless a test
    // replaces it. Returns the previous one.
    using Navigator = std::function<bool(const QUrl&)>;
    static Navigator setNavigator(Navigator navigator);

    explicit TForm_Resultado_Internet(QWidget* parent = nullptr);

    QWidget* PAN_Top;
    QPushButton* BIB_Home;
    QLabel* LAB_Endereco;
    QLineEdit* EDT_Endereco;
    QPushButton* BIB_Endereco;
    QPushButton* BIN_Sair;
    // Where the browser would be: what happened to the last address.
    QLabel* PAN_Cliente;

    void ACT_HomeExecute();
    void ACT_EnderecoExecute();
    void EDT_EnderecoChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void navigate(const QString& address);
    bool m_shown = false;
};

// Creates the window, shows it modally and frees it.
void openResultadoInternet(QWidget* parent);
