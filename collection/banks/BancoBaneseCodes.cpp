// Banese's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/BancoBanese.h"

#include "collection/Boleto.h"
#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"
#include "collection/banks/BaneseBanestesCodes.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;
using Occurrences::MotiveTable;

// ---- motives

const MotiveTable kMotivos[] = {
    {toRetornoEntradaRejeitadaCarne, BaneseBanestes::rejeicoes()},
    {toRetornoRegistroRecusado, BaneseBanestes::rejeicoes()},
    {toRetornoLiquidado, BaneseBanestes::liquidacoes()},
    {toRetornoBaixado, BaneseBanestes::baixas()},
    {toRetornoTarifaOcorrencias, BaneseBanestes::tarifas()},
};

} // namespace

// The instruction table is the one Banestes uses for its movimentoRemessa, so an edit to
// instrucoes400() changes the remittances of both banks.
QString TTucaBancoBanese::codigoOcorrencia400(TTucaTipoOcorrencia tipo)
{
    return LayoutRules::remittanceCode(BaneseBanestes::instrucoes400(), tipo);
}

// The loop tests whether kMotivos has a table for this occurrence type, and motiveText then
// searches the whole array for the code. A type with no table there gives an empty string.
QString TTucaBancoBanese::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo)
{
    for (const MotiveTable &m : kMotivos) {
        if (m.tipo == tipo)
            return Occurrences::motiveText(kMotivos, tipo, codMotivo);
    }
    return QString();
}

// Searches the payment channels in order and decodes the text as UTF-8, since the names carry
// accents. Codes outside 2 to 8 give an empty string.
QString TTucaBancoBanese::CodigoLiquidacao_Descricao(int codLiquidacao)
{
    static const Motive kCanais[] = {
        {2, "Casa Lotérica"},          {3, "Agências CAIXA"},   {4, "Compensação Eletrônica"},
        {5, "Compensação Convencional"}, {6, "Internet Banking"}, {7, "Correspondente Bancário"},
        {8, "Em Cartório"},
    };
    for (const Motive &m : kCanais) {
        if (m.code == codLiquidacao)
            return QString::fromUtf8(m.text);
    }
    return QString();
}

// Sets the occurrence tables and leaves the motive members at their defaults;
// CodMotivoRejeicaoToDescricao answers motives from kMotivos.
Occurrences::BankCodes BaneseCodes::tabelas()
{
    return {.retorno240 = BaneseBanestes::ocorrencias240(),
            .retornoComum = BaneseBanestes::ocorrencias()};
}
