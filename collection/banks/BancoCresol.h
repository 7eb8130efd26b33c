#pragma once

#include "collection/BancoClass.h"

// Cresol (SC/RS), through Bradesco (237): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoCresol : public TTucaBancoClass
{
public:
    explicit TTucaBancoCresol(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 237;
        Digito = 2;
        Nome = QStringLiteral("Bradesco");
        TamanhoMaximoNossoNum = 11;
        TamanhoAgencia = 4;
        TamanhoConta = 7;
        TamanhoCarteira = 2;
    }
};
