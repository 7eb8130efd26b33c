#include "data/DMClient3.h"

#include "data/DMClient.h"
#include "data/DMServer3.h"

TDMClient3 *DMClient3 = nullptr;

namespace {

using namespace DeclShorthands;

// The server datasets hold a sample text only: every query method sends its own.
// clang-format off
const DataSetDecl kDataSets[] = {
    {"cdsENDERECO_ESTOQUE", "ENDERECO_ESTOQUE", "dspEndereco_Estoque", "sdsENDERECO_ESTOQUE",
     kDetails | kText, kAll,
     "ID integer req; ID_EMPRESA integer req; ENDERECO string(50); ATIVO string(1)",
     "select * from ENDERECO_ESTOQUE where ID_EMPRESA = 1 order by ENDERECO"},
    {"cdsEnd_Estoque_Altura", "END_ESTOQUE_ALTURA", "dspEnd_Estoque_Altura",
     "sdsEnd_Estoque_Altura",
     kDetails | kText, kAll,
     "ID integer req; ID_END_ESTOQUE integer req; ID_EMPRESA integer req; ALTURA string(5); "
     "ATIVO string(1); xAtivo string(10) calc",
     "select * from END_ESTOQUE_ALTURA where ID_EMPRESA = 1 order by ALTURA"},
    {"cdsEnd_Estoque_Numero", "END_ESTOQUE_NUMERO", "dspEnd_Estoque_Numero",
     "sdsEnd_Estoque_Numero",
     kDetails | kText, kAll,
     "ID integer req; ID_END_EST_ALT integer req; ID_END_ESTOQUE integer req; "
     "ID_EMPRESA integer req; NUMERO integer; ATIVO string(1); xAtivo string(100) calc",
     "select * from END_ESTOQUE_NUMERO where ID_EMPRESA = 1 order by NUMERO"},
    {"cdsProduto_Romaneio_Hist", "PRODUTO_ROMANEIO_HIST", "dspProduto_Romaneio_Hist",
     "sdsProduto_Romaneio_Hist", kDetails | kText, kAll,
     "ID integer req; ID_ROMANEIO integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "ID_USUARIO integer req; ID_ENDERECO integer req; ID_END_ALTURA integer req; "
     "ID_END_NUMERO integer req; DATA date; HORA time",
     "select * from PRODUTO_ROMANEIO_HIST where ID_EMPRESA = 1 order by DATA"},
    {"cdsConsProduto_Romaneio_Hist", "", "dspConsProduto_Romaneio_Hist",
     "sdsConsProduto_RomaneioHist",
     kDetails | kText, kAll,
     "DATA date; HORA time; NOME_USUARIO string(50); DESCRICAOLONGA string(2000); "
     "REFFABRICANTE string(50); CODBAR string(20); ENDERECO string(68); ID_ROMANEIO integer"},
};
// clang-format on

Selection controlesDesligados()
{
    Selection how;
    how.disableControls = true;
    return how;
}

} // namespace

TDMClient3::TDMClient3(QObject *parent) : DataModule(QStringLiteral("DMClient3"), parent)
{
    for (const DataSetDecl &decl : kDataSets)
        declare(decl);
    const std::pair<ClientDataSet * TDMClient3::*, const char *> members[] = {
        {&TDMClient3::cdsENDERECO_ESTOQUE, "cdsENDERECO_ESTOQUE"},
        {&TDMClient3::cdsEnd_Estoque_Altura, "cdsEnd_Estoque_Altura"},
        {&TDMClient3::cdsEnd_Estoque_Numero, "cdsEnd_Estoque_Numero"},
        {&TDMClient3::cdsProduto_Romaneio_Hist, "cdsProduto_Romaneio_Hist"},
        {&TDMClient3::cdsConsProduto_Romaneio_Hist, "cdsConsProduto_Romaneio_Hist"},
    };
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));
    cdsEnd_Estoque_Altura->onCalcFields = [this](ClientDataSet &ds) {
        cdsEnd_Estoque_AlturaCalcFields(ds);
    };
    cdsEnd_Estoque_Numero->onCalcFields = [this](ClientDataSet &ds) {
        cdsEnd_Estoque_NumeroCalcFields(ds);
    };
    DataModuleCreate();
}

TDMClient3::~TDMClient3()
{
    if (DMClient3 == this)
        DMClient3 = nullptr;
}

SqlDataSet *TDMClient3::serverDataSet(const QString &name, const QString &commandText)
{
    return DMServer3->dataSet(name, commandText);
}

void TDMClient3::DataModuleCreate()
{
    // The main module's handlers: the key from the table's generator and the selected company
    // for a new row, its report of a refused row.
    wireHandlers(
        {}, [](ClientDataSet &d) { DMClient->GetID(d); },
        [](ClientDataSet &d, const DatabaseError &e, UpdateKind k, ReconcileAction &a) {
            DMClient->GetError(d, e, k, a);
        });
}

