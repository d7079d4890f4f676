// Dialogs and message boxes sized for the default font: the caption shows whole in the title
// bar, and every edit that takes up to 60 characters shows that many of the widest capitals.
#include "support/test_support.h"

#include "common/config_file.h"
#include "gui/widget_message_service.h"
#include "pools/Unid_Jogadores_Cad.h"
#include "shell/Unid_Acesso.h"
#include "shell/Unid_Configura_Opcoes.h"
#include "shell/Unid_Sobre.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using DialogFactory = std::function<std::unique_ptr<QDialog>(const TestProgramFolder&)>;
Q_DECLARE_METATYPE(DialogFactory)

class TestDialogLayout : public QObject
{
    Q_OBJECT
private slots:
    void captionAndFieldsShowWhole_data();
    void captionAndFieldsShowWhole();
    void messageBoxCaptionShowsWhole();
};

void TestDialogLayout::captionAndFieldsShowWhole_data()
{
    QTest::addColumn<DialogFactory>("create");
    QTest::newRow("login") << DialogFactory(
        [](const TestProgramFolder&) { return std::make_unique<TForm_Acesso>(LoginSettings{}); });
    QTest::newRow("options") << DialogFactory([](const TestProgramFolder& folder) {
        return std::make_unique<TForm_Configura_Opcoes>(ConfigFile::pathIn(folder.path()));
    });
    QTest::newRow("about") << DialogFactory([](const TestProgramFolder& folder) {
        return std::make_unique<TForm_Sobre>(folder.path());
    });
    QTest::newRow("player entry") << DialogFactory(
        [](const TestProgramFolder&) { return std::make_unique<TForm_Jogadores_Cad>(0); });
}

void TestDialogLayout::captionAndFieldsShowWhole()
{
    QFETCH(DialogFactory, create);
    RecordingMessageService messages;
    TestProgramFolder folder;
    folder.writeDefaultConfig();
    const std::unique_ptr<QDialog> dialog = create(folder);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    // The caption, and room for the window icon and three title-bar buttons of about 32 pixels.
    const QFontMetrics font(QApplication::font());
    const int captionRoom = font.horizontalAdvance(dialog->windowTitle()) + 4 * 32;
    QVERIFY2(dialog->minimumSizeHint().width() >= captionRoom ||
                 dialog->minimumWidth() >= captionRoom,
             qPrintable(QStringLiteral("%1 < %2").arg(dialog->width()).arg(captionRoom)));
    QVERIFY(dialog->width() >= captionRoom);

    // Each page of a page control is laid out when it shows.
    QList<QWidget*> pages{dialog.get()};
    for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->widget(i);
    for (QWidget* page : pages) {
        if (auto* tabs = qobject_cast<QTabWidget*>(
                page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(page);
        QApplication::processEvents();
        for (const QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            if (edit->maxLength() > 60 || !edit->isVisible())
                continue;
            // The frame and the inner margins take about four pixels a side; W is the widest
            // capital.
            const int text =
                edit->fontMetrics().horizontalAdvance(QString(edit->maxLength(), QLatin1Char('W')));
            QVERIFY2(edit->width() - 8 >= text, qPrintable(QStringLiteral("%1: %2 < %3")
                                                               .arg(edit->objectName())
                                                               .arg(edit->width() - 8)
                                                               .arg(text)));
        }
    }
}

// A box of three short lines under a long caption, as the bet import reports its result.
void TestDialogLayout::messageBoxCaptionShowsWhole()
{
    WidgetMessageService boxes;
    MessageService* previous = MessageService::install(&boxes);
    const QString caption = QStringLiteral("Resultado do Processamento - Importa Apostas");
    int width = 0;
    QTimer::singleShot(0, [&width] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        width = box->width();
        box->accept();
    });
    boxes.show(caption, MessageService::Icon::Information,
               QStringLiteral("Total de Registros: 2\rRegistros Importados: 2\rRegistros "
                              "Rejeitados: 0"),
               {MessageService::Answer::Ok});
    MessageService::install(previous);

    const int captionRoom = QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 4 * 32;
    QVERIFY2(width >= captionRoom,
             qPrintable(QStringLiteral("%1 < %2").arg(width).arg(captionRoom)));
}

QTEST_MAIN(TestDialogLayout)
#include "tst_dialog_layout.moc"
