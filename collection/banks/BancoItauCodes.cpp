// Itaú's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/BancoItau.h"

#include "collection/Boleto.h"
#include "collection/OccurrenceTable.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// Occurrences recognised only in the 400 layout; tabelas() hands them over as retorno400, beside
// the shared kAmbos. None of these numbers is in kAmbos, and a new row should keep it so, or one
// number would have two entries for the same layout. Close cases stay apart on purpose of their
// texts: 59 and 72 are both credits through Sispag, but 72 has no matching title. For cheques, 65
// is still awaiting clearing, 76 has cleared and 69 was returned, so 65 must not be handled as a
// finished payment.
const Code kSo400[] = {
    {7, toRetornoLiquidadoParcialmente, "07-Liquidação Parcial – Cobrança Inteligente"},
    {59, toRetornoBaixaCreditoCCAtravesSispag, "59-Baixa Por Crédito em C/C Através do Sispag"},
    {64, toRetornoEntradaConfirmadaRateioCredito, "64-Entrada Confirmada com Rateio de Crédito"},
    {65, toRetornoChequePendenteCompensacao, "65-Pagamento com Cheque – Aguardando Compensação"},
    {69, toRetornoChequeDevolvido, "69-Cheque Devolvido"},
    {71, toRetornoEntradaRegistradaAguardandoAvaliacao,
     "71-Entrada Registrada, Aguardando Avaliação"},
    {72, toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp,
     "72-Baixa por Crédito em C/C Através do Sispag sem Título Correspondente"},
    {73, toRetornoConfirmacaoEntradaCobrancaSimples,
     "73-Confirmação de Entrada na Cobrança Simples – Entrada não Aceita na Cobrança Contratual"},
    {76, toRetornoChequeCompensado, "76-Cheque Compensado"},
};

// Occurrences recognised only in the 240 layout, handed over as retorno240. Number 94 is in
// neither kSo400 nor kAmbos, so a 400 return has no row for it in these tables. If the other
// layout starts using a number kept here, move the row to kAmbos rather than copying it, so that
// its type and text stay in one place. The text starts with the two-digit number, as the texts of
// the other return tables do, and a new row should follow that form.
const Code kSo240[] = {
    {94, toRetornoConfirmaRecebimentoInstrucaoNaoNegativar,
     "94-Confirma Recebimento de Instrução de não Negativar"},
};

