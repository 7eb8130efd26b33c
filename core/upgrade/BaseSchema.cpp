/*
 * Turns a compact text declaration of each table into the Firebird SQL that builds a new
 * installation's database, and runs it. Each entry of kTables holds a table name, a
 * semicolon-separated column list and a rule for where its key numbers come from. statementsFor
 * parses one entry and writes its CREATE statements, asking sqlType for the column types and
 * keyTriggerName for the trigger name. statements joins them in list order and appends kExtra,
 * whose rows and constraint need the tables to exist already. create executes the result one
 * statement at a time and hands back the failures.
 */
#include "core/upgrade/BaseSchema.h"

#include "platform/data/Field.h"
#include "platform/data/FirebirdConnect.h"
#include "platform/data/SqlConnection.h"

namespace {

// Columns the schema upgrade adds are not declared here, nor the tables it creates; a column
// that the upgrade widens is declared with the width the datasets read.
// clang-format off
const std::vector<BaseTable> kTables = {
    // Access, audit, the company and its settings.
    {"PERFIL",
     "PKIDPERFIL integer key; NOME string(25); DESCRICAO string(80); DT_ALT date"},
    {"PERFIL_PERMISSAO",
     "PKIDPERFIL integer key; NOME string(50) key; CAPTION string(80); PERMISSAO char(1);"
     "CATEGORIA string(50); CONSULTAR char(1); INSERIR char(1); ALTERAR char(1);"
     "EXCLUIR char(1); IMPRIMIR char(1); DT_ALT date",
     KeySource::Caller},
    {"USUARIO",
     "PKIDUSUARIO integer key; ID_EMPRESA integer req; NOME string(50); LOGIN string(12) req;"
     "SENHA string(45) req; ATIVO char(1); FKIDPERFIL smallint; ADMINISTRADOR char(1);"
     "IND_AUTORIZACAO char(1); DT_ALT date req"},
    // One row per user and screen.
    {"ACESSOS",
     "USUARIOID integer key; INCLUIR char(1); EXCLUIR char(1); ALTERAR char(1);"
     "CONSULTAR char(1); IMPRIMIR char(1); FORMULARIO string(75) key",
     KeySource::Caller},
    // The upgrade re-declares this key with the company in it.
    {"LOG",
     "ID integer key; ID_EMPRESA integer req; ID_USUARIO integer req; ACAO string(1) req;"
     "TABELA string(30); DATAHORA timestamp req; CAMPOS memo; IP string(15);"
     "SERIEHD string(30)",
     KeySource::Generator, "PKLOG"},
    {"EMPRESA",
     "ID integer key; NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req;"
     "ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30);"
     "ID_MUNICIPIO integer req; CEP string(10); UF char(2); FONE1 string(18); FONE2 string(18);"
     "FAX1 string(18); FAX2 string(18); CELULAR1 string(18); CELULAR2 string(18);"
     "EMAIL1 string(100); EMAIL2 string(100); CNPJ string(18); CONTATO1 string(34);"
     "CONTATO2 string(34); CONTATO3 string(34); DTCADASTRO date; DATA_ALT timestamp;"
     "INSCRICAO_ESTADUAL string(30); INSCRICAO_ESTADUAL_ST string(30);"
     "INSCRICAO_MUNICIPAL string(30); INSCRICAO_JUNTA_COMERCIAL string(30);"
     "DATA_INSC_JUNTA_COMERCIAL date; TIPO char(1); DATA_INICIO_ATIVIDADES date;"
     "SUFRAMA string(9); CRT char(1); TIPO_REGIME char(1); ALIQUOTA_PIS decimal(15,6);"
     "ALIQUOTA_COFINS decimal(15,6); CODIGO_IBGE_CIDADE integer; CODIGO_IBGE_UF integer;"
     "COD_TERCEIROS decimal(15,6); COD_GPS integer; ALIQUOTA_SAT decimal(15,6); LOGO blob;"
     "LOGO_SIZE decimal(15,2)"},
    {"CONFIGURACOES_GERAIS",
     "ID integer key; DATA_ALT timestamp; SALVAR_LOG char(1); PRODUTO_ALT_PVENDA char(1);"
     "PRODUTO_ALT_PCUSTO char(1); PRODUTO_ALT_PCOMPRA char(1); PRODUTO_ALT_COMISSAO char(1);"
     "PRODUTO_EXCLUIR_SENHA char(1); CLIENTE_CPFCNPJ char(1); CLIENTE_EXCLUIR_SENHA char(1);"
     "CLIENTE_MUNICIPIO_PADRAO char(1); CLIENTE_ID_MUNICIPIO_PADRAO integer;"
     "FORNECEDOR_CPFCNPJ char(1); FORNECEDOR_EXCLUIR_SENHA char(1); PAROCO_CPFCNPJ char(1);"
     "PAROCO_EXCLUIR_SENHA char(1); CATEQUISTA_CPFCNPJ char(1);"
     "CATEQUISTA_EXCLUIR_SENHA char(1); VENDEDOR_CPFCNPJ char(1);"
     "VENDEDOR_EXCLUIR_SENHA char(1); CUPOM_EXCLUIR_SENHA char(1);"
     "NOTAFISCAL_EXCLUIR_SENHA char(1); TRANSPORTADORA_EXCLUIR_SENHA char(1);"
     "FORMAPAGTO_EXCLUIR_SENHA char(1); TIPOPAGAMENTO_EXCLUIR_SENHA char(1);"
     "TIPODOCUMENTO_EXCLUIR_SENHA char(1); PAROQUIA_EXCLUIR_SENHA char(1);"
     "SENHA_MASTER string(40); PAROQUIA_CPFCNPJ string(40); TSTLOG date; TST char(1);"
     "ABRE_TELA_SEPARADA char(1); PRODUTO_MARGEM_PARA_VENDA decimal(15,2);"
     "CONTA_RECEBER_ID_PLANO_CONTA integer; CHEQUE_DEV_PG_ID_PLANO_CONTA integer;"
     "CONTA_PAGAR_ID_PLANO_CONTA integer; VENDA_A_VISTA_ID_PLANO_CONTA integer;"
     "VENDA_A_PRAZO_ID_PLANO_CONTA integer; ORDEMSERVICO_ID_PLANO_CONTA integer;"
     "OS_ID_PLANO_CONTA_A_PRAZO integer; VENDER_COM_ESTOQUE_ZERO char(1);"
     "CONTA_RECEBER_JUROS float; CONTA_RECEBER_MULTA float; CONTA_RECEBER_DESCONTO float;"
     "CONTA_RECEBER_DIA_CARRENCIA integer; ALIQICMSNFE float; CFOPDEVOLUCAO string(7);"
     "IND_AUTORIZACAO char(1); ID_EMPRESA integer req; CONTA_RECEBER_VER_RAZAO char(1);"
     "CONTA_PAGAR_VER_RAZAO char(1)"},
    // People.
    // Customers and sellers are copied into every company under the same key, so the company is
    // part of their key, as it is for the payment forms and for the rows with key 0 that each
    // company gets (cash book, cash movement, bank account, cheque book, cheques).
    {"CLIENTE",
     "ID integer key; ID_CLIENTETIPO integer req; NOME string(50); ENDERECO string(50);"
     "ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30);"
     "ID_MUNICIPIO integer req; CEP string(10); UF char(2); FONE1 string(18); FONE2 string(18);"
     "LOCALNASCIMENTO string(30); CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100);"
     "EMAIL2 string(100); RG string(13); CPF string(14); CNPJ string(18); DTNASCIMENTO date;"
     "SEXO string(10); ESTCIVIL string(15); DTCADASTRO date; CONJUGE string(50);"
     "DTNASCCONJUGE date; DTCASAMENTO date; PAIDIZ string(50); MAEDIZ string(50); OBS memo;"
     "ATIVO char(1); DATA_ALT timestamp; ULTIMOPAGTO date; ULTIMOVALORPAGO decimal(15,2);"
     "ULTIMOMESPAGTO string(20); ID_VENDEDOR smallint req; RAZAO string(50); PF_PJ char(1) req;"
     "ID_EMPRESA integer key; IE string(14); CPF_CONJUGE string(14);"
     "RENDA_FATURAMENTO decimal(15,2); LIMITE_CREDITO decimal(15,2); PROFISSAO string(50);"
     "ENDERECO_COBR string(50); ENDERECONUM_COBR string(10); COMPLEMENTO_COBR string(30);"
     "BAIRRO_COBR string(30); ID_MUNICIPIO_COBR integer req; CEP_COBR string(10);"
     "UF_COBR char(2); ENDERECO_COMERC string(50); ENDERECONUM_COMERC string(10);"
     "COMPLEMENTO_COMERC string(30); BAIRRO_COMERC string(30); ID_MUNICIPIO_COMERC integer req;"
     "CEP_COMERC string(10); UF_COMERC char(2); NACIONALIDADE string(25);"
     "PROFISSAO_CONJUGE string(50); RG_CONJUGE string(13); EXPEDICAO_RG_CONJUGE string(10);"
     "NACIONALIDADE_CONJUGE string(25); DESCRICAO_LOCAL_COBR string(50);"
     "DESCRICAO_LOCAL_COMERC string(50); EXPEDICAO_RG string(10); ID_GRAU_ESCOLAR integer req;"
     "ID_FORMACAO integer req; ID_OCUPACAO integer req; NAO_ENVIA_EMAIL char(1);"
     "NAO_ENVIA_SMS char(1)"},
    {"CLIENTETIPO",
     "ID integer key; DESCRICAO string(30)"},
    // The upgrade adds the company column and the primary key.
    {"CLIENTEFILHOS",
     "ID integer req; ID_CLIENTE integer req; NOME string(50) req; DTNASCFILHOS date req;"
     "LOCALNASCFILHOS string(30); DATA_ALT timestamp; SEXO string(10)"},
    // QTDEHAVER and QTDEUSADO are older columns that the upgrade drops.
    {"CLIENTE_TROCA_HAVER",
     "ID_CLIENTE integer key; ID_EMPRESA integer key; VALOR_HAVER single;"
     "VALOR_HAVER_USADO single; QTDEHAVER single; QTDEUSADO single",
     KeySource::Caller},
    {"FORNECEDOR",
     "ID integer key; ID_FORNECEDORTIPO integer req; NOMEFANTASIA string(50);"
     "RAZAOSOCIAL string(80); ENDERECO string(50); ENDERECONUM string(10);"
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer; FONE1 string(18);"
     "FONE2 string(18); FAX1 string(18); FAX2 string(18); CEP string(10); UF char(2);"
     "CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100); EMAIL2 string(100);"
     "CPF string(14); CNPJ string(18); CONTATO1 string(34); CONTATO2 string(34);"
     "CONTATO3 string(34); INSMUNICIPAL string(20); DTCADASTRO date; OPTSIMPLE char(1);"
     "OBS1 memo; DATA_ALT timestamp; INSESTADUAL string(20); PF_PJ char(1) req;"
     "ID_RAMO_ATIVIDADE integer req; ID_RAMO_ATUACAO integer req; NAO_ENVIA_EMAIL char(1);"
     "NAO_ENVIA_SMS char(1)"},
    {"FORNECEDORTIPO",
     "ID integer key; DESCRICAO string(30)"},
    {"VENDEDOR",
     "ID smallint key; NOME string(50) req; ENDERECO string(50); ENDERECONUM string(10);"
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer; CEP string(10);"
     "UF char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18); FAX2 string(18);"
     "CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100); EMAIL2 string(100);"
     "CPF string(14); RG string(14); DTNASCIMENTO date; COMISSAO decimal(15,2); ATIVO char(1);"
     "DATA_ALT date; ID_EMPRESA integer key; DTCADASTRO date"},
    {"VENDEDOR_REGIAO",
     "ID integer req; ID_EMPRESA integer req; ID_VENDEDOR integer req;"
     "DESCRICAO string(50) req; DATA_ALT timestamp"},
    {"VENDEDOR_REGIAO_MUNICIPIO",
     "ID_REGIAO integer req; ID_EMPRESA integer req; ID_VENDEDOR integer req;"
     "ID_MUNICIPIO integer req; DATA_ALT timestamp",
     KeySource::Caller},
    {"TRANSPORTADORA",
     "ID integer key; NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req;"
     "ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30);"
     "ID_MUNICIPIO integer req; CEP string(10); UF char(2); FONE1 string(18); FONE2 string(18);"
     "FAX1 string(18); FAX2 string(18); CELULAR1 string(18); CELULAR2 string(18);"
     "EMAIL1 string(100); EMAIL2 string(100); CPF string(14); CNPJ string(18);"
     "CONTATO1 string(34); CONTATO2 string(34); CONTATO3 string(34); INSMUNICIPAL string(20);"
     "DTCADASTRO date; OBS1 memo; DATA_ALT timestamp; INSESTADUAL string(20)"},
    // Places, tax and payment tables.
    {"MUNICIPIO",
     "ID integer key; CD_FEDERAL integer; CD_ESTADUAL integer; CD_PREVIDENCIA integer;"
     "CD_ZONAFRANCA integer; NOME string(40); UF char(2); NOMEACENTUADO string(40)"},
    {"PAIS",
     "ID integer key; CODIGO integer req; NOME_EN string(100); NOME_PTBR string(100);"
     "SIGLA2 char(2); SIGLA3 char(3)"},
    {"ICMS",
     "ID integer key; PORCICMS decimal(15,2)"},
    {"CFOP",
     "ID string(7) key; DESCRICAO string(220) req; TIPO char(1); DESCRICAOLONGA string(70)",
     KeySource::Caller},
    // The abbreviation also comes with the upgrade; it is declared here, with the upgrade's width,
    // because the units dataset reads it from any database the program opens.
    {"UNIDADEMEDIDA",
     "ID integer key; DESCRICAO string(20); UN_MED_ABREVIATURA string(6)"},
    {"ECF",
     "ID smallint key; MARCA string(30); MODELO string(30); SERIE string(25);"
     "VERSAOFIRMWARE string(15); VERSAODLL string(15); DATA_ALT date; ATIVO char(1)"},
    {"FORMAPAGAMENTO",
     "ID integer key; ID_EMPRESA integer key; DESCRICAO string(30); TIPONOTA char(1);"
     "QTDPARCELAS integer; ACRESCIMO decimal(15,2); DESCONTO decimal(15,2);"
     "FORMACALCULO string(200); DATA_ALT timestamp req; GERACREDIARIO char(1);"
     "COMISSAO decimal(15,2)"},
    {"TIPOPAGAMENTO",
     "ID integer key; DESCRICAO string(30) req; VINCULADO char(1); GERAR_A_RECEBER char(1);"
     "COMISSAO decimal(15,2); CHAMA_CAD_CHEQUE_EXTERNO char(1); SOMAR_CAIXA char(1)"},
    {"TIPODOCUMENTO",
     "ID integer key; DESCRICAO string(30) req"},
    // The upgrade adds the company column and the primary key.
    {"SEQUENCIAL_NFE",
     "ID integer req; NUM_NOTA string(9); SERIE string(3)"},
    // Products, stock and purchasing.
    // The upgrade declares the product's primary key and its key trigger. FOTO is read by the
    // product queries though the registry's own field list leaves it out.
    {"PRODUTO",
     "ID integer req; ID_PRODUTOSETOR integer; ID_ICMS integer; CODBAR string(20) req;"
     "CLAFISC string(12); COFINS decimal(15,2); COMISSAO decimal(15,2); CST char(4);"
     "DESCRICAOECF string(30); REFFABRICANTE string(50); CONSIGNADO char(1);"
     "VALIDADE string(10); PATHFOTO string(100); DTCADASTRO date; DATA_ALT timestamp;"
     "ID_UNIDADEMEDIDA smallint; ID_PRODUTOSUBSETOR integer req; PRCOMPRA decimal(15,2);"
     "PRCUSTO decimal(15,2); PRVENDA decimal(15,2); TAXA_PIS decimal(15,2);"
     "TAXA_COFINS decimal(15,2); TAXA_IPI decimal(15,2); TAXA_ISSQN decimal(15,2);"
     "TAXA_ICMS_ST decimal(15,2); ID_NCM_SH integer req; NCM_SH char(8);"
     "ID_PRODUTO_MARCA integer req; FOTO blob; FOTO_SIZE decimal(15,2); SERVICO char(1);"
     "QTDECAIXA decimal(15,2); ATIVO char(1); DESCRICAOLONGA string(2000)",
     KeySource::GeneratorOnly},
    {"PRODUTOSETOR",
     "IDSETOR integer key; DESCRICAO string(50) req"},
    {"PRODUTOSUBSETOR",
     "IDSUBSETOR integer key; IDSETOR integer key; DESCRICAO string(40) req",
     KeySource::Caller},
    {"PRODUTO_MARCA",
     "ID integer key; DESCRICAO string(50) req; DATA_ALT timestamp"},
    {"PRODUTO_NCM_SH",
     "ID integer key; NCM_SH string(10) req; DESCRICAO string(250); DATA_ALT timestamp"},
    {"PRODUTO_FORNECEDOR",
     "ID_PRODUTO integer req; ID_FORNECEDOR integer req",
     KeySource::Caller},
    // Products sold together; the upgrade only adds the quantity.
    {"PRODUTO_RELACIONADO",
     "ID_PRODUTO integer key; ID_PRODUTO_RELACIONADO integer key",
     KeySource::Caller},
    {"PRODUTOESTOQUE",
     "ID_EMPRESA integer key; ID_PRODUTO integer key; ESTOQUE decimal(15,2) req;"
     "DATA_ALT timestamp; DTULTIMOBALANCO timestamp; ULTIMOBALANCO decimal(15,2);"
     "ESTOQUEMIN decimal(15,2)",
     KeySource::Caller},
    {"PRODUTOAJUSTAESTOQUE",
     "ID integer key; ID_EMPRESA integer req; ID_PRODUTO integer req; ID_USUARIO integer req;"
     "QUANTIDADE decimal(15,2) req; DATA_ALT timestamp; OBS string(80) req;"
     "ESTOQUEANTERIOR decimal(15,2) req"},
    {"BALANCO",
     "IDBALANCO integer req; ID_EMPRESA integer req; ID_USUARIO integer req; DATA date req;"
     "OBS memo; TOTALPRVENDA decimal(15,2); TOTALPRCUSTO decimal(15,2); VALIDADO char(1);"
     "DATA_VALIDACAO date; HORA_VALIDACAO time"},
    {"BALANCOITEM",
     "IDBALANCO integer req; ID_PRODUTO integer req; QUANTIDADE decimal(15,2) req;"
     "PRECOCUSTO decimal(15,2); PRECOVENDA decimal(15,2); ESTOQUEDIA decimal(15,2)",
     KeySource::Caller},
    // INDICADOR_FORMA_PAGAMENTO is an older column that the upgrade replaces by FORMA_PAGAMENTO.
    {"PEDIDO_COMPRA",
     "ID integer key; ID_EMPRESA integer req; ID_FORNECEDOR integer req; ID_CFOP string(8) req;"
     "ID_TRANSPORTADORA integer req; ID_USUARIO smallint req;"
     "ID_PRACA_FATURAMENTO_EMPRESA integer; ID_ECF smallint; STATUS_PEDIDO char(1);"
     "CANCELADA char(1); TIPO_OPERACAO char(1); INDICADOR_FORMA_PAGAMENTO char(1);"
     "DATA_EMISSAO date req; DATA_FATURAMENTO date; DATA_PREVISTA_ENTREGA date;"
     "DATA_ENTREGA date; DATA_ALT date; VALOR_TOTAL_PRODUTOS decimal(15,6);"
     "VALOR_TOTAL_NOTA decimal(15,6); VALOR_DESCONTO decimal(15,6);"
     "TAXA_DESCONTO decimal(15,6); DESCONTO_ITENS decimal(15,6); VALOR_ACRESCIMO decimal(15,6);"
     "TAXA_ACRESCIMO decimal(15,6); ACRESCIMO_ITENS decimal(15,6);"
     "BASE_CALC_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); BASE_CALC_ICMS_ST decimal(15,6);"
     "VALOR_ICMS_ST decimal(15,6); VALOR_IPI decimal(15,6); VALOR_PIS decimal(15,6);"
     "VALOR_COFINS decimal(15,6); VALOR_FRETE decimal(15,6); VALOR_SEGURO decimal(15,6);"
     "OUTRAS_DESPESAS_ACESSORIAS decimal(15,6); QUANTIDADE_FATURA smallint; OBSERVACOES memo;"
     "SALDADO char(1); ID_NOTAFISCAL_EXPORTADO integer"},
    {"PEDIDO_COMPRA_ITEM",
     "ID integer key; ID_PEDIDO_COMPRA integer key; ID_PRODUTO integer req; ID_CFOP string(8);"
     "QUANTIDADE decimal(15,2); QUANTIDADE_ENTREGUE decimal(15,2);"
     "VALOR_UNITARIO decimal(15,6); VALOR_TOTAL decimal(15,6); PRECO_CUSTO decimal(15,6);"
     "TAXA_DESCONTO decimal(15,6); VALOR_DESCONTO decimal(15,6); TAXA_ACRESCIMO decimal(15,6);"
     "VALOR_ACRESCIMO decimal(15,6); BASE_ICMS decimal(15,6); TAXA_ICMS decimal(15,6);"
     "VALOR_ICMS decimal(15,6); TAXA_PIS decimal(15,6); VALOR_PIS decimal(15,6);"
     "TAXA_COFINS decimal(15,6); VALOR_COFINS decimal(15,6); TAXA_IPI decimal(15,6);"
     "VALOR_IPI decimal(15,6); TAXA_ISSQN decimal(15,6); VALOR_ISSQN decimal(15,6);"
     "TAXA_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); CST char(3); NCM string(8);"
     "ID_UNIDADE_MEDIDA integer; QTDE_CAIXA decimal(15,2)"},
    {"PEDIDO_COMPRA_PREV_FAT",
     "ID integer req; ID_PEDIDO_COMPRA integer req; ID_EMPRESA integer req;"
     "ID_FORNECEDOR integer req; ID_TIPO_DOCUMENTO integer req; ID_USUARIO integer req;"
     "TIPO_LANCAMENTO char(1) req; PARCELA integer req; PARCELA_DE integer req;"
     "DT_EMISSAO date req; DT_VENCIMENTO date req; VALOR decimal(15,2) req;"
     "VALOR_FATURADO decimal(15,2) req"},
    // Sales, quotes and service orders.
    {"CUPOMFISCAL",
     "IDCUPOM integer key; ID_EMPRESA integer key; ID_CLIENTE integer req;"
     "ID_FORMAPAGAMENTO integer req; ID_ICMS integer req; ID_VENDEDOR integer req;"
     "ID_CFOP string(8) req; ID_USUARIO smallint req; ID_ECF smallint req; COO string(10);"
     "DATA date req; TOTALBRUTO decimal(15,8); TAXAACRESCIMO decimal(15,8);"
     "TAXADESCONTO decimal(15,8); TOTALLIQUIDO decimal(15,8); TOTICMS decimal(15,8);"
     "TOTISS decimal(12,8); TOTPIS decimal(12,8); TOTCOFINS decimal(12,8);"
     "TAXAPIS decimal(12,8); TAXACOFINS decimal(12,8); VALIDADO char(1); COMISSAO decimal(9,2);"
     "DATA_ALT date; HORA time req; DESCONTO decimal(15,8); ACRESCIMO decimal(15,8);"
     "VALORFINAL decimal(15,8); VALORRECEBIDO decimal(15,8); TROCO decimal(15,2);"
     "NUM_ORCAMENTO integer; ID_ORCAMENTO_TRANSFERIDO integer; NUMERO string(9);"
     "SERIE string(3); XMLNFEGERADO char(1); XMLNFEENVIADO char(1); TROCA decimal(15,2);"
     "TOTALTROCA decimal(15,2); TIPO_OPERACAO char(1)"},
    {"CUPOMITEM",
     "ID integer key; IDCUPOM integer key; ID_EMPRESA integer key; ID_PRODUTO integer req;"
     "QUANTIDADE decimal(15,4); PRECO decimal(15,8); PRECOCUSTO decimal(15,8);"
     "ICMS decimal(15,8); ISS decimal(15,8); IPI decimal(15,8); PIS decimal(15,8);"
     "COFINS decimal(15,8); TAXADESCONTO decimal(15,8); TAXAACRESCIMO decimal(15,8);"
     "VALORDESCONTO decimal(15,8); VALORACRESCIMO decimal(15,8); VALORTOTAL decimal(15,8);"
     "VALOR_ICMS decimal(15,8); BASE_ICMS decimal(15,8); VALOR_ISS decimal(15,8);"
     "VALOR_IPI decimal(15,8); VALOR_PIS decimal(15,8); VALOR_COFINS decimal(15,8);"
     "CST char(4); NCM string(8); TAXA_ICMS_ST decimal(15,8); VALOR_ICMS_ST decimal(15,8)",
     KeySource::GeneratorOnly},
    {"CUPOMPAGAMENTO",
     "ID integer key; IDCUPOM integer req; ID_EMPRESA integer req;"
     "ID_TIPOPAGAMENTO integer req; VALOR decimal(15,2); DATA date"},
    {"ORCAMENTO",
     "ID integer req; ID_EMPRESA integer req; ID_CLIENTE integer req;"
     "ID_FORMAPAGAMENTO integer req; ID_ICMS integer req; ID_VENDEDOR integer req;"
     "ID_CFOP string(8) req; ID_USUARIO smallint req; ID_ECF smallint req; COO string(10);"
     "DATA date req; TOTALBRUTO decimal(15,2); TAXAACRESCIMO decimal(15,2);"
     "TAXADESCONTO decimal(15,2); TOTALLIQUIDO decimal(15,2); TOTICMS decimal(15,2);"
     "TOTISS decimal(9,2); TOTPIS decimal(9,2); TOTCOFINS decimal(9,2); TAXAPIS decimal(9,2);"
     "TAXACOFINS decimal(9,2); VALIDADO char(1); COMISSAO decimal(9,2); DATA_ALT date;"
     "HORA time req; DESCONTO decimal(15,2); ACRESCIMO decimal(15,2); VALORFINAL decimal(15,2);"
     "VALORRECEBIDO decimal(15,2); TROCO decimal(15,2); ID_CUPOM_TRANSFERIDO integer"},
    {"ORCAMENTO_ITEM",
     "ID integer; ID_ORCAMENTO integer req; ID_PRODUTO integer req; QUANTIDADE integer;"
     "PRECO decimal(15,2); PRECOCUSTO decimal(15,2); TAXADESCONTO decimal(15,2);"
     "TAXAACRESCIMO decimal(15,2); ICMS decimal(15,2); ISS decimal(15,2); IPI decimal(15,2);"
     "PIS decimal(15,2); COFINS decimal(15,2)",
     KeySource::GeneratorOnly},
    {"ORCAMENTO_PAGAMENTO",
     "ID integer req; ID_ORCAMENTO integer req; ID_TIPOPAGAMENTO integer req;"
     "VALOR decimal(15,2); DATA date"},
    {"ORDEMSERVICO",
     "ID integer key; ID_EMPRESA integer req; ID_CLIENTE integer req;"
     "ID_FORMAPAGAMENTO integer req; ID_VENDEDOR integer req; ID_CFOP string(8) req;"
     "ID_USUARIO smallint req; DATA date req; TOTALBRUTO decimal(15,2);"
     "TAXAACRESCIMO decimal(15,2); TAXADESCONTO decimal(15,2); TOTALLIQUIDO decimal(15,2);"
     "TOTICMS decimal(15,2); TOTISS decimal(9,2); TOTPIS decimal(9,2); TOTCOFINS decimal(9,2);"
     "TAXAPIS decimal(9,2); TAXACOFINS decimal(9,2); VALIDADO char(1); COMISSAO decimal(9,2);"
     "DATA_ALT date; HORA time req; DESCONTO decimal(15,2); ACRESCIMO decimal(15,2);"
     "VALORFINAL decimal(15,2); VALORRECEBIDO decimal(15,2); TROCO decimal(15,2);"
     "NUM_ORCAMENTO integer; ID_ORCAMENTO_TRANSFERIDO integer; NUMERO string(9);"
     "SERIE string(3); BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6)"},
    {"ORDEMSERVICOITEM",
     "ID integer req; IDOS integer req; ID_EMPRESA integer req; ID_PRODUTO integer req;"
     "QUANTIDADE integer; PRECO decimal(15,2); PRECOCUSTO decimal(15,2);"
     "TAXADESCONTO decimal(15,2); TAXAACRESCIMO decimal(15,2); ICMS decimal(15,2);"
     "ISS decimal(15,2); IPI decimal(15,2); PIS decimal(15,2); COFINS decimal(15,2);"
     "VALORDESCONTO decimal(15,2); VALORACRESCIMO decimal(15,2); VALORTOTAL decimal(15,2);"
     "VALOR_ICMS decimal(15,6); BASE_ICMS decimal(15,6); VALOR_ISS decimal(15,6);"
     "VALOR_IPI decimal(15,6); VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6);"
     "CST char(3); NCM string(8); TAXA_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6);"
     "DESCRICAOSERVICO string(244); TIPOITEM integer"},
    {"OSPAGAMENTO",
     "ID integer req; IDOS integer req; ID_EMPRESA integer req; ID_TIPOPAGAMENTO integer req;"
     "VALOR decimal(15,2); DATA date"},
    // Invoices and seller consignment.
    {"NOTAFISCAL",
     "ID integer key; ID_EMPRESA integer req; ID_FORNECEDOR integer req; ID_CFOP string(8) req;"
     "ID_TRANSPORTADORA integer req; ID_USUARIO smallint req; ID_ECF smallint;"
     "NUMERO string(9); SERIE char(3); STATUS_NOTA char(1); CANCELADA char(1);"
     "TIPO_OPERACAO char(1); TIPO_NOTA char(1); INDICADOR_FORMA_PAGAMENTO char(1);"
     "CODIGO_MODELO char(2); DATA_EMISSAO date req; DATA_ENTRADA_SAIDA date req;"
     "HORA_ENTRADA_SAIDA time req; DATA_ALT date; VALOR_TOTAL_PRODUTOS decimal(15,6);"
     "VALOR_TOTAL_NOTA decimal(15,6); VALOR_DESCONTO decimal(15,6);"
     "TAXA_DESCONTO decimal(15,6); DESCONTO_ITENS decimal(15,6); VALOR_ACRESCIMO decimal(15,6);"
     "TAXA_ACRESCIMO decimal(15,6); ACRESCIMO_ITENS decimal(15,6);"
     "BASE_CALC_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); BASE_CALC_ICMS_ST decimal(15,6);"
     "VALOR_ICMS_ST decimal(15,6); VALOR_IPI decimal(15,6); VALOR_PIS decimal(15,6);"
     "VALOR_COFINS decimal(15,6); VALOR_FRETE decimal(15,6); VALOR_SEGURO decimal(15,6);"
     "OUTRAS_DESPESAS_ACESSORIAS decimal(15,6); FRETE_POR_CONTA char(1);"
     "CODIGO_ANTT string(10); PLACA_VEICULO string(10); VOLUME_QUANTIDADE decimal(15,6);"
     "VOLUME_ESPECIE string(20); VOLUME_MARCA string(30); VOLUME_NUMERACAO string(20);"
     "VOLUME_PESO_BRUTO decimal(15,6); VOLUME_PESO_LIQUIDO decimal(15,6);"
     "INFORMACOES_ADD_FISCO memo; INFORMACOES_ADD_CONTRIBUINTE memo;"
     "INFORMACOES_ADD_COMPLEMENTARES memo; QUANTIDADE_FATURA smallint; XMLNFEGERADO char(1);"
     "XMLNFEENVIADO char(1); REGIME_SIMPLES char(1); NUM_ORCAMENTO integer; IDCUPOM integer"},
    {"NOTAFISCAL_ITEM",
     "ID integer key; ID_NOTAFISCAL integer key; ID_PRODUTO integer req; ID_CFOP string(8);"
     "QUANTIDADE decimal(15,4); VALOR_UNITARIO decimal(15,6); VALOR_TOTAL decimal(15,6);"
     "PRECO_CUSTO decimal(15,6); TAXA_DESCONTO decimal(15,6); VALOR_DESCONTO decimal(15,6);"
     "TAXA_ACRESCIMO decimal(15,6); VALOR_ACRESCIMO decimal(15,6); BASE_ICMS decimal(15,6);"
     "TAXA_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); TAXA_PIS decimal(15,6);"
     "VALOR_PIS decimal(15,6); TAXA_COFINS decimal(15,6); VALOR_COFINS decimal(15,6);"
     "TAXA_IPI decimal(15,6); VALOR_IPI decimal(15,6); TAXA_ISSQN decimal(15,6);"
     "VALOR_ISSQN decimal(15,6); TAXA_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6);"
     "CST string(4); NCM string(8); VALOR_RATEIO decimal(15,6)",
     KeySource::GeneratorOnly},
    {"NOTAFISCALPAGAMENTO",
     "ID integer key; ID_NOTAFISCAL integer req; ID_TIPOPAGAMENTO integer req; DATA date;"
     "VALOR decimal(15,2)"},
    {"VENDEDORCONSIGNADO",
     "ID integer req; ID_VENDEDOR integer req; ID_USUARIO integer req; DATA_SAIDA date;"
     "HORA_SAIDA time; FECHADO char(1); TOTAL decimal(15,2); TOTAL_SALDO decimal(15,2);"
     "TOTAL_PECAS decimal(15,2); TOTAL_PECAS_SALDO decimal(15,2);"
     "ID_NOTA_FISCAL_TRANSF integer; ID_EMPRESA integer req"},
    {"VENDEDORCONSIGNADO_ITEM",
     "ID integer req; ID_VENDEDORCONSIGNADO integer req; ID_PRODUTO integer req;"
     "DATA_ACERTO date; STATUS char(1); QUANTIDADE decimal(15,2);"
     "QUANT_DEVOLVIDA decimal(15,2); PRECO decimal(15,2); PRECOCUSTO decimal(15,2);"
     "QTD_ACERTADO decimal(15,2)",
     KeySource::GeneratorOnly},
    // Goods lent to customers on consignment: only the columns its report reads.
    {"CLIENTECONSIGNADO",
     "ID integer key; ID_EMPRESA integer req; ID_VENDEDOR integer; ID_CLIENTE integer;"
     "ID_PRODUTO integer; DATA_SAIDA date; STATUS char(1); QUANTIDADE decimal(15,2);"
     "QUANT_DEVOLVIDA decimal(15,2); PRECO decimal(15,2)"},
    {"VENDEDORCONSIG_ITEM_CUPOM",
     "ID_VENDEDORCONSIGNADO integer req; ID_VENDEDORCONSIGNADO_ITEM integer req;"
     "ID_CUPOM integer req; ID_CUPOM_ITEM integer req; QUANTIDADE decimal(15,2) req",
     KeySource::Caller},
    // Receivables and payables.
    // Discount totals keep their cents like every other amount.
    {"LANCAMENTO_A_RECEBER",
     "ID integer key; ID_EMPRESA integer key; ID_CLIENTE integer req;"
     "ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; ID_VENDEDOR integer;"
     "ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; NUM_NOTA integer req;"
     "PARCELA integer req; PARCELA_DE integer req; DT_EMISSAO date req; DT_VENCIMENTO date req;"
     "VALOR decimal(15,2) req; NUM_DOCUMENTO string(50); DT_ULT_PAGTO date;"
     "TOTAL_PAGO decimal(15,2); QTD_PAGTOS integer; TOTAL_MULTA decimal(15,2);"
     "TOTAL_JUROS decimal(15,2); TOTAL_DESCONTO decimal(15,2); ANTECIPADO char(1);"
     "TOTAL_OUTROS decimal(15,2); DIAS_PG integer; INDICE_REAJUSTE decimal(15,6);"
     "VALOR_ORIGINAL decimal(15,6); OBS memo; IND_QUITADO char(1)"},
    {"LANCAMENTO_A_RECEBER_PG",
     "ID integer key; ID_LANCAMENTO_A_RECEBER integer req; ID_TIPO_PAGAMENTO integer req;"
     "ID_EMPRESA integer req; ID_USUARIO integer req; PARCELA_PG integer req;"
     "ID_CAIXA_MOVIMENTO integer req; ID_CAIXA integer req; DT_PAGAMENTO date req;"
     "VALOR decimal(15,2) req; TAXA_DESCONTO decimal(8,5); VALOR_DESCONTO decimal(15,2);"
     "TAXA_JUROS decimal(8,5); VALOR_JUROS decimal(15,2); TAXA_MULTA decimal(8,5);"
     "VALOR_MULTA decimal(15,2); TAXA_OUTROS decimal(12,5); VALOR_OUTROS decimal(15,2);"
     "COMISSAO decimal(15,2); DIAS_PG integer"},
    {"LANCAMENTO_ANTECIPACAO",
     "ID integer key; ID_BANCO_CONTA integer req; ID_EMPRESA integer req;"
     "ID_USUARIO integer req; DATA_MARCADO_ANTECIPADO timestamp; REMESSA_ENVIADA char(1);"
     "DATA_ENVIO timestamp; TAXA_JUROS decimal(15,2); VALOR_EMISSAO_TITULO decimal(15,2);"
     "QUANTIDADE_TITULOS integer; TOTAL_TITULOS decimal(15,2);"
     "TOTAL_TITULOS_JUROS decimal(15,2); DATA_ALT timestamp"},
    // The titles of an anticipation batch; the rows are written without a key.
    {"LANCAMENTO_A_RECEBER_ANT",
     "ID integer req; ID_LANCAMENTO_A_RECEBER integer; ID_LANCAMENTO_ANTECIPACAO integer;"
     "NOSSO_NUMERO integer; VALOR_JUROS decimal(15,2); VALOR_TITULO decimal(15,2)"},
    {"ANTECIPACAO_RECEBIVEIS",
     "ID_EMPRESA integer req; ID_BANCO_CONTA integer req; ID_PLANO_CONTA integer req;"
     "DATA date req; ID_USUARIO integer req; TIPO_RECEBIVEL char(20);"
     "VALOR_BRUTO decimal(15,2); VALOR_LIQUIDO decimal(15,2); OBS memo",
     KeySource::Caller},
    {"LANCAMENTO_A_PAGAR",
     "ID integer key; ID_EMPRESA integer key; ID_TIPO_DOCUMENTO integer req;"
     "ID_CHEQUE_EXT integer req; ID_CHEQUE_INT integer req; ID_USUARIO integer req;"
     "TIPO_LANCAMENTO char(1) req; PARCELA integer req; PARCELA_DE integer req;"
     "DT_EMISSAO date req; DT_VENCIMENTO date req; VALOR decimal(15,2) req;"
     "NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2);"
     "TOTAL_MULTA decimal(15,2); TOTAL_JUROS decimal(15,2); TOTAL_DESCONTO decimal(15,2);"
     "QTD_PAGTOS integer; ID_FORNECEDOR integer req; NUM_NOTA string(9);"
     "SERIE_NOTA string(3) req; TOTAL_OUTROS decimal(15,2); DIAS_PG integer;"
     "INDICE_REAJUSTE decimal(15,6); VALOR_ORIGINAL decimal(15,6); OBS memo;"
     "IND_AUTORIZACAO char(1)"},
    {"LANCAMENTO_A_PAGAR_PG",
     "ID integer key; ID_LANCAMENTO_A_PAGAR integer key; ID_EMPRESA integer key;"
     "ID_TIPO_PAGAMENTO integer req; ID_USUARIO integer req; ID_CAIXA_MOVIMENTO integer req;"
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; ID_CHEQUE_INTERNO integer req;"
     "PARCELA_PG integer req; DT_PAGAMENTO date req; VALOR decimal(15,2) req;"
     "TAXA_DESCONTO decimal(8,5); VALOR_DESCONTO decimal(15,2); TAXA_JUROS decimal(8,5);"
     "VALOR_JUROS decimal(15,2); TAXA_MULTA decimal(8,5); VALOR_MULTA decimal(15,2);"
     "TAXA_OUTROS decimal(12,5); VALOR_OUTROS decimal(15,2); DIAS_PG integer"},
    // Cash book, chart of accounts, banks and cheques.
    {"CAIXA",
     "ID integer key; ID_EMPRESA integer key; ID_USUARIO integer req; DATA date req;"
     "HORA_ABERTURA time; HORA_FECHAMENTO time; TIPO_CAIXA char(1) req; MOEDA decimal(15,2);"
     "DINHEIRO decimal(15,2); CHEQUE_AVISTA decimal(15,2); SALDO_INICIAL decimal(15,2);"
     "SALDO_FINAL decimal(15,2); OBSERVACAO memo; FECHADO char(1);"
     "CREDITO_MOVIMENTO decimal(15,2); DEBITO_MOVIMENTO decimal(15,2);"
     "FATURAMENTO_DINHEIRO decimal(15,2); DIFERENCA decimal(15,2)"},
    {"CAIXA_MOVIMENTO",
     "ID integer key; ID_EMPRESA integer key; ID_CAIXA integer req; ID_PLANO_CONTA integer req;"
     "DATA_HORA timestamp; DESCRICAO string(50) req; NUM_DOCUMENTO string(40);"
     "VALOR_CREDITO decimal(15,2); VALOR_DEBITO decimal(15,2); TIPO char(1)"},
    {"CUPOMFISCAL_CAIXA_MOVIMENTO",
     "ID_CUPOM integer req; ID_CAIXA_MOVIMENTO integer req; ID_EMPRESA integer req;"
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; VALOR decimal(15,2)",
     KeySource::Caller},
    {"ORDEMSERVICO_CAIXA_MOVIMENTO",
     "ID_OS integer req; ID_CAIXA_MOVIMENTO integer req; ID_EMPRESA integer req;"
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; VALOR decimal(15,2)",
     KeySource::Caller},
    {"PLANO_CONTA",
     "ID integer key; CONTA string(20) key; DESCRICAO string(120) req; SINAL char(1);"
     "DATA_ALT timestamp; TIPO char(1); ATIVO char(1)"},
    // A bank is located by its code; ID is the generated number the accounts point to.
    {"BANCO",
     "ID integer req; CODIGO integer key; NOME string(100); URL string(255)"},
    {"BANCO_CONTA",
     "ID integer key; ID_BANCO integer req; ID_EMPRESA integer key default(1);"
     "IP_PLANO_CONTA integer req default(0);"
     "CPF string(14); CNPJ string(18); TIPO_CONTA char(1) req default('C'); AGENCIA string(10);"
     "NUM_CONTA string(10); CORRENTISTA string(60); GERENTE string(80); CONTATO string(80);"
     "FONE1 string(18); FONE2 string(18); EMAIL1 string(100); EMAIL2 string(100);"
     "DATA_ABERTURA date; DATA_FECHAMENTO date; ATIVA char(1); DATA_ALT timestamp"},
    {"BANCO_CONTA_EXTRATO",
     "ID integer; ID_BANCO_CONTA integer req; DATA date req; DOCUMENTO string(30) req;"
     "DESCRICAO string(80) req; VALOR_CREDITO decimal(15,2); VALOR_DEBITO decimal(15,2);"
     "DATA_ALT timestamp; TIPO char(1); ID_PLANO_CONTA integer req; NUM_CHEQUE integer"},
    // One saved balance per account and day.
    {"BANCO_CONTA_SALDO_DIA",
     "ID_BANCO_CONTA integer key; DATA date key; SALDO decimal(15,2)",
     KeySource::Caller},
    {"CHEQUE_TALAO",
     "ID integer key; ID_EMPRESA integer key default(1); ID_BANCO_CONTA integer req;"
     "NUM_INICIO integer req; NUM_FIM integer req; DATA_RECEBIDO date; DATA_DESBLOQUEIO date;"
     "ASSINADO_POR string(50)"},
    {"CHEQUE_INTERNO",
     "ID integer key; ID_EMPRESA integer key; ID_CHEQUE_TALAO integer req;"
     "ID_USUARIO integer req; NUM_CHEQUE integer; EMISSAO date req; VENCIMENTO date req;"
     "DATA_STATUS date; VALOR decimal(15,2); NOMINAL_A string(60); STATUS char(1); OBS memo;"
     "DATA_ALT timestamp"},
    {"CHEQUE_EXTERNO",
     "ID integer key; ID_EMPRESA integer key default(1); ID_BANCO integer req; ID_CLIENTE integer req;"
     "ID_USUARIO integer req; AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60);"
     "CPF string(14); CNPJ string(18); NUM_CHEQUE integer req; EMISSAO date req;"
     "VENCIMENTO date req; VALOR decimal(15,2); NOMINAL_A string(60);"
     "AVALISTA_TERCEIRO string(60); OBS memo; DATA_ALT timestamp; PF_PJ char(1) req default('F');"
     "NUM_NOTA integer; ID_VENDEDOR integer req default(0); CH_REPASSADO char(1); CH_DEVOLVIDO char(1);"
     "NUM_OS integer; DTCADASTRO date; CH_ANTECIPADO char(1); CH_DEPOSITADO char(1)"},
    {"CHEQUE_EXTERNO_REPASSADO",
     "ID_CHEQUE_EXTERNO integer req; ID_EMPRESA integer req; ID_USUARIO integer req;"
     "DATA_REPASSE date; NOME_REPASSE string(60); MOTIVO string(200)",
     KeySource::Caller},
    {"CHEQUE_EXTERNO_DEVOLVIDO",
     "ID_CHEQUE_EXTERNO integer req; ID_EMPRESA integer req; ID_USUARIO integer req;"
     "DATA_DEVOLUCAO date; TOTAL_PAGO decimal(15,2); QUITADO char(1); DATA_QUITACAO date;"
     "DT_ULT_PAGTO date; TOTAL_MULTA decimal(15,2); TOTAL_JUROS decimal(15,2);"
     "TOTAL_DESCONTO decimal(15,2); QTD_PAGTOS integer; VALOR decimal(15,2)",
     KeySource::Caller},
    {"CHEQUE_EXTERNO_DEV_PAGTO",
     "ID integer req; ID_CHEQUE_EXTERNO integer req; ID_EMPRESA integer req;"
     "ID_TIPO_PAGAMENTO integer req; ID_USUARIO integer req; ID_CAIXA_MOVIMENTO integer req;"
     "ID_CAIXA integer req; PARCELA_PG integer req; DT_PAGAMENTO date req;"
     "VALOR decimal(15,2) req; TAXA_DESCONTO decimal(9,2); VALOR_DESCONTO decimal(15,2);"
     "TAXA_JUROS decimal(9,2); VALOR_JUROS decimal(15,2); TAXA_MULTA decimal(9,2);"
     "VALOR_MULTA decimal(15,2)"},
    {"CHEQUE_EXTERNO_ANTECIPADO",
     "ID_CHEQUE_EXTERNO integer req; ID_EMPRESA integer req; ID_USUARIO integer req;"
     "ID_BANCO_CONTA integer req; DATA_ANTECIPADO date; DIAS integer; TAXA_JUROS decimal(15,2);"
     "VALOR_JUROS decimal(15,2)",
     KeySource::Caller},
    {"CHEQUE_EXTERNO_DEPOSITADO",
     "ID_CHEQUE_EXTERNO integer req; ID_EMPRESA integer req; ID_USUARIO integer req;"
     "ID_BANCO_CONTA integer req; DATA_DEPOSITO date",
     KeySource::Caller},    // CRM registries: lists of a key and a description that customers, suppliers and
    // follow-ups point to (0 = none).
    {"CRM_CANAL_CONTATO", "ID integer key; DESCRICAO string(40)"},
    {"CRM_GRAU_ESCOLAR", "ID integer key; DESCRICAO string(40)"},
    {"CRM_FORMACAO", "ID integer key; DESCRICAO string(60)"},
    {"CRM_OCUPACAO", "ID integer key; DESCRICAO string(60)"},
    {"CRM_ORIGEM_CONTATO", "ID integer key; DESCRICAO string(60)"},
    {"CRM_RAMO_ATIVIDADE", "ID integer key; DESCRICAO string(60)"},
    {"CRM_RAMO_ATUACAO", "ID integer key; DESCRICAO string(60)"},
    {"CRM_SITUACAO_CONTA", "ID integer key; DESCRICAO string(60)"},
    {"CRM_SITUACAO_CONTATO", "ID integer key; DESCRICAO string(60)"},
    {"CRM_GRAU_PARENTESCO", "ID integer key; DESCRICAO string(20)"},
    {"CRM_REDE_SOCIAL", "ID integer key; REDE_SOCIAL string(60)"},
    // CRM accounts, contacts, opportunities and their links: only their keys are known, kept so
    // that "Atualizar Sequencial DB" finds each table its generator follows.
    {"CRM_CONTA", "ID integer key"},
    {"CRM_CONTATO", "ID integer key"},
    {"CRM_OPORTUNIDADE", "ID integer key"},
    {"CRM_CONTA_ACOMPANHAR", "ID integer key"},
    {"CRM_CONTA_REDE_SOCIAL", "ID integer key"},
    {"CRM_VINCULO_CONTA", "ID integer key"},
    {"CRM_VINCULO_CONTATO", "ID integer key"},
    // Land lots: developments, their partners and quotas, registry offices, the lots with their
    // sale terms, transfers between customers and the Price-table coefficients. The upgrade adds
    // the financing columns, the company of the coefficients and the lot's receivables.
    {"LT_EMPREENDIMENTO",
     "ID integer key; ID_EMPRESA integer req; NOME string(50) req; ENDERECO string(50);"
     "ENDERECONUM integer; COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req;"
     "CEP string(10); UF char(2); ENDERECO_ADM string(50); ENDERECONUM_ADM integer;"
     "COMPLEMENTO_ADM string(30); BAIRRO_ADM string(30); ID_MUNICIPIO_ADM integer req;"
     "CEP_ADM string(10); UF_ADM char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18);"
     "FAX2 string(18); CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100);"
     "EMAIL2 string(100); CNPJ string(18); QTD_QUADRAS integer; QTD_LOTES integer;"
     "AREA_TOTAL decimal(15,2); MATRICULA_NUM integer; MATRICULA_DATA date; ATIVO char(1);"
     "DATA_ALT timestamp; DTCADASTRO date; OBS memo; ID_USUARIO integer; FOTO blob;"
     "FOTO_SIZE decimal(15,2)"},
    {"LT_SOCIO",
     "ID integer key; ID_EMPRESA integer req; NOME string(50) req; ENDERECO string(50);"
     "ENDERECONUM integer; COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req;"
     "CEP string(10); UF char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18);"
     "FAX2 string(18); CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100);"
     "EMAIL2 string(100); CPF string(14); RG string(14); DTNASCIMENTO date req; ATIVO char(1);"
     "DATA_ALT timestamp; DTCADASTRO date"},
    // A partner's quota in a development.
    {"LT_EMPREENDIMENTO_SOCIO",
     "ID_EMPRESA integer key; ID_SOCIO integer key; ID_EMPREENDIMENTO integer key;"
     "PERCENTUAL_COTA decimal(15,2)",
     KeySource::Caller},
    // A land registry office serves every company.
    {"LT_CARTORIO_RI",
     "ID integer key; NOME string(50) req; ENDERECO string(50); ENDERECONUM integer;"
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req; CEP string(10);"
     "UF char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18); FAX2 string(18);"
     "CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100); EMAIL2 string(100);"
     "CNPJ string(18); ATIVO char(1); DATA_ALT timestamp; DTCADASTRO date"},
    // A lot is located by its development and company too: the lot's receivables refer to all
    // three.
    {"LT_LOTE",
     "ID integer key; ID_EMPRESA integer key; ID_EMPREENDIMENTO integer key;"
     "ID_CLIENTE integer req; ID_VENDEDOR integer req; ID_CARTORIO_RI integer req;"
     "DATA_VENDA date; LOTE_NUM integer; QUADRA string(8); AREA decimal(15,2); ICP string(20);"
     "MRI string(10); MRI_DATA date; VALOR_LOTE decimal(15,2); ESCRITURA_LIVRO string(10);"
     "ESCRITURA_FOLHA string(10); ESCRITURA_DATA date; DATA_ALT timestamp; DTCADASTRO date;"
     "OBS memo; STATUS char(1); OBS_STATUS memo; DATA_VALOR_ENTRADA date;"
     "VALOR_ENTRADA decimal(15,2); QUANTIDADE_PARCELAS integer; ID_USUARIO integer;"
     "COMISSAO decimal(15,2); VALOR_FINANCIADO decimal(15,2); VALOR_METRO2 decimal(15,2);"
     "NUM_PROPOSTA integer"},
    {"TRANSF_LOTE_CLIENTE",
     "ID integer key; ID_EMPRESA integer req; ID_CLIENTE_ANTIGO integer req;"
     "ID_CLIENTE_NOVO integer req; ID_LOTE integer; ID_EMPREENDIMENTO integer; LOTE_NUM integer;"
     "VALOR_TRANSFERIDO decimal(15,2); OBS memo; DATA_ALT timestamp"},
    {"LT_CONVERSAO_COEFICIENTE",
     "ID integer key; QTD_MESES integer req; COEFICIENTE float; DATA_ALT timestamp"},
    // Events: types, themes, halls, bookings, packages and event sales.
    {"EVENTOS_TIPO_EVENTO",
     "ID integer key; ID_EMPRESA integer req; DESCRICAO string(60) req"},
    {"EVENTOS_TEMA",
     "ID integer key; ID_EMPRESA integer req; DESCRICAO string(60)"},
    // A hall serves every company.
    {"EVENTOS_LOCAL_SALAO",
     "ID integer key; DESCRICAO_LOCAL string(60) req; ENDERECO string(50); ENDERECONUM integer;"
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req; CEP string(10);"
     "UF char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18); FAX2 string(18);"
     "CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100); EMAIL2 string(100);"
     "CPF string(14); CNPJ string(18); CONTATO1 string(34); CONTATO2 string(34);"
     "CONTATO3 string(34); OBS1 memo; DTCADASTRO date; DATA_ALT timestamp"},
    {"EVENTOS_AGENDAMENTO",
     "ID integer key; ID_EMPRESA integer req; ID_CLIENTE integer req; ID_TIPO_EVENTO integer req;"
     "ID_LOCAL_SALAO integer req; ID_USUARIO integer req; ID_VENDEDOR integer req; DATA date req;"
     "HORARIO_INICIO time req; HORARIO_FIM time req; OBS memo; DATA_ALT timestamp;"
     "STATUS char(1); DATA_RESERVA date; FECHADO char(1)"},
    {"EVENTOS_PACOTES",
     "ID integer key; ID_EMPRESA integer req; DESCRICAO string(60);"
     "QTD_CONVIDADO_ADULTO integer req; QTD_CONVIDADO_CRIANCA integer req;"
     "QTD_GARCAO integer req; CUSTO_GARCAO decimal(15,2) req; CUSTO_ADULTO decimal(15,2) req;"
     "CUSTO_CRIANCA decimal(15,2) req; CUSTO_TOTAL decimal(15,2) req; DATA_ALT timestamp;"
     "ATIVO char(1)"},
    // The screen that writes an event sale sets its key from the generator.
    {"EVENTOS_VENDAS",
     "ID integer key; ID_EMPRESA integer req; ID_TEMA integer req; ID_CLIENTE integer req;"
     "ID_LOCAL_SALAO integer req; ID_TIPO_EVENTO integer req; ID_PACOTES integer req;"
     "ID_AGENDAMENTO integer req; ID_USUARIO integer req; ID_ICMS integer req;"
     "ID_CFOP string(8) req; ID_VENDEDOR integer req; ID_FORMAPAGAMENTO integer req;"
     "ID_TRANSPORTADORA integer; DATA_EVENTO date; DATA date req; HORA time req;"
     "HORARIO_INICIO time; HORARIO_FIM time; DATA_ALT timestamp;"
     "QTD_CONVIDADO_ADULTO integer req; QTD_CONVIDADO_CRIANCA integer req;"
     "QTD_PESSOAS_ADICIONAL integer req; VALOR_PESSOA_ADICIONAL decimal(15,2);"
     "QTD_GARCAO integer; CUSTO_GARCAO decimal(15,2) req; CUSTO_DO_PACOTE char(1) req;"
     "CUSTO_CONVIDADO_ADULTO decimal(15,2); CUSTO_CONVIDADO_CRIANCA decimal(15,2);"
     "STATUS_VENDA char(1) req; VALIDADO char(1); TOTALBRUTO decimal(15,2);"
     "TAXAACRESCIMO decimal(15,2); TAXADESCONTO decimal(15,2); TOTALLIQUIDO decimal(15,2);"
     "DESCONTO decimal(15,2); ACRESCIMO decimal(15,2); DESCONTO_NO_ITEM decimal(15,2);"
     "ACRESCIMO_NO_ITEM decimal(15,2); VALORFINAL decimal(15,2); VALORRECEBIDO decimal(15,2);"
     "TROCO decimal(15,2); TROCA decimal(15,2); TOTALTROCA decimal(15,2);"
     "COMISSAO decimal(15,2); TOTICMS decimal(15,2); TOTISS decimal(15,2);"
     "TOTPIS decimal(15,2); TOTCOFINS decimal(15,2); TAXAPIS decimal(15,2);"
     "TAXACOFINS decimal(15,2); BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6);"
     "NUMERO string(9); SERIE string(3); XMLNFEGERADO char(1); XMLNFEENVIADO char(1);"
     "TIPO_FRETE integer; PLACAVEICULO string(7); UFVEICULO char(2); ESPECIEVOLUME string(60);"
     "MARCAVOLUME string(60); NUMERACAOVOLUME string(60); NUMEROLACRES string(60);"
     "PESOLIQUIDO decimal(15,3); PESOBRUTO decimal(15,3); QTDVOLUME integer",
     KeySource::GeneratorOnly},
    // Lines are numbered within their sale, so the same number recurs across sales.
    {"EVENTOS_VENDAS_ITEM",
     "ID integer key; ID_EVENTOS_VENDAS integer key; ID_EMPRESA integer key;"
     "ID_PRODUTO integer req; QUANTIDADE integer; QUANTIDADE_RETORNO integer;"
     "PRECO decimal(15,2); PRECOCUSTO decimal(15,2); TAXADESCONTO decimal(15,2);"
     "TAXAACRESCIMO decimal(15,2); ICMS decimal(15,2); ISS decimal(15,2); IPI decimal(15,2);"
     "PIS decimal(15,2); COFINS decimal(15,2); VALORDESCONTO decimal(15,2);"
     "VALORACRESCIMO decimal(15,2); VALORTOTAL decimal(15,2); VALOR_ICMS decimal(15,6);"
     "BASE_ICMS decimal(15,6); VALOR_ISS decimal(15,6); VALOR_IPI decimal(15,6);"
     "VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6); TAXA_ICMS_ST decimal(15,6);"
     "VALOR_ICMS_ST decimal(15,6); CST string(3); NCM string(8)"},
    {"EVENTOS_VENDAS_PAGAMENTO",
     "ID integer key; ID_EVENTOS_VENDAS integer key; ID_EMPRESA integer key;"
     "ID_TIPOPAGAMENTO integer req; VALOR decimal(15,2); DATA date"},
    // Buffet packages, their items and prices, and the buffet order.
    {"BUFFET_INF_PACOTES",
     "ID integer key; ID_EMPRESA integer req; NOME_PACOTE string(60) req;"
     "DESCRICAO_CORTESIA string(60); DESCRICAO_DURACAO string(60); OBS memo;"
     "DATA_ALT timestamp; ATIVO char(1)"},
    {"BUFFET_INF_PACOTES_ITENS",
     "ID integer key; ID_EMPRESA integer key; ID_BUFFET_INF_PACOTES integer key;"
     "DESCRICAO_ITEM string(60) req; DATA_ALT timestamp"},
    {"BUFFET_INF_PACOTES_PRECOS",
     "ID integer key; ID_EMPRESA integer req; ID_BUFFET_INF_PACOTES integer req;"
     "DESCRICAO_PERIODO string(60); VALOR decimal(15,2); PAGANTES integer req;"
     "DATA_ALT timestamp",
     KeySource::Generator, "", "GEN_BUFFET_INF_PAC_PRECOS_ID"},
    {"BUFFET_INF_PEDIDO",
     "ID integer key; ID_EMPRESA integer req; ID_TEMA integer req; ID_CLIENTE integer req;"
     "ID_LOCAL_SALAO integer req; ID_TIPO_EVENTO integer req;"
     "ID_BUFFET_INF_PACOTES integer req; ID_BUFFET_INF_PACOTES_PRECO integer req;"
     "ID_AGENDAMENTO integer req; ID_USUARIO integer req; ID_VENDEDOR integer req;"
     "DATA_EVENTO date; DATA date req; HORARIO_INICIO time; HORARIO_FIM time;"
     "STATUS_PEDIDO char(1) req; QTD_PESSOAS_ADICIONAL integer;"
     "VALOR_PESSOA_ADICIONAL decimal(15,2); TOTALBRUTO decimal(15,2); ACRESCIMO decimal(15,2);"
     "DESCONTO decimal(15,2); TOTALLIQUIDO decimal(15,2); TAXAACRESCIMO decimal(12,5);"
     "TAXADESCONTO decimal(12,5); COMISSAO decimal(15,2); COMISSAO_VALOR decimal(15,2);"
     "PACOTE_PRECO_FIXO char(1) req; DATA_FECHAMENTO date; TOTAL_ADICIONAL_PESSOA decimal(15,2);"
     "TOTAL_ADICIONAL_CARDAPIO decimal(15,2); TOTAL_CUSTO_PROBLEMAS decimal(15,2);"
     "OBSERVACAO memo; QTD_CONVIDADOS integer; DATA_CONTRATO date; DATA_ALT timestamp"},
    // Goods lent to a customer and settled at the counter: which sale line took how much of
    // which consignment row.
    {"CLIENTECONSIG_ITEM_CUPOM",
     "ID_EMPRESA integer req; ID_CONSIGNADO integer req; ID_CUPOM integer req;"
     "ID_CUPOM_ITEM integer req; QUANTIDADE decimal(15,2) req",
     KeySource::Caller},
    // The buffet order's honourees (numbered by the order screen), its extra menu items, and
    // the menu with its units of measure (units serve every company).
    {"BUFFET_INF_HOMENAGEADOS",
     "ID integer key; ID_EMPRESA integer key; ID_BUFFET_INF_PEDIDO integer key;"
     "ID_CLIENTE integer req; ID_PARENTESCO smallint; DATA_ALT timestamp; NOME string(50);"
     "COMO_CHAMAR string(50); DTNASCIMENTO date; FONE string(18); CELULAR string(18);"
     "EMAIL string(100)",
     KeySource::Caller},
    {"BUFFET_INF_UNIDADE",
     "ID integer key; UNIDADE_MEDIDA string(20) req; DATA_ALT timestamp"},
    {"BUFFET_INF_CARDAPIO",
     "ID integer key; ID_EMPRESA integer req; ID_UNIDADE integer req; DESCRICAO string(80) req;"
     "VALOR decimal(15,2) req; DATA_ALT timestamp"},
    {"BUFFET_INF_PED_CARD_ADIC",
     "ID_PEDIDO integer key; ID_EMPRESA integer key; ID_CARDAPIO integer key;"
     "QUANTIDADE decimal(15,2) req; VALOR decimal(15,2) req; CORTESIA char(1) req;"
     "DATA_ALT timestamp",
     KeySource::Caller},
};
// clang-format on

QString sqlType(const FieldDef &d)
{
    // Maps a parsed field to the column type in CREATE TABLE. What size means depends on the type:
    // a length for String and FixedChar, the number of decimals for BCD, and nothing for the types
    // that write a fixed word. Existing databases are not touched by a change here; it only alters
    // the tables created from then on.
    switch (d.type) {
    case FieldType::String:
        // The length goes in exactly as declared, with no lower bound, so a string column must
        // state a positive length: string(50) becomes VARCHAR(50). Firebird counts this length in
        // characters of the column's character set, not in bytes.
        return QStringLiteral("VARCHAR(%1)").arg(d.size);
    // Both kinds share CHAR because Firebird pads either to its full width. A field that carries
    // no size has 0 there, and CHAR(0) is not a valid column, so the length is raised to at least
    // 1: size 0 gives CHAR(1), while char(8) stays CHAR(8).
    case FieldType::FixedChar:
    case FieldType::Boolean:
        return QStringLiteral("CHAR(%1)").arg(qMax(d.size, 1));
    // A 16-bit column holds -32768 to 32767. VENDEDOR.ID is declared this way and is numbered by a
    // generator that counts in 64 bits, so the column and not the generator sets how high seller
    // numbers can go.
    case FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    // This is the only whole-number type here as wide as a Firebird generator. Columns declared as
    // integer get 32 bits and stop at 2147483647.
    case FieldType::LargeInt:
        return QStringLiteral("BIGINT");
    // The names cross over between the two sides: a Float field is the 8-byte type, which Firebird
    // calls DOUBLE PRECISION. Writing FLOAT here would halve the storage and cut the precision
    // from about 15 to about 7 significant digits.
    case FieldType::Float:
        return QStringLiteral("DOUBLE PRECISION");
    // Firebird's FLOAT is the 4-byte type, so it belongs to Single and not to Float. With about 7
    // significant digits, an amount such as 1234567.89 comes back rounded. CLIENTE_TROCA_HAVER
    // declares its amounts as single.
    case FieldType::Single:
        return QStringLiteral("FLOAT");
    // Currency always gets four decimals, whatever size and precision the field carries. The money
    // columns of kTables are declared as decimal instead, so they take the BCD case below and keep
    // the decimals written in their own declaration.
    case FieldType::Currency:
        return QStringLiteral("DECIMAL(18,4)");
    case FieldType::BCD:
        // For this type precision is the total number of digits and size the digits after the
        // point, so precision 15 with size 6 gives DECIMAL(15,6), which leaves 9 digits before the
        // point. Precision is capped at 18, what a 64-bit scaled integer can hold: 20 with size 2
        // becomes DECIMAL(18,2). Only the total is capped; the decimals pass through unchanged.
        return QStringLiteral("DECIMAL(%1,%2)").arg(qMin(d.precision, 18)).arg(d.size);
    // In Firebird's SQL dialect 3 a DATE holds the day alone and a TIME the time of day alone. A
    // column that needs both must be declared as timestamp; sales such as CUPOMFISCAL keep the two
    // apart in DATA and HORA.
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Time:
        return QStringLiteral("TIME");
    // The names differ here: DateTime is the field type and TIMESTAMP the column type. Mapping it
    // to DATE would drop the time of day from columns such as LOG.DATAHORA.
    case FieldType::DateTime:
        return QStringLiteral("TIMESTAMP");
    // Sub-type 1 marks the blob as text, which lets Firebird convert it between character sets.
    // The segment size is a hint for programs that read in pieces and not a limit: a note may be
    // far longer than 80 bytes.
    case FieldType::Memo:
        return QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 80");
    // Sub-type 0 marks raw bytes, which Firebird passes on without character conversion. Pictures
    // such as EMPRESA.LOGO and PRODUTO.FOTO need this, since converting them as text would damage
    // them.
    case FieldType::Blob:
        return QStringLiteral("BLOB SUB_TYPE 0 SEGMENT SIZE 80");
    // These two have no column form and leave the switch for the throw below. They are listed by
    // name instead of under a default label, so a compiler that checks switches over enumerations
    // can warn when a new field type has no case here.
    case FieldType::Unknown:
    case FieldType::DataSet:
        break;
    }
    // Reached for the two types above and for a value outside the enumeration. Throwing stops the
    // whole list from being built: create calls statements() before it executes anything, so one
    // column without a type ends the run with no table made, and the message names the column.
    throw DataSetError(QStringLiteral("O campo %1 não tem tipo de coluna").arg(d.name));
}

// Firebird names are at most 31 characters: a table whose trigger name would be longer drops
// the "_ID" part of it.
QString keyTriggerName(const QString &table)
{
    // The fixed parts take 9 characters, so the full form fits names of up to 22.
    // PEDIDO_COMPRA_PREV_FAT has 22 and gives exactly 31. The ID in the name is fixed text, not
    // the key column: PERFIL gets TR_PERFIL_ID_BI although its trigger fills PKIDPERFIL.
    const QString full = QStringLiteral("TR_%1_ID_BI").arg(table);
    // The short form adds only 6 characters, so it fits names of up to 25.
    // BUFFET_INF_PACOTES_PRECOS has exactly 25: the full form would have 34 characters, and the
    // short one, TR_BUFFET_INF_PACOTES_PRECOS_BI, has 31. A longer table name that needs a trigger
    // would exceed the limit even here; the longer names in kTables use KeySource::Caller, which
    // makes no trigger.
    return full.size() <= 31 ? full : QStringLiteral("TR_%1_BI").arg(table);
}

// Rows and objects that a new installation's database holds besides the tables.
const char *const kExtra[] = {
    // The placeholder company that first-run setup turns into the real one.
    "INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, UF, CNPJ, DTCADASTRO) "
    "VALUES (1, 'EMPRESA PADRÃO', 'EMPRESA PADRÃO', 0, 'SP', '00.000.000/0000-00', CURRENT_DATE)",
    "ALTER SEQUENCE GEN_EMPRESA_ID RESTART WITH 1",
    // A receivable's payment names its cash movement. The movement cannot go while payments
    // name it: a reversal removes the payments itself and recomputes what they paid, since
    // one movement may carry the payments of many instalments (a lot settled at present value).
    "ALTER TABLE LANCAMENTO_A_RECEBER_PG ADD CONSTRAINT FK_LANC_A_RECEBER_PG_CAIXAM "
    "FOREIGN KEY (ID_CAIXA_MOVIMENTO, ID_EMPRESA) REFERENCES CAIXA_MOVIMENTO (ID, ID_EMPRESA) "
    "ON UPDATE CASCADE",
};

} // namespace

