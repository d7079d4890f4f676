/*
 * Guards an edit against other users. read() keeps the row's values, and save() opens a
 * transaction and fetches the row again with WITH LOCK. It then compares that fetch with the kept
 * values. On a difference or a missing row it rolls back and warns. Otherwise it runs the caller's
 * write, commits and keeps the stored values for the next save. save() compares only with what the
 * last read() or save() kept.
 */
#include "data/row_check.h"

#include "common/message_service.h"
#include "data/Unid_Dados.h"

#include <QLocale>

RowCheck::RowCheck(TForm_Dados& dados, const QString& table, qint64 key,
                   QList<QPair<QString, QString>> shown)
    : m_dados(dados), m_query(dados, QStringLiteral("SQQ_Registro"),
                              {QStringLiteral("SELECT * FROM %1").arg(table),
                               QStringLiteral("WHERE PK_%1_NUR = :P_NUR").arg(table)}),
      m_key(key), m_shown(std::move(shown))
{
}

RowCheck::State RowCheck::fetch(bool lock, QList<QVariant>& values)
{
    // Any earlier lock clause is dropped first, so the statement carries WITH LOCK at most once
    // whatever the previous call asked.
    QStringList sql = m_query.sql();
    sql.removeAll(QStringLiteral("WITH LOCK"));
    if (lock)
        sql << QStringLiteral("WITH LOCK");
    m_query.setSql(sql);
    m_query.setParam(QStringLiteral("P_NUR"), m_key);
    if (!m_query.open())
        return State::Failed;
    if (m_query.eof())
        return State::Deleted;
    values.clear();
    // Column names are taken on each fetch, so that message() can find a shown column's position
    // in m_current.
    m_columns.clear();
    for (int c = 0; c < m_query.columnCount(); ++c) {
        m_columns << m_query.columnName(c);
        values << m_query.value(c);
    }
    m_query.close();
    return State::AsRead;
}

RowCheck::State RowCheck::read()
{
    return fetch(false, m_read);
}

RowCheck::State RowCheck::save(const std::function<bool()>& write)
{
    if (!m_dados.beginTransaction())
        return State::Failed;
    State state = fetch(true, m_current);
    // Every column is compared, so a change in a column the message does not show still counts as
    // Changed.
    if (state == State::AsRead && m_current != m_read)
        state = State::Changed;
    if (state != State::AsRead) {
        m_dados.rollback();
        // No box for Failed: the engine's message has already been shown.
        if (state != State::Failed)
            MessageService::warning(caption(), message(state));
        return state;
    }
    // The write runs inside the transaction that holds the row lock, so no other user can change
    // the row between the check and the write.
    if (!write()) {
        m_dados.rollback();
        return State::Failed;
    }
    if (!m_dados.commit())
        return State::Failed;
    // What this user stored is what the next save compares with.
    fetch(false, m_read);
    return State::AsRead;
}

QString RowCheck::caption()
{
    return QString::fromUtf8("Registro de outro usuário");
}

QString RowCheck::deletedText()
{
    return QString::fromUtf8("Este registro foi excluído por outro usuário. Nada foi gravado.");
}

QString RowCheck::message(State state) const
{
    if (state == State::Deleted)
        return deletedText();
    QStringList lines{QString::fromUtf8("Este registro foi alterado por outro usuário. Nada foi "
                                        "gravado; os valores gravados agora são:")};
    for (const auto& [column, caption] : m_shown) {
        const qsizetype index = m_columns.indexOf(column);
        // A shown column the result lacks is left out of the message.
        if (index < 0)
            continue;
        const QVariant value = m_current.value(index);
        // Amounts with their two decimals, as the windows show them.
        lines << QStringLiteral("%1 %2").arg(
            caption,
            value.typeId() == QMetaType::Double
                ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value.toDouble(), 'f', 2)
                : value.toString());
    }
    lines << QString::fromUtf8("Confira os valores e altere de novo, se for o caso.");
    // The lines are joined with carriage returns.
    return lines.join(QLatin1Char('\r'));
}
