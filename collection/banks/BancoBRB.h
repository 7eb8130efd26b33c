#pragma once

#include "collection/BancoClass.h"

// BRB (070): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoBRB : public TTucaBancoClass
{
public:
    explicit TTucaBancoBRB(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 70;
        Digito = 1;
        Nome = QStringLiteral("BRB");
        TamanhoMaximoNossoNum = 12;
        TamanhoAgencia = 3;
        TamanhoConta = 6;
        TamanhoCarteira = 3;
    }
};
