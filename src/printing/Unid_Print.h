#pragma once
#include <QDialog>

#include <QList>
#include <QString>

#include <memory>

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

    // The pages of the report a selection text names ("1-3,5"), in order, or why the text is
    // refused: not a list of pages and ranges separated by commas ("1,,2" neither), or a range
    // whose first page comes after its last ("3-1").
    struct PageChoice
    {
        QList<int> pages;
        // Empty when the text is taken.
        QString refusal;
    };
    static PageChoice selectedPages(const QString& selection, int pageCount);

private:
    std::unique_ptr<QPrinter> m_printer;
    const ReportDocument& m_document;
};
