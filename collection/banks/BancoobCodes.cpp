// SICOOB's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/Bancoob.h"

#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;
using Occurrences::MotiveTable;

// ---- remittance

// The occurrences of a CNAB 400 detail; any other registers the title ("01").
const Code kOcorrencias400[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {11, toRemessaDispensarJuros, nullptr},
    {12, toRemessaAlterarDadosPagador, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
    {34, toRemessaBaixaporPagtoDiretoCedente, nullptr},
};

// ---- return occurrences. The bank's codes and its own codes of the occurrences are two
// tables that are not each other's inverse: a code read gives an occurrence, and an
// occurrence gives the code (and the text) it is reported with.

const Code kRetorno[] = {
    {2, toRetornoRegistroConfirmado, nullptr},
    {3, toRetornoRegistroRecusado, nullptr},
    {4, toRetornoTransferenciaCarteiraEntrada, nullptr},
    {5, toRetornoTransferenciaCarteiraBaixa, nullptr},
    {6, toRetornoLiquidado, nullptr},
    {7, toRetornoRecebimentoInstrucaoConcederDesconto, nullptr},
    {8, toRetornoRecebimentoInstrucaoCancelarDesconto, nullptr},
    {9, toRetornoBaixaSimples, nullptr},
    {10, toRetornoBaixaSolicitada, nullptr},
    {11, toRetornoTituloEmSer, nullptr},
    {12, toRetornoAbatimentoConcedido, nullptr},
    {13, toRetornoAbatimentoCancelado, nullptr},
    {14, toRetornoVencimentoAlterado, nullptr},
    {15, toRetornoLiquidadoEmCartorio, nullptr},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, nullptr},
    {19, toRetornoRecebimentoInstrucaoProtestar, nullptr},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, nullptr},
    {21, toRetornoRecebimentoInstrucaoProtestar, nullptr},
    {23, toRetornoEncaminhadoACartorio, nullptr},
    {24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, nullptr},
    {25, toRetornoBaixaPorProtesto, nullptr},
    {26, toRetornoInstrucaoRejeitada, nullptr},
    {27, toRetornoDadosAlterados, nullptr},
    {28, toRetornoDebitoTarifas, nullptr},
    {30, toRetornoAlteracaoDadosRejeitados, nullptr},
    {40, toRetornoRecebimentoInstrucaoAlterarTipoCobranca, nullptr},
    {42, toRetornoRecebimentoInstrucaoAlterarTipoCobranca, nullptr},
    {43, toRetornoRecebimentoInstrucaoAlterarTipoCobranca, nullptr},
    {48, toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca, nullptr},
    {51, toRetornoTarifaMensalRefEntradasBancosCorrespCarteira, nullptr},
    {52, toRetornoTarifaMensalBaixasCarteira, nullptr},
    {53, toRetornoTarifaMensalBaixasBancosCorrespCarteira, nullptr},
    {98, toRetornoProtestado, nullptr},
    {99, toRetornoRegistroRecusado, nullptr},
};

