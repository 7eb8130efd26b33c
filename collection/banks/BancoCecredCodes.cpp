// Cecred's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/BancoCecred.h"

#include "collection/Boleto.h"
#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"
#include "collection/banks/CaixaEconomicaSICOB.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;
using Occurrences::MotiveTable;

// ---- return occurrences: the rows of one layout go before the rows both layouts share

const Code kAmbos[] = {
    {2, toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"},
    {6, toRetornoLiquidado, "06-Liquidação Normal"},
    {9, toRetornoBaixado, "09-Baixa de Título"},
    {11, toRetornoTituloEmSer, "11-Titulos em Ser"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Alteração de Vencimento do Titulo"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
     "17–Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar,
     "19-Confirmação de Recebimento de Instruções para Protesto"},
    {23, toRetornoEncaminhadoACartorio, "23-Indicação de Encaminhamento a Cartório"},
};

// Codes 3, 7, 8, 24, 25, 26 and 28 also exist in kSo240 with another meaning: 7 is a settlement on
// account here and a confirmed discount instruction there. None of them may move to kAmbos, which
// serves both layouts.
const Code kSo400[] = {
    {3, toRetornoComandoRecusado, "03-Comando Recusado"},
    {7, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
    {8, toRetornoLiquidadoSaldoRestante, "08-Liquidação por Saldo"},
    {10, toRetornoBaixaSolicitada, "10-Baixa Solicitada"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, toRetornoConfirmacaoAlteracaoJurosMora, "16-Confirmação de Alteração de Juros de Mora"},
    {21, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "21-Alteração do Nome do Sacado"},
    {22, toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
     "22-Alteração do Endereço do Sacado"},
    {24, toRetornoProtestoSustado, "24-Sustar Protesto"},
    {25, toRetornoJurosDispensados, "25-Dispensar Juros"},
    {26, toRetornoAlteracaoSeuNumero, "26-Alteração do Número do Título dado pelo Cedente"},
    {28, toRetornoManutencaoTituloVencido, "28-Manutenção de titulo Vencido"},
    {31, toRetornoDescontoConcedido, "31-Conceder Desconto"},
    {96, toRetornoDespesasProtesto, "96-Despesas de Protesto"},
    {97, toRetornoDespesasSustacaoProtesto, "97-Despesas de Sustação de Protesto"},
    {98, toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"},
};

// One occurrence can also have a different code in each layout: the change of the payer's name is
// 42 here and 21 in kSo400. Code that handles a return should therefore test the occurrence type
// and not the number.
const Code kSo240[] = {
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto,
     "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto,
     "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Dados Rejeitada"},
    {42, toRetornoRecebimentoInstrucaoAlterarNomeSacado,
     "42-Confirmação da Alteração dos dados do Sacado"},
    {46, toRetornoProtestoOuSustacaoEstornado, "46-Instrução para Cancelar Protesto Confirmada"},
};

// ---- motives

const Motive kBaixas[] = {
    {0, "00-Solicitada pelo cliente"},
    {15, "15-Protestado"},
    {90, "90-Baixa automática"},
};

// A motive number has a meaning only together with its occurrence: 9 is an invalid due date in
// this table and a settlement at the notary's office in kLiquidacoes. The tables therefore cannot
// be merged into one list.
const Motive kRecusas[] = {
    {1, "01-Identificação inválida"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {24, "24-Valor do abatimento inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {30, "30-Registro de título já liquidado"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de juros inválido"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"},
};

// Both settlement occurrences use this table, so a title returned as a normal settlement, code 6,
// can still show through motive 9 that it was paid at the notary's office.
const Motive kLiquidacoes[] = {
    {1, "01-Liquidação normal"},
    {9, "09-Liquidação em cartório"},
};

// Motive 0 means entry by magnetic medium here, but a write-off asked for by the client in
// kBaixas.
const Motive kEntradas[] = {
    {0, "00-Por meio magnético"},
    {50, "50-Sacado DDA"},
};

// The key is the occurrence type and not the number in the file, which lets one list serve both
// layouts. Code 9, for example, becomes toRetornoBaixado in either of them and leads to kBaixas.
// Related occurrences share a table, so a motive added to kBaixas appears for the write-off and
// for the requested write-off alike. An occurrence without a row here gets no motive text from
// this list.
const MotiveTable kMotivos[] = {
    {toRetornoBaixado, kBaixas},
    {toRetornoBaixaSolicitada, kBaixas},
    {toRetornoComandoRecusado, kRecusas},
    {toRetornoLiquidado, kLiquidacoes},
    {toRetornoLiquidadoEmCartorio, kLiquidacoes},
    {toRetornoRegistroConfirmado, kEntradas},
};

} // namespace

// Goes from the occurrence type to the code to be written, the opposite direction of the return
// tables above.
QString TTucaBancoCecred::codigoOcorrencia400(TTucaTipoOcorrencia tipo)
{
    // The instruction codes are those of CaixaSicobCodes, the same table that tabelas gives out as
    // instrucoes. Any change to that table therefore changes what is written for Cecred too, and a
    // code meant for Cecred alone would need a table of its own, used in both places.
    return LayoutRules::remittanceCode(CaixaSicobCodes::instrucoes400(), tipo);
}

// Gathers the tables for code outside this file, which cannot reach them directly because they are
// in an unnamed namespace. The arrays live as long as the program, so the result may refer to them
// without copying.
Occurrences::BankCodes CecredCodes::tabelas()
{
    // Each layout gets its own occurrences, while retornoComum adds those of both. No number in
    // kAmbos appears in kSo400 or kSo240, and a new row should keep it so, or one number would
    // have two meanings within a layout. The motives are the same list for both layouts; to make
    // them differ, give one of the two fields another array. Designated initialisers must follow
    // the order in which the struct declares its members.
    return {.retorno400 = kSo400,
            .retorno240 = kSo240,
            .retornoComum = kAmbos,
            // Code 10 reads as the first of its two occurrences, the write-off's cancel of protest.
            .instrucoes = CaixaSicobCodes::instrucoes400(),
            .motivos400 = kMotivos,
            .motivos240 = kMotivos};
}
