// Banestes's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/BancoBanestes.h"

#include "collection/Boleto.h"
#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"
#include "collection/banks/BaneseBanestesCodes.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;
using Occurrences::MotiveTable;

// Banestes words motive 19 its own way; the other rejection texts are the ones it shares with
// Banese.
const Motive kRecusaPropria[] = {
    {19, "TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS"},
};

const MotiveTable kMotivos[] = {
    {toRetornoRegistroRecusado, kRecusaPropria},
    {toRetornoRegistroRecusado, BaneseBanestes::rejeicoes()},
    {toRetornoEntradaRejeitadaCarne, kRecusaPropria},
    {toRetornoEntradaRejeitadaCarne, BaneseBanestes::rejeicoes()},
    {toRetornoTarifaOcorrencias, BaneseBanestes::tarifas()},
    {toRetornoLiquidado, BaneseBanestes::liquidacoes()},
    {toRetornoBaixado, BaneseBanestes::baixas()},
};

} // namespace

QString TTucaBancoBanestes::movimentoRemessa(TTucaTipoOcorrencia tipo)
{
    return LayoutRules::remittanceCode(BaneseBanestes::instrucoes400(), tipo);
}

Occurrences::BankCodes BanestesCodes::tabelas()
{
    return {.retorno240 = BaneseBanestes::ocorrencias240(),
            .retornoComum = BaneseBanestes::ocorrencias(),
            .motivos400 = kMotivos,
            .motivos240 = kMotivos};
}
