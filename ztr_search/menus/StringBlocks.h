// Strings made in large numbers, each sharing a block of characters with the ones made before it
// rather than owning an allocation of its own. Once made, a string is an ordinary QString: copying
// it shares the block, changing it copies it out, and the block goes when its last string does.
#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>

class StringBlocks {
public:
    // The pieces one after another, as one string.
    QString make(std::initializer_list<QStringView> pieces);
    QString make(QStringView text) { return make({ text }); }

private:
    void makeRoom(qsizetype size);

    QString::DataPointer block_; // shared by every string made from it, and by this object
    qsizetype used_ = 0;
};
