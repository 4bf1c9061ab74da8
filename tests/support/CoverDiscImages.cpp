/*
 * Builds a cover-disc image for the tests. A file tree is written in a temporary folder and turned
 * into an ISO or UDF bridge image by the DiscImages tools. The labels are blanked when asked, and
 * the result is written into `folder` in the requested container. A failure at any step returns an
 * empty path.
 */
#include "support/CoverDiscImages.h"

#include "support/DiscImages.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace testing {

QString makeCoverDiscImage(const QString& folder, const QString& name, ImageKind kind, const CoverDisc& disc)
{
    // The tree and the intermediate ISO live in a folder removed on return, so only what is
    // written into `folder` remains.
    QTemporaryDir work;
    const QString tree = work.filePath(QStringLiteral("tree"));
    QDir().mkpath(tree);
    if (!disc.menuFile.isEmpty()) {
        QDir().mkpath(QFileInfo(tree + u'/' + disc.menuFile).path());
        if (!writeFile(tree + u'/' + disc.menuFile, disc.menu))
            return {};
    } else if (!writeFile(tree + QStringLiteral("/README.TXT"), "bez menu")) {
        return {};
    }
    const bool blank = disc.label.trimmed().isEmpty();
    const QString iso = work.filePath(QStringLiteral("disc.iso"));
    // The tools are given "X" for a blank label, and the blanks are written into the bytes
    // afterwards.
    const QString volume = blank ? QStringLiteral("X") : disc.label;
    const bool made = kind == ImageKind::UdfBridge ? !makeUdfBridgeImage(tree, iso, volume).isEmpty()
                                                   : !makeIsoImage(tree, iso, volume, kind != ImageKind::Iso).isEmpty();
    if (!made)
        return {};
    QByteArray bytes = fileBytes(iso);
    if (blank) {
        // Every volume descriptor's label made blank, as some discs are mastered.
        for (qsizetype at = 16 * 2048; at + 2048 <= bytes.size() && bytes[at] != '\xff'; at += 2048) {
            if (bytes[at] == 2)
                for (int i = 0; i < 32; i += 2)
                    bytes.replace(at + 40 + i, 2, QByteArray("\0 ", 2));
            else
                bytes.replace(at + 40, 32, QByteArray(32, ' '));
        }
    }
    const QString image = QDir(folder).filePath(name);
    switch (kind) {
    case ImageKind::BinCue: {
        // The .bin takes the image's base name, so "disc.cue" gets "disc.bin", and the cue sheet
        // names it without a folder.
        const QString bin = QFileInfo(name).completeBaseName() + QStringLiteral(".bin");
        if (!writeFile(QDir(folder).filePath(bin), rawCdSectors(bytes, 1)))
            return {};
        return writeFile(image, "FILE \"" + bin.toUtf8() + "\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n")
            ? image
            : QString();
    }
    case ImageKind::Nero: return writeFile(image, neroImage(bytes, 2048, 0, false)) ? image : QString();
    // Iso, IsoJoliet and UdfBridge are written as plain 2048-byte sectors.
    default: return writeFile(image, bytes) ? image : QString();
    }
}

QByteArray bracedMenu(const QString& prefix, int count)
{
    QString text;
    // Programs are numbered from 1. With prefix "A" and i = 2, the title is "A 2" and the run line
    // is {A2}{SETUP.EXE}. Lines end in CR LF.
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral(
            "nazwa={%1 %2}\r\nopis={Gra nr %2 – łatwa}\r\ninstalacja={X}\r\nuruchomienie={%1%2}{SETUP.EXE}\r\n")
                    .arg(prefix)
                    .arg(i);
    QStringEncoder windows1250("windows-1250");
    return windows1250(text);
}

} // namespace testing
