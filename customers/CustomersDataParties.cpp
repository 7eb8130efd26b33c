// The parties of a business as the screens find them: customers, suppliers and their types,
// sellers and carriers; the duplicate-document check of the registries, the two seller checks,
// the free column selection of the mass e-mail and SMS screens, and the copies of customers and
// sellers from one company into the others.
//
// Conditions and orders given by callers are SQL text that begins with " and" (or " order
// by"); documents, names and other values typed by a user are bound or quoted.
#include "customers/CustomersData.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/UserFeedback.h"

#include <QRegularExpression>
#include <QSet>
#include <memory>

namespace {

// The customer's own columns of the customer searches: identity, main address, phones,
// e-mails, documents, birth and family data, the flags, the billing and business addresses.
const char *const kCustomersColunasCliente =
    " C.ID, C.ID_EMPRESA, C.ID_CLIENTETIPO, C.ID_VENDEDOR, C.NOME, C.RAZAO, C.ENDERECO,"
    " C.ENDERECONUM, C.COMPLEMENTO, C.BAIRRO, C.ID_MUNICIPIO, C.CEP, C.UF, C.FONE1, C.FONE2,"
    " C.CELULAR1, C.CELULAR2, C.EMAIL1, C.EMAIL2, C.RG, C.CPF, C.CNPJ, C.DTNASCIMENTO,"
    " C.LOCALNASCIMENTO, C.SEXO, C.ESTCIVIL, C.DTCADASTRO, C.CONJUGE, C.DTNASCCONJUGE,"
    " C.DTCASAMENTO, C.PAIDIZ, C.MAEDIZ, C.ATIVO, C.DATA_ALT, (M.nomeacentuado)As Cidade,"
    " (CT.DESCRICAO)As NomeClienteTipo,";
// This half ends without a comma, while the first half ends with one. A query can therefore put
// further columns between the two, as the seller's name in LocalizaCliente, or add more after this
// one by starting with a comma, as LocalizaCliente_SDS does. Both halves need the aliases C, M and
// CT in the FROM clause.
const char *const kCustomersColunasClienteFim =
    " C.renda_faturamento, C.limite_credito, C.PF_PJ, C.VIP, C.LEMBRETE, m.nome as NOME_1,"
    " C.ENDERECO_COBR, C.ENDERECONUM_COBR, C.COMPLEMENTO_COBR, C.BAIRRO_COBR,"
    " C.ID_MUNICIPIO_COBR, C.CEP_COBR, C.UF_COBR, C.ENDERECO_COMERC, C.ENDERECONUM_COMERC,"
    " C.COMPLEMENTO_COMERC, C.BAIRRO_COMERC, C.ID_MUNICIPIO_COMERC, C.CEP_COMERC, C.UF_COMERC,"
    " C.ie, C.ID_DESCONTO_VIP ";

// The condition 1=1 gives the callers' " and ..." text a WHERE to attach to, even when that text
// is empty. No company is filtered here, so a caller that wants one company has to say so in its
// condition.
const char *const kCustomersClienteLookup =
    " select  C.ID, C.ID_EMPRESA, C.NOME, C.RAZAO  from  CLIENTE C  where 1=1 ";

// Yields a row for each region of the seller in the company, and none when there is no region. The
// company is pa0 and the seller pa1, the reverse of the argument order of
// VendedorSemRegiaoIDEmpresa.
const char *const kCustomersVendedorComRegiao =
    " select v.nome  from vendedor v, vendedor_regiao vr  where v.id_empresa = vr.id_empresa "
    " and v.id = vr.id_vendedor  and v.ID_EMPRESA = :pa0 and v.id = :pa1 ";

// The tables whose registries select their trade name instead of a person's name.
bool customersNomeadoPelaFantasia(const QString &tabela)
{
    // The comparison is case-sensitive, so the table name has to arrive in upper case, as
    // LocalizaDocPessoaDinamico passes it.
    return tabela == QLatin1String("FORNECEDOR") || tabela == QLatin1String("TRANSPORTADORA")
           || tabela == QLatin1String("EMPRESA");
}

// The columns of a table of the database (upper case); empty when no such table exists.
QSet<QString> customersColunasDaTabela(SqlConnection &conexao, const QString &tabela)
{
    // The set lets the callers test a name without regard to the order of the columns in the
    // table.
    QSet<QString> colunas;
    // Firebird keeps unquoted names in upper case in its system tables, so a table name in lower
    // case finds nothing here. The names are stored padded with blanks, hence the trim.
    QSqlQuery q = conexao.query(QStringLiteral("select trim(rdb$field_name) from"
                                               " rdb$relation_fields"
                                               " where rdb$relation_name = :pa0"),
                                {tabela});
    while (q.next())
        colunas.insert(q.value(0).toString().trimmed().toUpper());
    return colunas;
}

// A table name and a comma-separated column list that come from a screen reach the statement
// only when the database has them: the names are checked against its own metadata. Answers
// the columns in upper case, or throws with the name it does not know.
QStringList customersConferirNomes(SqlConnection &conexao, const QString &tabela,
                                   const QString &campos, QSet<QString> *todas = nullptr)
{
    // One metadata query answers both questions: an empty set means that the table is unknown,
    // otherwise it is the list the fields are checked against.
    const QSet<QString> colunas = customersColunasDaTabela(conexao, tabela);
    if (colunas.isEmpty())
        throw DatabaseError(QStringLiteral("Tabela desconhecida: %1").arg(tabela));
    QStringList lista;
    // An empty piece is refused like an unknown name. For example "nome, cpf" gives NOME and CPF,
    // but "nome,,cpf", an empty list or "*" throws, because none of those pieces is a column of
    // the table.
    for (const QString &campo : campos.split(QLatin1Char(','))) {
        const QString nome = campo.trimmed().toUpper();
        if (!colunas.contains(nome))
            throw DatabaseError(QStringLiteral("Campo desconhecido: %1").arg(campo.trimmed()));
        lista << nome;
    }
    // The full column set is handed out so that the caller can check a further name, such as a
    // filter column that is not in its list, without a second metadata query. It is written only
    // after the whole list has passed.
    if (todas)
        *todas = colunas;
    return lista;
}

// Reopens the main module's value-query dataset with a text.
void customersOpenValueQuery(const QString &sql, const QVariantList &params = {})
{
    // This one dataset is shared by several searches and checks of this class, so a result in it
    // lasts until the next of them runs. Callers take what they need from it before calling
    // another method that uses it.
    ClientDataSet *ds = DMClient->sds_Con_2Camadas;
    ds->close();
    // Parameters left by the previous user of the dataset are dropped before the new text goes in,
    // so that none of them mixes with those set below.
    ds->clearParams();
    ds->setCommandText(sql);
    // The values are bound by position: the first in the list goes to :pa0, the second to :pa1 and
    // so on. The statement has to number its placeholders from 0 in the same order.
    for (int i = 0; i < params.size(); ++i)
        ds->setParam(QStringLiteral("pa%1").arg(i), params[i]);
    ds->open();
}

// The columns a customer or seller copy writes, in statement order; id, id_empresa and
// data_alt take the call's values, the others the same-named field of the copied row.
const char *const kCustomersClienteColumns =
    "id id_empresa id_clientetipo id_vendedor nome razao endereco endereconum complemento "
    "bairro id_municipio cep uf fone1 fone2 celular1 celular2 email1 email2 pf_pj rg cpf cnpj "
    "ie dtnascimento localnascimento sexo estcivil dtcadastro conjuge cpf_conjuge dtnascconjuge "
    "dtcasamento paidiz maediz ativo data_alt ultimovalorpago ultimopagto ultimomespagto "
    "renda_faturamento limite_credito profissao descricao_local_cobr endereco_cobr "
    "endereconum_cobr complemento_cobr bairro_cobr id_municipio_cobr cep_cobr uf_cobr "
    "descricao_local_comerc endereco_comerc endereconum_comerc complemento_comerc "
    "bairro_comerc id_municipio_comerc cep_comerc uf_comerc expedicao_rg nacionalidade "
    "profissao_conjuge rg_conjuge expedicao_rg_conjuge nacionalidade_conjuge id_grau_escolar "
    "id_formacao id_ocupacao nao_envia_email nao_envia_sms vip lembrete id_pais id_desconto_vip "
    "cod_matricula_imovel";
// Each name has to be a column of the target table and also a field of the source dataset, which
// is why the copies read rows opened with "select *". The names id and id_empresa must stay in the
// list, since the statement matches rows on them.
const char *const kCustomersVendedorColumns =
    "id id_empresa nome endereco endereconum complemento bairro id_municipio cep uf fone1 fone2 "
    "fax1 fax2 celular1 celular2 email1 email2 cpf rg dtnascimento comissao ativo data_alt "
    "dtcadastro";

// The small please-wait window of a search, shown while it lives.
class CustomersJanelaPesquisa
{
public:
    // The window belongs to this object through the unique_ptr, so leaving the scope releases it,
    // whether by a normal end, a return or an exception.
    explicit CustomersJanelaPesquisa(const QString &texto)
    {
        UserFeedback::WindowLook look;
        look.style = UserFeedback::WindowStyle::Search;
        look.text = texto;
        m_janela = UserFeedback::openWindow(look);
        m_janela->refresh(UserFeedback::Events::ShowPause);
    }

private:
    std::unique_ptr<UserFeedback::Window> m_janela;
};

} // namespace

