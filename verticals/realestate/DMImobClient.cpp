/*
 * Holds the data sets of the real-estate module and fills them by SQL. The client's constructor
 * declares them from one table, keeps a pointer to each, resolves the lookups and attaches the
 * handlers of the calculated fields. After that each selection hands selecionar a data set, a
 * statement, its values and a description, while the deletions go through excluir. Several
 * selections share a data set (cdsAluguel_Cliente, cdsConsImovies, cdsRelVistoria,
 * cdsConsVistorias and the auxiliary ones), so a later call replaces the rows of an earlier one.
 * The inspection and inspection-photo selections that filter by company read it from DMClient,
 * which must exist by then.
 */
#include "verticals/realestate/DMImobClient.h"

#include "customers/CustomersData.h"
#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"

// Null until a server module is assigned to it; the destructor sets it back to null. The client
// reads it through servidor() at each call instead of keeping a copy.
TDM_Imob_Server *DM_IMOB_SERVER = nullptr;
// The same for the client module: whoever creates it assigns it, and its destructor clears it.
TDM_Imob_Client *DM_Imob_Client = nullptr;

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kDataSetsImob[] = {
    {"cdsIM_TipoTransacao", "IM_TIPOTRANSACAO", "dspIM_TipoTransacao", "sdsIM_TipoTransacao",
     kText, kAll, "ID integer req key; DESCRICAO string(50) req"},
    {"csdIM_TipoImovel", "IM_TIPOIMOVEL", "dspIM_TipoImovel", "sdsIM_TipoImovel", kText, kAll,
     "ID integer req key; DESCRICAO string(50)"},
    {"cdsIM_Imovel", "IM_IMOVEL", "dspIM_Imovel", "sdsIM_Imovel", kText, kAll,
     "ID integer req key; ID_TIPOTRANSACAO integer req; ID_TIPOIMOVEL integer req;"
     "ID_MUNICIPIO integer req; ENDERECO string(50); ENDERECONUM string(11); BAIRRO string(30);"
     "COMPLEMENTO string(30); CEP string(10); UF char(2); SITUACAO char(1); QUARTOS integer;"
     "SUITES integer; GARAGEM integer; SALAS integer; BANHEIRO integer;"
     "AREA_TERRENO decimal(18,2) fmt(#,##0.00); AREA_CONSTRUIDA decimal(18,2) fmt(#,##0.00);"
     "IPTU_VALOR decimal(18,2) fmt(#,##0.00); CONDOMINIO decimal(18,2) fmt(#,##0.00);"
     "SEGURO decimal(18,2) fmt(#,##0.00); VALOR decimal(18,2) fmt(#,##0.00);"
     "PODE_DIVULGAR char(1); AFIXAR_PLACA char(1); ACEITA_FINANCIAMENTO char(1);"
     "TEM_INQUILINO char(1); INQUILINO_INTERESSADO char(1); OUTRA_IMOBILIARIA char(1);"
     "QTDE_IMOBILIARIA integer; TIJOLOS char(1); BANHEIRO_INTERNO char(1); LAJE char(1);"
     "OBSERVACOES memo; xSituacao string(15) calc;"
     "lookTipoTransacao string(50) lookup(cdsIM_TipoTransacao, ID_TIPOTRANSACAO=ID, DESCRICAO);"
     "lookTipoImovel string(50) lookup(csdIM_TipoImovel, ID_TIPOIMOVEL=ID, DESCRICAO);"
     "lookMunicipio string(40) lookup(DMClient.cdsMunicipio, ID_MUNICIPIO=ID, NOMEACENTUADO)"},
    {"cdsIM_Caracteristicas", "IM_CARACTERISTICAS", "dspIM_Caracteristicas",
     "sdsIM_Caracteristicas", kText, kAll,
     "ID integer req key; ID_TIPOIMOVEL integer req; DESCRICAO string(50) req;"
     "lookTipoImovel string(50) lookup(csdIM_TipoImovel, ID_TIPOIMOVEL=ID, DESCRICAO)"},
    {"cdsIM_Imovel_Caract", "IM_IMOVEL_CARACT", "dspIM_Imovel_Caract", "sdsIM_Imovel_Caract",
     kText, kAll,
     "ID_IMOVEL integer req key; ID_CARACT integer req key;"
     "lookCaract string(50) lookup(cdsIM_Caracteristicas, ID_CARACT=ID, DESCRICAO)"},
    {"cdsIM_Imovel_Prop", "IM_IMOVEL_PROP", "dspIM_Imovel_Prop", "sdsIM_Imovel_Prop", kText, kAll,
     "ID_IMOVEL integer req key; ID_FORNEC integer req key; PRINCIPAL char(1);"
     "lookFornecedor string(50) lookup(CustomersData.cdsFornecedor, ID_FORNEC=ID, NOMEFANTASIA)"},
    {"cdsImovel_Prop", "", "dspImovel_Prop", "sdsImovel_Prop", kText, kAll, ""},
    {"cdsIM_Aluguel", "IM_ALUGUEL", "dspIM_Aluguel", "sdsIM_Aluguel", kText, kAll, ""},
    {"cdsIm_Aluguel_Cliente", "IM_ALUGUEL_CLIENTE", "dspIm_Aluguel_Cliente",
     "sdsIm_Aluguel_Cliente", kText, kAll,
     "ID_ALUGUEL integer req key; ID_CLIENTE integer req key; PRINCIPAL char(1)"},
    {"cdsIM_Aluguel_Fiadores", "IM_ALUGUEL_FIADORES", "dspIM_Aluguel_Fiadores",
     "sdsIM_Aluguel_Fiadores", kText, kAll,
     "ID_ALUGUEL integer req key; ID_CLIENTE integer req key"},
    {"cdsAluguel_Cliente", "", "dspAluguel_Cliente", "sdsAluguel_Cliente", kText, kAll, ""},
    {"cdsAlguel_Fiadores", "", "dspAlguel_Fiadores", "sdsAlguel_Fiadores", kText, kAll, ""},
    {"cdsConsImovies", "", "dspConsImovies", "sdsConsImovies", kText, kAll, ""},
    {"cdsRelAluguel", "", "dspRelAluguel", "sdsRelAluguel", kText, kAll, ""},
    {"cdsAluguelRel", "", "dspAluguelRel", "sdsAluguelRel", kText, kAll, ""},
    {"cdsIM_Comodos", "IM_COMODOS", "dspIM_Comodos", "sdsIM_Comodos", kText, kAll,
     "ID integer req key; DESCRICAO string(50)"},
    {"cdsIM_Comodos_Itens", "IM_COMODOS_ITENS", "dspIM_Comodos_Itens", "sdsIM_Comodos_Itens",
     kText, kAll, "ID integer req key; DESCRICAO string(50)"},
    {"cdsIM_Vistoriador", "IM_VISTORIADOR", "dspIM_Vistoriador", "sdsIM_Vistoriador", kText, kAll,
     "ID integer req key; ID_EMPRESA integer req key; NOME string(50) req; ENDERECO string(50);"
     "ENDERECONUM integer; COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req;"
     "CEP string(10); UF char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18);"
     "FAX2 string(18); CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100);"
     "EMAIL2 string(100); CPF string(14); RG string(14); ATIVO char(1); DATA_ALT date;"
     "DTCADASTRO date;"
     "lookMunicipio string(40) lookup(DMClient.cdsMunicipio, ID_MUNICIPIO=ID, NOMEACENTUADO)"},
    {"cdsIM_Vistoria", "IM_VISTORIA", "dspIM_Vistoria", "sdsIM_Vistoria", kText, kAll,
     "ID integer req key; ID_EMPRESA integer req; ID_ALUGUEL integer req; ID_IMOVEL integer req;"
     "ID_VISTORIADOR integer req; DT_VISTORIA date; TIPO_VISTORIA char(1); OBSERVACOES memo;"
     "lookVistoriador string(50) lookup(cdsIM_Vistoriador, ID_VISTORIADOR=ID, NOME)"},
    {"cdsIM_Vistoria_Comodos", "IM_VISTORIA_COMODOS", "dspIM_Vistoria_Comodos",
     "sdsIM_Vistoria_Comodos", kText, kAll,
     "ID integer req key; ID_EMPRESA integer req; ID_VISTORIA integer req;"
     "ID_COMODO integer req; DESCRICAO string(30); OBSERVACOES memo;"
     "lookComodo string(50) lookup(cdsIM_Comodos, ID_COMODO=ID, DESCRICAO)"},
    {"cdsIM_Vistoria_Itens", "IM_VISTORIA_ITENS", "dspIM_Vistoria_Itens", "sdsIM_Vistoria_Itens",
     kText, kAll,
     "ID integer req key; ID_EMPRESA integer req; ID_VISTORIA integer req;"
     "ID_VISTORIA_COMODO integer req; ID_COMODO_ITEM integer req; DESCRICAO string(100);"
     "xlookItens string(50) lookup(cdsIM_Comodos_Itens, ID_COMODO_ITEM=ID, DESCRICAO)"},
    {"cdsVistorias", "", "dspVistorias", "sdsVistorias", kText, kAll, ""},
    {"cdsConsVistorias", "", "dspConsVistorias", "sdsConsVistorias", kText, kAll, ""},
    {"cdsIM_Imovel_Fotos", "IM_IMOVEL_FOTOS", "dspIM_Imovel_Fotos", "sdsIM_Imovel_Fotos", kText,
     kAll, "ID integer req key; ID_IMOVEL integer req; PATHFOTO memo"},
    {"cdsIM_Vistoria_Fotos", "IM_VISTORIA_FOTOS", "dspIM_Vistoria_Fotos", "sdsIM_Vistoria_Fotos",
     kText, kAll, "ID integer req key; ID_EMPRESA integer req; ID_VISTORIA integer req; PATHFOTO memo"},
    {"cdsIM_Imovel_Notificacao", "IM_IMOVEL_NOTIFICACAO", "dspIM_Imovel_Notificacao",
     "sdsIM_Imovel_Notificacao", kText, kAll,
     "ID integer req key; ID_IMOVEL integer req; DATA date; OBSERVACOES memo; STATUS char(1);"
     "xStatus string(15) calc"},
    {"cdsImovel", "", "dspImovel", "sdsImovel", kText, kAll, ""},
    {"cdsRelImovel", "", "dspRelImovel", "sdsRelImovel", kText, kAll, ""},
    {"cdsRelVistoria", "", "dspRelVistoria", "sdsRelVistoria", kText, kAll, ""},
    {"cdsRelReciboChaves", "", "dspRelReciboChaves", "sdsRelReciboChaves", kText, kAll,
     "TEXTO memo; LOCADOR string(80); LOCATARIO string(80)"},
    {"cdsComprovanteAnual", "", "dspComprovanteAnual", "sdsComprovanteAnual", kText, kAll,
     "VL_HONORARIO decimal(18,2); ENDERECOIMOVEL string(50); NUMIMOVEL string(11);"
     "BAIRROIMOVEL string(30); VALOR_SEGURO decimal(18,2); NOMECLIENTE string(50);"
     "NOMEFORNEC string(80); VALOR decimal(15,2); DT_VENCIMENTO date;"
     "CPFCNPJCLIENTE string(18); CPFCNPJFORNEC string(18); NOMEEMPRSA string(50);"
     "RAZAOEMPRESA string(80); ENDERECOEMPRESA string(50); NUMEROEMPRESA string(10);"
     "BAIRROEMPRESA string(30); MUNICIPIOMPRESA string(40); UFEMPRESA char(2);"
     "CNPJEMPRESA string(18); xValor currency calc fmt(#,##0.00);"
     "xHonorarios currency calc fmt(#,##0.00)"},
    {"cdsRelFichaAluguel", "", "dspRelFichaAluguel", "sdsRelFichaAluguel", kText, kAll,
     "NOME_INQUILINO string(50); RG_INQUILINO string(13); CPF_INQUILINO string(14);"
     "FONE_INQUILINO string(18); ENDERECO_INQUILINO string(70); NOME_PROP string(80);"
     "FONE_PROP string(18); CPF_PROP string(14); RG_PROP string(13); ENDERECO_PROP string(70);"
     "ENDERECO_IMOVEL string(70); INICIO_CONTRATO date; FINAL_CONTRATO date;"
     "NOME_FIADOR string(50); CPF_FIADOR string(14); FONE_FIADOR string(18);"
     "ENDERECO_FIADOR string(70); CONJUGE_FIADOR string(50); DT_VENCIMENTO date;"
     "DT_PAGAMENTO date; VALOR decimal(15,2); VALOR_DESCONTO decimal(15,2);"
     "VALOR_JUROS decimal(15,2); VALOR_MULTA decimal(15,2); VALOR_OUTROS decimal(15,2);"
     "DESCRICAO string(50); ID_ALUGUEL integer; TAXA_ADMIN decimal(18,2);"
     "VALOR_RECEBIDO decimal(18,2);"
     "xValor currency calc fmt(#,##0.00); xValor_Recebido currency calc fmt(#,##0.00);"
     "xValorDesconto currency calc fmt(#,##0.00); xValor_juros currency calc fmt(#,##0.00);"
     "xValorMulta currency calc fmt(#,##0.00); xValor_Outros currency calc fmt(#,##0.00);"
     "xTaxa_Admin currency calc fmt(#,##0.00); xValorLiquido currency calc fmt(#,##0.00)"},
    {"cdsRelRecibo", "", "dspRelRecibo", "sdsRelRecibo", kText, kAll,
     "TIPOIMOVEL string(50); NOMECLIENTE string(50); VALOR decimal(15,2); DT_VENCIMENTO date;"
     "ENDERECO string(50); ENDERECONUM string(11); DT_PAGAMENTO date; TIPO_LANCTO string(50);"
     "RAZAOEMPRESA string(80); ENDERECOEMPRESA string(100); MUNICIPO string(50);"
     "VALOR_DESCONTO decimal(15,2); VALOR_JUROS decimal(15,2); VALOR_MULTA decimal(15,2);"
     "VALOR_OUTROS decimal(15,2); VALOR_ORIGINAL decimal(15,2); OBS memo;"
     "xValor currency calc fmt(#,##0.00); xDesconto currency calc fmt(#,##0.00);"
     "sJuros currency calc fmt(#,##0.00); xMulta currency calc fmt(#,##0.00);"
     "xOutros currency calc fmt(#,##0.00); xValor_Original currency calc fmt(#,##0.00);"
     "xTotaLiquido currency calc fmt(#,##0.00)"},
    {"cdsIM_Cobranca", "IM_COBRANCA", "dspIM_Cobranca", "sdsIM_Cobranca", kText, kAll,
     "ID integer req key; DESCRICAO string(50)"},
    // Charge kinds are located by their key alone when saved.
    {"cdsIM_adicionais", "IM_ADICIONAIS", "dspIM_adicionais", "sdsIM_adicionais", kText, kKeyOnly,
     "ID integer req key; DESCRICAO string(50); IDENTIDICADOR char(1);"
     "GERAR_LANCTO_PAGAR char(1); SUBTRAIR_HONORARIO char(1)"},
    {"cdsIM_ALUGUEL_ADICIONAIS", "IM_ALUGUEL_ADICIONAIS", "dspIM_ALUGUEL_ADICIONAIS",
     "sdsIM_ALUGUEL_ADICIONAIS", kText, kAll,
     "ID_ALUGUEL integer req key; ID_ADICIONAL integer req key; DT_INICIAL date;"
     "DT_FINAL date; VALOR decimal(18,2) fmt(#,##0.00); PARCELAS integer; ID integer req key;"
     "lookAdicional string(50) lookup(cdsIM_adicionais, ID_ADICIONAL=ID, DESCRICAO)"},
    {"cdsAuxiliar", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll, ""},
    {"cdsAuxiliar2", "", "dspAuxiliar2", "sdsAuxiliar2", kText, kAll, ""},
    {"sdsAuxiliar", "", "dspAuxiliarSql", "sdsAuxiliar", kText, kAll, ""},
};
// clang-format on

