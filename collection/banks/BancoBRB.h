#pragma once

#include "collection/BancoClass.h"

// BRB (070-1). The barcode's free field is the bank's ASBACE key (25 digits with two check
// digits); the remittance is the bank's DCB file (a 39-character header and one 400-character
// detail per title, no trailer); the return is read from 400-character lines. The layout
// keeps no state; writing a remittance leaves in each title the two instructions sent.
class TTucaBancoBRB : public TTucaBancoClass
{
public:
    explicit TTucaBancoBRB(TTucaBanco *owner);

    // "000", agency, account and its digit, the payee's modality, six digits of nosso número,
    // "070" and the two key digits.
    QString MontarChaveASBACE(const TTucaTitulo &titulo);
    // The two check digits of the first 23 characters of a key.
    QString CalculaDigitosChaveASBACE(const QString &chave);

    TTucaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;

private:
    // Modulo 11 with weights 2 to pesoMaximo: the remainder itself, or the digit (1 for the
    // remainders 0, 1 and 10, else 11 minus the remainder).
    QString CalcularModulo11(const QString &numero, int pesoMaximo, bool resto);
    int CalcularPrimeiroDigitoASBACE(const QString &chave);
    // May raise the first digit by one (9 becomes 0) when the remainder is 1.
    int CalcularSegundoDigitoASBACE(const QString &chave, int &primeiroDigito);
    // The payee's one-character modality, which the key and the DCB file need.
    QString modalidade() const;
};
