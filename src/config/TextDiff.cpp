/*
 * Builds a unified diff of two versions of a file from their raw bytes. split() cuts each side
 * into decoded lines and gives equal lines the same number, through one table both sides share.
 * editScript() then compares just those numbers and returns a list of steps, which HunkWriter
 * turns into hunks with context, fetching the text from the two sides. The numbers mean something
 * only within one call of unifiedDiff().
 */
#include "config/TextDiff.h"

#include "config/ConfigText.h"

#include <QHash>
#include <QString>

#include <dtl/dtl.hpp>

#include <algorithm>
#include <vector>

namespace textdiff {

namespace {

constexpr int ContextLines = 3;
constexpr char16_t DrawnCarriageReturn = 0x240D;
constexpr char16_t DrawnLineFeed = 0x240A;

struct Line {
    QString text;   // without its end
    QString ending; // "\r\n", "\n", "\r", or empty for a last line without an end
};

struct Side {
    std::vector<Line> lines;
    // Runs parallel to lines: ids[i] belongs to lines[i].
    std::vector<int> ids; // equal lines, text and end alike, share an id
    configtext::Encoding encoding;
    bool ascii = true;
};

// The same table must be passed for both sides. A new line gets the table's size as its id, so ids
// count up from 0 in the order lines are first met.
Side split(QByteArrayView bytes, QHash<QString, int> *idOfLine)
{
    Side side;
    side.encoding = configtext::encodingOf(bytes);
    side.ascii = std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
    // Lines end as the file's reader ends them: at CR LF, LF or a lone CR.
    qsizetype begin = 0;
    // "a\r\nb" gives "a" with a CR LF and "b" without an end. Empty input gives no lines, and an
    // end at the very end of the file starts no further empty line.
    while (begin < bytes.size()) {
        qsizetype end = begin;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        Line line;
        const QByteArrayView text = bytes.sliced(begin, end - begin);
        line.text = configtext::decode(text, configtext::lineEncoding(text, side.encoding));
        if (end < bytes.size()) {
            // CR LF is taken as one end; read as two, it would leave an extra empty line after
            // each real one.
            const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
            line.ending = crLf ? QStringLiteral("\r\n") : QString(QLatin1Char(bytes[end]));
            end += crLf ? 2 : 1;
        }
        // The end is part of the key, so a line whose end alone changed gets another id and shows
        // up as changed.
        auto known = idOfLine->constFind(line.text + line.ending);
        if (known == idOfLine->cend())
            known = idOfLine->insert(line.text + line.ending, int(idOfLine->size()));
        side.ids.push_back(known.value());
        side.lines.push_back(std::move(line));
        begin = end;
    }
    return side;
}

// More than one kind of line end on the two sides: without drawing them, a
// changed line could read like its old self.
bool lineEndsDiffer(const Side &before, const Side &after)
{
    // Carried over from the first side to the second, so one comparison finds both a side that
    // mixes its ends and two sides that differ. A last line without an end is no kind of its own;
    // the hunks mark it separately.
    QString seen;
    for (const Side *side : {&before, &after}) {
        for (const Line &line : side->lines) {
            if (line.ending.isEmpty())
                continue;
            if (seen.isEmpty())
                seen = line.ending;
            else if (line.ending != seen)
                return true;
        }
    }
    return false;
}

QString encodingName(configtext::Encoding encoding)
{
    return encoding == configtext::Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

// A Common step uses up a line on both sides, Delete one of the old side, Add one of the new.
// HunkWriter finds its lines by counting these steps, so a script must cover both sides
// completely.
enum class Op { Common, Delete, Add };

// The shortest edit script, with the common start and end left out of the
// search: a save changes a few lines of a long file.
std::vector<Op> editScript(const std::vector<int> &before, const std::vector<int> &after)
{
    const size_t shorter = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    size_t tail = 0;
    // The limit keeps the common end from overlapping the common start. For ids 1 1 against 1 the
    // start takes the one shared line, the end may take none, and the middle is a single deletion.
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;

    std::vector<Op> ops(head, Op::Common);
    const std::vector<int> middleBefore(before.begin() + head, before.end() - tail);
    const std::vector<int> middleAfter(after.begin() + head, after.end() - tail);
    // Lines purely added or purely removed need no search.
    if (middleBefore.empty() || middleAfter.empty()) {
        ops.insert(ops.end(), middleBefore.size(), Op::Delete);
        ops.insert(ops.end(), middleAfter.size(), Op::Add);
    } else {
        // compose() does the search; the script read from getSes() is filled by it.
        dtl::Diff<int> diff(middleBefore, middleAfter, true);
        diff.compose();
        for (const auto &element : diff.getSes().getSequence()) {
            switch (element.second.type) {
            case dtl::SES_COMMON:
                ops.push_back(Op::Common);
                break;
            case dtl::SES_DELETE:
                ops.push_back(Op::Delete);
                break;
            default:
                ops.push_back(Op::Add);
                break;
            }
        }
    }
    ops.insert(ops.end(), tail, Op::Common);
    return ops;
}

// With 4 lines in front, one line gives "5", three give "5,3" and none gives "4,0".
QString range(size_t linesBefore, size_t count)
{
    // As diff writes it: an empty range names the line before it, one line has no count.
    if (count == 1)
        return QString::number(linesBefore + 1);
    return QStringLiteral("%1,%2").arg(count == 0 ? linesBefore : linesBefore + 1).arg(count);
}

class HunkWriter {
public:
    HunkWriter(const Side &before, const Side &after, bool drawLineEnds)
        : before_(before), after_(after), drawLineEnds_(drawLineEnds)
    {
    }

    void write(const std::vector<Op> &ops, QString *out) const
    {
        // Lines of each side in front of each step of the script.
        std::vector<size_t> beforeAt(ops.size() + 1, 0), afterAt(ops.size() + 1, 0);
        // For Delete, Add, Common the old side counts 0, 1, 1, 2 and the new side 0, 0, 1, 2. The
        // extra last element lets a hunk that runs to the end of the script work out its length.
        for (size_t i = 0; i < ops.size(); ++i) {
            beforeAt[i + 1] = beforeAt[i] + (ops[i] != Op::Add);
            afterAt[i + 1] = afterAt[i] + (ops[i] != Op::Delete);
        }
        size_t i = 0;
        while (true) {
            while (i < ops.size() && ops[i] == Op::Common)
                ++i;
            if (i == ops.size())
                return;
            // Near the start there is less context; the test also keeps the unsigned subtraction
            // from wrapping below 0.
            const size_t first = i >= size_t(ContextLines) ? i - ContextLines : 0;
            size_t lastChange = i;
            // Changes with up to six common lines between them share a hunk, as their contexts
            // would touch or overlap. Changes at steps 10 and 17 are joined; with 10 and 18 the
            // first hunk ends before step 14 and the next begins at 15.
            for (size_t j = i; j < ops.size() && j - lastChange <= size_t(2 * ContextLines + 1); ++j)
                if (ops[j] != Op::Common)
                    lastChange = j;
            const size_t end = std::min(ops.size(), lastChange + ContextLines + 1);
            *out += QStringLiteral("@@ -%1 +%2 @@\n")
                        .arg(range(beforeAt[first], beforeAt[end] - beforeAt[first]),
                             range(afterAt[first], afterAt[end] - afterAt[first]));
            for (size_t k = first; k < end; ++k) {
                if (ops[k] == Op::Add)
                    writeLine(u'+', after_, afterAt[k], out);
                else
                    writeLine(ops[k] == Op::Common ? u' ' : u'-', before_, beforeAt[k], out);
            }
            i = end;
        }
    }

private:
    void writeLine(QChar mark, const Side &side, size_t index, QString *out) const
    {
        const Line &line = side.lines[index];
        QString shown = line.text;
        if (drawLineEnds_) {
            for (QChar c : line.ending)
                shown += c == u'\r' ? DrawnCarriageReturn : DrawnLineFeed;
        }
        *out += mark + shown + u'\n';
        // The marker belongs to the line just written, so it appears twice when both sides end
        // without a line end and their last lines differ.
        if (line.ending.isEmpty())
            *out += QStringLiteral("\\ No newline at end of file\n");
    }

    const Side &before_;
    const Side &after_;
    const bool drawLineEnds_;
};

} // namespace

QByteArray unifiedDiff(QByteArrayView before, QByteArrayView after, QStringView beforeLabel, QStringView afterLabel)
{
    if (before == after)
        return {};
    QHash<QString, int> idOfLine;
    const Side beforeSide = split(before, &idOfLine);
    const Side afterSide = split(after, &idOfLine);

    QString out;
    // Pure ASCII reads the same in both encodings, so a side without other characters has no
    // encoding worth naming. An é stored as one byte before and two after decodes alike, gives no
    // hunk, and is explained by this line alone.
    if (!beforeSide.ascii && !afterSide.ascii && beforeSide.encoding != afterSide.encoding)
        out += QStringLiteral("Encoding: %1 -> %2\n")
                   .arg(encodingName(beforeSide.encoding), encodingName(afterSide.encoding));
    out += QStringLiteral("--- ") + beforeLabel.toString() + u'\n';
    out += QStringLiteral("+++ ") + afterLabel.toString() + u'\n';
    HunkWriter(beforeSide, afterSide, lineEndsDiffer(beforeSide, afterSide))
        .write(editScript(beforeSide.ids, afterSide.ids), &out);
    return out.toUtf8();
}

} // namespace textdiff
