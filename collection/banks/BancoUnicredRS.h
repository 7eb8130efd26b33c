#pragma once

#include "collection/banks/Unicred400.h"

// Unicred RS (091-4): a ten-digit nosso número with Bradesco's check digit over the carteira
// and the number, a barcode with agency, account and digit, nosso número and digit in its
// free field, the CNAB 400 remittance (header, one detail per title, a message record when the
// title has more than one message line, trailer) and the CNAB 400 return.
class TTucaBancoUnicredRS : public Unicred400
{
public:
    explicit TTucaBancoUnicredRS(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;

};
