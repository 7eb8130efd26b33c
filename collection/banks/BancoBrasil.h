#pragma once

#include "collection/BancoClass.h"

// Banco do Brasil (001): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoBrasil : public TTucaBancoClass
{
public:
    explicit TTucaBancoBrasil(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 1;
        Digito = 9;
        Nome = QStringLiteral("Banco do Brasil");
        TamanhoMaximoNossoNum = 0;
        TamanhoConta = 12;
        TamanhoAgencia = 4;
        TamanhoCarteira = 2;
        CodigosMoraAceitos = QStringLiteral("123");
    }
};