const CodeWord kSituacaoImovel[] = {
    {"D", u"Disponível"}, {"R", u"Reservado"}, {"A", u"Alugado"},
    {"V", u"Vendido"},    {"S", u"Suspenso"},
};

// The statements hold accented literals such as 'Não' and 'Início do Contrato', so the bytes are
// read as UTF-8; reading them as Latin-1 would put broken letters into the reports.
QString sql(const char *text)
{
    return QString::fromUtf8(text);
}

// Plain decimal digits without a thousands separator, as SQL needs: 1234 becomes "1234". The
// deletions use it to write their keys into the statement.
QString num(int value)
{
    return QString::number(value);
}

// The tenant columns that the rental-with-tenants selections share.
const char *const kAluguelCliente =
    " select a.id as codigo_aluguel, a.id_empresa, a.dt_cadastro, a.dt_inicial, a.dt_final, "
    " a.prazo, a.dia_vencto, a.vl_aluguel, a.iptu_inquilino, a.valor_iptu, "
    " a.seguro_inquilino, a.valor_seguro, a.condominio_inquilino, a.valor_condominio, "
    " a.status, a.id_imovel, a.VL_HONORARIO, c.id as codigo_cliente, c.nome, c.razao, "
    " c.endereco, c.endereconum, c.bairro, c.complemento, c.cep, c.fone1, c.fone2, "
    " c.celular1, c.cpf, c.cnpj, c.rg, c.estcivil, c.profissao, m.nomeacentuado as municipio, "
    " c.uf, c.sexo, c.pf_pj, c.obs, ac.principal "
    " from im_aluguel a "
    " join im_aluguel_cliente ac on ac.id_aluguel = a.id "
    " join cliente c on c.id = ac.id_cliente and c.id_empresa = a.id_empresa "
    " left join municipio m on m.id = c.id_municipio ";

