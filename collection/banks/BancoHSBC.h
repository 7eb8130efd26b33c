#pragma once

#include "collection/banks/PlainTrailer400.h"

// HSBC (399-9). Two kinds of slips, told apart by the title's Carteira: "CSB" (registered
// collection: five-digit nosso número, sent in the CNAB 400 remittance) and "CNR" (collection
// without registration: thirteen-digit nosso número with three check characters, never sent
// to the bank in a remittance). Returns are read from CNAB 400 (CSB and CNR files) and
// CNAB 240. The layout keeps no state: records are numbered from the list they are written
// into, and the nosso-número size depends on each title's carteira only.
//
// Files: BancoHSBC.cpp (nosso número, barcode, printed fields, CNAB 400 remittance),
// BancoHSBCRetorno.cpp (return readers, occurrence and motive tables).
class TTucaBancoHSBC : public PlainTrailer400
{
public:
    explicit TTucaBancoHSBC(TTucaBanco *owner);

    // The three check characters of a CNR nosso número (digit, "4", digit).
    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    // 5 for a CSB title, the configured maximum (13) for any other carteira.
    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                     const QString &convenio) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

private:
    // Day of the year in three digits and the last digit of the year ("0000" for no date).
    static QString FormatarDataJuliana(const QDate &data);
    static bool isCSB(const TTucaTitulo &titulo);
    // The motives of a CNAB 400 return line, as MotivoRejeicaoComando and its texts.
    void readMotives400(TTucaTitulo &titulo, const Cnab::ReturnLine &line, int code);
};

namespace HsbcCodes {
Occurrences::BankCodes tabelas();
} // namespace HsbcCodes
