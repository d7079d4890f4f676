#pragma once

class QLineEdit;

namespace MoneyEdit {
// Makes an edit take an amount in reais as typed: digits, backspace, one decimal comma and two
// decimals after it, within the edit's length. A dot typed while there is no comma is the
// decimal comma (a keypad gives "."). Letters and signs never go in, whether typed, pasted or
// set through the accessibility interface. A pasted text that does not fit or is not an amount
// is refused whole, and a warning names the field (its accessible name) and the text.
void restrict(QLineEdit* edit);
} // namespace MoneyEdit
