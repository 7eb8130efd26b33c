#pragma once

#include "collection/banks/PlainTrailer400.h"

// Banco Mercantil (389-1): a six-digit nosso número with a modulo-11 digit over agency,
// modality, carteira and number, the Mercantil barcode free field, and the CNAB 400
// remittance. It has no CNAB 240 remittance and no return reader: those fail with the base
// layout's not-implemented error naming the bank.
class TTucaBancoMercantil : public PlainTrailer400
{
public:
    explicit TTucaBancoMercantil(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;

private:
    // Agency, modality, carteira, nosso número and its digit: 15 digits.
    QString MontarNossoNumeroComAgencia(const TTucaTitulo &titulo);
    // Agency, modality, carteira and nosso número, over which the digit is computed.
    QString composicao(const TTucaTitulo &titulo) const;
    QString modalidade() const;
};

namespace MercantilCodes {
Occurrences::BankCodes tabelas();
} // namespace MercantilCodes
