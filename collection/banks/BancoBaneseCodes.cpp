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

// ---- remittance

// The movements of the CNAB 240 segments; any other occurrence registers the title ("01").
const Code kMovimentos240[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaConcederDesconto, nullptr},
    {8, toRemessaCancelarDesconto, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {11, toRemessaCancelarInstrucaoProtesto, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
};

// ---- motives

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

const MotiveTable kMotivos[] = {
    {toRetornoEntradaRejeitadaCarne, kRejeicoes},
    {toRetornoRegistroRecusado, kRejeicoes},
    {toRetornoLiquidado, BaneseBanestes::liquidacoes()},
    {toRetornoBaixado, BaneseBanestes::baixas()},
    {toRetornoTarifaOcorrencias, BaneseBanestes::tarifas()},
};

// The codes that only the CNAB 240 layout knows count while the component is set to it.
const Code *porCodigo(bool cnab240, int code)
{
    using namespace BaneseBanestes;
    return cnab240 ? Occurrences::byCode({ocorrencias240(), ocorrencias()}, code)
                   : Occurrences::byCode({ocorrencias()}, code);
}

const Code *porTipo(bool cnab240, TTucaTipoOcorrencia tipo)
{
    using namespace BaneseBanestes;
    return cnab240 ? Occurrences::byTipo({ocorrencias240(), ocorrencias()}, tipo)
                   : Occurrences::byTipo({ocorrencias()}, tipo);
}

} // namespace

bool TTucaBancoBanese::reading240() const
{
    return TucaBoleto()->LayoutRemessa == TTucaLayoutRemessa::c240;
}

QString TTucaBancoBanese::codigoOcorrencia400(TTucaTipoOcorrencia tipo)
{
    return LayoutRules::remittanceCode(BaneseBanestes::instrucoes400(), tipo);
}

QString TTucaBancoBanese::codigoMovimento240(TTucaTipoOcorrencia tipo)
{
    return LayoutRules::remittanceCode(kMovimentos240, tipo);
}

TTucaTipoOcorrencia TTucaBancoBanese::CodOcorrenciaToTipo(int codOcorrencia)
{
    const Code *row = porCodigo(reading240(), codOcorrencia);
    return row ? row->tipo : toRetornoOutrasOcorrencias;
}

QString TTucaBancoBanese::TipoOCorrenciaToCod(TTucaTipoOcorrencia tipo)
{
    // An occurrence this bank does not report has no code (and no borrowed text).
    const Code *row = porTipo(reading240(), tipo);
    return row ? Occurrences::codeText(row->code) : QString();
}

QString TTucaBancoBanese::TipoOcorrenciaToDescricao(TTucaTipoOcorrencia tipo)
{
    const Code *row = porTipo(reading240(), tipo);
    return row ? QString::fromUtf8(row->descricao) : QString();
}

QString TTucaBancoBanese::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo)
{
    for (const MotiveTable &m : kMotivos) {
        if (m.tipo == tipo)
            return Occurrences::motiveText(kMotivos, tipo, codMotivo);
    }
    return QString();
}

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