namespace BaseSchema {

// Gives read access to the declarations themselves, in the order in which they are created.
const std::vector<BaseTable> &tables()
{
    // Returns a reference to the one list, not a copy, and it stays valid for the rest of the
    // program's run. The list is filled while this file's static objects are initialised, so a
    // static object in another source file must not call this from its own initialiser: the list
    // could still be empty then.
    return kTables;
}

// Builds the SQL for one table, in an order that can be executed as it stands. The result holds
// one statement when the caller supplies the keys, two when only a generator is wanted, and three
// when a trigger draws the number as well. It only assembles text and does not touch the database.
QStringList statementsFor(const BaseTable &table)
{
    // Table and column names are plain ASCII, which reads the same in Latin-1 and UTF-8. An
    // accented character in a declaration would need the UTF-8 conversion that statements() uses
    // for kExtra.
    const QString name = QString::fromLatin1(table.name);
    // The column text in kTables is split over several literals, which the compiler joins with
    // nothing in between. The semicolon at the end of each piece is therefore what separates its
    // last column from the first column of the next piece; without it the two would reach the
    // parser as one. The parsed order is kept and decides both the column order and which column
    // the trigger fills.
    const std::vector<FieldDef> fields = parseFieldDefs(QString::fromLatin1(table.columns));
    // Two lists grow side by side: cols takes every column definition and later the key
    // constraint, while keys takes only the names that make up the primary key.
    QStringList cols, keys;
    // For PRODUTO_MARCA the loop leaves three definitions, ID INTEGER NOT NULL, DESCRICAO
    // VARCHAR(50) NOT NULL and DATA_ALT TIMESTAMP, and one key name, ID.
    for (const FieldDef &d : fields) {
        // A key column must not be nullable, because Firebird refuses a primary key over a
        // nullable column, so key implies NOT NULL without a separate req. Columns marked req
        // alone matter too: PRODUTO.ID is no key here, but it has to be NOT NULL already for the
        // upgrade to declare the primary key on it.
        const bool notNull = d.required || d.key;
        // Firebird expects DEFAULT before NOT NULL, so the order of the parts is fixed. The
        // default is inserted as SQL text, quotes included: TIPO_CONTA char(1) req default('C')
        // becomes TIPO_CONTA CHAR(1) DEFAULT 'C' NOT NULL. An absent part is an empty string that
        // brings no stray space, since each part carries its own leading space. Passing all four
        // to a single arg call also keeps a percent sign in a default from being taken for a
        // placeholder.
        cols << QStringLiteral("%1 %2%3%4")
                    .arg(d.name, sqlType(d),
                         d.defaultValue.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + d.defaultValue,
                         notNull ? QStringLiteral(" NOT NULL") : QString());
        // Names are gathered in column order, so that order becomes the order of the key: CLIENTE
        // gets (ID,ID_EMPRESA). Moving a key column within a declaration also changes the index
        // behind the key, which serves searches on its leading columns.
        if (d.key)
            keys << d.name;
    }
    // Some tables declare no key, such as CLIENTEFILHOS and SEQUENCIAL_NFE, whose key the upgrade
    // adds. They must get no constraint at all, since PRIMARY KEY with an empty list is a syntax
    // error that would lose the whole table.
    if (!keys.isEmpty()) {
        // An empty name selects the default, PK_ followed by the table name. LOG gives its own,
        // PKLOG, where the default would be PK_LOG. The test reads the first character, so the
        // field must point to a string, empty if need be, and must not be null.
        const QString pk = *table.primaryKeyName ? QString::fromLatin1(table.primaryKeyName)
                                                 : QStringLiteral("PK_") + name;
        // The key is written as a table constraint after the columns, because a constraint
        // attached to one column could not cover keys of several. Naming it matters as well:
        // Firebird would otherwise invent a name, and a later ALTER TABLE needs to know the name
        // to drop the constraint.
        cols << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(pk, keys.join(','));
    }
    // The table comes first, since the trigger below is attached to it. For PRODUTO_MARCA this
    // reads CREATE TABLE PRODUTO_MARCA (ID INTEGER NOT NULL, DESCRICAO VARCHAR(50) NOT NULL,
    // DATA_ALT TIMESTAMP, CONSTRAINT PK_PRODUTO_MARCA PRIMARY KEY (ID)).
    QStringList out{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(name, cols.join(QStringLiteral(", ")))};
    // With Caller nothing numbers the rows, so an insert must bring every key value itself. This
    // suits tables whose key is made of other tables' numbers, such as PRODUTOESTOQUE with its
    // company and product, and link tables that have no number of their own.
    if (table.keys == KeySource::Caller)
        return out;
    // The default name adds 7 characters, so it fits tables of up to 24: LANCAMENTO_A_RECEBER_ANT
    // has 24 and gives exactly 31. BUFFET_INF_PACOTES_PRECOS has 25 and would give 32, one over
    // Firebird's limit, which is why its entry names GEN_BUFFET_INF_PAC_PRECOS_ID. The generator
    // name follows the primary key name in an entry, so such an entry passes an empty string for
    // the latter to keep its default.
    const QString generator = *table.generatorName ? QString::fromLatin1(table.generatorName)
                                                   : QStringLiteral("GEN_%1_ID").arg(name);
    // Made before the trigger, because Firebird compiles the trigger body when it is created and
    // rejects a generator it cannot find. For GeneratorOnly the list ends here: the generator
    // exists, but an insert that leaves the number out does not get one from these statements.
    out << QStringLiteral("CREATE SEQUENCE ") + generator;
    // The trigger is limited to Generator. PRODUTO uses GeneratorOnly because the upgrade declares
    // its key trigger, and EVENTOS_VENDAS because the screen that writes the sale takes the number
    // itself.
    if (table.keys == KeySource::Generator) {
        // The numbered column is the first one declared, whether or not it belongs to the primary
        // key. In BANCO that is ID, while the key is CODIGO; in PRODUTOSETOR it is IDSETOR. A
        // table with a trigger must therefore declare its generated number first, and must declare
        // at least one column, since front() on an empty list is undefined.
        const QString key = fields.front().name;
        // A number is drawn only when the insert leaves the column null. Rows that bring their own
        // value keep it, which is needed for customers copied to another company under the same
        // key and for the rows with key 0. Such values do not advance the generator. The trigger
        // runs before Firebird checks NOT NULL, so an insert may omit the column. GEN_ID adds 1
        // and returns the new value, so a fresh generator gives 1 to the first row; a number drawn
        // by an insert that is rolled back is not given out again.
        out << QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS "
                              "BEGIN IF (NEW.%3 IS NULL) THEN NEW.%3 = GEN_ID(%4, 1); END")
                   .arg(keyTriggerName(name), name, key, generator);
    }
    // For PRODUTO_MARCA the list is now the table, the sequence GEN_PRODUTO_MARCA_ID and the
    // trigger TR_PRODUTO_MARCA_ID_BI, to be executed in that order.
    return out;
}

