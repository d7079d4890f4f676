#include "gui/money_edit.h"

#include "common/message_service.h"
#include "data/typed_money.h"

#include <QLineEdit>
#include <QValidator>

#include <utility>

namespace {

// The field's length is checked here rather than by the edit, which would cut a pasted text to
// its length first and keep the rest ("99999999999,99" would become 999999999). A refused text
// is kept for the message.
class MoneyValidator final : public QValidator
{
public:
    MoneyValidator(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}

    State validate(QString& input, int&) const override
    {
        // Same length: the cursor stays where it was.
        input = TypedMoney::withDecimalComma(input);
        if (input.size() <= m_limit && TypedMoney::isPartial(input))
            return Acceptable;
        m_rejected = input;
        return Invalid;
    }

    int limit() const { return m_limit; }
    QString takeRejected() const { return std::exchange(m_rejected, QString()); }

private:
    int m_limit;
    mutable QString m_rejected;
};

// The part of `changed` that is not in `before`: what was typed, pasted or dropped.
QString inserted(const QString& before, const QString& changed)
{
    qsizetype head = 0;
    while (head < before.size() && head < changed.size() && before[head] == changed[head])
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < changed.size() - head &&
           before[before.size() - 1 - tail] == changed[changed.size() - 1 - tail])
        ++tail;
    return changed.mid(head, changed.size() - head - tail);
}

} // namespace

void MoneyEdit::restrict(QLineEdit* edit)
{
    const int limit = edit->maxLength();
    edit->setMaxLength(32767);
    auto* validator = new MoneyValidator(limit, edit);
    edit->setValidator(validator);
    // The text before a change, kept by an object the edit owns: a refused change is put back
    // without a textChanged.
    auto* shown = new QObject(edit);
    shown->setProperty("text", edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, shown,
                     [shown](const QString& text) { shown->setProperty("text", text); });
    // A refused key is simply not taken; a refused paste is told once the edit has put its
    // text back (a text set by the program stays, and is refused where it is read).
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, validator, shown, limit] {
        const QString rejected = validator->takeRejected();
        const QString piece = inserted(shown->property("text").toString(), rejected);
        if (piece.size() < 2)
            return;
        const QString why =
            TypedMoney::refusalOfInsert(edit->accessibleName(), piece, rejected, limit);
        if (why.isEmpty())
            return;
        QMetaObject::invokeMethod(
            edit,
            [edit, rejected, why] {
                if (edit->text() != rejected)
                    MessageService::warning(QStringLiteral("Valor recusado"), why);
            },
            Qt::QueuedConnection);
    });
}
