/*
 * Holds the code tables of the collection files as constant arrays and hands them out through
 * small accessor functions. The arrays sit in an unnamed namespace, so other sources reach them
 * through the accessors. Nothing is searched here: a caller takes a table and does its own lookup
 * of an occurrence, an instruction or a motive. Occurrence rows pair a number with an occurrence
 * and its text, instruction rows leave the text out, and motive rows pair a number with a text
 * alone. The data is constant, so the calls need no order.
 */
#include "collection/banks/BaneseBanestesCodes.h"

namespace BaneseBanestes {

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// One table serves both directions: each number and each occurrence appears once, so a search by
// either lands on the same row, as with 25 and toRetornoBaixaPorProtesto. A second row for an
// occurrence would leave its code and text to the search order. The number also starts the text
// and must be kept in step with it.
const Code kOcorrencias[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira - Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-Transferencia Carteira - Baixa"},
    {6, toRetornoLiquidado, "06-Liquidação"},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto,
     "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto,
     "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, toRetornoBaixado, "09-Baixa"},
    {11, toRetornoTituloEmSer, "11-Título em Carteira(Em Ser)"},
    {12, toRetornoAbatimentoConcedido,
     "12-Confirmação do Recebimento de Instruções de Abatimento"},
    {13, toRetornoAbatimentoCancelado,
     "13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento"},
    {14, toRetornoVencimentoAlterado,
     "14-Confirmação do Recebimento de Instrução de Alteração de Vencimento"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
     "17-Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar,
     "19-Confirmação de Recebimento de Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação de Recebimento de Instrução de Sustação/Cancelamento de Protesto"},
    {21, toRetornoSegundaViaInstrumentoProtesto,
     "21-Solicitação de Segunda Via de Instrumento de Protesto"},
    {22, toRetornoSegundaViaInstrumentoProtestoCartorio,
     "22-Segunda Via de Instrumento de Protesto Emitida pelo Cartório"},
    {23, toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"},
    {24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
     "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, toRetornoDadosAlterados, "27-Confirmação do Pedido de Alteração Outros Dados"},
    {28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"},
    {30, toRetornoAlteracaoDadosRejeitados, "30-Alteração de Outros Dados Rejeitada"},
    {40, toRetornoAlteracaoSeuNumero,
     "40-Confirmação da Alteração do Número do Título Dado pelo Cedente"},
    {42, toRetornoRecebimentoInstrucaoAlterarDados,
     "42-Confirmação da Alteração dos Dados do Sacado"},
    {43, toRetornoAlterarSacadorAvalista,
     "43-Confirmação da Alteração dos Dados do Sacador Avalista"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Sacado"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP"},
    {98, toRetornoProtestado, "98-Instrução de Protesto Processada"},
    {99, toRetornoRemessaRejeitada, "99-Remessa Rejeitada"},
};

// Extra occurrences, not a full list: 29, 33, 34 and 35 have no row in kOcorrencias, so the two
// tables can be searched in either order without a clash. A number added here should stay out of
// the other one.
const Code kSo240[] = {
    {29, toRetornoOcorrenciasDoSacado, "29-Ocorrência do Sacado"},
    {33, toRetornoAcertoDadosRateioCredito,
     "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, toRetornoCancelamentoDadosRateio,
     "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {35, toRetornoDesagendamentoDebitoAutomatico,
     "35-Confirmação do Cancelamento do Débito Automático Agendado"},
};

// Instruction numbers are a separate series from those of the return: 9 is toRemessaProtestar
// here, but toRetornoBaixado in kOcorrencias. 18 and 20 map to two different occurrences,
// toRemessaCancelarInstrucaoProtesto and toRemessaCancelarInstrucaoProtestoBaixa. There is no row
// for 1.
const Code kInstrucoes400[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {18, toRemessaCancelarInstrucaoProtesto, nullptr},
    {20, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
};

// Motives 1 to 68 without a gap; 0 has no row. The number is stored in each row, so the place in
// the array carries no meaning.
const Motive kRejeicoes[] = {
    {1, "CODIGO DO BANCO INVALIDO"},
    {2, "CODIGO DO REGISTRO DETALHE INVALIDO"},
    {3, "CODIGO DO SEGMENTO INVALIDO"},
    {4, "CODIGO DE MOVIMENTO NAO PERMITIDO PARA CARTEIRA"},
    {5, "CODIGO DE MOVIMENTO INVALIDO"},
    {6, "TIPO/NUMERO DE INSCRICAO DO CEDENTE INVALIDOS"},
    {7, "AGENCIA/CONTA/DV INVALIDO"},
    {8, "NOSSO NUMERO INVALIDO"},
    {9, "NOSSO NUMERO DUPLICADO"},
    {10, "CARTEIRA INVALIDA"},
    {11, "FORMA DE CADASTRAMENTO DO TITULO INVALIDO"},
    {12, "TIPO DE DOCUMENTO INVALIDO"},
    {13, "IDENTIFICACAO DA EMISSAO DO BLOQUETO INVALIDA"},
    {14, "IDENTIFICACAO DA DISTRIBUICAO DO BLOQUETO INVALIDA"},
    {15, "CARACTERISTICAS DA COBRANCA INCOMPATIVEIS"},
    {16, "DATA DE VENCIMENTO INVALIDA"},
    {17, "DATA DE VENCIMENTO ANTERIOR A DATA DE EMISSAO"},
    {18, "VENCIMENTO FORA DO PRAZO DE OPERACAO"},
    {19, "TITULO A CARGO DE BANCOS CORRESPONDENTES COM VENCIMENTO INFERIOR A XX DIAS"},
    {20, "VALOR DO TITULO INVALIDO"},
    {21, "ESPECIE DO TITULO INVALIDA"},
    {22, "ESPECIE NAO PERMITIDA PARA A CARTEIRA"},
    {23, "ACEITE INVALIDO"},
    {24, "DATA DA EMISSAO INVALIDA"},
    {25, "DATA DA EMISSAO POSTERIOR A DATA"},
    {26, "CODIGO DE JUROS DE MORA INVALIDO"},
    {27, "VALOR/TAXA DE JUROS DE MORA INVALIDO"},
    {28, "CODIGO DO DESCONTO INVALIDO"},
    {29, "VALOR DO DESCONTO MAIOR OU IGUAL AO VALOR DO TITULO"},
    {30, "DESCONTO A CONCEDER NAO CONFERE"},
    {31, "CONCESSAO DE DESCONTO - JA EXISTE DESCONTO ANTERIOR"},
    {32, "VALOR DO IOF INVALIDO"},
    {33, "VALOR DO ABATIMENTO INVALIDO"},
    {34, "VALOR DO ABATIMENTO MAIOR OU IGUAL AO VALOR DO TITULO"},
    {35, "ABATIMENTO A CONCEDER NAO CONFERE"},
    {36, "CONCESSAO DE ABATIMENTO - JA EXISTE ABATIMENTO ANTERIOR"},
    {37, "CODIGO PARA PROTESTO INVALIDO"},
    {38, "PRAZO PARA PROTESTO INVALIDO"},
    {39, "PEDIDO DE PROTESTO NAO PERMITIDO PARA O TITULO"},
    {40, "TITULO COM ORDEM DE PROTESTO EMITIDA"},
    {41, "PEDIDO DE CANCELAMENTO/SUSTACAO PARA TITULOS SEM INSTRUCAO DE PROTESTO"},
    {42, "CODIGO PARA BAIXA/DEVOLUCAO INVALIDO"},
    {43, "PRAZO PARA BAIXA/DEVOLUCAO INVALIDO"},
    {44, "CODIGO DA MOEDA INVALIDO"},
    {45, "NOME DO SACADO NAO INFORMADO"},
    {46, "TIPO/NUMERO DE INSCRICAO DO SACADO INVALIDOS"},
    {47, "ENDERECO DO SACADO NAO INFORMADO"},
    {48, "CEP INVALIDO"},
    {49, "CEP SEM PRACA DE COBRANCA (NAO LOCALIZADO)"},
    {50, "CEP REFERENTE A UM BANCO CORRESPONDENTE"},
    {51, "CEP INCOMPATIVEL COM A UNIDADE DA FEDERACAO"},
    {52, "UNIDADE DA FEDERACAO INVALIDA"},
    {53, "TIPO/NUMERO DE INSCRICAO DO SACADOR/AVALISTA INVALIDOS"},
    {54, "SACADOR/AVALISTA NAO INFORMADO"},
    {55, "NOSSO NUMERO NO BANCO CORRESPONDENTE NAO INFORMADO"},
    {56, "CODIGO DO BANCO CORRESPONDENTE NAO INFORMADO"},
    {57, "CODIGO DA MULTA INVALIDO"},
    {58, "DATA DA MULTA INVALIDA"},
    {59, "VALOR/PERCENTUAL DA MULTA INVALIDO"},
    {60, "MOVIMENTO PARA TITULO NAO CADASTRADO"},
    {61, "ALTERACAO DA AGENCIA COBRADORA/DV INVALIDA"},
    {62, "TIPO DE IMPRESSAO INVALIDO"},
    {63, "ENTRADA TITULO JA CADASTRADO"},
    {64, "NUMERO DA LINHA INVALIDO"},
    {65, "CODIGO DO BANCO PARA DEBITO INVALIDO"},
    {66, "AGENCIA/CONTA/DV PARA DEBITO INVALIDO"},
    {67, "DADOS PARA DEBITO INCOMPATIVEL COM A IDENTIFICACAO DA EMISSAO DO BLOQUETO"},
    {68, "DEBITO AUTOMATICO AGENDADO"},
};

// Motives 1 to 8; kBaixas goes on at 9, so the two lists together cover 1 to 15 without overlap.
// These texts have accents, so they must be read as UTF-8.
const Motive kLiquidacoes[] = {
    {1, "POR SALDO"},
    {2, "POR CONTA"},
    {3, "NO PROPRIO BANCO"},
    {4, "COMPENSAÇÃO ELETRONICA"},
    {5, "COMPENSAÇÃO CONVENCIONAL"},
    {6, "POR MEIO ELETRÔNICO"},
    {7, "DEPOIS DE FERIADO LOCAL"},
    {8, "EM CARTÓRIO"},
};

// The write-off half of the series begun in kLiquidacoes: 9 to 15, for instance 14 for a protested
// title. A number below 9 has no row here.
const Motive kBaixas[] = {
    {9, "COMANDADA BANCO"},
    {10, "COMANDADA CLIENTE ARQUIVO"},
    {11, "COMANDADA CLIENTE ONLINE"},
    {12, "DECURSO PRAZO CLIENTE"},
    {13, "DECURSO PRAZO BANCO"},
    {14, "PROTESTADO"},
    {15, "TITULO EXCLUIDO"},
};

// Counts from 1 again, so a motive needs its occurrence to be understood: 3 is "TARIFA DE
// SUSTAÇÃO" here, "NO PROPRIO BANCO" in kLiquidacoes and "CODIGO DO SEGMENTO INVALIDO" in
// kRejeicoes.
const Motive kTarifas[] = {
    {1, "TARIFAS DE EXTRATO DE POSIÇÃO"},
    {2, "TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA"},
    {3, "TARIFA DE SUSTAÇÃO"},
    {4, "TARIFA DE PROTESTO"},
    {5, "TARIFA DE OUTRAS INSTRUÇOES"},
    {6, "TARIFA DE OUTRAS OCORRENCIAS"},
    {7, "TARIFA DE ENVIO DE DUPLICATA AO SACADO"},
    {8, "CUSTAS DE PROTESTO"},
    {9, "CUSTAS DE SUSTAÇÃO DE PROTESTO"},
    {10, "CUSTAS DE CARTÓRIO DISTRIBUIDOR"},
    {11, "CUSTAS DE EDITAL"},
    {12, "TARIFA SOBRE DEVOLUCAO E TITULO VENCIDO"},
    {13, "TARIFA SOBRE REGISTRO COBRADO NA BAIXA"},
    {14, "TARIFA SOBRE REAPRESENTAÇÃO AUTOMATICA"},
    {15, "TARIFA SOBRE RATEIO DE CRÉDITO"},
    {16, "TARIFA SOBRE INFORMAÇÃO VIA FAX"},
    {17, "TARIFA SOBRE PRORROGAÇÃO DE VENCIMENTO"},
    {18, "TARIFA SOBRE ALTERAÇÃO DE ABATIMENTO/DESCONTO"},
    {19, "TARIFA SOBRE ARQUIVO MENSAL"},
    {20, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
};

} // namespace

Occurrences::Table ocorrencias()
{
    return kOcorrencias;
}

// Returns just the four additional rows; a caller that wants the common occurrences too, such as 6
// for toRetornoLiquidado, needs ocorrencias() as well.
Occurrences::Table ocorrencias240()
{
    return kSo240;
}

// The rows have a null text, so a caller must not build a string from descricao untested.
Occurrences::Table instrucoes400()
{
    return kInstrucoes400;
}

// A span is a view that owns nothing; it stays valid because kRejeicoes lives as long as the
// program. The same holds for the three accessors below.
std::span<const Motive> rejeicoes()
{
    return kRejeicoes;
}

// Has no motives for write-offs: 9 to 15 must be looked up in baixas().
std::span<const Motive> liquidacoes()
{
    return kLiquidacoes;
}

std::span<const Motive> baixas()
{
    return kBaixas;
}

std::span<const Motive> tarifas()
{
    return kTarifas;
}

} // namespace BaneseBanestes
