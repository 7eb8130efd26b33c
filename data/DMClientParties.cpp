// The parties of a business as the screens find them: customers, suppliers and their types,
// sellers, carriers, municipalities and states; the duplicate-document check of the registries,
// the two seller checks, the free column selection of the mass e-mail and SMS screens, and the
// copies of customers and sellers from one company into the others.
//
// Conditions and orders given by callers are SQL text that begins with " and" (or " order
// by"); documents, names and other values typed by a user are bound or quoted.
#include "data/DMClient.h"

#include "data/DMServer.h"
#include "data/UserFeedback.h"

#include <QRegularExpression>
#include <QSet>
#include <memory>

namespace {

// The customer's own columns of the customer searches: identity, main address, phones,
// e-mails, documents, birth and family data, the flags, the billing and business addresses.
const char *const kColunasCliente =
    " C.ID, C.ID_EMPRESA, C.ID_CLIENTETIPO, C.ID_VENDEDOR, C.NOME, C.RAZAO, C.ENDERECO,"
    " C.ENDERECONUM, C.COMPLEMENTO, C.BAIRRO, C.ID_MUNICIPIO, C.CEP, C.UF, C.FONE1, C.FONE2,"
    " C.CELULAR1, C.CELULAR2, C.EMAIL1, C.EMAIL2, C.RG, C.CPF, C.CNPJ, C.DTNASCIMENTO,"
    " C.LOCALNASCIMENTO, C.SEXO, C.ESTCIVIL, C.DTCADASTRO, C.CONJUGE, C.DTNASCCONJUGE,"
    " C.DTCASAMENTO, C.PAIDIZ, C.MAEDIZ, C.ATIVO, C.DATA_ALT, (M.nomeacentuado)As Cidade,"
    " (CT.DESCRICAO)As NomeClienteTipo,";
// Ends without a comma, while kColunasCliente ends with one. A query may therefore stop its column
// list here or go on with ", ...", but something must always follow kColunasCliente. The columns
// use the aliases C and M, so both must stand in the from clause.
const char *const kColunasClienteFim =
    " C.renda_faturamento, C.limite_credito, C.PF_PJ, C.VIP, C.LEMBRETE, m.nome as NOME_1,"
    " C.ENDERECO_COBR, C.ENDERECONUM_COBR, C.COMPLEMENTO_COBR, C.BAIRRO_COBR,"
    " C.ID_MUNICIPIO_COBR, C.CEP_COBR, C.UF_COBR, C.ENDERECO_COMERC, C.ENDERECONUM_COMERC,"
    " C.COMPLEMENTO_COMERC, C.BAIRRO_COMERC, C.ID_MUNICIPIO_COMERC, C.CEP_COMERC, C.UF_COMERC,"
    " C.ie, C.ID_DESCONTO_VIP ";

// The "where 1=1" lets a caller's " and ..." be appended directly and keeps the statement valid
// when there is no condition. The text does not limit the company, so a caller that wants one
// company has to say so in its condition.
const char *const kClienteLookup =
    " select  C.ID, C.ID_EMPRESA, C.NOME, C.RAZAO  from  CLIENTE C  where 1=1 ";

// Stops before the where clause, because the three municipality searches each add their own: two
// by ID, one with a free condition and an order.
const char *const kColunasMunicipio =
    " select ID,NOME,NOMEACENTUADO,UF,CD_ESTADUAL,CD_FEDERAL, CD_PREVIDENCIA,CD_ZONAFRANCA "
    " from MUNICIPIO ";

// Gives one row for each region linked to the seller, and none when there is no link. The values
// are bound by position: the company first, as :pa0, then the seller, as :pa1.
const char *const kVendedorComRegiao =
    " select v.nome  from vendedor v, vendedor_regiao vr  where v.id_empresa = vr.id_empresa "
    " and v.id = vr.id_vendedor  and v.ID_EMPRESA = :pa0 and v.id = :pa1 ";

// The tables whose registries select their trade name instead of a person's name.
bool nomeadoPelaFantasia(const QString &tabela)
{
    // The comparison is case-sensitive, so the name has to arrive trimmed and in upper case, as
    // LocalizaDocPessoaDinamico prepares it.
    return tabela == QLatin1String("FORNECEDOR") || tabela == QLatin1String("TRANSPORTADORA")
           || tabela == QLatin1String("EMPRESA");
}

// The columns of a table of the database (upper case); empty when no such table exists.
QSet<QString> colunasDaTabela(SqlConnection &conexao, const QString &tabela)
{
    // Firebird keeps the names of objects created without quotes in upper case, so tabela must be
    // passed in upper case. A lower-case name finds nothing and looks like a table that does not
    // exist.
    QSet<QString> colunas;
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
QStringList conferirNomes(SqlConnection &conexao, const QString &tabela, const QString &campos,
                          QSet<QString> *todas = nullptr)
{
    // The whole column set is read once, so each name in the list is checked in memory and not by
    // a query of its own.
    const QSet<QString> colunas = colunasDaTabela(conexao, tabela);
    if (colunas.isEmpty())
        throw DatabaseError(QStringLiteral("Tabela desconhecida: %1").arg(tabela));
    QStringList lista;
    // Each item must be a plain column name. An empty item fails the check too, so "NOME,,ID"
    // throws, and so does an empty list, because split then gives one empty item. "*", expressions
    // and aliases are refused in the same way. " id, Nome " gives ID and NOME.
    for (const QString &campo : campos.split(QLatin1Char(','))) {
        const QString nome = campo.trimmed().toUpper();
        if (!colunas.contains(nome))
            throw DatabaseError(QStringLiteral("Campo desconhecido: %1").arg(campo.trimmed()));
        lista << nome;
    }
    // Filled in only after every name has passed, so the caller's set stays untouched when this
    // throws. It lets the caller check further names, such as a filter column, without reading the
    // metadata again.
    if (todas)
        *todas = colunas;
    return lista;
}

// The small please-wait window of a search, shown while it lives.
class JanelaPesquisa
{
public:
    explicit JanelaPesquisa(const QString &texto)
    {
        UserFeedback::WindowLook look;
        look.style = UserFeedback::WindowStyle::Search;
        look.text = texto;
        m_janela = UserFeedback::openWindow(look);
        m_janela->refresh(UserFeedback::Events::ShowPause);
    }

private:
    // Owning the window ties it to the scope of this object: it goes away on a normal end, an
    // early return or an exception alike, with no close call to forget.
    std::unique_ptr<UserFeedback::Window> m_janela;
};

} // namespace

// --- customers ---------------------------------------------------------------------------------

bool TDMClient::LocalizaCliente(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    // The municipality and the seller are inner joins: a customer without a matching municipality,
    // or whose seller is not found in the customer's own company, does not appear. Only the type
    // is optional. pSqlCompl may use the aliases C, CT, M and V. No company is imposed here, so a
    // caller that wants one adds it to the condition.
    return openSelection(cdsConsCliente,
                         QStringLiteral(" select ") + QLatin1String(kColunasCliente)
                             + QStringLiteral(" (V.NOME)As NomeVendedor,")
                             + QLatin1String(kColunasClienteFim)
                             // A customer is listed whatever its type (or none).
                             + QStringLiteral(" from  CLIENTE C left join CLIENTETIPO CT on"
                                              " C.id_clientetipo = CT.id, MUNICIPIO M,"
                                              " VENDEDOR V  where C.id_municipio = M.id "
                                              " And C.id_vendedor = V.id "
                                              " and c.ID_EMPRESA = v.ID_EMPRESA ")
                             + pSqlCompl + pSqlOrdem,
                         {}, QStringLiteral("Localiza Cliente"), {.filterOff = true});
}

// Reads four columns from CLIENTE alone, so customers without a municipality or seller appear here
// although LocalizaCliente leaves them out. A condition may use only the alias C.
bool TDMClient::LocalizaCliente_Lookup(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    // The customer search's filter goes off as well.
    cdsConsCliente->setFiltered(false);
    return openSelection(cdsClienteLookup,
                         QLatin1String(kClienteLookup) + pSqlCompl + pSqlOrdem, {},
                         QStringLiteral("Localiza Cliente lookup"));
}

// Runs the same statement as LocalizaCliente_Lookup, but its rows land in
// DMServer->sdsClienteLookup. It leaves cdsClienteLookup and the filter of cdsConsCliente as they
// are.
bool TDMClient::LocalizaCliente_Resumo_SDS(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    return openSelection(DMServer->sdsClienteLookup,
                         QLatin1String(kClienteLookup) + pSqlCompl + pSqlOrdem, {},
                         QStringLiteral("Localiza Cliente Resumo SDS"));
}

// Joins the country instead of the seller, so a condition that mentions V fails here although
// LocalizaCliente accepts it, and a customer without a matching country is left out. The rows go
// to sds_Con_2Camadas, which the seller checks and the e-mail selection also use: read them before
// calling one of those.
bool TDMClient::LocalizaCliente_SDS(const QString &pSqlCompl)
{
    return openSelection(sds_Con_2Camadas,
                         QStringLiteral(" select ") + QLatin1String(kColunasCliente)
                             + QLatin1String(kColunasClienteFim)
                             + QStringLiteral(", (PAIS.CODIGO)As CodigoPais,"
                                              " (PAIS.NOME_PTBR)As NomePais "
                                              " from  CLIENTE C left join CLIENTETIPO CT on"
                                              " C.id_clientetipo = CT.id, MUNICIPIO M,"
                                              " PAIS  where C.id_municipio = M.id "
                                              " And C.ID_PAIS = PAIS.ID ")
                             + pSqlCompl,
                         {}, QStringLiteral("Localiza Cliente (SDS)"));
}

// Looks only in the current company, idEmpresa_DM, so the ID of a customer that exists only in
// another company finds nothing. DMServer->sdsCliente, which SelecionaClienteID_SDS fills, is
// named as the dataset to close first.
bool TDMClient::SelecionaClienteID(int iID)
{
    return openSelection(cdsCliente,
                         QStringLiteral(" select  *   from  CLIENTE   Where ID = %1"
                                        " and ID_EMPRESA = %2")
                             .arg(iID)
                             .arg(idEmpresa_DM),
                         {}, QStringLiteral("Seleciona Cliente ID"),
                         {.closeFirst = DMServer->sdsCliente});
}

// The company number is put in before pSqlCompl is joined on, so a "%1" inside the caller's
// condition, for instance in a like pattern, is not mistaken for a place marker. Keep that order
// when changing the text.
bool TDMClient::SelecionaClienteSingle(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    return openSelection(cdsCliente,
                         QStringLiteral(" select *   from CLIENTE   Where ID_EMPRESA = %1")
                                 .arg(idEmpresa_DM)
                             + pSqlCompl + pSqlOrdem,
                         {}, QStringLiteral("Seleciona Cliente ID"));
}

// Takes the company as an argument and ignores idEmpresa_DM. ClonarTODOSClientesEmpresa uses it to
// load the rows it walks through, and the order by ID makes that walk the same on each run.
bool TDMClient::SelecionaClienteIDEmpresa(int iID_Empresa)
{
    return openSelection(cdsCliente,
                         QStringLiteral(" select  *   from CLIENTE   Where ID_EMPRESA = %1"
                                        " order by id ")
                             .arg(iID_Empresa),
                         {}, QStringLiteral("Seleciona Cliente ID_Empresa"));
}

// Filters by ID alone, without the company condition of SelecionaClienteID, so the row may belong
// to a company other than the current one.
bool TDMClient::SelecionaClienteID_SDS(int iID)
{
    return openSelection(DMServer->sdsCliente,
                         QStringLiteral(" select  *   from  CLIENTE   Where ID = %1").arg(iID), {},
                         QStringLiteral("Seleciona Cliente ID - SDS"));
}

// The highest ID of the current company, not of the whole table. Over no rows SQL's max is NULL,
// and a null QVariant becomes 0 through toInt, so a company without customers gives 0. Nothing is
// reserved: two workstations asking at the same moment can get the same number.
int TDMClient::MaxCliente()
{
    return selectValue(cdsAuxiliar__,
                       QStringLiteral(" select max(c.id) as maximo  from cliente c "
                                      " where c.ID_EMPRESA = %1")
                           .arg(idEmpresa_DM),
                       {}, QStringLiteral("maximo"),
                       QStringLiteral("Seleciona Max Cliente ID_Empresa"))
        .toInt();
}

// Compares the CPF exactly as given, so its punctuation must match what is stored. The name found
// stays in cdsAuxiliar__, which many searches share: read it before starting another of them.
bool TDMClient::SelecionaClienteCPF(const QString &sCPF)
{
    return openSelection(cdsAuxiliar__,
                         QStringLiteral(" select c.nome from cliente c  where c.id_empresa = %1"
                                        " and c.cpf = ")
                                 .arg(idEmpresa_DM)
                             + QuotedStr(sCPF),
                         {}, QStringLiteral("Seleciona Cliente CPF"));
}

// Works like the CPF search but brings the ID as well, again limited to the current company and
// left in the shared cdsAuxiliar__.
bool TDMClient::SelecionaClienteCNPJ(const QString &sCNPJ)
{
    return openSelection(cdsAuxiliar__,
                         QStringLiteral(" select c.id, c.nome from cliente c "
                                        " where c.id_empresa = %1 and c.cnpj = ")
                                 .arg(idEmpresa_DM)
                             + QuotedStr(sCNPJ),
                         {}, QStringLiteral("Seleciona Cliente CNPJ"));
}

// --- suppliers ---------------------------------------------------------------------------------

bool TDMClient::LocalizaFornecedor(const QString &pSqlCompl)
{
    // Both joins are inner: a supplier without a matching municipality or type is not listed. A
    // condition has to qualify columns that the tables share, such as ID, with F, M or FT.
    return openSelection(cdsConsFornecedor,
                         QStringLiteral(" select  F.*,  (M.nomeacentuado)As Cidade,"
                                        " (FT.DESCRICAO)As NomeFornecedorTipo "
                                        " from  FORNECEDOR F, MUNICIPIO M, FORNECEDORTIPO FT "
                                        " where F.id_municipio = M.id "
                                        " And F.id_fornecedortipo = FT.id ")
                             + pSqlCompl,
                         {}, QStringLiteral("Localiza Fornecedor"), {.filterOff = true});
}

// Reads FORNECEDOR without joins, so suppliers that LocalizaFornecedor drops for lack of a type or
// municipality are found here. The statement has no alias: conditions written with "F." do not
// fit.
bool TDMClient::LocalizaFornecedor_SDS(const QString &pSqlCompl)
{
    return openSelection(sds_Con_2Camadas,
                         QStringLiteral(" select ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL,"
                                        " CNPJ, UF, OBS1, INSESTADUAL, PF_PJ  from FORNECEDOR "
                                        " where 1=1 ")
                             + pSqlCompl,
                         {}, QStringLiteral("Localiza Fornecedor (SDS)"));
}

bool TDMClient::LocalizaFornecedorTipo(const QString &pSqlCompl)
{
    // The supplier search's filter is switched off too: the type list filters it.
    cdsConsFornecedor->setFiltered(false);
    // The order is appended after the condition, so pSqlCompl must not bring an "order by" of its
    // own.
    return openSelection(cdsFornecedorTipo,
                         QStringLiteral(" select *  from  FORNECEDORTIPO   where 1=1 ") + pSqlCompl
                             + QStringLiteral(" Order by DESCRICAO"),
                         {}, QStringLiteral("Localiza Tipo do Fornecedor"));
}

// Pairs with SelecionaFornecedorID_SDS: each names the other's dataset as the one to close first.
// Finish with the supplier open in one before selecting through the other. No company is involved,
// in contrast to customers and sellers.
bool TDMClient::SelecionaFornecedorID(int iID)
{
    return openSelection(cdsFornecedor,
                         QStringLiteral(" select  *   from  FORNECEDOR   Where ID = %1").arg(iID),
                         {}, QStringLiteral("Seleciona Fornecedor ID"),
                         {.closeFirst = DMServer->sdsFornecedor});
}

bool TDMClient::SelecionaFornecedorID_SDS(int iID)
{
    return openSelection(DMServer->sdsFornecedor,
                         QStringLiteral(" select  *   from  FORNECEDOR   Where ID = %1").arg(iID),
                         {}, QStringLiteral("Seleciona Fornecedor ID - SDS"),
                         {.closeFirst = cdsFornecedor});
}

bool TDMClient::SelecionaFornecedorCNPJ(const QString &sCNPJ)
{
    // Kept in a variable because the refusal below and the search itself report under the same
    // title.
    const QString title = QStringLiteral("Seleciona Fornecedor ID");
    // Callers quote the CNPJ themselves; only one quoted text is taken, and its value is bound.
    static const QRegularExpression quoted(QStringLiteral("^\\s*'((?:[^']|'')*)'\\s*$"));
    // The pattern takes one quoted text with optional blanks around it; inside, a quote counts
    // only when doubled. "'123'" passes, while "123" and "'1' or '1'='1'" do not match.
    const QRegularExpressionMatch m = quoted.match(sCNPJ);
    if (!m.hasMatch()) {
        // The dataset is closed on refusal so that the supplier of an earlier search does not
        // remain there and pass for the answer to this one.
        cdsFornecedor->close();
        reportSqlError(title, QStringLiteral("CNPJ inválido: %1").arg(sCNPJ));
        return false;
    }
    // The captured text is still in its SQL form, with quotes doubled. A bound value takes no such
    // escaping, so the pairs are turned back: "a''b" becomes "a'b".
    const QString cnpj = m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    return openSelection(cdsFornecedor,
                         QStringLiteral(" select  *   from  FORNECEDOR   Where CNPJ = :pa0"),
                         {cnpj}, title);
}

// Both sides are put in upper case and the text may stand anywhere in the name: "korva" is
// searched as '%KORVA%'. An empty text gives '%%', which matches every supplier whose trade name
// is not null. A "%" or "_" typed by the user works as a wildcard.
bool TDMClient::SelecionaFornecedorFantasia(const QString &sNomeFantasia)
{
    return openSelection(cdsFornecedor,
                         QStringLiteral(" select  *   from  FORNECEDOR "
                                        "  Where upper(NOMEFANTASIA) like ")
                             + QuotedStr(QLatin1Char('%') + sNomeFantasia.toUpper()
                                         + QLatin1Char('%')),
                         {}, QStringLiteral("Seleciona Fornecedor Nome Fantasia"));
}

// The condition is joined on as SQL text, and "where 1=1" carries it; an empty one selects the
// whole table.
bool TDMClient::SelecionaFornecedor(const QString &pSqlCompl)
{
    return openSelection(cdsFornecedor,
                         QStringLiteral(" select  *   from  FORNECEDOR   Where 1=1 ") + pSqlCompl,
                         {}, QStringLiteral("Seleciona Fornecedor "));
}

// Gives 0 when the supplier has no account plan, since a null column turns into 0 through toInt.
// Callers should take 0 as "none".
int TDMClient::RetornaIDPLanoContasFornecedor(int iID)
{
    return selectValue(DMServer->sdsAuxiliar,
                       QStringLiteral(" select ID_PLANO_CONTA from FORNECEDOR  Where ID = %1")
                           .arg(iID),
                       {}, QStringLiteral("ID_PLANO_CONTA"),
                       QStringLiteral("Seleciona Plano de Contas Fornecedor"))
        .toInt();
}

// --- sellers, carriers, municipalities, states, companies ---------------------------------------

bool TDMClient::LocalizaVendedor(const QString &pSqlCompl)
{
    // The inner join leaves out sellers without a matching municipality. Sellers of every company
    // are searched unless the condition names one, whereas Seleciona_Vendedor is bound to
    // idEmpresa_DM.
    return openSelection(cdsConsVendedor,
                         QStringLiteral(" select  V.*,  (M.nomeacentuado)As Cidade "
                                        " from  VENDEDOR V, MUNICIPIO M "
                                        " where V.id_municipio = M.id ")
                             + pSqlCompl,
                         {}, QStringLiteral("Localiza Vendedor"), {.filterOff = true});
}

// Fills cdsVendedor, which the copy methods at the end read and walk through. As the current
// company is fixed in the text, these copies take their sellers from idEmpresa_DM.
bool TDMClient::Seleciona_Vendedor(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    return openSelection(cdsVendedor,
                         QStringLiteral(" select *  from VENDEDOR  where 1=1  and ID_EMPRESA = %1")
                                 .arg(idEmpresa_DM)
                             + pSqlCompl + pSqlOrdem,
                         {}, QStringLiteral("Vendedor"));
}

// SQL's min always returns one row, holding NULL when the company has no sellers, and that becomes
// 0 through toInt. The alias Primeiro is the column name asked for below, so the two must change
// together.
int TDMClient::PegaPrimeiroID_Vendedor_Empresa(int iID_Empresa)
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" select min(ID)as Primeiro  from  VENDEDOR "
                                      "  where ID_EMPRESA= %1")
                           .arg(iID_Empresa),
                       {}, QStringLiteral("Primeiro"), QStringLiteral("Min ID Vendedor"))
        .toInt();
}

