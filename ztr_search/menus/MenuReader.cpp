// The two menu formats are defined by lookups of the first line, from the top, that contains a key,
// among lines that are removed as the entries are read; done literally, with a list that shifts
// at each removal and is searched from the top at each lookup, a large file takes quadratic time.
// Here the lines stay where they are, linked to the lines left either side, and each key keeps a
// cursor: lines are only ever removed, so the first line left with a key never moves up, and each
// cursor passes each line once. Which keys of both formats a line holds is found in one look at
// each character, in the same pass that finds where the lines of a file's text end.
#include "ztr_search/menus/MenuReader.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::u16string_view requirementsMark = u"Wymagania:";

QString faultText(MenuFormatError::Fault fault, const QString& key, const QString& entry)
{
    switch (fault) {
    case MenuFormatError::Fault::MissingKeyLine:
        return QStringLiteral("W pozycji menu „%1” brakuje linii „%2”").arg(entry, key);
    case MenuFormatError::Fault::MissingTitleLine:
        return QStringLiteral("Nad linią „%1” programu „%2” brakuje linii z tytułem").arg(key, entry);
    case MenuFormatError::Fault::NothingAfterLine:
        return QStringLiteral("Plik menu urywa się po linii „%1” pozycji „%2”").arg(key, entry);
    }
    return {};
}

// The value cutBracedValue gives, left where it stands in `text`.
QStringView bracedValue(QStringView text)
{
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.indexOf(u'}');
    // Without a "{" the value runs from the start of the text.
    const qsizetype length = close - open - 1;
    return length > 0 ? text.sliced(open + 1, length) : QStringView();
}

// The keys of both formats, one bit each, so that one look at a line serves both.
enum Key { commentKey, nameKey, descriptionKey, installKey, runKey, executeKey, noteKey, systemKey };
const std::array<std::u16string_view, 8> keyTexts { u"//", u"nazwa=", u"opis=", u"instalacja=", u"uruchomienie=",
    u"Execute=", u"Note=", u"System=" };

QString keyText(Key key)
{
    return QString::fromUtf16(keyTexts[key].data(), static_cast<qsizetype>(keyTexts[key].size()));
}

// The keys that end at the last character of `text`. Every key ends in "=" or "/", which menu text
// seldom has otherwise, so only there are the keys compared back, rather than each key searched for
// in every line.
std::uint8_t keysEndingIn(QStringView text)
{
    const std::u16string_view characters(text.utf16(), static_cast<std::size_t>(text.size()));
    std::uint8_t found = 0;
    for (std::size_t key = 0; key < keyTexts.size(); ++key)
        if (characters.ends_with(keyTexts[key]))
            found |= std::uint8_t(1u << key);
    return found;
}

bool isKeyEnd(QChar character)
{
    return character == u'=' || character == u'/';
}

// The lines of a menu file where they stand, and the keys each holds.
class KeyedLines {
public:
    // A file's text, cut at each "\n"; a last line break adds no empty line.
    explicit KeyedLines(QStringView text)
        : text_(text)
    {
        // Menu lines are seldom shorter than this; a guess rather than a count, which would be
        // another pass over a large file.
        constexpr qsizetype shortLine = 24;
        starts_.reserve(static_cast<std::size_t>(text.size() / shortLine) + 2);
        keys_.reserve(static_cast<std::size_t>(text.size() / shortLine) + 1);
        qsizetype start = 0;
        std::uint8_t keys = 0;
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (text[at] == u'\n') {
                starts_.push_back(start);
                keys_.push_back(keys);
                start = at + 1;
                keys = 0;
            } else if (isKeyEnd(text[at])) {
                keys |= keysEndingIn(text.sliced(start, at + 1 - start));
            }
        }
        if (start < text.size()) {
            starts_.push_back(start);
            keys_.push_back(keys);
            start = text.size() + 1; // as if the text ended in a line break
        }
        // Where a line after the last would start.
        starts_.push_back(start);
    }

    // Lines given one by one, whatever characters they hold, put together in a text of their own.
    explicit KeyedLines(const QStringList& lines)
    {
        starts_.reserve(static_cast<std::size_t>(lines.size()) + 1);
        keys_.reserve(static_cast<std::size_t>(lines.size()));
        for (const QString& line : lines) {
            starts_.push_back(joined_.size());
            joined_ += line;
            joined_ += u'\n';
            std::uint8_t keys = 0;
            for (qsizetype at = 0; at < line.size(); ++at)
                if (isKeyEnd(line[at]))
                    keys |= keysEndingIn(QStringView(line).first(at + 1));
            keys_.push_back(keys);
        }
        starts_.push_back(joined_.size());
        text_ = joined_;
    }

    KeyedLines(const KeyedLines&) = delete;
    KeyedLines& operator=(const KeyedLines&) = delete;

    std::size_t size() const { return keys_.size(); }
    QStringView line(std::size_t index) const
    {
        return text_.sliced(starts_[index], starts_[index + 1] - starts_[index] - 1);
    }
    bool holds(std::size_t index, Key key) const { return (keys_[index] >> key & 1u) != 0; }
    std::size_t countHolding(Key key) const
    {
        return static_cast<std::size_t>(
            std::count_if(keys_.begin(), keys_.end(), [key](std::uint8_t keys) { return (keys >> key & 1u) != 0; }));
    }