// --- customers ---------------------------------------------------------------------------------

bool CustomersData::LocalizaCliente(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    // City and seller are required joins, so a customer without a valid one of either is not
    // listed. The seller is matched on company as well as id, because the copies at the end of
    // this file keep a seller's id in every company they write to, and the id alone could match
    // several rows.
    return openSelection(cdsConsCliente,
                         QStringLiteral(" select ") + QLatin1String(kCustomersColunasCliente)
                             + QStringLiteral(" (V.NOME)As NomeVendedor,")
                             + QLatin1String(kCustomersColunasClienteFim)
                             // A customer is listed whatever its type (or none).
                             + QStringLiteral(" from  CLIENTE C left join CLIENTETIPO CT on"
                                              " C.id_clientetipo = CT.id, MUNICIPIO M,"
                                              " VENDEDOR V  where C.id_municipio = M.id "
                                              " And C.id_vendedor = V.id "
                                              " and c.ID_EMPRESA = v.ID_EMPRESA ")
                             + pSqlCompl + pSqlOrdem,
                         {}, QStringLiteral("Localiza Cliente"), {.filterOff = true});
}

// Takes the same condition and order texts as the search above and fills the same dataset, so a
// screen can change the starting table without changing how it reads the result.
bool CustomersData::LocalizaCliente(const QString &pSqlCompl, const QString &pSqlOrdem,
                                    PrimeiraTabela primeira)
{
    // The tables are joined in a fixed order, the first one the one searched, and the
    // conditions of the WHERE keep every join required: the rows are those of the search
    // above whichever comes first.
    QString origem;
    // In the customer and city cases the seller is joined by id alone, and the WHERE below settles
    // the company. If seller 5 exists in companies 1 and 2, a customer of company 1 with seller 5
    // first gives two rows, and the company condition keeps the one of company 1.
    switch (primeira) {
    case PrimeiraTabela::Cliente:
        origem = QStringLiteral(" from CLIENTE C left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO"
                                " left join VENDEDOR V on V.ID = C.ID_VENDEDOR");
        break;
    case PrimeiraTabela::Municipio:
        origem = QStringLiteral(" from MUNICIPIO M left join CLIENTE C on C.ID_MUNICIPIO = M.ID"
                                " left join VENDEDOR V on V.ID = C.ID_VENDEDOR");
        break;
    // Starting from the seller, the company belongs in the join itself, so that a seller is paired
    // only with customers of its own company from the start.
    case PrimeiraTabela::Vendedor:
        origem = QStringLiteral(" from VENDEDOR V left join CLIENTE C on C.ID_VENDEDOR = V.ID"
                                " and C.ID_EMPRESA = V.ID_EMPRESA"
                                " left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO");
        break;
    }
    // The left joins can yield rows with no customer, such as a city where nobody lives. Their C
    // columns are null, so the equalities of the WHERE are not true and the rows drop out. The
    // type is left out of those equalities, which keeps customers without one.
    return openSelection(cdsConsCliente,
                         QStringLiteral(" select ") + QLatin1String(kCustomersColunasCliente)
                             + QStringLiteral(" (V.NOME)As NomeVendedor,")
                             + QLatin1String(kCustomersColunasClienteFim) + origem
                             // A customer is listed whatever its type (or none).
                             + QStringLiteral(" left join CLIENTETIPO CT on CT.ID = C.ID_CLIENTETIPO"
                                              " where C.ID_MUNICIPIO = M.ID"
                                              " and C.ID_VENDEDOR = V.ID"
                                              " and C.ID_EMPRESA = V.ID_EMPRESA ")
                             + pSqlCompl + pSqlOrdem,
                         {}, QStringLiteral("Localiza Cliente"), {.filterOff = true});
}

