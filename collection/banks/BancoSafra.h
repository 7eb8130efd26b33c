#pragma once

#include "collection/BancoClass.h"
#include "platform/Currency.h"

// Banco Safra (422-7): nosso número of eight digits and its modulo-11 digit, the Safra
// barcode, the CNAB 400 remittance (header, one detail per title, trailer with the count and
// the total of the titles) and the CNAB 400 return. There is no CNAB 240 layout.
//
// The title's NossoNumero holds nine digits; the bank's fields hold eight and the check
// digit, so a number whose ninth digit (from the right) is not 0 is refused rather than sent
// without it.
//
// The remittance number, the count and the total belong to the file being written: the
// header starts them at zero, each detail adds its title and the trailer writes them.
//
// Files: BancoSafra.cpp (slip fields, remittance, return), BancoSafraCodes.cpp (occurrence,
// instruction and rejection tables).
class TTucaBancoSafra : public TTucaBancoClass
{
public:
    explicit TTucaBancoSafra(TTucaBanco *owner);

    // The remittance number given to the last header.
    int NumeroRemessa = 0;

    using TTucaBancoClass::CodMotivoRejeicaoToDescricao;

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void GerarRegistroTrailler400(QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;

private:
    // The eight digits of the nosso número that the bank's fields carry.
    QString nossoNumeroBanco(const TTucaTitulo &titulo) const;
    // The remittance code of a title's occurrence.
    static QString ocorrenciaRemessa(const TTucaTitulo &titulo);

    int m_quantidade = 0;
    Currency m_total;
};

// The trailer that Safra's own CNAB 400 file and Safra's file through Bradesco write alike:
// the titles' count and total, the remittance number and the record's sequence.
namespace SafraRecords {
QString trailer(int quantidade, Currency total, int numeroRemessa, int sequencia);
} // namespace SafraRecords

namespace SafraCodes {
Occurrences::BankCodes tabelas();
} // namespace SafraCodes
