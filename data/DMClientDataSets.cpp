/*
 * Turns a static table of text declarations into the live client datasets of TDMClient and ties
 * each one to a public pointer member. declareAccessAndPeople() comes first: it passes the table
 * row by row to declare(), then adjusts single datasets by name and adds one held in memory.
 * bindMembers() comes after all declarations and looks every dataset up by that same name. The two
 * are held together by names and by m_order, so a dataset added on one side only stops with a
 * logic_error. cdsProduto is bound here although the table does not declare it.
 */
#include "data/DMClient.h"

#include <iterator>
#include <stdexcept>

// The client datasets of the main module for access, people, reference tables and settings.
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, edit masks, calculated and lookup fields), design query
// and index order.

namespace {

using namespace DeclShorthands;

// The log rows with the name of the user who wrote them.
const char *const kLogSelect =
    " select L.* , (U.Nome)As NomeUsuario  From Log L "
    " left join Usuario U on L.ID_Usuario = U.PKIDUSUARIO ";

// clang-format off
const DataSetDecl kAccessAndPeople[] = {
    {"cdsPerfil", "PERFIL", "dspPerfil", "sdsPerfil", kCascade | kQuote, kAll,
     "PKIDPERFIL integer key; NOME string(25); DESCRICAO string(80); "
     "sdsPerfil_permissao dataset",
     // The built-in profile 0 is never listed.
     "select DESCRICAO, NOME, PKIDPERFIL from PERFIL where PKIDPERFIL <> 0 "
     "order by DESCRICAO, NOME"},
    {"cdsPerfil_Permissao", "PERFIL_PERMISSAO", "dspPerfil_permissao", "sdsPerfil_permissao",
     kQuote, kAll,
     "PKIDPERFIL integer key; NOME string(50) key; CAPTION string(80); PERMISSAO char(1); "
     "CATEGORIA string(50); CONSULTAR char(1); INSERIR char(1); ALTERAR char(1); "
     "EXCLUIR char(1); IMPRIMIR char(1)",
     "select * from PERFIL_PERMISSAO where PKIDPERFIL = :PKIDPERFIL "
     "order by CATEGORIA, CAPTION, NOME"},
    {"cdsUsuario", "USUARIO", "dspUsuario", "sdsUsuario", 0, kAll,
     "PKIDUSUARIO integer key; ID_EMPRESA integer req; NOME string(50); LOGIN string(12) req; "
     "SENHA string(45) req; ATIVO char(1); FKIDPERFIL smallint; ADMINISTRADOR char(1); "
     "IND_AUTORIZACAO char(1); AUDITOR_CAIXA char(1); ID_VENDEDOR integer; DT_ALT date req; "
     "Perfil string(50) lookup(cdsPerfil, FKIDPERFIL=PKIDPERFIL, NOME)",
     // The users of the built-in profile 0 are never listed.
     "select * from USUARIO where FKIDPERFIL <> 0 order by NOME"},
    {"cdsUsuario_Empresas", "USUARIO_EMPRESAS", "dspUsuario_Empresas", "sdsUsuario_Empresas",
     kText, kAll,
     "ID_USUARIO integer req; ID_EMPRESA integer req; "
     "lookEmpresa string(50) lookup(cdsEmpresa, ID_EMPRESA=ID, RAZAOSOCIAL)"},
    {"cdsLog", "LOG", "dspLog", "sdsLog", kCascade | kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_USUARIO integer req; ACAO string(1) req; "
     "TABELA string(30); DATAHORA timestamp req; CAMPOS memo; IP string(15); "
     "SERIEHD string(30); NOMEUSUARIO string(50); JUSTIFICACAO memo; SISTEMA char(3); "
     "xAcao string(40) calc",
     kLogSelect},
    {"cdsVersao", "VERSAO", "dspVersao", "sdsVersao", kBlobs | kText, kAll,
     "ID integer req; MODULO string(50); VERSAO string(10); REESTRUTURA char(1)"},
    {"cdsEmpresa", "EMPRESA", "dspEmpresa", "sdsEmpresa", kBlobs | kCascade | kText, kKeyOnly,
     "ID integer key; NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req; "
     "ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); "
     "ID_MUNICIPIO integer req; CEP string(10) mask(99.999-999); UF char(2); "
     "FONE1 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "FONE2 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "FAX1 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "FAX2 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "CELULAR1 string(18) mask((999)99999-9999;1;_); "
     "CELULAR2 string(18) mask((999)99999-9999;1;_); EMAIL1 string(100); EMAIL2 string(100); "
     "CNPJ string(18) mask(99.999.999/9999-99); CONTATO1 string(34); CONTATO2 string(34); "
     "CONTATO3 string(34); DTCADASTRO date; DATA_ALT timestamp; "
     "INSCRICAO_ESTADUAL string(30); INSCRICAO_ESTADUAL_ST string(30); "
     "INSCRICAO_MUNICIPAL string(30); INSCRICAO_JUNTA_COMERCIAL string(30); "
     "DATA_INSC_JUNTA_COMERCIAL date; TIPO char(1); DATA_INICIO_ATIVIDADES date; "
     "SUFRAMA string(9); CRT char(1); TIPO_REGIME char(1); ALIQUOTA_PIS decimal(15,6); "
     "ALIQUOTA_COFINS decimal(15,6); CODIGO_IBGE_CIDADE integer; CODIGO_IBGE_UF integer; "
     "COD_TERCEIROS decimal(15,6); COD_GPS integer; ALIQUOTA_SAT decimal(15,6); LOGO blob; "
     "LOGO_SIZE decimal(15,2); CNAE string(7); NOME_PAIS string(60); CODIGO_PAIS integer; "
     "ALIQUOTA_ICMS decimal(15,6); PIS decimal(15,6); COFINS decimal(15,6); "
     "VINCO_IDKEYEMPRESA string(40); ATIVO_APP char(1); ATIVO char(1); "
     "lookupMunicipio string(50) lookup(cdsMunicipoLookup, ID_MUNICIPIO=ID, NOMEACENTUADO)"},
    {"cdsEmpresaConsulta", "EMPRESA", "dspEmpresaConsulta", "sdsEmpresaConsulta",
     kCascade | kText, kKeyOnly,
     "ID integer req; NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req; "
     "CNPJ string(18); TIPO_REGIME char(1)"},
    {"cdsConfiguracoesGerais", "CONFIGURACOES_GERAIS",
     "dspConfiguracoesGerais", "sdsConfiguracoesGerais", kBlobs | kCascade | kText, kKeyOnly,
     "ID integer key; DATA_ALT timestamp; SALVAR_LOG char(1); PRODUTO_ALT_PVENDA char(1); "
     "PRODUTO_ALT_PCUSTO char(1); PRODUTO_ALT_PCOMPRA char(1); PRODUTO_ALT_COMISSAO char(1); "
     "PRODUTO_EXCLUIR_SENHA char(1); CLIENTE_CPFCNPJ char(1); CLIENTE_EXCLUIR_SENHA char(1); "
     "CLIENTE_MUNICIPIO_PADRAO char(1); CLIENTE_ID_MUNICIPIO_PADRAO integer; "
     "FORNECEDOR_CPFCNPJ char(1); FORNECEDOR_EXCLUIR_SENHA char(1); PAROCO_CPFCNPJ char(1); "
     "PAROCO_EXCLUIR_SENHA char(1); CATEQUISTA_CPFCNPJ char(1); "
     "CATEQUISTA_EXCLUIR_SENHA char(1); VENDEDOR_CPFCNPJ char(1); "
     "VENDEDOR_EXCLUIR_SENHA char(1); CUPOM_EXCLUIR_SENHA char(1); "
     "NOTAFISCAL_EXCLUIR_SENHA char(1); TRANSPORTADORA_EXCLUIR_SENHA char(1); "
     "FORMAPAGTO_EXCLUIR_SENHA char(1); TIPOPAGAMENTO_EXCLUIR_SENHA char(1); "
     "TIPODOCUMENTO_EXCLUIR_SENHA char(1); PAROQUIA_EXCLUIR_SENHA char(1); "
     "SENHA_MASTER string(40); PAROQUIA_CPFCNPJ string(40); TSTLOG date; TST char(1); "
     "ABRE_TELA_SEPARADA char(1); PRODUTO_MARGEM_PARA_VENDA decimal(15,2); "
     "CONTA_RECEBER_ID_PLANO_CONTA integer; CHEQUE_DEV_PG_ID_PLANO_CONTA integer; "
     "CONTA_PAGAR_ID_PLANO_CONTA integer; VENDA_A_VISTA_ID_PLANO_CONTA integer; "
     "VENDA_A_PRAZO_ID_PLANO_CONTA integer; ORDEMSERVICO_ID_PLANO_CONTA integer; "
     "OS_ID_PLANO_CONTA_A_PRAZO integer; VENDER_COM_ESTOQUE_ZERO char(1); "
     "CONTA_RECEBER_JUROS float; CONTA_RECEBER_MULTA float; CONTA_RECEBER_DESCONTO float; "
     "CONTA_RECEBER_DIA_CARRENCIA integer; ALIQICMSNFE float; CFOPDEVOLUCAO string(7); "
     "IND_AUTORIZACAO char(1); ID_EMPRESA integer req; CONTA_RECEBER_VER_RAZAO char(1); "
     "CONTA_PAGAR_VER_RAZAO char(1); CLIENTE_TIPO_PADRAO integer; "
     "VENDEDOR_COMISSAO_PADRAO decimal(15,2); FORNECEDOR_TIPO_PADRAO integer; "
     "EMPRESA_SMS_PADRAO integer; BUFFET_INF_PAC_PROMOCAO memo; "
     "BUFFET_INF_PAC_FORMAPGTO memo; IGPM_BLOQUEAR char(1); "
     "CONTA_RECEBER_SEG_DIAS_BAIXA integer; CONTA_PAGAR_SEG_DIAS_BAIXA integer; "
     "CAIXA_CONTROLAR_CX_UNICO char(1); QUITARAMORTIZARSEMIGPM string(1); "
     "USARMARGEMSUBSETOR string(1); SERIE_NFE_PRINCIPAL_EMPRESA string(3); "
     "IMPRIMIR_ETIQUETA_NFCUPOM char(1); INF_ADD_INDUSTRIALIZACAO string(200); "
     "INF_ADD_MAO_OBRA string(200); PERMITE_EDITAR_IMPOSTO_NF string(1); "
     "FORMA_VISUALIZAR_PREDANFE integer; VERIFICA_IGPM_BC char(1); "
     "SUBTRAIR_CHEQUE_PRE char(1); BANCO_CONTA_CONCILIAR char(1); "
     "INSERIR_CHEQUE_NO_EXTRATO_AUTO char(1); BAIXAR_COM_ESTOQUE_ZERO char(1); "
     "GUARDAR_NUM_NF_NO_NUM_DOC char(1); INCLUIR_NF_JA_COM_NUMERO char(1); "
     "CONSULTA_SETOR_ARVORE char(1); UTILIZA_CAIXA_TESOURARIA char(1); "
     "USAR_DESCRICAO_LONGA_CUPOM char(1); USAR_DESCRICAO_LONGA_NF char(1); "
     "USARANALISECLIENTECUPOM char(1); PERMITE_EDITAR_PRECO_OS char(1); "
     "FORMA_EMITIR_NFE integer; USAR_EMPRESAS_USUARIO char(1); VER_CLIENTE_EMPRESA char(1); "
     "VER_FORMPAGTO_EMPRESA char(1); VER_PRODUTO_EMPRESA char(1); TAXA_SERVICO decimal(15,2); "
     "JUROS_QUITACAO_LOTE decimal(15,2); SALVAR_DESCR_OS_CAIXA char(1); "
     "SALVAR_DESCR_FORN_CAIXA char(1); UTILIZAR_AUTORIZACAO_PEDIDO char(1); "
     "SENHA_ATUAL integer; PERMITE_EDITAR_PRECO_PEDIDO char(1); PR_COMPRA_NO_PEDIDO char(1); "
     "NF_ENTRADA_CALC_VL_UNIT char(1); USAR_PRECO_PROD_EMPRESA char(1); "
     "SEPRAR_VENCTO_TPRODUTO char(1); PRODUTO_VERIFICA_PROMOCAO char(1); "
     "UTILIZAR_PLANO_CONTA_FORNEC char(1); ACORDO_MULTA float; ACORDO_JUROS float; "
     "LIMITE_DESCONTO_VENDA decimal(15,2); OBS_OS string(1000); PRODUTO_ROMANEIO char(1); "
     "lookupIDPlanoContaContaReceber string(50) lookup(DMClient2.cdsPlano_Conta, "
     "CONTA_RECEBER_ID_PLANO_CONTA=ID, DESCRICAO); "
     "lookupIDPlanoContaChequeDevPG string(50) lookup(DMClient2.cdsPlano_Conta, "
     "CHEQUE_DEV_PG_ID_PLANO_CONTA=ID, DESCRICAO); "
     "lookupIDPlanoContaContaPagar string(59) lookup(DMClient2.cdsPlano_Conta, "
     "CONTA_PAGAR_ID_PLANO_CONTA=ID, DESCRICAO); "
     "lookupIDPlanoContaVendaAVista string(50) lookup(DMClient2.cdsPlano_Conta, "
     "VENDA_A_VISTA_ID_PLANO_CONTA=ID, DESCRICAO); "
     "lookupIDPlanoContaVendaPrazo string(50) lookup(DMClient2.cdsPlano_Conta, "
     "VENDA_A_PRAZO_ID_PLANO_CONTA=ID, DESCRICAO); "
     "lookupIDPlanoConta_OS string(50) lookup(DMClient2.cdsPlano_Conta, "
     "ORDEMSERVICO_ID_PLANO_CONTA=ID, DESCRICAO); "
     "lookupIDPLanoContaOSPRazo string(50) lookup(DMClient2.cdsPlano_Conta, "
     "OS_ID_PLANO_CONTA_A_PRAZO=ID, DESCRICAO); "
     "lookUpEmpresa_Padrao_SMS string(100) lookup(CustomersData.cdsEmpresas_SMS, "
     "EMPRESA_SMS_PADRAO=ID, NOME)",
     "", "ID_EMPRESA"},
    {"cdsNFE_Configuracao", "NFE_CONFIGURACAO", "dspNFE_Configuracao", "sdsNFE_Configuracao",
     kCascade | kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; CERTIFICADO_DIGITAL_SERIE string(100); "
     "CERTIFICADO_DIGITAL_CAMINHO memo; CERTIFICADO_DIGITAL_SENHA string(450); "
     "TIPO_EMISSAO integer; FORMATO_IMPRESSAO_DANFE integer; PROCESSO_EMISSAO integer; "
     "VERSAO_PROCESSO_EMISSAO string(20); CAMINHO_LOGOMARCA memo; SALVAR_XML char(1); "
     "CAMINHO_SALVAR_XML memo; CAMINHO_SCHEMAS memo; CAMINHO_ARQUIVO_DANFE memo; "
     "CAMINHO_SALVAR_PDF memo; WEBSERVICE_UF char(2); WEBSERVICE_AMBIENTE integer; "
     "WEBSERVICE_PROXY_HOST string(100); WEBSERVICE_PROXY_PORTA integer; "
     "WEBSERVICE_PROXY_USUARIO string(100); WEBSERVICE_PROXY_SENHA string(450); "
     "WEBSERVICE_VISUALIZAR char(1); EMAIL_SERVIDOR_SMTP string(100); EMAIL_PORTA integer; "
     "EMAIL_USUARIO string(100); EMAIL_SENHA string(450); EMAIL_ASSUNTO string(100); "
     "EMAIL_AUTENTICA_SSL char(1); EMAIL_TEXTO memo; USAR_NFCE char(1); "
     "USAR_NFE_DIRETO char(1); INFO_COMPL_PADRAO memo; CODIGO_CSC_IDTOKEN string(250); "
     "VINCO_IDKEYSISTEMA_NFSAIDA string(40); VINCO_IDKEYSISTEMA_NFE string(40); "
     "VINCO_IDKEYSISTEMA_NFCE string(40); VINCO_IDKEYSISTEMA_CCE string(40); "
     "VINCO_IDKEYSISTEMA_CCE_SAIDA string(40); CODIGO_CSC string(250); SSLLIB integer; "
     "CRYPTLIB integer; HTTPLIB integer; XMLSIGNLIB integer; SSLTYPE integer"},
    {"cdsMunicipio", "MUNICIPIO", "dspMunicipio", "sdsMunicipio", kBlobs | kText, kAll,
     "ID integer key; CD_FEDERAL integer; CD_ESTADUAL integer; CD_PREVIDENCIA integer; "
     "CD_ZONAFRANCA integer; NOME string(40); UF char(2); NOMEACENTUADO string(40)",
     // By name, the way the lookups and lists are searched: the country's 5,570 by their codes
     // would put "Campinas do Piauí" before "Campinas" and a state's towns apart by state.
     "select * from MUNICIPIO order by NOME, UF"},
    {"cdsMunicipoLookup", "MUNICIPIO", "dspMunicipoLookup", "sdsMunicipoLookup",
     kBlobs | kText, kAll,
     "ID integer key; NOME string(40); NOMEACENTUADO string(40); UF char(2)"},
    {"cdsPAIS", "PAIS", "dspPAIS", "sdsPAIS", kBlobs | kCascade | kText, kKeyOnly,
     "ID integer req; CODIGO integer req; NOME_EN string(100); NOME_PTBR string(100); "
     "SIGLA2 char(2); SIGLA3 char(3)"},
    {"cdsUnidadeMedida", "UNIDADEMEDIDA", "dspUnidadeMedida", "sdsUnidadeMedida",
     kBlobs | kText, kAll,
     "ID integer key; DESCRICAO string(20); MULTIPLICADOR decimal(15,2); "
     "UN_MED_ABREVIATURA string(3); ATIVO char(1); MOSTRAR_ROMANEIO char(1); "
     "MOSTRAR_ATRIBUTOS_ENTRADA char(1)"},
    {"cdsUnidadeMedida_De_para", "UNIDADEMEDIDA_DE_PARA",
     "dspUnidadeMedida_De_Para", "sdsUnidadeMedida_de_para", kDetails | kText, kAll,
     "ID_UNIDADE_DE integer req; ID_UNIDADE_PARA integer req"},
    {"cdsECF", "ECF", "dspECF", "sdsECF", kCascade | kQuote, kKeyOnly,
     "ID smallint key; MARCA string(30); MODELO string(30); SERIE string(25); "
     "VERSAOFIRMWARE string(15); VERSAODLL string(15); DATA_ALT date; ATIVO char(1)"},
    {"cdsFormaPagamento", "FORMAPAGAMENTO", "dspFormaPagamento", "sdsFormaPagamento",
     kBlobs | kCascade | kText, kKeyOnly,
     "ID integer key; ID_EMPRESA integer req; DESCRICAO string(30); TIPONOTA char(1); "
     "QTDPARCELAS integer; ACRESCIMO decimal(15,2); DESCONTO decimal(15,2); "
     // 45 instalment day counts, each of three digits followed by a slash.
     "FORMACALCULO string(200) mask("
     "999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/"
     "999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/999/"
     "999/999/999/999/999/;1;_); "
     "DATA_ALT timestamp req; GERACREDIARIO char(1); COMISSAO decimal(15,2); "
     "TIPOAVISTA char(1); TODOS_TIPOPAGAMENTO char(1) req; LISTAR_VENDAS_EXTERNA char(1); "
     "ATIVO char(1); ID_FORMAPAGAMENTO_GRUPO integer req"},
    {"cdsFormaPagamento_Grupo", "FORMAPAGAMENTO_GRUPO",
     "dspFormaPagamento_Grupo", "sdsFormaPagamento_Grupo", kCascade | kText, kKeyOnly,
     "ID integer req; DESCRICAO string(50)"},
    {"cdsTipoPagamento", "TIPOPAGAMENTO", "dspTipoPagamento", "sdsTipoPagamento",
     kCascade | kText, kKeyOnly,
     "ID integer key; DESCRICAO string(30) req; VINCULADO char(1); GERAR_A_RECEBER char(1); "
     "COMISSAO decimal(15,2); CHAMA_CAD_CHEQUE_EXTERNO char(1); SOMAR_CAIXA char(1); "
     "GERAR_COBRANCA char(1); ID_BANCO_CONTA integer; ID_NFCE_PAGTO integer req; "
     "ID_NFCE_BANDEIRACARTAO integer req; MOSTRAR_PDV char(1); CHAMA_CPF_PDV char(1); "
     "INFORMAR_VALORES_PDV char(1); TARIFA_CARTAO decimal(15,2); xVinculado string(5) calc; "
     "xGerar_a_Receber string(5) calc; xChama_Cheque string(5) calc; "
     "xSomar_Caixa string(5) calc; xGera_Cobranca string(5) calc"},
    {"cdsAuxiliar__", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll},
    {"cdsExecSQL__", "", "dspExcSQL", "sdsExecSQL", kText, kAll},
};
// clang-format on

} // namespace

