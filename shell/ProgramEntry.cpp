#include "shell/ProgramEntry.h"

#include "shell/settings/LocalBancoDados.h"
#include "core/MakerData.h"
#include "core/Mensagem.h"
#include "shell/Principal.h"
#include "core/ScreenProgress_Processos.h"
#include "core/upgrade/SchemaVersion.h"
#include "core/Usuario.h"
#include "core/Utilities.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "customers/CustomersData.h"
#include "customers/crm/DMCRM_Client.h"
#include "data/DMClient.h"
#include "data/DMClient2.h"
#include "products/registry/DMMesas.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "data/EngineWarmUp.h"
#include "data/InstallationSettings.h"
#include "finance/FinanceReportsData.h"
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/cheques/ChequesData.h"
#include "finance/banking/BankingData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/import/NFeImportData.h"
#include "platform/Exceptions.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TopLevelWindows.h"
#include "products/labels/DMTuca.h"
#include "products/purchasing/PurchasingData.h"
#include "products/purchasing/PurchasingReportsData.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "products/registry/ProductsReportsData.h"
#include "products/stock/StockData.h"
#include "products/warehouse/WarehouseData.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "sales/SalesData.h"
#include "sales/SalesReportsData.h"
#include "verticals/clinic/DMClientClinica.h"
#include "verticals/events/DMEventosClient.h"
#include "verticals/lots/DMLoteamentoClient.h"
#include "verticals/realestate/DMImobClient.h"
#include "verticals/realestate/ServicosAluguelImob.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <memory>

