#include "core/upgrade/ReestruturarDBSql.h"

#include "core/upgrade/UpgradeSteps.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// Without the client data modules (the brenta-db tool, a new database) the upgrade's few
// needs are met with plain statements.
class StatementServices final : public UpgradeServices
{
public:
    void aplicaDataUltimaEntradaEstoque(int idEmpresa, int idProduto, const QDate &data) override
    {
        // The same statements as the main client data module's service, without its messages.
        SqlConnection *c = Upgrade::mainConnection();
        QDate latest = data;
        try {
            const QVariant last = c->value(
                QStringLiteral(" select Max(nf.data_emissao)as data from   NOTAFISCAL nf inner join "
                               "notafiscal_item nfi    on(nf.id = nfi.id_notafiscal) where nf.id_empresa = "
                               ":pa0  and nfi.id_produto = :pa1  "),
                QVariantList{idEmpresa, idProduto});
            if (last.isValid() && !last.isNull() && last.toDate() >= latest)
                latest = last.toDate();
            c->execute(QStringLiteral(" UPDATE PRODUTO Set DT_ULTIMA_ENTRADA = :pa0  Where ID = :pa1 "),
                       QVariantList{latest, idProduto});
        } catch (const DatabaseError &) {
        }
    }
    QList<int> empresas() override
    {
        QList<int> out;
        QSqlQuery q = Upgrade::mainConnection()->query(QStringLiteral("select ID from EMPRESA order by ID"));
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }
};

StatementServices g_statementServices;
UpgradeServices *g_services = &g_statementServices;

} // namespace

void setUpgradeServices(UpgradeServices *services)
{
    g_services = services ? services : &g_statementServices;
}

UpgradeServices &upgradeServices()
{
    return *g_services;
}

bool ExecutarScript(const QString &texto, SqlConnection *conexao)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        conexao->execute(texto);
        return true;
    } catch (const Error &e) {
        // A developer's aid: BRENTA_UPGRADE_TRACE lists the statements the database refused.
        static const bool trace = qEnvironmentVariableIsSet("BRENTA_UPGRADE_TRACE");
        if (trace)
            std::fprintf(stderr, "upgrade: %s\n  -> %s\n", qPrintable(texto), qPrintable(e.message()));
        Messages::bringApplicationToFront();
        return false;
    }
}

bool ExecutarScriptMsg(const QString &texto, SqlConnection *conexao)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        conexao->execute(texto);
        return true;
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro SQL \"Script\":\n%1\nErro: %2").arg(texto, e.message()));
        return false;
    }
}

namespace Upgrade {

SqlConnection *mainConnection()
{
    return DMServer->Conexao;
}

SqlConnection *archiveConnection()
{
    return DMServer->ConexaoDBNFe;
}

void run(std::initializer_list<const char *> statements)
{
    for (const char *s : statements)
        ExecutarScript(QString::fromUtf8(s), mainConnection());
}

void run(const QString &statement)
{
    ExecutarScript(statement, mainConnection());
}

void addColumn(const char *table, const char *column, const char *type, const char *defaultValue)
{
    run(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(QLatin1String(table), QLatin1String(column),
                                                        QString::fromUtf8(type)));
    if (defaultValue) {
        run(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL")
                .arg(QLatin1String(table), QLatin1String(column), QString::fromUtf8(defaultValue)));
    }
}

void addRequiredColumn(const char *table, const char *column, const char *type,
                       const char *defaultValue)
{
    addColumn(table, column, type, defaultValue);
    run(QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL")
            .arg(QLatin1String(table), QLatin1String(column)));
}

void processMessages()
{
    QCoreApplication::processEvents();
}

QList<QStringList> referenceRows(const QString &resource)
{
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Tabela de referência não encontrada: %1").arg(resource));
    QList<QStringList> rows;
    bool header = true;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (header) {
            header = false;
            continue;
        }
        if (!line.isEmpty())
            rows << line.split(';');
    }
    return rows;
}

} // namespace Upgrade

void ExecutarReestruturacao()
{
    Messages::bringApplicationToFront();
    Messages::information(
        QStringLiteral(">>>  ***   Última alteração :( 03-04-2018 : 16:52 hs )  ***    <<<"));
    Upgrade::processMessages();

    ReestruturarCobranca();
    ReestruturarLoteLancamentos();
    ReestruturarLog();
    ReestruturarTransportadora();
    ReestruturarPromocao();
    AtualizarDataUltimaEntrada();
    ReestruturarConfiguracoesGerais();
    ReestruturarIGPM();
    ReestruturarRefinanciamento();
    ReestruturarContratoRefinanciamento();
    ReestruturarNotaFiscal();
    ReestruturarCupomReferenciado();
    ReestruturarCupomItem();
    ReestruturarTransferenciaCentral();
    ReestruturarSubsetor();
    ReestruturarCadastros();
    ReestruturarRegistrosPadrao();
    ReestruturarPlanoConta();
    ReestruturarProdutoVip();
    ReestruturarUsuarioEmpresas();
    ReestruturarFornecedor();
    ReestruturarPedidoCompra();
    ReestruturarDescontoVip();
    ReestruturarEcfTipoPagto();
    ReestruturarApp();
    ReestruturarClinica();
    ReestruturarClinica2();
    ReestruturarFidelidade();
    ReestruturarRomaneio();
    ReestruturarContagemEstoque();
    ReestruturarEnderecoEstoque();
    ReestruturarVeiculosOS();
    Upgrade::processMessages();
    ReestruturarCobrancaBancaria();
    ReestruturarTributacao();
    ReestruturarTransportadora();
    ReestruturarCFOP1();
    ReestruturarCFOP2();
    ReestruturarCFOP3();
    ReestruturarCFOP4();
    ReestruturarNFe();
    Upgrade::processMessages();
    ReestruturarProduto();
    Upgrade::processMessages();
    ReestruturarSAT();
    Upgrade::processMessages();
    ReestruturarLoteamento();
    ReestruturarClienteAcompanhar();
    Upgrade::processMessages();
    ReestruturarContasReceber();
    Upgrade::processMessages();
    ReestruturarMesasPedidos();
    ReestruturarDifal();
    ReestruturarPdv();
    ReestruturarImobiliaria();
    ReestruturarVersao();
    AtualizarNumeroVersaoLocal();

    // Closing statements.
    closingChequeFlags();
    closingSaleRates();
    closingPayableRates();
    closingBuffetRates();
    closingChequeRowAndAnticipation();
    closingPurchaseUnitsAndProducts();
    closingInvoiceOrder();
    closingPurchaseItemBalance();
    closingPaymentFormCash();
    closingProductMarkupAndSectors();
    closingSms();
    closingProductVip();
    closingCustomerVip();
    closingProductVip();
    closingCustomerVip();
    closingCustomerReminder();
    closingQuoteNumber();
    closingSupplierFollowUpTradeInMunicipality();
    closingSaleVolume();
    closingUserCashAuditor();
    closingCrmGenerators();
    closingChartOfAccountsCompany();
    closingCustomerMunicipalityTradeIn();
    closingSaleTradeTotal();
    closingLandLotEntryNote();
    closingSupplierTypeRow();
    closingSaleCarrierAndTotals();
    closingBillingPlaces();
    closingWin1252Columns();
}
