// Banco Safra's occurrence, instruction and rejection tables, and the slots that answer from
// them.
#include "collection/banks/BancoSafra.h"

#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"
#include "collection/Titulo.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// Return occurrences, each tying the number in the file to the program's occurrence type and to
// the text shown to the user. The text repeats the number as its own prefix, so a changed code has
// to be changed in both places. The numbers have gaps (8, 22 and 24 to 39, for example) and belong
// to returns alone: 6 is a normal payment here, while in kInstrucoes the same 6 asks for a new due
// date.
const Code kOcorrencias[] = {
    {2, toRetornoRegistroConfirmado, "02-ENTRADA CONFIRMADA"},
    {3, toRetornoRegistroRecusado, "03-ENTRADA REJEITADA"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04-TRANSFERÊNCIA DE CARTEIRA (ENTRADA)"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-TRANSFERÊNCIA DE CARTEIRA (BAIXA)"},
    {6, toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL"},
    {7, toRetornoLiquidadoParcialmente, "07-LIQUIDAÇÃO PARCIAL"},
    {9, toRetornoBaixaAutomatica, "09-BAIXADO AUTOMATICAMENTE"},
    {10, toRetornoBaixadoInstAgencia, "10-BAIXADO CONFORME INSTRUÇÕES"},
    {11, toRetornoTituloEmSer, "11-TÍTULOS EM SER (PARA ARQUIVO MENSAL)"},
    {12, toRetornoAbatimentoConcedido, "12-ABATIMENTO CONCEDIDO"},
    {13, toRetornoAbatimentoCancelado, "13-ABATIMENTO CANCELADO"},
    {14, toRetornoVencimentoAlterado, "14-VENCIMENTO ALTERADO"},
    {15, toRetornoLiquidadoEmCartorio, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {16, toRetornoBaixadoFrancoPagamento, "16-BAIXADO POR ENTREGA FRANCO DE PAGAMENTO"},
    {17, toRetornoEntradaBorderoManual, "17-ENTRADA POR BORDERO MANUAL"},
    {18, toRetornoAlteracaoUsoCedente, "18-ALTERACAO DE USO DO CEDENTE"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-CONFIRMAÇÃO DE INSTRUÇÃO DE PROTESTO"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-CONFIRMAÇÃO DE SUSTAR PROTESTO"},
    {21, toRetornoTransferenciaCedente, "21-TRANSFERÊNCIA DE CEDENTE"},
    {23, toRetornoEncaminhadoACartorio, "23-TÍTULO ENVIADO A CARTÓRIO"},
    {40, toRetornoBaixaPorProtesto, "40-BAIXA DE TÍTULO PROTESTADO"},
    {41, toRetornoLiquidadoAposBaixaOuNaoRegistro, "41-LIQUIDAÇÃO DE TÍTULO BAIXADO"},
    {42, toRetornoRetiradoDeCartorio, "42-TÍTULO RETIRADO DO CARTÓRIO"},
    {43, toRetornoDespesaCartorio, "43-DESPESA DE CARTÓRIO"},
    {44, toRetornoDebitoDiretoAutorizado, "44-ACEITE DO TÍTULO DDA PELO SACADO"},
    {45, toRetornoDebitoDiretoNaoAutorizado, "45-NÃO ACEITE DO TÍTULO DDA PELO SACADO"},
    {51, toRetornoRecebimentoInstrucaoAlterarValorTitulo, "51-VALOR DO TÍTULO ALTERADO"},
    {52, toRetornoAlteracaoDataEmissao, "52-ACERTO DE DATA DE EMISSAO"},
    {53, toRetornoAlteracaoEspecie, "53-ACERTO DE COD ESPECIE DOCTO"},
    {54, toRetornoAlteracaoSeuNumero, "54-ALTERACAO DE SEU NUMERO"},
    {60, toRetornoEqualizacaoVendor, "60-EQUALIZACAO VENDOR"},
    {77, toRetornoRecebimentoInstrucaoAlterarJuros, "77-ALT. INSTR. COBR. - JUROS"},
};

// Instructions sent to the bank, read from type to number. Each type appears once, so a type can
// lead to one number only. The text is null because a remittance carries just the code.
// Registration of a new title has no row here, so its code does not come from this table.
const Code kInstrucoes[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaAlterarExclusivoCliente, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaNaoProtestar, nullptr},
    {11, toRemessaNaoCobrarJurosMora, nullptr},
    {16, toRemessaCobrarJurosMora, nullptr},
    {31, toRemessaAlterarValorTitulo, nullptr},
};

// Rejection motives of a rejected entry. Motive 100 is the bank's code 115.
const Motive kRejeicoes[] = {
    {1, "001-MOEDA INVÁLIDA"},
    {2, "002-MOEDA INVÁLIDA PARA CARTEIRA"},
    {3, "003-CARTEIRA INVÁLIDA"},
    {4, "004-CARTEIRA NÃO CADASTRADA PARA O CEDENTE"},
    {5, "005-AGÊNCIA INVÁLIDA"},
    {6, "006-CONTA CORRENTE INVÁLIDA"},
    {7, "007-CEP NÃO CORRESPONDE UF"},
    {8, "008-VALOR JUROS AO DIA MAIOR QUE 5% DO VALOR DO TÍTULO"},
    {9, "009-USO EXCLUSIVO NÃO NUMÉRICO PARA COBRANCA EXPRESS"},
    {10, "010-IMPOSSIBILIDADE DE REGISTRO - CONTATE O SEU GERENTE"},
    {11, "011-NOSSO NÚMERO FORA DA FAIXA"},
    {12, "012-CEP DE CIDADE INEXISTENTE"},
    {13, "013 - CEP FORA DE FAIXA DA CIDADE"},
    {14, "014 - UF INVÁLIDO PARA CEP DA CIDADE"},
    {15, "015 - CEP ZERADO"},
    {16, "016 - CEP NÃO CONSTA NA TABELA SAFRA"},
    {17, "017 - CEP NÃO CONSTA TABELA PRAÇA CORRESPONDENTE"},
    {18, "018 - TIPO DE COBRANÇA INVÁLIDO"},
    {19, "019 - PROTESTO IMPRATICÁVEL"},
    {20, "020 - PRIMEIRA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {21, "021 - SEGUNDA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {22, "022 - DIAS DE PROTESTO INVÁLIDO"},
    {23, "023 - TERCEIRA INSTRUÇÃO DE COBRANÇA INVÁLIDA"},
    {24, "024 - DATA DE EMISSÃO INVÁLIDA"},
    {25, "025 - DATA DE VENCIMENTO INVÁLIDA"},
    {26, "026 - CÓDIGO DE OPERAÇÃO/OCORRÊNCIA INVÁLIDO"},
    {27, "027 - OPERAÇÃO INVÁLIDA PARA O CLIENTE"},
    {28, "028 - NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO"},
    {29, "029 - NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO"},
    {30, "030 - VALOR DO ABATIMENTO NÃO NUMÉRICO OU ZERADO"},
    {31, "031 - SEU NÚMERO EM BRANCO"},
    {32, "032 - CÓDIGO DA CARTEIRA INVÁLIDO"},
    {33, "033 - VALOR DO TÍTULO NÃO NUMÉRICO OU ZERADO"},
    {34, "034 - CÓDIGO DO TÍTULO INVÁLIDO"},
    {35, "035 - DATA DE MOVIMENTO INVÁLIDA"},
    {36, "036 - TÍTULO NÃO CADASTRADO"},
    {37, "037 - CÓDIGO DE COMPENSAÇÃO INVÁLIDO"},
    {38, "038 - CÓDIGO DO BANCO INVÁLIDO"},
    {39, "039 - AGÊNCIA COBRADORA INVÁLIDA"},
    {40, "040 - ESPÉCIE DO TÍTULO INVÁLIDA"},
    {41, "041 - ACEITE INVÁLIDO"},
    {42, "042 - VALOR DOS JUROS DE MORA INVÁLIDO"},
    {43, "043 - DATA DO DESCONTO INVÁLIDA"},
    {44, "044 - VALOR DO DESCONTO INVÁLIDO"},
    {45, "045 - VALOR DO IOF INVÁLIDO"},
    {46, "046 - TIPO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
    {47, "047 - NÚMERO DE INSCRIÇÃO DO SACADO INVÁLIDO"},
    {48, "048 - NOME DO SACADO EM BRANCO"},
    {49, "049 - ENDEREÇO DO SACADO EM BRANCO"},
    {50, "050 - BAIRRO DO SACADO EM BRANCO"},
    {51, "051 - CIDADE DO SACADO EM BRANCO"},
    {52, "052 - UF DO SACADO INVÁLIDA"},
    {53, "053 - NOME DO SACADOR/AVALISTA INVÁLIDO"},
    {54, "054 - TÍTULO JÁ CADASTRADO"},
    {55, "055 - TÍTULO JÁ BAIXADO"},
    {56, "056 - TÍTULO JÁ LIQUIDADO"},
    {57, "057 - TÍTULO EM CARTÓRIO"},
    {58, "058 - TÍTULO COM INSTRUÇÃO DE PROTESTO"},
    {59, "059 - TÍTULO SEM INSTRUÇÃO DE PROTESTO"},
    {60, "060 - ABATIMENTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
    {61, "061 - DESCONTO MAIOR OU IGUAL AO VALOR DO TÍTULO"},
    {62, "062 - NOVA DATA DE VENCIMENTO INVÁLIDA"},
    {63, "063 - VENCIMENTO ANTERIOR À EMISSÃO"},
    {64, "064 - PRAZO DE VENCIMENTO SUPERIOR AO PERMITIDO"},
    {65, "065 - VALOR DA MULTA INVÁLIDO"},
    {66, "066 - DATA DA MULTA INVÁLIDA"},
    {67, "067 - CÓDIGO DA MULTA INVÁLIDO"},
    {68, "068 - CEDENTE NÃO CADASTRADO"},
    {69, "069 - CEDENTE BLOQUEADO"},
    {70, "070 - CONTA CORRENTE DO CEDENTE ENCERRADA"},
    {71, "071 - CNPJ/CPF DO CEDENTE INVÁLIDO"},
    {72, "072 - NÚMERO DA REMESSA INVÁLIDO"},
    {73, "073 - REMESSA JÁ PROCESSADA"},
    {74, "074 - REGISTRO HEADER INVÁLIDO"},
    {75, "075 - REGISTRO TRAILER INVÁLIDO"},
    {76, "076 - QUANTIDADE DE TÍTULOS NÃO CONFERE"},
    {77, "077 - VALOR TOTAL DOS TÍTULOS NÃO CONFERE"},
    {78, "078 - SEQUENCIAL DO REGISTRO INVÁLIDO"},
    {79, "079 - ALTERAÇÃO DE DADOS NÃO PERMITIDA"},
    {80, "080 - INSTRUÇÃO NÃO PERMITIDA PARA O TÍTULO"},
    {81, "081 - PEDIDO DE SUSTAÇÃO FORA DO PRAZO"},
    {82, "082 - TÍTULO SEM PROTESTO A SUSTAR"},
    {83, "083 - ABATIMENTO NÃO CONCEDIDO"},
    {84, "084 - ABATIMENTO A CANCELAR INEXISTENTE"},
    {85, "085 - PRORROGAÇÃO DE VENCIMENTO NÃO PERMITIDA"},
    {86, "086 - ALTERAÇÃO DO VALOR DO TÍTULO NÃO PERMITIDA"},
    {87, "087 - TÍTULO DDA RECUSADO PELO SACADO"},
    {88, "088 - TÍTULO DDA NÃO PERMITE ALTERAÇÃO"},
    {89, "089 - SACADO ELETRÔNICO NÃO CADASTRADO"},
    {90, "090 - CEDENTE NÃO HABILITADO PARA DDA"},
    {91, "091 - DATA LIMITE DE PAGAMENTO INVÁLIDA"},
    {92, "092 - DATA DE DESCONTO POSTERIOR AO VENCIMENTO"},
    {93, "093 - DATA DE JUROS ANTERIOR AO VENCIMENTO"},
    {94, "094 - SEU NÚMERO DUPLICADO"},
    {95, "095 - NOSSO NÚMERO DUPLICADO"},
    {96, "096 - CÓDIGO DE INSTRUÇÃO INVÁLIDO"},
    {97, "097 - TIPO DE OCORRÊNCIA NÃO PERMITIDO PARA A CARTEIRA"},
    {98, "098 - REGISTRO EM DUPLICIDADE NO ARQUIVO"},
    {99, "099 - DADOS INCONSISTENTES - CONTATE O SEU GERENTE"},
    {100, "115 - TÍTULO RECUSADO PELA CIP"},
};

} // namespace

// Picks the remittance code from the type of the title's original occurrence, the instruction the
// caller asked for. A title with toRemessaProtestar, for instance, matches the row with 9, and one
// with toRemessaAlterarVencimento the row with 6.
QString TTucaBancoSafra::ocorrenciaRemessa(const TTucaTitulo &titulo)
{
    // What is sent for a type without a row is decided in LayoutRules::remittanceCode, not here. A
    // new instruction therefore needs a row in kInstrucoes and no change to this method.
    return LayoutRules::remittanceCode(kInstrucoes, titulo.OcorrenciaOriginal.Tipo);
}

// Answers in three steps: a null string for an occurrence other than a rejected entry, then the
// table's text, then a general text built from the number. Motive 11 gives the "011" text for a
// rejected entry and nothing for a payment, so a caller can take an empty answer as "no motive to
// show".
QString TTucaBancoSafra::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo)
{
    // Only rejected entries come with motives.
    if (tipo != toRetornoRegistroRecusado)
        return QString();
    // A plain search from the top that stops at the first match. Were a motive entered twice, the
    // later row would never be reached, so each code must stay unique.
    for (const Motive &m : kRejeicoes) {
        // The comparison uses the numeric code and not the digits at the start of the text. The
        // texts are decoded as UTF-8 because they hold accented letters, which means this source
        // must stay saved in that encoding.
        if (m.code == codMotivo)
            return QString::fromUtf8(m.text);
    }
    // An unknown motive still shows its number, so the user can look it up with the bank. It is
    // padded to three digits to look like the table's texts: 0 becomes "000 - Outros Motivos" and
    // 250 becomes "250 - Outros Motivos".
    return QString::number(codMotivo).rightJustified(3, '0') + QStringLiteral(" - Outros Motivos");
}

// The way out for the two code tables, which are otherwise visible only inside this source. The
// arrays have static storage, so they stay valid for the whole run, whoever holds on to the
// result.
Occurrences::BankCodes SafraCodes::tabelas()
{
    // Members of BankCodes not named here keep their defaults. The rejection motives are not
    // handed over: they are reached through CodMotivoRejeicaoToDescricao, which also needs the
    // occurrence type to decide whether a motive applies.
    return {.retornoComum = kOcorrencias, .instrucoes = kInstrucoes};
}
