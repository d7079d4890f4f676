#include "results/page_table.h"

#include <algorithm>

namespace {

// Attribute texts beyond this are not kept: only the tag name and the spans matter.
constexpr qsizetype MaxTagLength = 500;

struct NamedEntity
{
    const char* name;
    char16_t character;
};

// The entities the operator's pages and Portuguese texts use; others stay as written.
constexpr NamedEntity NamedEntities[] = {
    {"nbsp", u' '},   {"amp", u'&'},    {"lt", u'<'},     {"gt", u'>'},     {"quot", u'"'},
    {"apos", u'\''},  {"ordf", u'ª'},   {"ordm", u'º'},   {"aacute", u'á'}, {"eacute", u'é'},
    {"iacute", u'í'}, {"oacute", u'ó'}, {"uacute", u'ú'}, {"agrave", u'à'}, {"acirc", u'â'},
    {"ecirc", u'ê'},  {"ocirc", u'ô'},  {"atilde", u'ã'}, {"otilde", u'õ'}, {"ccedil", u'ç'},
    {"Aacute", u'Á'}, {"Eacute", u'É'}, {"Iacute", u'Í'}, {"Oacute", u'Ó'}, {"Uacute", u'Ú'},
    {"Agrave", u'À'}, {"Acirc", u'Â'},  {"Ecirc", u'Ê'},  {"Ocirc", u'Ô'},  {"Atilde", u'Ã'},
    {"Otilde", u'Õ'}, {"Ccedil", u'Ç'},
};

// Decodes the entity starting at text[at] ('&'); returns the characters it took, 0 for none.
int decodeEntity(const QString& text, qsizetype at, QString& out)
{
    qsizetype end = at + 1;
    while (end < text.size() && end - at <= 10 &&
           (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('#')))
        ++end;
    const QString name = text.mid(at + 1, end - at - 1);
    const bool semicolon = end < text.size() && text.at(end) == QLatin1Char(';');
    const int taken = static_cast<int>(end - at) + (semicolon ? 1 : 0);
    if (name.size() > 1 && name.startsWith(QLatin1Char('#')) && semicolon) {
        bool ok = false;
        const uint code = name.at(1).toLower() == QLatin1Char('x') ? name.mid(2).toUInt(&ok, 16)
                                                                   : name.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF)
            return 0;
        const char32_t character = code;
        out += QString::fromUcs4(&character, 1);
        return taken;
    }
    for (const NamedEntity& entity : NamedEntities)
        if (name == QLatin1String(entity.name)) {
            out += QChar(entity.character);
            return taken;
        }
    return 0;
}

QString cellText(const QString& raw)
{
    // Most cells hold neither an entity nor a control character.
    if (std::none_of(raw.begin(), raw.end(),
                     [](QChar c) { return c == QLatin1Char('&') || c.unicode() < 32; }))
        return raw.simplified();
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('&')) {
            const int taken = decodeEntity(raw, i, text);
            if (taken > 0) {
                i += taken - 1;
                continue;
            }
        }
        text += c.unicode() < 32 ? QChar(QLatin1Char(' ')) : c;
    }
    return text.simplified();
}

// The value of a numeric attribute ("rowspan=\"2\"") of a tag text; 1 when absent or odd.
int spanAttribute(const QString& tag, QLatin1String name)
{
    const qsizetype at = tag.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0)
        return 1;
    qsizetype i = at + name.size();
    while (i < tag.size() && (tag.at(i).isSpace() || tag.at(i) == QLatin1Char('=') ||
                              tag.at(i) == QLatin1Char('"') || tag.at(i) == QLatin1Char('\'')))
        ++i;
    qsizetype end = i;
    while (end < tag.size() && end - i < 4 && tag.at(end).isDigit())
        ++end;
    const int value = tag.mid(i, end - i).toInt();
    return value >= 1 ? value : 1;
}

class Reader
{
public:
    explicit Reader(PageTable::Table& table) : m_table(table) {}

    // False once reading has to stop.
    bool readLine(const QString& line, int index)
    {
        m_line = index;
        const qsizetype size = line.size();
        qsizetype at = 0;
        while (at < size) {
            if (m_inComment) {
                const qsizetype end = line.indexOf(QLatin1String("-->"), at);
                if (end < 0)
                    return true;
                m_inComment = false;
                at = end + 3;
            } else if (m_inTag) {
                const qsizetype end = line.indexOf(QLatin1Char('>'), at);
                const qsizetype stop = end < 0 ? size : end;
                m_tag +=
                    QStringView(line).mid(at, std::min(stop - at, MaxTagLength - m_tag.size()));
                if (end < 0)
                    return true;
                m_inTag = false;
                tag(m_tag);
                at = end + 1;
            } else {
                const qsizetype open = line.indexOf(QLatin1Char('<'), at);
                const qsizetype stop = open < 0 ? size : open;
                if (stop > at && !text(QStringView(line).mid(at, stop - at)))
                    return false;
                if (open < 0)
                    break;
                if (QStringView(line).mid(open + 1, 3) == QLatin1String("!--")) {
                    m_inComment = true;
                    at = open + 4;
                } else {
                    m_inTag = true;
                    m_tag.clear();
                    at = open + 1;
                }
            }
        }
        // A line break inside a cell or the title separates words.
        return text(u" ");
    }