// Occurrences with the same number and meaning in both layouts. The numbering has gaps, such as
// 22, 31, 49, 50 and 58, so a row is found by its number and never by its position. Many rows
// report fees rather than a change in the title: 80 is the fee for one negativação entry, while 91
// to 93 are monthly fees. Settlement and write-off are also distinct: 06 and 08 are settlements,
// 09 is a plain write-off and 10 a write-off because the title was settled. Code that reacts to
// payment must choose by type, not by similar wording.
const Code kAmbos[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, toRetornoAlteracaoDadosNovaEntrada,
     "04-Alteração de Dados – Nova Entrada ou Alteração/Exclusão de Dados Acatada"},
    {5, toRetornoAlteracaoDadosBaixa, "05-Alteração de Dados – Baixa"},
    {6, toRetornoLiquidado, "06-Liquidação Normal"},
    {8, toRetornoLiquidadoEmCartorio, "08-Liquidação em Cartório"},
    {9, toRetornoBaixaSimples, "09-Baixa Simples"},
    {10, toRetornoBaixaPorTerSidoLiquidado, "10-Baixa por ter sido Liquidado"},
    {11, toRetornoTituloEmSer, "11-Em Ser (Só no Retorno Mensal)"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, toRetornoBaixaRejeitada, "15-Baixas Rejeitadas"},
    {16, toRetornoInstrucaoRejeitada, "16-Instruções Rejeitadas"},
    {17, toRetornoAlteracaoDadosRejeitados, "17-Alteração/Exclusão de Dados Rejeitados"},
    {18, toRetornoCobrancaContratual,
     "18-Cobrança Contratual – Instruções/Alterações Rejeitadas/Pendentes"},
    {19, toRetornoRecebimentoInstrucaoProtestar,
     "19-Confirma Recebimento de Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirma Recebimento de Instrução de Sustação de Protesto/Tarifa"},
    {21, toRetornoRecebimentoInstrucaoNaoProtestar,
     "21-Confirma Recebimento de Instrução de não Protestar"},
    {23, toRetornoEncaminhadoACartorio, "23-Título Enviado a Cartório/Tarifa"},
    {24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
     "24-Instrução de Protesto Rejeitada/Sustada/Pendente"},
    {25, toRetornoAlegacaoDoSacado, "25-Alegações do Pagador"},
    {26, toRetornoTarifaAvisoCobranca, "26-Tarifa de Aviso de Cobrança"},
    {27, toRetornoTarifaExtratoPosicao, "27-Tarifa de Extrato Posição (B40X)"},
    {28, toRetornoTarifaDeRelacaoDasLiquidacoes, "28-Tarifa de Relação das Liquidações"},
    {29, toRetornoTarifaDeManutencaoDeTitulosVencidos,
     "29-Tarifa de Manutenção de Títulos Vencidos"},
    {30, toRetornoDebitoTarifas, "30-Débito Mensal de Tarifas (para Entradas e Baixas)"},
    {32, toRetornoBaixaPorProtesto, "32-Baixa por ter sido Protestado"},
    {33, toRetornoCustasProtesto, "33-Custas de Protesto"},
    {34, toRetornoCustasSustacao, "34-Custas de Sustação"},
    {35, toRetornoCustasCartorioDistribuidor, "35-Custas de Cartório Distribuidor"},
    {36, toRetornoCustasEdital, "36-Custas de Edital"},
    {37, toRetornoTarifaEmissaoBoletoEnvioDuplicata,
     "37-Tarifa de Emissão de Boleto/Tarifa de Envio de Duplicata"},
    {38, toRetornoTarifaInstrucao, "38-Tarifa de Instrução"},
    {39, toRetornoTarifaOcorrencias, "39-Tarifa de Ocorrências"},
    {40, toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata,
     "40-Tarifa Mensal de Emissão de Boleto/Tarifa Mensal de Envio de Duplicata"},
    {41, toRetornoDebitoMensalTarifasExtradoPosicao,
     "41-Débito Mensal de Tarifas – Extrato de Posição (B4EP/B4OX)"},
    {42, toRetornoDebitoMensalTarifasOutrasInstrucoes,
     "42-Débito Mensal de Tarifas – Outras Instruções"},
    {43, toRetornoDebitoMensalTarifasManutencaoTitulosVencidos,
     "43-Débito Mensal de Tarifas – Manutenção de Títulos Vencidos"},
    {44, toRetornoDebitoMensalTarifasOutrasOcorrencias,
     "44-Débito Mensal de Tarifas – Outras Ocorrências"},
    {45, toRetornoDebitoMensalTarifasProtestos, "45-Débito Mensal de Tarifas – Protesto"},
    {46, toRetornoDebitoMensalTarifasSustacaoProtestos,
     "46-Débito Mensal de Tarifas – Sustação de Protesto"},
    {47, toRetornoBaixaTransferenciaParaDesconto, "47-Baixa com Transferência para Desconto"},
    {48, toRetornoCustasSustacaoJudicial, "48-Custas de Sustação Judicial"},
    {51, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira,
     "51-Tarifa Mensal Ref a Entradas Bancos Correspondentes na Carteira"},
    {52, toRetornoTarifaMensalBaixasCarteira, "52-Tarifa Mensal Baixas na Carteira"},
    {53, toRetornoTarifaMensalBaixasBancosCorrespCarteira,
     "53-Tarifa Mensal Baixas em Bancos Correspondentes na Carteira"},
    {54, toRetornoTarifaMensalLiquidacoesCarteira, "54-Tarifa Mensal de Liquidações na Carteira"},
    {55, toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira,
     "55-Tarifa Mensal de Liquidações em Bancos Correspondentes na Carteira"},
    {56, toRetornoCustasIrregularidade, "56-Custas de Irregularidade"},
    {57, toRetornoInstrucaoCancelada, "57-Instrução Cancelada"},
    {60, toRetornoEntradaRejeitadaCarne, "60-Entrada Rejeitada Carnê"},
    {61, toRetornoTarifaEmissaoAvisoMovimentacaoTitulos,
     "61-Tarifa Emissão Aviso de Movimentação de Títulos"},
    {62, toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos,
     "62-Débito Mensal de Tarifa – Aviso de Movimentação de Títulos"},
    {63, toRetornoTituloSustadoJudicialmente, "63-Título Sustado Judicialmente"},
    {74, toRetornoInstrucaoNegativacaoExpressaRejeitada,
     "74-Instrução de Negativação Expressa Rejeitada"},
    {75, toRetornoConfRecebimentoInstEntradaNegativacaoExpressa,
     "75-Confirmação de Recebimento de Instrução de Entrada em Negativação Expressa"},
    {77, toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa,
     "77-Confirmação de Recebimento de Instrução de Exclusão de Entrada em Negativação Expressa"},
    {78, toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa,
     "78-Confirmação de Recebimento de Instrução de Cancelamento de Negativação Expressa"},
    {79, toRetornoNegativacaoExpressaInformacional, "79-Negativação Expressa Informacional"},
    {80, toRetornoConfEntradaNegativacaoExpressaTarifa,
     "80-Confirmação de Entrada em Negativação Expressa – Tarifa"},
    {82, toRetornoConfCancelamentoNegativacaoExpressaTarifa,
     "82-Confirmação do Cancelamento de Negativação Expressa – Tarifa"},
    {83, toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa,
     "83-Confirmação da Exclusão de Entrada em Negativação Expressa por Liquidação – Tarifa"},
    {85, toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica,
     "85-Tarifa por Boleto (até 03 envios) Cobrança Ativa Eletrônica"},
    {86, toRetornoTarifaEmailCobrancaAtivaEletronica, "86-Tarifa Email Cobrança Ativa Eletrônica"},
    {87, toRetornoTarifaSMSCobrancaAtivaEletronica, "87-Tarifa SMS Cobrança Ativa Eletrônica"},
    {88, toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica,
     "88-Tarifa Mensal por Boleto (até 03 envios) Cobrança Ativa Eletrônica"},
    {89, toRetornoTarifaMensalEmailCobrancaAtivaEletronica,
     "89-Tarifa Mensal Email Cobrança Ativa Eletrônica"},
    {90, toRetornoTarifaMensalSMSCobrancaAtivaEletronica,
     "90-Tarifa Mensal SMS Cobrança Ativa Eletrônica"},
    {91, toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa,
     "91-Tarifa Mensal de Exclusão de Entrada em Negativação Expressa"},
    {92, toRetornoTarifaMensalCancelamentoNegativacaoExpressa,
     "92-Tarifa Mensal de Cancelamento de Negativação Expressa"},
    {93, toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao,
     "93-Tarifa Mensal de Exclusão de Negativação Expressa por Liquidação"},
};

