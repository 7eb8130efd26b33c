// Sellers' regions and their cities, customers' children, the SMS accounts and lists, and
// customers' exchange credit: the queries of their registries and the two postings of the
// credit a sale grants and uses.
#include "customers/CustomersData.h"

#include "data/AuxiliaryQueries.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"

#include <algorithm>

// --- sellers' regions ----------------------------------------------------------------------------

bool CustomersData::CidadeJaCadastradaOutraRegiao(int iID_Municipio, int iID_Empresa)
{
    // Any region counts, the one being edited too.
    const QVariant regiao =
        selectValue(auxiliaryQueries().sds_Con_2Camadas,
                    QStringLiteral(" select vendr.descricao from VENDEDOR_REGIAO vendr, "
                                   " VENDEDOR_REGIAO_MUNICIPIO vendrm "
                                   " where vendr.id = vendrm.id_regiao "
                                   " and vendr.id_empresa = vendrm.id_empresa "
                                   " and vendr.id_vendedor = vendrm.id_vendedor "
                                   " and vendrm.ID_MUNICIPIO = :pa0 and vendr.ID_EMPRESA = :pa1"),
                    {iID_Municipio, iID_Empresa}, QStringLiteral("DESCRICAO"),
                    QStringLiteral("Verifica se Cidade já Cadastrada na Região do Vendedor"));
    // A null value is taken as no region of this company holding the city, so the method ends
    // without a message.
    if (regiao.isNull())
        return false;
    UserFeedback::bringApplicationToFront();
    UserFeedback::warning(
        QStringLiteral("Atenção...\nA Cidade ja existe para outra Região :\n(%1)\n"
                       "A Cidade não será salva!")
            .arg(regiao.toString()));
    // The user has already been warned at this point; the caller only has to skip saving the city.
    return true;
}

// Links sales to a region through its seller, not through the region itself: any sale of the
// region's seller in the same company counts. With regions 1 and 2 both belonging to seller 7, one
// sale by seller 7 makes the answer true for either region. One row is enough, hence "first 1",
// and its description goes into the warning. True means the region must stay, and the user has
// been told.
bool CustomersData::RegiaoComVendas(int iID_Regiao)
{
    const QVariant regiao =
        selectValue(auxiliaryQueries().sds_Con_2Camadas,
                    QStringLiteral(" select first 1 vr.descricao "
                                   " from cupomfiscal cf, vendedor v, vendedor_regiao vr "
                                   " where cf.id_vendedor = v.id and cf.id_empresa = v.id_empresa "
                                   " and vr.id_vendedor = v.id and vr.id_empresa = v.id_empresa "
                                   " and vr.id = :pa0"),
                    {iID_Regiao}, QStringLiteral("DESCRICAO"),
                    QStringLiteral("Verifica se Região ja possui vendas"));
    if (regiao.isNull())
        return false;
    UserFeedback::bringApplicationToFront();
    UserFeedback::warning(
        QStringLiteral("Atenção...\nA Região ja possui vendas cadastradas :\n(%1)\n"
                       "A Regão não será excluida!")
            .arg(regiao.toString()));
    return true;
}

// Builds the region's city ids as comma-separated text, for instance "10,25" for two rows,
// whichever seller the rows belong to. openSelection gives false for an empty result as well as
// for a failure, and both come back as "0", an entry that stands in for an empty list. The rows
// are loaded into cdsVendedor_Regiao_Municipio, so whatever that data set held before is replaced.
QString CustomersData::RetornaIDCidadesRegiao(int iID_Regiao, int iID_Empresa)
{
    ClientDataSet *cidades = cdsVendedor_Regiao_Municipio;
    if (!openSelection(cidades,
                       QStringLiteral(" select *  from VENDEDOR_REGIAO_MUNICIPIO "
                                      "  where id_regiao = %1 and id_empresa = %2")
                           .arg(iID_Regiao)
                           .arg(iID_Empresa),
                       {}, QStringLiteral("Seleciona Cidades Região Vendedor")))
        return QStringLiteral("0");
    QStringList ids;
    // The loop leaves the data set past its last row; code that reads it afterwards has to
    // position it again.
    for (cidades->first(); !cidades->eof(); cidades->next())
        ids << cidades->fieldByName(QStringLiteral("ID_MUNICIPIO"))->asString();
    return ids.join(QLatin1Char(','));
}