// Has no condition of its own, so each user adds its own "where". The owner join does not ask for
// the principal one: a property with two owners comes back as two rows that differ in
// nomefantasia, and one without an owner comes back once with that column null.
const char *const kImoveis =
    " select i.id, i.endereco, i.endereconum, i.bairro, i.complemento, "
    " m.nomeacentuado as municipio, f.nomefantasia, i.iptu_valor, i.valor, i.condominio, "
    " i.seguro, i.situacao "
    " from im_imovel i "
    " left join municipio m on m.id = i.id_municipio "
    " left join im_imovel_prop ip on ip.id_imovel = i.id "
    " left join fornecedor f on f.id = ip.id_fornec ";

// Already ends in a "where" on the company as :pa0, so whatever is added must begin with "and" and
// number its own values from :pa1. The column nome_locador carries the name of the rental's
// principal tenant. A missing house number still leaves the comma: 'Rua A' without a number gives
// 'Rua A, '.
const char *const kVistorias =
    " select i.id, i.dt_vistoria, "
    " (case i.tipo_vistoria when 'I' then 'Início do Contrato' when 'F' then 'Fim do Contrato' "
    " else '' end) as Tipo_Vistoria, v.nome as vistoriador, i.id_aluguel, i.id_imovel, "
    " (im.endereco || ', ' || coalesce(im.endereconum, '')) as endereco_imovel, "
    " c.razao as nome_locador "
    " from im_vistoria i "
    " left join im_vistoriador v on v.id = i.id_vistoriador and v.id_empresa = i.id_empresa "
    " left join im_imovel im on im.id = i.id_imovel "
    " left join im_aluguel_cliente ac on ac.id_aluguel = i.id_aluguel and ac.principal = 'S' "
    " left join cliente c on c.id = ac.id_cliente and c.id_empresa = i.id_empresa "
    " where i.id_empresa = :pa0 ";

// The inspection report's rows, before its condition.
const char *const kRelVistoria =
    " select f.razaosocial as proprietario, c.razao as locatario, im.endereco, im.endereconum, "
    " im.bairro, m.nomeacentuado as municipio, m.uf, "
    " (case when im.tijolos = 'S' then 'Sim' else 'Não' end) as tijolo, "
    " (case when im.laje = 'S' then 'Sim' else 'Não' end) as laje, "
    " (case when im.banheiro_interno = 'S' then 'Sim' else 'Não' end) as banheiro_interno, "
    " im.quartos, im.suites, im.garagem, im.salas, im.banheiro, "
    " co.descricao as comodo, v.dt_vistoria, v.observacoes, it.descricao as comodo_item, "
    " vi.descricao as situacao, imc.observacoes as obscomodo, a.id, v.id as id_vistoria "
    " from im_vistoria v "
    " join im_aluguel a on a.id = v.id_aluguel "
    " join im_imovel im on im.id = v.id_imovel "
    " left join municipio m on m.id = im.id_municipio "
    " left join im_imovel_prop ip on ip.id_imovel = im.id and ip.principal = 'S' "
    " left join fornecedor f on f.id = ip.id_fornec "
    " left join im_aluguel_cliente ac on ac.id_aluguel = a.id and ac.principal = 'S' "
    " left join cliente c on c.id = ac.id_cliente and c.id_empresa = a.id_empresa "
    " join im_vistoria_comodos imc on imc.id_vistoria = v.id "
    " left join im_comodos co on co.id = imc.id_comodo "
    " join im_vistoria_itens vi on vi.id_vistoria_comodo = imc.id "
    " left join im_comodos_itens it on it.id = vi.id_comodo_item ";

} // namespace

TDM_Imob_Server::TDM_Imob_Server(QObject *parent)
    : VerticalServerModule(QStringLiteral("DM_IMOB_SERVER"), parent)
{
    // The client declares both its cdsAuxiliar and its own sdsAuxiliar over this server-side
    // source, each with a provider of its own.
    sdsAuxiliar = dataSet(QStringLiteral("sdsAuxiliar"));
}

TDM_Imob_Server::~TDM_Imob_Server()
{
    // Cleared only if it points at this object, so destroying another instance does not take away
    // the one in use.
    if (DM_IMOB_SERVER == this)
        DM_IMOB_SERVER = nullptr;
}

// The order of the steps matters: ds() finds by name what declare() has made, the lookups are
// resolved once the data sets of this module exist, and the handlers are attached through the
// pointers taken in between.
TDM_Imob_Client::TDM_Imob_Client(QObject *parent)
    : VerticalDataModule(QStringLiteral("DM_Imob_Client"), parent)
{
    // The column text of a row also names fields that the SQL does not return: in cdsIM_Imovel,
    // xSituacao is "calc" and is filled by the handler below, while lookMunicipio is a "lookup"
    // into another data set. A new calculated field therefore needs an entry in the table as well
    // as a line in its handler.
    for (const DataSetDecl &decl : kDataSetsImob)
        declare(decl);
    // The name has to match the first entry of a row in kDataSetsImob letter by letter, including
    // spellings such as csdIM_TipoImovel and cdsAlguel_Fiadores.
    auto ds = [this](const char *name) { return dataSet(QString::fromLatin1(name)); };
    cdsIM_TipoTransacao = ds("cdsIM_TipoTransacao");
    csdIM_TipoImovel = ds("csdIM_TipoImovel");
    cdsIM_Imovel = ds("cdsIM_Imovel");
    cdsIM_Caracteristicas = ds("cdsIM_Caracteristicas");
    cdsIM_Imovel_Caract = ds("cdsIM_Imovel_Caract");
    cdsIM_Imovel_Prop = ds("cdsIM_Imovel_Prop");
    cdsImovel_Prop = ds("cdsImovel_Prop");
    cdsIM_Aluguel = ds("cdsIM_Aluguel");
    cdsIm_Aluguel_Cliente = ds("cdsIm_Aluguel_Cliente");
    cdsIM_Aluguel_Fiadores = ds("cdsIM_Aluguel_Fiadores");
    cdsAluguel_Cliente = ds("cdsAluguel_Cliente");
    cdsAlguel_Fiadores = ds("cdsAlguel_Fiadores");
    cdsConsImovies = ds("cdsConsImovies");
    cdsRelAluguel = ds("cdsRelAluguel");
    cdsAluguelRel = ds("cdsAluguelRel");
    cdsIM_Comodos = ds("cdsIM_Comodos");
    cdsIM_Comodos_Itens = ds("cdsIM_Comodos_Itens");
    cdsIM_Vistoriador = ds("cdsIM_Vistoriador");
    cdsIM_Vistoria = ds("cdsIM_Vistoria");
    cdsIM_Vistoria_Comodos = ds("cdsIM_Vistoria_Comodos");
    cdsIM_Vistoria_Itens = ds("cdsIM_Vistoria_Itens");
    cdsVistorias = ds("cdsVistorias");
    cdsConsVistorias = ds("cdsConsVistorias");
    cdsIM_Imovel_Fotos = ds("cdsIM_Imovel_Fotos");
    cdsIM_Vistoria_Fotos = ds("cdsIM_Vistoria_Fotos");
    cdsIM_Imovel_Notificacao = ds("cdsIM_Imovel_Notificacao");
    cdsImovel = ds("cdsImovel");
    cdsRelImovel = ds("cdsRelImovel");
    cdsRelVistoria = ds("cdsRelVistoria");
    cdsRelReciboChaves = ds("cdsRelReciboChaves");
    cdsComprovanteAnual = ds("cdsComprovanteAnual");
    cdsRelFichaAluguel = ds("cdsRelFichaAluguel");
    cdsRelRecibo = ds("cdsRelRecibo");
    cdsIM_Cobranca = ds("cdsIM_Cobranca");
    cdsIM_adicionais = ds("cdsIM_adicionais");
    cdsIM_ALUGUEL_ADICIONAIS = ds("cdsIM_ALUGUEL_ADICIONAIS");
    cdsAuxiliar = ds("cdsAuxiliar");
    cdsAuxiliar2 = ds("cdsAuxiliar2");
    sdsAuxiliar = ds("sdsAuxiliar");
    // Some lookups reach outside this module: lookMunicipio reads DMClient.cdsMunicipio and
    // lookFornecedor reads CustomersData.cdsFornecedor. The two modules are passed here so that
    // those prefixed names can be found.
    resolveLookups({DMClient, &customersData()});
    // The receivables show a rent receivable's charge kind through this module's kinds.
    if (DataModule *receivables = DataModule::find(QStringLiteral("ReceivablesData")))
        receivables->resolveLookups({this});

    // The link tables and a rental's charges are keyed by hand.
    DataModuleCreate({QStringLiteral("cdsIM_Imovel_Caract"), QStringLiteral("cdsIm_Aluguel_Cliente"),
                      QStringLiteral("cdsIM_Aluguel_Fiadores"),
                      QStringLiteral("cdsIM_ALUGUEL_ADICIONAIS")});

    // Turns the one-letter situation into its word through kSituacaoImovel: D gives Disponível and
    // A gives Alugado. A new situation needs an entry in that list, not a change here.
    cdsIM_Imovel->onCalcFields = [](ClientDataSet &d) {
        const CalcRow r(d);
        r.set("xSituacao", wordFor(kSituacaoImovel, r.text("SITUACAO")));
    };
    // Just "A" counts as waiting. Any other status, an empty one included, reads Resolvido.
    cdsIM_Imovel_Notificacao->onCalcFields = [](ClientDataSet &d) {
        const CalcRow r(d);
        r.set("xStatus", r.text("STATUS") == QLatin1String("A") ? QStringLiteral("Aguardando")
                                                                 : QStringLiteral("Resolvido"));
    };
    // The copies exist for their format: VALOR and VL_HONORARIO are declared without a pattern,
    // while xValor and xHonorarios are declared as currency with #,##0.00.
    cdsComprovanteAnual->onCalcFields = [](ClientDataSet &d) {
        const CalcRow r(d);
        r.set("xValor", r.num("VALOR"));
        r.set("xHonorarios", r.num("VL_HONORARIO"));
    };
    // Seven of these fields are formatted copies of a column of the row; xValorLiquido is the one
    // that is worked out.
    cdsRelFichaAluguel->onCalcFields = [](ClientDataSet &d) {
        const CalcRow r(d);
        r.set("xValor", r.num("VALOR"));
        r.set("xValor_Recebido", r.num("VALOR_RECEBIDO"));
        r.set("xValorDesconto", r.num("VALOR_DESCONTO"));
        r.set("xValor_juros", r.num("VALOR_JUROS"));
        r.set("xValorMulta", r.num("VALOR_MULTA"));
        r.set("xValor_Outros", r.num("VALOR_OUTROS"));
        r.set("xTaxa_Admin", r.num("TAXA_ADMIN"));
        // The fee comes off a rent row once: what the owner nets is the charge less the fee.
        r.set("xValorLiquido", money(r.num("VALOR") - r.num("TAXA_ADMIN")));
    };
    // The names follow the declaration of cdsRelRecibo exactly, sJuros and xTotaLiquido included;
    // renaming one here means renaming it in the column text and in whatever prints it.
    cdsRelRecibo->onCalcFields = [](ClientDataSet &d) {
        const CalcRow r(d);
        r.set("xValor", r.num("VALOR"));
        r.set("xDesconto", r.num("VALOR_DESCONTO"));
        r.set("sJuros", r.num("VALOR_JUROS"));
        r.set("xMulta", r.num("VALOR_MULTA"));
        r.set("xOutros", r.num("VALOR_OUTROS"));
        r.set("xValor_Original", r.num("VALOR_ORIGINAL"));
        r.set("xTotaLiquido", money(r.num("VALOR") - r.num("VALOR_DESCONTO")));
    };
}

