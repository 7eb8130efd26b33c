#pragma once

#include "collection/banks/BradescoFamily400.h"

// Uniprime (099-4), whose CNAB 400 follows Bradesco's: an eleven-digit nosso número with
// Bradesco's check digit over the carteira and the number, a barcode with agency, carteira,
// nosso número and account in its free field, the CNAB 400 remittance (header, one detail per
// title, a message record when the title has more than one message line, trailer) and returns
// in CNAB 400 and CNAB 240. Its occurrence tables are Bradesco's, chosen by the component's
// LayoutRemessa (c240 or c400, whatever file is read); its motive texts are the classic
// CNAB 400 table with four texts of its own.
//
// Files: Uniprime.cpp (slip fields, remittance), UniprimeRetorno.cpp (return readers, code
// tables).
class TTucaUniprime : public BradescoFamily400
{
public:
    explicit TTucaUniprime(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

protected:
    // Uniprime leaves blank the motives it has no use for: they read as "00".
    void readMotives400(TTucaTitulo &titulo, const Cnab::ReturnLine &line, int code) override;
};

namespace UniprimeCodes {
Occurrences::BankCodes tabelas();
} // namespace UniprimeCodes
