#include "collection/ListadeBoletos.h"

#include "platform/Exceptions.h"

#include <cstring>
#include <new>

namespace {

// Characters of one block of kept texts: some 400 titles' worth, in 32 KB that the
// allocator takes from its heap and gives back to it for the next reading (larger blocks
// would be mapped fresh from the system, and every page of them faulted in, at each reading).
constexpr qsizetype kTextBlock = 16 * 1024;

// Titles of one block: some 48 KB, which the allocator takes from its heap and gives back to
// it for the next reading.
constexpr int kTitlesPerBlock = 64;
static_assert(alignof(TTucaTitulo) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

} // namespace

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
    if (m_titleBlocks.empty() || m_titlesInBlock == kTitlesPerBlock) {
        m_titleBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(
            sizeof(TTucaTitulo) * kTitlesPerBlock));
        m_titlesInBlock = 0;
    }
    std::byte *at = m_titleBlocks.back().get() + sizeof(TTucaTitulo) * m_titlesInBlock;
    // Room first: the title is never left made and out of the list.
    if (m_items.size() == m_items.capacity())
        m_items.reserve(qMax<size_t>(64, 2 * m_items.capacity()));
    auto *titulo = new (at) TTucaTitulo(owner);
    ++m_titlesInBlock;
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
    m_titleBlocks.clear();
    m_titlesInBlock = 0;
    m_textBlocks.clear();
    m_textUsed = m_textSize = 0;
    m_motives.clear();
    m_lastShared = QString();
}

QStringView TListadeBoletos::keepText(QAnyStringView text)
{
    const qsizetype n = text.size();
    if (m_textBlocks.empty() || n > m_textSize - m_textUsed) {
        m_textSize = qMax(kTextBlock, n);
        m_textBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(m_textSize)));
        m_textUsed = 0;
    }
    char16_t *at = m_textBlocks.back().get() + m_textUsed;
    qsizetype made = n;
    text.visit([&](auto v) {
        using View = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<View, QStringView>) {
            if (n > 0)
                std::memcpy(at, v.utf16(), size_t(n) * sizeof(char16_t));
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            // A field sliced from a file's bytes: widened as it is kept.
            const auto *c = reinterpret_cast<const quint8 *>(v.data());
            for (qsizetype i = 0; i < n; ++i)
                at[i] = char16_t(c[i]);
        } else {
            // UTF-8 has no more characters than bytes.
            const QString wide = v.toString();
            made = wide.size();
            std::memcpy(at, wide.utf16(), size_t(made) * sizeof(char16_t));
        }
    });
    m_textUsed += made;
    return QStringView(at, made);
}
