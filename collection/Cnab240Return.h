#pragma once

#include "collection/Cnab.h"
#include "collection/ReturnDetails.h"
#include "collection/Titulo.h"

#include <functional>

class TTucaBoleto;

namespace Cnab {

// Where a CNAB 240 return's segment T holds a title. The defaults are the FEBRABAN standard's:
// nosso número 38-57, carteira 58, document number 59-73, due date 74, face value 82-96,
// receiving bank and agency 97-104, the payee's own number 106-130, the payer 133-188, the
// bank's tariff 199-213, the occurrence 16-17 and five motives 214-223. A bank states only
// what it moves or keeps its own way, and adds in code the rules no position holds:
//
//     Cnab::SegmentT t;                  // the standard's positions
//     t.nossoNumero = {46, 11};          // where this bank puts its nosso número
//     t.motivos.code = Cnab::MotiveColumns::Code::NumberOrZero;
//     file.readTitles([&](const ReturnLine &line) -> TTucaTitulo & {
//                         return readSegmentT240(line, t); },
//                     [](TTucaTitulo &titulo, const ReturnLine &u) { readSegmentU(titulo, u); });
//
// TTucaBancoClass::readSegmentT240 reads the fields in the order of this declaration.
struct SegmentT
{
    enum class Keep : uint8_t {
        AsRead,
        Trimmed,
        WithoutLeadingZeros, // trimmed, and zeros in front taken away
    };
    struct Text
    {
        int start;
        int width; // 0: the bank does not give it
        Keep keep = Keep::AsRead;
    };
    enum class Payer : uint8_t {
        None,
        Name,     // the payer's name as read (149-188), without kind or document
        Document, // kind at 133: "1" a CPF at 138-148, "2" a CNPJ at 135-148, else
                  // other; the name trimmed
        DocumentOrOther, // the same, and any other kind with its document at 134-148
    };

    // The payee's own number; width 0: the document number, trimmed.
    Text seuNumero{106, 25};
    Text documento{59, 15};
    Text carteira{58, 1};
    int vencimento = 74;
    int valor = 82;
    Text nossoNumero{38, 20};
    // Where the nosso número depends on the line, the bank's rule in place of nossoNumero.
    std::function<QString(const ReturnLine &)> nossoNumeroDe{};
    Payer pagador = Payer::None;
    int tarifa = 199;
    const char *tarifaLabel = "Despesas de cobrança";
    int ocorrencia = 16;
    MotiveColumns motivos{};
    // The bank and agency that received the payment (97-104), a bank of zeros being
    // `bancoRecebedorZeros`; 0 leaves them unread.
    int bancoRecebedorZeros = 0;
};

// The amounts and dates of a segment U where the FEBRABAN standard puts them: interest,
// discount, rebate, IOF, amount paid (78), net amount credited (93), other expenses and other
// credits, then the dates of the occurrence (138) and of the credit (146).
inline constexpr AmountField kSegmentoUValores[] = {
    {18, 15, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
    {33, 15, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
    {48, 15, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
    {63, 15, &TTucaTitulo::ValorIOF, "Valor do IOF"},
    {78, 15, &TTucaTitulo::ValorPago, "Valor pago"},
    {93, 15, &TTucaTitulo::ValorRecebido, "Valor líquido"},
    {108, 15, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
    {123, 15, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
};
// The same for the banks whose amount paid (78) is what the title received, and which leave
// the net amount out.
inline constexpr AmountField kSegmentoUValorPagoRecebido[] = {
    {18, 15, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
    {33, 15, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
    {48, 15, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
    {63, 15, &TTucaTitulo::ValorIOF, "Valor do IOF"},
    {78, 15, &TTucaTitulo::ValorRecebido, "Valor pago"},
    {108, 15, &TTucaTitulo::ValorOutrasDespesas, "Outras despesas"},
    {123, 15, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
};
// Itaú's amounts, which Cecred's return follows: the credits at 108 and the amount paid (78)
// as what the title received, without the other expenses and the net amount.
inline constexpr AmountField kSegmentoUCreditosEm108[] = {
    {63, 15, &TTucaTitulo::ValorIOF, "Valor do IOF"},
    {48, 15, &TTucaTitulo::ValorAbatimento, "Valor do abatimento"},
    {33, 15, &TTucaTitulo::ValorDesconto, "Valor do desconto"},
    {18, 15, &TTucaTitulo::ValorMoraJuros, "Juros de mora"},
    {108, 15, &TTucaTitulo::ValorOutrosCreditos, "Outros créditos"},
    {78, 15, &TTucaTitulo::ValorRecebido, "Valor pago"},
};
inline constexpr DateField kSegmentoUDatas[] = {
    {138, "ddmmyyyy", &TTucaTitulo::DataOcorrencia},
    {146, "ddmmyyyy", &TTucaTitulo::DataCredito},
};
// The standard amounts and dates of a segment U into its title.
inline void readSegmentU(TTucaTitulo &titulo, const ReturnLine &line,
                         std::span<const AmountField> valores = kSegmentoUValores)
{
    readFields(titulo, line, {}, valores, kSegmentoUDatas);
}

// The frame that the banks' CNAB 240 returns share. Line 1 is the file header: positions 1-3
// name the bank, 19-32 the payee's CNPJ/CPF, 73-102 its name, 144-151 the file's date and
// 158-163 its number. The lines between it and the last one are the batches; a detail
// (position 8 "3") of segment T (position 14) opens a title, and the segment U after it
// completes that title.
//
//     const Cnab::Return240 file(*TucaBoleto(), aRetorno, Numero, Nome);
//     ValidarDadosRetorno(QString(), QString(), file.documentoCedente());
//     file.readTitles([&](const ReturnLine &t) -> TTucaTitulo & { ... },
//                     [&](TTucaTitulo &titulo, const ReturnLine &u) { ... });
class Return240
{
public:
    // Refuses another bank's file ("<file name>não é um arquivo de retorno do <bank>") and
    // gives the component the file's date and number.
    Return240(TTucaBoleto &boleto, const ReturnFile &lines, int banco, const QString &nomeBanco);

    const ReturnLine &header() const { return m_header; }
    QString nomeCedente() const;
    // The digits of the payee's CNPJ/CPF.
    QString documentoCedente() const;

    // Walks the details: segmentT makes and fills the title of each segment T and returns
    // it; segmentU gets each segment U with the title of the T before it. Other segments,
    // and a U before the first T, are skipped.
    void readTitles(const std::function<TTucaTitulo &(const ReturnLine &)> &segmentT,
                    const std::function<void(TTucaTitulo &, const ReturnLine &)> &segmentU) const;

private:
    const ReturnFile &m_lines;
    ReturnLine m_header;
};

} // namespace Cnab
