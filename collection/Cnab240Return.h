#pragma once

#include "collection/Cnab.h"
#include "collection/Titulo.h"

#include <functional>

class TTucaBoleto;

namespace Cnab {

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
