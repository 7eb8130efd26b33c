#pragma once

#include "collection/banks/PlainTrailer400.h"

// Banco do Nordeste (004-3): nosso número with its modulo-11 digit, the bank's barcode, the
// CNAB 400 remittance (header, one detail per title, trailer) and the CNAB 400 return, whose
// motives are flags, one column per motive. There is no CNAB 240 layout. The layout keeps no
// state: records are numbered from the list they are written into.
//
// Files: BancoNordeste.cpp (slip fields, remittance, return), BancoNordesteCodes.cpp
// (occurrence table, operation types and the motive texts of the return's columns).
class TTucaBancoNordeste : public PlainTrailer400
{
public:
    explicit TTucaBancoNordeste(TTucaBanco *owner);

    // Kept for callers that set it; no operation of the layout reads it.
    int Sequencia = 1;

    // The bank's two-character operation type of a carteira ("01" and "04" are 21, "02" and
    // "05" are 41, "06" is 31, "I" is 51); any other carteira is its own operation type.
    QString CarteiraToTipoOperacao(const QString &carteira) const;
    // The text of the motive flagged at a column (280 to 356) of a return detail; empty for
    // any other column.
    QString MotivoRejeicaoColuna(int coluna) const;

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    QString MontarCampoCarteira(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;

private:
    // The payee's account check digit, which the bank's records hold as one digit.
    QString digitoConta(const QString &where) const;
};

namespace NordesteCodes {
Occurrences::BankCodes tabelas();
} // namespace NordesteCodes
