/*
 * Reads HTML lines into a table of titled rows and cells through libxml2's HTML push parser. read
 * adds a newline to each line, passes the text through appendLine to repair some entities, and
 * feeds it to the parser in pieces. The parser calls back into Reader, which tracks whether it
 * stands in the title, a row or a cell, and collects cell text, header flag, spans and line
 * numbers. A cell longer than MaxCellLength stops the parser and sets the table's failure, and
 * rows read before it stay in the table.
 */
#include "results/page_table.h"

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Lines are handed to the HTML parser in pieces of about this many bytes.
constexpr qsizetype ChunkBytes = 64 * 1024;
// The longest name of an HTML character entity, with room to spare.
constexpr qsizetype MaxEntityName = 10;

bool asciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool asciiHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Appends the line in UTF-8, giving a semicolon to each named entity written without one
// ("&nbsp" as the operator's pages write empty cells), which the HTML parser would otherwise
// keep as written, and keeping a "&#" without digits as written, which it would drop.
void appendLine(QByteArray& chunk, const QString& line)
{
    const QByteArray text = line.toUtf8();
    if (!text.contains('&')) {
        chunk += text;
        return;
    }
    const qsizetype size = text.size();
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf('&'); at >= 0; at = text.indexOf('&', at + 1)) {
        if (at + 1 < size && text.at(at + 1) == '#') {
            // After "&#", a digit, or "x" followed by a hex digit, makes a numeric reference the
            // parser decodes, so it is left. Otherwise the "&" becomes "&amp;" and the text reads
            // as written: "&#;" stays "&#;".
            const bool hex = at + 2 < size && (text.at(at + 2) == 'x' || text.at(at + 2) == 'X');
            const qsizetype first = at + (hex ? 3 : 2);
            const char digit = first < size ? text.at(first) : ' ';
            if (hex ? asciiHexDigit(digit) : (digit >= '0' && digit <= '9'))
                continue;
            chunk.append(text.constData() + copied, at - copied);
            chunk += "&amp;";
            copied = at + 1;
            continue;
        }
        // Names of 1 to 9 letters or digits are tried; an empty run, a longer one or one already
        // ending in ";" is left alone. "&nbsp<" becomes "&nbsp;<", while "&nbspx" stays as is
        // because "nbspx" is not an entity.
        qsizetype end = at + 1;
        while (end < size && end - at <= MaxEntityName && asciiLetterOrDigit(text.at(end)))
            ++end;
        if (end == at + 1 || end - at > MaxEntityName || (end < size && text.at(end) == ';'))
            continue;
        const QByteArray name = text.mid(at + 1, end - at - 1);
        if (!htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.constData())))
            continue;
        // copied marks how much of the line is already in the chunk; the name goes in with
        // everything before it, then the semicolon.
        chunk.append(text.constData() + copied, end - copied);
        chunk += ';';
        copied = end;
    }
    chunk.append(text.constData() + copied, size - copied);
}

// Control characters become blanks before simplified() trims and collapses blanks, so "a\x01b"
// gives "a b".
QString cellText(const QString& raw)
{
    // Most cells hold no control character.
    if (std::none_of(raw.begin(), raw.end(), [](QChar c) { return c.unicode() < 32; }))
        return raw.simplified();
    QString text = raw;
    for (QChar& c : text)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    return text.simplified();
}

// The value of a span attribute ("2" of rowspan="2"); 1 when absent or odd.
int spanValue(const char* value)
{
    // Leading blanks are skipped and at most four digits are read, so "12345" gives 1234; "0", an
    // empty value or one starting with a non-digit gives 1.
    if (!value)
        return 1;
    while (*value == ' ' || *value == '\t' || *value == '\n' || *value == '\r')
        ++value;
    int result = 0;
    for (int digits = 0; digits < 4 && *value >= '0' && *value <= '9'; ++digits, ++value)
        result = result * 10 + (*value - '0');
    return result >= 1 ? result : 1;
}

// Maps the elements and texts the HTML parser reports onto rows and cells.
class Reader
{
public:
    explicit Reader(PageTable::Table& table) : m_table(table) {}