// The counterpart of PegaPrimeiroID_Vendedor_Empresa, with max and the alias Ultimo. For a company
// whose sellers are 3, 8 and 11, the pair gives 3 and 11.
int TDMClient::PegaUltimoID_Vendedor_Empresa(int iID_Empresa)
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" select max(ID)as Ultimo  from  VENDEDOR "
                                      "  where ID_EMPRESA= %1")
                           .arg(iID_Empresa),
                       {}, QStringLiteral("Ultimo"), QStringLiteral("Max ID Vendedor"))
        .toInt();
}

bool TDMClient::LocalizaTransportadora(const QString &pSqlCompl)
{
    // "Order By 1" sorts by the first column of the table, whichever that is, and comes after the
    // condition, so pSqlCompl must not end in an order of its own.
    return openSelection(cdsTransportadora,
                         QStringLiteral(" Select * From TRANSPORTADORA where 1=1 ") + pSqlCompl
                             + QStringLiteral(" Order By 1"),
                         {}, QStringLiteral("Seleciona Transportadora "));
}

// Prepares the dataset by hand instead of going through openSelection. There is no try here, so an
// error raised by open reaches the caller.
void TDMClient::SelecionaTranspID(int iID)
{
    UserFeedback::Busy wait;
    // The order counts: a filter left by a screen could hide the one row wanted, the dataset is
    // closed before its statement changes, and old parameters are cleared before :ID gets its
    // value.
    cdsTransportadora->setFiltered(false);
    cdsTransportadora->close();
    cdsTransportadora->clearParams();
    cdsTransportadora->setCommandText(
        QStringLiteral("Select * From TRANSPORTADORA where ID = :ID Order By 1 "));
    cdsTransportadora->setParam(QStringLiteral("ID"), iID);
    cdsTransportadora->open();
}

