#pragma once

#include "collection/BancoClass.h"

// Banco da Amazônia (003): identity and sizes. Its barcode, remittance and return
// layouts are not written yet: remittance and return fail with the base layout's
// not-implemented error naming the bank.
class TTucaBancoAmazonia : public TTucaBancoClass
{
public:
    explicit TTucaBancoAmazonia(TTucaBanco *owner) : TTucaBancoClass(owner)
    {
        Numero = 3;
        Digito = 5;
        Nome = QStringLiteral("Banco da Amazônia");
        TamanhoMaximoNossoNum = 16;
        TamanhoConta = 7;
        TamanhoAgencia = 3;
        TamanhoCarteira = 3;
        CodigosMoraAceitos = QStringLiteral("123");
    }
};
