#pragma once

#include "collection/banks/PlainTrailer400.h"
#include "platform/Currency.h"

// Caixa Econômica Federal (104-0), collection system SIGCB: a 17-digit nosso número (two
// digits of modality, carteira RG or SR and who issues, then 15 digits) with a modulo-11
// digit, the payee-code digit, the Caixa barcode free field, CNAB 400 (detail and message
// records) and CNAB 240 (segments P, Q, R and S) remittance, and both returns.
//
// Files: CaixaEconomica.cpp (digits, barcode, printed fields, CNAB 400),
// CaixaEconomica240.cpp (CNAB 240), CaixaEconomicaCodes.cpp (occurrence, instruction,
// motive and settlement-channel tables).
class TTucaCaixaEconomica : public PlainTrailer400
{
public:
    explicit TTucaCaixaEconomica(TTucaBanco *owner);

    QString GetLocalPagamento() override;
    QString CalcularDigitoVerificador(const TTucaTitulo &titulo) override;
    QString MontarCodigoBarras(const TTucaTitulo &titulo) override;
    QString MontarCampoNossoNumero(const TTucaTitulo &titulo) override;
    QString MontarCampoCodigoCedente(const TTucaTitulo &titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa) override;
    void GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa) override;
    void LerRetorno400(const Cnab::ReturnFile &aRetorno) override;
    void LerRetorno240(const Cnab::ReturnFile &aRetorno) override;

    // The digit of the payee code (modulo 11, weights 9 down to 2, the remainder itself).
    QString CalcularDVCedente(const TTucaTitulo &titulo);
    // Caixa's CNAB 240 segment T, which Banese's return follows: the payee's number trimmed, a
// document number of 11 positions, carteira 40-41 and nosso número 42-56, the payer's name,
// the receiving bank (104 for zeros), and the settlement in the motives' place (see
// liquidacao240).
Cnab::SegmentT segmentoT240();
// The text of a settlement channel of a CNAB 240 return; empty for a code Caixa lacks.
    QString CodigoLiquidacao_Descricao(int codLiquidacao) const;

protected:
    void prepareHeader240(Cnab240::Record &r) override;
    void prepareTitle240(Cnab240::Record &r) override;

private:
    static const Cnab240::Remittance &remessa240();
    // "11", "14", "21" or "24": carteira RG or SR, issued by the bank or by the payee.
    QString CalcularModalidade(const TTucaTitulo &titulo) const;
    int CalcularModalidadeNumerica(const QString &carteira, const TTucaTitulo &titulo) const;
    // Modality and the 15 digits of the title's number.
    QString MontarNossoNumeroCompleto(const TTucaTitulo &titulo) const;
    // Caixa's modulo 11: weights 9 down to 2 from the rightmost digit, the remainder is the
    // digit and a remainder of 10 gives 0.
    int modulo11(const QString &digits);
    // The payee code with six digits, as the barcode and the CNAB 400 records carry it.
    QString codigoCedente6(const QString &where) const;
    // The CNAB 400 command code of a title's occurrence.
    static QString comando400(TTucaTipoOcorrencia tipo);
};

namespace CaixaCodes {
Occurrences::BankCodes tabelas();
// The return occurrences of each layout, which Caixa SICOB reads with rows of its own.
Occurrences::Table retorno400();
Occurrences::Table retorno240();
// Caixa's CNAB 240 segment T, which Banese's return follows: the payee's number trimmed, a
// document number of 11 positions, carteira 40-41 and nosso número 42-56, the payer's name,
// the receiving bank (104 for zeros), and the settlement in the motives' place (see
// liquidacao240).
Cnab::SegmentT segmentoT240();
// The text of a settlement channel of a CNAB 240 return; empty for a code Caixa lacks.
QString canalLiquidacao(int codigo);
// What Caixa's CNAB 240 segment T says of a settlement, which Banese's return says alike: for
// a settlement (occurrence 06, 09 or 17) the channel at 214-215, described by `canal`, and the
// form of payment at 216-217 ("01" cash, "02" cheque); for an entry refused or a command
// refused (02, 03, 26, 30) the motive at 214-215 unless it is zero.
void liquidacao240(TTucaBancoClass &layout, TTucaTitulo &titulo, const Cnab::ReturnLine &line,
                   QString (*canal)(int));
} // namespace CaixaCodes