private:
    QString joined_; // the text of lines given one by one
    QStringView text_;
    // Where each line starts; a line ends one character before the next starts.
    std::vector<qsizetype> starts_;
    std::vector<std::uint8_t> keys_;
};

// The lines of one read of a format: which of them are left.
class LeftLines {
public:
    static constexpr int none = -1;

    explicit LeftLines(const KeyedLines& lines)
        : lines_(lines)
        , next_(lines.size())
        , previous_(lines.size())
        , left_(lines.size(), true)
        , first_(lines.size() == 0 ? none : 0)
    {
        for (std::size_t line = 0; line < lines.size(); ++line) {
            next_[line] = line + 1 < lines.size() ? static_cast<int>(line + 1) : none;
            previous_[line] = static_cast<int>(line) - 1;
        }
    }

    int size() const { return static_cast<int>(lines_.size()); }
    QStringView line(int index) const { return lines_.line(at(index)); }
    bool holds(int index, Key key) const { return lines_.holds(at(index), key); }
    bool isLeft(int index) const { return left_[at(index)]; }
    // The most entries a key's lines can start.
    std::size_t countHolding(Key key) const { return lines_.countHolding(key); }

    int first() const { return first_; }
    int next(int index) const { return next_[at(index)]; }
    int previous(int index) const { return previous_[at(index)]; }

    void remove(int index)
    {
        const int before = previous_[at(index)];
        const int after = next_[at(index)];
        (before == none ? first_ : next_[at(before)]) = after;
        if (after != none)
            previous_[at(after)] = before;
        left_[at(index)] = false;
    }

private:
    static std::size_t at(int index) { return static_cast<std::size_t>(index); }

    const KeyedLines& lines_;
    std::vector<int> next_;
    std::vector<int> previous_;
    std::vector<bool> left_;
    int first_;
};

// The first line left that holds one key. Lines are only ever removed, so that line never moves
// up and the cursor passes each line once.
class KeyCursor {
public:
    KeyCursor(const LeftLines& lines, Key key)
        : lines_(lines)
        , key_(key)
    {
    }

    int first()
    {
        while (position_ < lines_.size() && !(lines_.holds(position_, key_) && lines_.isLeft(position_)))
            ++position_;
        return position_ < lines_.size() ? position_ : LeftLines::none;
    }

    int require(const QString& entry)
    {
        const int line = first();
        if (line == LeftLines::none)
            throw MenuFormatError(MenuFormatError::Fault::MissingKeyLine, keyText(key_), entry);
        return line;
    }

private:
    const LeftLines& lines_;
    Key key_;
    int position_ = 0;
};

// A text put together from pieces of lines, in one buffer kept for the whole read.
class ScratchText {
public:
    // The lines left from `from` up to the line before `to`, each after one space.
    QStringView joined(const LeftLines& lines, int from, int to)
    {
        text_.resize(0);
        for (int index = from; index != to; index = lines.next(index)) {
            text_ += u' ';
            text_ += lines.line(index);
        }
        return text_;
    }

    // `text` as cutBracedValue leaves it.
    QStringView afterCut(QStringView text)
    {
        const qsizetype open = text.indexOf(u'{');
        const qsizetype close = text.indexOf(u'}');
        if (open < 0 || close < open)
            return text;
        text_.resize(0);
        text_ += text.first(open);
        text_ += text.sliced(close + 1);
        return text_;
    }

private:
    QString text_;
};

// Removes the line at the index of `last`, then the one at the index of `first`, both indexes as
// they were found: when `last` stood above or on `first`, the second removal takes the line after
// `first`.
void removeFoundLines(LeftLines& lines, int first, int last, Key firstKey, const QString& entry)
{
    const int second = last > first ? first : lines.next(first);
    if (second == LeftLines::none)
        throw MenuFormatError(MenuFormatError::Fault::NothingAfterLine, keyText(firstKey), entry);
    lines.remove(last);
    lines.remove(second);
}