bool CustomersData::LocalizaCliente_Lookup(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    // The customer search's filter goes off as well.
    cdsConsCliente->setFiltered(false);
    return openSelection(cdsClienteLookup,
                         QLatin1String(kCustomersClienteLookup) + pSqlCompl + pSqlOrdem, {},
                         QStringLiteral("Localiza Cliente lookup"));
}

bool CustomersData::LocalizaCliente_Resumo_SDS(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    // Runs the same text as LocalizaCliente_Lookup but into the server module's dataset, so the
    // rows held by cdsClienteLookup stay as they are.
    return openSelection(DMServer->sdsClienteLookup,
                         QLatin1String(kCustomersClienteLookup) + pSqlCompl + pSqlOrdem, {},
                         QStringLiteral("Localiza Cliente Resumo SDS"));
}

bool CustomersData::LocalizaCliente_SDS(const QString &pSqlCompl)
{
    // The seller is not joined here, so the condition text cannot use the alias V and a customer
    // is found whatever its seller. The country is a required join instead: a customer whose
    // ID_PAIS is null or unknown gives no row. The result sits in the shared value-query dataset.
    return openSelection(DMClient->sds_Con_2Camadas,
                         QStringLiteral(" select ") + QLatin1String(kCustomersColunasCliente)
                             + QLatin1String(kCustomersColunasClienteFim)
                             + QStringLiteral(", (PAIS.CODIGO)As CodigoPais,"
                                              " (PAIS.NOME_PTBR)As NomePais "
                                              " from  CLIENTE C left join CLIENTETIPO CT on"
                                              " C.id_clientetipo = CT.id, MUNICIPIO M,"
                                              " PAIS  where C.id_municipio = M.id "
                                              " And C.ID_PAIS = PAIS.ID ")
                             + pSqlCompl,
                         {}, QStringLiteral("Localiza Cliente (SDS)"));
}

bool CustomersData::SelecionaClienteID(int iID)
{
    // The id is searched within the current company, since a copied customer has the same id in
    // several companies. The server module's customer dataset is named as the one to be closed
    // first.
    return openSelection(cdsCliente,
                         QStringLiteral(" select  *   from  CLIENTE   Where ID = %1"
                                        " and ID_EMPRESA = %2")
                             .arg(iID)
                             .arg(DMClient->idEmpresa_DM),
                         {}, QStringLiteral("Seleciona Cliente ID"),
                         {.closeFirst = DMServer->sdsCliente});
}

bool CustomersData::SelecionaClienteSingle(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    // The company condition is already in the text, so pSqlCompl adds to it and may be empty. The
    // selection replaces whatever cdsCliente held, including the row that ClonarClienteEmpresa
    // would copy.
    return openSelection(cdsCliente,
                         QStringLiteral(" select *   from CLIENTE   Where ID_EMPRESA = %1")
                                 .arg(DMClient->idEmpresa_DM)
                             + pSqlCompl + pSqlOrdem,
                         {}, QStringLiteral("Seleciona Cliente ID"));
}

bool CustomersData::SelecionaClienteIDEmpresa(int iID_Empresa)
{
    // Takes the company from the argument and not from the current one. ClonarTODOSClientesEmpresa
    // walks the rows this leaves in cdsCliente.
    return openSelection(cdsCliente,
                         QStringLiteral(" select  *   from CLIENTE   Where ID_EMPRESA = %1"
                                        " order by id ")
                             .arg(iID_Empresa),
                         {}, QStringLiteral("Seleciona Cliente ID_Empresa"));
}