namespace ProgramEntry {

const std::vector<Module> &areaDataModules()
{
    static const std::vector<Module> list = {
        // The stock area's data, reached through stockData().
        {"StockData", [](QObject *owner) -> QObject * { return new StockData(owner); }},
        // The cheques area's data, reached through chequesData().
        {"ChequesData", [](QObject *owner) -> QObject * { return new ChequesData(owner); }},
        // The sales area's data, reached through salesData().
        {"SalesData", [](QObject *owner) -> QObject * { return new SalesData(owner); }},
        // The receivables area's data, reached through receivablesData().
        {"ReceivablesData", [](QObject *owner) -> QObject * { return new ReceivablesData(owner); }},
        // The banking area's data (cash book and bank statements), reached through bankingData().
        {"BankingData", [](QObject *owner) -> QObject * { return new BankingData(owner); }},
        // The invoicing area's data, reached through invoicingData().
        {"InvoicingData", [](QObject *owner) -> QObject * { return new InvoicingData(owner); }},
        // The products area's data, reached through productsData().
        {"ProductsData", [](QObject *owner) -> QObject * { return new ProductsData(owner); }},
        // The purchasing area's data, reached through purchasingData().
        {"PurchasingData", [](QObject *owner) -> QObject * { return new PurchasingData(owner); }},
        // The entry of received NF-e documents, reached through nfeImportData().
        {"NFeImportData", [](QObject *owner) -> QObject * { return new NFeImportData(owner); }},
        // The customers area's data (parties, regions, SMS, exchange credit), reached through
        // customersData().
        {"CustomersData", [](QObject *owner) -> QObject * { return new CustomersData(owner); }},
        // The tax tables' data, reached through taxData().
        {"TaxData", [](QObject *owner) -> QObject * { return new TaxData(owner); }},
        // The warehouse area's data (romaneio, stock addresses, requisitions), reached through
        // warehouseData().
        {"WarehouseData", [](QObject *owner) -> QObject * { return new WarehouseData(owner); }},
        // The payables area's data, reached through payablesData().
        {"PayablesData", [](QObject *owner) -> QObject * { return new PayablesData(owner); }},
        // The maker's services (reference tables, versions), reached through makerData().
        {"MakerData", [](QObject *owner) -> QObject * { return new MakerData(owner); }},
        // The finance area's report queries, reached through financeReportsData().
        {"FinanceReportsData",
         [](QObject *owner) -> QObject * { return new FinanceReportsData(owner); }},
        // The purchasing area's report queries, reached through purchasingReportsData().
        {"PurchasingReportsData",
         [](QObject *owner) -> QObject * { return new PurchasingReportsData(owner); }},
        // The products and stock area's report queries, reached through productsReportsData().
        {"ProductsReportsData",
         [](QObject *owner) -> QObject * { return new ProductsReportsData(owner); }},
        // The sales area's report queries (sales, quotes, service orders, a product's history),
        // reached through salesReportsData().
        {"SalesReportsData",
         [](QObject *owner) -> QObject * { return new SalesReportsData(owner); }},
    };
    return list;
}

const std::vector<Module> &modules()
{
    // Server modules first (DMRelServer, DMLoteamentoServer, DMCRM_Server follow DMServer2),
    // then the client modules (DMRelClient, DMLoteamento, DMLoteamentoClient, DMCRM_Client,
    // DM_Eventos_Server, DM_Eventos_Client, DM_IMOB_SERVER, DM_Imob_Client, DM_Clinica_Server,
    // DM_Client_Clinica follow DMClient2), and DMTuca last.
    static const std::vector<Module> list = [] {
        std::vector<Module> l = {
            {"DMServer",
             [](QObject *owner) -> QObject * { return DMServer = new TDMServer(owner); }},
            {"DMServer2",
             [](QObject *owner) -> QObject * { return DMServer2 = new TDMServer2(owner); }},
            {"DMRelServer",
             [](QObject *owner) -> QObject * { return DMRelServer = new TDMRelServer(owner); }},
            {"DMLoteamentoServer",
             [](QObject *owner) -> QObject * {
                 return DMLoteamentoServer = new TDMLoteamentoServer(owner);
             }},
            {"DMCRM_Server",
             [](QObject *owner) -> QObject * { return DMCRM_Server = new TDMCRM_Server(owner); }},
            {"DMClient",
             [](QObject *owner) -> QObject * { return DMClient = new TDMClient(owner); }},
            {"DMClient2",
             [](QObject *owner) -> QObject * { return DMClient2 = new TDMClient2(owner); }},
            {"DMRelClient",
             [](QObject *owner) -> QObject * { return DMRelClient = new TDMRelClient(owner); }},
            {"DMLoteamentoClient",
             [](QObject *owner) -> QObject * {
                 return DMLoteamentoClient = new TDMLoteamentoClient(owner);
             }},
            {"DMCRM_Client",
             [](QObject *owner) -> QObject * { return DMCRM_Client = new TDMCRM_Client(owner); }},
            {"DM_Eventos_Server",
             [](QObject *owner) -> QObject * {
                 return DM_Eventos_Server = new TDM_Eventos_Server(owner);
             }},
            {"DM_Eventos_Client",
             [](QObject *owner) -> QObject * {
                 return DM_Eventos_Client = new TDM_Eventos_Client(owner);
             }},
            {"DM_IMOB_SERVER",
             [](QObject *owner) -> QObject * {
                 return DM_IMOB_SERVER = new TDM_Imob_Server(owner);
             }},
            // The real-estate module answers the receivables for rent receivables.
            {"DM_Imob_Client",
             [](QObject *owner) -> QObject * {
                 DM_Imob_Client = new TDM_Imob_Client(owner);
                 ServicosAluguelImob::instalar();
                 return DM_Imob_Client;
             }},
            {"DM_Clinica_Server",
             [](QObject *owner) -> QObject * {
                 return DM_Clinica_Server = new TDM_Clinica_Server(owner);
             }},
            {"DM_Client_Clinica",
             [](QObject *owner) -> QObject * {
                 return DM_Client_Clinica = new TDM_Client_Clinica(owner);
             }},
            // The tables module's pair, which the product-type registry needs whenever it shows.
            {"DMMesas_Server",
             [](QObject *owner) -> QObject * {
                 return DMMesas_Server = new TDMMesas_Server(owner);
             }},
            {"DMMesas_Client",
             [](QObject *owner) -> QObject * {
                 return DMMesas_Client = new TDMMesas_Client(owner);
             }},
            // The label printer, last before the main window.
            {"DMTuca", [](QObject *owner) -> QObject * { return DMTuca = new TDMTuca(owner); }},
        };
        // The area data modules follow the client modules they join.
        const auto after = std::find_if(l.begin(), l.end(), [](const Module &m) {
            return QLatin1String(m.name) == QLatin1String("DMClient2");
        });
        const std::vector<Module> &areas = areaDataModules();
        l.insert(after + 1, areas.begin(), areas.end());
        return l;
    }();
    return list;
}

namespace {

// The failure path of a module or the main window that could not be built: the connection
// message, the schema upgrade, and the database location dialog.
void falhaNaCriacao()
{
    {
        TfrmMensagem mensagem;
        mensagem.lblMensagem->setText(
            QStringLiteral("Atenção...Não foi possível conectar ao Banco de Dados."));
        mensagem.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
        mensagem.sLabel009Mens->setText(QStringLiteral("Contate o Administrador do Sistema"));
        mensagem.BBOK->setVisible(true);
        ModalRunner::exec(&mensagem);
    }
    {
        TfScreenProgress_Processos espera;
        espera.lblInformacao->setText(QStringLiteral("Aguarde... Reestruturando Banco de Dados."));
        espera.show();
        espera.repaint();
        QApplication::processEvents();
        if (!DMServer)
            throw Error(QStringLiteral("Não foi possível reestruturar o Banco de Dados: o módulo "
                                       "de dados não foi criado."));
        // A database its version row says is at this build's structure has nothing to change;
        // one out of reach reads as older, and the upgrade meets and reports the failure.
        if (SchemaVersion::olderThanProgram(*DMServer->Conexao)) {
            const EtapasDaReestruturacao etapas([&](const QString &etapa) {
                espera.informar(QStringLiteral("Aguarde... Reestruturando Banco de Dados."),
                                etapa);
            });
            ExecutarReestruturacao();
        }
    }
    TFLocalBancoDados local;
    ModalRunner::exec(&local);
}

} // namespace

int run()
{
    return run(modules());
}

int run(const std::vector<Module> &list)
{
    fillProgramFolderValue();
    AppLifecycle::clearTerminated();

    if (TopLevelWindows::findEnabled(QString::fromLatin1(kTituloIrmao))) {
        Messages::information(QStringLiteral("O programa Zef já está sendo executado"));
        AppLifecycle::terminate();
        return 0;
    }
    QApplication::setApplicationDisplayName(QString::fromLatin1(kTituloAplicacao));
    AppLook::apply();
    // The installation's own settings before the first connection: its database password,
    // and the connection file kept to its owner.
    try {
        InstallationSettings::prepare();
    } catch (const Error &e) {
        Messages::warning(e.message());
    }
    // The engine attaches to the database beside the building of the modules and windows, and
    // reads what the connection check, the structure's version, MASTER's password, the login
    // and the company's choice read first.
    EngineWarmUp::start({QStringLiteral("EMPRESA"), QStringLiteral("VERSAO"),
                         QStringLiteral("USUARIO"), QStringLiteral("PERFIL"),
                         QStringLiteral("PERFIL_PERMISSAO"),
                         QStringLiteral("CONFIGURACOES_GERAIS")});

    std::vector<QPointer<QObject>> created;
    int exitCode = 0;
    try {
        try {
            for (const Module &m : list)
                created.emplace_back(m.create(qApp));
            new TfPrincipal();
            EngineWarmUp::finish();
        } catch (const std::exception &) {
            EngineWarmUp::finish();
            // A window that failed while being built is gone.
            fPrincipal = nullptr;
            falhaNaCriacao();
        }
        if (fPrincipal && !AppLifecycle::terminated()) {
            fPrincipal->show();
            exitCode = QApplication::exec();
        }
    } catch (const std::exception &e) {
        Messages::error(QString::fromUtf8(e.what()));
        exitCode = 1;
    }

    if (AppLifecycle::stopRequested()) {
        // Stopped by a signal: the connections close before anything else goes.
        if (DMServer) {
            DMServer->Conexao->close();
            DMServer->ConexaoDBNFe->close();
        }
        exitCode = 0;
    }
    // The main window first, then the modules in the reverse of their creation.
    delete fPrincipal;
    for (auto it = created.rbegin(); it != created.rend(); ++it)
        delete it->data();
    TUsuario::Reset();
    iIDEmpresaSelecionada = 0;
    sNomeEmpresaSelecionada.clear();
    sCNPJEmpresaSelecionada.clear();
    return exitCode;
}

} // namespace ProgramEntry