void TDMClient::SelecionaMuncipio(int iID)
{
    openUnguarded(cdsMunicipio,
                  QLatin1String(kColunasMunicipio) + QStringLiteral(" where ID = %1").arg(iID));
}

// Takes off the filter first, so that one left by an earlier screen does not shorten the list. The
// order by name is added last; the condition must not contain another.
void TDMClient::SelecionaMuncipioCDS(const QString &pSqlCompl)
{
    cdsMunicipio->setFiltered(false);
    openUnguarded(cdsMunicipio, QLatin1String(kColunasMunicipio) + QStringLiteral(" where 1=1 ")
                              + pSqlCompl + QStringLiteral(" Order By NOME "));
}

// Same statement as SelecionaMuncipio, but the row goes to DMServer->sdsMunicipio, so the
// municipality a screen has open in cdsMunicipio stays in place.
void TDMClient::SelecionaMuncipio_SDS(int iID)
{
    openUnguarded(DMServer->sdsMunicipio,
            QLatin1String(kColunasMunicipio) + QStringLiteral(" where ID = %1").arg(iID));
}

int TDMClient::SelecionaMunicipioLocal(const QString &sNome, const QString &sUF)
{
    // The state is optional. " sp " becomes a condition on 'SP'; a blank one drops the condition,
    // and then a name that exists in several states can match more than one municipality. The name
    // itself is compared as given, with its case and accents.
    const QString uf = sUF.trimmed();
    return selectValue(cdsAuxiliar__,
                       QStringLiteral("  SELECT m.id FROM MUNICIPIO M  WHERE M.NOME = ")
                           + QuotedStr(sNome)
                           + (uf.isEmpty() ? QString()
                                           : QStringLiteral(" AND M.UF = ") + QuotedStr(uf.toUpper())),
                       {}, QStringLiteral("id"), QStringLiteral("Seleciona Municipio Local"))
        .toInt();
}

