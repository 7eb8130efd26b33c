#include "collection/banks/BaneseBanestesCodes.h"

namespace BaneseBanestes {

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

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

const Code kSo240[] = {
    {29, toRetornoOcorrenciasDoSacado, "29-Ocorrência do Sacado"},
    {33, toRetornoAcertoDadosRateioCredito,
     "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, toRetornoCancelamentoDadosRateio,
     "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {35, toRetornoDesagendamentoDebitoAutomatico,
     "35-Confirmação do Cancelamento do Débito Automático Agendado"},
};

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

const Motive kBaixas[] = {
    {9, "COMANDADA BANCO"},
    {10, "COMANDADA CLIENTE ARQUIVO"},
    {11, "COMANDADA CLIENTE ONLINE"},
    {12, "DECURSO PRAZO CLIENTE"},
    {13, "DECURSO PRAZO BANCO"},
    {14, "PROTESTADO"},
    {15, "TITULO EXCLUIDO"},
};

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

Occurrences::Table ocorrencias240()
{
    return kSo240;
}

Occurrences::Table instrucoes400()
{
    return kInstrucoes400;
}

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
