// The disc menu reader without its window: the lines of a menu file, and the two menu formats
// of the cover discs (the braced "nazwa=" format and the "Execute=" section format) turned into
// menu entries. It reads no file and knows no drive; the add-disc window does both.
#pragma once

#include "platform/Errors.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

struct MenuEntry {
    QString title;
    QString description;
    QString installer; // relative to the root of the disc
    QString requirements;

    bool operator==(const MenuEntry&) const = default;
};

// An entry of a menu file that lacks a line it needs. Nothing of such a read may be used.
class MenuFormatError : public platform::Error {
public:
    enum class Fault {
        MissingKeyLine, // no line with `key` is left for the entry
        MissingTitleLine, // the "Execute=" line `key` has no line above it
        NothingAfterLine, // the entry's `key` line is the last line, so what follows it cannot be removed
    };

    MenuFormatError(Fault fault, const QString& key, const QString& entry);

    Fault fault;
    QString key;
    QString entry; // the entry's title, or the installer path of an entry without a title line
};

// The keys of both menu formats a line holds, one bit each; which bit is which is the reader's own.
using MenuKeySet = std::uint8_t;

// A menu file's text as lines: a line ends at "\n", and a last line break adds no empty line.
// The lines are read in place: a line is where it starts in the text, and which keys it holds is
// found in the same pass over the text as where it ends. A text of 2 Gi characters or more is
// refused with platform::Error; files are read for a menu up to 64 MB.
class MenuText {
public:
    explicit MenuText(QString text);

    int lineCount() const { return static_cast<int>(keys_.size()); }
    QStringView line(int index) const
    {
        const auto at = static_cast<std::size_t>(index);
        return QStringView(text_).sliced(starts_[at], starts_[at + 1] - starts_[at] - 1);
    }
    MenuKeySet keysOf(int index) const { return keys_[static_cast<std::size_t>(index)]; }

    // Strings that borrow the text's characters, so they stay valid only while this object lives.
    QStringList lines() const&;
    QStringList lines() && = delete;

private:
    QString text_; // never changed, so the lines stay where they are
    // Where each line starts, and one more as if the last line ended in a line break.
    std::vector<std::uint32_t> starts_;
    std::vector<MenuKeySet> keys_;
};

// The index of the first line that contains `key`, case-sensitive, or -1.
int findLine(const QStringList& lines, const QString& key);

// Cuts the first value in braces out of `text` and returns it. A "}" with no "{" before it gives
// the text before the "}" and leaves `text` as it was; without a "{" followed by a "}" nothing is cut.
QString cutBracedValue(QString& text);

// Read the entries of the braced or the section format from `lines`, which are left holding
// the lines the format did not consume. A file is a menu when at least two entries were read.
// Throw MenuFormatError when an entry lacks a line it needs. Each costs time in proportion to the
// lines and the text of the entries, whatever the number of entries.
std::vector<MenuEntry> readBracedFormat(QStringList& lines);
std::vector<MenuEntry> readSectionFormat(QStringList& lines);

// The same entries and faults, read from a file's text for a caller that has no use for the lines
// a format leaves: nothing is copied to be left over.
std::vector<MenuEntry> readBracedFormat(const MenuText& text);
std::vector<MenuEntry> readSectionFormat(const MenuText& text);

constexpr std::size_t minimumMenuEntries = 2;