bool CustomersData::SelecionaClienteID_SDS(int iID)
{
    // Selects by id with no company condition, unlike SelecionaClienteID, and leaves cdsCliente
    // untouched.
    return openSelection(DMServer->sdsCliente,
                         QStringLiteral(" select  *   from  CLIENTE   Where ID = %1").arg(iID), {},
                         QStringLiteral("Seleciona Cliente ID - SDS"));
}

int CustomersData::MaxCliente()
{
    // The highest id is taken within the current company. For a company with no customers max() is
    // null, which toInt turns into 0.
    return selectValue(DMClient->cdsAuxiliar__,
                       QStringLiteral(" select max(c.id) as maximo  from cliente c "
                                      " where c.ID_EMPRESA = %1")
                           .arg(DMClient->idEmpresa_DM),
                       {}, QStringLiteral("maximo"),
                       QStringLiteral("Seleciona Max Cliente ID_Empresa"))
        .toInt();
}

bool CustomersData::SelecionaClienteCPF(const QString &sCPF)
{
    // The customer's name is left in cdsAuxiliar__ for the caller to read. That dataset also
    // serves MaxCliente, the CNPJ search and the list of companies, so it has to be read before
    // any of these runs.
    return openSelection(DMClient->cdsAuxiliar__,
                         QStringLiteral(" select c.nome from cliente c  where c.id_empresa = %1"
                                        " and c.cpf = ")
                                 .arg(DMClient->idEmpresa_DM)
                             + QuotedStr(sCPF),
                         {}, QStringLiteral("Seleciona Cliente CPF"));
}

bool CustomersData::SelecionaClienteCNPJ(const QString &sCNPJ)
{
    // Works like the CPF search but also brings the id, which lets a caller tell the record it is
    // editing from another one with the same CNPJ.
    return openSelection(DMClient->cdsAuxiliar__,
                         QStringLiteral(" select c.id, c.nome from cliente c "
                                        " where c.id_empresa = %1 and c.cnpj = ")
                                 .arg(DMClient->idEmpresa_DM)
                             + QuotedStr(sCNPJ),
                         {}, QStringLiteral("Seleciona Cliente CNPJ"));
}

bool CustomersData::SelecionaLimiteClienteSaldoDevedor(int iID_Empresa, int iID_Cliente)
{
    // What is still open of each receivable not fully paid: its value less what was paid and
    // discounted, plus the fines and interest charged. Totals never written count as 0.
    return openSelection(
        cdsLimiteCliente,
        QStringLiteral(
            " select coalesce(sum(lr.valor - (coalesce(lr.total_pago, 0) "
            "  + coalesce(lr.total_desconto, 0) - (coalesce(lr.total_multa, 0) "
            "  + coalesce(lr.total_juros, 0)))), 0) as saldo_devedor, c.limite_credito "
            " from cliente c "
            " left join lancamento_a_receber lr on (lr.id_cliente = c.id "
            "  and lr.id_empresa = c.id_empresa and coalesce(lr.total_pago, 0) < lr.valor) "
            " where c.id_empresa = :pa0 and c.id = :pa1 "
            " group by c.limite_credito "),
        {iID_Empresa, iID_Cliente}, QStringLiteral("Limite Cliente Saldo Devedor"),
        {.disableControls = true});
}

// --- suppliers ---------------------------------------------------------------------------------

bool CustomersData::LocalizaFornecedor(const QString &pSqlCompl)
{
    // City and type are both required joins, so a supplier without a matching type is not listed,
    // which differs from the customer search. Conditions from the caller can use the aliases F, M
    // and FT.
    return openSelection(cdsConsFornecedor,
                         QStringLiteral(" select  F.*,  (M.nomeacentuado)As Cidade,"
                                        " (FT.DESCRICAO)As NomeFornecedorTipo "
                                        " from  FORNECEDOR F, MUNICIPIO M, FORNECEDORTIPO FT "
                                        " where F.id_municipio = M.id "
                                        " And F.id_fornecedortipo = FT.id ")
                             + pSqlCompl,
                         {}, QStringLiteral("Localiza Fornecedor"), {.filterOff = true});
}

bool CustomersData::LocalizaFornecedor_SDS(const QString &pSqlCompl)
{
    // Reads the supplier table alone, with no joins, so neither a city nor a type is needed for a
    // supplier to be found. The condition text names the columns without an alias.
    return openSelection(DMClient->sds_Con_2Camadas,
                         QStringLiteral(" select ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL,"
                                        " CNPJ, UF, OBS1, INSESTADUAL, PF_PJ  from FORNECEDOR "
                                        " where 1=1 ")
                             + pSqlCompl,
                         {}, QStringLiteral("Localiza Fornecedor (SDS)"));
}

bool CustomersData::LocalizaFornecedorTipo(const QString &pSqlCompl)
{
    // The supplier search's filter is switched off too: the type list filters it.
    cdsConsFornecedor->setFiltered(false);
    // The order is added after the caller's text, so pSqlCompl may hold conditions but no order of
    // its own.
    return openSelection(cdsFornecedorTipo,
                         QStringLiteral(" select *  from  FORNECEDORTIPO   where 1=1 ") + pSqlCompl
                             + QStringLiteral(" Order by DESCRICAO"),
                         {}, QStringLiteral("Localiza Tipo do Fornecedor"));
}

bool CustomersData::SelecionaFornecedorID(int iID)
{
    // This method and SelecionaFornecedorID_SDS run the same query into two datasets, and each
    // names the other's dataset as the one to close first. After calling one of them, rows read
    // earlier through the other should not be counted on.
    return openSelection(cdsFornecedor,
                         QStringLiteral(" select  *   from  FORNECEDOR   Where ID = %1").arg(iID),
                         {}, QStringLiteral("Seleciona Fornecedor ID"),
                         {.closeFirst = DMServer->sdsFornecedor});
}

