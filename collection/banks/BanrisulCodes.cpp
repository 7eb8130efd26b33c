// Banrisul's occurrence, instruction and motive codes, and the slots that answer from them.
// The return tables differ between CNAB 400 and CNAB 240; the motives are the same in both.
#include "collection/banks/Banrisul.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/OccurrenceTable.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// Command codes of the CNAB 400 detail, and the codes the remittance slot reads back.
const Code kComandos400[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaSustarProtesto, nullptr},
    {16, toRemessaAlterarNumeroDiasProtesto, nullptr},
};

// Each row ties the number in a return file to an internal type and the text shown for it. The
// text repeats the number, so the two must be changed together. The table stands apart from
// kRetorno240 because equal numbers differ in meaning: 4 is a write-off of a title settled by
// public notice here and a portfolio transfer there, and 25 is a return here and a protest
// write-off there.
const Code kRetorno400[] = {
    {2, toRetornoRegistroConfirmado, "02–Confirmação de entrada"},
    {3, toRetornoRegistroRecusado, "03–Entrada Rejeitada"},
    {4, toRetornoBaixaLiquidadoEdital, "04-Baixa de Título Liquidado por Edital"},
    {6, toRetornoLiquidado, "06-Liquidação Normal"},
    {7, toRetornoLiquidadoParcialmente, "07-Liquidação Parcial"},
    {8, toRetornoLiquidadoSaldoRestante, "08-Baixa por Pagamento, Liquidação pelo Saldo"},
    {10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções"},
    {12, toRetornoAbatimentoConcedido, "12-Concessão de Abatimento"},
    {13, toRetornoAbatimentoCancelado, "13-Cancelamento de Abatimento"},
    {14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"},
    {15, toRetornoLiquidadoEmCartorio, "15-Pagamento em Cartório"},
    {16, toRetornoDadosAlterados, "16-Alteração de Dados"},
    {18, toRetornoAlteracaoInstrucao, "18-Alteração de Instruções"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de Instrução Protesto"},
    {20, toRetornoInstrucaoCancelada, "20-Confirmação de Instrução para Sustar Protesto"},
    {21, toRetornoAguardandoAutorizacaoProtestoEdital,
     "21-Aguardando Autorização para Protesto por Edital"},
    {22, toRetornoProtestoSustado,
     "22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório"},
    {23, toRetornoEntradaEmCartorio, "23-Confirmação da Entrada em Cartório"},
    {25, toRetornoBaixadoPorDevolucao, "25-Devolução, Liquidado Anteriormente"},
    {26, toRetornoDevolvidoPeloCartorio, "26-Devolvido pelo Cartório - Erro de Informação"},
    {30, toRetornoCobrancaCreditar, "30-Cobrança a Creditar"},
    {31, toRetornoTransitoPagoCartorio, "31-Título em Trânsito pago em Cartório"},
    {32, toRetornoReembolsoTransferenciaDescontoVendor,
     "32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia"},
    {33, toRetornoReembolsoDevolucaoDescontoVendor, "33-Reembolso e Devolução Desconto e Vendor"},
    {34, toRetornoReembolsoNaoEfetuado, "34-Reembolso não Efetuado por Falta de Saldo"},
    {40, toRetornoBaixaPorProtesto, "40-Baixa de Títulos Protestados"},
    {41, toRetornoDespesasProtesto, "41-Despesas de Aponte"},
    {42, toRetornoRecebimentoInstrucaoAlterarDados, "42-Alteração de Título"},
    {43, toRetornoRelacaoDeTitulos, "43-Relação de Títulos"},
    {44, toRetornoDebitoMensalTarifasManutencaoTitulosVencidos, "44-Manutenção Mensal"},
    {45, toRetornoSustacaoEnvioCartorio, "45-Sustação de Cartório e Envio de Título a Cartório"},
    {46, toRetornoDebitoTarifas, "46-Fornecimento de Formulário Pré-Impresso"},
    {47, toRetornoPagadorDDA, "47-Confirmação de Entrada-Pagador DDA"},
    {68, toRetornoAcertoDadosRateioCredito, "68-Acerto dos Dados do Rateio de Crédito"},
    {69, toRetornoCancelamentoDadosRateio, "69-Cancelamento dos Dados do Rateio"},
};

// The types chosen here decide which motives can be explained, since kMotivos is keyed by type and
// not by number. Codes 3, 6, 9, 11, 17 and 28 lead to the six types that have a motive table.
// Moving one of them to another type would also cut it off from its motives.
const Code kRetorno240[] = {
    {2, toRetornoRegistroConfirmado, "02–Entrada Confirmada"},
    {3, toRetornoRegistroRecusado, "03–Entrada Rejeitada"},
    {4, toRetornoTransferenciaCarteira, "04–Reembolso e Transf. ou Transf. de Carteira"},
    {5, toRetornoReembolsoDevolucaoDescontoVendor, "05–Reembolso e Devolucao Desconto e Vendor"},
    {6, toRetornoLiquidado, "06–Liquidação"},
    {9, toRetornoBaixado, "09–Baixa"},
    {11, toRetornoTituloEmSer, "11–Títulos em Carteira (em ser)"},
    {12, toRetornoAbatimentoConcedido, "12–Confirmação Recebimento Instrução de Abatimento"},
    {13, toRetornoAbatimentoCancelado,
     "13–Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, toRetornoVencimentoAlterado,
     "14–Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, toRetornoProtestoImediatoFalencia, "15–Confirmação de Protesto Imediato por Falencia"},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
     "17–Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19–Confirmação Recebimento Instrução de Protesto"},
    {20, toRetornoInstrucaoCancelada,
     "20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, toRetornoEntradaEmCartorio, "23–Remessa a Cartório"},
    {24, toRetornoReservado, "24–Reservado"},
    {25, toRetornoBaixaPorProtesto, "25–Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26–Instrução Rejeitada"},
    {27, toRetornoDadosAlterados, "27–Confirmação do Pedido de Alteração de Outros Dados"},
    {28, toRetornoDebitoTarifas, "28–Débito de Tarifas/Custo"},
    {30, toRetornoAlteracaoDadosRejeitados, "30–Alteração de Dados Rejeitada"},
};

// Motives written with letters, looked up before the numeric ones.
struct MotivoLetras
{
    // Part of the key, because the same letters mean different things under different occurrences:
    // "AA" is a write-off by payment for toRetornoBaixado and a form fee for
    // toRetornoDebitoTarifas.
    TTucaTipoOcorrencia tipo;
    // Compared whole and with case, so it must be written exactly as the motive reaches the
    // lookup; it is read as Latin-1, which plain letters and digits satisfy.
    const char *code;
    // Decoded as UTF-8 when returned, so accented letters may be used here, unlike in the code.
    const char *text;
};
// The search stops at the first row whose type and code both match, so a pair must appear once; a
// second row with the same pair would never be reached.
const MotivoLetras kMotivosLetras[] = {
    {toRetornoBaixado, "AA", "Baixa por pagamento"},
    {toRetornoDebitoTarifas, "AA", "Tarifa de formulário Pré-Impresso"},
    {toRetornoRegistroConfirmado, "A4", "Sacado DDA"},
};

// Motives of a write-off. The numbers have meaning only together with the occurrence: 10 is a
// client's command by file here, but a registry distributor's costs in kTarifas.
const Motive kBaixa[] = {
    {9, "Comandado Banco"},
    {10, "Comandado cliente Arquivo"},
    {11, "Comandado cliente On-Line"},
    {12, "Decurso prazo - cliente"},
};

// Motives of a fee debit, reached through toRetornoDebitoTarifas, which is code 46 in the CNAB 400
// table and code 28 in the CNAB 240 one. The letter motive "AA" of the same occurrence is kept in
// kMotivosLetras, since a row here can hold just a number.
const Motive kTarifas[] = {
    {1, "Tarifa de extrato de posição"},
    {2, "Tarifa de manutenção de título vencido"},
    {3, "Tarifa de sustação e envio para cartório"},
    {4, "Tarifa de protesto"},
    {5, "Tarifa de outras instruções"},
    {6, "Tarifa de outras ocorrências(Registro/Liquidação)"},
    {7, "Tarifa de envio de duplicata ao sacado"},
    {8, "Custas de protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas do cartório distribuidor"},
    {11, "Reservado"},
};

// How a title was paid.
const Motive kLiquidacao[] = {
    {1, "Por saldo - Reservado"},
    {2, "Por conta (parcial)"},
    {3, "No próprio banco"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por meio Eletrônico"},
    {7, "Reservado"},
    {8, "Em Cartório"},
};

// Where the protest of a title stands.
const Motive kEmSer[] = {
    {70, "Título não selecionado por erro no CNPJ/CPF ou endereço"},
    {76, "Banco aguarda cópia autenticada do documento"},
    {77, "Título selecionado falta seu número"},
    {78, "Título rejeitado pelo cartório por estar irregular"},
    {79, "Título não selecionado - praça não atendida"},
    {80, "Cartório aguarda autorização para protestar por edital"},
    {90, "Protesto sustado por solicitação do cedente"},
    {91, "Protesto sustado por alteração no vencimento"},
    {92, "Aponte cobrado de título sustado"},
    {93, "Protesto sustado por alteração no prazo do protesto"},
    {95, "Entidade Pública"},
    {97, "Título em cartório"},
};

// Unlike the other motive tables, these texts begin with their own number, so a new row needs it
// in both places. The numbering has gaps, such as 3, 6 and 7, so a row is found by its number and
// not by its position. The long texts of 37 and 42 are two literals that the language joins into
// one; the blank before the break belongs to the text.
const Motive kRejeicao[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Agencia/Conta/Numero de controle - Invalido cobranca partilhada"},
    {4, "04-Código do movimento não permitido para a carteira"},
    {5, "05-Código do movimento inválido"},
    {8, "08-Nosso Número inválido"},
    {9, "09-Nosso Número duplicado"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis"},
    {16, "16-Data de vencimento inválida"},
    {17, "17-Data de vencimento anterior à data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido"},
    {21, "21-Espécie do título inválida"},
    {23, "23-Aceite inválido"},
    {24, "24-Data de emissão inválida"},
    {25, "25-Data de emissão posterior à data de entrada"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/taxa de juros de mora inválido"},
    {28, "28-Código do desconto inválido"},
    {29, "29-Valor do desconto maior ou igual ao valor do título"},
    {30, "30-Desconto a conceder não confere"},
    {32, "32-Valor do IOF inválido"},
    {33, "33-Valor do abatimento inválido"},
    {34, "34-Valor do abatimento maior ou igual ao valor do título"},
    {37, "37-Código para protesto inválido - rejeita o título se o campo for diferente de "
         "branco,0,1 ou 3"},
    {38, "38-Prazo para protesto inválido"},
    {39, "39-Pedido de protesto não permitido para o título"},
    {40, "40-Título com ordem de protesto emitida"},
    {41, "41-Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {42, "42-Código para baixa/devolução ou instrução inválido - verifica se o código é "
         "branco,0,1 ou 2"},
    {43, "43-Prazo para baixa/devolução inválido"},
    {44, "44-Código da moeda inválido"},
    {45, "45-Nome do sacado não informado"},
    {46, "46-Tipo/número de inscrição do sacado inválidos"},
    {47, "47-Endereço do sacado não informado"},
    {48, "48-CEP inválido"},
    {49, "49-CEP sem praça de cobrança (não localizado)"},
    {50, "50-CEP referente a um banco correspondente"},
    {52, "52-Unidade da federação inválida"},
    {53, "53-Tipo/número de inscrição do sacador/avalista inválidos"},
    {54, "54-Sacador/avalista não informado"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {59, "59-Valor/percentual da multa inválido"},
    {60, "60-Movimento para título não cadastrado"},
    {62, "62-Tipo de impressão inválido"},
    {63, "63-Entrada para título já cadastrado"},
    {79, "79-Data de juros de mora inválida"},
    {80, "80-Data do desconto inválida"},
    {81, "81-Tentativas de débito esgotadas - baixado"},
    {83, "83-Limite excedido"},
    {84, "84-Número de autorização inexistente"},
    {86, "86-Seu número inválido (para retorno de alteração)"},
};

// Picks the motive table by occurrence type. Both kinds of settlement share kLiquidacao, so a
// change there shows in both. An occurrence with numeric motives needs a row here as well as its
// own table, or its numbers have nothing to be looked up in.
const Occurrences::MotiveTable kMotivos[] = {
    {toRetornoBaixado, kBaixa},
    {toRetornoDebitoTarifas, kTarifas},
    {toRetornoLiquidado, kLiquidacao},
    {toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidacao},
    {toRetornoTituloEmSer, kEmSer},
    {toRetornoRegistroRecusado, kRejeicao},
};

} // namespace

// Searches the command table backwards, from the internal type to the number to be written. For
// example, toRemessaBaixar finds the row with 2, while a type that has no row gives 1.
QString TTucaBanrisul::comando400(TTucaTipoOcorrencia tipo)
{
    // The result is a null pointer when the type has no row, so it must be tested before its code
    // is read.
    const Code *row = Occurrences::byTipo({kComandos400}, tipo);
    // The fallback raises no error: a new instruction that is not added to kComandos400 goes out
    // as command 1.
    return Occurrences::codeText(row ? row->code : 1);
}

// Tries the letter motives first and then the numeric tables, with the occurrence as part of the
// key in both. With toRetornoBaixado, "AA" gives "Baixa por pagamento" from the first step, and
// "10" passes through it and gives "Comandado cliente Arquivo" from kBaixa.
QString TTucaBanrisul::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo,
                                                    const QString &codMotivo)
{
    // This has to come before the conversion to a number, because "AA" and "A4" are not numbers
    // and would reach the numeric tables as 0.
    for (const MotivoLetras &m : kMotivosLetras) {
        // Both parts must match: "AA" under toRetornoLiquidado is not found here and goes on to
        // the numeric lookup.
        if (m.tipo == tipo && codMotivo == QLatin1String(m.code))
            return QString::fromUtf8(m.text);
    }
    // Text that is not a number becomes 0, which no motive table uses as a code, so it cannot be
    // mistaken for a real motive.
    return Occurrences::motiveText(kMotivos, tipo, Cnab::toIntOr(codMotivo, 0));
}

// Hands over the tables by layout. The commands given for reading a remittance are the same table
// that comando400 writes from, so a row added there serves both directions and the two cannot
// drift apart.
Occurrences::BankCodes BanrisulCodes::tabelas()
{
    // Designated initializers must follow the order in which the members are declared, and a
    // member not named here keeps its default. The arrays have static storage, so they last as
    // long as the program.
    return {.retorno400 = kRetorno400, .retorno240 = kRetorno240, .instrucoes = kComandos400};
}
