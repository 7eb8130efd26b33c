// CrediSIS's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/BancoCredisis.h"

#include "collection/Boleto.h"
#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"
#include "collection/banks/BancoBrasilFamily.h"
#include "collection/banks/BancoSantander.h"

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

// Rejections of an entry (CNAB 240): Santander's texts of the standard's list, but for these
// words and codes.
const Motive kRecusa240[] = {
    {4, "Codigo de movimento nao permitido para carteira"},
    {7, "Agencia/conta/DV invalido"},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {22, "Especie nao permitida para a carteira"},
    {25, "Data da emissao posterior a data"},
    {27, "Valor/taxa de juros de mora invalido"},
    {29, "Valor do desconto maior ou igual ao valor do titulo "},
    {49, "CEP sem praca de cobranca /nao localizado"},
    {59, "Valor/percentual da multa invalido"},
    {61, "Alteracao da agencia cobradora/DV invalida"},
    {65, "Codigo do banco para debito invalido"},
    {66, "Agencia/conta/DV para debito invalido"},
    {67, "Dados para debito incompativel com a identificacao da emissao do bloqueto"},
    {88, "Arquivo em duplicidade"},
    {99, "Contrato inexistente"},
    Occurrences::semMotivo(72),
    Occurrences::semMotivo(90),
    Occurrences::semMotivo(92),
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
    {toRetornoRegistroRecusado, kRecusa240, SantanderCodes::kRejeicoes240},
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
