/*
 * Helpers for line edits and hints. They split a "short|long" hint at its first bar, use a shared
 * proxy style to change the password echo character, and add a validator that turns input into
 * upper case. A textChanged handler puts back the last accepted text whenever new text cannot be
 * held by the configuration file.
 */
#include "gui/hints.h"

#include "common/message_service.h"
#include "common/win1252.h"
#include "data/win1252.h"
#include "shell/config_file.h"
#include "shell/message_service.h"

#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>
#include <QValidator>

#include <memory>

namespace {

class PasswordCharacterStyle final : public QProxyStyle
{
public:
    explicit PasswordCharacterStyle(QChar character) : m_character(character) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_character.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_character;
};

class UpperCaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Uses the default locale's upper-case rules and never returns Invalid, so the validator
        // rewrites the text instead of blocking keys.
        input = QLocale().toUpper(input);
        return Acceptable;
    }
};

} // namespace

QString Hints::shortPart(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString Hints::longPart(const QString& hint)
{
    // Only the first bar splits the hint: for "a|b|c" the short part is "a" and the long part is
    // "b|c". With no bar, both parts are the whole hint.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void Hints::set(QWidget* widget, const QString& hint)
{
    widget->setToolTip(shortPart(hint));
    widget->setStatusTip(longPart(hint));
}

void Hints::setPasswordCharacter(QLineEdit* edit, QChar character)
{
    // One style per character for the whole process: a widget does not own its style, and a
    // style freed before its widget would be used during the widget's destruction.
    static QHash<char16_t, PasswordCharacterStyle*> styles;
    // The reference into the hash lets the first call for a character create its style and store
    // it with a single lookup.
    PasswordCharacterStyle*& style = styles[character.unicode()];
    if (!style)
        style = new PasswordCharacterStyle(character);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

void Hints::forceUpperCase(QLineEdit* edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

void Hints::acceptConfigurationText(QLineEdit* edit)
{
    // The last text that fits: a text that does not fit can only come from typing or pasting.
    auto accepted = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, accepted](const QString& text) {
        const QString refused = Win1252::unrepresentable(text);
        const bool control = ConfigFile::holdsControlCharacter(text);
        if (refused.isEmpty() && !control) {
            *accepted = text;
            return;
        }
        // Moves the cursor back by the length the refused change added. Pasting 2 characters at
        // position 5 leaves the cursor at 7, with the text 2 longer, so it returns to 5. qMax
        // keeps the result from going below 0.
        const int cursor = edit->cursorPosition() - int(text.size() - accepted->size());
        edit->setText(*accepted);
        edit->setCursorPosition(qMax(0, cursor));
        MessageService::instance().show(
            QString::fromUtf8("Atenção"), MessageService::Icon::Warning,
            control ? QString::fromUtf8("Quebras de linha, tabulações e outros caracteres de "
                                        "controle não podem ser usados neste campo.")
                    : QString::fromUtf8("O caractere \"%1\" não pode ser usado neste campo.\rUse "
                                        "letras, números e sinais do português (conjunto "
                                        "Windows-1252).")
                          .arg(refused),
            {MessageService::Answer::Ok});
    });
}
