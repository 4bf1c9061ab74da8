// The two menu formats read in one pass. The formats are defined by lookups of the first line,
// from the top, that contains a key, among lines that are removed as the entries are read; done
// literally that is quadratic. Here the lines stay where they are, linked to their live
// neighbours, and each key keeps a cursor: lines are only ever removed, so the first live line
// with a key never moves up, and each cursor passes each line once. Which keys a line holds is
// found once, in one look at the line, and values stay views into the lines until an entry is made.
#include "ztr_search/MenuReader.h"

#include "ztr_search/CharacterSearch.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QString comment = QStringLiteral("//");
const QString nameKey = QStringLiteral("nazwa=");
const QString descriptionKey = QStringLiteral("opis=");
const QString installKey = QStringLiteral("instalacja=");
const QString runKey = QStringLiteral("uruchomienie=");
const QString requirementsMark = QStringLiteral("Wymagania:");
const QString executeKey = QStringLiteral("Execute=");
const QString noteKey = QStringLiteral("Note=");
const QString systemKey = QStringLiteral("System=");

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

qsizetype position(QStringView text, char16_t character, qsizetype from = 0)
{
    return CharacterSearch({ &character, 1 }).first(text, from);
}

// Where `key` first stands in `text`, or -1. Its last character is one that menu text seldom has,
// so that is looked for and the rest compared from there, rather than the whole key at every
// character as QString::indexOf does.
qsizetype indexOfKey(QStringView text, QStringView key)
{
    const qsizetype last = key.size() - 1;
    for (qsizetype end = position(text, key[last].unicode(), last); end >= 0;
         end = position(text, key[last].unicode(), end + 1))
        if (text.sliced(end - last, last) == key.first(last))
            return end - last;
    return -1;
}

// The keys of one format a line holds, one bit for each in the order they were given.
using KeySet = std::uint8_t;

// Which keys each line holds. Every key ends in "=" or "/", which menu text seldom has otherwise,
// so a line is searched once for those characters and the keys compared back from where they stand.
class KeyFinder {
public:
    explicit KeyFinder(std::initializer_list<QStringView> keys)
        : keys_(keys)
        , endings_(endingsOf(keys_))
    {
        Q_ASSERT(keys_.size() <= 8 * sizeof(KeySet));
    }

    std::vector<KeySet> keysOf(const QStringList& lines) const
    {
        std::vector<KeySet> keys;
        keys.reserve(static_cast<std::size_t>(lines.size()));
        for (const QString& line : lines)
            keys.push_back(keysIn(line));
        return keys;
    }

private:
    static KeySet bit(std::size_t key) { return static_cast<KeySet>(1u << key); }

    KeySet keysIn(QStringView line) const
    {
        KeySet found = 0;
        endings_.forEach(line, [&](qsizetype end) {
            for (std::size_t key = 0; key < keys_.size(); ++key)
                if (endsAt(line, end, keys_[key]))
                    found |= bit(key);
            return true;
        });
        return found;
    }

    static bool endsAt(QStringView line, qsizetype end, QStringView key)
    {
        const qsizetype start = end + 1 - key.size();
        return start >= 0 && std::equal(key.begin(), key.end(), line.begin() + start);
    }

    static std::u16string endingsOf(const std::vector<QStringView>& keys)
    {
        std::u16string endings;
        for (const QStringView key : keys)
            if (endings.find(key.back().unicode()) == std::u16string::npos)
                endings += key.back().unicode();
        return endings;
    }

    std::vector<QStringView> keys_;
    CharacterSearch endings_;
};

bool anyHolds(const std::vector<KeySet>& keys, KeySet key, KeySet unless = 0)
{
    return std::any_of(
        keys.begin(), keys.end(), [key, unless](KeySet line) { return (line & key) != 0 && (line & unless) == 0; });
}

// `lines` without those that hold `key`, shared rather than copied when none does.
QStringList linesWithout(const QStringList& lines, const std::vector<KeySet>& keys, KeySet key)
{
    if (!anyHolds(keys, key))
        return lines;
    QStringList kept;
    for (qsizetype line = 0; line < lines.size(); ++line)
        if ((keys[static_cast<std::size_t>(line)] & key) == 0)
            kept << lines.at(line);
    return kept;
}

// The lines of a file with those removed so far taken out of the chain, and the keys each holds.
// A removed line holds no key.
class LiveLines {
public:
    static constexpr int none = -1;

    LiveLines(const QStringList& lines, std::vector<KeySet> keys)
        : lines_(lines)
        , keys_(std::move(keys))
        , links_(static_cast<std::size_t>(lines.size()))
        , first_(lines.isEmpty() ? none : 0)
    {
        const int count = size();
        for (int i = 0; i < count; ++i)
            links_[static_cast<std::size_t>(i)] = { i - 1, i + 1 < count ? i + 1 : none };
    }

