#pragma once

#include "collection/BancoClass.h"

// Banco Safra through Bradesco (237): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoSafraBradesco : public TTucaBancoClass
{
public:
    explicit TTucaBancoSafraBradesco(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 237;
        Digito = 2;
        Nome = QStringLiteral("Banco Safra");
        NumeroCorrespondente = 422;
        TamanhoMaximoNossoNum = 9;
        TamanhoAgencia = 4;
        TamanhoConta = 7;
        TamanhoCarteira = 2;
    }
};