bool CustomersData::SelecionaFornecedorID_SDS(int iID)
{
    return openSelection(DMServer->sdsFornecedor,
                         QStringLiteral(" select  *   from  FORNECEDOR   Where ID = %1").arg(iID),
                         {}, QStringLiteral("Seleciona Fornecedor ID - SDS"),
                         {.closeFirst = cdsFornecedor});
}

bool CustomersData::SelecionaFornecedorCNPJ(const QString &sCNPJ)
{
    // The title serves both the error reported here and the selection below, so the two failures
    // reach the user under the same heading.
    const QString title = QStringLiteral("Seleciona Fornecedor ID");
    // Callers quote the CNPJ themselves; only one quoted text is taken, and its value is bound.
    static const QRegularExpression quoted(QStringLiteral("^\\s*'((?:[^']|'')*)'\\s*$"));
    const QRegularExpressionMatch m = quoted.match(sCNPJ);
    if (!m.hasMatch()) {
        // The dataset is closed before the error is reported, so that the supplier of an earlier
        // search is not taken for the answer to this one.
        cdsFornecedor->close();
        reportSqlError(title, QStringLiteral("CNPJ inválido: %1").arg(sCNPJ));
        return false;
    }
    // Undoes the SQL quoting, since a bound value is taken literally: the text 'AB''C' is captured
    // as AB''C and bound as AB'C.
    const QString cnpj = m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    return openSelection(cdsFornecedor,
                         QStringLiteral(" select  *   from  FORNECEDOR   Where CNPJ = :pa0"),
                         {cnpj}, title);
}

bool CustomersData::SelecionaFornecedorFantasia(const QString &sNomeFantasia)
{
    // Both sides are put in upper case, so the search ignores case, and the percent signs let the
    // text stand anywhere in the name. An empty text gives the pattern %%, which matches every
    // supplier that has a trade name.
    return openSelection(cdsFornecedor,
                         QStringLiteral(" select  *   from  FORNECEDOR "
                                        "  Where upper(NOMEFANTASIA) like ")
                             + QuotedStr(QLatin1Char('%') + sNomeFantasia.toUpper()
                                         + QLatin1Char('%')),
                         {}, QStringLiteral("Seleciona Fornecedor Nome Fantasia"));
}

bool CustomersData::SelecionaFornecedor(const QString &pSqlCompl)
{
    return openSelection(cdsFornecedor,
                         QStringLiteral(" select  *   from  FORNECEDOR   Where 1=1 ") + pSqlCompl,
                         {}, QStringLiteral("Seleciona Fornecedor "));
}

int CustomersData::RetornaIDPLanoContasFornecedor(int iID)
{
    // A supplier whose account is null gives 0, because toInt turns a null value into 0. Callers
    // have to read 0 as no account.
    return selectValue(DMServer->sdsAuxiliar,
                       QStringLiteral(" select ID_PLANO_CONTA from FORNECEDOR  Where ID = %1")
                           .arg(iID),
                       {}, QStringLiteral("ID_PLANO_CONTA"),
                       QStringLiteral("Seleciona Plano de Contas Fornecedor"))
        .toInt();
}

// --- sellers, carriers, companies ----------------------------------------------------------------

bool CustomersData::LocalizaVendedor(const QString &pSqlCompl)
{
    // The city is a required join, so a seller without a valid one is not listed. No company is
    // set here; the caller's condition has to limit it when that is wanted.
    return openSelection(cdsConsVendedor,
                         QStringLiteral(" select  V.*,  (M.nomeacentuado)As Cidade "
                                        " from  VENDEDOR V, MUNICIPIO M "
                                        " where V.id_municipio = M.id ")
                             + pSqlCompl,
                         {}, QStringLiteral("Localiza Vendedor"), {.filterOff = true});
}

bool CustomersData::Seleciona_Vendedor(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    // Reads the sellers of the current company only, whatever company the caller has in mind. The
    // copies below depend on this for their source rows, which are therefore always those of
    // DMClient->idEmpresa_DM.
    return openSelection(cdsVendedor,
                         QStringLiteral(" select *  from VENDEDOR  where 1=1  and ID_EMPRESA = %1")
                                 .arg(DMClient->idEmpresa_DM)
                             + pSqlCompl + pSqlOrdem,
                         {}, QStringLiteral("Vendedor"));
}

int CustomersData::PegaPrimeiroID_Vendedor_Empresa(int iID_Empresa)
{
    // With no seller in the company min() is null and the answer is 0, so 0 means that there is no
    // first seller. The query goes through the shared value-query dataset and replaces its
    // contents.
    return selectValue(DMClient->sds_Con_2Camadas,
                       QStringLiteral(" select min(ID)as Primeiro  from  VENDEDOR "
                                      "  where ID_EMPRESA= %1")
                           .arg(iID_Empresa),
                       {}, QStringLiteral("Primeiro"), QStringLiteral("Min ID Vendedor"))
        .toInt();
}

int CustomersData::PegaUltimoID_Vendedor_Empresa(int iID_Empresa)
{
    return selectValue(DMClient->sds_Con_2Camadas,
                       QStringLiteral(" select max(ID)as Ultimo  from  VENDEDOR "
                                      "  where ID_EMPRESA= %1")
                           .arg(iID_Empresa),
                       {}, QStringLiteral("Ultimo"), QStringLiteral("Max ID Vendedor"))
        .toInt();
}

