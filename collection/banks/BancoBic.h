#pragma once

#include "collection/banks/PlainTrailer400.h"

// Bic Banco through Bradesco: the slips carry Bradesco's number (237) and name, while the
// CNAB 400 remittance names Bic (320, "BICBANCO") in its header and detail records. Slips
// (barcode, printed nosso número and agency/account) and the CNAB 400 remittance with two
// detail records per slip; there is no CNAB 240 layout and no return reader. The layout keeps
// no state: records are numbered from the list they are written into.
//
// The full nosso número is eleven characters: characters 2 and 3 of the payee's Modalidade,
// the payee's three-character CodigoCedente and the title's six-digit NossoNumero.
class TTucaBancoBic : public PlainTrailer400
{
public:
    explicit TTucaBancoBic(TTucaBanco *owner);

    // Check digit of the printed nosso número ("P" for remainder 1).
    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    // Check digit of the nosso número in the remittance file, a calculation of its own.
    QString CalcularDigitoVerificadorArquivo(const TTucaTitulo &titulo);

    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;

private:
    // Characters 2 and 3 of the payee's Modalidade and its three-character CodigoCedente,
    // the part of the full nosso número that comes from the payee.
    QString payeePart(const TTucaTitulo &titulo) const;
};

namespace BicCodes {
Occurrences::BankCodes tabelas();
} // namespace BicCodes
