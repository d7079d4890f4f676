#include "gui/widget_message_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::StandardButton standardButton(MessageService::Answer answer)
{
    switch (answer) {
    case MessageService::Answer::Yes:
        return QMessageBox::Yes;
    case MessageService::Answer::No:
        return QMessageBox::No;
    case MessageService::Answer::Cancel:
        return QMessageBox::Cancel;
    case MessageService::Answer::Ok:
    case MessageService::Answer::OpenFile:
    case MessageService::Answer::OpenFolder:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MessageService::Icon icon)
{
    switch (icon) {
    case MessageService::Icon::Information:
        return QMessageBox::Information;
    case MessageService::Icon::Warning:
        return QMessageBox::Warning;
    case MessageService::Icon::Error:
        return QMessageBox::Critical;
    case MessageService::Icon::Question:
        return QMessageBox::Question;
    case MessageService::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageService::Answer WidgetMessageService::show(const QString& caption, Icon icon,
                                                  const QString& text, QList<Answer> buttons)
{
    QMessageBox box(boxIcon(icon), caption, messageLines(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Messages quote outside text (page cells, file names, engine messages): shown as written,
    // never read as markup.
    box.setTextFormat(Qt::PlainText);
    // A box shown during a long run, whose other windows are disabled, still takes its answer.
    box.setEnabled(true);
    if (buttons.isEmpty())
        buttons = {Answer::Ok};
    QList<QAbstractButton*> added;
    for (Answer answer : buttons) {
        if (answer == Answer::OpenFile)
            added << box.addButton(QStringLiteral("Abrir o arquivo"), QMessageBox::ActionRole);
        else if (answer == Answer::OpenFolder)
            added << box.addButton(QStringLiteral("Abrir a pasta"), QMessageBox::ActionRole);
        else
            added << box.addButton(standardButton(answer));
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
    // A box is at least as wide as its caption with the title bar's icon and three buttons of
    // about 32 pixels: a short text under a long caption would cut the caption.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(caption) + 4 * 32, 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    const qsizetype pressed = added.indexOf(box.clickedButton());
    if (pressed >= 0)
        return buttons[pressed];
    return buttons.last();
}

QString WidgetMessageService::openFileName(const QString& caption, const QString& folder,
                                           const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString WidgetMessageService::saveFileName(const QString& caption, const QString& folder,
                                           const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, folder, filter);
}