TDM_Imob_Client::~TDM_Imob_Client()
{
    // The receivables' lookups into this module let go as the module goes (the base does it).
    if (DM_Imob_Client == this)
        DM_Imob_Client = nullptr;
}

VerticalServerModule *TDM_Imob_Client::servidor() const
{
    // Read afresh at each call, so once the server module has been destroyed this returns null and
    // not a dangling pointer.
    return DM_IMOB_SERVER;
}

// --- registries and selections ------------------------------------------------------------

bool TDM_Imob_Client::Selecionar_Tipo_Transacao(const QString &sWhere)
{
    // The "where 1=1" is there so that sWhere can be empty, which selects the whole table, or
    // begin with "and". No values are bound, so the fragment has to carry its own.
    return selecionar(cdsIM_TipoTransacao,
                         sql(" Select *  from IM_TIPOTRANSACAO  where 1=1 ") + sWhere, {},
                         sql("Seleciona Tipo Transação CRUD"));
}

bool TDM_Imob_Client::Selecionar_Tipo_Imovel(const QString &sWhere)
{
    // Takes the same kind of fragment as the transaction types: empty, or beginning with "and".
    // The rows also feed lookTipoImovel of the properties and of the characteristics, so a
    // narrowed selection narrows what those lookups can find.
    return selecionar(csdIM_TipoImovel, sql(" Select *  from im_tipoimovel  where 1=1 ") + sWhere,
                         {}, sql("Seleciona Tipo Imovel CRUD"));
}

bool TDM_Imob_Client::Selecionar_Imovel(int nID)
{
    // Loads the one property into the data set declared over its table, with its calculated and
    // lookup fields. :pa0 stands for the first value of the list, :pa1 for the second, and so on
    // in the other selections.
    return selecionar(cdsIM_Imovel, sql(" select * from im_imovel where id = :pa0 "), {nID},
                         sql("Seleciona Imovel CRUD"));
}

bool TDM_Imob_Client::Selecionar_CaracteristicaTipoImovel(int nIDTipoImovel)
{
    // The characteristics that a property type offers, not those a property has; the latter come
    // from Selecionar_ImovelCaracteristicas. lookCaract reads this same data set, so while it
    // holds one type, a characteristic of another type is not found there.
    return selecionar(cdsIM_Caracteristicas,
                         sql(" select * from im_caracteristicas where id_tipoimovel = :pa0 "),
                         {nIDTipoImovel}, sql("Seleciona Imovel CRUD"));
}

bool TDM_Imob_Client::Selecionar_ImovelCaracteristicas(int nIDImovel)
{
    // These rows hold just the two ids. The description comes from lookCaract, which looks in
    // cdsIM_Caracteristicas, so that data set needs the matching rows for the text to show.
    return selecionar(cdsIM_Imovel_Caract,
                         sql(" select * from IM_IMOVEL_CARACT where ID_IMOVEL = :pa0 "), {nIDImovel},
                         sql("Seleciona Imovel CRUD"));
}

bool TDM_Imob_Client::Selecionar_ImovelProprietarios(int nIDImovel)
{
    // Fills the joined view cdsImovel_Prop, which is declared without a table; the link table
    // itself is cdsIM_Imovel_Prop. An owner without a city is kept by the left join. The
    // descending order puts a principal marked 'S' ahead of an 'N', and the owner's id settles
    // ties, so the order does not change between calls.
    return selecionar(
        cdsImovel_Prop,
        sql(" select ip.id_imovel, ip.id_fornec, f.nomefantasia, f.razaosocial, f.cnpj, f.cpf, "
            " f.fone1, f.fone2, f.celular1, f.celular2, ip.principal, f.email1, f.email2, f.rg, "
            " f.endereco, f.endereconum, f.complemento, f.bairro, f.cep, m.nomeacentuado, f.uf, "
            " f.estcivil, f.conjuge, f.cpf_conjuge, f.rg_conjuge, f.SEXO_CONJUGE "
            " from im_imovel_prop ip "
            " join fornecedor f on f.id = ip.id_fornec "
            " left join municipio m on m.id = f.id_municipio "
            " where ip.id_imovel = :pa0 "
            " order by ip.principal desc, ip.id_fornec "),
        {nIDImovel}, sql("Seleciona Imovel Proprietario"));
}

bool TDM_Imob_Client::Selecionar_AluguelCliente(int nIDAguel)
{
    // Gives a row per tenant, with the rental's columns repeated in each, and the principal tenant
    // ahead of those marked 'N'. The link table is joined by id alone, so the customer is matched
    // on the rental's company as well; without that, customers of two companies with the same id
    // would both match.
    return selecionar(cdsAluguel_Cliente,
                         sql(kAluguelCliente) + sql(" where a.id = :pa0 order by ac.principal desc "),
                         {nIDAguel}, sql("Seleciona Aluguel Clientes"));
}

