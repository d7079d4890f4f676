#pragma once
#include "data/sql_query.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class TForm_Dados;

// A row a window shows for editing, saved only while it is still as the window read it: a
// change or a deletion by another user in the meantime is told, with the values stored now,
// instead of being overwritten without a word.
class RowCheck
{
public:
    enum class State
    {
        AsRead,
        Changed,
        Deleted,
        Failed, // the engine refused; its message was shown
    };
    // The row of `table` whose key (PK_<table>_NUR) is `key`; `shown` are the columns the
    // messages name, with their captions.
    RowCheck(TForm_Dados& dados, const QString& table, qint64 key,
             QList<QPair<QString, QString>> shown);

    // Reads the row as it is now: when the window shows it.
    State read();
    // Runs `write` in one transaction with the row locked, when the row is still as read;
    // otherwise says what happened to it (State::Changed, State::Deleted) and stores nothing.
    State save(const std::function<bool()>& write);
    // The message of a row changed or deleted by another user, with its values now.
    QString message(State state) const;
    // The caption and text of the box that tells a row was deleted by another user.
    static QString caption();
    static QString deletedText();

private:
    // The row now: State::AsRead with its values, State::Deleted, or State::Failed.
    State fetch(bool lock, QList<QVariant>& values);

    TForm_Dados& m_dados;
    SqlQuery m_query;
    qint64 m_key;
    QList<QPair<QString, QString>> m_shown;
    QStringList m_columns;
    QList<QVariant> m_read;
    QList<QVariant> m_current;
};
