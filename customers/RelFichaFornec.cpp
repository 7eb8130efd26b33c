/*
 * Lays out a supplier report entirely in the constructor, as either a column list or a record
 * sheet. The layout picks the dataset as well as the bands: the list reads the search dataset
 * reached through partyLookups(), the sheet the one held by DMRelClient. Neither dataset is opened
 * or filtered here, so the wanted rows must be selected before the report is printed.
 */
#include "customers/RelFichaFornec.h"

#include "core/RegistrySheet.h"
#include "core/ReportBands.h"
#include "core/PartyLookups.h"
#include "customers/reports/DMRelClient.h"

TfRelFichaFornec::TfRelFichaFornec(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelFichaFornec"));
    if (layout == Layout::RLReportLista) {
        setDataSet(partyLookups().cdsConsFornecedor);
        // Each column gives its start and width, and the next starts one unit after it ends: 13 +
        // 42 = 55, so the third starts at 56. The last ends at 169 + 21 = 190, so widening one
        // column means narrowing another.
        montarListagem(QStringLiteral("Listagem de Fornecedores"),
                       {
                           {0, 12, QStringLiteral("ID"), QStringLiteral("ID")},
                           {13, 42, QStringLiteral("Nome Fantasia"), QStringLiteral("NOMEFANTASIA")},
                           {56, 42, QStringLiteral("Razão Social"), QStringLiteral("RAZAOSOCIAL")},
                           {99, 35, QStringLiteral("Endereço"), QStringLiteral("ENDERECO")},
                           {135, 10, QStringLiteral("Nº"), QStringLiteral("ENDERECONUM")},
                           {146, 22, QStringLiteral("Telefone"), QStringLiteral("FONE1")},
                           {169, 21, QStringLiteral("Celular"), QStringLiteral("CELULAR1")},
                       });
        // The CNPJ on a line of its own under each supplier keeps the columns readable.
        adicionarSegundaLinhaListagem(RLReport, 13, 12, QStringLiteral("CNPJ :"),
                                      QStringLiteral("CNPJ"));
        // The list is complete at this point; going on would add the sheet's title and bands to
        // the same report.
        return;
    }
    setDataSet(DMRelClient->cdsRelFornec);
    adicionarTituloListagem(QStringLiteral("Ficha de Fornecedores"));
    Band &ficha = RLReport.addBand(BandType::Detail, 56);
    RegistrySheet f(ficha);
    f.pair(0, 28, 30, QStringLiteral("Código :"), "ID");
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Nome Fantasia :"), "NOMEFANTASIA");
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Razão Social :"), "RAZAOSOCIAL");
    f.nextLine();
    // The numbers are start, caption width and value width: this value runs from 28 to 138, just
    // short of the next caption at 140.
    f.pair(0, 28, 110, QStringLiteral("Endereço :"), RegistrySheet::enderecoComNumero);
    f.pair(140, 15, 35, QStringLiteral("Bairro :"), "BAIRRO");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Cidade :"), "NOMEACENTUADO");
    f.pair(95, 20, 20, QStringLiteral("UF :"), "UF");
    f.pair(140, 15, 35, QStringLiteral("CEP :"), "CEP");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("CNPJ :"), "CNPJ");
    f.pair(95, 20, 60, QStringLiteral("CPF :"), "CPF");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Insc. Estadual :"), "INSESTADUAL");
    f.pair(95, 25, 60, QStringLiteral("Insc. Municipal :"), "INSMUNICIPAL");
    f.nextLine();
    f.pair(0, 28, 30, QStringLiteral("Telefone 1 :"), "FONE1");
    f.pair(60, 20, 30, QStringLiteral("Telefone 2 :"), "FONE2");
    f.pair(112, 18, 30, QStringLiteral("Celular 1 :"), "CELULAR1");
    f.nextLine();
    f.pair(112, 18, 30, QStringLiteral("Celular 2 :"), "CELULAR2");
    // Placed from f.y(), so the closing line moves down by itself when rows are added above it.
    ficha.line({0, f.y() + 7, 190, f.y() + 7});
    adicionarTotalRegistros(bold(8));
}
