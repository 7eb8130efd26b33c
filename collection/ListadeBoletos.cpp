#include "collection/ListadeBoletos.h"

#include "platform/Exceptions.h"

#include <cstring>
#include <new>

static_assert(alignof(TTucaTitulo) <= 64);

void TListadeBoletos::Owner::operator()(TTucaTitulo *titulo) const
{
    if (inBlock)
        titulo->~TTucaTitulo();
    else
        delete titulo;
}

int TListadeBoletos::Add(TTucaTitulo *titulo)
{
    m_items.emplace_back(titulo, Owner{false});
    return int(m_items.size()) - 1;
}

TTucaTitulo *TListadeBoletos::AddNew(TTucaBoleto *owner)
{
    // Room in the list first (it grows in the same memory, so before the title's room is
    // looked for): the title is never left made and out of the list.
    if (m_items.size() == m_items.capacity())
        m_items.reserve(qMax<size_t>(64, 2 * m_items.capacity()));
    std::byte *at = m_titleMemory.room(sizeof(TTucaTitulo), alignof(TTucaTitulo));
    auto *titulo = new (at) TTucaTitulo(owner);
    m_titleMemory.take(sizeof(TTucaTitulo));
    m_items.emplace_back(titulo, Owner{true});
    return titulo;
}

TTucaTitulo *TListadeBoletos::Objects(int index) const
{
    if (index < 0 || index >= Count()) {
        throw Error(QStringLiteral("Índice de título fora da lista (%1 de %2).")
                        .arg(index)
                        .arg(Count()));
    }
    return m_items[size_t(index)].get();
}

int TListadeBoletos::IndexOf(const TTucaTitulo *titulo) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == titulo)
            return int(i);
    }
    return -1;
}

void TListadeBoletos::Clear()
{
    m_items.clear();
    // The list and the motives lie in the memory reset below: let go of where they lie first.
    m_items = decltype(m_items)(&m_titleMemory);
    m_motives = decltype(m_motives)(&m_titleMemory);
    m_motivePairs.clear();
    m_titleMemory.reset();
    m_textMemory.reset();
    m_textRoom = nullptr;
    m_lastShared = QString();
}

char16_t *TListadeBoletos::textRoom(qsizetype size)
{
    m_textRoom = reinterpret_cast<char16_t *>(
        m_textMemory.room(size_t(size) * sizeof(char16_t), alignof(char16_t)));
    return m_textRoom;
}

qsizetype TListadeBoletos::putText(char16_t *at, QAnyStringView text)
{
    const qsizetype n = text.size();
    qsizetype made = n;
    text.visit([&](auto v) {
        using View = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<View, QStringView>) {
            if (n > 0)
                std::memcpy(at, v.utf16(), size_t(n) * sizeof(char16_t));
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            // A field sliced from a file's bytes: widened as it is kept.
            // Eight bytes at a time (the compiler's vector extension: one SSE register).
            const auto *c = reinterpret_cast<const quint8 *>(v.data());
            typedef unsigned char KeptBytes8 __attribute__((vector_size(8)));
            typedef unsigned short KeptChars8 __attribute__((vector_size(16)));
            qsizetype i = 0;
            for (; i + 8 <= n; i += 8) {
                KeptBytes8 bytes;
                std::memcpy(&bytes, c + i, sizeof bytes);
                const KeptChars8 chars = __builtin_convertvector(bytes, KeptChars8);
                std::memcpy(at + i, &chars, sizeof chars);
            }
            for (; i < n; ++i)
                at[i] = char16_t(c[i]);
        } else {
            // UTF-8 has no more characters than bytes.
            const QString wide = v.toString();
            made = wide.size();
            std::memcpy(at, wide.utf16(), size_t(made) * sizeof(char16_t));
        }
    });
    return made;
}

QStringView TListadeBoletos::keepText(QAnyStringView text)
{
    char16_t *at = textRoom(text.size());
    return keepWritten(putText(at, text));
}

QStringView TListadeBoletos::keepTexts(QAnyStringView first, QAnyStringView second)
{
    char16_t *at = textRoom(first.size() + second.size());
    qsizetype made = putText(at, first);
    made += putText(at + made, second);
    return keepWritten(made);
}

quint32 TListadeBoletos::motivePair(const QString &codigo, const QString &descricao)
{
    // The texts a reader hands on are shared ones (the codes and the bank's texts), so the
    // same text is most often the same characters: looked for among the last pairs kept.
    constexpr size_t kLooked = 8;
    const size_t n = m_motivePairs.size();
    for (size_t i = n; i > 0 && n - i < kLooked; --i) {
        const auto &[c, d] = m_motivePairs[i - 1];
        if (c == codigo && d == descricao)
            return quint32(i - 1);
    }
    m_motivePairs.emplace_back(codigo, descricao);
    return quint32(n);
}
