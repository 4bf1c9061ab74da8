/*
 * Exercises platform::PictureControl through files in a temporary folder: pictures are written
 * with Qt's image writers or as raw bytes, loaded by their file extension, edited through canvas()
 * when they are bitmaps, and saved again. Each failing load or save is expected to throw a
 * platform error, whose message errorOf() captures, and to leave the previous picture or file as
 * it was. Support helpers limit the file size, make a pipe with no writer and build metafile
 * bytes.
 */
#include "platform/Errors.h"
#include "platform/controls/PictureControl.h"
#include "support/FileSizeLimit.h"
#include "support/Metafiles.h"
#include "support/PipeWithoutWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registered so that Picture::Kind can be a column of the data-driven tests below.
Q_DECLARE_METATYPE(platform::Picture::Kind)

class TestPictureControl : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Every file the tests make lives in the temporary folder, which is removed along with the
    // test object.
    QString path(const QString& name) const { return dir.filePath(name); }

    QString writeBitmap(const QString& name, QSize size, QColor color) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        image.save(path(name), "BMP");
        return path(name);
    }

    QString writeIcon(const QString& name) const
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        image.save(path(name), "ICO");
        return path(name);
    }

    // Returns the path even when the file could not be opened, so a failed write is noticed only
    // when the file is loaded.
    QString write(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path(name);
    }

    // Runs the action and returns the message of an Error it throws, or "no error" when it throws
    // none; an exception of any other type is not caught here and fails the test.
    template <typename Error> static QString errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const Error& error) {
            return error.message();
        }
        return QStringLiteral("no error");
    }