// Narrows the choice to one seller's rows, unlike RetornaIDCidadesRegiao, which fills the same
// data set. A call to either replaces the other's rows, so read them before making the next call.
bool CustomersData::SelecionaCidadesRegiao(int iID_Regiao, int iID_Empresa, int iID_Vendedor)
{
    return openSelection(cdsVendedor_Regiao_Municipio,
                         QStringLiteral(" select * from VENDEDOR_REGIAO_MUNICIPIO "
                                        " where id_regiao = %1 and id_empresa = %2 "
                                        " and id_vendedor = %3")
                             .arg(iID_Regiao)
                             .arg(iID_Empresa)
                             .arg(iID_Vendedor),
                         {}, QStringLiteral("Seleciona Cidades Região Vendedor"));
}

// Hands one city of a region over to another seller. The present seller is part of the condition,
// so a row that has already moved no longer matches. The change goes to the table by statement;
// rows already loaded in cdsVendedor_Regiao_Municipio are not touched here and need a new
// selection to show it.
bool CustomersData::AlterarCidadesRegiaoVendedor(int iID_Regiao, int iID_Empresa, int iID_Vendedor,
                                                 int iID_Municipio, int nIDNovoVendedor)
{
    return runStatement(QStringLiteral(" update vendedor_regiao_municipio  set id_vendedor = :pa0 "
                                       " where (id_regiao = :pa1) and (id_empresa = :pa2) "
                                       " and (id_vendedor = :pa3) and (id_municipio = :pa4) "),
                        {nIDNovoVendedor, iID_Regiao, iID_Empresa, iID_Vendedor, iID_Municipio},
                        QStringLiteral("Seleciona Cidades Região Vendedor"));
}

// Shares cdsVendedor_Regiao with SelecionaRegiaoVendedorGeral, so the last of the two to run
// decides whether the set holds one seller's regions or the whole company's.
bool CustomersData::SelecionaRegiaoVendedor(int iID_Empresa, int iID_Vendedor)
{
    return openSelection(cdsVendedor_Regiao,
                         QStringLiteral(" select * from VENDEDOR_REGIAO where ID_EMPRESA = %1 "
                                        " and ID_VENDEDOR = %2 Order By ID_VENDEDOR,ID ")
                             .arg(iID_Empresa)
                             .arg(iID_Vendedor),
                         {}, QStringLiteral("Seleciona Região Vendedor Individual"));
}

bool CustomersData::SelecionaRegiaoVendedorGeral()
{
    // The company comes from the session here, not from a parameter; ordering by seller first
    // keeps each seller's regions together.
    return openSelection(cdsVendedor_Regiao,
                         QStringLiteral(" select * from VENDEDOR_REGIAO where ID_EMPRESA = %1 "
                                        " Order By ID_VENDEDOR,ID ")
                             .arg(clientSession().idEmpresa_DM),
                         {}, QStringLiteral("Seleciona Região Vendedor Geral"));
}

// --- customers' children and SMS -----------------------------------------------------------------

bool CustomersData::Selecionar_Filhos(const QString &pSqlCompl)
{
    // pSqlCompl is joined to the statement as it stands, with no parameter values beside it. It
    // must be empty or start with "and": " and NOME = 'ANA'" gives "where 1=1 and NOME = 'ANA'
    // Order By NOME". The "1=1" is there so that an empty complement still leaves a valid
    // statement.
    return openSelection(cdsClienteFilhos,
                         QStringLiteral(" select * from CLIENTEFILHOS where 1=1 ") + pSqlCompl +
                             QStringLiteral(" Order By NOME  "),
                         {}, QStringLiteral("Cliente Filhos."));
}