// Instruction numbers are a separate series from the return numbers: 2 asks for a write-off here,
// while in kAmbos 2 confirms an entry. The text is null in every row, unlike the return tables, so
// nothing may print it without a check. Similar requests have their own types: 6 changes the due
// date alone, while 37 changes it and also stays the protest; 2 is a plain write-off, while 34 is
// one for payment made directly to the cedente. Number 18 has another meaning in kMovimentos, the
// 240 remittance table.
const Code kInstrucoes[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaAlterarUsoEmpresa, nullptr},
    {8, toRemessaAlterarSeuNumero, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaCancelarInstrucaoProtesto, nullptr},
    {11, toRemessaProtestoFinsFalimentares, nullptr},
    {18, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {30, toRemessaExcluirSacadorAvalista, nullptr},
    {31, toRemessaOutrasAlteracoes, nullptr},
    {34, toRemessaBaixaporPagtoDiretoCedente, nullptr},
    {35, toRemessaCancelarInstrucao, nullptr},
    {37, toRemessaAlterarVencimentoSustarProtesto, nullptr},
    {38, toRemessaCedenteDiscordaSacado, nullptr},
    {47, toRemessaCedenteSolicitaDispensaJuros, nullptr},
};

// ---- motive texts, by occurrence

const Motive kAlegacoes[] = {
    {1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
    {1321, "SOLICITA A DISPENSA DOS JUROS DE MORA"},
    {1339, "NÃO RECEBEU A MERCADORIA"},
    {1347, "A MERCADORIA CHEGOU ATRASADA"},
    {1354, "A MERCADORIA CHEGOU AVARIADA"},
    {1362, "A MERCADORIA CHEGOU INCOMPLETA"},
    {1370, "A MERCADORIA NÃO CONFERE COM O PEDIDO"},
    {1388, "A MERCADORIA ESTÁ À DISPOSIÇÃO"},
    {1396, "DEVOLVEU A MERCADORIA"},
    {1404, "NÃO RECEBEU A FATURA"},
    {1412, "A FATURA ESTÁ EM DESACORDO COM A NOTA FISCAL"},
    {1420, "O PEDIDO DE COMPRA FOI CANCELADO"},
    {1438, "A DUPLICATA FOI CANCELADA"},
    {1446, "QUE NADA DEVE OU COMPROU"},
    {1453, "QUE MANTÉM ENTENDIMENTOS COM O SACADOR"},
    {1461, "QUE PAGARÁ O TÍTULO EM:"},
    {1479, "QUE PAGOU O TÍTULO DIRETAMENTE AO CEDENTE EM:"},
    {1487, "QUE PAGARÁ O TÍTULO DIRETAMENTE AO CEDENTE EM:"},
    {1495, "QUE O VENCIMENTO CORRETO É:"},
    {1503, "QUE TEM DESCONTO OU ABATIMENTO DE:"},
    {1719, "SACADO NÃO FOI LOCALIZADO; CONFIRMAR ENDEREÇO"},
    {1727, "SACADO ESTÁ EM REGIME DE CONCORDATA"},
    {1735, "SACADO ESTÁ EM REGIME DE FALÊNCIA"},
    {1750, "SACADO SE RECUSA A PAGAR JUROS BANCÁRIOS"},
    {1768, "SACADO SE RECUSA A PAGAR COMISSÃO DE PERMANÊNCIA"},
    {1776, "NÃO FOI POSSÍVEL A ENTREGA DO BLOQUETO AO SACADO"},
    {1784, "BLOQUETO NÃO ENTREGUE, MUDOU-SE/DESCONHECIDO"},
    {1792, "BLOQUETO NÃO ENTREGUE, CEP ERRADO/INCOMPLETO"},
    {1800, "BLOQUETO NÃO ENTREGUE, NÚMERO NÃO EXISTE/ENDEREÇO INCOMPLETO"},
    {1818, "BLOQUETO NÃO RETIRADO PELO SACADO. REENVIADO PELO CORREIO"},
    {1826, "ENDEREÇO DE E-MAIL INVÁLIDO. BLOQUETO ENVIADO PELO CORREIO"},
};

// Used for occurrence 17, through toRetornoAlteracaoDadosRejeitados. Several reasons mean that
// nothing changed rather than that the value was bad: 8, 13 and 53 report the same content, and 2
// and 5 cover both an invalid value and an unchanged one, so the text alone does not tell which of
// the two it was. Number 61 also has a double sense: the title is already written off or settled,
// or there is no such title. The same number reads differently elsewhere: 61 in kEntradaRejeitada
// is about interest above the permitted limit.
const Motive kAlteracaoRejeitada[] = {
    {2, "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {4, "SIGLA DO ESTADO INVÁLIDA"},
    {5, "DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {6, "VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA"},
    {8, "NOME DO SACADO COM O MESMO CONTEÚDO"},
    {9, "AGÊNCIA/CONTA INCORRETA"},
    {11, "CEP INVÁLIDO"},
    {13, "SEU NÚMERO COM O MESMO CONTEÚDO"},
    {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA"},
    {21, "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO"},
    {53, "INSTRUÇÃO COM O MESMO CONTEÚDO"},
    {54, "DATA VENCIMENTO PARA BANCOS CORRESPONDENTES INFERIOR AO ACEITO PELO BANCO"},
    {55, "ALTERAÇÕES IGUAIS PARA O MESMO CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {56, "CNPJ/CPF INVÁLIDO NÃO NUMÉRICO OU ZERADO"},
    {57, "PRAZO DE VENCIMENTO INFERIOR A 15 DIAS"},
    {60, "VALOR DE IOF - ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE N.S. - MOEDA VARIÁVEL"},
    {61, "TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE NO SISTEMA"},
    {66, "ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE NOTAS DE SEGUROS - MOEDA VARIÁVEL"},
    {81, "ALTERAÇÃO BLOQUEADA - TÍTULO COM PROTESTO"},
};

// Used for occurrence 15, through toRetornoBaixaRejeitada. Reasons 5 and 6 call for different
// handling: with 5 the title had already been written off or settled, so the bank's state already
// matches the request, while with 6 the bank does not know the title at all. Reason 7 is the same
// as 6 but for short-term collection. Numbers 2 and 3 have no row, so the position in the array
// does not give the code. Number 4 here is a repeated nosso número, whereas in kAlteracaoRejeitada
// it is an invalid state abbreviation.
const Motive kBaixaRejeitada[] = {
    {1, "CARTEIRA/NOSSO NÚMERO NÃO NUMÉRICO"},
    {4, "NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO"},
    {5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
    {6, "SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {7, "COBRANÇA PRAZO CURTO - SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {8, "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
};

// Cheque return reasons of the clearing system.
const Motive kChequeDevolvido[] = {
    {11, "CHEQUE SEM FUNDOS - PRIMEIRA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {13, "CONTA ENCERRADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {14, "PRÁTICA ESPÚRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {20, "FOLHA DE CHEQUE CANCELADA POR SOLICITAÇÃO DO CORRENTISTA - PASSÍVEL DE "
         "REAPRESENTAÇÃO: NÃO"},
    {21, "CONTRA-ORDEM (OU REVOGAÇÃO) OU OPOSIÇÃO (OU SUSTAÇÃO) AO PAGAMENTO PELO EMITENTE OU "
         "PELO PORTADOR - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {22, "DIVERGÊNCIA OU INSUFICIÊNCIA DE ASSINATURA - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {23, "CHEQUES EMITIDOS POR ENTIDADES E ÓRGÃOS DA ADMINISTRAÇÃO PÚBLICA FEDERAL DIRETA E "
         "INDIRETA, EM DESACORDO COM OS REQUISITOS DO DECRETO-LEI Nº 200 - PASSÍVEL DE "
         "REAPRESENTAÇÃO: SIM"},
    {24, "BLOQUEIO JUDICIAL OU DETERMINAÇÃO DO BANCO CENTRAL DO BRASIL - PASSÍVEL DE "
         "REAPRESENTAÇÃO: SIM"},
    {25, "CANCELAMENTO DE TALONÁRIO PELO BANCO SACADO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {28, "CONTRA-ORDEM (OU REVOGAÇÃO) OU OPOSIÇÃO (OU SUSTAÇÃO) AO PAGAMENTO OCASIONADA POR "
         "FURTO OU ROUBO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {29, "CHEQUE BLOQUEADO POR FALTA DE CONFIRMAÇÃO DO RECEBIMENTO DO TALONÁRIO PELO "
         "CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {30, "FURTO OU ROUBO DE MALOTES - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {31, "ERRO FORMAL (SEM DATA DE EMISSÃO, COM O MÊS GRAFADO NUMERICAMENTE, AUSÊNCIA DE "
         "ASSINATURA, NÃO REGISTRO DO VALOR POR EXTENSO) - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {32, "AUSÊNCIA OU IRREGULARIDADE NA APLICAÇÃO DO CARIMBO DE COMPENSAÇÃO - PASSÍVEL DE "
         "REAPRESENTAÇÃO: SIM"},
    {33, "DIVERGÊNCIA DE ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {34, "CHEQUE APRESENTADO POR ESTABELECIMENTO BANCÁRIO QUE NÃO O INDICADO NO CRUZAMENTO EM "
         "PRETO, SEM O ENDOSSO-MANDATO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {35, "CHEQUE FRAUDADO, EMITIDO SEM PRÉVIO CONTROLE OU RESPONSABILIDADE DO ESTABELECIMENTO "
         "BANCÁRIO (CHEQUE UNIVERSAL), OU AINDA COM ADULTERAÇÃO DA PRAÇA SACADA - PASSÍVEL DE "
         "REAPRESENTAÇÃO: NÃO"},
    {36, "CHEQUE EMITIDO COM MAIS DE UM ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {40, "MOEDA INVÁLIDA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {41, "CHEQUE APRESENTADO A BANCO QUE NÃO O SACADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {42, "CHEQUE NÃO COMPENSÁVEL NA SESSÃO OU SISTEMA DE COMPENSAÇÃO EM QUE FOI APRESENTADO - "
         "PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {43, "CHEQUE DEVOLVIDO ANTERIORMENTE PELOS MOTIVOS 21, 22, 23, 24, 31 OU 34, PERSISTINDO O "
         "MOTIVO DA DEVOLUÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {44, "CHEQUE PRESCRITO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {45, "CHEQUE EMITIDO POR ENTIDADE OBRIGADA A REALIZAR MOVIMENTAÇÃO E UTILIZAÇÃO DE RECURSOS "
         "DO TESOURO NACIONAL MEDIANTE ORDEM BANCÁRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {48, "CHEQUE DE VALOR SUPERIOR AO ESTABELECIDO, EMITIDO SEM A IDENTIFICAÇÃO DO BENEFICIÁRIO "
         "- PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {49, "REMESSA NULA, CARACTERIZADA PELA REAPRESENTAÇÃO DE CHEQUE DEVOLVIDO PELOS MOTIVOS 12, "
         "13, 14, 20, 25, 28, 30, 35, 43, 44 E 45 - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
};

// Used for return occurrence 18, through toRetornoCobrancaContratual, whose own text covers both
// rejected and pending instructions. The motive decides which: 16, 40 and 41 are refusals, while
// 42 confirms that the instruction was received and awaits analysis. Code that treats the whole
// occurrence as a refusal would get 42 wrong. The number also depends on the occurrence: 42 under
// a rejected entry is a nosso número outside the range. Reason 16 has nearly the same wording in
// kAlteracaoRejeitada, but each table keeps its own copy.
const Motive kCobrancaContratual[] = {
    {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS"},
    {40, "NÃO APROVADA DEVIDO AO IMPACTO NA ELEGIBILIDADE DE GARANTIAS"},
    {41, "AUTOMATICAMENTE REJEITADA"},
    {42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO - PENDENTE DE ANÁLISE"},
};

// Rejected entries: the field at fault, then the reason.
const Motive kEntradaRejeitada[] = {
    {3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {4, "ESTADO -SIGLA DO ESTADO INVÁLIDA"},
    {5, "DATA VENCIMENTO -PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
    {7, "VALOR DO TÍTULO -VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
    {8, "NOME DO SACADO -NÃO INFORMADO OU DESLOCADO"},
    {9, "AGENCIA/CONTA -AGÊNCIA ENCERRADA"},
    {10, "LOGRADOURO -NÃO INFORMADO OU DESLOCADO"},
    {11, "CEP -CEP NÃO NUMÉRICO"},
    {12, "SACADOR / AVALISTA -NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {13, "ESTADO/CEP -CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {14, "NOSSO NÚMERO -NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
    {15, "NOSSO NÚMERO -NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
    {18, "DATA DE ENTRADA -DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
    {19, "OCORRÊNCIA -OCORRÊNCIA INVÁLIDA"},
    {21, "AG. COBRADORA -CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE/ESTADO DA AGÊNCIA "
         "DIFERENTE DO ESTADO DO SACADO/AG. COBRADORA NÃO CONSTA NO CADASTRO OU ENCERRANDO"},
    {22, "CARTEIRA -CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
    {26, "AGÊNCIA/CONTA -AGÊNCIA/CONTA NÃO LIBERADA PARA OPERAR COM COBRANÇA"},
    {27, "CNPJ INAPTO -CNPJ DO CEDENTE INAPTO"},
    {29, "CÓDIGO EMPRESA -CATEGORIA DA CONTA INVÁLIDA"},
    {30, "ENTRADA BLOQUEADA -ENTRADAS BLOQUEADAS, CONTA SUSPENSA EM COBRANÇA"},
    {31, "AGÊNCIA/CONTA -CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
    {35, "VALOR DO IOF -IOF MAIOR QUE 5%"},
    {36, "QTDADE DE MOEDA -QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
    {37, "CNPJ/CPF DO SACADO -NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {42, "NOSSO NÚMERO -NOSSO NÚMERO FORA DE FAIXA"},
    {52, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
    {53, "AG. COBRADORA -EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM"},
    {54, "DATA DE VENCTO -BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
    {55, "DEP/BCO CORRESP -CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA"},
    {56, "DT VENCTO/BCO CORRESP -VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
    {57, "DATA DE VENCTO -CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
    {60, "ABATIMENTO -VALOR DO ABATIMENTO INVÁLIDO"},
    {61, "JUROS DE MORA -JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {63, "DESCONTO DE ANTECIPAÇÃO -VALOR DA IMPORTÂNCIA POR DIA DE DESCONTO (IDD) NÃO PERMITIDO"},
    {64, "DATA DE EMISSÃO -DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {65, "TAXA FINANCTO -TAXA INVÁLIDA (VENDOR)"},
    {66, "DATA DE VENCTO -INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
    {67, "VALOR/QTIDADE -VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
    {68, "CARTEIRA -CARTEIRA INVÁLIDA OU NÃO CADASTRADA NO INTERCÂMBIO DA COBRANÇA"},
    {69, "CARTEIRA -CARTEIRA INVÁLIDA PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {70, "AGÊNCIA/CONTA -CEDENTE NÃO CADASTRADO PARA FAZER RATEIO DE CRÉDITO"},
    {78, "AGÊNCIA/CONTA -DUPLICIDADE DE AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO DE CRÉDITO"},
    {80, "AGÊNCIA/CONTA -QUANTIDADE DE CONTAS BENEFICIÁRIAS DO RATEIO MAIOR DO QUE O PERMITIDO "
         "(MÁXIMO DE 30 CONTAS POR TÍTULO)"},
    {81, "AGÊNCIA/CONTA -CONTA PARA RATEIO DE CRÉDITO INVÁLIDA / NÃO PERTENCE AO ITAÚ"},
    {82, "DESCONTO/ABATIMENTO -DESCONTO/ABATIMENTO NÃO PERMITIDO PARA TÍTULOS COM RATEIO DE "
         "CRÉDITO"},
    {83, "VALOR DO TÍTULO -VALOR DO TÍTULO MENOR QUE A SOMA DOS VALORES ESTIPULADOS PARA "
         "RATEIO"},
    {84, "AGÊNCIA/CONTA -AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO É A CENTRALIZADORA DE CRÉDITO DO "
         "CEDENTE"},
    {85, "AGÊNCIA/CONTA -AGÊNCIA/CONTA DO CEDENTE É CONTRATUAL / RATEIO DE CRÉDITO NÃO "
         "PERMITIDO"},
    {86, "TIPO DE VALOR -CÓDIGO DO TIPO DE VALOR INVÁLIDO / NÃO PREVISTO PARA TÍTULOS COM "
         "RATEIO DE CRÉDITO"},
    {87, "AGÊNCIA/CONTA -REGISTRO TIPO 4 SEM INFORMAÇÃO DE AGÊNCIAS/CONTAS BENEFICIÁRIAS DO "
         "RATEIO"},
    {90, "NRO DA LINHA -COBRANÇA MENSAGEM - NÚMERO DA LINHA DA MENSAGEM INVÁLIDO"},
    {91, "DAC -DAC AGÊNCIA/CONTA CORRENTE INVÁLIDO"},
    {92, "DAC -DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"},
    {93, "ESTADO -SIGLA ESTADO INVÁLIDA"},
    {94, "ESTADO -SIGLA ESTADO INCOMPATÍVEL COM CEP DO SACADO"},
    {95, "CEP -CEP DO SACADO NÃO NUMÉRICO OU INVÁLIDO"},
    {96, "ENDEREÇO -ENDEREÇO / NOME / CIDADE SACADOR AVALISTA INVÁLIDO"},
    {97, "SEM MENSAGEM -COBRANÇA MENSAGEM SEM MENSAGEM (SÓ DE CAMPOS FIXOS), PORÉM COM REGISTRO "
         "DO TIPO 7 OU 8"},
    {98, "FLASH INVÁLIDO -REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE "
         "DO CADASTRADO"},
    {99, "FLASH INVÁLIDO -CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM "
         "CORRESPONDENTE"},
};

// Used for occurrence 57, through toRetornoInstrucaoCancelada. The motive names the instruction
// that was cancelled and not a reason for cancelling it: with 1156 it is the order not to protest
// that no longer applies, and with 2261 the waiver of interest. Reading 1156 as an order not to
// protest would turn its meaning round. These codes have four digits, as in kAlegacoes and
// kProtestoRejeitado, so the whole number is needed for a match; 11 or 56 alone finds nothing
// here.
const Motive kInstrucaoCancelada[] = {
    {1156, "NÃO PROTESTAR"},
    {2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},
};

// Used for occurrence 24, through toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, so the
// reasons cover more than refusals. In 1610 documents were asked of the cedente, in 3111 the stay
// was requested by the cedente's branch, and in 3244 the protest was stayed because the documents
// were not delivered. Most of the others describe a fault in the title or in the registered data,
// for example 3327 for a wrong CEP of the sacado and 3434 for an issue date after the due date.
// The codes need all four digits to match.
const Motive kProtestoRejeitado[] = {
    {1610, "DOCUMENTAÇÃO SOLICITADA AO CEDENTE"},
    {3111, "SUSTAÇÃO SOLICITADA AG. CEDENTE"},
    {3228, "ATOS DA CORREGEDORIA ESTADUAL"},
    {3244, "PROTESTO SUSTADO / CEDENTE NÃO ENTREGOU A DOCUMENTAÇÃO"},
    {3269, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA/IRREGULAR"},
    {3301, "CNPJ/CPF DO SACADO INVÁLIDO/INCORRETO"},
    {3319, "SACADOR/AVALISTA É PESSOA FÍSICA"},
    {3327, "CEP DO SACADO INCORRETO"},
    {3335, "DEPOSITÁRIA INCOMPATÍVEL COM CEP DO SACADO"},
    {3343, "CNPJ/CPF SACADOR INVÁLIDO/INCORRETO"},
    {3350, "ENDEREÇO DO SACADO INSUFICIENTE"},
    {3368, "PRAÇA PAGTO INCOMPATÍVEL COM ENDEREÇO"},
    {3376, "FALTA NÚMERO/ESPÉCIE DO TÍTULO"},
    {3384, "TÍTULO ACEITO S/ ASSINATURA DO SACADOR"},
    {3392, "TÍTULO ACEITO S/ ENDOSSO CEDENTE OU IRREGULAR"},
    {3400, "TÍTULO SEM LOCAL OU DATA DE EMISSÃO"},
    {3418, "TÍTULO ACEITO COM VALOR EXTENSO DIFERENTE DO NUMÉRICO"},
    {3426, "TÍTULO ACEITO DEFINIR ESPÉCIE DA DUPLICATA"},
    {3434, "DATA EMISSÃO POSTERIOR AO VENCIMENTO"},
    {3442, "TÍTULO ACEITO DOCUMENTO NÃO PROTESTÁVEL"},
    {3459, "TÍTULO ACEITO EXTENSO VENCIMENTO IRREGULAR"},
    {3467, "TÍTULO ACEITO FALTA NOME FAVORECIDO"},
    {3475, "TÍTULO ACEITO FALTA PRAÇA DE PAGAMENTO"},
    {3483, "TÍTULO ACEITO FALTA CPF ASSINANTE CHEQUE"},
};

// Used for occurrence 16, through toRetornoInstrucaoRejeitada. Some reasons are opposites and easy
// to swap: 24 refuses because a protest instruction exists for the title, 25 because none exists.
// Reasons 21 and 22 also differ: in 21 the title is not registered, in 22 it was registered but is
// already written off or settled. Reason 28 means the same instruction was already on file, so
// sending it again does not help. Number 35 refuses the cancelling of an instruction that does not
// exist. For example, 16 with motive 22 reads as TÍTULO BAIXADO OU LIQUIDADO.
const Motive kInstrucaoRejeitada[] = {
    {1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {6, "NOSSO NÚMERO IGUAL A ZEROS"},
    {9, "CNPJ/CPF DO SACADOR/AVALISTA INVÁLIDO"},
    {10, "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
    {14, "REGISTRO EM DUPLICIDADE"},
    {15, "CNPJ/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
    {21, "TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {22, "TÍTULO BAIXADO OU LIQUIDADO"},
    {23, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO SACADO"},
    {24, "INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {25, "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {27, "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO"},
    {28, "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
    {29, "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO"},
    {30, "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
    {31, "EXISTE UMA OCORRÊNCIA DO SACADO QUE BLOQUEIA A INSTRUÇÃO"},
    {32, "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
    {33, "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
    {34, "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO"},
    {35, "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
    {36, "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {37, "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"},
};

// Used for occurrence 2, through toRetornoRegistroConfirmado. This is a notice on an entry the
// bank accepted, not a refusal: the title is registered, but its CEP has no protest service at the
// moment. The presence of a motive therefore does not prove that an occurrence failed. Number 1
// also shows why the occurrence has to be known first: under 15 it is a carteira or nosso número
// that is not numeric, and under 16 an instruction that does not exist.
const Motive kEntradaConfirmada[] = {
    {1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
};

// Joins each occurrence type to its reasons, so a lookup takes two steps: the number gives the
// type, then the type gives the table. For example 03 gives toRetornoRegistroRecusado, whose table
// is kEntradaRejeitada, where 42 is a nosso número outside the range. Occurrence 60, the rejected
// carnê entry, uses that same table, so an edit there changes both. A new reason table has no
// effect until it gets a row here. Types without a row, such as toRetornoLiquidado, have no motive
// texts in this table.
const Occurrences::MotiveTable kMotivos[] = {
    {toRetornoAlegacaoDoSacado, kAlegacoes},
    {toRetornoAlteracaoDadosRejeitados, kAlteracaoRejeitada},
    {toRetornoBaixaRejeitada, kBaixaRejeitada},
    {toRetornoChequeDevolvido, kChequeDevolvido},
    {toRetornoCobrancaContratual, kCobrancaContratual},
    {toRetornoEntradaRejeitadaCarne, kEntradaRejeitada},
    {toRetornoRegistroRecusado, kEntradaRejeitada},
    {toRetornoInstrucaoCancelada, kInstrucaoCancelada},
    {toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, kProtestoRejeitado},
    {toRetornoInstrucaoRejeitada, kInstrucaoRejeitada},
    {toRetornoRegistroConfirmado, kEntradaConfirmada},
};

} // namespace

// The one way out of this file for the tables above, which are private to it. They have static
// storage, so anything in the result that refers to them stays valid for the life of the program,
// and callers need not copy or free them. Nothing here depends on a title or on the state of an
// object, so repeated calls describe the same tables. The 240 remittance does not take its
// movements from here but from kMovimentos in remessa240().
Occurrences::BankCodes ItauCodes::tabelas()
{
    // Designated initialisers must keep the order in which BankCodes declares its members, so a
    // reordering here does not compile. Both motive members get the same kMotivos, so a reason
    // added for one layout also appears in the other; if the two ever differ, kMotivos has to be
    // split first. The row for toRetornoChequeDevolvido comes into play through 69, which only
    // kSo400 has, since neither kSo240 nor kAmbos yields that type.
    return {.retorno400 = kSo400,
            .retorno240 = kSo240,
            .retornoComum = kAmbos,
            .instrucoes = kInstrucoes,
            .motivos400 = kMotivos,
            .motivos240 = kMotivos};
}
