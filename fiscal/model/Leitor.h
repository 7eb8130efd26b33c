#pragma once

#include "fiscal/model/Gerador.h"

#include <QIODevice>
#include <QString>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <QVariant>

// Text-level reader of the fiscal XML documents. It builds no tree: a reader cuts a group out
// of the text by its tag (and occurrence), keeps the cut text per nesting level, and reads
// fields and attributes from the group cut last. Missing groups and fields read as empty
// texts and zeros; the document is never validated.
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
    QString rCampoCNPJCPF(const QString &TAGparada = QString());
    QVariant rAtributo(const QString &Atributo, const QString &Tag = QString());
    // 1-based position of the last occurrence of SubStr in S; 0 when none.
    static int PosLast(const QString &SubStr, const QString &S);

private:
    // A group cut out at one level: its place in the text it was cut from, which the level
    // keeps alive (shared, not copied) even when Arquivo is given a new text.
    struct Nivel
    {
        QString fonte;
        qsizetype inicio = 0;
        qsizetype tamanho = 0;
        QStringView texto() const { return QStringView(fonte).mid(inicio, tamanho); }
    };
    QList<Nivel> m_niveis;
};
