// Caixa SICOB's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/CaixaEconomicaSICOB.h"
#include "collection/banks/BancoBrasilFamily.h"
#include "collection/banks/CaixaEconomica.h"

#include "collection/Boleto.h"
#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;
using Occurrences::MotiveTable;

// ---- remittance

// The instructions of a CNAB 400 detail and the movements of the CNAB 240 segments are Banco
// do Brasil's, but for the change of modality (40) and of the payer's name and address (12),
// which this bank does not take: any occurrence without a code registers the title ("01").
const Code kSemModalidade[] = {Occurrences::semCodigo(40)};
// Used only for the CNAB 240 movements, while the row for 40 above is used only for the CNAB 400
// instructions, so each layout loses a single code.
const Code kSemNomeEndereco[] = {Occurrences::semCodigo(12)};

// The order of the layers matters: the bank's own row comes first and so hides code 40 of the
// table behind it. With the two swapped, the change of modality would be sent as 40 again instead
// of registering the title. The remittance and the reading of instructions both use this function,
// so a code is written and read from the same rows.
Occurrences::Layers ocorrencias400()
{
    return {kSemModalidade, BancoBrasilCodes::kComandos400};
}

// ---- return occurrences, one table per layout

// Read over Caixa's CNAB 400 occurrences: these rows replace Caixa's of the same code.
const Code kRetorno400[] = {
    {2, toRetornoBaixado, "02-Baixa Confirmada"},
    {11, toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada,
     "11-Alteração da Opção de Protesto para Devolução"},
    {12, toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada,
     "12-Alteração da Opção de Devolução para Protesto"},
    {24, toRetornoBaixadoFrancoPagamento, "24-Baixa por Franco Pagamento"},
    {34, toRetornoTransferenciaCarteiraEntrada, "34-Transferência de Carteira/Entrada"},
    {35, toRetornoTransferenciaCarteiraBaixa, "35-Transferência de Carteira/Baixa"},
};