    void finish()
    {
        closeRow();
        if (m_inTitle)
            m_table.title = cellText(m_title);
    }

private:
    bool text(QStringView part)
    {
        if (m_inTitle) {
            m_title += part.left(PageTable::MaxCellLength - m_title.size());
            return true;
        }
        if (!m_inCell)
            return true;
        const qsizetype room = PageTable::MaxCellLength - m_cellRaw.size();
        if (part.size() > room && !part.mid(room).trimmed().isEmpty()) {
            m_cellRaw += part.left(room);
            m_table.failure = QStringLiteral("Linha %1: célula com mais de %2 caracteres: %3.")
                                  .arg(m_cell.line + 1)
                                  .arg(PageTable::MaxCellLength)
                                  .arg(PageTable::quoted(m_cellRaw.simplified()));
            return false;
        }
        m_cellRaw += part.left(room);
        return true;
    }

    void tag(const QString& tagText)
    {
        const bool closing = tagText.startsWith(QLatin1Char('/'));
        qsizetype end = closing ? 1 : 0;
        while (end < tagText.size() && tagText.at(end).isLetterOrNumber())
            ++end;
        const QStringView tagName =
            QStringView(tagText).mid(closing ? 1 : 0, end - (closing ? 1 : 0));
        const auto is = [tagName](const char* name) {
            return tagName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (is("title")) {
            if (!closing && !m_titleSeen) {
                m_inTitle = true;
                m_titleSeen = true;
            } else if (closing && m_inTitle) {
                m_inTitle = false;
                m_table.title = cellText(m_title);
            }
        } else if (is("tr") || is("table")) {
            closeRow();
            if (is("tr") && !closing) {
                m_inRow = true;
                m_row.line = m_line;
            }
        } else if (is("td") || is("th")) {
            closeCell();
            if (closing)
                return;
            if (!m_inRow) {
                m_inRow = true;
                m_row.line = m_line;
            }
            m_inCell = true;
            m_cell = PageTable::Cell();
            m_cell.line = m_line;
            m_cell.header = is("th");
            m_cell.rowSpan = spanAttribute(tagText, QLatin1String("rowspan"));
            m_cell.colSpan = spanAttribute(tagText, QLatin1String("colspan"));
        } else if (m_inCell && (is("br") || is("p") || is("div"))) {
            text(u" ");
        }
    }

    void closeCell()
    {
        if (!m_inCell)
            return;
        m_inCell = false;
        m_cell.text = cellText(m_cellRaw);
        m_cellRaw.clear();
        m_row.cells.push_back(std::move(m_cell));
    }

    void closeRow()
    {
        closeCell();
        if (m_inRow && !m_row.cells.empty())
            m_table.rows.push_back(std::move(m_row));
        m_row = PageTable::Row();
        m_inRow = false;
    }

    PageTable::Table& m_table;
    int m_line = 0;
    bool m_inTag = false;
    bool m_inComment = false;
    QString m_tag;
    bool m_inTitle = false;
    bool m_titleSeen = false;
    QString m_title;
    bool m_inRow = false;
    PageTable::Row m_row;
    bool m_inCell = false;
    PageTable::Cell m_cell;
    QString m_cellRaw;
};

} // namespace

bool PageTable::Row::isHeader() const
{
    return std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.header; });
}

PageTable::Table PageTable::read(const QStringList& lines,
                                 const std::function<void(int, int)>& progress)
{
    Table table;
    Reader reader(table);
    const int lineCount = static_cast<int>(lines.size());
    for (int index = 0; index < lineCount; ++index) {
        if (progress)
            progress(index, lineCount);
        if (!reader.readLine(lines.at(index), index))
            return table;
    }
    reader.finish();
    return table;
}

QString PageTable::shortened(const QString& text)
{
    constexpr int MaxShown = 60;
    return text.size() <= MaxShown ? text : text.left(MaxShown) + QString::fromUtf8("…");
}

QString PageTable::quoted(const QString& text)
{
    return QLatin1Char('"') + shortened(text) + QLatin1Char('"');
}