// Refills the same data set as Selecionar_AluguelCliente, so the tenants chosen there are gone
// afterwards. sWhere begins with "and" and uses the aliases a, ac, c and m; sOrder is a whole
// "order by" clause or empty. A rental with two tenants appears twice in the result.
bool TDM_Imob_Client::Consulta_AluguelCliente(const QString &sWhere, const QString &sOrder)
{
    return selecionar(cdsAluguel_Cliente, sql(kAluguelCliente) + sql(" where 1=1 ") + sWhere + sOrder,
                         {}, sql("Consulta Aluguel Clientes"));
}

// Guarantors are customers too, tied to the rental through im_aluguel_fiadores, and are matched on
// the rental's company like the tenants. A rental without guarantors gives no rows at all, not a
// row with empty columns, because the link is an inner join.
bool TDM_Imob_Client::Selecionar_AluguelFiadores(int nIDAguel)
{
    return selecionar(
        cdsAlguel_Fiadores,
        sql(" select a.id as codigo_aluguel, a.dt_inicial, a.dt_final, a.prazo, a.vl_aluguel, "
            " c.id as codigo_cliente, c.nome, c.razao, c.endereco, c.endereconum, c.bairro, "
            " c.complemento, c.cep, c.fone1, c.celular1, c.cpf, c.cnpj, c.rg, c.estcivil, "
            " c.profissao, m.nomeacentuado as municipio, c.uf, c.pf_pj, "
            " c.COD_MATRICULA_IMOVEL, c.conjuge, c.cpf_conjuge, c.SEXO "
            " from im_aluguel a "
            " join im_aluguel_fiadores af on af.id_aluguel = a.id "
            " join cliente c on c.id = af.id_cliente and c.id_empresa = a.id_empresa "
            " left join municipio m on m.id = c.id_municipio "
            " where a.id = :pa0 "),
        {nIDAguel}, sql("Seleciona Aluguel Fiadores"));
}

// Takes every column of the property and adds the names behind its three ids. The left joins keep
// the property even where a city, type or transaction is not found; the name is then null.
bool TDM_Imob_Client::Seleciona_DadosImovel(int nIDImovel)
{
    return selecionar(cdsImovel,
                         sql(" select im.*, m.nomeacentuado as NOMEMUNICIPIO, "
                             " ti.descricao as tipoimovel, tt.descricao as tipotransacao "
                             " from im_imovel im "
                             " left join municipio m on m.id = im.id_municipio "
                             " left join im_tipoimovel ti on ti.id = im.id_tipoimovel "
                             " left join im_tipotransacao tt on tt.id = im.id_tipotransacao "
                             " where im.id = :pa0 "),
                         {nIDImovel}, sql("Seleciona Dados do Imovel"));
}

// Situation 'D' is fixed in the statement, so sWhere can narrow the available properties further
// but not bring back rented or sold ones. It begins with "and"; sOrder, if given, is a whole
// "order by" clause.
bool TDM_Imob_Client::Consultar_ImoveisDisponiveis(const QString &sWhere, const QString &sOrder)
{
    return selecionar(cdsConsImovies, sql(kImoveis) + sql(" where i.situacao = 'D' ") + sWhere + sOrder,
                         {}, sql("Seleciona Imovel Disponivies"));
}

// Looks the property up whatever its situation, unlike the list of available ones, and puts the
// result into the same cdsConsImovies.
bool TDM_Imob_Client::Consultar_ImoveisID(int nID_Imovel)
{
    return selecionar(cdsConsImovies, sql(kImoveis) + sql(" where i.id = :pa0 "), {nID_Imovel},
                         sql("Seleciona Imovel Disponivies ID"));
}

// Gives a row per characteristic of the property: with three of them the property's columns repeat
// three times, and with none there is one row with a null caracteristicas. The principal owner is
// an inner join, so a property without an owner marked 'S' gives no rows.
bool TDM_Imob_Client::Seleciona_RelCadImovel(int nIDImovel)
{
    // arg() replaces both places of %1, so laje would become "case when imi.laje = 'S' ... as
    // xlaje". The x keeps the new column apart from the raw one that imi.* already returns.
    // Anything but 'S', null included, reads 'Não'.
    auto simNao = [](const char *coluna) {
        return QStringLiteral(" (case when imi.%1 = 'S' then 'Sim' else 'Não' end) as x%1 ")
            .arg(QLatin1String(coluna));
    };
    QString colunas;
    // Each piece brings its own leading comma, because the list is appended after the last fixed
    // column. To show one more flag as Sim or Não, add its column name here.
    for (const char *c : {"pode_divulgar", "afixar_placa", "aceita_financiamento", "tem_inquilino",
                          "inquilino_interessado", "outra_imobiliaria"})
        colunas += QStringLiteral(", ") + simNao(c);
    return selecionar(
        cdsRelImovel,
        sql(" select imi.*, f.razaosocial as nomefornecedor, "
            " (m.nomeacentuado || '/' || m.uf) as municipio, tt.descricao as transacao, "
            " ti.descricao as tipoimovel, ca.descricao as caracteristicas ")
            + colunas
            + sql(" from im_imovel imi "
                  " join im_imovel_prop ip on ip.id_imovel = imi.id and ip.principal = 'S' "
                  " join fornecedor f on f.id = ip.id_fornec "
                  " left join municipio m on m.id = imi.id_municipio "
                  " left join im_tipotransacao tt on tt.id = imi.id_tipotransacao "
                  " left join im_tipoimovel ti on ti.id = imi.id_tipoimovel "
                  " left join im_imovel_caract ic on ic.id_imovel = imi.id "
                  " left join im_caracteristicas ca on ca.id = ic.id_caract "
                  " where imi.id = :pa0 "),
        {nIDImovel}, sql("Seleciona Dados Rel Cad Imovel"));
}

// Gives a row per inspected item, with the property, the parties and the room repeated. Rooms and
// items are inner joins: a room without items is left out, and an inspection without rooms gives
// no rows. Ordering by the room's id keeps the items of a room together, as a report grouped by
// room needs.
bool TDM_Imob_Client::Seleciona_RelVistoria(int nIDVistoria)
{
    return selecionar(cdsRelVistoria, sql(kRelVistoria) + sql(" where v.id = :pa0 order by imc.id "),
                         {nIDVistoria}, sql("Seleciona Relatório Vistoria"));
}

// Same columns and same data set as Seleciona_RelVistoria, but for many inspections and without an
// order of its own. As sWhere comes last in the statement, it can begin with "and" and end with an
// "order by"; without one the rows of a room may not come together.
bool TDM_Imob_Client::Seleciona_RelVistoriaFiltro(const QString &sWhere)
{
    return selecionar(cdsRelVistoria, sql(kRelVistoria) + sql(" where 1=1 ") + sWhere, {},
                         sql("Seleciona Relatório Vistoria"));
}

// Builds the list of who signs: tenants first, then guarantors, inspectors and the broker, with
// the first column as the sort key. The name :pa0 occurs in all four branches and takes the single
// value passed. The inspector's branch gives a row per inspection of the rental. The casts in the
// first branch make room for longer values in the others: 'Vistoriador(a)' has 14 letters and
// signs against the 12 of 'Locatário(a)'.
bool TDM_Imob_Client::Seleciona_RelAssinaturaVistoria(int nIDAluguel)
{
    return selecionar(
        sdsAuxiliar,
        sql(" select 1 as ordem, a.id, cast('Locatário(a)' as varchar(20)) as tipo, "
            " cast(c.razao as varchar(80)) as nome "
            " from im_aluguel a join im_aluguel_cliente ac on ac.id_aluguel = a.id "
            " join cliente c on c.id = ac.id_cliente and c.id_empresa = a.id_empresa "
            " where a.id = :pa0 "
            " union all "
            " select 2, a.id, 'Fiador(a)', c.razao "
            " from im_aluguel a join im_aluguel_fiadores af on af.id_aluguel = a.id "
            " join cliente c on c.id = af.id_cliente and c.id_empresa = a.id_empresa "
            " where a.id = :pa0 "
            " union all "
            " select 3, a.id, 'Vistoriador(a)', v.nome "
            " from im_aluguel a join im_vistoria vi on vi.id_aluguel = a.id "
            " join im_vistoriador v on v.id = vi.id_vistoriador and v.id_empresa = vi.id_empresa "
            " where a.id = :pa0 "
            " union all "
            " select 4, a.id, 'Corretor(a)', ve.nome "
            " from im_aluguel a join vendedor ve on ve.id = a.id_vendedor "
            " and ve.id_empresa = a.id_empresa "
            " where a.id = :pa0 "
            " order by 1 "),
        {nIDAluguel}, sql("Seleciona Assinatura Relatório Vistoria"));
}