    int size() const { return static_cast<int>(lines_.size()); }
    const QString& at(int line) const { return lines_.at(line); }
    bool holds(int line, KeySet key) const { return (keys_[static_cast<std::size_t>(line)] & key) != 0; }
    int next(int line) const { return link(line).next; }
    int previous(int line) const { return link(line).previous; }

    // How many live lines hold `key`: the most entries that can be read.
    std::size_t countHolding(KeySet key) const
    {
        return static_cast<std::size_t>(
            std::count_if(keys_.begin(), keys_.end(), [key](KeySet line) { return (line & key) != 0; }));
    }

    void remove(int line)
    {
        const int before = previous(line);
        const int after = next(line);
        if (before == none)
            first_ = after;
        else
            links_[static_cast<std::size_t>(before)].next = after;
        if (after != none)
            links_[static_cast<std::size_t>(after)].previous = before;
        keys_[static_cast<std::size_t>(line)] = 0;
        --liveCount_;
    }

    QStringList remaining() const
    {
        // A file of the other format loses no line, and the list is shared rather than copied.
        if (liveCount_ == size())
            return lines_;
        QStringList result;
        result.reserve(liveCount_);
        for (int line = first_; line != none; line = next(line))
            result << at(line);
        return result;
    }

private:
    struct Link {
        int previous;
        int next;
    };

    const Link& link(int line) const { return links_[static_cast<std::size_t>(line)]; }

    const QStringList& lines_;
    std::vector<KeySet> keys_;
    std::vector<Link> links_;
    int first_;
    int liveCount_ = size();
};

// The first live line that holds one key.
class KeyCursor {
public:
    KeyCursor(const LiveLines& lines, KeySet key, const QString& name)
        : lines_(lines)
        , key_(key)
        , name_(name)
    {
    }

    int first()
    {
        while (position_ < lines_.size() && !lines_.holds(position_, key_))
            ++position_;
        return position_ < lines_.size() ? position_ : LiveLines::none;
    }

    const QString& name() const { return name_; }

private:
    const LiveLines& lines_;
    KeySet key_;
    const QString& name_;
    int position_ = 0;
};

// The value cutBracedValue gives, left where it stands in `text`.
QStringView bracedValue(QStringView text)
{
    const qsizetype open = position(text, u'{');
    const qsizetype close = position(text, u'}');
    // Without a "{" the value runs from the start of the text.
    const qsizetype length = close - open - 1;
    return length > 0 ? text.sliced(open + 1, length) : QStringView();
}

// A text put together from pieces of lines. The buffer is kept for the whole read, so a value
// costs an allocation only when it is made into a QString for its entry.
class ScratchText {
public:
    // The lines from `from` up to the line before `to`, each after one space.
    QStringView joined(const LiveLines& lines, int from, int to)
    {
        text_.clear();
        if (to > from) {
            for (int line = from; line != to; line = lines.next(line)) {
                text_ += u' ';
                append(lines.at(line));
            }
        }
        return text_;
    }

    // `text` as cutBracedValue leaves it.
    QStringView afterCut(QStringView text)
    {
        const qsizetype open = position(text, u'{');
        const qsizetype close = position(text, u'}');
        if (open < 0 || close < open)
            return text;
        text_.clear();
        append(text.first(open));
        append(text.sliced(close + 1));
        return text_;
    }

private:
    void append(QStringView piece) { text_.append(piece.utf16(), static_cast<std::size_t>(piece.size())); }

    std::u16string text_;
};

int requireLine(KeyCursor& cursor, const QString& entry)
{
    const int line = cursor.first();
    if (line == LiveLines::none)
        throw MenuFormatError(MenuFormatError::Fault::MissingKeyLine, cursor.name(), entry);
    return line;
}

QString joinedPath(QStringView folder, QStringView file)
{
    QString path;
    path.reserve(folder.size() + 1 + file.size());
    path.append(folder).append(u'\\').append(file);
    return path;
}

// Removes the line at the index of `last`, then the one at the index of `first`, both indexes as
// they were found: when `last` stood above or on `first`, the second removal takes the line after
// `first`.
void removeFoundLines(LiveLines& lines, int first, int last, const QString& firstKey, const QString& entry)
{
    if (last > first) {
        lines.remove(last);
        lines.remove(first);
        return;
    }
    const int shifted = lines.next(first);
    if (shifted == LiveLines::none)
        throw MenuFormatError(MenuFormatError::Fault::NothingAfterLine, firstKey, entry);
    lines.remove(last);
    lines.remove(shifted);
}

} // namespace

MenuFormatError::MenuFormatError(Fault fault, const QString& key, const QString& entry)
    : platform::Error(faultText(fault, key, entry))
    , fault(fault)
    , key(key)
    , entry(entry)
{
}

