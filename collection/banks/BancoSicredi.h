#pragma once

#include "collection/BancoClass.h"

// Sicredi (748): nosso número of year, generation code and sequence with a modulo-11 digit
// over the cooperative, post and payee code, the Sicredi barcode, its own remittance file
// names (payee code, month, day, ".crm"), CNAB 400 (records 1, 5E and 6) and CNAB 240
// (segments P, Q and R) remittance, and both returns. The layout keeps no state: records are
// numbered from the list they are written into and segments from the title's place in the
// component's list.
//
// Files: BancoSicredi.cpp (digits, barcode, printed fields, file name, CNAB 400),
// BancoSicredi240.cpp (CNAB 240), BancoSicrediCodes.cpp (occurrence, instruction and
// motive tables).
class TTucaBancoSicredi : public TTucaBancoClass
{
public:
    explicit TTucaBancoSicredi(TTucaBanco *owner);

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString TipoDescontoToString(TTucaTipoDesconto value) override;
    // Sicredi's motives are texts ("A4", "07"): a number asked for is looked up as its
    // two-digit text.
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo) override;
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo,
                                         const QString &codMotivo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void GerarRegistroTrailler400(QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;
    QString CalcularNomeArquivoRemessa() override;

protected:
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // The digits of the printed nosso número: year, generation code, sequence and digit.
    QString nossoNumeroCompleto(const TTucaTitulo &titulo);
    // The CNAB 400 instruction code of an occurrence ("01" for a registration).
    static QString codigoInstrucao400(TTucaTipoOcorrencia tipo);
};

namespace SicrediCodes {
Occurrences::BankCodes tabelas();
} // namespace SicrediCodes
