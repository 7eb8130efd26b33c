/*
 * Builds one of two seller reports while it is constructed: a one-row-per-seller list, or a sheet
 * of captioned fields. Both draw on the inherited RLReport, and the layout argument also settles
 * which shared dataset feeds it. No selection is made here, so the caller has to have the dataset
 * ready before previewing.
 */
#include "customers/RelVendedor.h"

#include "core/RegistrySheet.h"
#include "core/ReportBands.h"
#include "core/PartyLookups.h"
#include "customers/reports/DMRelClient.h"

TfRelVendedor::TfRelVendedor(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelVendedor"));
    if (layout == Layout::RLReportLista) {
        setDataSet(partyLookups().cdsVendedor);
        // The columns fill a width of 190 with one unit between neighbours: the CPF column ends at
        // 151 + 24 = 175 and the commission runs from 176 to 190. A new column has to take its
        // room from the others.
        montarListagem(QStringLiteral("Listagem de Vendedores"),
                       {
                           {0, 10, QStringLiteral("ID"), QStringLiteral("ID")},
                           {11, 45, QStringLiteral("Nome"), QStringLiteral("NOME")},
                           {57, 38, QStringLiteral("Endereço"), QStringLiteral("ENDERECO")},
                           {96, 10, QStringLiteral("Nº"), QStringLiteral("ENDERECONUM")},
                           {107, 21, QStringLiteral("Telefone"), QStringLiteral("FONE1")},
                           {129, 21, QStringLiteral("Celular"), QStringLiteral("CELULAR1")},
                           {151, 24, QStringLiteral("CPF"), QStringLiteral("CPF")},
                           {176, 14, QStringLiteral("Comissão"), QStringLiteral("COMISSAO")},
                       });
        // Starts at 11, the same position as the name column, so the RG prints under the name.
        adicionarSegundaLinhaListagem(RLReport, 11, 8, QStringLiteral("RG :"), QStringLiteral("RG"));
        return;
    }
    setDataSet(DMRelClient->cdsRelVendedor);
    adicionarTituloListagem(QStringLiteral("Ficha de Vendedores"));
    // The band height is set before any row is placed, so check it against the rows when adding
    // one.
    Band &ficha = RLReport.addBand(BandType::Detail, 44);
    RegistrySheet f(ficha);
    f.pair(0, 28, 30, QStringLiteral("Código :"), "ID");
    f.nextLine();
    f.pair(0, 28, 160, QStringLiteral("Nome :"), "NOME");
    f.nextLine();
    f.pair(0, 28, 100, QStringLiteral("Endereço :"), "ENDERECO");
    f.pair(130, 10, 20, QStringLiteral("Nº :"), "ENDERECONUM");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Complemento :"), "COMPLEMENTO");
    f.pair(95, 20, 70, QStringLiteral("Bairro :"), "BAIRRO");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("Cidade :"), "CIDADEACENTUADO");
    f.pair(95, 20, 20, QStringLiteral("UF :"), "UF");
    f.pair(140, 15, 35, QStringLiteral("CEP :"), "CEP");
    f.nextLine();
    f.pair(0, 28, 60, QStringLiteral("RG :"), "RG");
    f.pair(95, 20, 60, QStringLiteral("CPF :"), "CPF");
    f.nextLine();
    f.pair(0, 28, 30, QStringLiteral("Telefone 1 :"), "FONE1");
    f.pair(60, 20, 30, QStringLiteral("Telefone 2 :"), "FONE2");
    f.pair(112, 18, 30, QStringLiteral("Celular 1 :"), "CELULAR1");
    f.nextLine();
    // Kept at 112 with the left part of the row empty, so that it stands directly under the first
    // mobile number.
    f.pair(112, 18, 30, QStringLiteral("Celular 2 :"), "CELULAR2");
    ficha.line({0, f.y() + 7, 190, f.y() + 7});
}
