#pragma once

#include "collection/BancoClass.h"
#include "platform/Currency.h"

// Banrisul (041-8): an eight-digit nosso número protected by the two ASBACE control digits
// (the bank's "NC"), which also close the barcode free field; CNAB 400 and CNAB 240
// (segments P, Q and, for a fine, R) remittance, and both returns.
//
// Files: Banrisul.cpp (ASBACE digits, barcode, printed fields, CNAB 400), Banrisul240.cpp
// (CNAB 240), BanrisulCodes.cpp (occurrence, instruction and motive tables).
class TTucaBanrisul : public TTucaBancoClass
{
public:
    explicit TTucaBanrisul(TTucaBanco *owner);

    using TTucaBancoClass::CodMotivoRejeicaoToDescricao;

    // Banrisul's motives may be letters ("AA", "A4"), so they are looked up as text.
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

    // The two ASBACE control digits of a key of decimal digits: a modulo-10 digit, then a
    // modulo-11 digit over the key and the first digit (a remainder of 1 raises the first
    // digit and counts again).
    QString CalculaDigitosChaveASBACE(const QString &chaveASBACESemDigito);

protected:
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // The title's number with eight digits.
    QString nossoNumero8(const TTucaTitulo &titulo) const;
    // The agency as the barcode and the CNAB 400 records carry it: four digits.
    QString agencia4(const QString &where) const;
    // "Agency + payee code" of the CNAB 400 header and detail: four and nine digits.
    QString codigoEmpresa400(const QString &where) const;
    // The Banrisul error of a return that is not its own.
    [[noreturn]] void naoEhRetornoDoBanco() const;
    static QString comando400(TTucaTipoOcorrencia tipo);

    // Sum of the documents of the CNAB 400 file being written, for its trailer.
    Currency m_total400;
};

namespace BanrisulCodes {
Occurrences::BankCodes tabelas();
} // namespace BanrisulCodes
