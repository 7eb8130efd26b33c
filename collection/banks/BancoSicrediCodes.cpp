// Sicredi's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/BancoSicredi.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/OccurrenceTable.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;

// ---- remittance

// The instructions of a CNAB 400 remittance; any other occurrence registers the title ("01").
const Code kInstrucoes400[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {9, toRemessaProtestar, nullptr},
    {18, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {19, toRemessaCancelarInstrucaoProtesto, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
    {45, toRemessaNegativacaoSerasa, nullptr},
    {75, toRemessaExcluirNegativacaoSerasa, nullptr},
    {76, toRemessaExcluirNegativacaoSerasaBaixar, nullptr},
};

// ---- return occurrences: the rows of one layout go before the rows both layouts share

const Code kSo240[] = {
    {7, toRetornoRecebimentoInstrucaoConcederDesconto,
     "07-Confirmação do Recebimento da Instrução de desconto"},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto,
     "08-Confirmação do Recebimento do Cancelamento do desconto"},
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {27, toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {36, toRetornoBaixaRejeitada, "36-Baixa Rejeitada"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título Dda Reconhecido Pelo Pagador"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título Dda não Reconhecido Pelo Pagador"},
};

// Codes 24 and 27 also stand in kSo240 with other meanings: 27 is a rejected write-off here but a
// confirmed change of data there. The same outcome can also have two codes, as a rejected
// instruction is 32 here and 26 there. Rows like these can't move to kComum, where one code must
// mean the same in both layouts.
const Code kSo400[] = {
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada Rejeitada Por Cep Irregular"},
    {27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"},
    {29, toRetornoRejeicaoSacado, "29-Rejeição do Pagador"},
    {32, toRetornoInstrucaoRejeitada, "32-Instrução Rejeitada"},
    {33, toRetornoAlteracaoDadosNovaEntrada,
     "33-Confirmação de Pedido de Alteração de Outros Dados"},
    {34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção em Carteira"},
    {35, toRetornoAceiteSacado, "35-Aceite do Pagador"},
};

// No code here occurs in kSo240 or kSo400, so a layout's own rows and these never compete for a
// code; keep that true when adding one. Code 9 stands twice so that two occurrence types both have
// a code and a text. Any search by code that stops at the first match gets
// toRetornoBaixadoViaArquivo, so the order of those two rows matters.
const Code kComum[] = {
    {2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"},
    {6, toRetornoLiquidado, "06-Liquidação"},
    {9, toRetornoBaixadoViaArquivo, "09-Baixa"},
    // A write-off of any kind is reported with code 09.
    {9, toRetornoBaixado, "09-Baixa"},
    {10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
    {12, toRetornoRecebimentoInstrucaoConcederAbatimento,
     "12-Confirmação do Recebimento Instrução de Abatimento"},
    {13, toRetornoRecebimentoInstrucaoCancelarAbatimento,
     "13-Confirmação do Recebimento Instrução de Cancelamento Abatimento"},
    {14, toRetornoRecebimentoInstrucaoAlterarVencimento,
     "14-Confirmação do Recebimento Instrução Alteração de Vencimento"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
     "17-Liquidação após Baixa ou Liquidação Título não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar,
     "19-Confirmação do Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Confirmação do Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, toRetornoEntradaEmCartorio, "23-Entrada de Título em Cartório"},
    {28, toRetornoDebitoTarifas, "28-Débito de Tarifas Custas"},
    {30, toRetornoAlteracaoDadosRejeitados, "30-Alteração Rejeitada"},
    {78, toRetornoConfRecPedidoNegativacao,
     "78-Confirmação de Recebimento de Pedido de Negativação"},
    {79, toRetornoConfRecPedidoExclusaoNegativacao,
     "79-Confirmação de Recebimento de Pedido Exclusão de Negativação"},
    {80, toRetornoConfEntradaNegativacao, "80-Confirmação de Entrada de Negativação"},
    {81, toRetornoEntradaNegativacaoRejeitada, "81-Entrada de Negativação Rejeitada"},
    {82, toRetornoConfExclusaoNegativacao, "82-Confirmação de Exclusão de Negativação"},
    {83, toRetornoExclusaoNegativacaoRejeitada, "83-Exclusão de Negativação Rejeitada"},
    {84, toRetornoExcusaoNegativacaoOutrosMotivos,
     "84-Exclusão de Negativação por Outros Motivos"},
    {85, toRetornoOcorrenciaInfOutrosMotivos, "85-Ocorrência Informacional por Outros Motivos"},
};

// ---- motives: Sicredi's motive codes are two characters, digits or a letter and a digit

struct Motivo
{
    // Compared whole and with case, so it must be written just as the lookup normalises it: "07",
    // not "7". The codes of kProtesto400 are the exception to the two-character form, being a
    // single letter.
    const char *codigo;
    // UTF-8, and it already begins with the code, because the lookup returns it unchanged. Only
    // the fallback texts have the code put in front of them.
    const char *texto;
};

// Linear search that returns the first row with exactly this code, or null when there is none. An
// empty table also gives null, which lets callers pass a group's optional table without testing it
// first. The pointer refers into the table itself, so the table has to outlive it; the ones used
// here are all static.
const Motivo *procurar(std::span<const Motivo> tabela, const QString &codigo)
{
    for (const Motivo &m : tabela) {
        if (codigo == QLatin1String(m.codigo))
            return &m;
    }
    return nullptr;
}

// ---- CNAB 240

const Motivo kRejeicoes240[] = {
    {"01", "01 - Código do banco inválido"},
    {"02", "02 - Código do registro detalhe inválido"},
    {"03", "03 - Código do segmento inválido"},
    {"04", "04 - Código de movimento não permitido para carteira"},
    {"05", "05 - Código de movimento inválido"},
    {"06", "06 - Tipo/número de inscrição do cedente inválidos"},
    {"07", "07 - Agência/conta/DV inválido"},
    {"08", "08 - Nosso número inválido"},
    {"09", "09 - Nosso número duplicado"},
    {"10", "10 - Carteira inválida"},
    {"11", "11 - Forma de cadastramento do título inválido"},
    {"12", "12 - Tipo de documento inválido"},
    {"13", "13 - Identificação da emissão do bloqueto inválida"},
    {"14", "14 - Identificação da distribuição do bloqueto inválida"},
    {"15", "15 - Características da cobrança incompatíveis"},
    {"16", "16 - Data de vencimento inválida"},
    {"17", "17 - Data de vencimento anterior a data de emissão"},
    {"18", "18 - Vencimento fora do prazo de operação"},
    {"19", "19 - Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {"20", "20 - Valor do título inválido"},
    {"21", "21 - Espécie do título inválida"},
    {"22", "22 - Espécie do título não permitida para a carteira"},
    {"23", "23 - Aceite inválido"},
    {"24", "24 - Data da emissão inválida"},
    {"25", "25 - Data da emissão posterior a data de entrada"},
    {"26", "26 - Código de juros de mora inválido"},
    {"27", "27 - Valor/taxa de juros de mora inválido"},
    {"28", "28 - Código do desconto inválido"},
    {"29", "29 - Valor do desconto maior ou igual ao valor do título"},
    {"30", "30 - Desconto a conceder não confere"},
    {"31", "31 - Concessão de desconto - já existe desconto anterior"},
    {"32", "32 - Valor do IOF inválido"},
    {"33", "33 - Valor do abatimento inválido"},
    {"34", "34 - Valor do abatimento maior ou igual ao valor do título"},
    {"35", "35 - Abatimento a conceder não confere"},
    {"36", "36 - Concessão de abatimento - já existe abatimento anterior"},
    {"37", "37 - Código para protesto inválido"},
    {"38", "38 - Prazo para protesto inválido"},
    {"39", "39 - Pedido de protesto não permitido para o título"},
    {"40", "40 - Título com ordem de protesto emitida"},
    {"41", "41 - Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {"42", "42 - Código para baixa/devolução inválido"},
    {"43", "43 - Prazo para baixa/devolução inválido"},
    {"44", "44 - Código da moeda inválido"},
    {"45", "45 - Nome do sacado não informado"},
    {"46", "46 - Tipo/número de inscrição do sacado inválidos"},
    {"47", "47 - Endereço do sacado não informado"},
    {"48", "48 - CEP inválido"},
    {"49", "49 - CEP sem praça de cobrança (não localizado)"},
    {"50", "50 - CEP referente a um banco correspondente"},
    {"51", "51 - CEP incompatível com a unidade da federação"},
    {"52", "52 - Unidade da federação inválida"},
    {"53", "53 - Tipo/número de inscrição do sacador/avalista inválidos"},
    {"54", "54 - Sacador/avalista não informado"},
    {"55", "55 - Nosso número no banco correspondente não informado"},
    {"56", "56 - Código do banco correspondente não informado"},
    {"57", "57 - Código da multa inválido"},
    {"58", "58 - Data da multa inválida"},
    {"59", "59 - Valor/percentual da multa inválido"},
    {"60", "60 - Movimento para título não cadastrado"},
    {"61", "61 - Alteração da agência cobradora/DV inválida"},
    {"62", "62 - Tipo de impressão inválido"},
    {"63", "63 - Entrada para título já cadastrado"},
    {"64", "64 - Número da linha inválido"},
    {"79", "79 - Data de juros de mora inválida"},
    {"80", "80 - Data do desconto inválida"},
    {"84", "84 - Número autorização inexistente"},
    {"85", "85 - Título com pagamento vinculado"},
    {"86", "86 - Seu número inválido"},
    {"87", "87 - E-mail/SMS enviado"},
    {"88", "88 - E-mail lido"},
    {"89", "89 - E-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
    {"90", "90 - E-mail devolvido - caixa postal cheia"},
    {"91", "91 - E-mail/número do celular do sacado não informado"},
    {"92", "92 - Sacado optante por bloqueto eletrônico - e-mail não enviado"},
    {"93", "93 - Código para emissão de bloqueto não permite envio de e-mail"},
    {"94", "94 - Código da carteira inválido para envio de e-mail"},
    {"95", "95 - Contrato não permite o envio de e-mail"},
    {"96", "96 - Número de contrato inválido"},
    {"97", "97 - Rejeição da alteração do prazo limite de recebimento"},
    {"98", "98 - Rejeição de dispensa de prazo limite de recebimento"},
    {"99", "99 - Rejeição da alteração do número do título dado pelo cedente"},
    {"A1", "A1 - Rejeição da alteração do número controle do participante"},
    {"A2", "A2 - Rejeição da alteração dos dados do sacado"},
    {"A3", "A3 - Rejeição da alteração dos dados do sacador/avalista"},
    {"A4", "A4 - Sacado DDA"},
    {"A5", "A5 - Registro Rejeitado – Título já Liquidado"},
    {"A6", "A6 - Código do convenente inválido ou encerrado"},
    {"A7", "A7 - Título já se encontra na situação pretendida"},
    {"A8", "A8 - Valor do abatimento inválido para cancelamento"},
};

// The codes 01 to 08, 30 and 31 do not overlap with 09 to 15 of kBaixas240, so a write-off can be
// looked up in both tables without one hiding a text of the other. The same number means something
// else for another occurrence: "01" is "Por saldo" here, an invalid bank code in kRejeicoes240 and
// a statement tariff in kTarifas240. That is why the tables are chosen by occurrence and not
// merged.
const Motivo kLiquidacoes240[] = {
    {"01", "01 - Por saldo"},
    {"02", "02 - Por conta"},
    {"03", "03 - Liquidação no guichê de caixa em dinheiro"},
    {"04", "04 - Compensação eletrônica"},
    {"05", "05 - Compensação convencional"},
    {"06", "06 - Por meio eletrônico"},
    {"07", "07 - Após feriado local"},
    {"08", "08 - Em cartório"},
    {"30", "30 - Liquidação no guichê de caixa em cheque"},
    {"31", "31 - Liquidação em banco correspondente"},
};

// Used only together with kLiquidacoes240, as the extra table of the two write-off types. A plain
// settlement does not search it, so "14" under toRetornoLiquidado gives the fallback text and not
// "14 - Protestado".
const Motivo kBaixas240[] = {
    {"09", "09 - Comandada banco"},
    {"10", "10 - Comandada cliente arquivo"},
    {"11", "11 - Comandada cliente on-line"},
    {"12", "12 - Decurso prazo - cliente"},
    {"13", "13 - Decurso prazo - banco"},
    {"14", "14 - Protestado"},
    {"15", "15 - Título excluído"},
};

// The numbering has gaps. A tariff motive that falls in one, such as "07", comes out as "07 -
// Outros motivos".
const Motivo kTarifas240[] = {
    {"01", "01 - Tarifa de extrato de posição"},
    {"02", "02 - Tarifa de manutenção de título vencido"},
    {"03", "03 - Tarifa de sustação"},
    {"04", "04 - Tarifa de protesto"},
    {"05", "05 - Tarifa de outras instruções"},
    {"06", "06 - Tarifa de outras ocorrências"},
    {"08", "08 - Custas de protesto"},
    {"09", "09 - Custas de sustação de protesto"},
    {"10", "10 - Custas de cartório distribuidor"},
    {"11", "11 - Custas de edital"},
    {"12", "12 - Tarifa sobre devolução de título vencido"},
    {"13", "13 - Tarifa sobre registro cobrada na baixa/liquidação"},
    {"17", "17 - Tarifa sobre prorrogação de vencimento"},
    {"18", "18 - Tarifa sobre alteração de abatimento/desconto"},
    {"19", "19 - Tarifa sobre arquivo mensal (em ser)"},
    {"20", "20 - Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
};

// Ties one occurrence type to the tables that explain its motives in CNAB 240. The spans only
// point at the arrays above and copy nothing, so they must refer to arrays with static storage.
struct Motivos240
{
    TTucaTipoOcorrencia tipo;
    // The table searched second, after mais has given no match.
    std::span<const Motivo> motivos;
    // A further table for types whose motives come from two lists. Left out, it is an empty span
    // in which nothing is ever found, so rows with a single table need not mention it.
    std::span<const Motivo> mais = {};
};

// The lookup stops at the first row of a type, so each type may have one row only; a second row
// for it would never be reached, and more motives belong in mais. A type without a row gets the
// fallback text for whatever code it carries. The rejection table also serves confirmed entries,
// since it holds notices that reject nothing, such as "A4 - Sacado DDA".
const Motivos240 kMotivos240[] = {
    {toRetornoAlteracaoDadosRejeitados, kRejeicoes240},
    {toRetornoInstrucaoRejeitada, kRejeicoes240},
    {toRetornoRegistroConfirmado, kRejeicoes240},
    {toRetornoRegistroRecusado, kRejeicoes240},
    {toRetornoBaixado, kLiquidacoes240, kBaixas240},
    // The write-off a return reports (code 09) gives its reasons the same way.
    {toRetornoBaixadoViaArquivo, kLiquidacoes240, kBaixas240},
    {toRetornoLiquidado, kLiquidacoes240},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidacoes240},
    {toRetornoDebitoTarifas, kTarifas240},
};

// ---- CNAB 400: one table of texts; each occurrence names the codes it may carry and may
// have texts of its own (the acceptances "00", the tariffs)

const Motivo kTextos400[] = {
    {"01", "01-Código do banco inválido"},
    {"02", "02-Código do registro detalhe inválido"},
    {"03", "03-Código da ocorrência inválido"},
    {"04", "04-Código de ocorrência não permitida para a carteira"},
    {"05", "05-Código de ocorrência não numérico"},
    {"07", "07-Cooperativa/agência/conta/dígito inválidos"},
    {"08", "08-Nosso número inválido"},
    {"09", "09-Nosso número duplicado"},
    {"10", "10-Carteira inválida"},
    {"15", "15-Cooperativa/carteira/agência/conta/nosso número inválidos"},
    {"16", "16-Data de vencimento inválida"},
    {"17", "17-Data de vencimento anterior à data de emissão"},
    {"18", "18-Vencimento fora do prazo de operação"},
    {"20", "20-Valor do título inválido"},
    {"21", "21-Espécie do título inválida"},
    {"22", "22-Espécie não permitida para a carteira"},
    {"24", "24-Data de emissão inválida"},
    {"28", "28-Código do desconto inválido"},
    {"29", "29-Valor do desconto maior/igual ao valor do título"},
    {"31", "31-Concessão de desconto - existe desconto anterior"},
    {"33", "33-Valor do abatimento inválido"},
    {"34", "34-Valor do abatimento maior/igual ao valor do título"},
    {"36", "36-Concessão de abatimento - existe abatimento anterior"},
    {"38", "38-Prazo para protesto inválido"},
    {"39", "39-Pedido para protesto não permitido para o título"},
    {"40", "40-Título com ordem de protesto emitida"},
    {"41", "41-Pedido cancelamento/sustação sem instrução de protesto"},
    {"44", "44-Cooperativa de crédito/agência beneficiária não prevista"},
    {"45", "45-Nome do sacado inválido"},
    {"46", "46-Tipo/número de inscrição do sacado inválidos"},
    {"47", "47-Endereço do sacado não informado"},
    {"48", "48-CEP irregular"},
    {"49", "49-Número de inscrição do sacador/avalista inválido"},
    {"50", "50-Sacador/avalista não informado"},
    {"60", "60-Movimento para título não cadastrado"},
    {"63", "63-Entrada para título já cadastrado"},
    {"A1", "A1-Praça do sacado não cadastrada"},
    {"A2", "A2-Tipo de cobrança do título divergente com a praça do sacado"},
    {"A3", "A3-Cooperativa/agência depositária divergente: atualiza o cadastro de praças da "
           "cooperativa/agência beneficiária"},
    {"A4", "A4-Beneficiário não cadastrado ou possui CGC/CIC inválido"},
    {"A5", "A5-Sacado não cadastrado"},
    {"A6", "A6-Data da instrução/ocorrência inválida"},
    {"A8", "A8-Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
    {"B4", "B4-Tipo de moeda inválido"},
    {"B5", "B5-Tipo de desconto/juros inválido"},
    {"B6", "B6-Mensagem padrão não cadastrada"},
    {"B7", "B7-Seu número inválido"},
    {"B8", "B8-Percentual de multa inválido"},
    {"B9", "B9-Valor ou percentual de juros inválido"},
    {"C4", "C4-Título ainda não foi confirmado pela centralizadora"},
    {"C5", "C5-Título rejeitado pela centralizadora"},
    {"C6", "C6-Título já liquidado"},
    {"C7", "C7-Título já baixado"},
    {"C8", "C8-Existe mesma instrução pendente de confirmação para este título"},
    {"C9", "C9-Instrução prévia de concessão de abatimento não existe ou não confirmada"},
    {"D1", "D1-Título dentro do prazo de vencimento (em dia)"},
    {"D2", "D2-Espécie de documento não permite protesto de título"},
    {"D5", "D5-Quantidade inválida no pedido de boletos pré-impressos da cobrança sem registro"},
    {"D7", "D7-Cidade ou Estado do sacado não informado"},
    {"F3", "F3-Valor do título divergente do registrado"},
    {"F6", "F6-Nosso número/número da parcela fora de seqüência"},
    {"F7", "F7-Prazo de protesto inválido para a espécie do título"},
    {"F8", "F8-Instrução de protesto não permitida para o sacado"},
    {"F9", "F9-Título com instrução de baixa pendente de confirmação"},
    {"G1", "G1-Endereço do sacador incompleto ou não informado"},
    {"G2", "G2-CEP do endereço do sacador não informado ou inválido"},
    {"G3", "G3-Cidade do sacador não informada"},
    {"G4", "G4-Estado do sacador não informado ou inválido"},
    {"G5", "G5-Título com vencimento inferior ao prazo mínimo de protesto"},
    {"G6", "G6-Título encaminhado ao cartório de protesto"},
    {"G7", "G7-Título recebido pelo cartório de protesto"},
    {"G8", "G8-Instrução de protesto sem prazo informado"},
    {"G9", "G9-Prazo de protesto inferior ao permitido"},
    {"H1", "H1-Prazo de protesto superior ao permitido"},
    {"H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB inferior - via compensação"},
    {"H6", "H6-Recebimento de liquidação fora da rede Sicredi - VLB superior - via compensação"},
    {"H7", "H7-Espécie de documento necessita beneficiário ou avalista PJ"},
    {"H8", "H8-Recebimento de liquidação fora da rede Sicredi - contingência via compe"},
    {"H9", "H9-Dados do título não conferem com disquete"},
    {"I1", "I1-Sacado e sacador/avalista são a mesma pessoa"},
    {"I2", "I2-Aguardar um dia útil após o vencimento para protestar"},
    {"I3", "I3-Data do vencimento rasurada"},
    {"I4", "I4-Vencimento - extenso não confere com número"},
    {"I5", "I5-Falta data de vencimento no título"},
    {"I6", "I6-DM/DMI sem comprovante autenticado ou declaração"},
    {"I7", "I7-Comprovante ilegível para conferência e microfilmagem"},
    {"I8", "I8-Nome solicitado não confere com emitente ou sacado"},
    {"I9", "I9-Confirmar se são 2 emitentes. Se sim, indicar os dados dos 2"},
    {"J1", "J1-Endereço do sacado igual ao do sacador ou do portador"},
    {"J2", "J2-Endereço do apresentante incompleto ou não informado"},
    {"J3", "J3-Rua/número inexistente no endereço"},
    {"J4", "J4-Falta endosso do favorecido para o apresentante"},
    {"J5", "J5-Data da emissão rasurada"},
    {"J6", "J6-Falta assinatura do sacado no título"},
    {"J7", "J7-Nome do apresentante não informado/incompleto/incorreto"},
    {"J8", "J8-Erro de preenchimento do título"},
    {"J9", "J9-Título com direito de regresso vencido"},
    {"K1", "K1-Título apresentado em duplicidade"},
    {"K2", "K2-Título já protestado"},
    {"K3", "K3-Letra de câmbio vencida - falta aceite do sacado"},
    {"K4", "K4-Falta declaração de saldo assinada no título"},
    {"K5", "K5-Contrato de câmbio - falta conta gráfica"},
    {"K6", "K6-Ausência do documento físico"},
    {"K7", "K7-Sacado falecido"},
    {"K8", "K8-Sacado apresentou quitação do título"},
    {"K9", "K9-Título de outra jurisdição territorial"},
    {"L1", "L1-Título com emissão anterior à concordata do sacado"},
    {"L2", "L2-Sacado consta na lista de falência"},
    {"L3", "L3-Apresentante não aceita publicação de edital"},
    {"L4", "L4-Dados do sacador em branco ou inválido"},
    {"M2", "M2-Não reconhecimento da dívida pelo sacado"},
    {"N1", "N1-Decurso de Prazo"},
    {"N2", "N2-Solicitação do Beneficiário"},
    {"N3", "N3-Determinação Judicial"},
    {"N4", "N4-Pagamento do Título"},
    {"N5", "N5-Diversos"},
    {"X0", "X0-Pago com cheque"},
    {"X1", "X1-Regularização centralizadora - rede Sicredi"},
    {"X2", "X2-Regularização centralizadora - compensação"},
    {"X3", "X3-Regularização centralizadora - banco correspondente"},
    {"X4", "X4-Regularização centralizadora - VLB inferior - via compensação"},
    {"X5", "X5-Regularização centralizadora - VLB superior - via compensação"},
    {"X6", "X6-Pago com cheque - bloqueado 24 horas"},
    {"X7", "X7-Pago com cheque - bloqueado 48 horas"},
    {"X8", "X8-Pago com cheque - bloqueado 72 horas"},
    {"X9", "X9-Pago com cheque - bloqueado 96 horas"},
    {"XA", "XA-Pago com cheque - bloqueado 120 horas"},
    {"XB", "XB-Pago com cheque - bloqueado 144 horas"},
};

// "00" has no text in kTextos400, and its wording depends on the occurrence, so each type that can
// be accepted this way brings its own row for it.
const Motivo kAbatimentoCancelado400[] = {{"00", "00-Ocorrência aceita, abatimento cancelado"}};
const Motivo kAbatimentoConcedido400[] = {{"00", "00-Ocorrência aceita, abatimento concedido"}};
// "14" is kept here because kTextos400 has no such code; naming it in the codigos of the type
// would only lead to the fallback text.
const Motivo kBaixadoInstAgencia400[] = {
    {"00", "00-Ocorrência aceita, título baixado"},
    {"14", "14-Titulo protestado"},
};
const Motivo kBaixadoViaArquivo400[] = {{"00", "00-Ocorrência aceita, baixa efetuada"}};
const Motivo kLiquidadoEmCartorio400[] = {{"00", "00-Ocorrência aceita, liquidação em cartório"}};
const Motivo kProtestoSustado400[] = {{"00", "00-Ocorrência aceita, protesto sustado"}};
const Motivo kEntradaConfirmada400[] = {{"00", "00-Ocorrência aceita, entrada confirmada"}};
const Motivo kVencimentoAlterado400[] = {{"00", "00-Ocorrência aceita, vencimento alterado"}};
const Motivo kBaixaRejeitada400[] = {{"00", "00-Ocorrência aceita, baixa rejeitada"}};
const Motivo kLiquidado400[] = {{"00", "00-Ocorrência aceita, liquidação normal"}};
const Motivo kLiquidadoAposBaixa400[] = {{"00", "00-Ocorrência aceita, liquidação após baixa"}};
// One-letter codes, matched before any padding: "A" is found as it stands. The zero is only added
// for the fallback, so an unknown letter such as "B" would read "0B - Outros Motivos".
const Motivo kProtesto400[] = {{"A", "A-Aceito"}, {"D", "D-Desprezado"}};
// Shared by the rejected entry and the rejected exclusion of a negativação. The dash in the text
// is not a Latin-1 character, one more reason why the texts must be decoded as UTF-8.
const Motivo kNegativacaoRejeitada400[] = {
    {"S1", "S1 – Rejeitado pela empresa de negativação parceira."},
};
// "03", "04" and "08" also exist in kTextos400, where they are errors: "08" is an invalid nosso
// número there and protest costs here. These rows give the right text because a type's own table
// is searched before the shared one.
const Motivo kTarifas400[] = {
    {"03", "03-Tarifa de sustação"},
    {"04", "04-Tarifa de protesto"},
    {"08", "08-Custas de protesto"},
    {"A9", "A9-Tarifa de manutenção de título vencido"},
    {"B1", "B1-Tarifa de baixa da carteira"},
    {"B2", "B2-Tarifa de alteração de vencimento"},
    {"B3", "B3-Tarifa de registro de entrada do título"},
    {"E1", "E1-Tarifa de emissão de boleto"},
    {"F5", "F5-Tarifa de entrada na rede SICREDI"},
    {"S4", "S4-Tarifa de inclusão de negativação"},
    {"S5", "S5-Tarifa de exclusão de negativação"},
};

// Begins with the separator because the padded code goes in front of it. The CNAB 240 branch has
// its own literal, with a small "m" in "motivos", so a change here does not reach that layout.
const char *const kOutrosMotivos = " - Outros Motivos";
// Serves two cases: the rows that name it as their fallback, and every occurrence type that has no
// row in kMotivos400.
const char *const kNaoIdentificados = " - Motivos não identificados";

// Describes how one occurrence type reads its motives in CNAB 400: first its own texts, then the
// shared texts it is allowed to use, then the fallback text.
struct Motivos400
{
    TTucaTipoOcorrencia tipo;
    // Searched first and without regard to codigos, so a code here need not be listed there, and
    // its text wins over one with the same code in kTextos400.
    std::span<const Motivo> proprios;
    // Works as a filter: a code that has a text in kTextos400 but is not named here still gets the
    // fallback. A settlement with "01" therefore reads "01 - Outros Motivos" and not the text
    // about an invalid bank code.
    const char *codigos; // codes of kTextos400, separated by blanks
    // What follows the code when neither table gives a text. Rows name it only where they want
    // something else than kOutrosMotivos.
    const char *outros = kOutrosMotivos;
};

// As in kMotivos240, one row for each type, because the lookup ends at the first match. The order
// of the codes within a list has no effect. Where a list runs over several literals, each piece
// but the last must end in a blank: the compiler joins them directly, and "I9" followed by "K9"
// without one would become the single entry "I9K9", losing both codes. A new code needs its text
// in kTextos400 as well as its place in the list.
const Motivos400 kMotivos400[] = {
    {toRetornoAbatimentoCancelado, kAbatimentoCancelado400, ""},
    {toRetornoAbatimentoConcedido, kAbatimentoConcedido400, ""},
    {toRetornoBaixadoInstAgencia, kBaixadoInstAgencia400, ""},
    {toRetornoBaixadoViaArquivo, kBaixadoViaArquivo400, ""},
    {toRetornoLiquidadoEmCartorio, kLiquidadoEmCartorio400, ""},
    {toRetornoRecebimentoInstrucaoSustarProtesto, kProtestoSustado400, ""},
    {toRetornoRegistroConfirmado, kEntradaConfirmada400, ""},
    {toRetornoVencimentoAlterado, kVencimentoAlterado400, ""},
    {toRetornoAlteracaoDadosRejeitados, {}, "C5 C6 C7 01 05 08 15 28 29 33 34 38 39 40 60"},
    {toRetornoBaixaRejeitada, kBaixaRejeitada400, "A1 C5 C6 C7 07 08 10 15 40 60"},
    {toRetornoDebitoTarifas, kTarifas400, ""},
    {toRetornoEntradaEmCartorio, {}, "G2 G3 G4 G6 G7"},
    {toRetornoEntradaRejeitaCEPIrregular, {}, "48"},
    {toRetornoInstrucaoRejeitada, {},
     "A1 A2 A4 A5 A6 B4 B5 B6 B7 B8 B9 C4 C5 C6 C7 D2 F3 F7 F8 F9 G1 G5 G8 G9 H1 L3 L4 J8 I9 "
     "K9 A3 C8 C9 J3 D1 K1 G4 01 02 03 04 05 07 08 10 15 16 17 21 22 24 29 31 33 34 36 38 39 "
     "40 41 45 46 47 60"},
    {toRetornoLiquidado, kLiquidado400,
     "A8 C7 H5 H6 H8 X1 X2 X3 X4 X5 X0 X6 X7 X8 X9 XA XB C6"},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidadoAposBaixa400, "A8 C6 H5 H6 H8 C7"},
    {toRetornoOcorrenciasDoSacado, {}, "M2"},
    {toRetornoRecebimentoInstrucaoProtestar, kProtesto400, ""},
    {toRetornoRegistroRecusado, {},
     "A1 A2 A3 B4 B5 B6 B7 B8 B9 C5 C6 D5 D7 F6 H7 H9 I1 I2 I3 I4 I5 I6 I7 I8 I9 J1 J2 J3 J4 "
     "J5 J6 J7 J8 J9 K1 K2 K3 K4 K5 K6 K7 K8 K9 L1 L2 L3 L4 C4 C7 C8 C9 02 03 04 05 08 09 10 "
     "16 18 20 21 22 24 38 44 45 46 47 48 49 50 63"},
    {toRetornoEntradaNegativacaoRejeitada, kNegativacaoRejeitada400, "", kNaoIdentificados},
    {toRetornoExclusaoNegativacaoRejeitada, kNegativacaoRejeitada400, "", kNaoIdentificados},
    {toRetornoExcusaoNegativacaoOutrosMotivos, {}, "N1 N2 N3 N4 N5"},
    {toRetornoOcorrenciaInfOutrosMotivos, {}, "N4 N5"},
};

} // namespace

// Translates an occurrence into the instruction code of the CNAB 400 remittance, looking only in
// kInstrucoes400. A write-off request finds row 2 and gives "02". The CNAB 240 remittance takes
// its movement codes from a table of its own, so a new instruction has to be added for each layout
// separately.
QString TTucaBancoSicredi::codigoInstrucao400(TTucaTipoOcorrencia tipo)
{
    // The row is null when the type is not in the table, which is an expected case and not an
    // error.
    const Code *row = Occurrences::byTipo({kInstrucoes400}, tipo);
    // The default is silent: a new instruction that gets no row in kInstrucoes400 would be sent as
    // the registration of a title.
    return row ? Occurrences::codeText(row->code) : QStringLiteral("01");
}

// The answer depends on the state behind reading240() as well as on the argument. prepareTitle240
// fills both discount codes of its record through this method, so that state also decides what the
// segments of a CNAB 240 remittance carry: the base class's code when it is true, "A" or "B" when
// it is false.
QString TTucaBancoSicredi::TipoDescontoToString(TTucaTipoDesconto value)
{
    // The call must stay qualified with the base class; without that it would call this override
    // again and never end.
    if (reading240())
        return TTucaBancoClass::TipoDescontoToString(value);
    using enum TTucaTipoDesconto;
    // The percentage types are named one by one, so a new percentage type has to be added here or
    // it will be written as "A".
    const bool percentual = value == tdPercentualAteDataInformada
                            || value == tdPercentualSobreValorNominalDiaCorrido
                            || value == tdPercentualSobreValorNominalDiaUtil;
    // "B" marks a percentage; every other type, whatever it is, gives "A".
    return percentual ? QStringLiteral("B") : QStringLiteral("A");
}

// For callers that hold the motive as a number. It only makes the text form, 7 becoming "07", and
// leaves the search to the overload below. Motives with a letter, such as "A4", cannot be passed
// this way and need the text overload.
QString TTucaBancoSicredi::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo)
{
    return CodMotivoRejeicaoToDescricao(tipo, Occurrences::codeText(codMotivo));
}

// Finds the text of a motive in three steps: it normalises the code, picks the group of tables by
// layout and occurrence type, and searches them in a fixed order. It never returns an empty text,
// because each way out without a match puts the code before a fallback. The same code can differ
// between layouts: "A4" is "Sacado DDA" in CNAB 240 and an unregistered payee in CNAB 400.
QString TTucaBancoSicredi::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo,
                                                        const QString &codMotivo)
{
    // Letter codes match as written; number codes as numbers, so "7" is "07".
    const QString m = codMotivo.trimmed();
    // The tables hold numbers with two digits, and procurar compares exactly, so without this step
    // "7" would miss the row "07". Case is left alone: "a4" does not match "A4".
    const QString codigo = Cnab::isNumber(m) ? Occurrences::codeText(m.toInt()) : m;
    // A motive without a text keeps at least two characters before its fallback text.
    const QString prefixo = codigo.rightJustified(2, '0');
    // From here on the two layouts share nothing but the normalised code; this branch returns in
    // every case, so the CNAB 400 tables are never tried for a CNAB 240 motive.
    if (reading240()) {
        // For a write-off with "11", mais answers with "11 - Comandada cliente on-line". With
        // "03", mais has no row and motivos answers with the settlement in cash at the counter.
        for (const Motivos240 &g : kMotivos240) {
            if (g.tipo != tipo)
                continue;
            // For most types mais is empty and this gives null at once, so the search goes on to
            // motivos.
            const Motivo *found = procurar(g.mais, codigo);
            if (!found)
                found = procurar(g.motivos, codigo);
            if (found)
                return QString::fromUtf8(found->texto);
            // The type has been found and its tables do not know the code; no later row could
            // help, so the search goes straight to the fallback.
            break;
        }
        // Reached both by a type without a row and by a code unknown to its type; unlike CNAB 400,
        // this layout does not tell the two apart in the text.
        return prefixo + QStringLiteral(" - Outros motivos");
    }
    // For a rejected write-off with "A1", the own table holds only "00", the list names "A1", and
    // kTextos400 gives "A1-Praça do sacado não cadastrada". With "02", which the list does not
    // name, the result is "02 - Outros Motivos".
    for (const Motivos400 &g : kMotivos400) {
        if (g.tipo != tipo)
            continue;
        // Must come before the shared texts: a tariff debit with "03" has to read "03-Tarifa de
        // sustação" and not "03-Código da ocorrência inválido".
        if (const Motivo *own = procurar(g.proprios, codigo))
            return QString::fromUtf8(own->texto);
        // The codes are plain ASCII, so Latin-1 is enough here, unlike for the texts. Splitting
        // into whole entries keeps a match from starting in the middle of one code and ending in
        // the next, which a search in the raw string would allow for other separators or longer
        // codes.
        const QStringList permitidos = QString::fromLatin1(g.codigos).split(' ');
        // Both conditions are needed: the code must be allowed for the type and have a text. When
        // either fails, control drops to the row's fallback.
        if (permitidos.contains(codigo)) {
            if (const Motivo *m400 = procurar(kTextos400, codigo))
                return QString::fromUtf8(m400->texto);
        }
        // Returning here, and not leaving the loop, keeps the text after the loop for types that
        // have no row at all.
        return prefixo + QString::fromUtf8(g.outros);
    }
    // No row of kMotivos400 has this type, so no table was searched, not even for a code that
    // kTextos400 knows.
    return prefixo + QString::fromUtf8(kNaoIdentificados);
}

// Hands the occurrence and instruction tables of this file to the code that works with them, which
// cannot reach them otherwise because they are in an unnamed namespace. The motive tables are not
// part of it; they are reached only through CodMotivoRejeicaoToDescricao.
Occurrences::BankCodes SicrediCodes::tabelas()
{
    // The two layout tables must not be swapped: code 24 would then turn a title withdrawn from
    // the registry office into an entry rejected for its CEP. Designated initialisers also have to
    // follow the order in which the struct declares its members.
    return {.retorno400 = kSo400,
            .retorno240 = kSo240,
            .retornoComum = kComum,
            .instrucoes = kInstrucoes400};
}