// The code is matched against CD_PREVIDENCIA, not against CD_FEDERAL or CD_ESTADUAL, and what
// comes back is the table's own ID.
int TDMClient::SelecionaMunicipioIBGELocal(int iCodigo)
{
    return selectValue(cdsAuxiliar__,
                       QStringLiteral("  SELECT m.id FROM MUNICIPIO M  WHERE M.CD_PREVIDENCIA = %1")
                           .arg(iCodigo),
                       {}, QStringLiteral("id"), QStringLiteral("Seleciona Municipio IBGE Local"))
        .toInt();
}

// The abbreviation is compared exactly, without trimming or change of case, so it must arrive as
// the table stores it. Retorna_Estado_do_Codigo goes from the ID to the ESTADO column over the
// same dataset.
int TDMClient::Retorna_Codigo_da_UF(const QString &sUF)
{
    return selectValue(DMServer->sdsUF,
                       QStringLiteral(" select *  from UF  where uf_estado = ") + QuotedStr(sUF),
                       {}, QStringLiteral("ID"), QStringLiteral("Retorno Código da UF "))
        .toInt();
}

// The ID taken is the one Retorna_Codigo_da_UF returns. The result is trimmed so that blanks
// padding the column do not reach comparisons or printed text.
QString TDMClient::Retorna_Estado_do_Codigo(int iCodigo)
{
    return selectValue(DMServer->sdsUF,
                       QStringLiteral(" select *  from UF  where ID = %1").arg(iCodigo), {},
                       QStringLiteral("ESTADO"), QStringLiteral("Retorno do Estado"))
        .toString()
        .trimmed();
}

