// What the text editor window lets into its text area from a file, and how it lays it out: plain
// functions over the file's text, no widgets. The text area lays out a whole line at a time, so a
// file that is not text (a picture opened by mistake) or whose lines are too long for that would
// freeze the window.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kavrino {

// The largest file the editor opens: the text area takes this much within a second.
constexpr qint64 largestEditorFile = 8 * 1024 * 1024;

// The longest line the editor opens, in characters.
constexpr qsizetype longestEditorLine = 1024 * 1024;

// Why the editor does not open `text`, as the message it shows; empty when it opens it. Text is
// what has no control characters other than tabs, line and page breaks and an old end-of-file
// mark, and no line longer than longestEditorLine.
QString refusalOfText(const QString& text, const QString& fileName);

// Whether `text` holds a run of characters without a blank longer than any line of the text
// area. Wrapping such a run at word boundaries looks for a boundary from each line's start to the
// run's end, which costs the square of the run's length; it is wrapped anywhere instead.
bool hasUnbreakableRun(const QString& text);

} // namespace kavrino