bool CustomersData::LocalizaTransportadora(const QString &pSqlCompl)
{
    // The order is fixed on the first column of the table and comes after the caller's text, which
    // may hold conditions only.
    return openSelection(cdsTransportadora,
                         QStringLiteral(" Select * From TRANSPORTADORA where 1=1 ") + pSqlCompl
                             + QStringLiteral(" Order By 1"),
                         {}, QStringLiteral("Seleciona Transportadora "));
}

void CustomersData::SelecionaTranspID(int iID)
{
    // This one handles the dataset itself instead of going through openSelection, and it catches
    // nothing: an exception raised while opening reaches the caller, with no error report from
    // here. The filter is switched off first, as it could hide the one row asked for.
    UserFeedback::Busy wait;
    cdsTransportadora->setFiltered(false);
    cdsTransportadora->close();
    cdsTransportadora->clearParams();
    cdsTransportadora->setCommandText(
        QStringLiteral("Select * From TRANSPORTADORA where ID = :ID Order By 1 "));
    cdsTransportadora->setParam(QStringLiteral("ID"), iID);
    cdsTransportadora->open();
}

bool CustomersData::SelecionaEmailDinamico(const QString &sTabela, const QString &sCampos,
                                           const QString &sComplemento)
{
    const QString title = QStringLiteral("Script Dinamico E-mails");
    // The metadata check compares upper-case names, so the table name is normalized once here and
    // the same text is used in the statement.
    QString tabela = sTabela.trimmed().toUpper();
    QStringList campos;
    try {
        // Names cannot be bound as parameters, so they are checked against the database before
        // being joined into the text. On an unknown table or field the shared dataset is closed,
        // so that no earlier rows are read as the answer.
        campos = customersConferirNomes(*DMClient->connection(), tabela, sCampos);
    } catch (const DatabaseError &e) {
        DMClient->sds_Con_2Camadas->close();
        reportSqlError(title, e.message());
        return false;
    }
    // The result of the call is not used, because finding no rows would not be a failure here.
    // What is answered is whether the dataset is open.
    openSelection(DMClient->sds_Con_2Camadas,
                  QStringLiteral("Select ") + campos.join(QStringLiteral(", "))
                      + QStringLiteral(" from ") + tabela + QStringLiteral(" Where 1=1 ")
                      + sComplemento,
                  {}, title);
    // An empty selection is an answer too: the screens look at the rows themselves.
    return DMClient->sds_Con_2Camadas->active();
}

bool CustomersData::SelecionarEmpresasDiferentedaCorrente(int iID_Empresa)
{
    // Leaves the ids in cdsAuxiliar__, where otherCompanies picks them up. The order by id makes
    // the copies visit the companies in the same sequence each time.
    return openSelection(DMClient->cdsAuxiliar__,
                         QStringLiteral(" select e.id  from empresa e  where e.id <> :pa0 "
                                        " order by e.id "),
                         {iID_Empresa},
                         QStringLiteral("Auxiliar Select Empresas diferentes da corrente!"));
}

// --- the checks the registries run ---------------------------------------------------------------

bool CustomersData::LocalizaDocPessoaDinamico(const QString &sTabela, const QString &sCampos,
                                              const QString &sFiltroValor, const QString &sValor,
                                              int iID, const QString &sSQLComplemento)
{
    const QString tabela = sTabela.trimmed().toUpper();
    bool existe = false;
    int id = 0;
    QString nome;
    {
        // The inner block ends before the warning is shown, so the search window and the busy
        // state are gone by the time the user has to answer a message.
        CustomersJanelaPesquisa janela(QStringLiteral("Pesqisando documento..."));
        UserFeedback::Busy wait;
        try {
            QSet<QString> colunas;
            // The whole column set is asked for as well, because the filter column need not be
            // among the selected fields but must still exist in the table. The field list has to
            // include ID, which is read from the result below.
            const QStringList campos =
                customersConferirNomes(*DMClient->connection(), tabela, sCampos, &colunas);
            const QString filtro = sFiltroValor.trimmed().toUpper();
            if (!colunas.contains(filtro))
                throw DatabaseError(QStringLiteral("Campo desconhecido: %1").arg(sFiltroValor));
            // Only the searched value is bound; the table, the fields and the filter have passed
            // the metadata check by now. The complement is added as it comes, so it has to begin
            // with its own " and".
            customersOpenValueQuery(QStringLiteral(" Select ") + campos.join(QLatin1Char(','))
                               + QStringLiteral(" From ") + tabela + QStringLiteral(" Where ")
                               + filtro + QStringLiteral(" = :pa0") + sSQLComplemento,
                           {sValor});
            if (!DMClient->sds_Con_2Camadas->isEmpty()) {
                id = DMClient->sds_Con_2Camadas->fieldByName(QStringLiteral("ID"))->asInteger();
                // The record being edited finds itself: no duplicate.
                existe = id != iID;
                // The field is looked up with findField and tested, because the caller's list may
                // not include the name. The warning then shows the id with an empty name.
                const Field *campoNome = DMClient->sds_Con_2Camadas->findField(
                    customersNomeadoPelaFantasia(tabela) ? QStringLiteral("NOMEFANTASIA")
                                                : QStringLiteral("NOME"));
                if (campoNome)
                    nome = campoNome->asString();
            }
            DMClient->sds_Con_2Camadas->close();
        } catch (const Error &e) {
            DMClient->sds_Con_2Camadas->close();
            // A check that could not run answers false, the same as no duplicate; the difference
            // is visible only in the error reported to the user.
            reportSqlError(QStringLiteral("Auxiliar Documento Dinamico"), e.message());
            return false;
        }
    }
    if (existe) {
        UserFeedback::bringApplicationToFront();
        UserFeedback::warning(
                QStringLiteral("Documento já Existe :\nID : %1\nNome : %2").arg(id).arg(nome));
    }
    return existe;
}