    // Must be set before the first chunk, as line() and stop() use this context.
    void setParser(htmlParserCtxtPtr parser) { m_parser = parser; }
    bool stopped() const { return m_stopped; }

    // Called once after the terminating parse: closes an open row and cell, and keeps a title
    // whose closing tag never came.
    void finish()
    {
        closeRow();
        if (m_inTitle)
            m_table.title = cellText(m_title);
    }

    static void onStart(void* reader, const xmlChar* name, const xmlChar** attributes)
    {
        static_cast<Reader*>(reader)->element(reinterpret_cast<const char*>(name), attributes,
                                              false);
    }

    static void onEnd(void* reader, const xmlChar* name)
    {
        static_cast<Reader*>(reader)->element(reinterpret_cast<const char*>(name), nullptr, true);
    }

    static void onText(void* reader, const xmlChar* text, int length)
    {
        Reader& self = *static_cast<Reader*>(reader);
        // Text outside the title and cells is dropped.
        if (self.m_stopped || (!self.m_inTitle && !self.m_inCell))
            return;
        if (!self.text(QString::fromUtf8(reinterpret_cast<const char*>(text), length)))
            self.stop();
    }

    // The parser's complaints about the markup are no failure: the page is read as it comes.
    static void onComplaint(void*, xmlErrorPtr) {}

private:
    // 0-based line where the parser stands.
    int line() const { return xmlSAX2GetLineNumber(m_parser) - 1; }

    void stop()
    {
        // xmlStopParser ends the parser's work, while m_stopped makes any callback still arriving
        // do nothing and tells read not to finish the parse.
        m_stopped = true;
        xmlStopParser(m_parser);
    }

    // Returns false only when a cell overflows; the title is cut at MaxCellLength without failure.
    // A cell fails only when the part beyond the room holds a non-blank: with 3 places left, "ab
    // " fits after cutting, while "abcd" fails and keeps "abc".
    bool text(const QString& part)
    {
        if (m_inTitle) {
            m_title += QStringView(part).left(PageTable::MaxCellLength - m_title.size());
            return true;
        }
        const qsizetype room = PageTable::MaxCellLength - m_cellRaw.size();
        if (part.size() > room && !QStringView(part).mid(room).trimmed().isEmpty()) {
            m_cellRaw += QStringView(part).left(room);
            m_table.failure = QStringLiteral("Linha %1: célula com mais de %2 caracteres: %3.")
                                  .arg(m_cell.line + 1)
                                  .arg(PageTable::MaxCellLength)
                                  .arg(PageTable::quoted(m_cellRaw.simplified()));
            return false;
        }
        m_cellRaw += QStringView(part).left(room);
        return true;
    }