MenuText::MenuText(QString text)
    : text_(std::move(text))
{
    // A copy of every line would cost an allocation each, most of the time of a large read.
    const CharacterSearch lineBreaks(u"\n");
    qsizetype breaks = 0;
    lineBreaks.forEach(text_, [&breaks](qsizetype) {
        ++breaks;
        return true;
    });
    lines_.reserve(breaks + 1);
    const QChar* characters = text_.constData();
    qsizetype start = 0;
    lineBreaks.forEach(text_, [&](qsizetype end) {
        lines_ << QString::fromRawData(characters + start, end - start);
        start = end + 1;
        return true;
    });
    if (start < text_.size())
        lines_ << QString::fromRawData(characters + start, text_.size() - start);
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
    const qsizetype open = position(text, u'{');
    const qsizetype close = position(text, u'}');
    if (open >= 0 && close > open)
        text.remove(open, close - open + 1);
    return value;
}

std::vector<MenuEntry> readBracedFormat(QStringList& lines)
{
    // The finder gives each key the next bit, in the order they are listed to it.
    enum : KeySet { commentBit = 1, nameBit = 2, descriptionBit = 4, installBit = 8, runBit = 16 };
    static const KeyFinder finder { comment, nameKey, descriptionKey, installKey, runKey };
    std::vector<KeySet> keys = finder.keysOf(lines);
    // A file of the other format has no name line outside the comments: nothing is read, and
    // only the comments go.
    if (!anyHolds(keys, nameBit, commentBit)) {
        lines = linesWithout(lines, keys, commentBit);
        return {};
    }

    LiveLines live(lines, std::move(keys));
    for (int line = 0; line < live.size(); ++line)
        if (live.holds(line, commentBit))
            live.remove(line);

    KeyCursor names(live, nameBit, nameKey);
    KeyCursor descriptions(live, descriptionBit, descriptionKey);
    KeyCursor installs(live, installBit, installKey);
    KeyCursor runs(live, runBit, runKey);
    ScratchText scratch;
    std::vector<MenuEntry> entries;
    entries.reserve(live.countHolding(nameBit));
    for (int name = names.first(); name != LiveLines::none; name = names.first()) {
        MenuEntry entry;
        entry.title = bracedValue(live.at(name)).toString();
        live.remove(name);

        const int description = requireLine(descriptions, entry.title);
        const int install = requireLine(installs, entry.title);
        QStringView text = bracedValue(scratch.joined(live, description, install));
        const qsizetype mark = indexOfKey(text, requirementsMark);
        if (mark >= 0) {
            // The character after the colon, normally a blank, is not part of the requirements.
            entry.requirements = text.mid(mark + requirementsMark.size() + 1).toString();
            text = text.first(mark);
        }
        entry.description = text.toString();
        removeFoundLines(live, description, install, descriptionKey, entry.title);

        const int run = requireLine(runs, entry.title);
        const QStringView runLine = live.at(run);
        const QStringView folder = bracedValue(runLine);
        entry.installer = joinedPath(folder, bracedValue(scratch.afterCut(runLine)));
        live.remove(run);

        entries.push_back(std::move(entry));
    }
    lines = live.remaining();
    return entries;
}

std::vector<MenuEntry> readSectionFormat(QStringList& lines)
{
    // The finder gives each key the next bit, in the order they are listed to it.
    enum : KeySet { executeBit = 1, noteBit = 2, systemBit = 4 };
    static const KeyFinder finder { executeKey, noteKey, systemKey };
    std::vector<KeySet> keys = finder.keysOf(lines);
    // A file of the other format: nothing is read, and no line goes.
    if (!anyHolds(keys, executeBit))
        return {};

    LiveLines live(lines, std::move(keys));
    KeyCursor executes(live, executeBit, executeKey);
    KeyCursor notes(live, noteBit, noteKey);
    KeyCursor systems(live, systemBit, systemKey);
    ScratchText scratch;
    std::vector<MenuEntry> entries;
    entries.reserve(live.countHolding(executeBit));
    for (int execute = executes.first(); execute != LiveLines::none; execute = executes.first()) {
        MenuEntry entry;
        // "Execute=" and the two characters after it.
        entry.installer = live.at(execute).mid(10);
        const int titleLine = live.previous(execute);
        if (titleLine == LiveLines::none)
            throw MenuFormatError(MenuFormatError::Fault::MissingTitleLine, executeKey, entry.installer);
        const QString& title = live.at(titleLine);
        if (title.size() > 2)
            entry.title = title.mid(1, title.size() - 2);
        live.remove(execute);
        live.remove(titleLine);

        const int note = requireLine(notes, entry.title);
        const int system = requireLine(systems, entry.title);
        entry.requirements = live.at(system).mid(systemKey.size());
        // The text starts with the blank and "Note=" of its first line.
        entry.description = scratch.joined(live, note, system).mid(1 + noteKey.size()).toString();
        removeFoundLines(live, note, system, noteKey, entry.title);

        entries.push_back(std::move(entry));
    }
    lines = live.remaining();
    return entries;
}
