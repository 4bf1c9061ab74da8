// A picture as the picture control holds it: empty, a bitmap, an icon or a metafile. Loaded by
// the file's extension and saved in its own format.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

class Picture {
public:
    enum class Kind { Empty, Bitmap, Icon, Metafile };

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }

    // ".bmp" loads a bitmap, ".ico" an icon, ".wmf" and ".emf" a metafile, whatever the case of
    // the extension; any other extension throws InvalidGraphic. A file that is not a regular file,
    // or of more than 256 MiB, throws FileOpenError. The picture is unchanged when loading fails.
    void loadFromFile(const QString& fileName);
    // Writes the picture in its own format: an icon or a metafile as it was read, a bitmap as a
    // BMP file whatever the name. Nothing for an empty picture.
    void saveToFile(const QString& fileName) const;

    void clear();
    void setBitmap(QImage bitmap);

    // What is shown: the bitmap, or the icon's image. Qt cannot draw a metafile, so one shows
    // nothing.
    const QImage& image() const { return image_; }
    // The picture's size in pixels: a metafile's is the frame its header gives.
    QSize size() const { return kind_ == Kind::Metafile ? metafileSize_ : image_.size(); }
    // The bitmap to draw on; only for a bitmap picture.
    QImage& bitmap() { return image_; }

private:
    Kind kind_ = Kind::Empty;
    QImage image_;
    QSize metafileSize_;
    QByteArray file_; // an icon or a metafile is written back exactly as it was read
};

} // namespace platform