    void element(const char* name, const xmlChar** attributes, bool closing)
    {
        if (m_stopped)
            return;
        const auto is = [name](const char* wanted) { return std::strcmp(name, wanted) == 0; };
        // Only the first title element is read; later ones are ignored.
        if (is("title")) {
            if (!closing && !m_titleSeen) {
                m_inTitle = true;
                m_titleSeen = true;
            } else if (closing && m_inTitle) {
                m_inTitle = false;
                m_table.title = cellText(m_title);
            }
        } else if (is("tr") || is("table")) {
            // Opening or closing a row or table closes the current row, so a missing "</tr>" or
            // "</td>" still ends its row and cell.
            closeRow();
            if (is("tr") && !closing) {
                m_inRow = true;
                m_row.line = line();
            }
        } else if (is("td") || is("th")) {
            // A new cell closes the one before it; a cell outside any "<tr>" starts a row of its
            // own here.
            closeCell();
            if (closing)
                return;
            if (!m_inRow) {
                m_inRow = true;
                m_row.line = line();
            }
            m_inCell = true;
            m_cell = PageTable::Cell();
            m_cell.line = line();
            m_cell.header = is("th");
            // Attributes arrive as name and value pairs ending at a null name; only rowspan and
            // colspan are kept.
            for (const xmlChar** attribute = attributes; attribute && attribute[0];
                 attribute += 2) {
                const char* attributeName = reinterpret_cast<const char*>(attribute[0]);
                const char* value = reinterpret_cast<const char*>(attribute[1]);
                if (std::strcmp(attributeName, "rowspan") == 0)
                    m_cell.rowSpan = spanValue(value);
                else if (std::strcmp(attributeName, "colspan") == 0)
                    m_cell.colSpan = spanValue(value);
            }
        } else if (m_inCell && (is("br") || is("p") || is("div"))) {
            // Line breaks and blocks inside a cell become a blank, so the words on each side stay
            // apart.
            text(QStringLiteral(" "));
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
        // Rows without cells, such as "<tr></tr>", are not stored.
        if (m_inRow && !m_row.cells.empty())
            m_table.rows.push_back(std::move(m_row));
        m_row = PageTable::Row();
        m_inRow = false;
    }

    PageTable::Table& m_table;
    htmlParserCtxtPtr m_parser = nullptr;
    bool m_stopped = false;
    bool m_inTitle = false;
    bool m_titleSeen = false;
    QString m_title;
    bool m_inRow = false;
    PageTable::Row m_row;
    bool m_inCell = false;
    PageTable::Cell m_cell;
    QString m_cellRaw;
};

struct ParserDeleter
{
    // Through the unique_ptr in read, the context is freed on every return.
    void operator()(htmlParserCtxtPtr parser) const { htmlFreeParserCtxt(parser); }
};

} // namespace

bool PageTable::Row::isHeader() const
{
    // Every cell must be "th"; a row mixing "td" and "th" is a data row.
    return std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.header; });
}

PageTable::Table PageTable::read(const QStringList& lines,
                                 const std::function<void(int, int)>& progress)
{
    Table table;
    Reader reader(table);
    htmlSAXHandler handler;
    // Zeroed so that only the callbacks set below are called.
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElement = &Reader::onStart;
    handler.endElement = &Reader::onEnd;
    handler.characters = &Reader::onText;
    // Blank text the parser judges ignorable goes to onText as well, so the blanks between words
    // of a cell are kept.
    handler.ignorableWhitespace = &Reader::onText;
    handler.serror = &Reader::onComplaint;
    const std::unique_ptr<htmlParserCtxt, ParserDeleter> parser(
        htmlCreatePushParserCtxt(&handler, &reader, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8));
    if (!parser) {
        table.failure = QString::fromUtf8("Sem memória para ler a página.");
        return table;
    }
    // The lines are already text: a character set named inside the page changes nothing.
    htmlCtxtUseOptions(parser.get(), HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                         HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC);
    // Set before the first chunk, since the callbacks read line numbers from this context.
    reader.setParser(parser.get());

    const int lineCount = static_cast<int>(lines.size());
    QByteArray chunk;
    for (int index = 0; index < lineCount && !reader.stopped(); ++index) {
        if (progress)
            progress(index, lineCount);
        appendLine(chunk, lines.at(index));
        // Each line ends in a newline, so the parser's line number less one is the line's index.
        chunk += '\n';
        // A chunk is passed once it reaches 64 KiB or at the last line, so a line is never split
        // across chunks.
        if (chunk.size() >= ChunkBytes || index + 1 == lineCount) {
            htmlParseChunk(parser.get(), chunk.constData(), static_cast<int>(chunk.size()), 0);
            chunk.clear();
        }
    }
    // After a stop, the parse is not terminated and finish is not called, so a row still open
    // stays out of the table.
    if (reader.stopped())
        return table;
    // The terminating call makes the parser report what it still holds before finish closes any
    // open cell, row or title.
    htmlParseChunk(parser.get(), nullptr, 0, 1);
    if (!reader.stopped())
        reader.finish();
    return table;
}

QString PageTable::shortened(const QString& text)
{
    constexpr int MaxShown = 60;
    // Texts longer than 60 characters are cut to 60 and given an ellipsis.
    return text.size() <= MaxShown ? text : text.left(MaxShown) + QString::fromUtf8("…");
}

QString PageTable::quoted(const QString& text)
{
    return QLatin1Char('"') + shortened(text) + QLatin1Char('"');
}
