#pragma once

#include "dfe/model/Leitor.h"
#include "dfe/model/NFe.h"

#include <vector>

class ArvoreXml;
struct _xmlNode;

// Reads one NF-e / NFC-e XML text (the signed document or the processed form with its
// protocol, layouts 2.00 to 4.00) into a document model. It reads a fixed list of elements
// group by group, converts codes back to enumerations and fills a few defaults of its own; it
// never validates. Only the lists it reads are emptied; other properties keep their values
// when their group is absent, so a freshly created document is the normal target. A group
// that is present has every field it reads set, an absent field to its empty value.
class TNFeR
{
public:
    explicit TNFeR(TNFe &AOwner);

    TLeitor Leitor;     // its Arquivo holds the XML text to read
    TNFe &NFe;

    // True when the reading completed. A text that is not a whole XML document with an NFe
    // or nfeProc root (in the NF-e namespace or none) raises Error naming the line or the
    // element, and so does one whose namespaces are wrong (a prefix no declaration binds);
    // elements with a declared namespace prefix ("nfe:infNFe") are read as unprefixed ones.
    // A missing Id or version attribute raises Error ("Não encontrei o atributo: Id" /
    // "...: versao"); a value that does not convert, or a number too long for its field,
    // raises ConversionError. What was read before an error stays in the document.
    // The text is read once into a tree (ArvoreXml) and the values are taken from its nodes;
    // given `Arvore`, that tree is handed over, and InfNFeLidos lists every element of it that
    // was read as the nota's infNFe: a signature checked on that tree vouches for what was
    // read only when that is the one element it signs.
    bool LerXml(ArvoreXml *Arvore = nullptr);
    std::vector<const _xmlNode *> InfNFeLidos;
};
