// Santander's occurrence, instruction and motive codes, and the slots that answer from them.
#include "collection/banks/BancoSantander.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/OccurrenceTable.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;

// ---- remittance

// The instructions of a CNAB 400 remittance; any other occurrence registers the title ("01").
const Code kInstrucoes400[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaAlterarControleParticipante, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {18, toRemessaCancelarInstrucaoProtesto, nullptr},
    {98, toRemessaNaoProtestar, nullptr},
};

// The movements of a CNAB 240 remittance; any other occurrence registers the title ("01").
const Code kMovimentos240[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaAlterarControleParticipante, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaConcederDesconto, nullptr},
    {11, toRemessaCancelarDesconto, nullptr},
    {18, toRemessaCancelarInstrucaoProtesto, nullptr},
    {31, toRemessaAlterarOutrosDados, nullptr},
    {98, toRemessaNaoProtestar, nullptr},
};

// ---- return occurrences: the rows of one layout go before the rows both layouts share

const Code kSo240[] = {
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liq. Após Baixa/Liq.Tít. não Registrado"},
    {24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório/Manutenção em Carteira"},
    {25, toRetornoProtestado, "25-Protestado e Baixado"},
    // What a CNAB 240 return reader makes of code 25, described by the bank's text.
    {25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"},
    {51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido Pelo Sacado"},
    {52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido Pelo Sacado"},
    {53, toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado Pela CIP"},
};

// Rows that hold for a CNAB 400 return alone. Codes 17, 24, 25 and 26 are in kSo240 too with
// another meaning: 17 is a payment at the notary's office here and a payment after write-off
// there, so the two tables must not be searched together. The DDA answers also differ, 35 to 37
// here and 51 to 53 there. Two occurrences have a second code in kComum: the receipt of a protest
// instruction is 25 here and 19 there, and that of its suspension is 26 here and 20 there, so a
// search by occurrence depends on which table it meets first.
const Code kSo400[] = {
    {17, toRetornoLiquidadoEmCartorio, "17-Liquidado em Cartório"},
    {24, toRetornoCustasCartorio, "24-Custas de Cartório"},
    {25, toRetornoRecebimentoInstrucaoProtestar, "25-Protestar Título"},
    {26, toRetornoRecebimentoInstrucaoSustarProtesto, "26-Sustar Protesto"},
    {35, toRetornoTituloDDAReconhecidoPagador, "35-Título DDA Reconhecido Pelo Sacado"},
    {36, toRetornoTituloDDANaoReconhecidoPagador, "36-Título DDA Não Reconhecido Pelo Sacado"},
    {37, toRetornoTituloDDARecusadoCIP, "37-Título DDA Recusado Pela CIP"},
};

// No code here is repeated in kSo240 or kSo400, so a search by code finds the same row in whatever
// order the tables are joined. A row belongs here only while its meaning is the same in both
// layouts; once they differ, it has to leave this table and go into both of the others. The text
// starts with the code in two digits, written by hand, so a change of the number must be made in
// both places. A row here only describes a code: what a CNAB 240 line is read as comes from
// kRetorno240.
const Code kComum[] = {
    {1, toRetornoTituloNaoExiste, "01-Título Não Existe"},
    {2, toRetornoRegistroConfirmado, "02-Entrada Tít.Confirmada"},
    {3, toRetornoRegistroRecusado, "03-Entrada Tít.Rejeitada"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04-Transf. de Carteira/Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05-Transf. de Carteira/Baixa"},
    {6, toRetornoLiquidado, "06-Liquidação"},
    {7, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
    {8, toRetornoLiquidadoSaldoRestante, "08-Liquidação por Saldo"},
    {9, toRetornoBaixaAutomatica, "09-Baixa Automática"},
    {10, toRetornoBaixadoInstAgencia, "10-Tít.Baix.Conf.Instrução"},
    {11, toRetornoTituloEmSer, "11-Em Ser"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Prorrogação de Vencimento"},
    {15, toRetornoProtestado, "15-Confirmação de Protesto"},
    {16, toRetornoTituloJaBaixado, "16-Tít.Já Baixado/Liquidado"},
    {19, toRetornoRecebimentoInstrucaoProtestar, "19-Recebimento da Instrução Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20-Recebimento da Instrução Não Protestar"},
    {21, toRetornoEncaminhadoACartorio, "21-Tít. Enviado a Cartório"},
    {22, toRetornoRetiradoDeCartorio, "22-Tít. Retirado de Cartório"},
    {23, toRetornoEntradaEmCartorio, "23-Remessa a Cartório"},
    {27, toRetornoAlteracaoUsoCedente, "27-Confirmação alt.de outros dados"},
    {28, toRetornoDebitoTarifas, "28-Débito de tarifas e custas"},
    {29, toRetornoOcorrenciasDoSacado, "29-Ocorrência do sacado"},
    {30, toRetornoAlteracaoDadosRejeitados, "30-Alteração de dados rejeitada"},
    {32, toRetornoIOFInvalido, "32-Código IOF Inválido"},
    {38, toRetornoRecebimentoInstrucaoNaoProtestar, "38-Recebimento da Instrução Não Protestar"},
};

// The occurrences a CNAB 240 return line carries, and whether the line lists motives.
struct Retorno240
{
    // The value of columns 16 and 17 of a T segment, read as a number, so "06" in the line is
    // matched by 6 here.
    int code;
    // Becomes the title's OcorrenciaOriginal.Tipo. LerRetorno240 also passes it on with each
    // motive number, because a motive number has no meaning without its occurrence.
    TTucaTipoOcorrencia tipo;
    // True makes LerRetorno240 read five motives of two digits each, at columns 209, 211, 213, 215
    // and 217, skipping those that are zero. False makes it go on to the next line, and whatever
    // those columns hold is ignored.
    bool motivos;
};
// Each code has one row, so the order is free. The list is narrower than the descriptions: codes
// 1, 7, 8, 10, 15, 16, 21, 22 and 38 have a text in kComum but no row here, and a title that
// carries one of them is read as toRetornoOutrasOcorrencias without motives. A text alone is
// therefore not enough to have a code recognised. Code 25 has two rows in kSo240, and this table
// is what settles that it is read as toRetornoBaixaPorProtesto.
const Retorno240 kRetorno240[] = {
    {2, toRetornoRegistroConfirmado, false},
    {3, toRetornoRegistroRecusado, true},
    {4, toRetornoTransferenciaCarteiraEntrada, false},
    {5, toRetornoTransferenciaCarteiraBaixa, false},
    {6, toRetornoLiquidado, true},
    {9, toRetornoBaixaAutomatica, true},
    {11, toRetornoTituloEmSer, false},
    {12, toRetornoAbatimentoConcedido, false},
    {13, toRetornoAbatimentoCancelado, false},
    {14, toRetornoVencimentoAlterado, false},
    {17, toRetornoLiquidadoAposBaixaOuNaoRegistro, true},
    {19, toRetornoRecebimentoInstrucaoProtestar, false},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto, false},
    {23, toRetornoEntradaEmCartorio, false},
    {24, toRetornoRetiradoDeCartorio, false},
    {25, toRetornoBaixaPorProtesto, false},
    {26, toRetornoInstrucaoRejeitada, true},
    {27, toRetornoAlteracaoUsoCedente, false},
    {28, toRetornoDebitoTarifas, false},
    {29, toRetornoOcorrenciasDoSacado, false},
    {30, toRetornoAlteracaoDadosRejeitados, true},
    {32, toRetornoIOFInvalido, false},
    {51, toRetornoTituloDDAReconhecidoPagador, false},
    {52, toRetornoTituloDDANaoReconhecidoPagador, false},
    {53, toRetornoTituloDDARecusadoCIP, false},
};

// ---- CNAB 240 motives, by occurrence

const Motive kRejeicoes240Rows[] = {
    {1, "Codigo do banco invalido"},
    {2, "Codigo do registro detalhe invalido"},
    {3, "Codigo do segmento invalido"},
    {4, "Codigo do movimento nao permitido para carteira"},
    {5, "Codigo de movimento invalido"},
    {6, "Tipo/numero de inscricao do cedente invalidos"},
    {7, "Agencia/Conta/DV invalido"},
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
    {19, "Titulo a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {20, "Valor do titulo invalido"},
    {21, "Especie do titulo invalida"},
    {22, "Especie do titulo nao permitida para a carteira"},
    {23, "Aceite invalido"},
    {24, "Data da emissao invalida"},
    {25, "Data da emissao posterior a data de entrada"},
    {26, "Codigo de juros de mora invalido"},
    {27, "Valor/Taxa de juros de mora invalido"},
    {28, "Codigo do desconto invalido"},
    {29, "Valor do desconto maior ou igual ao valor do titulo"},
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
    {49, "CEP sem praca de cobranca (nao localizado)"},
    {50, "CEP referente a um banco correspondente"},
    {51, "CEP incompativel com a unidade da federacao"},
    {52, "Unidade da federacao invalida"},
    {53, "Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "Sacador/avalista nao informado"},
    {55, "Nosso numero no banco correspondente nao informado"},
    {56, "Codigo do banco correspondente nao informado"},
    {57, "Codigo da multa invalido"},
    {58, "Data da multa invalida"},
    {59, "Valor/Percentual da multa invalido"},
    {60, "Movimento para titulo nao cadastrado"},
    {61, "Alteracao da agencia cobradora/dv invalida"},
    {62, "Tipo de impressao invalido"},
    {63, "Entrada para titulo ja cadastrado"},
    {64, "Numero da linha invalido"},
    {65, "A espécie de título não permite a instrução"},
    {72, "Entrada de título Sem Registro"},
    {90, "Identificador/Quantidade de Parcelas de carnê invalido"},
    {92, "Data de Desconto Inválida"},
};

// How a title was paid, numbered from 1 again, so each number here also stands for a rejection in
// kRejeicoes240Rows: 3 is a payment at the bank itself here and an invalid segment code there.
// These texts begin with their number and the rejection texts do not, so a caller can't count on
// finding the number in a CNAB 240 description.
const Motive kLiquidacoes240[] = {
    {1, "01-Por saldo"},
    {2, "02-Por conta"},
    {3, "03-No próprio banco"},
    {4, "04-Compensação eletrônica"},
    {5, "05-Compensação convencional"},
    {6, "06-Arquivo magnético"},
    {7, "07-Após feriado local"},
    {8, "08-Em cartório"},
    {9, "09-Pagamento Parcial"},
};

// The occurrence picks the table before the motive number is looked up: motive 8 is "Nosso numero
// invalido" for toRetornoRegistroRecusado and "08-Em cartório" for toRetornoLiquidado. Two
// refusals share one table and five kinds of payment share the other. Of these seven occurrences,
// ocorrenciaRetorno240 yields just toRetornoRegistroRecusado and toRetornoLiquidado; the other
// rows answer a caller that brings such an occurrence itself.
const Occurrences::MotiveTable kMotivos240[] = {
    {toRetornoComandoRecusado, kRejeicoes240Rows},
    {toRetornoRegistroRecusado, kRejeicoes240Rows},
    {toRetornoLiquidado, kLiquidacoes240},
    {toRetornoLiquidadoEmCartorio, kLiquidacoes240},
    {toRetornoLiquidadoPorConta, kLiquidacoes240},
    {toRetornoLiquidadoSaldoRestante, kLiquidacoes240},
    {toRetornoLiquidadoSemRegistro, kLiquidacoes240},
};

// ---- CNAB 400 motives: the bank's error table, by code alone

const Motive kErros400[] = {
    {1, "001-NOSSO NUMERO NAO NUMERICO"},
    {2, "002-VALOR DO ABATIMENTO NAO NUMERICO"},
    {3, "003-DATA VENCIMENTO NAO NUMERICA"},
    {4, "004-CONTA COBRANCA NAO NUMERICA"},
    {5, "005-CODIGO DA CARTEIRA NAO NUMERICO"},
    {6, "006-CODIGO DA CARTEIRA INVALIDO"},
    {7, "007-ESPECIE DO DOCUMENTO INVALIDA"},
    {8, "008-UNIDADE DE VALOR NAO NUMERICA"},
    {9, "009-UNIDADE DE VALOR INVALIDA"},
    {10, "010-CODIGO PRIMEIRA INSTRUCAO NAO NUMERICA"},
    {11, "011-CODIGO SEGUNDA INSTRUCAO NAO NUMERICA"},
    {12, "012-VALOR DO TITULO EM OUTRA UNIDADE"},
    {13, "013-VALOR DO TITULO NAO NUMERICO"},
    {14, "014-VALOR DE MORA NAO NUMERICO"},
    {15, "015-DATA EMISSAO NAO NUMERICA"},
    {16, "016-DATA DE VENCIMENTO INVALIDA"},
    {17, "017-CODIGO DA AGENCIA COBRADORA NAO NUMERICA"},
    {18, "018-VALOR DO IOC NAO NUMERICO"},
    {19, "019-NUMERO DO CEP NAO NUMERICO"},
    {20, "020-TIPO INSCRICAO NAO NUMERICO"},
    {21, "021-NUMERO DO CGC OU CPF NAO NUMERICO"},
    {22, "022-CODIGO OCORRENCIA INVALIDO"},
    {24, "024-TOTAL PARCELA NAO NUMERICO"},
    {25, "025-VALOR DESCONTO NAO NUMERICO"},
    {26, "026-CODIGO BANCO COBRADOR INVALIDO"},
    {27, "027-NUMERO PARCELAS CARNE NAO NUMERICO"},
    {28, "028-NUMERO PARCELAS CARNE ZERADO"},
    {29, "029-VALOR DE MORA INVALIDO"},
    {30, "030-DT VENC MENOR DE 15 DIAS DA DT PROCES"},
    {39, "039-PERFIL NAO ACEITA TITULO EM BCO CORRESP"},
    {41, "041-AGENCIA COBRADORA NAO ENCONTRADA"},
    {42, "042-CONTA COBRANCA INVALIDA"},
    {43, "043-NAO BAIXAR, COMPL. INFORMADO INVALIDO"},
    {44, "044-NAO PROTESTAR, COMPL. INFORMADO INVALIDO"},
    {45, "045-QTD DE DIAS DE BAIXA NAO PREENCHIDO"},
    {46, "046-QTD DE DIAS PROTESTO NAO PREENCHIDO"},
    {47, "047-TOT PARC. INF. NAO BATE C/ QTD PARC GER"},
    {48, "048-CARNE COM PARCELAS COM ERRO"},
    {49, "049-SEU NUMERO NAO CONFERE COM O CARNE"},
    {51, "051-TITULO NAO ENCONTRADO"},
    {52, "052-OCOR. NAO ACATADA, TITULO LIQUIDADO"},
    {53, "053-OCOR. NAO ACATADA, TITULO BAIXADO"},
    {54, "054-TITULO COM ORDEM DE PROTESTO JA EMITIDA"},
    {55, "055-OCOR. NAO ACATADA, TITULO JA PROTESTADO"},
    {56, "056-OCOR. NAO ACATADA, TIT. NAO VENCIDO"},
    {57, "057-CEP DO SACADO INCORRETO"},
    {58, "058-CGC/CPF INCORRETO"},
    {59, "059-INSTRUCAO ACEITA SO P/ COBRANCA SIMPLES"},
    {60, "060-ESPECIE DOCUMENTO NAO PROTESTAVEL"},
    {61, "061-CEDENTE SEM CARTA DE PROTESTO"},
    {62, "062-SACADO NAO PROTESTAVEL"},
    {63, "063-CEP NAO ENCONTRADO NA TABELA DE PRACAS"},
    {64, "064-TIPO DE COBRANCA NAO PERMITE PROTESTO"},
    {65, "065-PEDIDO SUSTACAO JA SOLICITADO"},
    {66, "066-SUSTACAO PROTESTO FORA DE PRAZO"},
    {67, "067-CLIENTE NAO TRANSMITE REG. DE OCORRENCIA"},
    {68, "068-TIPO DE VENCIMENTO INVALIDO"},
    {69, "069-PRODUTO DIFERENTE DE COBRANCA SIMPLES"},
    {70, "070-DATA PRORROGACAO MENOR QUE DATA VENCTO"},
    {71, "071-DATA ANTECIPACAO MAIOR QUE DATA VENCTO"},
    {72, "072-DATA DOCUMENTO SUPERIOR A DATA INSTRUCAO"},
    {73, "073-ABATIMENTO MAIOR/IGUAL AO VALOR TITULO"},
    {74, "074-PRIM. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {75, "075-SEG. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {76, "076-TERC. DESCONTO MAIOR/IGUAL VALOR TITULO"},
    {77, "077-DESC. POR ANTEC. MAIOR/IGUAL VLR TITULO"},
    {78, "078-NAO EXISTE ABATIMENTO P/ CANCELAR"},
    {79, "079-NAO EXISTE PRIM. DESCONTO P/ CANCELAR"},
    {80, "080-NAO EXISTE SEG. DESCONTO P/ CANCELAR"},
    {81, "081-NAO EXISTE TERC. DESCONTO P/ CANCELAR"},
    {82, "082-NAO EXISTE DESC. POR ANTEC. P/ CANCELAR"},
    {84, "084-JA EXISTE SEGUNDO DESCONTO"},
    {85, "085-JA EXISTE TERCEIRO DESCONTO"},
    {86, "086-DATA SEGUNDO DESCONTO INVALIDA"},
    {87, "087-DATA TERCEIRO DESCONTO INVALIDA"},
    {89, "089-DATA MULTA MENOR/IGUAL QUE VENCIMENTO"},
    {90, "090-JA EXISTE DESCONTO POR DIA ANTECIPACAO"},
    {91, "091-JA EXISTE CONCESSAO DE DESCONTO"},
    {92, "092-NOSSO NUMERO JA CADASTRADO"},
    {93, "093-VALOR DO TITULO NAO INFORMADO"},
    {94, "094-VALOR TIT. EM OUTRA MOEDA NAO INFORMADO"},
    {95, "095-PERFIL NAO ACEITA VALOR TITULO ZERADO"},
    {96, "096-ESPECIE DOCTO NAO PERMITE PROTESTO"},
    {97, "097-ESPECIE DOCTO NAO PERMITE IOC ZERADO"},
    {98, "098-DATA EMISSAO INVALIDA"},
    {99, "099-REGISTRO DUPLICADO NO MOVIMENTO DIARIO"},
    {100, "100-DATA EMISSAO MAIOR QUE A DATA VENCIMENTO"},
    {101, "101-NOME DO SACADO NAO INFORMADO"},
    {102, "102-ENDERECO DO SACADO NAO INFORMADO"},
    {103, "103-MUNICIPIO DO SACADO NAO INFORMADO"},
    {104, "104-UNIDADE DA FEDERACAO NAO INFORMADA"},
    {105, "105-TIPO INSCRICAO NAO EXISTE"},
    {106, "106-CGC/CPF NAO INFORMADO"},
    {107, "107-UNIDADE DA FEDERACAO INCORRETA"},
    {108, "108-DIGITO CGC/CPF INCORRETO"},
    {109, "109-VALOR MORA TEM QUE SER ZERO (TIT = ZERO)"},
    {110, "110-DATA PRIMEIRO DESCONTO INVALIDA"},
    {111, "111-DATA DESCONTO NAO NUMERICA"},
    {112, "112-VALOR DESCONTO NAO INFORMADO"},
    {113, "113-VALOR DESCONTO INVALIDO"},
    {114, "114-VALOR ABATIMENTO NAO INFORMADO"},
    {115, "115-VALOR ABATIMENTO MAIOR VALOR TITULO"},
    {116, "116-DATA MULTA NAO NUMERICA"},
    {117, "117-VALOR DESCONTO MAIOR VALOR TITULO"},
    {118, "118-DATA MULTA NAO INFORMADA"},
    {119, "119-DATA MULTA MAIOR QUE DATA DE VENCIMENTO"},
    {120, "120-PERCENTUAL MULTA NAO NUMERICO"},
    {121, "121-PERCENTUAL MULTA NAO INFORMADO"},
    {122, "122-VALOR IOF MAIOR QUE VALOR TITULO"},
    {123, "123-CEP DO SACADO NAO NUMERICO"},
    {124, "124-CEP SACADO NAO ENCONTRADO"},
    {126, "126-CODIGO P. BAIXA / DEVOL. INVALIDO"},
    {127, "127-CODIGO P. BAIXA / DEVOL. NAO NUMERICA"},
    {128, "128-CODIGO PROTESTO INVALIDO"},
    {129, "129-ESPEC DE DOCUMENTO NAO NUMERICA"},
    {130, "130-FORMA DE CADASTRAMENTO NAO NUMERICA"},
    {131, "131-FORMA DE CADASTRAMENTO INVALIDA"},
    {132, "132-FORMA CADAST. 2 INVALIDA PARA CARTEIRA 3"},
    {133, "133-FORMA CADAST. 2 INVALIDA PARA CARTEIRA 4"},
    {134, "134-CODIGO DO MOV. REMESSA NAO NUMERICO"},
    {135, "135-CODIGO DO MOV. REMESSA INVALIDO"},
    {136, "136-CODIGO BCO NA COMPENSACAO NAO NUMERICO"},
    {138, "138-NUM. LOTE REMESSA(DETALHE) NAO NUMERICO"},
    {140, "140-COD. SEQUEC.DO REG. DETALHE INVALIDO"},
    {141, "141-NUM. SEQ. REG. DO LOTE NAO NUMERICO"},
    {142, "142-NUM.AG.CEDENTE/DIG.NAO NUMERICO"},
    {144, "144-TIPO DE DOCUMENTO NAO NUMERICO"},
    {145, "145-TIPO DE DOCUMENTO INVALIDO"},
    {146, "146-CODIGO P. PROTESTO NAO NUMERICO"},
    {147, "147-QTDE DE DIAS P. PROTESTO INVALIDO"},
    {148, "148-QTDE DE DIAS P. PROTESTO NAO NUMERICO"},
    {149, "149-CODIGO DE MORA INVALIDO"},
    {150, "150-CODIGO DE MORA NAO NUMERICO"},
    {151, "151-VL.MORA IGUAL A ZEROS P. COD.MORA 1"},
    {152, "152-VL. TAXA MORA IGUAL A ZEROS P.COD MORA 2"},
    {154, "154-VL. MORA NAO NUMERICO P. COD MORA 1"},
    {155, "155-VL. TAXA MORA NAO NUMERICO P.COD MORA 2"},
    {156, "156-VL. MORA DIFERENTE DE ZEROS P. COD MORA 3"},
    {157, "157-VL. TAXA MORA DIF. DE ZEROS P. COD MORA 3"},
    {158, "158-DATA DE MORA NAO NUMERICA"},
    {160, "160-DATA DE MORA INVALIDA"},
    {161, "161-CODIGO DESCONTO 1 NAO NUMERICO"},
    {162, "162-CODIGO DESCONTO 1 INVALIDO"},
    {163, "163-VL. DESCONTO 1 NAO NUMERICO"},
    {164, "164-VL. DESCONTO 1 IGUAL A ZEROS"},
    {165, "165-DATA DESCONTO 1 NAO NUMERICA"},
    {166, "166-DATA DESCONTO 1 INVALIDA"},
    {167, "167-CODIGO DESCONTO 2 INVALIDO"},
    {168, "168-VL. DESCONTO 2 NAO NUMERICO"},
    {169, "169-DATA DESCONTO 2 INVALIDA"},
    {170, "170-CODIGO DESCONTO 3 INVALIDO"},
    {199, "199-TIPO INSCRICAO SACADOR/AVALISTA INVALIDO"},
    {200, "200-INSCRICAO SACADOR/AVALISTA NAO NUMERICA"},
    {201, "201-DIGITO CGC/CPF SACADOR/AVALISTA INCORRETO"},
    {202, "202-NOME SACADOR/AVALISTA NAO INFORMADO"},
    {218, "218-DATA DA MULTA INVALIDA"},
    {219, "219-CODIGO DA MULTA INVALIDO"},
    {220, "220-VALOR DA MULTA NAO NUMERICO"},
    {221, "221-PERCENTUAL MULTA MAIOR QUE O PERMITIDO"},
    {222, "222-CODIGO PROTESTO INCOMPATIVEL C/ ESPECIE"},
    {223, "223-QTDE DE DIAS P. BAIXA INVALIDO"},
    {224, "224-QTDE DE DIAS P. BAIXA NAO NUMERICO"},
    {225, "225-TIPO DE IMPRESSAO INVALIDO"},
    {226, "226-IDENT. EMISSAO DO BOLETO INVALIDA"},
    {228, "228-IDENT. DISTRIBUICAO DO BOLETO INVALIDA"},
    {229, "229-CODIGO DA MOEDA INVALIDO"},
    {246, "246-VL. OUTRAS DEDUCOES NAO NUMERICO"},
    {247, "247-VL. OUTROS ACRESCIMOS NAO NUMERICO"},
    {248, "248-VL. OUTRAS DEDUCOES MAIOR VALOR TITULO"},
    {249, "249-DATA LIMITE PAGAMENTO INVALIDA"},
    {250, "250-DATA LIMITE PAGTO MENOR QUE VENCIMENTO"},
    {251, "251-VALOR MINIMO NAO NUMERICO"},
    {252, "252-VALOR MAXIMO NAO NUMERICO"},
    {253, "253-VALOR MINIMO MAIOR QUE VALOR MAXIMO"},
    {254, "254-PERCENTUAL MINIMO/MAXIMO INVALIDO"},
    {258, "258-VL.OUTROS INV.P.COD.MORA = 2"},
    {259, "259-VL.OUTROS INV.P.COD.MORA = 3"},
    {260, "260-VL.OUTROS INV.P.COD.MORA = 1"},
    {261, "261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"},
};

} // namespace

// Goes from occurrence to code, the opposite way to the reading of a return. An occurrence without
// a row is not refused but written as a registration, so a new instruction needs its row in
// kInstrucoes400 before a caller uses it; otherwise the bank is asked to register the title.
QString TTucaBancoSantander::codigoRemessa400(TTucaTipoOcorrencia tipo)
{
    // The rows of this table carry a null text, so only the code of the row found may be used. The
    // result is null when the occurrence is not listed.
    const Code *row = Occurrences::byTipo({kInstrucoes400}, tipo);
    // The table holds plain numbers and the file needs text, so a found code is formatted, while
    // the fallback is already written with its leading zero.
    return row ? Occurrences::codeText(row->code) : QStringLiteral("01");
}

// The result does more than fill a field: prepareTitle240 keeps it in Record::movimento, and
// registro() compares that with "01" to decide whether segments Q, R and S follow segment P.
// toRemessaBaixar gives "02" and the title goes out with segment P alone; an occurrence without a
// row gives "01" and takes all four segments.
QString TTucaBancoSantander::codigoMovimento240(TTucaTipoOcorrencia tipo)
{
    // This table has the nine rows of kInstrucoes400 and three more, 10, 11 and 31, so each layout
    // must search its own. toRemessaConcederDesconto is "10" here but falls back to "01" in
    // codigoRemessa400.
    const Code *row = Occurrences::byTipo({kMovimentos240}, tipo);
    // The leading zero matters, since registro() wants exactly two characters: a registration
    // written as "1" would lose its segments Q, R and S.
    return row ? Cnab::twoDigitText(row->code) : QStringLiteral("01");
}

// Answers two questions about the code of a T segment: which occurrence the title gets, and
// whether its motive columns are to be read. Code 6 gives toRetornoLiquidado and true; code 7,
// which has no row, gives toRetornoOutrasOcorrencias and false. comMotivos is written on both
// paths without a test, so it must point to a bool, and the caller may rely on it whatever the
// code was.
TTucaTipoOcorrencia TTucaBancoSantander::ocorrenciaRetorno240(int code, bool *comMotivos)
{
    // The first match ends the search, so a second row with the same code would have no effect.
    for (const Retorno240 &r : kRetorno240) {
        if (r.code == code) {
            *comMotivos = r.motivos;
            return r.tipo;
        }
    }
    *comMotivos = false;
    // An unlisted code does not stop the reading of the file. The title keeps its amounts and
    // dates under this general occurrence, and LerRetorno240 stores the two characters it read
    // next to it, so the bank's own code is not lost.
    return toRetornoOutrasOcorrencias;
}

// Describes one motive by the rules of the layout being read. In CNAB 240 the number is looked up
// under its occurrence; in CNAB 400 tipo plays no part and the number alone decides. Motive 8 of a
// refused registration is "Nosso numero invalido" in the first and "008-UNIDADE DE VALOR NAO
// NUMERICA" in the second. An unlisted number gets a general text rather than an error, so one new
// code of the bank does not keep the rest of a return from being read.
QString TTucaBancoSantander::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo,
                                                          int codMotivo)
{
    // The layout has to be settled first, because the two sets use the same numbers for different
    // motives. Both ways out of this block return, so a CNAB 240 motive can't fall through to the
    // CNAB 400 table below.
    if (reading240()) {
        // A null pointer means there is no text for this pair of occurrence and motive. The tables
        // hold plain character literals, and tableText makes the QString the caller receives.
        if (const char *text = Occurrences::findMotive(kMotivos240, tipo, codMotivo))
            return tableText(text);
        // Reached only when the search above found nothing, for instance with motive 66 of a
        // refused registration, as the rejection rows go from 65 to 72. The wording for such a
        // number is left to Occurrences.
        return Occurrences::motiveText(kMotivos240, tipo, codMotivo);
    }
    // The rows stand in order of code but with gaps, such as 23 and 31 to 38, so a code can't
    // serve as an index and the table is searched row by row.
    for (const Motive &m : kErros400) {
        if (m.code == codMotivo)
            return tableText(m.text);
    }
    // Padded to three digits like the codes that open the texts of kErros400: 23 gives "023 -
    // Outros Motivos". A longer number is not cut, so 1000 keeps its four digits.
    return QString::number(codMotivo).rightJustified(3, '0') + QStringLiteral(" - Outros Motivos");
}

// A view of the rows above, not a copy. The array has no name outside this source file, so this
// member is the way for other code to reach it, and a row changed there changes for those users
// too. The array lasts as long as the program, so the view stays valid.
const std::span<const Occurrences::Motive> SantanderCodes::kRejeicoes240(kRejeicoes240Rows);

// Hands out the tables that are looked up outside this class's own methods. The movements of a
// CNAB 240 remittance are not among them: kMovimentos240 is searched by codigoMovimento240 alone,
// and the instructions given here are those of CNAB 400. The arrays are static, so the value
// returned may be kept.
Occurrences::BankCodes SantanderCodes::tabelas()
{
    // The names must follow the order in which BankCodes declares its members, or this does not
    // compile. Swapping the first two tables would compile, yet it would turn code 17 of a CNAB
    // 400 return from a payment at the notary's office into a payment after write-off.
    return {.retorno400 = kSo400,
            .retorno240 = kSo240,
            .retornoComum = kComum,
            .instrucoes = kInstrucoes400};
}