// Builds the complete script for an empty database, from the declarations on each call. It is a
// list and not one text because the trigger bodies contain semicolons: joining the statements and
// splitting them again at semicolons would cut every trigger in pieces.
QStringList statements()
{
    QStringList out;
    // The tables carry no foreign keys in their own statements, so their order in kTables is free
    // as far as Firebird is concerned. A constraint between two tables belongs in kExtra, where
    // both already exist.
    for (const BaseTable &t : kTables)
        out << statementsFor(t);
    // These must follow the tables and keep their own order. The company row is inserted with the
    // explicit number 1, which the key trigger leaves alone, so the sequence is set by the
    // statement after it. The insert names every column of EMPRESA that is NOT NULL; a new
    // required column there without a default needs a value in it too. The foreign key needs
    // CAIXA_MOVIMENTO to have the primary key (ID, ID_EMPRESA), in line with the columns it refers
    // to.
    for (const char *s : kExtra)
        out << QString::fromUtf8(s);
    // These texts contain accented letters, as in the company's name, and are stored as UTF-8.
    // Read as Latin-1, each such letter would turn into two wrong characters in the database.
    return out;
}

// Runs the whole script on an open connection and returns the statements that failed; an empty
// list means that all of them succeeded. It expects a database without these tables. Nothing here
// tests for existing objects, so on a filled database the CREATE statements come back as failures,
// while the statement that restarts the company sequence can still take effect.
QStringList create(SqlConnection &connection)
{
    // Failures are collected so that one bad statement does not keep the other tables from being
    // created. The caller has to look at the list: apart from a lost database, a statement the
    // database refuses is reported only there and not by an exception.
    QStringList failed;
    // The list is built once, in full, before the first statement runs, and outside the try block.
    // An error in a declaration, such as a column without a type, therefore leaves this function
    // as an exception while the database is still untouched.
    for (const QString &s : statements()) {
        // The try block covers a single statement, so the loop goes on with the next one after a
        // failure. Failures can follow from one another: if a CREATE TABLE is refused, the CREATE
        // TRIGGER for that table is refused too and both appear in the result, so the first entry
        // for a table is the one to read first.
        try {
            // Each string is passed on whole, as one statement, including the semicolons inside a
            // trigger body.
            connection.execute(s);
        } catch (const DatabaseError &e) {
            // A database that cannot be written any more fails every statement that follows.
            if (FirebirdConnect::isLostDatabase(e))
                throw;
            // Each entry is the SQL text, a tab and the database's message. The statements built
            // here contain no tab, so the first tab in an entry separates the two parts even if
            // the message has tabs of its own.
            failed << s + '\t' + e.message();
        }
    }
    // Reached only when the loop has gone through the whole script. If the database is lost
    // midway, the exception leaves instead, and the failures gathered up to then are not handed to
    // the caller.
    return failed;
}

} // namespace BaseSchema
