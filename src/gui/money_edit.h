#pragma once

class QLineEdit;

namespace MoneyEdit {
// Makes an edit take an amount in reais as typed: digits, backspace, one decimal comma and two
// decimals after it. Letters, signs and the dot never go in, whether typed, pasted or set
// through the accessibility interface ("2.50" would otherwise read as 250,00).
void restrict(QLineEdit* edit);
} // namespace MoneyEdit
