#include "shell/accessibility.h"

#include <QLabel>

void Accessibility::showsData(QLabel* label, const QString& meaning)
{
    // Without a name of its own, a label is named by its text, and setText announces the change.
    label->setAccessibleName(QString());
    label->setAccessibleDescription(meaning);
}