// The field texts in the table have to agree with the statements that fill the datasets later:
// cdsEmpresaConsulta, for example, declares exactly the five columns the company summary queries
// select. A column added to one side needs adding to the other. Lookup fields name their source
// dataset, and that may stand further down: cdsUsuario_Empresas looks up in cdsEmpresa, and
// cdsEmpresa in cdsMunicipoLookup. Others point into DMClient2 and CustomersData, so a lookup
// cannot count on its source being declared by an earlier row.
void TDMClient::declareAccessAndPeople()
{
    // Rows without a design query, such as cdsEmpresa and cdsVersao, get their SQL from the
    // selection methods. cdsConfiguracoesGerais gives an empty query only to reach the index order
    // behind it. cdsAuxiliar__ and cdsExecSQL__ name neither table nor fields, so they are tied to
    // no fixed set of columns. When changing a mask, check it against the field's length: the 45
    // groups of FORMACALCULO take four characters each, 180 in all, which fits its string(200)
    // with the slashes stored.
    for (const DataSetDecl &decl : kAccessAndPeople)
        declare(decl);
    // Has to follow the loop, because dataSet() can find cdsEmpresa by name only once its row has
    // been declared. A packet size of 30 has records fetched in groups of at most 30, so 70
    // companies would come as 30, 30 and 10. SelecionaEmpresa() asks for one ID and needs a single
    // packet. The rows are wide and carry the LOGO blob, which makes the size of a packet matter
    // more here than for the summary in cdsEmpresaConsulta, whose packet size is not touched.
    dataSet(QStringLiteral("cdsEmpresa"))->setPacketRecords(30);
    // Makes the permissions a detail of the profile: with profile 3 current, the detail holds the
    // rows whose PKIDPERFIL is 3. The link rests on three things in the table that must stay in
    // step: the dataset field sdsPerfil_permissao in cdsPerfil, the :PKIDPERFIL parameter in the
    // detail's query, and PKIDPERFIL as the first part of the detail's key. NOME is the other
    // part, so a permission name occurs once in a profile. Both datasets must be declared before
    // this call.
    dataSet(QStringLiteral("cdsPerfil"))
        ->addNestedDetail(dataSet(QStringLiteral("cdsPerfil_Permissao")),
                          QStringLiteral("PKIDPERFIL"), QStringLiteral("PKIDPERFIL"));
    // Filled by nothing yet; the shape of a payment-book page.
    declareMemory("cdsAuxCarne",
                  "ID integer; Nome string(50); Endereco string(50); EnderecoNum integer; "
                  "Bairro string(50); Cidade string(50); Cep string(20); Mes string(20); "
                  "MesNum integer");
}