// Shared by the delivery and return receipts, which differ only in the closing words passed as
// `final`. The whole sentence is put together in SQL. Each column goes through coalesce because
// joining text with a null gives null: one tenant without a profession would otherwise blank the
// entire receipt.
bool TDM_Imob_Client::reciboChaves(int nIDAlguel, const QString &final)
{
    // The tenant receives the keys from the owner: the tenant signs as lessee
    // ("locatário(a)"), the owner is the lessor ("locador(a)").
    const QString texto =
        sql("( '           Eu, ' || coalesce(c.razao, '') || ', ' || coalesce(c.estcivil, '') || "
            " ', ' || coalesce(c.profissao, '') || ', inscrito(a) no CPF sob o nº ' || "
            " coalesce(c.cpf, '') || ' e no RG nº ' || coalesce(c.rg, '') || "
            " ', na qualidade de locatário(a), recebi de ' || coalesce(f.razaosocial, '') || "
            " ', ' || coalesce(f.estcivil, '') || ', inscrito no CPF sob nº ' || "
            " coalesce(f.cpf, '') || ' e no RG nº ' || coalesce(f.rg, '') || "
            " ', na qualidade de locador(a), as chaves do imóvel localizado à ' || "
            " coalesce(im.endereco, '') || ' nº ' || coalesce(im.endereconum, '') || "
            " ' bairro ' || coalesce(im.bairro, '') || cast(:pa1 as varchar(120)) ) ");
    // The values follow the numbers in the names, not their place in the text: :pa1 stands first
    // in the statement, yet the rental's id is first in the list. The cast of :pa1 gives it a type
    // and a limit of 120 characters; the longer of the two endings has 80. Without a principal
    // tenant and a principal owner there is no row.
    return selecionar(cdsRelReciboChaves,
                         sql(" select ") + texto
                             + sql(" as texto, f.razaosocial as locador, c.razao as locatario "
                                   " from im_aluguel a "
                                   " join im_imovel im on im.id = a.id_imovel "
                                   " join im_aluguel_cliente ac on ac.id_aluguel = a.id "
                                   " and ac.principal = 'S' "
                                   " join cliente c on c.id = ac.id_cliente "
                                   " and c.id_empresa = a.id_empresa "
                                   " join im_imovel_prop ip on ip.id_imovel = a.id_imovel "
                                   " and ip.principal = 'S' "
                                   " join fornecedor f on f.id = ip.id_fornec "
                                   " where a.id = :pa0 "),
                         {nIDAlguel, final}, sql("Seleciona Relatório Recibo Aluguel"));
}

bool TDM_Imob_Client::Seleciona_RelReciboChavesEntrega(int nIDAlguel)
{
    // The ending begins with a comma because it continues the sentence right after the property's
    // district.
    return reciboChaves(nIDAlguel,
                        sql(", em decorrência do início do contrato de locação entre as partes. "));
}

bool TDM_Imob_Client::Seleciona_RelReciboChavesDevolucao(int nIDAlguel)
{
    // The same receipt for the end of the rental. The names keep their roles: the text still has
    // the tenant receiving the keys from the owner, and just the stated reason changes.
    return reciboChaves(nIDAlguel, sql(", em decorrência do encerramento do contrato de locação "
                                       "havido entre as partes. "));
}

// Lists rentals with an optional period on the start date. Tenant and customer are left joins, so
// a rental without a principal tenant still appears, with no name. Restricting the link to
// principal = 'S' keeps a rental with several tenants, one of them principal, on a single row.
bool TDM_Imob_Client::Selecionar_RelAluguel(const QDate &pDtInicio, const QDate &pDtFim,
                                            const QString &pSqlCompl, bool bUsarData)
{
    // pSqlCompl goes in ahead of the period, so it must begin with "and" and cannot hold an "order
    // by" while bUsarData is set: the date condition would follow it.
    QString texto =
        sql(" select a.id, a.dt_cadastro, a.dt_inicial, a.dt_final, a.prazo, a.dia_vencto, "
            " a.vl_aluguel, a.vl_honorario, "
            " (case a.status when 'A' then 'Aberto' when 'E' then 'Em Vigência' "
            " when 'F' then 'Finalizado' else '' end) as status, "
            " c.id as id_cliente, c.razao as nomecliente, im.endereco, im.endereconum, im.bairro "
            " from im_aluguel a "
            " join im_imovel im on im.id = a.id_imovel "
            " left join im_aluguel_cliente ac on ac.id_aluguel = a.id and ac.principal = 'S' "
            " left join cliente c on c.id = ac.id_cliente and c.id_empresa = a.id_empresa "
            " Where 1=1 ")
        + pSqlCompl;
    QVariantList params;
    // Without this flag the two dates are ignored and the value list stays empty, in step with a
    // statement that then has no :pa0 or :pa1.
    if (bUsarData) {
        texto += sql(" and a.dt_inicial Between :pa0 and :pa1 ");
        params = {pDtInicio, pDtFim};
    }
    return selecionar(cdsRelAluguel, texto, params, sql("Seleciona Relatório Aluguel"));
}

// Always limited to a period, and stricter than Selecionar_RelAluguel: tenant and owner are inner
// joins here, so a rental missing its principal tenant or its principal owner is left out. Both
// ends of "between" count, so a rental starting on pDtFim is included. pSqlCompl comes last and
// may end with an "order by".
bool TDM_Imob_Client::Selecionar_AluguelRel(const QDate &pDtInicio, const QDate &pDtFim,
                                            const QString &pSqlCompl)
{
    return selecionar(
        cdsAluguelRel,
        sql(" select a.id, a.dt_inicial, a.dt_final, a.prazo, a.dia_vencto, "
            " ti.descricao as tipoimovel, tt.descricao as tipotransacao, "
            " c.razao as nomecliente, f.razaosocial as nomefornec, a.vl_aluguel, a.valor_iptu, "
            " a.valor_condominio, a.valor_seguro, a.vl_honorario, im.endereco, im.endereconum "
            " from im_aluguel a "
            " join im_imovel im on im.id = a.id_imovel "
            " left join im_tipoimovel ti on ti.id = im.id_tipoimovel "
            " left join im_tipotransacao tt on tt.id = im.id_tipotransacao "
            " join im_aluguel_cliente ac on ac.id_aluguel = a.id and ac.principal = 'S' "
            " join cliente c on c.id = ac.id_cliente and c.id_empresa = a.id_empresa "
            " join im_imovel_prop ip on ip.id_imovel = a.id_imovel and ip.principal = 'S' "
            " join fornecedor f on f.id = ip.id_fornec "
            " where a.dt_inicial between :pa0 and :pa1 ")
            + pSqlCompl,
        {pDtInicio, pDtFim}, sql("Seleciona Relatório Aluguel"));
}

// Gives a row per rent receivable on which something has been paid. The receivable is tied to the
// rental by its num_nota holding the rental's id, with type 'A', and to the principal tenant as
// customer. The period is tested against the due date, not the payment date: a rent due on 28
// December and paid in January belongs to the December year. l.valor is the charge itself, also
// where total_pago is lower.
bool TDM_Imob_Client::Selecionar_RelComprovanteAnual(const QDate &pDtInicio, const QDate &pDtFim,
                                                     const QString &pSqlCompl)
{
    return selecionar(
        cdsComprovanteAnual,
        sql(" select a.vl_honorario, im.endereco as enderecoimovel, "
            " im.endereconum as numimovel, im.bairro as bairroimovel, a.valor_seguro, "
            " c.razao as nomecliente, f.razaosocial as nomefornec, l.valor, l.dt_vencimento, "
            " (case c.pf_pj when 'J' then c.cnpj else c.cpf end) as cpfcnpjcliente, "
            " (case f.pf_pj when 'J' then f.cnpj else f.cpf end) as cpfcnpjfornec, "
            " e.nomefantasia as nomeemprsa, e.razaosocial as razaoempresa, "
            " e.endereco as enderecoempresa, e.endereconum as numeroempresa, "
            " e.bairro as bairroempresa, me.nomeacentuado as municipiompresa, "
            " e.uf as ufempresa, e.cnpj as cnpjempresa "
            " from im_aluguel a "
            " join im_imovel im on im.id = a.id_imovel "
            " join im_aluguel_cliente ac on ac.id_aluguel = a.id and ac.principal = 'S' "
            " join cliente c on c.id = ac.id_cliente and c.id_empresa = a.id_empresa "
            " join im_imovel_prop ip on ip.id_imovel = a.id_imovel and ip.principal = 'S' "
            " join fornecedor f on f.id = ip.id_fornec "
            " join empresa e on e.id = a.id_empresa "
            " left join municipio me on me.id = e.id_municipio "
            " join lancamento_a_receber l on l.id_empresa = a.id_empresa "
            " and l.id_cliente = c.id and l.num_nota = a.id "
            " where l.tipo_lancamento = 'A' and l.total_pago > 0 "
            " and l.dt_vencimento between :pa0 and :pa1 ")
            + pSqlCompl,
        {pDtInicio, pDtFim}, sql("Seleciona Comprovante Anual Aluguel"));
}

