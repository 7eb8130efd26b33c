#include "customers/registry/RelClientes.h"

#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"

#include <vector>

TfRelClientes::TfRelClientes(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelClientes"));
    setDataSet(DMClient->cdsConsCliente);
    RLLabelTitulo = adicionarTituloListagem(layout == Layout::RLReport
                                                ? QStringLiteral("Listagem de Clientes - Simples")
                                                : QStringLiteral("Listagem de Clientes"));
    const TextStyle texto = plain(7);
    const TextStyle rotulo = bold(7);

    struct Coluna
    {
        const char *titulo, *campo;
        double x, largura;
    };
    std::vector<Coluna> colunas;
    if (layout == Layout::RLReport) {
        colunas = {{"Código", "ID", 0, 12},          {"Nome Cliente / Fantasia", "NOME", 13, 62},
                   {"Razão Social", "RAZAO", 76, 50}, {"Telefone", "FONE1", 127, 24},
                   {"Celular", "CELULAR1", 152, 25}, {"UF", "UF", 178, 10}};
    } else {
        colunas = {{"Código", "ID", 0, 11},        {"Nome Cliente / Fantasia", "NOME", 12, 48},
                   {"Endereço", "ENDERECO", 61, 40}, {"Municipio", "CIDADE", 102, 28},
                   {"Telefone", "FONE1", 131, 21},   {"Celular", "CELULAR1", 153, 21}};
        if (layout == Layout::RLReportCompletaNascimento)
            colunas.push_back({"Dt.Nasc.", "DTNASCIMENTO", 175, 16});
    }
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    for (const Coluna &c : colunas)
        cabecalho.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo), rotulo);
    if (layout == Layout::RLReportCompletaCPF)
        cabecalho.text({175, 0.5, 28, 5}, QStringLiteral("CPF / CNPJ"), rotulo);
    cabecalho.line({0, 5.8, 190, 5.8});

    Band &detalhe = RLReport.addBand(BandType::Detail, 4.5);
    for (const Coluna &c : colunas)
        detalhe.field({c.x, 0, c.largura - 0.5, 4.5}, QString::fromLatin1(c.campo), texto);
    if (layout == Layout::RLReportCompletaCPF) {
        rlCPF = &detalhe.label({175, 0, 28, 4.5}, QString(), texto);
        rlCNPJ = &detalhe.label({175, 0, 28, 4.5}, QString(), texto);
        detalhe.beforePrint = [this](bool &) { RLBand10BeforePrint(); };
    }
    adicionarTotalRegistros(bold(8));
}

void TfRelClientes::RLBand10BeforePrint()
{
    const ClientDataSet *ds = dsRel();
    if (!ds || !rlCPF || !rlCNPJ)
        return;
    const bool pessoa = ds->fieldByName(QStringLiteral("PF_PJ"))->asString() == QLatin1String("F");
    rlCPF->Caption = ds->fieldByName(QStringLiteral("CPF"))->asString();
    rlCNPJ->Caption = ds->fieldByName(QStringLiteral("CNPJ"))->asString();
    rlCPF->visible = pessoa;
    rlCNPJ->visible = !pessoa;
}