std::vector<MenuEntry> readBraced(LeftLines& left)
{
    for (int line = 0; line < left.size(); ++line)
        if (left.holds(line, commentKey))
            left.remove(line);

    KeyCursor names(left, nameKey);
    KeyCursor descriptions(left, descriptionKey);
    KeyCursor installs(left, installKey);
    KeyCursor runs(left, runKey);
    ScratchText scratch;
    std::vector<MenuEntry> entries;
    entries.reserve(left.countHolding(nameKey));
    for (int nameLine = names.first(); nameLine != LeftLines::none; nameLine = names.first()) {
        MenuEntry entry;
        entry.title = bracedValue(left.line(nameLine)).toString();
        left.remove(nameLine);

        const int descriptionLine = descriptions.require(entry.title);
        const int installLine = installs.require(entry.title);
        QStringView text = installLine > descriptionLine
            ? bracedValue(scratch.joined(left, descriptionLine, installLine))
            : QStringView();
        // A plain search: QStringView's own prepares for long texts, and a description is short.
        const std::size_t mark = std::u16string_view(text.utf16(), std::size_t(text.size())).find(requirementsMark);
        if (mark != std::u16string_view::npos) {
            // The character after the colon, normally a blank, is not part of the requirements.
            entry.requirements = text.mid(qsizetype(mark + requirementsMark.size() + 1)).toString();
            text = text.first(qsizetype(mark));
        }
        entry.description = text.toString();
        removeFoundLines(left, descriptionLine, installLine, descriptionKey, entry.title);

        const int runLine = runs.require(entry.title);
        const QStringView folder = bracedValue(left.line(runLine));
        const QStringView file = bracedValue(scratch.afterCut(left.line(runLine)));
        entry.installer.reserve(folder.size() + 1 + file.size());
        entry.installer.append(folder).append(u'\\').append(file);
        left.remove(runLine);

        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<MenuEntry> readSection(LeftLines& left)
{
    KeyCursor executes(left, executeKey);
    KeyCursor notes(left, noteKey);
    KeyCursor systems(left, systemKey);
    ScratchText scratch;
    std::vector<MenuEntry> entries;
    entries.reserve(left.countHolding(executeKey));
    for (int executeLine = executes.first(); executeLine != LeftLines::none; executeLine = executes.first()) {
        MenuEntry entry;
        // "Execute=" and the two characters after it.
        entry.installer = left.line(executeLine).mid(qsizetype(keyTexts[executeKey].size()) + 2).toString();
        const int titleLine = left.previous(executeLine);
        if (titleLine == LeftLines::none)
            throw MenuFormatError(MenuFormatError::Fault::MissingTitleLine, keyText(executeKey), entry.installer);
        const QStringView title = left.line(titleLine);
        if (title.size() > 2)
            entry.title = title.sliced(1, title.size() - 2).toString();
        left.remove(executeLine);
        left.remove(titleLine);

        const int noteLine = notes.require(entry.title);
        const int systemLine = systems.require(entry.title);
        entry.requirements = left.line(systemLine).mid(qsizetype(keyTexts[systemKey].size())).toString();
        // The text starts with the blank and "Note=" of its first line.
        if (systemLine > noteLine)
            entry.description
                = scratch.joined(left, noteLine, systemLine).mid(1 + qsizetype(keyTexts[noteKey].size())).toString();
        removeFoundLines(left, noteLine, systemLine, noteKey, entry.title);

        entries.push_back(std::move(entry));
    }
    return entries;
}

// A format read from a list of lines, which is left holding the lines the format did not take.
std::vector<MenuEntry> readListed(QStringList& lines, std::vector<MenuEntry> (*read)(LeftLines&))
{
    const KeyedLines keyed(lines);
    LeftLines left(keyed);
    std::vector<MenuEntry> entries = read(left);
    QStringList remaining;
    for (int line = left.first(); line != LeftLines::none; line = left.next(line))
        remaining << lines.at(line);
    lines = std::move(remaining);
    return entries;
}

} // namespace

MenuFormatError::MenuFormatError(Fault fault, const QString& key, const QString& entry)
    : platform::Error(faultText(fault, key, entry))
    , fault(fault)
    , key(key)
    , entry(entry)
{
}

QStringList menuLines(const QString& text)
{
    const KeyedLines keyed(text);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(keyed.size()));
    for (std::size_t line = 0; line < keyed.size(); ++line)
        lines << keyed.line(line).toString();
    return lines;
}

int findLine(const QStringList& lines, const QString& key)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(key))
            return static_cast<int>(i);
    return -1;
}

QString cutBracedValue(QString& text)
{
    const QString value = bracedValue(text).toString();
    const qsizetype open = text.indexOf(u'{');
    const qsizetype close = text.indexOf(u'}');
    if (open >= 0 && close > open)
        text.remove(open, close - open + 1);
    return value;
}

std::vector<MenuEntry> readBracedFormat(QStringList& lines)
{
    return readListed(lines, readBraced);
}

std::vector<MenuEntry> readSectionFormat(QStringList& lines)
{
    return readListed(lines, readSection);
}

std::vector<MenuEntry> readMenu(const QString& text, MenuFormat* format)
{
    const KeyedLines lines(text);
    // Without a name line the braced format reads nothing and finds no fault.
    if (lines.countHolding(nameKey) > 0) {
        LeftLines braced(lines);
        std::vector<MenuEntry> entries = readBraced(braced);
        if (entries.size() >= minimumMenuEntries) {
            if (format)
                *format = MenuFormat::Braced;
            return entries;
        }
    }
    // The section format reads all the lines, whatever the braced one removed.
    LeftLines section(lines);
    if (format)
        *format = MenuFormat::Section;
    return readSection(section);
}