// Fills the public dataset pointers that the rest of the module uses directly, as in cdsEmpresa or
// cdsVersao. Call it once every dataset is declared, cdsProduto included; called too early it
// fails at the size check. Both failures are logic_error, not the Error that the data methods
// catch and report, because they mean that the declarations and the member list disagree, which no
// user action can mend. Stopping here keeps a null pointer from surfacing later in some screen.
void TDMClient::bindMembers()
{
    // Every dataset is a public member under its own name.
#define DATASET(name) {&TDMClient::name, #name}
    // Each entry pairs a pointer to member with the text of the same name, both made by the macro
    // from one word: DATASET(cdsPAIS) gives &TDMClient::cdsPAIS and "cdsPAIS", so the two cannot
    // drift apart. A name that is no member fails to compile; one that is a member but was never
    // declared is found out in the loop below. Odd spellings such as cdsMunicipoLookup have to be
    // kept the same in the class, the table and this list. The order of entries does not matter,
    // as the lookup goes by name.
    const std::pair<ClientDataSet *TDMClient::*, const char *> members[] = {
        DATASET(cdsPerfil), DATASET(cdsPerfil_Permissao), DATASET(cdsUsuario),
        DATASET(cdsUsuario_Empresas), DATASET(cdsLog), DATASET(cdsVersao), DATASET(cdsEmpresa),
        DATASET(cdsEmpresaConsulta), DATASET(cdsConfiguracoesGerais),
        DATASET(cdsNFE_Configuracao), DATASET(cdsMunicipio),
        DATASET(cdsMunicipoLookup), DATASET(cdsPAIS), DATASET(cdsUnidadeMedida),
        DATASET(cdsUnidadeMedida_De_para), DATASET(cdsECF), DATASET(cdsFormaPagamento),
        DATASET(cdsFormaPagamento_Grupo), DATASET(cdsTipoPagamento),
        DATASET(cdsAuxiliar__), DATASET(cdsExecSQL__), DATASET(cdsAuxCarne),
        DATASET(cdsProduto),
    };
#undef DATASET
    // Finds the dataset that was declared but not listed, which the loop below could not notice,
    // since it only walks the list. The 23 entries here stand for the 21 rows of the table,
    // cdsAuxCarne and cdsProduto. Declaring one more dataset makes m_order 24 long, and the start
    // stops here until its member is added to the list. The test comes before the loop, so on this
    // failure no pointer has been set yet.
    if (std::size(members) != m_order.size())
        throw std::logic_error("TDMClient: a dataset without its member");
    // Covers the opposite direction from the size check: a listed name that no declaration made.
    // If one dataset were renamed in the table alone, both sides would still count 23, and only
    // the lookup by name would show the difference. The message carries the name that was sought,
    // which is the member's name and not the new one in the table.
    for (const auto &[member, name] : members) {
        // Here member is a pointer to member, so this->*member is the real pointer field of this
        // object and the assignment fills it. The result is stored first and tested after, so when
        // the loop throws, the members before the failing one are already set, the failing one is
        // null and those after it are untouched. The object should therefore not be used after a
        // failure. The names are plain ASCII identifiers, which is why fromLatin1() is enough.
        this->*member = dataSet(QString::fromLatin1(name));
        if (!(this->*member))
            throw std::logic_error(std::string("TDMClient: no dataset ") + name);
    }
}
