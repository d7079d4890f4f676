#include "gui/money_edit.h"

#include "data/typed_money.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class MoneyValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return TypedMoney::isPartial(input) ? Acceptable : Invalid;
    }
};

} // namespace

void MoneyEdit::restrict(QLineEdit* edit)
{
    edit->setValidator(new MoneyValidator(edit));
}