// Searched by occurrence, for the code and the text to report; kRetorno above is the one searched
// by the code read. Code 21 shows the difference: kRetorno turns it into
// toRetornoRecebimentoInstrucaoProtestar, which this table reports as 19, while 21 here belongs to
// toRetornoNomeSacadoAlterado. Each occurrence appears once, so the order of the rows does not
// matter. The number is written twice, as the code and at the front of the text, and both must be
// changed together. Row 7 has a code but no text.
const Code kCodigos[] = {
    {2, toRetornoRegistroConfirmado, "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
    {3, toRetornoRegistroRecusado, "03-COMANDO RECUSADO"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-LIQUIDAÇÃO SEM REGISTRO"},
    {6, toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL"},
    {7, toRetornoBaixaTransferenciaParaDesconto, nullptr},
    {9, toRetornoBaixaSimples, "09-BAIXA DE TÍTULO"},
    {10, toRetornoBaixaSolicitada, "10-BAIXA SOLICITADA"},
    {11, toRetornoTituloEmSer, "11-TÍTULOS EM SER"},
    {12, toRetornoAbatimentoConcedido, "12-ABATIMENTO CONCEDIDO"},
    {13, toRetornoAbatimentoCancelado, "13-ABATIMENTO CANCELADO"},
    {14, toRetornoVencimentoAlterado, "14-ALTERAÇÃO DE VENCIMENTO"},
    {15, toRetornoLiquidadoEmCartorio, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
    {20, toRetornoDebitoEmConta, "20-DÉBITO EM CONTA"},
    {21, toRetornoNomeSacadoAlterado, "21-ALTERAÇÃO DE NOME DO SACADO"},
    {22, toRetornoEnderecoSacadoAlterado, "22-ALTERAÇÃO DE ENDEREÇO SACADO"},
    {23, toRetornoEncaminhadoACartorio, "23-ENCAMINHADO A PROTESTO"},
    {24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, "24-SUSTAR PROTESTO"},
    {25, toRetornoRecebimentoInstrucaoDispensarJuros, "25-DISPENSAR JUROS"},
    {26, toRetornoInstrucaoRejeitada, "26-INSTRUÇÃO REJEITADA"},
    {27, toRetornoDadosAlterados, "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"},
    {28, toRetornoManutencaoTituloVencido, "28-MANUTENÇÃO TÍTULO VENCIDO"},
    {30, toRetornoAlteracaoDadosRejeitados, "30-ALTERAÇÃO DADOS REJEITADA"},
    {48, toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca,
     "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA"},
    {96, toRetornoDespesasProtesto, "96-DESPESAS DE PROTESTO"},
    {97, toRetornoDespesasSustacaoProtesto, "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"},
    {98, toRetornoDebitoCustasAntecipadas, "98-DESPESAS DE CUSTAS ANTECIPADAS"},
};

// ---- motives (CNAB 240)

// Rejections: the motives of the CNAB 240 standard in the bank's wording, with its own codes
// for e-mail and SMS notices (87 to 99), further rejections (101 to 109) and partial
// payments (201 to 205).
const Motive kRejeicoes[] = {
    {0, "Outros Motivos"},
    {1, "Código do Banco Inválido"},
    {2, "Código do Registro Detalhe Inválido"},
    {3, "Código do Segmento Inválido"},
    {4, "Código de Movimento Não Permitido para Carteira"},
    {5, "Código de Movimento Inválido"},
    {6, "Tipo/Número de Inscrição do Beneficiário Inválidos"},
    {7, "Agência/Conta/DV Inválido"},
    {8, "Nosso Número Inválido"},
    {9, "Nosso Número Duplicado"},
    {10, "Carteira Inválida"},
    {11, "Forma de Cadastramento do Título Inválido"},
    {12, "Tipo de Documento Inválido"},
    {13, "Identificação da Emissão do Boleto Inválida"},
    {14, "Identificação da Distribuição do Boleto Inválida"},
    {15, "Características da Cobrança Incompatíveis"},
    {16, "Data de Vencimento Inválida"},
    {17, "Data de Vencimento Anterior a Data de Emissão"},
    {18, "Vencimento Fora do Prazo de Operação"},
    {19, "Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {20, "Valor do Título Inválido"},
    {21, "Espécie do Título Inválida"},
    {22, "Espécie do Título Não Permitida para a Carteira"},
    {23, "Aceite Inválido"},
    {24, "Data da Emissão Inválida"},
    {25, "Data da Emissão Posterior a Data de Entrada"},
    {26, "Código de Juros de Mora Inválido"},
    {27, "Valor/Taxa de Juros de Mora Inválido"},
    {28, "Código do Desconto Inválido"},
    {29, "Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "Desconto a Conceder Não Confere"},
    {31, "Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "Valor do IOF Inválido"},
    {33, "Valor do Abatimento Inválido"},
    {34, "Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "Valor a Conceder Não Confere"},
    {36, "Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "Código para Protesto Inválido"},
    {38, "Prazo para Protesto Inválido"},
    {39, "Pedido de Protesto Não Permitido para o Título"},
    {40, "Título com Ordem de Protesto Emitida"},
    {41, "Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {42, "Código para Baixa/Devolução Inválido"},
    {43, "Prazo para Baixa/Devolução Inválido"},
    {44, "Código da Moeda Inválido"},
    {45, "Nome do Pagador Não Informado"},
    {46, "Tipo/Número de Inscrição do Pagador Inválidos"},
    {47, "Endereço do Pagador Não Informado"},
    {48, "CEP Inválido"},
    {49, "CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "CEP Referente a um Banco Correspondente"},
    {51, "CEP incompatível com a Unidade da Federação"},
    {52, "Unidade da Federação Inválida"},
    {53, "Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "Sacador/Avalista Não Informado"},
    {55, "Nosso número no Banco Correspondente Não Informado"},
    {56, "Código do Banco Correspondente Não Informado"},
    {57, "Código da Multa Inválido"},
    {58, "Data da Multa Inválida"},
    {59, "Valor/Percentual da Multa Inválido"},
    {60, "Movimento para Título Não Cadastrado"},
    {61, "Alteração da Agência Cobradora/DV Inválida"},
    {62, "Tipo de Impressão Inválido"},
    {63, "Entrada para Título já Cadastrado"},
    {64, "Número da Linha Inválido"},
    {65, "Código do Banco para Débito Inválido"},
    {66, "Agência/Conta/DV para Débito Inválido"},
    {67, "Dados para Débito incompatível com a Identificação da Emissão do Boleto"},
    {68, "Débito Automático Agendado"},
    {69, "Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "Débito Não Agendado - Pagador Não Consta do Cadastro de Autorizante"},
    {71, "Débito Não Agendado - Beneficiário Não Autorizado pelo Pagador"},
    {72, "Débito Não Agendado - Beneficiário Não Participa da Modalidade Débito Automático"},
    {73, "Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "Débito Não Agendado - Data Vencimento Inválida"},
    {75, "Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "Data Juros de Mora Inválido"},
    {80, "Data do Desconto Inválida"},
    {81, "Tentativas de Débito Esgotadas - Baixado"},
    {82, "Tentativas de Débito Esgotadas - Pendente"},
    {83, "Limite Excedido"},
    {84, "Número Autorização Inexistente"},
    {85, "Título com Pagamento Vinculado"},
    {86, "Seu Número Inválido"},
    {87, "e-mail/SMS enviado"},
    {88, "e-mail Lido"},
    {89, "e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
    {91, "e-mail/número do celular do pagador não informado"},
    {92, "Pagador optante por Boleto Eletrônico - e-mail não enviado"},
    {93, "Código para emissão de boleto não permite envio de e-mail"},
    {94, "Código da Carteira inválido para envio e-mail"},
    {95, "Contrato não permite o envio de e-mail"},
    {96, "Número de contrato inválido"},
    {97, "Rejeição da alteração do prazo limite de recebimento"},
    {98, "Rejeição de dispensa de prazo limite de recebimento"},
    {99, "Rejeição da alteração do número do título dado pelo beneficiário"},
    {101, "Rejeição da alteração do número controle do participante"},
    {102, "Rejeição da alteração dos dados do pagador"},
    {103, "Rejeição da alteração dos dados do sacador/avalista"},
    {104, "Pagador DDA"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {106, "Código do Convenente Inválido ou Encerrado"},
    {107, "Título já se encontra na situação Pretendida"},
    {108, "Valor do Abatimento inválido para cancelamento"},
    {109, "Não autoriza pagamento parcial"},
    {201, "Autoriza recebimento parcial"},
    {202, "Valor Nominal do Título Conflitante"},
    {203, "Tipo de Pagamento Inválido"},
    {204, "Valor Máximo/Percentual Inválido"},
    {205, "Valor Mínimo/Percentual Inválido"},
};

// Settlements and write-offs share one list, and kMotivos gives it to both kinds of occurrence.
// Motives 1 to 8 and 30 to 37 describe the payment, 9 to 15 the write-off, and 16 to 29 have no
// row. A settlement read as 06 with motive 33 gives "Liquidação na Internet (Home banking)"; a
// write-off read as 09 with motive 13 gives "Decurso Prazo - Banco".
const Motive kLiquidacoesBaixas[] = {
    {1, "Por Saldo"},
    {2, "Por Conta"},
    {3, "Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por Meio Eletrônico"},
    {7, "Após Feriado Local"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
    {15, "Título Excluído"},
    {30, "Liquidação no Guichê de Caixa em Cheque"},
    {31, "Liquidação em banco correspondente"},
    {32, "Liquidação Terminal de Auto-Atendimento"},
    {33, "Liquidação na Internet (Home banking)"},
    {34, "Liquidado Office Banking"},
    {35, "Liquidado Correspondente em Dinheiro"},
    {36, "Liquidado Correspondente em Cheque"},
    {37, "Liquidado por meio de Central de Atendimento (Telefone)"},
};

// Fees and costs, used only for toRetornoDebitoTarifas, the occurrence that kRetorno gives for
// code 28. The numbers start again at 1, so they overlap those of the other two motive lists: 3 is
// "Tarifa de Sustação" here, "Liquidação no Guichê de Caixa em Dinheiro" among the settlements and
// "Código do Segmento Inválido" among the rejections.
const Motive kTarifas[] = {
    {1, "Tarifa de Extrato de Posição"},
    {2, "Tarifa de Manutenção de Título Vencido"},
    {3, "Tarifa de Sustação"},
    {4, "Tarifa de Protesto"},
    {5, "Tarifa de Outras Instruções"},
    {6, "Tarifa de Outras Ocorrências"},
    {7, "Tarifa de Envio de Duplicata ao Pagador"},
    {8, "Custas de Protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas de Cartório Distribuidor"},
    {11, "Custas de Edital"},
    {12, "Tarifa Sobre Devolução de Título Vencido"},
    {13, "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "Tarifa Sobre Reapresentação Automática"},
    {15, "Tarifa Sobre Rateio de Crédito"},
    {16, "Tarifa Sobre Informações Via Fax"},
    {17, "Tarifa Sobre Prorrogação de Vencimento"},
    {18, "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
};

// Picks the motive list by occurrence, since a motive number is ambiguous without it. Motive 8 is
// "Nosso Número Inválido" for toRetornoRegistroRecusado, "Em Cartório" for toRetornoLiquidado and
// "Custas de Protesto" for toRetornoDebitoTarifas. The key is the occurrence, not the bank's code:
// 03 and 99 both read as toRetornoRegistroRecusado and so share kRejeicoes.
// toRetornoRegistroConfirmado uses that list too, which also holds notices such as 104, "Pagador
// DDA". An occurrence such as toRetornoTituloEmSer has no row and thus no list.
const MotiveTable kMotivos[] = {
    {toRetornoAlteracaoDadosRejeitados, kRejeicoes},
    {toRetornoInstrucaoRejeitada, kRejeicoes},
    {toRetornoRegistroConfirmado, kRejeicoes},
    {toRetornoRegistroRecusado, kRejeicoes},
    {toRetornoBaixaSimples, kLiquidacoesBaixas},
    {toRetornoLiquidado, kLiquidacoesBaixas},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidacoesBaixas},
    {toRetornoTransferenciaCarteira, kLiquidacoesBaixas},
    {toRetornoDebitoTarifas, kTarifas},
};

} // namespace

// Gives the instruction code of a CNAB 400 detail by searching kOcorrencias400 by occurrence:
// toRemessaProtestar has code 9. It needs only the table and no object, hence static. The CNAB 240
// remittance has movement tables of its own, named in remessa240.
QString TTucaBancoob::codigoOcorrencia400(TTucaTipoOcorrencia tipo)
{
    // The registering code is the helper's answer for an occurrence without a row, so the table
    // needs no row for 1.
    return LayoutRules::remittanceCode(kOcorrencias400, tipo);
}

// The way back for codigoOcorrencia400, over the same table, so a row added there serves both
// directions. Code 9 gives toRemessaProtestar and 34 gives toRemessaBaixaporPagtoDiretoCedente.
// Codes without a row, such as 1, 3 or 7, come out as toRemessaRegistrar, so the result alone does
// not tell a registration from an unknown number.
TTucaTipoOcorrencia TTucaBancoob::CodOcorrenciaToTipoRemessa(int codOcorrencia)
{
    const Code *row = Occurrences::byCode({kOcorrencias400}, codOcorrencia);
    // byCode gives a null pointer when no row has the code, so the test must come before tipo is
    // read.
    return row ? row->tipo : toRemessaRegistrar;
}

// Turns a code read from a return into an occurrence, through kRetorno alone. Several codes may
// share an occurrence: 19 and 21 both give toRetornoRecebimentoInstrucaoProtestar, and 40, 42 and
// 43 all give toRetornoRecebimentoInstrucaoAlterarTipoCobranca. The code read therefore cannot be
// won back from the result; a caller that needs the number has to keep it.
TTucaTipoOcorrencia TTucaBancoob::CodOcorrenciaToTipo(int codOcorrencia)
{
    const Code *row = Occurrences::byCode({kRetorno}, codOcorrencia);
    // Codes without a row, such as 1, 16 or 29, become toRetornoOutrasOcorrencias, so an unknown
    // code raises no error here.
    return row ? row->tipo : toRetornoOutrasOcorrencias;
}

// Gives the code an occurrence is reported with, from kCodigos and not from kRetorno. It need not
// be the code that was read: 99 is read as toRetornoRegistroRecusado, which is reported as 3. Code
// 28 is read as toRetornoDebitoTarifas, which has no row in kCodigos, so the answer is an empty
// string.
QString TTucaBancoob::TipoOCorrenciaToCod(TTucaTipoOcorrencia tipo)
{
    // Same table and same search as in TipoOcorrenciaToDescricao, so code and text come from one
    // row.
    const Code *row = Occurrences::byTipo({kCodigos}, tipo);
    // An occurrence this bank does not report has no code (and no borrowed text).
    return row ? Occurrences::codeText(row->code) : QString();
}

// Gives the report text of an occurrence, number included: toRetornoLiquidado gives "06-LIQUIDAÇÃO
// NORMAL". The wording follows the occurrence, not the code read, so a 99 from the file is
// described as "03-COMANDO RECUSADO".
QString TTucaBancoob::TipoOcorrenciaToDescricao(TTucaTipoOcorrencia tipo)
{
    const Code *row = Occurrences::byTipo({kCodigos}, tipo);
    // Two cases give an empty string: no row at all, and a row without text, as for
    // toRetornoBaixaTransferenciaParaDesconto, which still has code 7. The row is tested first
    // because descricao cannot be read through a null pointer. The texts hold accented letters in
    // UTF-8; read as Latin-1, each of those would turn into two characters.
    return row && row->descricao ? QString::fromUtf8(row->descricao) : QString();
}

// Explains a motive in two steps: kMotivos picks the list by occurrence, then the motive number
// picks the text in it. tipo must be the occurrence, as CodOcorrenciaToTipo gives it, not the
// bank's number. The override would hide other overloads of this name in the base class; the
// using-declaration in the header keeps them callable.
QString TTucaBancoob::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo)
{
    // toRetornoBaixaSimples with 14 gives "Protestado"; toRetornoRegistroRecusado with 14 gives
    // "Identificação da Distribuição do Boleto Inválida".
    return Occurrences::motiveText(kMotivos, tipo, codMotivo);
}
