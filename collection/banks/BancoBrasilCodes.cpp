// Banco do Brasil's occurrence, instruction and motive codes, and the slots that answer from
// them. The tables are shared with Banco da Amazônia, which reads the same texts.
#include "collection/banks/BancoBrasil.h"

#include "collection/Boleto.h"

namespace {

using enum TTucaTipoOcorrencia;
using Occurrences::Code;
using Occurrences::Motive;
using Occurrences::MotiveTable;

// Each row pairs the bank's occurrence number with the component's type and the text shown for it.
// The number is written again inside the text, so changing one means changing both. CNAB 240 and
// CNAB 400 give the same number different meanings, hence a table for each: 15 is "Franco de
// Pagamento" here and a settlement at the notary's office in kOcorrencias400Rows, while 5 is a
// carteira transfer here and a settlement without registration there. Motives hang on the type,
// not on the number, so a row's type also decides which tables of kMotivos240 can explain it.
const Code kOcorrencias240Rows[] = {
    {2, toRetornoRegistroConfirmado, "02 – Entrada confirmada"},
    {3, toRetornoRegistroRecusado, "03 – Entrada Rejeitada"},
    {4, toRetornoTransferenciaCarteiraEntrada, "04 – Transferência de Carteira/Entrada"},
    {5, toRetornoTransferenciaCarteiraBaixa, "05 – Transferência de Carteira/Baixa"},
    {6, toRetornoLiquidado, "06 – Liquidação"},
    {9, toRetornoBaixaAutomatica, "09 – Baixa"},
    {11, toRetornoTituloEmSer, "11 – Títulos em Carteira (em ser)"},
    {12, toRetornoAbatimentoConcedido, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, toRetornoAbatimentoCancelado,
     "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, toRetornoVencimentoAlterado,
     "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, toRetornoBaixadoFrancoPagamento, "15 – Franco de Pagamento"},
    {17, toRetornoLiquidadoSemRegistro,
     "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, toRetornoRecebimentoInstrucaoProtestar,
     "19 – Confirmação Recebimento Instrução de Protesto"},
    {20, toRetornoRecebimentoInstrucaoSustarProtesto,
     "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, toRetornoEntradaEmCartorio, "23 – Remessa a Cartório"},
    {24, toRetornoRetiradoDeCartorio, "24 – Retirada de Cartório e Manutenção em Carteira"},
    {25, toRetornoBaixaPorProtesto, "25 – Protestado e Baixado"},
    {26, toRetornoInstrucaoRejeitada, "26 – Instrução Rejeitada"},
    {27, toRetornoAlteracaoUsoCedente, "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {28, toRetornoDebitoTarifas, "28 – Débito de Tarifas/Custas"},
    {29, toRetornoOcorrenciasDoSacado, "29 – Ocorrências do Sacado"},
    {30, toRetornoAlteracaoDadosRejeitados, "30 – Alteração de Dados Rejeitada"},
    {44, toRetornoChequeDevolvido, "44 – Título pago com cheque devolvido"},
    {50, toRetornoChequePendenteCompensacao,
     "50 – Título pago com cheque pendente de compensação"},
};

// readReturn400 tests these numbers directly, besides going through the types: it takes 5 to 8, 15
// and 46 as settlements and reads a motive for 2 to 10. A row added or renumbered there has to be
// checked against those tests. The numbers have gaps, so a row must be found by its code and not
// by its position: code 19 stands at index 14. Code 3 maps to toRetornoComandoRecusado, whereas
// the CNAB 240 table maps 3 to toRetornoRegistroRecusado; that difference in type is what leads to
// kRecusa400Rows in one layout and to kRecusa240Rows in the other.
const Code kOcorrencias400Rows[] = {
    {2, toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"},
    {3, toRetornoComandoRecusado, "03-Comando recusado"},
    {5, toRetornoLiquidadoSemRegistro, "05-Liquidado sem registro"},
    {6, toRetornoLiquidado, "06-Liquidação Normal"},
    {7, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"},
    {8, toRetornoLiquidadoSaldoRestante, "08-Liquidação por Saldo"},
    {9, toRetornoBaixaAutomatica, "09-Baixa de Título"},
    {10, toRetornoBaixaSolicitada, "10-Baixa Solicitada"},
    {11, toRetornoTituloEmSer, "11-Titulos em Ser"},
    {12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"},
    {13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"},
    {14, toRetornoVencimentoAlterado, "14-Alteração de Vencimento do Titulo"},
    {15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"},
    {16, toRetornoConfirmacaoAlteracaoJurosMora, "16-Confirmação de alteração de juros de mora"},
    {19, toRetornoRecebimentoInstrucaoProtestar,
     "19-Confirmação de recebimento de instruções para protesto"},
    {20, toRetornoDebitoEmConta, "20-Débito em Conta"},
    {21, toRetornoNomeSacadoAlterado, "21-Alteração do Nome do Sacado"},
    {22, toRetornoEnderecoSacadoAlterado, "22-Alteração do Endereço do Sacado"},
    {23, toRetornoEntradaEmCartorio, "23-Indicação de encaminhamento a cartório"},
    {24, toRetornoProtestoSustado, "24-Sustar Protesto"},
    {25, toRetornoJurosDispensados, "25-Dispensar Juros"},
    {28, toRetornoManutencaoTituloVencido, "28-Manutenção de titulo vencido"},
    {31, toRetornoDescontoConcedido, "31-Conceder desconto"},
    {32, toRetornoDescontoCancelado, "32-Não conceder desconto"},
    {33, toRetornoDescontoRetificado, "33-Retificar desconto"},
    {34, toRetornoAlterarDataDesconto, "34-Alterar data para desconto"},
    {35, toRetornoRecebimentoInstrucaoAlterarJuros, "35-Cobrar multa"},
    {36, toRetornoRecebimentoInstrucaoDispensarJuros, "36-Dispensar multa"},
    {37, toRetornoDispensarIndexador, "37-Dispensar indexador"},
    {38, toRetornoDispensarPrazoLimiteRecebimento, "38-Dispensar prazo limite para recebimento"},
    {39, toRetornoAlterarPrazoLimiteRecebimento, "39-Alterar prazo limite para recebimento"},
    {44, toRetornoChequeDevolvido, "44-Título pago com cheque devolvido"},
    {46, toRetornoChequePendenteCompensacao, "46-Título pago com cheque, aguardando compensação"},
    {72, toRetornoTipoCobrancaAlterado, "72-Alteração de tipo de cobrança"},
    {96, toRetornoDespesasProtesto, "96-Despesas de Protesto"},
    {97, toRetornoDespesasSustacaoProtesto, "97-Despesas de Sustação de Protesto"},
    {98, toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"},
};

// Code 10 cancels a protest instruction; read back it is the cancellation with write-off.
const Code kComandos400Rows[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaAlterarControleParticipante, nullptr},
    {8, toRemessaAlterarNumeroControle, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaCancelarInstrucaoProtestoBaixa, nullptr},
    {10, toRemessaCancelarInstrucaoProtesto, nullptr},
    {11, toRemessaDispensarJuros, nullptr},
    {12, toRemessaAlterarNomeEnderecoSacado, nullptr},
    {31, toRemessaOutrasOcorrencias, nullptr},
    {32, toRemessaCancelarDesconto, nullptr},
    {40, toRemessaAlterarModalidade, nullptr},
};

// The rows carry no text because they turn an instruction into the number written to a remittance.
// The numbers must not be mixed with those of kComandos400Rows: 7 grants a discount here but
// changes the participant's control there, and toRemessaDispensarJuros is 31 here and 11 there.
// Cancelling a discount is 8 here and 32 there. An instruction without a row, such as
// toRemessaAlterarModalidade, comes out of codigoRemessa as "01" when it is given this table.
const Code kMovimentos240Rows[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {5, toRemessaCancelarAbatimento, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {7, toRemessaConcederDesconto, nullptr},
    {8, toRemessaCancelarDesconto, nullptr},
    {9, toRemessaProtestar, nullptr},
    {10, toRemessaCancelarInstrucaoProtesto, nullptr},
    {12, toRemessaAlterarNomeEnderecoSacado, nullptr},
    {31, toRemessaDispensarJuros, nullptr},
};

// Explains toRetornoComandoRecusado, occurrence 3 of CNAB 400. readReturn400 takes the two
// characters of the motive field, motiveCode turns them into a number, and that number is the key
// here: "52" becomes 52 and gives "52-Abatimento igual ou maior que o valor do título". The key is
// the first member and not the prefix of the text, as row 67 shows. Codes run from 1 to 77 and
// from 80 to 84, then 99. There is no row for 0, the value motiveCode gives for a blank field, so
// a blank motive has no text of its own in this table.
const Motive kRecusa400Rows[] = {
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira/variação"},
    {6, "06-Espécie de valor invariável inválido"},
    {7, "07-Prefixo da agência usuária inválido"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo/só admissível na carteira"},
    {11, "11-Inexistência de margem para desconto"},
    {12, "12-O banco não tem agência na praça do sacado"},
    {13, "13-Razões cadastrais"},
    {14, "14-Sacado interligado com o sacador (só admissível em cobrança simples - carteira 11 "
         "e 17)"},
    {15, "15-Título sacado contra órgão do Poder Público (só admissível na carteira 11 e sem "
         "ordem de protesto)"},
    {16, "16-Título preenchido de forma irregular"},
    {17, "17-Título rasurado"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {19, "19-Código do cedente inválido"},
    {20, "20-Nome/endereço do cliente não informado (ECT)"},
    {21, "21-Carteira inválida"},
    {22, "22-Quantidade de valor variável inválida"},
    {23, "23-Faixa nosso número excedida"},
    {24, "24-Valor do abatimento inválido"},
    {25, "25-Novo número do título dado pelo cedente inválido (seu número)"},
    {26, "26-Valor do IOF de seguro inválido"},
    {27, "27-Nome do sacado/cedente inválido"},
    {28, "28-Data do novo vencimento inválida"},
    {29, "29-Endereço não informado"},
    {30, "30-Registro de título já liquidado (carteira 17 - tipo 4)"},
    {31, "31-Número do borderô inválido"},
    {32, "32-Nome da pessoa autorizada inválido"},
    {33, "33-Nosso número já existente"},
    {34, "34-Número da prestação do contrato inválido"},
    {35, "35-Percentual de desconto inválido"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior à data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {40, "40-Tipo de moeda inválido"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP/UF inválido/não compatíveis (ECT)"},
    {43, "43-Código de unidade variável incompatível com a data de emissão do título"},
    {44, "44-Dados para débito ao sacado inválidos"},
    {45, "45-Carteira/variação encerrada"},
    {46, "46-Convênio encerrado"},
    {47, "47-Título tem valor diverso do informado"},
    {48, "48-Motivo de baixa inválido para a carteira"},
    {49, "49-Abatimento a cancelar não consta do título"},
    {50, "50-Comando incompatível com a carteira"},
    {51, "51-Código do convenente inválido"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {53, "53-Título já se encontra na situação pretendida"},
    {54, "54-Título fora do prazo admitido para a conta 1"},
    {55, "55-Novo vencimento fora dos limites da carteira"},
    {56, "56-Título não pertence ao convenente"},
    {57, "57-Variação incompatível com a carteira"},
    {58, "58-Impossível a transferência para a carteira indicada"},
    {59, "59-Título vencido em transferência para a carteira 51"},
    {60, "60-Título com prazo superior a 179 dias em transferência para carteira 51"},
    {61, "61-Título já foi fichado para protesto"},
    {62, "62-Alteração da situação de débito inválida para o código de responsabilidade"},
    {63, "63-DV do nosso número inválido"},
    {64, "64-Título não passível de débito/baixa - situação anormal"},
    {65, "65-Título com ordem de não protestar - não pode ser encaminhado a cartório"},
    {66, "66-Número do documento do sacado (CNPJ/CPF) inválido"},
    // The bank's table gives this motive the text numbered 66.
    {67, "66-Título/carne rejeitado"},
    {68, "68-Código/data/percentual de multa inválido"},
    {69, "69-Valor/percentual de juros inválido"},
    {70, "70-Título já se encontra isento de juros"},
    {71, "71-Código de juros inválido"},
    {72, "72-Prefixo da agência cobradora inválido"},
    {73, "73–Número do controle do participante inválido"},
    {74, "74–Cliente não cadastrado no CIOPE (desconto/vendor)"},
    {75, "75–Quantidade de dias do prazo limite para recebimento de título vencido inválida"},
    {76, "76–Título excluído automaticamente por decurso de prazo CIOPE (desconto/vendor)"},
    {77, "77–Título vencido transferido para a conta 1 - carteira vinculada"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {83, "83-Carteira/variação não localizada no cedente"},
    {84, "84-Título não localizado na existência"},
    {99, "99-Outros motivos"},
};

// Says how a title was paid, and kMotivos400 gives it to five settlement types. The numbers
// overlap those of kRecusa400Rows, so a motive means nothing without its occurrence: 02 after
// occurrence 6 is "02-Liquidação parcial", while 02 after occurrence 3 is "02-Variação da carteira
// inválida". Rows 6 and 8 do not exist, and neither does 0. A change to a text here shows up in
// all five types at once.
const Motive kLiquidacao400Rows[] = {
    {1, "01-Liquidação normal"},
    {2, "02-Liquidação parcial"},
    {3, "03-Liquidação por saldo"},
    {4, "04-Liquidação com cheque a compensar"},
    {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {7, "07-Liquidação na apresentação"},
    {9, "09-Liquidação em cartório"},
};

// Zero is a real code in this table, unlike in the other two motive tables of CNAB 400. Because
// motiveCode reads blanks as 0, a blank field and a field with "00" have the same key and cannot
// be told apart afterwards. Code 52 also exists in kRecusa400Rows with an unrelated text, which is
// one more reason to keep the tables separate by occurrence type.
const Motive kTipoCobranca400Rows[] = {
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {52, "52-Reembolso de título vendor ou descontado"},
};

// Serves both settlements and write-offs: the first rows tell by which channel a title was paid,
// and rows 9 to 13 tell who ordered the write-off or which deadline ran out. For
// toRetornoBaixaAutomatica it is the second table of kMotivos240, after kBaixa240Rows. A write-off
// with motive 10 has no row in the first table and so gets "10-Comandada cliente arquivo" from
// this one, while motive 14 is answered by the first as "14-Protestado". For toRetornoLiquidado
// and toRetornoLiquidadoSemRegistro this is the only table.
const Motive kLiquidacaoBaixa240Rows[] = {
    {1, "01-Por saldo"},
    {2, "02-Parcial"},
    {3, "03-No proprio banco"},
    {4, "04-Compensacao eletronica"},
    {5, "05-Compensacao convencional"},
    {6, "06-Por meio eletronico"},
    {7, "07-Apos feriado local"},
    {8, "08-Em cartorio"},
    {9, "09-Comandada banco"},
    {10, "10-Comandada cliente arquivo"},
    {11, "11-Comandada cliente on-line"},
    {12, "12-Decurso prazo - cliente"},
    {13, "13-Decurso prazo - banco"},
    {30, "30-Liquidação no Guichê de Caixa em cheque"},
};

// Explains toRetornoDebitoTarifas, occurrence 28 of CNAB 240, by naming the fee or cost that was
// debited. The codes run from 1 to 20 without a gap, but they still start at 1, so the index of a
// row is one less than its code: code 8, "08-Custas de Protesto", stands at index 7. In the CNAB
// 400 table occurrence 28 is the upkeep of an overdue title, so these motives have no place in
// kMotivos400.
const Motive kTarifas240Rows[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"},
    {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};

// Explains toRetornoRegistroRecusado, the refused entry that CNAB 240 reports as occurrence 3. The
// numbering is unrelated to kRecusa400Rows even though both tables list reasons for refusal: an
// invalid nosso número is 8 here and 80 there, and an invalid carteira is 10 here and 21 there.
// Codes run from 1 to 67, followed by 88 and 99. The "XX" in row 19 is part of the text and is not
// a placeholder that this code fills in.
const Motive kRecusa240Rows[] = {
    {1, "01-Codigo do banco invalido"},
    {2, "02-Codigo do registro detalhe invalido"},
    {3, "03-Codigo do segmento invalido"},
    {4, "04-Codigo de movimento nao permitido para carteira"},
    {5, "05-Codigo de movimento invalido"},
    {6, "06-Tipo/numero de inscricao do cedente invalidos"},
    {7, "07-Agencia/conta/DV invalido"},
    {8, "08-Nosso numero invalido"},
    {9, "09-Nosso numero duplicado"},
    {10, "10-Carteira invalida"},
    {11, "11-Forma de cadastramento do titulo invalido"},
    {12, "12-Tipo de documento invalido"},
    {13, "13-Identificacao da emissao do bloqueto invalida"},
    {14, "14-Identificacao da distribuicao do bloqueto invalida"},
    {15, "15-Caracteristicas da cobranca incompativeis"},
    {16, "16-Data de vencimento invalida"},
    {17, "17-Data de vencimento anterior a data de emissao"},
    {18, "18-Vencimento fora do prazo de operacao"},
    {19, "19-Titulo a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {20, "20-Valor do titulo invalido"},
    {21, "21-Especie do titulo invalida"},
    {22, "22-Especie nao permitida para a carteira"},
    {23, "23-Aceite invalido"},
    {24, "24-Data da emissao invalida"},
    {25, "25-Data da emissao posterior a data"},
    {26, "26-Codigo de juros de mora invalido"},
    {27, "27-Valor/taxa de juros de mora invalido"},
    {28, "28-Codigo do desconto invalido"},
    {29, "29-Valor do desconto maior ou igual ao valor do titulo"},
    {30, "30-Desconto a conceder nao confere"},
    {31, "31-Concessao de desconto - ja existe desconto anterior"},
    {32, "32-Valor do IOF invalido"},
    {33, "33-Valor do abatimento invalido"},
    {34, "34-Valor do abatimento maior ou igual ao valor do titulo"},
    {35, "35-Abatimento a conceder nao confere"},
    {36, "36-Concessao de abatimento - ja existe abatimento anterior"},
    {37, "37-Codigo para protesto invalido"},
    {38, "38-Prazo para protesto invalido"},
    {39, "39-Pedido de protesto nao permitido para o titulo"},
    {40, "40-Titulo com ordem de protesto emitida"},
    {41, "41-Pedido de cancelamento/sustacao para titulos sem instrucao de protesto"},
    {42, "42-Codigo para baixa/devolucao invalido"},
    {43, "43-Prazo para baixa/devolucao invalido"},
    {44, "44-Codigo da moeda invalido"},
    {45, "45-Nome do sacado nao informado"},
    {46, "46-Tipo/numero de inscricao do sacado invalidos"},
    {47, "47-Endereco do sacado nao informado"},
    {48, "48-CEP invalido"},
    {49, "49-CEP sem praca de cobranca (nao localizado)"},
    {50, "50-CEP referente a um banco correspondente"},
    {51, "51-CEP incompativel com a unidade da federacao"},
    {52, "52-Unidade da federacao invalida"},
    {53, "53-Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "54-Sacador/avalista nao informado"},
    {55, "55-Nosso numero no banco correspondente nao informado"},
    {56, "56-Codigo do banco correspondente nao informado"},
    {57, "57-Codigo da multa invalido"},
    {58, "58-Data da multa invalida"},
    {59, "59-Valor/percentual da multa invalido"},
    {60, "60-Movimento para titulo nao cadastrado"},
    {61, "61-Alteracao da agencia cobradora/DV invalida"},
    {62, "62-Tipo de impressao invalido"},
    {63, "63-Entrada para titulo ja cadastrado"},
    {64, "64-Numero da linha invalido"},
    {65, "65-Codigo do banco para debito invalido"},
    {66, "66-Agencia/conta/DV para debito invalido"},
    {67, "67-Dados para debito incompativel com a identificacao da emissao do bloqueto"},
    {88, "88-Arquivo em duplicidade"},
    {99, "99-Contrato inexistente"},
};

// Reasons for a write-off, used for toRetornoBaixaAutomatica, toRetornoBaixaSolicitada and
// toRetornoDebitoEmConta. It shares no code with kLiquidacaoBaixa240Rows, so for an automatic
// write-off the two tables complement each other. A code added to both would be answered from
// here, since this table comes first in kMotivos240. Rows 46 and 47 differ only in their number,
// so the description alone does not tell which one the bank sent. Row 0 means that the client
// asked for the write-off.
const Motive kBaixa240Rows[] = {
    {0, "00-Solicitada pelo cliente"},
    {14, "14-Protestado"},
    {15, "15-Título Excluído"},
    {18, "18-Por alteração de carteira"},
    {19, "19-Débito automático"},
    {31, "31-Liquidado anteriormente"},
    {32, "32-Habilitado em processo"},
    {33, "33-Incobrável por nosso intermédio"},
    {34, "34-Transferido para créditos em liquidação"},
    {46, "46-Por alteração da variação"},
    {47, "47-Por alteração da variação"},
    {51, "51-Acerto"},
    {90, "90-Baixa automática"},
};

// Tells how a confirmed entry reached the bank, for toRetornoRegistroConfirmado only. Code 18 has
// the same text in kBaixa240Rows, since a change of carteira can stand behind both an entry and a
// write-off. A change of variação, however, is 17 here and 46 or 47 there, so the two tables
// cannot be merged.
const Motive kEntrada240Rows[] = {
    {0, "00-Por meio magnético"},
    {11, "11-Por via convencional"},
    {16, "16-Por alteração do código do cedente"},
    {17, "17-Por alteração da variação"},
    {18, "18-Por alteração de carteira"},
};

} // namespace

namespace BancoBrasilCodes {

// The header declares these spans extern, and that declaration has to be visible here: a const
// object at namespace scope is otherwise local to its own source file, and other files naming it
// would not link. A span only points at its array and takes the length from the array's type, so a
// new row needs no count updated. The arrays have static storage, so a copied span stays valid for
// the whole run.
const std::span<const Code> kOcorrencias240(kOcorrencias240Rows);
const std::span<const Code> kOcorrencias400(kOcorrencias400Rows);
const std::span<const Code> kComandos400(kComandos400Rows);
// Not part of what tabelas() returns, whose instruction table is the CNAB 400 one. Code that needs
// the CNAB 240 movement numbers has to name this span itself.
const std::span<const Code> kMovimentos240(kMovimentos240Rows);
const std::span<const Motive> kRecusa400(kRecusa400Rows);
const std::span<const Motive> kLiquidacao400(kLiquidacao400Rows);
const std::span<const Motive> kTipoCobranca400(kTipoCobranca400Rows);
const std::span<const Motive> kLiquidacaoBaixa240(kLiquidacaoBaixa240Rows);
const std::span<const Motive> kTarifas240(kTarifas240Rows);
const std::span<const Motive> kRecusa240(kRecusa240Rows);
const std::span<const Motive> kBaixa240(kBaixa240Rows);
const std::span<const Motive> kEntrada240(kEntrada240Rows);

} // namespace BancoBrasilCodes

namespace {

// Chooses the motive table by occurrence type, so the motive number is looked up only among the
// texts that fit the occurrence. The five settlement types point at one shared array instead of
// copies. For example, occurrence 7 becomes toRetornoLiquidadoPorConta through
// kOcorrencias400Rows, and its motive 03 then reads "03-Liquidação por saldo" from
// kLiquidacao400Rows. A type without a row here has no motive table in this layout.
const MotiveTable kMotivos400[] = {
    {toRetornoComandoRecusado, kRecusa400Rows},
    {toRetornoLiquidado, kLiquidacao400Rows},
    {toRetornoLiquidadoEmCartorio, kLiquidacao400Rows},
    {toRetornoLiquidadoPorConta, kLiquidacao400Rows},
    {toRetornoLiquidadoSaldoRestante, kLiquidacao400Rows},
    {toRetornoLiquidadoSemRegistro, kLiquidacao400Rows},
    {toRetornoTipoCobrancaAlterado, kTipoCobranca400Rows},
    {toRetornoTituloPagoEmCheque, kTipoCobranca400Rows},
};

// The write-off and entry motives come first: where they give a text for a motive, it is the
// one read.
const MotiveTable kMotivos240[] = {
    {toRetornoBaixaAutomatica, kBaixa240Rows},
    {toRetornoBaixaSolicitada, kBaixa240Rows},
    {toRetornoDebitoEmConta, kBaixa240Rows},
    {toRetornoRegistroConfirmado, kEntrada240Rows},
    {toRetornoBaixaAutomatica, kLiquidacaoBaixa240Rows},
    {toRetornoLiquidado, kLiquidacaoBaixa240Rows},
    {toRetornoLiquidadoSemRegistro, kLiquidacaoBaixa240Rows},
    {toRetornoDebitoTarifas, kTarifas240Rows},
    {toRetornoRegistroRecusado, kRecusa240Rows},
};

} // namespace

// Hands over the whole set of tables in one value: occurrence numbers of both layouts, instruction
// numbers, and the motives of both layouts. Each layout's occurrence table has to travel with its
// own motive list, because the types that one produces are the keys of the other. Pairing
// retorno240 with motivos400 would, for instance, leave toRetornoRegistroRecusado without any
// motive table.
Occurrences::BankCodes BancoBrasilTabelas::tabelas()
{
    // Designated initialisers must follow the order in which BankCodes declares its members, so a
    // reordering there has to be repeated here.
    return {.retorno400 = BancoBrasilCodes::kOcorrencias400,
            .retorno240 = BancoBrasilCodes::kOcorrencias240,
            .instrucoes = BancoBrasilCodes::kComandos400,
            .motivos400 = kMotivos400,
            .motivos240 = kMotivos240};
}
