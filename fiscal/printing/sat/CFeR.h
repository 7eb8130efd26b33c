#pragma once

#include "dfe/model/Leitor.h"

class TCFe;

// Reads CF-e XML, request or complete form, into a TCFe by text search: missing groups are
// skipped, tags match without regard to case. A complete CF-e (one that holds nserieSAT)
// replaces the document; a request form is read over it, its items appended.
class TCFeR
{
public:
    explicit TCFeR(TCFe &AOwner);

    TLeitor Leitor;     // Leitor.Arquivo holds the text to read
    TCFe &CFe;

    // Always true; an item number that is no integer raises ConversionError, and the
    // document keeps what was read before it.
    bool LerXml();

private:
    void LerItem(const QChar &aspas, const QString &bloco);
};