bool CustomersData::VendedorComVendas(int iID_Vendedor)
{
    UserFeedback::Busy wait;
    QString nome;
    bool comVendas = false;
    try {
        // Sales are matched on company and seller id together, since the same id can belong to
        // sellers of several companies. One row is enough to say yes, and its name goes into the
        // warning.
        customersOpenValueQuery(QStringLiteral(" select v.nome  from cupomfiscal cf, vendedor v "
                                      " where cf.id_empresa = v.id_empresa "
                                      " and cf.id_vendedor = v.id  and v.ID_EMPRESA = %1"
                                      " and v.id =%2")
                           .arg(DMClient->idEmpresa_DM)
                           .arg(iID_Vendedor));
        comVendas = !DMClient->sds_Con_2Camadas->isEmpty();
        // The name is copied out before the dataset is closed, as the warning below needs it
        // afterwards.
        if (comVendas)
            nome = DMClient->sds_Con_2Camadas->fieldByName(QStringLiteral("NOME"))->asString();
        DMClient->sds_Con_2Camadas->close();
    } catch (const Error &e) {
        DMClient->sds_Con_2Camadas->close();
        reportSqlError(QStringLiteral("Verifica o vendedor ja possui vendas"), e.message());
        return false;
    }
    // The warning is given here, so a caller has only to stop the deletion when the answer is
    // true. An error also answers false, after its own report.
    if (comVendas)
        UserFeedback::warning(
            QStringLiteral("Atenção...\nO Vendedor ja possui vendas cadastradas :\n"
                           "(%1)\nO Vendedor não será excluida!")
                .arg(nome));
    return comVendas;
}

bool CustomersData::VendedorSemRegiao(int iID_Vendedor)
{
    // The same check for the current company.
    return VendedorSemRegiaoIDEmpresa(iID_Vendedor, DMClient->idEmpresa_DM);
}

bool CustomersData::VendedorSemRegiaoIDEmpresa(int iID_Vendedor, int idEmpresa)
{
    // True means that the seller has at least one region in the company. AlterarInserirVendedor
    // relies on this sense: it adds the default region when the answer is false.
    return selectExists(DMClient->sds_Con_2Camadas, QLatin1String(kCustomersVendedorComRegiao),
                        {idEmpresa, iID_Vendedor},
                        QStringLiteral("Verifica o vendedor ja possui região"));
}

// --- copies of customers and sellers into the other companies ----------------------------------

void CustomersData::copyPartyWithSeller(int nIDEmpresa)
{
    // Copies the row cdsCliente stands on. The seller goes first because the copied customer keeps
    // its ID_VENDEDOR, and the customer search lists a customer only if that seller exists in the
    // same company. When the seller is not found in the current company, the customer is copied
    // all the same.
    const int vendedor = cdsCliente->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger();
    Seleciona_Vendedor(QStringLiteral(" and ID = %1").arg(vendedor),
                       QStringLiteral(" order by id "));
    if (!cdsVendedor->isEmpty())
        AlterarInserirVendedor(cdsVendedor->fieldByName(QStringLiteral("ID"))->asInteger(),
                               nIDEmpresa);
    AlteraInsereClienteEmpresa(cdsCliente->fieldByName(QStringLiteral("ID"))->asInteger(),
                               nIDEmpresa);
}

QList<int> CustomersData::otherCompanies(int nIDEmpresaCorrente)
{
    // The ids are gathered in a list because cdsAuxiliar__ is shared and could be reopened while
    // the copies run. The list stays empty when there is no other company or the query fails, and
    // the callers then copy nothing.
    QList<int> empresas;
    if (SelecionarEmpresasDiferentedaCorrente(nIDEmpresaCorrente)) {
        ClientDataSet *outras = DMClient->cdsAuxiliar__;
        for (outras->first(); !outras->eof(); outras->next())
            empresas << outras->fieldByName(QStringLiteral("ID"))->asInteger();
    }
    return empresas;
}

void CustomersData::ClonarClienteEmpresa(int nIDCliente, int nIDEmpresaCorrente)
{
    Q_UNUSED(nIDCliente); // the customer is the row cdsCliente stands on
    // The caller must have cdsCliente open on the customer to be copied; without a row nothing is
    // done. copyPartyWithSeller reopens cdsVendedor but does not move cdsCliente, so the same
    // customer serves every company in the loop.
    if (!cdsCliente->active() || cdsCliente->isEmpty())
        return;
    for (int empresa : otherCompanies(nIDEmpresaCorrente))
        copyPartyWithSeller(empresa);
}

void CustomersData::ClonarCLientePadraoEmpresa(int nIDCliente, int nIDEmpresaNova)
{
    // Unlike ClonarClienteEmpresa this loads the customer itself, from the current company, so the
    // previous selection of cdsCliente is lost. If the customer is not found, nothing is copied.
    if (!SelecionaClienteID(nIDCliente))
        return;
    copyPartyWithSeller(nIDEmpresaNova);
}

void CustomersData::ClonarTODOSClientesEmpresa(int nIDEmpresaCorrente)
{
    // The sellers are not copied here. The customers keep their seller ids, so the target
    // companies need those sellers, for instance from ClonarTODOSVendedoresEmpresa, before the
    // customer search can list the copies.
    const QList<int> empresas = otherCompanies(nIDEmpresaCorrente);
    if (empresas.isEmpty() || !SelecionaClienteIDEmpresa(nIDEmpresaCorrente))
        return;
    for (int empresa : empresas) {
        // The dataset is rewound for each company, since the previous pass left it at the end.
        // With 3 other companies and 200 customers this runs 600 statements. A row that fails is
        // reported and the loop goes on with the next.
        for (cdsCliente->first(); !cdsCliente->eof(); cdsCliente->next())
            AlteraInsereClienteEmpresa(cdsCliente->fieldByName(QStringLiteral("ID"))->asInteger(),
                                       empresa);
    }
}

