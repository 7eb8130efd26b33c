#pragma once

#include "collection/BancoClass.h"

// Banco do Nordeste (004): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoNordeste : public TTucaBancoClass
{
public:
    explicit TTucaBancoNordeste(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 4;
        Digito = 3;
        Nome = QStringLiteral("Banco do Nordeste");
        TamanhoMaximoNossoNum = 7;
        TamanhoAgencia = 4;
        TamanhoConta = 7;
        TamanhoCarteira = 2;
    }
};
