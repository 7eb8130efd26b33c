#pragma once

#include "collection/banks/Unicred400.h"

// Unicred ES (136-8): a ten-digit nosso número with a modulo-11 check digit (weights 2 to 9)
// over the number alone, the Unicred barcode, the CNAB 400 remittance (header, one detail per
// title, trailer; no message record) with codes of its own for fine, interest and discount,
// and the CNAB 400 return, which checks the agency and account itself. Its occurrence and
// motive tables are Unicred RS's.
class TTucaBancoUnicredES : public Unicred400
{
public:
    explicit TTucaBancoUnicredES(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;


private:
    static QString CodigoDescontoToCod(const TTucaTitulo &titulo);
    static QString CodigoMoraJurosToCod(const TTucaTitulo &titulo);
    static QString CodigoMultaToCod(const TTucaTitulo &titulo);
};