// Read over Caixa's CNAB 240 occurrences: these rows replace Caixa's of the same code, and
// the codes Caixa alone sends are unknown here.
const Code kRetorno240[] = {
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {36, toRetornoConfirmacaoEmailSMS, "36-Confirmação de envio de e-mail/SMS"},
    {37, toRetornoEmailSMSRejeitado, "37-Envio de e-mail/SMS rejeitado"},
    {43, toRetornoEstornoProtesto, "43-Estorno de Protesto/Sustação"},
    {44, toRetornoEstornoBaixaLiquidacao, "44-Estorno de Baixa/Liquidação"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA reconhecido pelo sacado"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não reconhecido pelo sacado"},
    {53, toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"},
    Occurrences::semCodigo(1),  Occurrences::semCodigo(7),  Occurrences::semCodigo(8),
    Occurrences::semCodigo(35), Occurrences::semCodigo(38), Occurrences::semCodigo(39),
    Occurrences::semCodigo(40), Occurrences::semCodigo(41), Occurrences::semCodigo(46),
    Occurrences::semCodigo(47), Occurrences::semCodigo(61), Occurrences::semCodigo(62),
};

// ---- motives

const Motive kRejeicoes[] = {
    {1, "01-Código do banco inválido"},
    {2, "02-Código do registro detalhe inválido."},
    {3, "03-Código do segmento inválido."},
    {4, "04-Transferência de Carteira/Entrada."},
    {5, "05-Código de movimento inválido."},
    {6, "06-Tipo/número de inscrição do cedente inválido."},
    {7, "07-Agência/conta/DV inválido."},
    {8, "08-Nosso número inválido."},
    {9, "09-Nosso número duplicado."},
    {10, "10-Carteira inválida."},
    {11, "11-Forma de cadastramento do título inválida."},
    {12, "12-Tipo de documento inválido."},
    {13, "13-Identificação da emissão do bloqueto inválida."},
    {14, "14-Identificação da distribuição do bloqueto inválida."},
    {15, "15-Características da cobrança incompatíveis."},
    {16, "16-Data de vencimento inválida."},
    {20, "20-Valor do título inválido."},
    {21, "21-Espécie do título inválida."},
    {23, "23-Aceite inválido."},
    {24, "24-Data da emissão inválida."},
    {26, "26-Código de juros de mora inválido."},
    {27, "27-Valor/taxa de juros de mora inválido."},
    {28, "28-Código do desconto inválido."},
    {29, "29-Valor do desconto maior ou igual ao valor do título."},
    {30, "30-Desconto a conceder não confere."},
    {32, "32-Valor do IOF inválido."},
    {33, "33-Valor do abatimento inválido."},
    {37, "37-Código para protesto inválido."},
    {38, "38-Prazo para protesto inválido."},
    {40, "40-Título com ordem de protesto emitida."},
    {42, "42-Código para baixa/devolução inválido."},
    {43, "43-Prazo para baixa/devolução inválido."},
    {44, "44-Código da moeda inválido."},
    {45, "45-Nome do sacado não informado."},
    {46, "46-Tipo/número de inscrição do sacado inválido."},
    {47, "47-Endereço do sacado não informado."},
    {48, "48-CEP inválido."},
    {49, "49-CEP sem praça de cobrança."},
    {52, "52-Unidade da federação inválida."},
    {53, "53-Tipo/número de inscrição do sacador/avalista inválido."},
    {57, "57-Código da multa inválido."},
    {58, "58-Data da multa inválida."},
    {59, "59-Valor/percentual da multa inválido."},
    {60, "60-Movimento para título não cadastrado. Erro genérico para as situações:\r\n"
         "“Cedente não cadastrado” ou\r\n"
         "“Agência Cedente não cadastrada ou desativada”."},
    {61, "61-Alteração da agência cobradora/DV inválida."},
    {62, "62-Tipo de impressão inválido."},
    {63, "63-Entrada para título já cadastrado."},
    {68, "68-Movimentação inválida para o título."},
    {69, "69-Alteração de dados inválida."},
    {70, "70-Apelido do cliente não cadastrado."},
    {71, "71-Erro na composição do arquivo."},
    {72, "72-Lote de serviço inválido."},
    {73, "73-Código do cedente inválido."},
    {74, "74-Cedente não pertence a cobrança eletrônica/apelido não confere com cedente."},
    {75, "75-Nome da empresa inválido."},
    {76, "76-Nome do banco inválido."},
    {77, "77-Código da remessa inválido"},
    {78, "78-Data/hora de geração do arquivo inválida."},
    {79, "79-Número sequencial do arquivo inválido."},
    {80, "80-Versão do layout do arquivo inválida."},
    {81, "81-Literal ‘REMESSA-TESTE’ válida somente para fase de testes."},
    {82, "82-Literal ‘REMESSA-TESTE’ obrigatório para fase de testes."},
    {83, "83-Tipo/número de inscrição da empresa inválido."},
    {84, "84-Tipo de operação inválido."},
    {85, "85-Tipo de serviço inválido."},
    {86, "86-Forma de lançamento inválida."},
    {87, "87-Número da remessa inválido."},
    {88, "88-Número da remessa menor/igual que da remessa anterior."},
    {89, "89-Lote de serviço divergente."},
    {90, "90-Número sequencial do registro inválido."},
    {91, "91-Erro no segmento P."},
    {92, "92-Erro no segmento Q."},
    {93, "93-Erro no segmento R."},
    {94, "94-Erro no segmento S."},
    {95, "95-Quantidade de registros do lote inválida."},
    {96, "96-Quantidade de registros do arquivo inválida."},
    {97, "97-Quantidade de lotes do arquivo inválida."},
    {98, "98-Erro no trailer do lote."},
};

// These texts belong to write-offs and payments, where the same number means something other than
// in the rejections: motive 3 is "03-Liquidação no próprio Banco." for a paid title but "03-Código
// do segmento inválido." for a refused one. The list starts at 2, so motive 1 has no text for
// these occurrences.
const Motive kLiquidacoes[] = {
    {2, "02-Casas Lotéricas."},
    {3, "03-Liquidação no próprio Banco."},
    {4, "04-Compensação Eletrônica."},
    {5, "05-Compensação Convencional."},
    {6, "06-Outros Canais."},
    {7, "07-Correspondente Não Bancário."},
    {8, "08-Em Cartório."},
    {9, "09-Comandada Banco."},
    {10, "10-Comandada Cliente Arquivo."},
};

// The third meaning of the same numbers, used only for the debit of fees: here motive 3 is
// "03-Tarifa de Sustação". A new fee must be added here and not to the lists above, or it would
// appear under the wrong occurrences.
const Motive kTarifas[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
};

// Chooses the list by the title's occurrence, which is why both return readers set the occurrence
// before they ask for a motive's text. A CNAB 400 line with occurrence 2 is toRetornoBaixado by
// kRetorno400, so its motive 8 reads "08-Em Cartório."; under a refused registration the same 8
// reads "08-Nosso número inválido.". A confirmed registration uses the rejection list as well. An
// occurrence without a row here has no motive texts.
const MotiveTable kMotivos[] = {
    {toRetornoRegistroConfirmado, kRejeicoes},
    {toRetornoRegistroRecusado, kRejeicoes},
    {toRetornoInstrucaoRejeitada, kRejeicoes},
    {toRetornoAlteracaoOutrosDadosRejeitada, kRejeicoes},
    {toRetornoBaixado, kLiquidacoes},
    {toRetornoLiquidado, kLiquidacoes},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidacoes},
    {toRetornoDebitoTarifas, kTarifas},
};

} // namespace

