#include "gui/window_size.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

int WindowSize::captionWidth(const QWidget* window)
{
    return QFontMetrics(QApplication::font()).horizontalAdvance(window->windowTitle()) +
           TitleBarExtra;
}

int WindowSize::editWidth(const QLineEdit* edit, int characters)
{
    // W, the widest capital: a name of wide letters shows whole too.
    const int text = edit->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('W')));
    // The frame and the inner margins the style draws around the text.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    const QMargins margins = edit->textMargins();
    const QSize contents(text + margins.left() + margins.right() + 10, edit->sizeHint().height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
}

void WindowSize::fit(QWidget* window)
{
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->maxLength() > LongestEditShownWhole)
            continue;
        const int needed = editWidth(edit, edit->maxLength());
        if (edit->minimumWidth() >= needed)
            continue;
        edit->setMinimumWidth(needed);
        if (edit->maximumWidth() < needed)
            edit->setMaximumWidth(needed);
    }
    // A layout that fixes the window's size follows its own hint, not the window's minimum.
    const int caption = captionWidth(window);
    if (auto* box = qobject_cast<QBoxLayout*>(window->layout());
        box && (box->direction() == QBoxLayout::TopToBottom ||
                box->direction() == QBoxLayout::BottomToTop))
        box->addStrut(caption);
    else
        window->setMinimumWidth(qMax(window->minimumWidth(), caption));
}