bool TDMClient::SelecionaEmailDinamico(const QString &sTabela, const QString &sCampos,
                                       const QString &sComplemento)
{
    const QString title = QStringLiteral("Script Dinamico E-mails");
    // In upper case because the metadata lookup compares it exactly; the same text then goes into
    // the statement.
    QString tabela = sTabela.trimmed().toUpper();
    QStringList campos;
    try {
        // Covers the table and the columns only. sComplemento is joined on unchecked as SQL text,
        // so callers must quote any typed value in it.
        campos = conferirNomes(*connection(), tabela, sCampos);
    } catch (const DatabaseError &e) {
        sds_Con_2Camadas->close();
        reportSqlError(title, e.message());
        return false;
    }
    // The result is deliberately not returned: whether the dataset is open decides the answer
    // below, so a search that ran and found no one counts as done.
    openSelection(sds_Con_2Camadas,
                  QStringLiteral("Select ") + campos.join(QStringLiteral(", "))
                      + QStringLiteral(" from ") + tabela + QStringLiteral(" Where 1=1 ")
                      + sComplemento,
                  {}, title);
    // An empty selection is an answer too: the screens look at the rows themselves.
    return sds_Con_2Camadas->active();
}

// Leaves the IDs in the shared cdsAuxiliar__. otherCompanies copies them out at once; any other
// caller should do so too before running a further search.
bool TDMClient::SelecionarEmpresasDiferentedaCorrente(int iID_Empresa)
{
    return openSelection(cdsAuxiliar__,
                         QStringLiteral(" select e.id  from empresa e  where e.id <> :pa0 "
                                        " order by e.id "),
                         {iID_Empresa},
                         QStringLiteral("Auxiliar Select Empresas diferentes da corrente!"));
}

