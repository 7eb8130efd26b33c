// CrediSIS's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/BancoCredisis.h"

#include "collection/Boleto.h"
#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"
#include "collection/banks/BancoBrasilFamily.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;
using Occurrences::MotiveTable;

// ---- remittance

// The occurrences of a CNAB 400 detail; any other registers the title ("01").
const Code kComandos400[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {32, toRemessaCancelarDesconto, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {10, toRemessaCancelarInstrucaoProtesto, nullptr},
    {11, toRemessaDispensarJuros, nullptr},
    {12, toRemessaAlterarNomeEnderecoSacado, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
    {7, toRemessaAlterarControleParticipante, nullptr},
    {40, toRemessaAlterarModalidade, nullptr},
};

// ---- return occurrences, one table per layout. Each row is both ways: the code a file gives
// reads as the row's occurrence, and that occurrence has the row's code and text, so a code
// is never described with the text of another. Both layouts read as Banco do Brasil's do,
// code for code, so their tables are shared.

// ---- motives

// Settlements and write-offs (CNAB 240).
const Motive kLiquidacao240[] = {
    {1, "Por saldo"},
    {2, "Parcial"},
    {3, "No proprio banco"},
    {4, "Compensacao eletronica"},
    {5, "Compensacao convencional"},
    {6, "Por meio eletronico"},
    {7, "Apos feriado local"},
    {8, "Em cartorio"},
    {9, "Comandada banco"},
    {10, "Comandada cliente arquivo"},
    {11, "Comandada cliente on-line"},
    {12, "Decurso prazo - cliente"},
    {13, "Decurso prazo - banco"},
    {30, "Liquidação no Guichê de Caixa em cheque"},
};

// Rejections of an entry (CNAB 240).
const Motive kRecusa240[] = {
    {1, "Codigo do banco invalido"},
    {2, "Codigo do registro detalhe invalido"},
    {3, "Codigo do segmento invalido"},
    {4, "Codigo de movimento nao permitido para carteira"},
    {5, "Codigo de movimento invalido"},
    {6, "Tipo/numero de inscricao do cedente invalidos"},
    {7, "Agencia/conta/DV invalido"},
    {8, "Nosso numero invalido"},
    {9, "Nosso numero duplicado"},
    {10, "Carteira invalida"},
    {11, "Forma de cadastramento do titulo invalido"},
    {12, "Tipo de documento invalido"},
    {13, "Identificacao da emissao do bloqueto invalida"},
    {14, "Identificacao da distribuicao do bloqueto invalida"},
    {15, "Caracteristicas da cobranca incompativeis"},
    {16, "Data de vencimento invalida"},
    {17, "Data de vencimento anterior a data de emissao"},
    {18, "Vencimento fora do prazo de operacao"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie nao permitida para a carteira"},
    {23, "Aceite invalido"},
    {24, "Data da emissao invalida"},
    {25, "Data da emissao posterior a data"},
    {26, "Codigo de juros de mora invalido"},
    {27, "Valor/taxa de juros de mora invalido"},
    {28, "Codigo do desconto invalido"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {30, "Desconto a conceder nao confere"},
    {31, "Concessao de desconto - ja existe desconto anterior"},
    {32, "Valor do IOF invalido"},
    {33, "Valor do abatimento invalido"},
    {34, "Valor do abatimento maior ou igual ao valor do titulo"},
    {35, "Abatimento a conceder nao confere"},
    {36, "Concessao de abatimento - ja existe abatimento anterior"},
    {37, "Codigo para protesto invalido"},
    {38, "Prazo para protesto invalido"},
    {39, "Pedido de protesto nao permitido para o titulo"},
    {40, "Titulo com ordem de protesto emitida"},
    {41, "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto"},
    {42, "Codigo para baixa/devolucao invalido"},
    {43, "Prazo para baixa/devolucao invalido"},
    {44, "Codigo da moeda invalido"},
    {45, "Nome do sacado nao informado"},
    {46, "Tipo/numero de inscricao do sacado invalidos"},
    {47, "Endereco do sacado nao informado"},
    {48, "CEP invalido"},
    {49, "CEP sem praca de cobranca /nao localizado"},
    {50, "CEP referente a um banco correspondente"},
    {51, "CEP incompativel com a unidade da federacao"},
    {52, "Unidade da federacao invalida"},
    {53, "Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "Sacador/avalista nao informado"},
    {55, "Nosso numero no banco correspondente nao informado"},
    {56, "Codigo do banco correspondente nao informado"},
    {57, "Codigo da multa invalido"},
    {58, "Data da multa invalida"},
    {59, "Valor/percentual da multa invalido"},
    {60, "Movimento para titulo nao cadastrado"},
    {61, "Alteracao da agencia cobradora/DV invalida"},
    {62, "Tipo de impressao invalido"},
    {63, "Entrada para titulo ja cadastrado"},
    {64, "Numero da linha invalido"},
    {65, "Codigo do banco para debito invalido"},
    {66, "Agencia/conta/DV para debito invalido"},
    {67, "Dados para debito incompativel com a identificacao da emissao do bloqueto"},
    {88, "Arquivo em duplicidade"},
    {99, "Contrato inexistente"},
};

// Rejections of a command (CNAB 400): Banco do Brasil's, but for these texts.
const Motive kRecusa400[] = {
    {20, "20-Nome/endereco do cliente não informado /ECT/"},
    {45, "45-Carteira"},
    {60, "60-Título com prazo superior a 179 dias em transferencia para carteira 51"},
    {73, "73–Numero do controle do participante inválido"},
    {77, "77–Titulo vencido transferido para a conta 1 – Carteira vinculada"},
    {84, "84-Título não localizado na existencia"},
};

// The write-off motives that both layouts share, where CNAB 400 calls motive 15 a protest.
const Motive kBaixa400[] = {
    {15, "15-Protestado"},
};

const MotiveTable kMotivos240[] = {
    {toRetornoBaixaAutomatica, kLiquidacao240},
    {toRetornoLiquidado, kLiquidacao240},
    {toRetornoLiquidadoSemRegistro, kLiquidacao240},
    {toRetornoDebitoTarifas, BancoBrasilCodes::kTarifas240},
    {toRetornoRegistroRecusado, kRecusa240},
    {toRetornoBaixaAutomatica, BancoBrasilCodes::kBaixa240},
    {toRetornoBaixaSolicitada, BancoBrasilCodes::kBaixa240},
    {toRetornoDebitoEmConta, BancoBrasilCodes::kBaixa240},
    {toRetornoRegistroConfirmado, BancoBrasilCodes::kEntrada240},
};

const MotiveTable kMotivos400[] = {
    {toRetornoComandoRecusado, kRecusa400, BancoBrasilCodes::kRecusa400},
    {toRetornoLiquidado, BancoBrasilCodes::kLiquidacao400},
    {toRetornoLiquidadoEmCartorio, BancoBrasilCodes::kLiquidacao400},
    {toRetornoLiquidadoPorConta, BancoBrasilCodes::kLiquidacao400},
    {toRetornoLiquidadoSaldoRestante, BancoBrasilCodes::kLiquidacao400},
    {toRetornoLiquidadoSemRegistro, BancoBrasilCodes::kLiquidacao400},
    {toRetornoTipoCobrancaAlterado, BancoBrasilCodes::kTipoCobranca400},
    {toRetornoTituloPagoEmCheque, BancoBrasilCodes::kTipoCobranca400},
    {toRetornoBaixaAutomatica, kBaixa400},
    {toRetornoBaixaSolicitada, kBaixa400},
    {toRetornoDebitoEmConta, kBaixa400},
    {toRetornoBaixaAutomatica, BancoBrasilCodes::kBaixa240},
    {toRetornoBaixaSolicitada, BancoBrasilCodes::kBaixa240},
    {toRetornoDebitoEmConta, BancoBrasilCodes::kBaixa240},
    {toRetornoRegistroConfirmado, BancoBrasilCodes::kEntrada240},
};

} // namespace

QString TTucaBancoCredisis::codigoOcorrencia400(TTucaTipoOcorrencia tipo)
{
    return LayoutRules::remittanceCode(kComandos400, tipo);
}

Occurrences::BankCodes CredisisCodes::tabelas()
{
    return {.retorno400 = BancoBrasilCodes::kOcorrencias400,
            .retorno240 = BancoBrasilCodes::kOcorrencias240,
            .motivos400 = kMotivos400,
            .motivos240 = kMotivos240};
}
