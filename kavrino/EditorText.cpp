#include "kavrino/EditorText.h"

#include "platform/files/TextFile.h"

namespace kavrino {

namespace {

// Longer than a line of the text area holds at any font size the size box allows.
constexpr qsizetype longestRunWrappedAtWords = 2000;

} // namespace

QString refusalOfText(const QString& text, const QString& fileName)
{
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n')
            lineStart = i + 1;
        else if (platform::isControlInText(c))
            return QStringLiteral("Plik %1 nie jest plikiem tekstowym.").arg(fileName);
        else if (i - lineStart >= longestEditorLine)
            return QStringLiteral("Plik %1 ma wiersz dłuższy niż %2 znaków.").arg(fileName).arg(longestEditorLine);
    }
    return {};
}

bool hasUnbreakableRun(const QString& text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longestRunWrappedAtWords)
            return true;
    }
    return false;
}

} // namespace kavrino