// --- the checks the registries run ---------------------------------------------------------------

bool TDMClient::LocalizaDocPessoaDinamico(const QString &sTabela, const QString &sCampos,
                                          const QString &sFiltroValor, const QString &sValor,
                                          int iID, const QString &sSQLComplemento)
{
    // The normalised name serves three uses: the metadata check, the statement and the choice
    // between NOMEFANTASIA and NOME.
    const QString tabela = sTabela.trimmed().toUpper();
    bool existe = false;
    int id = 0;
    QString nome;
    {
        // The inner block ends the search window and the busy state before the duplicate warning
        // is shown, so the user does not face a message with a wait window still open.
        JanelaPesquisa janela(QStringLiteral("Pesqisando documento..."));
        UserFeedback::Busy wait;
        try {
            QSet<QString> colunas;
            // sCampos must include ID, because the comparison below reads it. The set of all
            // columns comes back as well, so the filter column may be one that is not selected.
            const QStringList campos = conferirNomes(*connection(), tabela, sCampos, &colunas);
            const QString filtro = sFiltroValor.trimmed().toUpper();
            if (!colunas.contains(filtro))
                throw DatabaseError(QStringLiteral("Campo desconhecido: %1").arg(sFiltroValor));
            // Table, columns and filter have passed the metadata check and the document is bound
            // as :pa0. sSQLComplemento follows as plain SQL and has to begin with a blank and
            // "and".
            openValueQuery(QStringLiteral(" Select ") + campos.join(QLatin1Char(','))
                               + QStringLiteral(" From ") + tabela + QStringLiteral(" Where ")
                               + filtro + QStringLiteral(" = :pa0") + sSQLComplemento,
                           {sValor});
            if (!sds_Con_2Camadas->isEmpty()) {
                // With iID 12, a row with ID 12 is the record itself and gives false, while a row
                // with ID 7 gives true. A new record should pass an ID that no row has, such as 0
                // where IDs start at 1.
                id = sds_Con_2Camadas->fieldByName(QStringLiteral("ID"))->asInteger();
                // The record being edited finds itself: no duplicate.
                existe = id != iID;
                const Field *campoNome = sds_Con_2Camadas->findField(
                    nomeadoPelaFantasia(tabela) ? QStringLiteral("NOMEFANTASIA")
                                                : QStringLiteral("NOME"));
                // The name only fills the message. When the caller did not select it, findField
                // gives null, the check still holds and the name in the warning stays empty.
                if (campoNome)
                    nome = campoNome->asString();
            }
            sds_Con_2Camadas->close();
        } catch (const Error &e) {
            // Closed on the failure path as well, because sds_Con_2Camadas is shared with other
            // searches. The false that follows is also the answer for "no duplicate"; the reported
            // error is what tells them apart.
            sds_Con_2Camadas->close();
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

bool TDMClient::VendedorComVendas(int iID_Vendedor)
{
    UserFeedback::Busy wait;
    QString nome;
    bool comVendas = false;
    try {
        // The join gives one row per receipt of the seller, all with the same name, so looking at
        // the first is enough. Seller and receipt must belong to the same company, since the
        // seller ID alone is not treated as unique.
        openValueQuery(QStringLiteral(" select v.nome  from cupomfiscal cf, vendedor v "
                                      " where cf.id_empresa = v.id_empresa "
                                      " and cf.id_vendedor = v.id  and v.ID_EMPRESA = %1"
                                      " and v.id =%2")
                           .arg(idEmpresa_DM)
                           .arg(iID_Vendedor));
        comVendas = !sds_Con_2Camadas->isEmpty();
        // The name has to be copied before the close below, as the row is gone afterwards.
        if (comVendas)
            nome = sds_Con_2Camadas->fieldByName(QStringLiteral("NOME"))->asString();
        sds_Con_2Camadas->close();
    } catch (const Error &e) {
        sds_Con_2Camadas->close();
        reportSqlError(QStringLiteral("Verifica o vendedor ja possui vendas"), e.message());
        return false;
    }
    if (comVendas)
        UserFeedback::warning(
            QStringLiteral("Atenção...\nO Vendedor ja possui vendas cadastradas :\n"
                           "(%1)\nO Vendedor não será excluida!")
                .arg(nome));
    // True tells the caller to give up the deletion, and the user has already been warned. This
    // method deletes nothing itself. False also comes back after a reported database error.
    return comVendas;
}

bool TDMClient::VendedorSemRegiao(int iID_Vendedor)
{
    return VendedorSemRegiaoIDEmpresa(iID_Vendedor, idEmpresa_DM);
}

// The statement looks for the regions the seller has, so a row found means that at least one
// exists. Go by the query and not by the method's name when using the answer. The list order must
// stay company, then seller, to match :pa0 and :pa1.
bool TDMClient::VendedorSemRegiaoIDEmpresa(int iID_Vendedor, int idEmpresa)
{
    return selectExists(sds_Con_2Camadas, QLatin1String(kVendedorComRegiao),
                        {idEmpresa, iID_Vendedor},
                        QStringLiteral("Verifica o vendedor ja possui região"));
}

// --- copies of customers and sellers into the other companies ----------------------------------

void TDMClient::copyPartyWithSeller(int nIDEmpresa)
{
    // Works on the row where cdsCliente stands, so callers must have it open and positioned. The
    // seller is looked up in the current company, and this replaces whatever cdsVendedor held.
    const int vendedor = cdsCliente->fieldByName(QStringLiteral("ID_VENDEDOR"))->asInteger();
    Seleciona_Vendedor(QStringLiteral(" and ID = %1").arg(vendedor),
                       QStringLiteral(" order by id "));
    // The seller goes first because the customer refers to it through ID_VENDEDOR. A customer
    // whose seller is not found is still copied, only without this step.
    if (!cdsVendedor->isEmpty())
        AlterarInserirVendedor(cdsVendedor->fieldByName(QStringLiteral("ID"))->asInteger(),
                               nIDEmpresa);
    AlteraInsereClienteEmpresa(cdsCliente->fieldByName(QStringLiteral("ID"))->asInteger(),
                               nIDEmpresa);
}

QList<int> TDMClient::otherCompanies(int nIDEmpresaCorrente)
{
    // The IDs are moved into a list because cdsAuxiliar__ serves many searches: looping over the
    // dataset while copying would break if a step reused it. A failed or empty search gives an
    // empty list, and the callers then copy nothing.
    QList<int> empresas;
    if (SelecionarEmpresasDiferentedaCorrente(nIDEmpresaCorrente)) {
        for (cdsAuxiliar__->first(); !cdsAuxiliar__->eof(); cdsAuxiliar__->next())
            empresas << cdsAuxiliar__->fieldByName(QStringLiteral("ID"))->asInteger();
    }
    return empresas;
}

void TDMClient::ClonarClienteEmpresa(int nIDCliente, int nIDEmpresaCorrente)
{
    Q_UNUSED(nIDCliente); // the customer is the row cdsCliente stands on
    if (!cdsCliente->active() || cdsCliente->isEmpty())
        return;
    // Each company gets the same customer, since nothing here moves the cursor. With companies 1,
    // 2 and 3 and 1 as the current one, the copy runs for 2 and then 3.
    for (int empresa : otherCompanies(nIDEmpresaCorrente))
        copyPartyWithSeller(empresa);
}

void TDMClient::ClonarCLientePadraoEmpresa(int nIDCliente, int nIDEmpresaNova)
{
    // Unlike ClonarClienteEmpresa, this loads the customer by its ID, so it replaces the row open
    // in cdsCliente. The search is limited to idEmpresa_DM: the model customer must belong to the
    // current company.
    if (!SelecionaClienteID(nIDCliente))
        return;
    copyPartyWithSeller(nIDEmpresaNova);
}

void TDMClient::ClonarTODOSClientesEmpresa(int nIDEmpresaCorrente)
{
    // The companies come first, so with no other company the customers are not even loaded and
    // cdsCliente keeps its rows.
    const QList<int> empresas = otherCompanies(nIDEmpresaCorrente);
    if (empresas.isEmpty() || !SelecionaClienteIDEmpresa(nIDEmpresaCorrente))
        return;
    // Goes through all customers once per company: 2 companies and 50 customers make 100 calls.
    // The walk depends on cdsCliente keeping its rows and position during each call. Sellers are
    // not copied here; ClonarTODOSVendedoresEmpresa does that separately.
    for (int empresa : empresas) {
        for (cdsCliente->first(); !cdsCliente->eof(); cdsCliente->next())
            AlteraInsereClienteEmpresa(cdsCliente->fieldByName(QStringLiteral("ID"))->asInteger(),
                                       empresa);
    }
}

void TDMClient::ClonarTODOSVendedoresEmpresa(int nIDEmpresaCorrente)
{
    // nIDEmpresaCorrente only decides which company is left out of the targets. The sellers come
    // from Seleciona_Vendedor, which reads idEmpresa_DM, so the argument should be the current
    // company.
    const QList<int> empresas = otherCompanies(nIDEmpresaCorrente);
    if (empresas.isEmpty()
        || !Seleciona_Vendedor(QStringLiteral(" "), QStringLiteral(" order by id ")))
        return;
    // first() rewinds the sellers for each company; without it the second company would start at
    // the end of the set and receive none.
    for (int empresa : empresas) {
        for (cdsVendedor->first(); !cdsVendedor->eof(); cdsVendedor->next())
            AlterarInserirVendedor(cdsVendedor->fieldByName(QStringLiteral("ID"))->asInteger(),
                                   empresa);
    }
}