// Starts from the receivables due in the period, paid or not, and hangs the rest on them by left
// joins, so a missing payment, owner or guarantor does not drop the charge. The rows multiply: a
// charge with two payments on a rental with two guarantors comes back four times. The fee and
// valor_recebido are worked out for kind 'A' alone; with a rent of 1000 and a fee of 100 they are
// 100 and 900, and for other kinds both are 0.
bool TDM_Imob_Client::RelFichaAluguelPeriodo(const QDate &dDataIni, const QDate &dDataFim,
                                             const QString &sSqlWhere)
{
    // sSqlWhere stands between the period and the final "order by", so it begins with "and" and
    // must not bring an order of its own. Apart from the due date, it is what narrows the
    // receivables, for instance to one rental through ima.id. Sorting by rental first keeps the
    // charges of a rental together, oldest first.
    return selecionar(
        cdsRelFichaAluguel,
        sql(" select c.razao as NOME_INQUILINO, c.rg as RG_INQUILINO, c.cpf as CPF_INQUILINO, "
            " c.fone1 as FONE_INQUILINO, "
            " (coalesce(c.endereco, '') || ',' || coalesce(c.endereconum, '')) as ENDERECO_INQUILINO, "
            " f.razaosocial as NOME_PROP, f.fone1 as FONE_PROP, f.cpf as CPF_PROP, f.rg as RG_PROP, "
            " (coalesce(f.endereco, '') || ',' || coalesce(f.endereconum, '')) as ENDERECO_PROP, "
            " (coalesce(im.endereco, '') || ',' || coalesce(im.endereconum, '')) as ENDERECO_IMOVEL, "
            " ima.dt_inicial as INICIO_CONTRATO, ima.dt_final as FINAL_CONTRATO, "
            " cf.razao as nome_fiador, cf.cpf as cpf_fiador, cf.fone1 as fone_fiador, "
            " (coalesce(cf.endereco, '') || ',' || coalesce(cf.endereconum, '')) as endereco_fiador, "
            " cf.conjuge as conjuge_fiador, l.dt_vencimento, pg.dt_pagamento, l.valor, "
            " coalesce(pg.valor_desconto, 0) as valor_desconto, "
            " coalesce(pg.valor_juros, 0) as valor_juros, "
            " coalesce(pg.valor_multa, 0) as valor_multa, "
            " coalesce(pg.valor_outros, 0) as valor_outros, ad.descricao, ima.id as id_aluguel, "
            " (case when ad.identidicador = 'A' then ima.vl_honorario else 0 end) as taxa_admin, "
            " (case when ad.identidicador = 'A' then l.valor - ima.vl_honorario else 0 end) "
            " as valor_recebido "
            " from lancamento_a_receber l "
            " left join lancamento_a_receber_pg pg on pg.id_lancamento_a_receber = l.id "
            " and pg.id_empresa = l.id_empresa "
            " left join cliente c on c.id = l.id_cliente and c.id_empresa = l.id_empresa "
            " left join im_aluguel ima on ima.id = l.num_nota and ima.id_empresa = l.id_empresa "
            " left join im_imovel im on im.id = ima.id_imovel "
            " left join im_imovel_prop ip on ip.id_imovel = im.id and ip.principal = 'S' "
            " left join fornecedor f on f.id = ip.id_fornec "
            " left join im_aluguel_fiadores af on af.id_aluguel = ima.id "
            " left join cliente cf on cf.id = af.id_cliente and cf.id_empresa = ima.id_empresa "
            " left join im_adicionais ad on ad.identidicador = l.tipo_lancamento "
            " where l.dt_vencimento between :pa0 and :pa1 ")
            + sSqlWhere + sql(" order by ima.id, l.dt_vencimento "),
        {dDataIni, dDataFim}, sql("Relatorio Ficha Aluguel"));
}

// Empty sWhere loads every charge kind; a fragment begins with "and". lookAdicional of a rental's
// charges finds its text in this data set, so those kinds need to be loaded for it to show.
bool TDM_Imob_Client::SelecionaIM_Adicionais(const QString &sWhere)
{
    return selecionar(cdsIM_adicionais, sql(" select * from im_adicionais where 1=1 ") + sWhere,
                         {}, sql("Seleciona Adicionais Aluguel"));
}

// The charges agreed for one rental, into the editable data set. The order is left to the
// database, as the statement has none.
bool TDM_Imob_Client::SelecionaAdicionaisDoAluguel(int nIDAluguel)
{
    return selecionar(cdsIM_ALUGUEL_ADICIONAIS,
                         sql(" select * from im_aluguel_adicionais where id_aluguel = :pa0 "),
                         {nIDAluguel}, sql("Seleciona Adicionais do Aluguel"));
}

// The highest charge id within this rental, not in the whole table: ids 1, 2 and 5 give 5, and a
// rental without charges gives 0 through coalesce. Each rental thus has its own numbering, and ID
// is a key column together with the rental and the charge kind. The query runs in sdsAuxiliar and
// replaces whatever was there.
int TDM_Imob_Client::SelecionaMaximoImoviesAdicionas(int nIDAluguel)
{
    return pegarValor(sdsAuxiliar,
                       sql(" select coalesce(max(id), 0) as maximo from im_aluguel_adicionais "
                           " where id_aluguel = :pa0 "),
                       {nIDAluguel}, sql("MAXIMO"), sql("Seleciona Máximo Adicionais do Aluguel"))
        .toInt();
}

// kVistorias supplies the company condition as :pa0, so the values start with the company and the
// rental and property follow as :pa1 and :pa2. The result has its own data set, cdsVistorias, so
// the general list in cdsConsVistorias stays as it is.
bool TDM_Imob_Client::Consultar_Vistorias(int nID_Aluguel, int nID_Imovel)
{
    return selecionar(cdsVistorias,
                         sql(kVistorias) + sql(" and i.id_aluguel = :pa1 and i.id_imovel = :pa2 "),
                         {DMClient->idEmpresa_DM, nID_Aluguel, nID_Imovel},
                         sql("Seleciona Vistorias "));
}

bool TDM_Imob_Client::Consultar_Todas_Vistorias()
{
    // No condition is added, so the company of DMClient is the one limit on the list, and its
    // value the one bound.
    return selecionar(cdsConsVistorias, sql(kVistorias), {DMClient->idEmpresa_DM},
                         sql("Seleciona Vistorias "));
}

bool TDM_Imob_Client::Consultar_VistoriasFiltro(const QString &sWhere)
{
    // sWhere comes straight after the company condition: it begins with "and", may end with an
    // "order by" and uses the aliases of kVistorias, where i is the inspection and im the
    // property. Left empty it gives the same list as Consultar_Todas_Vistorias, in the same data
    // set.
    return selecionar(cdsConsVistorias, sql(kVistorias) + sWhere, {DMClient->idEmpresa_DM},
                         sql("Seleciona Vistorias "));
}

bool TDM_Imob_Client::Seleciona_Vistorias(int nID_Vistoria)
{
    // Loads one inspection for editing. Its rooms, items and photos are separate data sets, each
    // filled by a selection of its own.
    return selecionar(cdsIM_Vistoria, sql(" select * from im_vistoria where id = :pa0 "),
                         {nID_Vistoria}, sql("Seleciona Vistorias "));
}

bool TDM_Imob_Client::Seleciona_VistoriasComodos(int nID_Vistoria)
{
    // The rooms of one inspection, into the editable data set. The id of a row here is what the
    // items refer to as id_vistoria_comodo.
    return selecionar(cdsIM_Vistoria_Comodos,
                         sql(" select * from im_vistoria_comodos where id_vistoria = :pa0 "),
                         {nID_Vistoria}, sql("Seleciona Vistorias Comodos"));
}

// nID_Comodo is the id of the room's row in im_vistoria_comodos, not the kind of room in
// im_comodos, which is ID_COMODO. The room comes first in the arguments and the inspection second,
// matching :pa0 and :pa1; both are integers, so the compiler does not notice if they are swapped.
bool TDM_Imob_Client::Seleciona_VistoriasComodosItens(int nID_Comodo, int nIDVistoria)
{
    return selecionar(cdsIM_Vistoria_Itens,
                         sql(" select * from im_vistoria_itens where id_vistoria_comodo = :pa0 "
                             " and id_vistoria = :pa1 "),
                         {nID_Comodo, nIDVistoria}, sql("Seleciona Vistorias Comodos Itens "));
}