private slots:
    void startsEmptyAt105By105()
    {
        platform::PictureControl control;
        QCOMPARE(control.size(), QSize(105, 105));
        QVERIFY(control.picture().isEmpty());
    }

    void canvasOnAnEmptyPictureIsAWhiteBitmapOfTheControlsSize()
    {
        platform::PictureControl control;
        control.resize(30, 20);
        // The first canvas() call on an empty picture makes a white bitmap the size of the
        // control, 30 × 20 here, and that makes the picture a Bitmap.
        QImage& canvas = control.canvas();
        QCOMPARE(canvas.size(), QSize(30, 20));
        QCOMPARE(canvas.pixelColor(29, 19), QColor(Qt::white));
        QCOMPARE(control.picture().kind(), platform::Picture::Kind::Bitmap);
    }

    void loadedBitmapKeepsItsOwnSizeAndSavesBack()
    {
        platform::PictureControl control;
        // The upper-case ".BMP" extension still loads, so the extension is matched without regard
        // to case.
        control.loadFromFile(writeBitmap("red.BMP", { 7, 5 }, Qt::red));
        QCOMPARE(control.canvas().size(), QSize(7, 5));
        // canvas() returns a reference into the picture, so this edit is what saveToFile() writes.
        control.canvas().setPixelColor(0, 0, Qt::black);

        control.saveToFile(path("copy.bmp"));
        QImage saved(path("copy.bmp"));
        QCOMPARE(saved.size(), QSize(7, 5));
        QCOMPARE(saved.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(saved.pixelColor(6, 4), QColor(Qt::red));
    }

    // A bitmap is written in its own format whatever the name, and loads again under a ".bmp" one.
    void bitmapSavesAsABmpFileWhateverItsName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("bmp") << "drawing.bmp";
        QTest::newRow("png") << "drawing.png";
        QTest::newRow("no extension") << "drawing";
    }
    void bitmapSavesAsABmpFileWhateverItsName()
    {
        QFETCH(QString, fileName);
        platform::PictureControl control;
        control.resize(9, 6);
        control.canvas().setPixelColor(3, 2, Qt::black);
        control.saveToFile(path(fileName));
        QFile file(path(fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("BM"));
        file.close();
        // Only the ".bmp" row is reloaded: a ".png" name is refused as an unknown extension, as
        // loadErrors shows.
        if (!fileName.endsWith(QStringLiteral(".bmp")))
            return; // loads only by a known extension

        platform::PictureControl loaded;
        loaded.loadFromFile(path(fileName));
        QCOMPARE(loaded.picture().kind(), platform::Picture::Kind::Bitmap);
        QCOMPARE(loaded.canvas().size(), QSize(9, 6));
        QCOMPARE(loaded.canvas().pixelColor(3, 2), QColor(Qt::black));
        // An untouched pixel is white, the colour a fresh canvas starts with.
        QCOMPARE(loaded.canvas().pixelColor(4, 2), QColor(Qt::white));
    }

    void bitmapWithTransparencyLiesOnWhite()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        image.setPixelColor(1, 1, Qt::red);
        platform::PictureControl control;
        // Transparent pixels come out white while opaque ones keep their colour, so the image is
        // laid onto a white bitmap.
        control.setBitmap(image);
        QCOMPARE(control.canvas().pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(control.canvas().pixelColor(1, 1), QColor(Qt::red));
    }

    // An icon or a metafile loads, takes its own size, gives no canvas, and is written back byte
    // for byte.
    void iconOrMetafileLoadsButGivesNoCanvas_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content"); // empty: an icon Qt writes
        QTest::addColumn<platform::Picture::Kind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("icon") << "turtle.ico" << QByteArray() << platform::Picture::Kind::Icon << QSize(16, 16);
        QTest::newRow("placeable Windows metafile") << "turtle.WMF" << testing::placeableMetafile(0, 0, 1440, 720, 1440)
                                                    << platform::Picture::Kind::Metafile << QSize(96, 48);
        QTest::newRow("enhanced metafile") << "turtle.emf" << testing::enhancedMetafile(10, 20, 59, 49)
                                           << platform::Picture::Kind::Metafile << QSize(50, 30);
    }
    void iconOrMetafileLoadsButGivesNoCanvas()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(platform::Picture::Kind, kind);
        QFETCH(QSize, size);
        // An empty content column means Qt writes an icon; otherwise the raw metafile bytes are
        // stored as they are.
        const QString original = content.isEmpty() ? writeIcon(fileName) : write(fileName, content);
        platform::PictureControl control;
        // With auto-size on, the control takes the picture's own size, which the size column
        // gives.
        control.setAutoSize(true);
        control.loadFromFile(original);
        QCOMPARE(control.picture().kind(), kind);
        QCOMPARE(control.size(), size);
        // Only bitmaps have a canvas; asking for one on an icon or a metafile throws
        // InvalidGraphicOperation.
        QCOMPARE(errorOf<platform::InvalidGraphicOperation>([&] { control.canvas(); }),
            QStringLiteral("Can only modify an image if it contains a bitmap"));

        // The name "back" has no extension, so the bytes written cannot depend on the target's
        // name.
        control.saveToFile(path("back"));
        QFile written(original), copy(path("back"));
        QVERIFY(written.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), written.readAll());
    }

    void loadErrors_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown extension")
            << "notes.txt" << QByteArray("text") << "Unknown picture file extension (.txt)";
        QTest::newRow("no extension") << "picture" << QByteArray("x") << "Unknown picture file extension (.)";
        QTest::newRow("broken bitmap") << "broken.bmp" << QByteArray("BM not really") << "Bitmap image is not valid";
        // The content is a real PNG signature, yet the load fails on the extension alone: content
        // never overrides the extension.
        QTest::newRow("PNG") << "drawing.png" << QByteArray("\x89PNG\r\n\x1a\n")
                             << "Unknown picture file extension (.png)";
        QTest::newRow("broken metafile") << "broken.wmf" << testing::placeableMetafile(0, 0, 10, 10, 0)
                                         << "Metafile is not valid";
        // Four bytes are too few for a metafile, so this ".emf" load fails as not valid rather
        // than by its extension.
        QTest::newRow("short metafile") << "short.emf" << QByteArray("\x01\0\0\0") << "Metafile is not valid";
    }
    void loadErrors()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFile file(path(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        platform::PictureControl control;
        // A green 3 × 3 bitmap is loaded first so that the check after the failed load can tell
        // that the old picture stayed.
        control.loadFromFile(writeBitmap("before.bmp", { 3, 3 }, Qt::green));
        QCOMPARE(errorOf<platform::InvalidGraphic>([&] { control.loadFromFile(path(fileName)); }), message);
        QCOMPARE(control.picture().image().pixelColor(1, 1), QColor(Qt::green)); // the old picture stays
    }

    void missingFileNamesTheFile()
    {
        platform::PictureControl control;
        const QString missing = path("missing.bmp");
        // Only the path has to appear in the message; the rest of its wording is not checked.
        QVERIFY(errorOf<platform::FileOpenError>([&] { control.loadFromFile(missing); }).contains(missing));
    }

    // Neither a pipe without a writer nor an endless device is read: they would block or fill the
    // memory.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("pipe") << true;
        QTest::newRow("link to /dev/zero") << false;
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(bool, pipe);
        const QString fileName = path(pipe ? "pipe.bmp" : "zero.bmp");
        // In the pipe row the pipe is made at the file name; the other row gives the helper an
        // unused path and links the name to /dev/zero, so both rows share one setup.
        const testing::PipeWithoutWriter writerless(pipe ? fileName : path("unused"));
        if (!pipe)
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), fileName));
        platform::PictureControl control;
        control.loadFromFile(writeBitmap("before.bmp", { 3, 3 }, Qt::green));
        // Anything that is not a regular file is refused before any read, with the same message
        // for a pipe and for a link to a device.
        QCOMPARE(errorOf<platform::FileOpenError>([&] { control.loadFromFile(fileName); }),
            QStringLiteral("Cannot open file \"%1\". It is not a regular file").arg(fileName));
        QCOMPARE(control.picture().image().pixelColor(1, 1), QColor(Qt::green));
        QVERIFY(!writerless.readerWasStuck());
    }

    void aFailedSaveKeepsTheOldFile()
    {
        const QString target = writeBitmap("old.bmp", { 4, 4 }, Qt::green);
        platform::PictureControl control;
        // A 400 × 400 bitmap needs far more than the 4096 bytes the limit allows, so writing it
        // stops part-way.
        control.loadFromFile(writeBitmap("large.bmp", { 400, 400 }, Qt::red));
        {
            // The limit is scoped to this block, so nothing written after it is cut short.
            testing::FileSizeLimit limit(4096); // as if the disc filled up half-way
            QVERIFY(errorOf<platform::FileCreateError>([&] { control.saveToFile(target); }).contains(target));
        }
        // The target still reads as the old 4 × 4 bitmap, not as a cut-off 400 × 400 one.
        QCOMPARE(QImage(target).size(), QSize(4, 4));
    }

    void emptyPictureWritesNoFile()
    {
        platform::PictureControl control;
        // Saving with no picture is not an error and creates no file.
        control.saveToFile(path("nothing.bmp"));
        QVERIFY(!QFile::exists(path("nothing.bmp")));
    }
};

QTEST_MAIN(TestPictureControl)
#include "tst_picture_control.moc"
