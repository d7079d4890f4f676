#pragma once
#include <QStringList>

// The insert of one frequency row (SQQ_Ins_1 to SQQ_Ins_4, size 1 to 4): numbers, draw code,
// counters, date and remark as named parameters.
QStringList frequencyInsertSql(int size);