// The same rows as Seleciona_VistoriasComodos, but in cdsAuxiliar, so the rooms being copied can
// be read while cdsIM_Vistoria_Comodos holds those of the new inspection.
bool TDM_Imob_Client::Seleciona_VistoriasComodosClonar(int nID_Vistoria)
{
    return selecionar(cdsAuxiliar,
                         sql(" select * from im_vistoria_comodos where id_vistoria = :pa0 "),
                         {nID_Vistoria}, sql("Seleciona Vistorias Comodos Clonar"));
}

// Uses cdsAuxiliar2 and not cdsAuxiliar: when copying, the items of a room are read while the list
// of rooms is still being walked in cdsAuxiliar, and sharing one data set would end that walk
// after the first room. The ids are those of the source inspection and its room.
bool TDM_Imob_Client::Seleciona_VistoriasComodosItensClonar(int nID_Comodo, int nIDVistoria)
{
    return selecionar(cdsAuxiliar2,
                         sql(" select * from im_vistoria_itens where id_vistoria_comodo = :pa0 "
                             " and id_vistoria = :pa1 "),
                         {nID_Comodo, nIDVistoria}, sql("Seleciona Vistorias Comodos Itens Clonar"));
}

// Each row holds the path of a picture in PATHFOTO, not the picture itself. Unlike the photos of
// an inspection, these are found by the property alone, without the company.
bool TDM_Imob_Client::Seleciona_ImovelFotosIDImovel(int nID_Imovel)
{
    return selecionar(cdsIM_Imovel_Fotos,
                         sql(" select * from im_imovel_fotos where id_imovel = :pa0 "), {nID_Imovel},
                         sql("Seleciona Fotos Imovel "));
}

// The company comes first in the value list and the inspection second. im_vistoria_fotos has a
// column for the company, and the condition on it keeps another company's photos out where
// inspection ids coincide.
bool TDM_Imob_Client::Seleciona_VistoriaFotosIDVistoria(int nID_Vistoria)
{
    return selecionar(cdsIM_Vistoria_Fotos,
                         sql(" select * from im_vistoria_fotos where id_empresa = :pa0 "
                             " and id_vistoria = :pa1 "),
                         {DMClient->idEmpresa_DM, nID_Vistoria}, sql("Seleciona Fotos Vistoria "));
}

// Reads the photos to be copied into cdsAuxiliar, which also serves the rooms of
// Seleciona_VistoriasComodosClonar. The copying of the rooms must therefore be finished before
// this is called, or its remaining rows are lost.
bool TDM_Imob_Client::Seleciona_VistoriaFotosIDVistoriaClonar(int nID_Vistoria)
{
    return selecionar(cdsAuxiliar,
                         sql(" select * from im_vistoria_fotos where id_empresa = :pa0 "
                             " and id_vistoria = :pa1 "),
                         {DMClient->idEmpresa_DM, nID_Vistoria},
                         sql("Seleciona Fotos Vistoria Clonar"));
}

// Loads every notice of the property, settled or waiting; the status is told by xStatus, which the
// handler in the constructor works out for each row.
bool TDM_Imob_Client::Seleciona_ImovelNotificacoesIDImovel(int nID_Imovel)
{
    return selecionar(cdsIM_Imovel_Notificacao,
                         sql(" select * from im_imovel_notificacao where id_imovel = :pa0 "),
                         {nID_Imovel}, sql("Seleciona Imovel Notificações ID Imóvel "));
}

// Checks for an existing tie between the two, for instance before adding an owner. The ids
// together are the key of the link table, so sdsAuxiliar ends with one row or none; it has to be
// read before the next query that uses the same data set.
bool TDM_Imob_Client::Localiza_ImovelPorProp(int nIDImovel, int nIDProp)
{
    return selecionar(sdsAuxiliar,
                        sql(" select id_imovel from im_imovel_prop where id_imovel = :pa0 "
                            " and id_fornec = :pa1 "),
                        {nIDImovel, nIDProp}, sql("Seleciona Imovel Proprietario"));
}

// The same check for a tenant of a rental. It looks at im_aluguel_cliente alone, so a customer who
// is just a guarantor there is not found.
bool TDM_Imob_Client::Localiza_AluguelCliente(int nIDAluguel, int nIDCliente)
{
    return selecionar(sdsAuxiliar,
                        sql(" select id_aluguel from im_aluguel_cliente where id_aluguel = :pa0 "
                            " and id_cliente = :pa1 "),
                        {nIDAluguel, nIDCliente}, sql("Seleciona Alguel por cliente"));
}

// The counterpart for guarantors, in their own link table. Being a tenant of the rental does not
// count here, so testing a customer for both roles takes both calls, with the result of the first
// used before the second replaces it.
bool TDM_Imob_Client::Localiza_AluguelFiador(int nIDAluguel, int nIDCliente)
{
    return selecionar(sdsAuxiliar,
                        sql(" select id_aluguel from im_aluguel_fiadores where id_aluguel = :pa0 "
                            " and id_cliente = :pa1 "),
                        {nIDAluguel, nIDCliente}, sql("Seleciona Alguel por Fiador"));
}

// Returns the customer id of the principal tenant, or 0 where the value is null, as that is what
// toInt() makes of it. "first 1" limits the answer to one row; with two tenants marked 'S' and no
// order in the statement, either of them may come back.
int TDM_Imob_Client::Localiza_AlguelCliente_Pincipal(int nIDAluguel)
{
    return pegarValor(sdsAuxiliar,
                       sql(" select first 1 id_cliente from im_aluguel_cliente "
                           " where id_aluguel = :pa0 and principal = 'S' "),
                       {nIDAluguel}, sql("ID_CLIENTE"), sql("Seleciona Principal Locatario"))
        .toInt();
}

// The same for the owner of a property. The argument is the property's id, not the rental's, so a
// caller holding a rental has to pass its id_imovel.
int TDM_Imob_Client::Localiza_Fornecedor_Pincipal(int nIDImovel)
{
    return pegarValor(sdsAuxiliar,
                       sql(" select first 1 id_fornec from im_imovel_prop "
                           " where id_imovel = :pa0 and principal = 'S' "),
                       {nIDImovel}, sql("ID_FORNEC"), sql("Seleciona Principal Locador"))
        .toInt();
}

// Removes the tie between a property and an owner; the records of both stay. Both ids are needed
// in the condition, since the property's alone would take away all its owners. The ids are written
// into the statement, which leaves the value list empty, and the same pair is passed again by
// column name together with the user's id.
bool TDM_Imob_Client::ExcluirRegImovel_Forn(int iImovel, int iFornecedor, int iIDUsuario)
{
    return excluir(sql(" DELETE FROM im_imovel_prop  Where id_imovel = ") + num(iImovel)
                             + sql(" AND id_fornec = ") + num(iFornecedor),
                   {}, {{sql("id_imovel"), iImovel}, {sql("id_fornec"), iFornecedor}},
                   sql("Imovel-Proprietario"), iIDUsuario,
                   sql("Auxiliar Excluir Imovel/Proprietario"));
}

// Takes one tenant off a rental without touching the customer's record. The principal mark is not
// passed on: after the principal tenant is removed, the selections that ask for principal = 'S'
// find no tenant until another one is marked.
bool TDM_Imob_Client::ExcluirRegCliente_Alguel(int iAlguel, int iCliente, int iIDUsuario)
{
    return excluir(sql(" DELETE FROM im_aluguel_cliente  Where id_aluguel = ") + num(iAlguel)
                             + sql(" AND id_cliente = ") + num(iCliente),
                   {}, {{sql("id_aluguel"), iAlguel}, {sql("id_cliente"), iCliente}},
                   sql("Aluguel-Cliente"), iIDUsuario,
                   sql("Auxiliar Excluir Aluguel/Cliente"));
}

// Takes one guarantor off a rental. Guarantors have a table of their own, so a customer who is
// also a tenant of the same rental remains one.
bool TDM_Imob_Client::ExcluirRegFiador_Alguel(int iAlguel, int iCliente, int iIDUsuario)
{
    return excluir(sql(" DELETE FROM im_aluguel_fiadores  Where id_aluguel = ") + num(iAlguel)
                             + sql(" AND id_cliente = ") + num(iCliente),
                   {}, {{sql("id_aluguel"), iAlguel}, {sql("id_cliente"), iCliente}},
                   sql("Aluguel-Fiadores"), iIDUsuario,
                   sql("Auxiliar Excluir Aluguel/Fiadores"));
}
