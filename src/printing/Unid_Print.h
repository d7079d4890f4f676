#pragma once
#include <QDialog>

#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct ReportDocument;

// The print options of a previewed report: printer, copies and the pages to print.
class TForm_Print : public QDialog
{
    Q_OBJECT
public:
    TForm_Print(const ReportDocument& document, QWidget* parent = nullptr);
    ~TForm_Print() override;

    QGroupBox* GBImpressora;
    QLabel* LabImpressora;
    QPushButton* BBOpcoes;
    QPushButton* BBImprimir;
    QPushButton* BBCancelar;
    QSpinBox* SECopias;
    QGroupBox* GBPaginas;
    QRadioButton* RBTodas;
    QRadioButton* RBSelecao;
    QLineEdit* EDSelecao;
    QRadioButton* RBPaginas;
    QSpinBox* SEDe;
    QSpinBox* SEAte;

    void RGPaginas();
    void BBOpcoesClick();
    void BBImprimirClick();

    // The pages of the report a selection text names ("1-3,5"), in order; nothing when the
    // text is not a list of pages and ranges.
    static std::optional<QList<int>> selectedPages(const QString& selection, int pageCount);

private:
    std::unique_ptr<QPrinter> m_printer;
    const ReportDocument& m_document;
};
