// What the menu reader gives, in the shape of the step-by-step reading, so that the tests and the
// fuzz target compare the two as a whole: entries, leftover lines and faults alike.
#pragma once

#include "support/LiteralMenuReader.h"
#include "ztr_search/menus/MenuReader.h"

namespace testing {

// `read` returns the entries or throws MenuFormatError; what it leaves in its argument are the
// leftover lines.
template <typename Read> LiteralMenuRead menuReadResult(Read read)
{
    LiteralMenuRead result;
    try {
        QStringList remaining;
        for (const MenuEntry& entry : read(remaining))
            result.rows << QStringList { entry.title, entry.description, entry.installer, entry.requirements };
        result.remaining = remaining;
    } catch (const MenuFormatError& error) {
        switch (error.fault) {
        case MenuFormatError::Fault::MissingKeyLine: result.outcome = LiteralMenuRead::Outcome::MissingKeyLine; break;
        case MenuFormatError::Fault::MissingTitleLine:
            result.outcome = LiteralMenuRead::Outcome::MissingTitleLine;
            break;
        case MenuFormatError::Fault::NothingAfterLine:
            result.outcome = LiteralMenuRead::Outcome::NothingAfterLine;
            break;
        }
        result.key = error.key;
        result.entry = error.entry;
    }
    return result;
}

using ListReader = std::vector<MenuEntry> (*)(QStringList&);

// A format read from a list of lines, with the lines it leaves.
inline LiteralMenuRead menuReadResult(ListReader reader, const QStringList& lines)
{
    return menuReadResult([&](QStringList& remaining) {
        remaining = lines;
        return reader(remaining);
    });
}

// A whole file read as "Odczytaj" reads it, which leaves no lines behind.
inline LiteralMenuRead menuReadResult(const QString& text)
{
    return menuReadResult([&](QStringList&) { return readMenu(text); });
}

// The literal reading of a whole file: the braced format, then, when that gave no menu, the
// section format from all the lines.
inline LiteralMenuRead literalReadMenu(const QStringList& lines)
{
    LiteralMenuRead read = literalReadBraced(lines);
    if (read.outcome == LiteralMenuRead::Outcome::Read && read.rows.size() < qsizetype(minimumMenuEntries))
        read = literalReadSection(lines);
    read.remaining.clear();
    return read;
}

// A text whose lines are `lines`: each ends in a line break, so that a last empty line stays.
inline QString menuTextOf(const QStringList& lines)
{
    return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n';
}

} // namespace testing