bool CustomersData::Selecionar_Filhos_CRUD(const QString &pSqlCompl)
{
    // Same rows and order as Selecionar_Filhos, in the same data set; the difference is that
    // openSelection is asked to disable the controls for this selection.
    Selection how;
    how.disableControls = true;
    return openSelection(cdsClienteFilhos,
                         QStringLiteral(" select * from CLIENTEFILHOS where 1=1 ") + pSqlCompl +
                             QStringLiteral(" Order By NOME  "),
                         {}, QStringLiteral("Cliente Filhos CRUD."), how);
}

bool CustomersData::SelecionarEmpresaSMS(int nIDEmpresa)
{
    return openSelection(
        cdsEmpresas_SMS,
        QStringLiteral(" select * from EMPRESAS_SMS where id = %1").arg(nIDEmpresa), {},
        QStringLiteral("Seleciona Empresa SMS"));
}

bool CustomersData::SelecionaSmsClientes()
{
    return openSelection(cdsSMS_CLIENTES, QStringLiteral(" select * from SMS_CLIENTES "), {},
                         QStringLiteral("Seleciona SMS CLIENTES SMS"));
}

// --- exchange credit -----------------------------------------------------------------------------

bool CustomersData::SelectTrocaCliente(const QString &pSqlCompl)
{
    // Its message has a marker of its own before the database's text.
    ClientDataSet *ds = cdsCliente_Troca_Haver;
    UserFeedback::Busy espera;
    try {
        // The set is shared with InserirAlterarTotalTroca, whose statement has parameters. Closing
        // it and clearing them first keeps old parameters from being carried into the new text.
        ds->close();
        ds->clearParams();
        ds->setCommandText(QStringLiteral("Select *  From CLIENTE_TROCA_HAVER  Where 1=1 ")
                           + pSqlCompl);
        ds->open();
        // An empty result also gives false, but the set stays open; after an error it is closed. A
        // caller can tell the two apart by active().
        return !ds->isEmpty();
    } catch (const Error &e) {
        ds->close();
        UserFeedback::bringApplicationToFront();
        UserFeedback::error(QStringLiteral("Erro SQL \"Seleciona Troca Cliente\": >>> \n")
                            + e.message());
        return false;
    }
}

// Adds ValorHAver to the credit granted, it does not set it: a row at 50.00 given 20.00 ends at
// 70.00. Without a row for the customer and company, one is inserted with 20.00 granted and 0
// used. The used amount of an existing row is left alone.
bool CustomersData::InserirAlterarTotalTroca(int idCli, int idEmp, double ValorHAver)
{
    const QString titulo = QStringLiteral("Verifica Saldo Troca Cliente.");
    try {
        // Opened before the lookup so that the check and the write belong to one posting. Only the
        // path through commit() keeps the change; the early returns leave without reaching it.
        SqlTransaction tx(*serverConnections().Conexao);
        const bool existe =
            openSelection(cdsCliente_Troca_Haver,
                          QStringLiteral(" Select * from CLIENTE_TROCA_HAVER "
                                         "  Where ID_CLIENTE = :pa0 and ID_EMPRESA = :pa1 "),
                          {idCli, idEmp}, titulo);
        // A false existe has two meanings: an active set means no row yet, so insert; an inactive
        // one means the query failed, and going on would insert on a wrong assumption.
        if (!existe && !cdsCliente_Troca_Haver->active())
            return false; // the selection failed and said so
        // The rows served only to learn whether one exists. Closing the set also keeps the amount
        // from before the posting from being read afterwards.
        cdsCliente_Troca_Haver->close();
        // Both statements take amount, customer and company in that order, so a single value list
        // serves either. Keep the order equal when changing one of them.
        const QString sql =
            existe ? QStringLiteral(
                         " update cliente_troca_haver set  valor_haver = valor_haver + :pa0 "
                         " where id_cliente = :pa1 and id_empresa = :pa2 ")
                   : QStringLiteral("  insert into cliente_troca_haver "
                                    "  (valor_haver, id_cliente, id_empresa, valor_haver_usado ) "
                                    " values (:pa0, :pa1, :pa2, 0) ");
        if (!runStatement(sql, {ValorHAver, idCli, idEmp}, titulo))
            return false;
        tx.commit();
        return true;
    } catch (const Error &e) {
        reportSqlError(titulo, e.message());
        return false;
    }
}