void TDMClient3::cdsEnd_Estoque_AlturaCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByLiteral("xAtivo")->setValue(
        DataSet.fieldByLiteral("ATIVO")->asString() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                          : QStringLiteral("Não"));
}

void TDMClient3::cdsEnd_Estoque_NumeroCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByLiteral("xAtivo")->setValue(
        DataSet.fieldByLiteral("ATIVO")->asString() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                          : QStringLiteral("Não"));
}

// --- stock addresses and the romaneio history
// -----------------------------------------------------

bool TDMClient3::SelecionaEndereco_Estoque(int iIDEmpresa, const QString &sSqlWhere)
{
    return openSelection(
        cdsENDERECO_ESTOQUE,
        QStringLiteral(" Select *  from Endereco_Estoque  where Id_empresa = :pa0 ") + sSqlWhere +
            QStringLiteral(" order by endereco "),
        {iIDEmpresa}, QStringLiteral("Seleciona Endereco Estoque"), controlesDesligados());
}

bool TDMClient3::SelecionaEnd_EstoqueAlturaPorEndereco(int iIDEndereco, int iIDEmpresa,
                                                       const QString &sSqlWhere)
{
    return openSelection(cdsEnd_Estoque_Altura,
                         QStringLiteral(" Select *  from END_ESTOQUE_ALTURA "
                                        " where ID_END_ESTOQUE = :pa0 and Id_empresa = :pa1 ") +
                             sSqlWhere + QStringLiteral(" order by ALTURA "),
                         {iIDEndereco, iIDEmpresa},
                         QStringLiteral("Seleciona Endereco Estoque Altura"),
                         controlesDesligados());
}

bool TDMClient3::SelecionaEnd_EstoqueNumeroPorEnderecoAltura(int iIDEndereco, int iIDAltura,
                                                             int iIDEmpresa,
                                                             const QString &sSqlWhere)
{
    return openSelection(cdsEnd_Estoque_Numero,
                         QStringLiteral(" Select *  from END_ESTOQUE_NUMERO "
                                        " where ID_END_EST_ALT  = :pa0 and ID_END_ESTOQUE = :pa1 "
                                        " and Id_empresa = :pa2 ") +
                             sSqlWhere + QStringLiteral(" order by NUMERO "),
                         {iIDAltura, iIDEndereco, iIDEmpresa},
                         QStringLiteral("Seleciona Endereco Estoque Numero"),
                         controlesDesligados());
}

bool TDMClient3::SelecioProduto_RomaneioHistPorProduto(int iIDProduto, int iIDEmpresa)
{
    return openSelection(
        cdsProduto_Romaneio_Hist,
        QStringLiteral(" Select *  from PRODUTO_ROMANEIO_HIST "
                       " where ID_PRODUTO  = :pa0 and ID_EMPRESA = :pa1  order by DATA "),
        {iIDProduto, iIDEmpresa}, QStringLiteral("Seleciona Historico do Produto Romaneio"),
        controlesDesligados());
}

bool TDMClient3::SelecionaProduto_RomaneioHistMontaSQL(int iIDEmpresa, const QString &sWhere)
{
    return openSelection(
        cdsConsProduto_Romaneio_Hist,
        QStringLiteral(
            " select prh.data, prh.hora, u.nome as nome_usuario, p.descricaolonga, "
            " p.reffabricante, p.codbar, "
            " (ee.endereco || ':' || ea.altura || '-' || en.numero) as endereco, "
            " prh.id_romaneio "
            " from produto_romaneio_hist prh "
            " inner join produto_romaneio pr on (pr.id = prh.id_romaneio "
            "  and pr.id_empresa = prh.id_empresa) "
            " inner join produto p on (p.id = prh.id_produto) "
            " inner join usuario u on (u.pkidusuario = prh.id_usuario) "
            " inner join endereco_estoque ee on (ee.id = prh.id_endereco "
            "  and ee.id_empresa = prh.id_empresa) "
            " inner join end_estoque_altura ea on (ea.id = prh.id_end_altura "
            "  and ea.id_empresa = prh.id_empresa and ea.id_end_estoque = prh.id_endereco) "
            " inner join end_estoque_numero en on (en.id = prh.id_end_numero "
            "  and en.id_empresa = prh.id_empresa and en.id_end_est_alt = prh.id_end_altura "
            "  and en.id_end_estoque = prh.id_endereco) "
            " where prh.id_empresa = :pa0 ") +
            sWhere + QStringLiteral(" order by prh.data "),
        {iIDEmpresa}, QStringLiteral("Seleciona Historico do Produto Romaneio Monta SQL"),
        controlesDesligados());
}
