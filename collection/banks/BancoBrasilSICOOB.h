#pragma once

#include "collection/BancoClass.h"

// SICOOB through Banco do Brasil: the slips carry Banco do Brasil's number (001) and a
// nosso número made of the ten-digit convênio and a seven-digit sequence, while the CNAB 240
// files (one header, segments P and Q per title, one trailer) are exchanged with SICOOB (756).
// A title with a fine gets a segment R after its Q, with the fine code. There is no CNAB 400
// layout. The layout keeps no state: segments are numbered from the titles before them in the
// component's list, and a return reads nosso números of 20 digits only while it is read.
class TTucaBancoBrasilSICOOB : public TTucaBancoClass
{
public:
    explicit TTucaBancoBrasilSICOOB(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    QString GerarRegistroHeader240(int numeroRemessa) override;
    QString GerarRegistroTransacao240(const TTucaTitulo &titulo) override;
    QString GerarRegistroTrailler240(const QStringList &aRemessa) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

private:
    // The payee's convênio zero-filled to 10 followed by the title's seven-digit nosso número.
    QString MontarNossoNumeroConvenio(const TTucaTitulo &titulo) const;
    // The movement code a remittance writes for the title's occurrence.
    static QString codigoMovimento(TTucaTipoOcorrencia tipo);
};

namespace BrasilSicoobCodes {
Occurrences::BankCodes tabelas();
} // namespace BrasilSicoobCodes
