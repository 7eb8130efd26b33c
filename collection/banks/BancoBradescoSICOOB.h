#pragma once

#include "collection/BancoClass.h"

// SICOOB through Bradesco (237): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoBradescoSICOOB : public TTucaBancoClass
{
public:
    explicit TTucaBancoBradescoSICOOB(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 237;
        Digito = 2;
        Nome = QStringLiteral("Bradesco");
        NumeroCorrespondente = 756;
        TamanhoMaximoNossoNum = 6;
        TamanhoAgencia = 4;
        TamanhoConta = 7;
        TamanhoCarteira = 2;
    }
};
