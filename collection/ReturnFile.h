#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

class QIODevice;

namespace Cnab {

// The lines of a bank's return file, as the banks' readers walk them: by number from 1, with
// the count of lines (line ends CR LF, CR or LF; empty lines at the end do not count).
//
// Read from a file, the lines are taken from it as they are asked for: only where each line
// starts is kept, so a file of hundreds of megabytes costs the titles read from it and little
// more, and a file refused at its first lines is not read any further. A line longer than any
// bank record refuses the file at that line. Windows-1252 text, or UTF-8 after a byte-order
// mark. Lines given in memory (tests, a caller that has them) are used as they are.
//
// A file on disk is mapped rather than read: its lines are sliced from the mapping (lineBytes)
// and its pages let go behind the reading; the file must not shrink while it is read. Other
// devices are read in pieces.
class ReturnFile
{
public:
    ReturnFile() = default;
    ReturnFile(const QStringList &lines) : m_lines(lines) {}
    ReturnFile(std::initializer_list<QString> lines) : m_lines(lines) {}
    // The device stays open and is not moved by anyone else while the lines are read.
    explicit ReturnFile(QIODevice *device);

    // Longest line a file may hold: bank records are 240 or 400 characters.
    static constexpr int kMaxLineLength = 4096;

    // The number of lines; for a file, counting reads it to its end once.
    int size() const;
    // Whether line `number` (from 1) exists, reading no further than needed to know it.
    bool contains(int number) const;
    // Line `number`, which must exist.
    QString line(int number) const;
    // The bytes of line `number` (which must exist) in Windows-1252, where they stay while the
    // file is read: for a file mapped from disk. False when the line is only had as text.
    bool lineBytes(int number, QByteArrayView &bytes) const;

private:
    struct Span
    {
        qint64 start;
        qint32 length;
    };
    // Finds the lines up to `count` (all of them when negative).
    void index(int count) const;
    // Lets the system take back the pages of the mapped file from `mark` to some way before
    // `upTo`, in large steps, and moves the mark: a large file is looked at once to its end and
    // then line by line, and the process need not hold the whole of it at once. Bytes of the
    // file are still where they were: a page let go is loaded again when it is read.
    void releasePages(qint64 &mark, qint64 upTo) const;
    // The span's bytes where they lie in the piece last read (read again when it does not
    // hold them).
    QByteArrayView bytes(const Span &span) const;

    QStringList m_lines;
    QIODevice *m_device = nullptr;
    bool m_utf8 = false;
    mutable std::vector<Span> m_spans;
    mutable qint64 m_scanned = 0;      // bytes looked at for line ends
    mutable qint64 m_lineStart = 0;    // where the line being scanned starts
    mutable bool m_afterCr = false;    // the last byte scanned was a CR
    mutable bool m_atEnd = false;
    bool m_mapped = false;             // m_scanPiece is the whole file, mapped
    mutable qint64 m_scanReleased = 0; // pages before these let go (scan, lines read)
    mutable qint64 m_readReleased = 0;
    mutable QByteArray m_scanPiece;    // the piece being looked at for line ends
    mutable qint64 m_scanStart = 0;
    mutable QByteArray m_chunk;        // the last piece read for the lines' text
    mutable qint64 m_chunkStart = -1;
    mutable QString m_line;            // the text of the line read last
};

} // namespace Cnab
