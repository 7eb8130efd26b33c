#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory_resource>
#include <vector>

class QIODevice;

namespace Cnab {

// The lines of a bank's return file, as the banks' readers walk them: by number from 1, with
// the count of lines (line ends CR LF, CR or LF). Lines at the end that hold no record (empty
// or blank lines, the end-of-file mark some programs write after the last line) do not count:
// the trailer stays the last line.
//
// Read from a file, the lines are taken from it as they are asked for: only where each line
// starts is kept, so a file of hundreds of megabytes costs the titles read from it and little
// more, and a file refused at its first lines is not read any further. A line longer than any
// bank record refuses the file at that line. Windows-1252 text, or UTF-8 after a byte-order
// mark. Lines given in memory (tests, a caller that has them) are used as they are.
//
// The file is read with plain reads into buffers the reading owns and reuses as it moves on
// (lines are sliced from them: lineBytes), never looked at where the system maps it: a file on
// a shared folder that another computer rewrites or cuts while it is read gives fewer lines or
// an error, not a crash.
class ReturnFile
{
public:
    ReturnFile() = default;
    ReturnFile(const QStringList &lines) : m_lines(lines) { countLinesGiven(); }
    ReturnFile(std::initializer_list<QString> lines) : m_lines(lines) { countLinesGiven(); }
    // The device stays open and is not moved by anyone else while the lines are read. Where
    // each line starts is kept in `index` (a reader that reads file after file keeps that
    // memory for the next).
    explicit ReturnFile(QIODevice *device,
                        std::pmr::memory_resource *index = std::pmr::new_delete_resource());

    // Longest line a file may hold: bank records are 240 or 400 characters.
    static constexpr int kMaxLineLength = 4096;

    // The number of lines; for a file, counting reads it to its end once.
    int size() const;
    // Whether line `number` (from 1) exists, reading no further than needed to know it. A
    // reader that walks the lines to the one before the last asks contains(n + 1) rather
    // than the size, so the file is read once, as the reading goes.
    bool contains(int number) const
    {
        // The usual question: a line already found, holding a record.
        if (number >= 1 && size_t(number) <= m_spans.size() && m_spans[size_t(number) - 1].data)
            return true;
        return containsOther(number);
    }
    // Line `number`, which must exist.
    QString line(int number) const;
    // The bytes of line `number` (which must exist) in Windows-1252, which stay where they are
    // for as long as `keeper` (the buffer that holds them) is kept: the reading reuses a buffer
    // only when nobody holds it. False when the line is only had as text (lines given in
    // memory, a UTF-8 file). A file cut short under the reading fails it.
    bool lineBytes(int number, QByteArrayView &bytes, QByteArray &keeper) const;

    // Whether a line holds something of a record: anything but blanks, tabs, NUL and the
    // end-of-file mark (Ctrl-Z) that some programs write after the last line.
    static bool holdsData(QByteArrayView bytes);
    static bool holdsData(QStringView text);

private:
    struct Span
    {
        qint64 start;
        qint32 length;
        bool data; // holdsData
    };
    // The count of lines given in memory, without those at the end that hold no record.
    void countLinesGiven();
    bool containsOther(int number) const;
    // Finds the lines up to `count` (all of them when negative).
    void index(int count) const;
    // Reads on from the end of the window the lines are looked for in, keeping at the window's
    // start the line being looked at and the one found before it (a reader asks whether the
    // next line exists before it reads the one before). False at the end of the file.
    bool readOn() const;
    // Up to `size` bytes of the file from `at` into `to`: fewer at its end.
    qint64 readAt(qint64 at, char *to, qint64 size) const;
    // The bytes of line `number` where a buffer of the reading holds them (read again when none
    // does), and that buffer in `keeper` when one is given.
    QByteArrayView bytes(int number, QByteArray *keeper) const;

    QStringList m_lines;
    int m_linesGiven = 0;
    QIODevice *m_device = nullptr;
    bool m_utf8 = false;
    mutable std::pmr::vector<Span> m_spans;
    mutable qint64 m_scanned = 0;    // bytes looked at for line ends
    mutable qint64 m_lineStart = 0;  // where the line being scanned starts
    mutable bool m_afterCr = false;  // the last byte scanned was a CR
    mutable bool m_atEnd = false;
    mutable QByteArray m_window;     // the bytes being looked at for line ends
    mutable qint64 m_windowStart = 0;
    mutable QByteArray m_spare;      // a window a line still held, reused once let go
    mutable QByteArray m_chunk;      // read for lines the window no longer holds
    mutable qint64 m_chunkStart = -1;
    mutable qint64 m_devicePos = 0;  // where the device stands
    mutable QString m_line;          // the text of the line read last
};

} // namespace Cnab
