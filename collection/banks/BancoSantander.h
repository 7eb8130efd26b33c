#pragma once

#include "collection/BancoClass.h"
#include "platform/Currency.h"

#include <span>

// Banco Santander (033-7): nosso número of 12 digits with a modulo-11 digit, the Santander
// barcode, CNAB 400 (records 1 and 2) and CNAB 240 (segments P, Q, R and S) remittance, and
// both returns (a CNAB 400 return may also carry the bank number 353).
//
// Files: BancoSantander.cpp (digit, barcode, printed fields, CNAB 400), BancoSantander240.cpp
// (CNAB 240), BancoSantanderCodes.cpp (occurrence, instruction and motive tables).
class TTucaBancoSantander : public TTucaBancoClass
{
public:
    explicit TTucaBancoSantander(TTucaBanco *owner);

    using TTucaBancoClass::CodMotivoRejeicaoToDescricao;

    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    QString MontarCampoCarteira(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void GerarRegistroTrailler400(QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

protected:
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // The CNAB 400 remittance code of an instruction ("01" for a registration), and the
    // CNAB 240 movement code.
    static QString codigoRemessa400(TTucaTipoOcorrencia tipo);
    static QString codigoMovimento240(TTucaTipoOcorrencia tipo);
    // The type of a CNAB 240 return occurrence code, and whether its line carries motives.
    static TTucaTipoOcorrencia ocorrenciaRetorno240(int code, bool *comMotivos);

    // Sum of the document values of the CNAB 400 remittance being written; the header starts
    // it again, so no file inherits another's.
    Currency FvTotalTitulos;
    // The payee's agency and account as the CNAB 240 segments write them, worked out for the
    // first title and kept while the payee's values they come from are the same (every title
    // of a file has the same payee).
    struct ContaSegmento240
    {
        QString agencia, agenciaDigito, conta, contaDigito;
        QString agenciaCampo, contaCampo;
    } m_contaSegmento240;
};

namespace SantanderCodes {
Occurrences::BankCodes tabelas();
// The rejection motives of a CNAB 240 entry or command, which CrediSIS reads as well with a
// few texts of its own laid over them.
extern const std::span<const Occurrences::Motive> kRejeicoes240;
} // namespace SantanderCodes