void CustomersData::ClonarTODOSVendedoresEmpresa(int nIDEmpresaCorrente)
{
    // The argument decides which company is left out as a target, while the sellers are read from
    // DMClient->idEmpresa_DM. Callers have to pass the current company for the two to agree.
    const QList<int> empresas = otherCompanies(nIDEmpresaCorrente);
    if (empresas.isEmpty()
        || !Seleciona_Vendedor(QStringLiteral(" "), QStringLiteral(" order by id ")))
        return;
    for (int empresa : empresas) {
        // AlterarInserirVendedor works with the region dataset and the shared value-query dataset,
        // and does not reopen cdsVendedor, so the position of this loop is kept.
        for (cdsVendedor->first(); !cdsVendedor->eof(); cdsVendedor->next())
            AlterarInserirVendedor(cdsVendedor->fieldByName(QStringLiteral("ID"))->asInteger(),
                                   empresa);
    }
}

bool CustomersData::copyRowToCompany(ClientDataSet *source, const char *table, const char *columns,
                                     int id, int empresa, const QString &errorTitle)
{
    UserFeedback::Busy wait;
    try {
        // The one list of names produces the column list, the placeholders and the parameters, so
        // the three cannot drift apart. Adding a column to the constant is enough to have it
        // copied.
        const QStringList names = QString::fromLatin1(columns).split(' ', Qt::SkipEmptyParts);
        SqlParams params;
        for (const QString &column : names) {
            const QString key = ':' + column;
            // The key takes the id and company of the call, so the row lands in the target company
            // under the same id. The date marks the moment of the copy and not the last change of
            // the original.
            if (column == QLatin1String("id"))
                params.insert(key, id);
            else if (column == QLatin1String("id_empresa"))
                params.insert(key, empresa);
            else if (column == QLatin1String("data_alt"))
                params.insert(key, QDateTime::currentDateTime());
            else
                params.insert(key, source->fieldByName(column)->value());
        }
        // With the names id, id_empresa and nome the values read (:id, :id_empresa, :nome): the
        // template supplies the first colon and the join the others. A row with the same id and
        // company is overwritten, otherwise one is inserted, so repeating a copy updates it and
        // makes no duplicate. Changes made to that row in the target company are lost for the
        // columns listed.
        DMClient->sds_Exec_2Camadas->connection()->execute(
            QStringLiteral(" update or insert into %1 (%2)  values (:%3) "
                           " matching (id, id_empresa) ")
                .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")),
                     names.join(QStringLiteral(", :"))),
            params);
        return true;
    } catch (const Error &e) {
        reportSqlError(errorTitle, e.message());
        return false;
    }
}

void CustomersData::AlteraInsereClienteEmpresa(int nIDCliente, int nIDEmpresa)
{
    // The values come from the current row of cdsCliente and nIDCliente only sets the id written,
    // so the caller must have the dataset on that customer.
    copyRowToCompany(cdsCliente, "cliente", kCustomersClienteColumns, nIDCliente, nIDEmpresa,
                     QStringLiteral("Update/Insert Clientes"));
}

void CustomersData::AlterarInserirVendedor(int nIDVendedor, int nIDEmpresa)
{
    // The region is dealt with only once the seller itself has been written. A failure has already
    // been reported by copyRowToCompany.
    if (!copyRowToCompany(cdsVendedor, "vendedor", kCustomersVendedorColumns, nIDVendedor,
                          nIDEmpresa, QStringLiteral("Update/Insert Vendedor")))
        return;
    if (VendedorSemRegiaoIDEmpresa(nIDVendedor, nIDEmpresa))
        return;
    // A seller works in a region: one that has none in the company gets its default region.
    ClientDataSet *regiao = cdsVendedor_Regiao;
    try {
        // The dataset is opened for this seller and company before the append. The check above
        // found no region, so the new row is normally the only one in it.
        regiao->close();
        regiao->clearParams();
        regiao->setCommandText(QStringLiteral(" select *  from VENDEDOR_REGIAO "
                                              " where ID_EMPRESA = :pa0 and ID_VENDEDOR = :pa1 "));
        regiao->setParam(QStringLiteral("pa0"), nIDEmpresa);
        regiao->setParam(QStringLiteral("pa1"), nIDVendedor);
        regiao->open();
        regiao->append();
        regiao->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(nIDEmpresa);
        regiao->fieldByName(QStringLiteral("ID_VENDEDOR"))->setValue(nIDVendedor);
        // The name is cut to 70 characters, which with the 27 of the prefix keeps the description
        // within 97.
        regiao->fieldByName(QStringLiteral("DESCRICAO"))
            ->setAsString(QStringLiteral("REGIAO PADRAO DO VENDEDOR: ")
                          + cdsVendedor->fieldByName(QStringLiteral("NOME"))->asString().left(70));
        regiao->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
        regiao->post();
        // A refused row is reported by the module's save-error handler.
        regiao->applyUpdates(0);
    } catch (const Error &e) {
        // An error between append and post leaves the new row half edited. It is cancelled so that
        // the region dataset does not stay in edit mode for its next user.
        if (regiao->active() && regiao->isEditing())
            regiao->cancel();
        reportSqlError(QStringLiteral("Update/Insert Vendedor"), e.message());
    }
}
