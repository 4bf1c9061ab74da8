// Metafiles as the original platform writes them, reduced to their headers: enough for a picture
// to know its kind and size.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace testing {

// A placeable Windows metafile of a box in its own units, with its header and no records.
inline QByteArray placeableMetafile(qint16 left, qint16 top, qint16 right, qint16 bottom, quint16 unitsPerInch)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(0x9AC6CDD7) << quint16(0) << left << top << right << bottom << unitsPerInch << quint32(0)
        << quint16(0);
    out << quint16(1) << quint16(9) << quint16(0x300) << quint32(9) << quint16(0) << quint32(0) << quint16(0);
    return data;
}

// An enhanced metafile of the given bounds in pixels: its header record alone.
inline QByteArray enhancedMetafile(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(1) << quint32(88) << left << top << right << bottom;
    out << qint32(0) << qint32(0) << qint32(1000) << qint32(1000); // the frame, in 0.01 mm
    out << quint32(0x464D4520) << quint32(0x10000) << quint32(88) << quint32(1) << quint16(1) << quint16(0);
    while (data.size() < 88)
        out << quint8(0);
    return data;
}

} // namespace testing
