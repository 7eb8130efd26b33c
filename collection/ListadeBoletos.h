#pragma once

#include "collection/ReadingMemory.h"
#include "collection/Titulo.h"

#include <memory>
#include <memory_resource>
#include <utility>
#include <vector>

// The titles of a boleto component, in the order they were added; owns them.
class TListadeBoletos
{
public:
    TListadeBoletos() = default;
    TListadeBoletos(const TListadeBoletos &) = delete;
    TListadeBoletos &operator=(const TListadeBoletos &) = delete;
    ~TListadeBoletos() { Clear(); }

    int Add(TTucaTitulo *titulo);
    // A new title of `owner` at the end of the list, made in the memory the list keeps its
    // titles in: a return makes thousands of titles at once, and one allocation for each would
    // cost more than a title's line.
    TTucaTitulo *AddNew(TTucaBoleto *owner);
    TTucaTitulo *Objects(int index) const;
    TTucaTitulo *operator[](int index) const { return Objects(index); }
    int Count() const { return int(m_items.size()); }
    // Room for `count` titles more, taken at once: a list that grows by doubling copies itself
    // into fresh memory at each step.
    void reserve(int count) { m_items.reserve(m_items.size() + size_t(qMax(count, 0))); }
    // The memory the list keeps its titles in, for what a reading of a return holds beside
    // them until the list is cleared (where the file's lines start). Every page a reading takes
    // fresh from the system costs a fault (ten microseconds on a virtual machine), and the
    // first reading of a process took twice as long as the next: the slabs come as huge pages,
    // one fault for 2 MB.
    std::pmr::memory_resource *readingMemory() { return &m_titleMemory; }
    // Position from 0, or -1 when the title is not in the list.
    int IndexOf(const TTucaTitulo *titulo) const;
    void Clear();

    // Keeps characters read from a return for the titles of the list, side by side with the
    // others of the same reading, until the list is cleared: a return cuts a few short texts
    // from each of thousands of lines, and a text object for each would cost more than the
    // line. The title makes its text from them when the property is first read.
    QStringView keepText(QAnyStringView text);
    // Room for up to `most` characters written in place (keepWritten then keeps the first
    // `used` of them), for a text made as it is kept.
    char16_t *keepRoom(qsizetype most) { return textRoom(most); }
    QStringView keepWritten(qsizetype used)
    {
        m_textMemory.take(size_t(used) * sizeof(char16_t));
        return QStringView(m_textRoom, used);
    }
    // Two texts kept one after the other, given back as one: the first `first.size()`
    // characters are the first text.
    QStringView keepTexts(QAnyStringView first, QAnyStringView second);
    // The same for the motives of the titles' occurrences (code and text), one after the
    // other: answers where the motive is kept. A return gives the same few motives to
    // thousands of titles: each distinct code and text is kept once, and each motive is where
    // its pair lies.
    quint32 keepMotive(const QString &codigo, const QString &descricao)
    {
        m_motives.push_back(motivePair(codigo, descricao));
        return quint32(m_motives.size() - 1);
    }
    // A text equal to the one this gave last is that same text, shared: the few values that
    // repeat from title to title of a return (the carteira) are not made for each.
    QString shareText(QStringView text)
    {
        if (text != m_lastShared)
            m_lastShared = text.toString();
        return m_lastShared;
    }
    quint32 keptMotives() const { return quint32(m_motives.size()); }
    const std::pair<QString, QString> &keptMotive(quint32 index) const
    {
        return m_motivePairs[m_motives[index]];
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    // Room for `size` characters where the next kept text goes.
    char16_t *textRoom(qsizetype size);
    // The characters of `text` at `at`: how many.
    static qsizetype putText(char16_t *at, QAnyStringView text);

    // Before the titles, so that the titles go first.
    ReadingMemory m_textMemory;
    // The titles made by AddNew, the list itself and the motives kept.
    ReadingMemory m_titleMemory;
    char16_t *m_textRoom = nullptr; // what textRoom gave last
    // Where the pair of code and text lies, the most recent first when a pair repeats.
    quint32 motivePair(const QString &codigo, const QString &descricao);
    std::pmr::vector<quint32> m_motives{&m_titleMemory}; // one a motive kept
    std::vector<std::pair<QString, QString>> m_motivePairs;
    QString m_lastShared;
    // Titles made in the list's memory are only destroyed; those given to Add are deleted.
    struct Owner
    {
        bool inBlock = false;
        void operator()(TTucaTitulo *titulo) const;
    };
    std::pmr::vector<std::unique_ptr<TTucaTitulo, Owner>> m_items{&m_titleMemory};
};
