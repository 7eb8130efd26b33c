#pragma once

#include "collection/BancoClass.h"

// SICOOB through Banco do Brasil (001): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoBrasilSICOOB : public TTucaBancoClass
{
public:
    explicit TTucaBancoBrasilSICOOB(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 1;
        Digito = 9;
        Nome = QStringLiteral("Banco do Brasil");
        NumeroCorrespondente = 756;
        TamanhoMaximoNossoNum = 7;
        TamanhoAgencia = 4;
        TamanhoConta = 8;
        TamanhoCarteira = 2;
    }
};
