#pragma once

#include <QString>

#include <memory>

struct _xmlDoc;

// A fiscal document read once into a tree, for everything that must agree on what it says: its
// signature is checked on this tree and its values are read from the same nodes, so no second
// reading of the text (another parser, a text rewritten in between) can see another document
// than the one that was checked. The text is read with namespaces and without the network, a
// DTD or external entities; a text that is not well formed, or whose namespaces are wrong (an
// element or attribute prefix that no declaration binds, "<x:infNFe>"), gives no tree: such a
// document reads as different elements to readers that ignore namespaces and to those that
// keep them.
class ArvoreXml
{
public:
    enum class Falha { Nenhuma, MalFormado, Namespace };

    ArvoreXml() = default;

    // The text as decoded text: an encoding its declaration names plays no part.
    static ArvoreXml ler(const QString &texto);

    explicit operator bool() const { return m_doc != nullptr; }
    // Owned by this tree (and its copies); null when the text gave none.
    _xmlDoc *doc() const { return m_doc.get(); }

    // Why no tree was made, where, and the parser's own words.
    Falha falha() const { return m_falha; }
    int linha() const { return m_linha; }
    int coluna() const { return m_coluna; }
    const QString &mensagem() const { return m_mensagem; }
    // What is wrong with the text, in Portuguese, with where it is ("na linha 3, coluna 7: o
    // prefixo "x" do elemento <x:infNFe> não foi declarado"); empty for a tree.
    QString motivo() const;

private:
    std::shared_ptr<_xmlDoc> m_doc;
    Falha m_falha = Falha::Nenhuma;
    int m_linha = 0;
    int m_coluna = 0;
    QString m_mensagem;
    // An undeclared prefix: the prefix and the name it stood before.
    QString m_prefixo, m_nome;
    bool m_atributo = false;
};