// Lends the table to code outside this file, since ocorrencias400() is local to it. Whatever is
// changed in those layers therefore reaches the banks that borrow them, not only this one.
Occurrences::Layers CaixaSicobCodes::instrucoes400()
{
    return ocorrencias400();
}

// Fills positions 109 and 110 of the CNAB 400 detail. The search goes from the title's occurrence
// type to the code, the opposite direction of the return tables. An occurrence without a row
// doesn't stop the remittance: it goes out as "01", a registration, so a new instruction needs its
// row before it is used.
QString TTucaCaixaEconomicaSICOB::codigoOcorrencia400(TTucaTipoOcorrencia tipo)
{
    return LayoutRules::remittanceCode(ocorrencias400(), tipo);
}

// Gives prepareTitle240 the movement that goes into each title's record. It works like
// codigoOcorrencia400 but over another table and with another row removed: here a change of the
// payer's name and address becomes "01". A code added for one layout isn't known to the other.
QString TTucaCaixaEconomicaSICOB::codigoMovimento240(TTucaTipoOcorrencia tipo)
{
    return LayoutRules::remittanceCode({kSemNomeEndereco, BancoBrasilCodes::kMovimentos240}, tipo);
}

// The constructor stores the result in Codigos, and the texts and types of both returns are then
// found through it. In each pair the bank's rows come first and win over Caixa's general ones:
// code 2 of a CNAB 400 return is "02-Baixa Confirmada" whatever the second table says, while a
// code missing from the first table is looked up in the second. Both layouts share one set of
// motives, so a change to kMotivos affects both returns.
Occurrences::BankCodes CaixaSicobTabelas::tabelas()
{
    // Designated initializers must keep the order in which BankCodes declares its members, so a
    // new entry has to go in at its declared place.
    return {.retorno400 = {kRetorno400, CaixaCodes::retorno400()},
            .retorno240 = {kRetorno240, CaixaCodes::retorno240()},
            // Code 10 reads as the first of its two occurrences, the write-off's cancel of protest.
            .instrucoes = ocorrencias400(),
            .motivos400 = kMotivos,
            .motivos240 = kMotivos,
            // A motive outside the bank's lists has no text.
            .outrosMotivos = false};
}