// Reads granted minus used and locks the row, so that no other transaction can change the balance
// between this check and the update that follows. The lock lasts until the transaction ends, so
// the caller needs one open around both. Null amounts count as zero: 100.00 granted and 30.50 used
// give 69.50. With no row the balance is 0.0 and there is nothing to lock.
double CustomersData::travarSaldoHaver(int idCli, int idEmp)
{
    const std::optional<QSqlRecord> linha = lerComTrava(
        *serverConnections().Conexao,
        QStringLiteral("select coalesce(VALOR_HAVER, 0) - coalesce(VALOR_HAVER_USADO, 0) from "
                       "CLIENTE_TROCA_HAVER where ID_CLIENTE = :pa0 and ID_EMPRESA = :pa1 "
                       "with lock"),
        {idCli, idEmp});
    return linha ? Format::roundHalfAway(linha->value(0).toDouble(), 2) : 0.0;
}

namespace {

// Turns an amount into whole cents so that comparisons are exact. Rounding comes again after the
// multiplication because 0.29 * 100 is slightly below 29 in a double and plain truncation would
// give 28.
qint64 centavosHaver(double v)
{
    return qRound64(Format::roundHalfAway(v, 2) * 100);
}

// Refuses, under the lock travarSaldoHaver took, an amount the balance does not cover.
void conferirHaver(double saldo, double valor, const QString &recusa)
{
    // Equality passes, so the whole balance can be used: against 69.50, an amount of 69.50 is
    // accepted and 69.51 is refused.
    if (centavosHaver(valor) <= centavosHaver(saldo))
        return;
    const QString moeda = QStringLiteral("R$ #,##0.00");
    // recusa is a template whose %1 receives the available balance and %2 the amount asked for. A
    // negative balance is shown as zero. Throwing here, before the callers' update, means that a
    // refused amount writes nothing.
    throw RecusaDaPostagem(recusa.arg(Format::formatFloat(moeda, std::max(saldo, 0.0)),
                                      Format::formatFloat(moeda, valor)));
}

} // namespace

// Spends credit by raising the used total and leaving the granted one as it was: 100.00 granted
// and 30.00 used, less 20.00, becomes 50.00 used and a balance of 50.00. It neither opens a
// transaction nor catches anything, so the caller supplies the transaction that holds the lock and
// receives the RecusaDaPostagem.
void CustomersData::gastarHaver(int idCli, int idEmp, double valor, const QString &recusa)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    conferirHaver(travarSaldoHaver(idCli, idEmp), valor, recusa);
    // The coalesce matters because null plus an amount is null in SQL, which would lose the
    // posting.
    conexao.execute(QStringLiteral("update CLIENTE_TROCA_HAVER set VALOR_HAVER_USADO = "
                                   "coalesce(VALOR_HAVER_USADO, 0) + :pa0 where ID_CLIENTE = "
                                   ":pa1 and ID_EMPRESA = :pa2"),
                    {Format::roundHalfAway(valor, 2), idCli, idEmp});
}

void CustomersData::retirarHaver(int idCli, int idEmp, double valor, const QString &recusa)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    conferirHaver(travarSaldoHaver(idCli, idEmp), valor, recusa);
    conexao.execute(QStringLiteral("update CLIENTE_TROCA_HAVER set VALOR_HAVER = "
                                   "coalesce(VALOR_HAVER, 0) - :pa0 where ID_CLIENTE = :pa1 and "
                                   "ID_EMPRESA = :pa2"),
                    {Format::roundHalfAway(valor, 2), idCli, idEmp});
}

// Raises the used total and leaves the granted one, so the balance drops by ValorUsado. The
// outcome is runStatement's bool, where gastarHaver signals a refusal by exception.
bool CustomersData::SaldaTroca(int idCli, int idEmp, double ValorUsado)
{
    return runStatement(QStringLiteral(" update cliente_troca_haver set "
                                       " valor_haver_usado = valor_haver_usado + :pa0 "
                                       " where (id_cliente = :pa1) and (id_empresa = :pa2) "),
                        {ValorUsado, idCli, idEmp}, QStringLiteral("Salda Troca."));
}
