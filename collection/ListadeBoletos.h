#pragma once

#include "collection/Titulo.h"

#include <memory>
#include <vector>

// The titles of a boleto component, in the order they were added; owns them.
class TListadeBoletos
{
public:
    int Add(TTucaTitulo *titulo);
    TTucaTitulo *Objects(int index) const;
    TTucaTitulo *operator[](int index) const { return Objects(index); }
    int Count() const { return int(m_items.size()); }
    // Position from 0, or -1 when the title is not in the list.
    int IndexOf(const TTucaTitulo *titulo) const;
    void Clear();

    // Keeps characters read from a return for the titles of the list, side by side with the
    // others of the same reading, until the list is cleared: a return cuts a few short texts
    // from each of thousands of lines, and a text object for each would cost more than the
    // line. The title makes its text from them when the property is first read.
    QStringView keepText(QStringView text);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    // Before the titles, so that the titles go first.
    std::vector<std::unique_ptr<char16_t[]>> m_textBlocks;
    qsizetype m_textSize = 0; // characters of the last block
    qsizetype m_textUsed = 0; // of which in use
    std::vector<std::unique_ptr<TTucaTitulo>> m_items;
};
