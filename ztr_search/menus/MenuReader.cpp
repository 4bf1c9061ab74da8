// The two menu formats read in one pass. The formats are defined by lookups of the first line,
// from the top, that contains a key, among lines that are removed as the entries are read; done
// literally that is quadratic. Here the lines stay where they are and each key keeps a cursor:
// lines are only ever removed, so the first live line with a key never moves up, and each cursor
// passes each line once. Which keys of both formats a line holds is found once, for a file's text
// in the same pass that finds where its lines end; values stay views into the lines until an entry
// is made. The same reading serves a list of lines, for callers that want the lines a format leaves.
#include "ztr_search/menus/MenuReader.h"

#include "ztr_search/menus/CharacterSearch.h"
#include "ztr_search/menus/LiveLines.h"
#include "ztr_search/menus/StringBlocks.h"

#include <algorithm>
#include <limits>
#include <string>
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

// The keys of both formats, one bit each, so that one look at a line serves both.
enum : MenuKeySet {
    commentBit = 1,
    nameBit = 2,
    descriptionBit = 4,
    installBit = 8,
    runBit = 16,
    executeBit = 32,
    noteBit = 64,
    systemBit = 128,
};

struct Key {
    const QString& text;
    MenuKeySet bit;
};

const Key keys[] { { comment, commentBit }, { nameKey, nameBit }, { descriptionKey, descriptionBit },
    { installKey, installBit }, { runKey, runBit }, { executeKey, executeBit }, { noteKey, noteBit },
    { systemKey, systemBit } };

// Every key ends in "=" or "/", which menu text seldom has otherwise: a line is searched for those
// and the keys compared back from where they stand.
constexpr char16_t keyEndings[] = u"=/";

// The keys that end at the last character of `text`. Compared here rather than by endsWith, whose
// call costs more than the few characters it compares.
MenuKeySet keysEndingIn(QStringView text)
{
    MenuKeySet found = 0;
    for (const Key& key : keys) {
        const QStringView wanted = key.text;
        if (text.size() >= wanted.size() && std::equal(wanted.rbegin(), wanted.rend(), text.rbegin()))
            found |= key.bit;
    }
    return found;
}

MenuKeySet keysIn(QStringView line)
{
    static const CharacterSearch endings(keyEndings);
    MenuKeySet found = 0;
    endings.forEach(line, [&](qsizetype end) {
        found |= keysEndingIn(line.first(end + 1));
        return true;
    });
    return found;
}

// A list of lines as the formats read them, and the keys each holds.
class ListedLines {
public:
    explicit ListedLines(const QStringList& lines)
        : lines_(lines)
    {
        keys_.reserve(static_cast<std::size_t>(lines.size()));
        for (const QString& line : lines)
            keys_.push_back(keysIn(line));
    }

    int lineCount() const { return static_cast<int>(lines_.size()); }
    QStringView line(int index) const { return lines_.at(index); }
    MenuKeySet keysOf(int index) const { return keys_[static_cast<std::size_t>(index)]; }
    const QString& string(int index) const { return lines_.at(index); }
    const QStringList& all() const { return lines_; }

private:
    const QStringList& lines_;
    std::vector<MenuKeySet> keys_;
};

template <typename Lines> bool anyHolds(const Lines& lines, MenuKeySet key, MenuKeySet unless = 0)
{
    for (int line = 0; line < lines.lineCount(); ++line)
        if ((lines.keysOf(line) & key) != 0 && (lines.keysOf(line) & unless) == 0)
            return true;
    return false;
}

// How many lines hold `key`: the most entries that can be read.
template <typename Lines> std::size_t countHolding(const Lines& lines, MenuKeySet key)
{
    std::size_t count = 0;
    for (int line = 0; line < lines.lineCount(); ++line)
        count += (lines.keysOf(line) & key) != 0;
    return count;
}

// The lines a read left, shared rather than copied when it took none.
QStringList remainingLines(const ListedLines& lines, const LiveLines& live)
{
    if (live.liveCount() == lines.lineCount())
        return lines.all();
    QStringList result;
    result.reserve(live.liveCount());
    for (int line = live.first(); line != LiveLines::none; line = live.next(line))
        result << lines.string(line);
    return result;
}

