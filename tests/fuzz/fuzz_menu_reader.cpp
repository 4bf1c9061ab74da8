// Arbitrary bytes as a menu file: reading either format never crashes, and on small files it gives
// exactly what the step-by-step reading of the tests gives, entries, leftovers and faults alike,
// whether read from the lines or straight from the text.
#include "platform/files/TextFile.h"
#include "support/LiteralMenuReader.h"
#include "support/MenuReadResult.h"
#include "ztr_search/menus/MenuReader.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

using testing::LiteralMenuRead;
using testing::menuReadResult;

// The step-by-step reading is quadratic; beyond this it would slow the fuzzing down.
constexpr std::size_t largestCompared = 2048;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text
        = platform::decodeText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QStringList lines = menuLines(text);
    const LiteralMenuRead braced = menuReadResult(readBracedFormat, lines);
    const LiteralMenuRead section = menuReadResult(readSectionFormat, lines);
    const LiteralMenuRead whole = menuReadResult(text);
    if (size > largestCompared)
        return 0;
    if (lines != testing::literalMenuLines(text))
        std::abort();
    const LiteralMenuRead literalBraced = testing::literalReadBraced(lines);
    const LiteralMenuRead literalSection = testing::literalReadSection(lines);
    if (!(braced == literalBraced) || !(section == literalSection) || !(whole == testing::literalReadMenu(lines)))
        std::abort();
    QString cut = text;
    QString literalCut = text;
    if (cutBracedValue(cut) != testing::literalCutBracedValue(literalCut) || cut != literalCut)
        std::abort();
    return 0;
}
