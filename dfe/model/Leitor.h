#pragma once

#include "dfe/model/Gerador.h"

#include <QIODevice>
#include <QString>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>

class XmlTagIndex;

// Text-level reader of the fiscal XML documents. A reader cuts a group out of the text by its
// tag (and occurrence), keeps the cut text per nesting level, and reads fields and attributes
// from the group cut last. Missing groups and fields read as empty texts and zeros; the
// document is never validated.
//
// What it finds is what searching the text finds. A well-formed document is read once into
// an index of its tags (XmlTagIndex), which then answers those searches: the fields of a
// large document are not searched for one by one. A text the index cannot stand for (cut
// short, or a Grupo the caller set to a text of its own) is searched as text.
class TLeitor
{
public:
    TLeitor();

    QString Arquivo;    // the whole XML text
    QString Grupo;      // the group cut out last; fields are read from it

    // Loads a file (by its byte-order mark, else UTF-8 when valid, else Windows-1252); lines
    // are joined with CR LF. File errors raise Error.
    bool CarregarArquivo(const QString &CaminhoArquivo);
    bool CarregarArquivo(QIODevice &Stream);

    // Cuts out occurrence `item` (1 = first) of the group TagInicio inside the group cut at
    // level nivel - 1 (the whole text for level 1). TagFim empty: the group closes with its
    // own name. Levels are 1 to 10; another level raises Error.
    QString rExtrai(int nivel, const QString &TagInicio, const QString &TagFim = QString(),
                    int item = 1);
    // A field of Grupo converted by type (tag matched ignoring case). TAGparada keeps a
    // field from being taken out of a later sub-group that starts first.
    QVariant rCampo(TpcnTipoCampo Tipo, const QString &TAG, const QString &TAGparada = QString());
    // A field's content (trimmed, as it stands in the text) converted as rCampo converts it;
    // TAG names the field in the message of a content that does not convert.
    static QVariant converterCampo(TpcnTipoCampo Tipo, const QString &conteudo,
                                   const QString &TAG);
    QString rCampoCNPJCPF(const QString &TAGparada = QString());
    QVariant rAtributo(const QString &Atributo, const QString &Tag = QString());
    // 1-based position of the last occurrence of SubStr in S; 0 when none.
    static int PosLast(const QString &SubStr, const QString &S);

    // Level 1 reads only the part of Arquivo that starts at `inicio` and is `tamanho`
    // characters long, as if Arquivo held only that part: a group located in a large text is
    // read in place, without a copy. A negative size, or another text in Arquivo, reads the
    // whole text again.
    void LimitarArquivo(qsizetype inicio, qsizetype tamanho);

    // Whether Arquivo is a whole, well-formed document read through the index of its tags;
    // when it is, the name and namespace of its root element. Its element names then carry
    // no namespace prefix.
    bool RaizIndexada(QString &nome, QString &nameSpace);

private:
    // A group cut out at one level: its place in the text it was cut from, which the level
    // keeps alive (shared, not copied) even when Arquivo is given a new text.
    struct Nivel
    {
        QString fonte;
        qsizetype inicio = 0;
        qsizetype tamanho = 0;
    };
    // Where Grupo was cut from while it holds the group cut last (it shares its characters
    // with `texto`, which a change of Grupo by the caller detaches).
    struct GrupoCortado
    {
        QString texto;
        QString fonte;
        qsizetype inicio = 0;
    };
    class Busca;

    Nivel nivelDoArquivo() const;
    // The index of the text, made when it is Arquivo and has none yet; null when the text
    // is searched as text.
    const XmlTagIndex *indiceDe(const QString &texto, bool indexarArquivo);

    QList<Nivel> m_niveis;
    GrupoCortado m_grupoCortado;
    Nivel m_limite;                     // the part of Arquivo level 1 reads (negative size: all)
    std::shared_ptr<const XmlTagIndex> m_indice;
    QString m_semIndice;                // the last text found that the index cannot stand for
};