// The first live line that holds one key. Lines are only ever removed, so that line never moves up
// and the cursor passes each line once.
template <typename Lines> class KeyCursor {
public:
    KeyCursor(const Lines& lines, const LiveLines& live, MenuKeySet key, const QString& name)
        : lines_(lines)
        , live_(live)
        , key_(key)
        , name_(name)
    {
    }

    int first()
    {
        const int size = lines_.lineCount();
        while (position_ < size && !((lines_.keysOf(position_) & key_) != 0 && live_.isLive(position_)))
            ++position_;
        return position_ < size ? position_ : LiveLines::none;
    }

    const QString& name() const { return name_; }

private:
    const Lines& lines_;
    const LiveLines& live_;
    MenuKeySet key_;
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

// A text put together from pieces of lines, in a buffer kept for the whole read.
class ScratchText {
public:
    // The live lines from `from` up to the line before `to`, each after one space.
    template <typename Lines> QStringView joined(const Lines& lines, const LiveLines& live, int from, int to)
    {
        text_.clear();
        if (to > from) {
            for (int line = from; line != to; line = live.next(line)) {
                text_ += u' ';
                append(lines.line(line));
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

template <typename Lines> int requireLine(KeyCursor<Lines>& cursor, const QString& entry)
{
    const int line = cursor.first();
    if (line == LiveLines::none)
        throw MenuFormatError(MenuFormatError::Fault::MissingKeyLine, cursor.name(), entry);
    return line;
}

// Removes the line at the index of `last`, then the one at the index of `first`, both indexes as
// they were found: when `last` stood above or on `first`, the second removal takes the line after
// `first`.
void removeFoundLines(LiveLines& live, int first, int last, const QString& firstKey, const QString& entry)
{
    if (last > first) {
        live.remove(last);
        live.remove(first);
        return;
    }
    const int shifted = live.next(first);
    if (shifted == LiveLines::none)
        throw MenuFormatError(MenuFormatError::Fault::NothingAfterLine, firstKey, entry);
    live.remove(last);
    live.remove(shifted);
}

template <typename Lines> std::vector<MenuEntry> readBraced(const Lines& lines, LiveLines& live)
{
    for (int line = 0; line < lines.lineCount(); ++line)
        if ((lines.keysOf(line) & commentBit) != 0)
            live.remove(line);

    KeyCursor<Lines> names(lines, live, nameBit, nameKey);
    KeyCursor<Lines> descriptions(lines, live, descriptionBit, descriptionKey);
    KeyCursor<Lines> installs(lines, live, installBit, installKey);
    KeyCursor<Lines> runs(lines, live, runBit, runKey);
    ScratchText scratch;
    StringBlocks strings;
    std::vector<MenuEntry> entries;
    entries.reserve(countHolding(lines, nameBit));
    for (int name = names.first(); name != LiveLines::none; name = names.first()) {
        MenuEntry entry;
        entry.title = strings.make(bracedValue(lines.line(name)));
        live.remove(name);

        const int description = requireLine(descriptions, entry.title);
        const int install = requireLine(installs, entry.title);
        QStringView text = bracedValue(scratch.joined(lines, live, description, install));
        const qsizetype mark = indexOfKey(text, requirementsMark);
        if (mark >= 0) {
            // The character after the colon, normally a blank, is not part of the requirements.
            entry.requirements = strings.make(text.mid(mark + requirementsMark.size() + 1));
            text = text.first(mark);
        }
        entry.description = strings.make(text);
        removeFoundLines(live, description, install, descriptionKey, entry.title);

        const int run = requireLine(runs, entry.title);
        const QStringView runLine = lines.line(run);
        const QStringView folder = bracedValue(runLine);
        entry.installer = strings.make({ folder, u"\\", bracedValue(scratch.afterCut(runLine)) });
        live.remove(run);

        entries.push_back(std::move(entry));
    }
    return entries;
}

template <typename Lines> std::vector<MenuEntry> readSection(const Lines& lines, LiveLines& live)
{
    KeyCursor<Lines> executes(lines, live, executeBit, executeKey);
    KeyCursor<Lines> notes(lines, live, noteBit, noteKey);
    KeyCursor<Lines> systems(lines, live, systemBit, systemKey);
    ScratchText scratch;
    StringBlocks strings;
    std::vector<MenuEntry> entries;
    entries.reserve(countHolding(lines, executeBit));
    for (int execute = executes.first(); execute != LiveLines::none; execute = executes.first()) {
        MenuEntry entry;
        // "Execute=" and the two characters after it.
        entry.installer = strings.make(lines.line(execute).mid(10));
        const int titleLine = live.previous(execute);
        if (titleLine == LiveLines::none)
            throw MenuFormatError(MenuFormatError::Fault::MissingTitleLine, executeKey, entry.installer);
        const QStringView title = lines.line(titleLine);
        if (title.size() > 2)
            entry.title = strings.make(title.sliced(1, title.size() - 2));
        live.remove(execute);
        live.remove(titleLine);

        const int note = requireLine(notes, entry.title);
        const int system = requireLine(systems, entry.title);
        entry.requirements = strings.make(lines.line(system).mid(systemKey.size()));
        // The text starts with the blank and "Note=" of its first line.
        entry.description = strings.make(scratch.joined(lines, live, note, system).mid(1 + noteKey.size()));
        removeFoundLines(live, note, system, noteKey, entry.title);

        entries.push_back(std::move(entry));
    }
    return entries;
}

// A format read from a list of lines, which is left holding the lines the format did not take.
std::vector<MenuEntry> readListed(
    QStringList& lines, std::vector<MenuEntry> (*read)(const ListedLines& lines, LiveLines& live))
{
    const ListedLines listed(lines);
    LiveLines live(listed.lineCount());
    std::vector<MenuEntry> entries = read(listed, live);
    lines = remainingLines(listed, live);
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

MenuText::MenuText(QString text)
    : text_(std::move(text))
{
    // Lines are counted in int and placed in 32 bits.
    if (text_.size() >= std::numeric_limits<int>::max())
        throw platform::Error(QStringLiteral("Plik menu jest za duży"));
    // One pass finds both where the lines end and where keys may end.
    static const CharacterSearch breaksAndKeyEndings(std::u16string(u"\n") + keyEndings);
    const QStringView all = text_;
    qsizetype start = 0;
    MenuKeySet found = 0;
    breaksAndKeyEndings.forEach(all, [&](qsizetype at) {
        if (all[at] == u'\n') {
            starts_.push_back(static_cast<std::uint32_t>(start));
            keys_.push_back(found);
            start = at + 1;
            found = 0;
        } else {
            found |= keysEndingIn(all.sliced(start, at + 1 - start));
        }
        return true;
    });
    if (start < all.size()) {
        starts_.push_back(static_cast<std::uint32_t>(start));
        keys_.push_back(found);
        start = all.size() + 1;
    }
    starts_.push_back(static_cast<std::uint32_t>(start));
}

QStringList MenuText::lines() const&
{
    QStringList lines;
    lines.reserve(lineCount());
    for (int index = 0; index < lineCount(); ++index) {
        const QStringView text = line(index);
        lines << QString::fromRawData(text.data(), text.size());
    }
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
    const qsizetype open = position(text, u'{');
    const qsizetype close = position(text, u'}');
    if (open >= 0 && close > open)
        text.remove(open, close - open + 1);
    return value;
}

std::vector<MenuEntry> readBracedFormat(QStringList& lines)
{
    return readListed(lines, readBraced<ListedLines>);
}

std::vector<MenuEntry> readSectionFormat(QStringList& lines)
{
    return readListed(lines, readSection<ListedLines>);
}

std::vector<MenuEntry> readBracedFormat(const MenuText& text)
{
    // A file of the other format has no name line outside the comments: it is given up before
    // anything is set up to read it.
    if (!anyHolds(text, nameBit, commentBit))
        return {};
    LiveLines live(text.lineCount());
    return readBraced(text, live);
}

std::vector<MenuEntry> readSectionFormat(const MenuText& text)
{
    if (!anyHolds(text, executeBit))
        return {};
    LiveLines live(text.lineCount());
    return readSection(text, live);
}
