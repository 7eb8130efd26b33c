#pragma once

#include "collection/BancoClass.h"

// The CNAB 400 trailer that most banks write: "9", blanks up to 394 and the record's
// sequence number at 395-400 (the list's count + 1). A layout whose trailer is this one
// derives from here rather than writing it again; a bank whose trailer carries totals or
// codes of its own overrides the slot.
class PlainTrailer400 : public TTucaBancoClass
{
public:
    using TTucaBancoClass::TTucaBancoClass;

    void GerarRegistroTrailler400(QStringList &aRemessa) override;
};
